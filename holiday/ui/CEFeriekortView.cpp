/*
 * Runs the screen that writes holiday cards to a file: it gathers the user's choices in an
 * EFeriekortValg and hands them to m_koersel, which makes the file. Build creates and wires the
 * controls; OnInitialUpdate then creates m_koersel and fills the fields, ending in SetReportType,
 * which shows the controls the report type needs. The rows of the employee list and the flags in
 * m_inkluderet run in parallel and are rebuilt together by FillEmployeeList. m_listAar holds the
 * year the list was loaded for, m_gemtFilnavn the file name last known as stored.
 */
#include "holiday/ui/CEFeriekortView.h"

#include "data/ui/CFeltKontrol.h"

#include "holiday/ui/CEFeriekortDlg.h"

#include "data/CSettings.h"
#include "data/CSettingsExtraTabel.h"
#include "data/Numre.h"
#include "data/ui/ISwitchboard.h"
#include "data/ui/CViewRegistry.h"
#include "data/ui/GemFilDialog.h"
#include "data/ui/Help.h"
#include "data/ui/WxDato.h"
#include "data/ui/WxText.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/SkaermDato.h"
#include "data/ui/CDatoVaelger.h"
#include "data/ui/ListeKolonner.h"

#include "platform/Clock.h"

#include <cstdlib>
#include <filesystem>
#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{

// The initialiser registers the view as the program starts, before a view object exists.
const bool kRegistered = RegisterView<CEFeriekortView>(22);

// These are positions in the image list, so they must follow the order in which Build adds the
// tick and the cross.
constexpr int kBilledeInkluderet = 0;
constexpr int kBilledeEkskluderet = 1;

// In calendar order: the position in the choice is the month number less one, which
// OnInitialUpdate and OnMakeFile rely on.
const char* const kMaaneder[] = {"januar", "februar", "marts",     "april",   "maj",
                                 "juni",   "juli",    "august",    "september", "oktober",
                                 "november", "december"};

/// Shows and enables, or hides and disables.
void Vis(wxWindow* w, bool vis)
{
    w->Show(vis);
    w->Enable(vis);
}

} // namespace

CEFeriekortView::CEFeriekortView(wxWindow* parent, CLoenDoc& doc, const SkaermKontekst& kontekst)
    : CView(parent, doc, kontekst), m_db(kontekst.db), m_settings(&kontekst.settings)
{
    (void)kRegistered;
    // This only creates and wires the controls. Their values are set in OnInitialUpdate, where
    // m_koersel is made.
    Build();
}

CEFeriekortView::~CEFeriekortView() = default;

void CEFeriekortView::Build()
{
    const int gap = FromDIP(6);
    auto* main = new wxBoxSizer(wxVERTICAL);
    auto label = [this](const char* t, int id = wxID_ANY) {
        return new wxStaticText(this, id, U(t));
    };
    // Puts the windows side by side on one line of the page. A line has no handle of its own kept,
    // so controls are shown and hidden one by one later.
    auto row = [&](std::initializer_list<wxWindow*> windows) {
        auto* r = new wxBoxSizer(wxHORIZONTAL);
        for (wxWindow* w : windows)
            r->Add(w, wxSizerFlags().CenterVertical().Border(wxRIGHT, gap));
        main->Add(r, wxSizerFlags().Border(wxBOTTOM, gap));
        return r;
    };

    // The position in this choice is the report type passed to SetReportType: 0 monthly, 1 the
    // remaining cards, 2 the annual cards.
    m_type = new wxChoice(this, ID_TYPE);
    for (const char* t : {"Månedlig indberetning (op- og nedskrivninger)",
                          "Udsted rest-eFeriekort (hver måned)", "Udsted eFeriekort (årligt)"})
        m_type->Append(U(t));
    row({label("Indberetningstype"), m_type});

    auto* periode = new wxStaticBoxSizer(wxVERTICAL, this, U("Periode"));
    wxWindow* box = periode->GetStaticBox();
    // wxRB_GROUP starts a group, and the interval button created later without the flag joins it,
    // so the two exclude each other.
    m_maanedRadio = new wxRadioButton(box, ID_MAANED_RADIO, wxString(), wxDefaultPosition,
                                      wxDefaultSize, wxRB_GROUP);
    m_maaned = new wxChoice(box, ID_MAANED);
    for (const char* m : kMaaneder)
        m_maaned->Append(U(m));
    m_maanedAar = new CTekstFelt(box, ID_MAANED_AAR, CFeltArt::Heltal(1900, 2200), wxString(),
                                 wxDefaultPosition, wxSize(FromDIP(60), -1));
    m_maanedAar->SetMaxLength(4);
    m_maanedSpin = new wxSpinButton(box, ID_MAANED_SPIN);
    m_maanedSpin->SetRange(2000, 2200);
    auto* r1 = new wxBoxSizer(wxHORIZONTAL);
    for (wxWindow* w : std::initializer_list<wxWindow*>{m_maanedRadio, m_maaned, m_maanedAar,
                                                        m_maanedSpin})
        r1->Add(w, wxSizerFlags().CenterVertical().Border(wxRIGHT, gap));
    periode->Add(r1, wxSizerFlags().Border(wxALL, gap));
    m_intervalRadio = new wxRadioButton(box, ID_INTERVAL, wxString());
    m_fra = new CDatoVaelger(box, ID_FRA);
    m_fraTekst = new CTekstFelt(box, ID_FRA_TEKST, CFeltArt::Dato(), wxString(), wxDefaultPosition,
                                wxSize(FromDIP(100), -1));
    m_tilOgMed = new wxStaticText(box, ID_TIL_OG_MED, U("&til og med"));
    m_til = new CDatoVaelger(box, ID_TIL);
    m_tilTekst = new CTekstFelt(box, ID_TIL_TEKST, CFeltArt::Dato(), wxString(), wxDefaultPosition,
                                wxSize(FromDIP(100), -1));
    auto* r2 = new wxBoxSizer(wxHORIZONTAL);
    for (wxWindow* w : std::initializer_list<wxWindow*>{m_intervalRadio, m_fra, m_fraTekst,
                                                        m_tilOgMed, m_til, m_tilTekst})
        r2->Add(w, wxSizerFlags().CenterVertical().Border(wxRIGHT, gap));
    periode->Add(r2, wxSizerFlags().Border(wxALL, gap));
    m_grundlagSizer = new wxBoxSizer(wxVERTICAL);
    const char* grundlag[] = {"Brug disp-/slutdato for hhv. bag-/forudlønnede", "Brug slutdato",
                              "Brug dispositionsdato"};
    // The first of the three starts a new group. Without that flag they would join the month and
    // interval buttons, and picking a date basis would clear the period choice.
    for (int i = 0; i < 3; ++i)
    {
        m_grundlag[i] = new wxRadioButton(box, ID_GRUNDLAG_0 + i, U(grundlag[i]),
                                          wxDefaultPosition, wxDefaultSize,
                                          i == 0 ? wxRB_GROUP : 0);
        m_grundlagSizer->Add(m_grundlag[i]);
        m_grundlag[i]->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { UpdatePeriodLabels(); });
    }
    periode->Add(m_grundlagSizer, wxSizerFlags().Border(wxALL, gap));
    main->Add(periode, wxSizerFlags().Expand().Border(wxBOTTOM, gap));
    m_periode = periode;

    m_aarLabel = label("Optjeningsår");
    m_aar = new CTekstFelt(this, ID_AAR, CFeltArt::Heltal(1900, 2200), wxString(),
                           wxDefaultPosition, wxSize(FromDIP(60), -1));
    m_aar->SetMaxLength(4);
    m_aarSpin = new wxSpinButton(this, ID_AAR_SPIN);
    m_aarSpin->SetRange(1900, 2200);
    row({m_aarLabel, m_aar, m_aarSpin});

    m_fh = new wxChoice(this, ID_FH);
    for (const std::string& t : CEFeriekortKoersel::FhTekster())
        m_fh->Append(U(t));
    row({label("Feriehåndteringskode"), m_fh});
    // Two lines are kept for the explanation, wrapped at the width: the screen keeps its
    // layout as the code changes.
    m_fhForklaring = new wxStaticText(this, ID_FH_FORKLARING, wxString());
    m_fhForklaring->SetMinSize(wxSize(FromDIP(520), FromDIP(36)));
    main->Add(m_fhForklaring, wxSizerFlags().Border(wxBOTTOM, gap));
    m_dageLabel = label("Dage pr. uge i optjening");
    m_dage = new wxChoice(this, ID_DAGE_PR_UGE);
    m_dage->Append(U("Optjent med 5-dages uge"));
    m_dage->Append(U("Optjent med 6-dages uge"));
    row({m_dageLabel, m_dage});

    m_listeLabel = label("Medarbejdere");
    main->Add(m_listeLabel);
    m_liste = new wxListCtrl(this, ID_LISTE, wxDefaultPosition,
                             wxSize(FromDIP(460), FromDIP(200)),
                             wxLC_REPORT | wxLC_NO_SORT_HEADER | wxBORDER_SUNKEN);
    auto* billeder = new wxImageList(16, 16);
    billeder->Add(wxArtProvider::GetBitmap(wxART_TICK_MARK, wxART_LIST, wxSize(16, 16)));
    billeder->Add(wxArtProvider::GetBitmap(wxART_CROSS_MARK, wxART_LIST, wxSize(16, 16)));
    // AssignImageList hands the image list over to the control, which deletes it; SetImageList
    // would leave that to this class.
    m_liste->AssignImageList(billeder, wxIMAGE_LIST_SMALL);
    m_liste->InsertColumn(0, U("CPR-nr."), wxLIST_FORMAT_LEFT, 130);
    m_liste->InsertColumn(1, U("Navn"), wxLIST_FORMAT_LEFT, 300);
    main->Add(m_liste, wxSizerFlags(1).Expand().Border(wxBOTTOM, gap));
    m_vaelgAlle = new wxButton(this, ID_VAELG_ALLE, U("Vælg alle"));
    m_inkluder = new wxButton(this, ID_INKLUDER, U("&Inkluder"));
    m_ekskluder = new wxButton(this, ID_EKSKLUDER, U("&Ekskluder"));
    m_rediger = new wxButton(this, ID_REDIGER, U("&Rediger eFeriekort"));
    row({m_vaelgAlle, m_inkluder, m_ekskluder, m_rediger});

    m_filnavn = new CTekstFelt(this, ID_FILNAVN, CFeltArt::Tekst(), wxString(), wxDefaultPosition,
                               wxSize(FromDIP(380), -1));
    auto* gennemse = new wxButton(this, ID_GENNEMSE, "...", wxDefaultPosition, wxDefaultSize,
                                  wxBU_EXACTFIT);
    row({label("Filnavn"), m_filnavn, gennemse});
    auto* dan = new wxButton(this, ID_DAN_FIL, U("&Dan fil"));
    auto* luk = new wxButton(this, ID_LUK, U("&Luk vinduet"));
    luk->SetDefault();
    row({dan, luk});

    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(main, wxSizerFlags(1).Expand().Border(wxALL, FromDIP(10)));
    SetSizer(outer);

    m_type->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { SetReportType(m_type->GetSelection()); });
    m_maanedRadio->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { ApplyPeriodRadio(); });
    m_intervalRadio->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { ApplyPeriodRadio(); });
    // The month's year is merely written into its text field, as no list depends on it. OnMakeFile
    // reads the text, not the spin button.
    m_maanedSpin->Bind(wxEVT_SPIN, [this](wxSpinEvent& e) {
        m_maanedAar->ChangeValue(wxString::Format("%d", e.GetPosition()));
    });
    // The year's text decides; the spin button only steps it.
    auto step = [this](int delta) {
        // atoi stops at the first character that is no digit and gives 0 for an empty text, so
        // stepping up from an empty field shows 1.
        const int aar = std::atoi(m_aar->GetValue().utf8_string().c_str()) + delta;
        m_aar->ChangeValue(wxString::Format("%d", aar));
        SetListYear(aar);
    };
    // The veto keeps the button's own position unchanged, so it does not drift from the text or
    // run into the end of its range. With 2023 typed, one step up gives 2024 whatever the button's
    // position is.
    m_aarSpin->Bind(wxEVT_SPIN_UP, [step](wxSpinEvent& e) {
        e.Veto();
        step(1);
    });
    m_aarSpin->Bind(wxEVT_SPIN_DOWN, [step](wxSpinEvent& e) {
        e.Veto();
        step(-1);
    });
    // The list is reloaded only when the year differs from the loaded one, because a reload sets
    // every employee back to excluded. Merely passing through the field keeps the marks.
    m_aar->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
        const int aar = std::atoi(m_aar->GetValue().utf8_string().c_str());
        if (aar != m_listAar)
            SetListYear(aar);
        e.Skip();
    });
    m_fh->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        VisFhForklaring(m_fh->GetSelection());
    });
    // Both events are needed, since the buttons depend on how many rows are selected and that
    // number changes either way.
    m_liste->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent&) { UpdateListButtons(); });
    m_liste->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent&) { UpdateListButtons(); });
    m_vaelgAlle->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        for (long i = 0; i < m_liste->GetItemCount(); ++i)
            m_liste->SetItemState(i, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        UpdateListButtons();
    });
    m_inkluder->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { MarkSelected(true); });
    m_ekskluder->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { MarkSelected(false); });
    m_rediger->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnEditCard(); });
    gennemse->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowse(); });
    dan->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnMakeFile(); });
    // A file name that could not be stored keeps the tab with it, told once.
    luk->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (StoreBeforeRun())
            CloseFrame();
    });
    Bind(wxEVT_HELP, [](wxHelpEvent&) { ShowProgramHelp(); });
}

void CEFeriekortView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    // Made before the first SetReportType below, which may ask it for employees, and before the
    // stored file name is read from it.
    m_koersel = std::make_unique<CEFeriekortKoersel>(m_db, *m_settings, m_seNr,
                                                     EFeriekortKilder::Standard());
    m_datovaelgere = CSettingsExtraTabel(m_db).UseDatePickers();
    const platform::CDateTime idag = platform::clock::Today();
    m_fraTekst->ChangeValue(U(SkaermDato(idag)));
    m_tilTekst->ChangeValue(U(SkaermDato(idag)));
    m_fra->SetValue(ToWx(idag));
    m_til->SetValue(ToWx(idag));
    m_filnavn->ChangeValue(U(m_koersel->GemtFilnavn()));
    // Taken from the control and not from the stored string, so that DoStore later compares two
    // texts that have passed through the same field.
    m_gemtFilnavn = m_filnavn->GetValue();

    // The setting bOpgoerPaaEnDato selects the period end as date basis. Without it the first
    // choice applies, and ShowReportControls hides the three buttons.
    const bool valg = m_settings->bOpgoerPaaEnDato;
    m_grundlag[0]->SetValue(!valg);
    m_grundlag[1]->SetValue(valg);
    m_maaned->SetSelection(idag.GetMonth() - 1);
    m_maanedSpin->SetValue(idag.GetYear());
    m_maanedAar->ChangeValue(wxString::Format("%d", idag.GetYear()));
    m_maanedRadio->SetValue(true);
    m_fh->SetSelection(2);
    VisFhForklaring(2);
    m_dage->SetSelection(0);
    m_aarSpin->SetValue(idag.GetYear());
    m_aar->ChangeValue(wxString::Format("%d", idag.GetYear()));
    // Set before SetReportType, because FillEmployeeList loads the employees of this year.
    m_listAar = idag.GetYear();
    m_type->SetSelection(0);
    // Setting the selection from code sends no choice event, so the page is arranged by this
    // direct call.
    SetReportType(0);
}

std::string CEFeriekortView::GetTitle()
{
    // Looked up at the first call and kept, so the company table is not read each time the title
    // is asked for.
    if (m_title.empty())
        m_title = "eFeriekort - " + CVirksomhedsdataTabel(m_db).GetVisningsnavn(m_seNr);
    return m_title;
}

void CEFeriekortView::SetReportType(int type)
{
    if (m_type->GetSelection() != type)
        m_type->SetSelection(type);
    // The order matters: this step enables the period controls as a block, and ApplyPeriodRadio
    // then disables those of the period form not chosen. The other way round both forms would be
    // open.
    ShowReportControls(type == 0, type == 1, type == 2);
    if (type != 2)
    {
        ApplyPeriodRadio();
        UpdatePeriodLabels();
    }
    // Refilled at each change of type, also when the list is about to be hidden, so marks set
    // under the annual type are gone after a switch.
    FillEmployeeList();
    // Comes after ShowReportControls and so settles the state of the list and its buttons: they
    // are visible for the annual type alone.
    ShowEmployeeList(type == 2);
    Layout();
}

void CEFeriekortView::ShowReportControls(bool maaned, bool rest, bool aars)
{
    const bool periode = maaned || rest;
    for (wxWindow* w : std::initializer_list<wxWindow*>{m_aarLabel, m_aar, m_aarSpin})
        Vis(w, aars);
    for (wxWindow* w : std::initializer_list<wxWindow*>{m_dageLabel, m_dage})
        Vis(w, rest || aars);
    // The box lies inside an inner sizer, so the search must be recursive. Showing it also shows
    // what it contains, which is why the date fields and basis buttons get their own state
    // afterwards.
    GetSizer()->Show(m_periode, periode, true);
    for (wxWindow* w : std::initializer_list<wxWindow*>{m_maanedRadio, m_intervalRadio, m_maaned,
                                                        m_maanedAar, m_maanedSpin, m_tilOgMed})
        Vis(w, periode);
    // Pickers and text fields are two forms of the same dates, and m_datovaelgere decides which
    // pair is seen. With it set, the pickers show and the texts hide.
    Vis(m_fra, periode && m_datovaelgere);
    Vis(m_til, periode && m_datovaelgere);
    Vis(m_fraTekst, periode && !m_datovaelgere);
    Vis(m_tilTekst, periode && !m_datovaelgere);
    for (wxRadioButton* r : m_grundlag)
        Vis(r, periode && m_settings->bOpgoerPaaEnDato);
    m_liste->Enable(!maaned);
    m_vaelgAlle->Enable(!maaned);
    for (wxButton* b : {m_inkluder, m_ekskluder, m_rediger})
        b->Disable();
}

void CEFeriekortView::ShowEmployeeList(bool show)
{
    for (wxWindow* w : std::initializer_list<wxWindow*>{m_listeLabel, m_liste, m_vaelgAlle,
                                                        m_inkluder, m_ekskluder, m_rediger})
        Vis(w, show);
    // Vis has just enabled the three row buttons as well, so they are adjusted to the current
    // selection.
    if (show)
        UpdateListButtons();
}

void CEFeriekortView::ApplyPeriodRadio()
{
    // One flag drives both forms of the period: the month fields are open when it is true,
    // otherwise the from and to fields in use. Controls hidden by ShowReportControls stay hidden,
    // as only enabling changes here.
    const bool maaned = m_maanedRadio->GetValue();
    for (wxWindow* w : std::initializer_list<wxWindow*>{m_maaned, m_maanedAar, m_maanedSpin})
        w->Enable(maaned);
    m_fra->Enable(!maaned && m_datovaelgere);
    m_til->Enable(!maaned && m_datovaelgere);
    m_fraTekst->Enable(!maaned && !m_datovaelgere);
    m_tilTekst->Enable(!maaned && !m_datovaelgere);
    m_tilOgMed->Enable(!maaned);
}

void CEFeriekortView::UpdatePeriodLabels()
{
    const char* maaned = "Datoen skal ligge i denne måned:";
    const char* interval = "Datoer fra og med";
    // The captions name the date that the period is tested on. When neither the second nor the
    // third basis is chosen, the general wording above stands.
    if (m_grundlag[2]->GetValue())
    {
        maaned = "Dispositionsdatoen skal ligge i denne måned:";
        interval = "Dispositionsdato fra og med";
    }
    else if (m_grundlag[1]->GetValue())
    {
        maaned = "Slutdatoen skal ligge i denne måned:";
        interval = "Slutdato fra og med";
    }
    m_maanedRadio->SetLabel(U(maaned));
    m_intervalRadio->SetLabel(U(interval));
    // The captions differ in length, so the row is laid out again to make room for the fields
    // beside them.
    Layout();
}

void CEFeriekortView::VisFhForklaring(int kode)
{
    m_fhForklaring->SetLabel(U(CEFeriekortKoersel::FhForklaring(kode)));
    // Wrap puts line breaks into the label itself, so it has to run after each new text and on the
    // whole text.
    m_fhForklaring->Wrap(FromDIP(520));
    Layout();
}

void CEFeriekortView::FillEmployeeList()
{
    m_liste->DeleteAllItems();
    // Cleared together with the rows: MarkSelected and CollectIncluded index this vector by row
    // number.
    m_inkluderet.clear();
    // The monthly type uses no list, so one explaining row without an image stands there. It gets
    // a false flag like an employee row, which keeps the flags and rows equal in number.
    if (m_type->GetSelection() == 0)
    {
        m_liste->InsertItem(0, wxString(), -1);
        m_liste->SetItem(0, 1, U("Benyttes kun ved Udsted eFeriekort"));
        m_inkluderet.push_back(false);
        TilpasKolonner(*m_liste);
        return;
    }
    for (const auto& [cpr, navn] : m_koersel->Medarbejdere(m_listAar))
    {
        const long i = m_liste->GetItemCount();
        // Every employee starts excluded.
        m_liste->InsertItem(i, U(numre::FormatCprNr(cpr)), kBilledeEkskluderet);
        m_liste->SetItem(i, 1, U(navn));
        m_inkluderet.push_back(false);
    }
    TilpasKolonner(*m_liste);
}

void CEFeriekortView::SetListYear(int aar)
{
    // The year is stored first because FillEmployeeList reads it. The reload also drops the
    // selection, so the buttons are updated afterwards.
    m_listAar = aar;
    FillEmployeeList();
    UpdateListButtons();
}

void CEFeriekortView::UpdateListButtons()
{
    // For the other types the list is hidden and its buttons are disabled, a state that a late
    // selection event must not undo.
    if (m_type->GetSelection() != 2)
        return;
    const int valgt = m_liste->GetSelectedItemCount();
    m_inkluder->Enable(valgt > 0);
    m_ekskluder->Enable(valgt > 0);
    // Editing opens the card of one employee, so it needs exactly one selected row, while
    // including and excluding work on several.
    m_rediger->Enable(valgt == 1);
}

void CEFeriekortView::MarkSelected(bool include)
{
    // The search starts after row i, so -1 begins at the top, and -1 as the result means that no
    // selected row is left.
    for (long i = m_liste->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); i != -1;
         i = m_liste->GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
    {
        // The flag decides what goes into the file and the image shows it, so the two are changed
        // together.
        m_inkluderet[static_cast<std::size_t>(i)] = include;
        m_liste->SetItemImage(i, include ? kBilledeInkluderet : kBilledeEkskluderet);
    }
}

// Returns the numbers of the included employees in list order. The cell holds the number as
// formatted for display, so the formatting is taken off again before use.
std::vector<std::string> CEFeriekortView::CollectIncluded() const
{
    std::vector<std::string> cpr;
    for (long i = 0; i < m_liste->GetItemCount(); ++i)
        if (m_inkluderet[static_cast<std::size_t>(i)])
            cpr.push_back(numre::UnformatCprNr(m_liste->GetItemText(i, 0).utf8_string()));
    return cpr;
}

void CEFeriekortView::OnEditCard()
{
    // Takes the first selected row and leaves when there is none.
    const long i = m_liste->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (i == -1)
        return;
    const std::string cpr = numre::UnformatCprNr(m_liste->GetItemText(i, 0).utf8_string());
    if (cpr.empty())
        return;
    // The card is opened for the year the list was loaded for, which is the year the employee was
    // listed under.
    CEFeriekortDlg dlg(m_db, *m_settings, cpr, m_seNr, m_listAar);
    dlg.ShowModal();
}

// Stores the file name and shows it as m_koersel returned it in navn. On a result other than Gjort
// the field and m_gemtFilnavn stay as they were, so the name still counts as unsaved.
Raekkeudfald CEFeriekortView::GemFilnavn()
{
    std::string navn;
    const Raekkeudfald gemt = m_koersel->Filnavn(m_filnavn->GetValue().utf8_string(), navn);
    if (gemt != Raekkeudfald::Gjort)
        return gemt;
    if (navn != m_filnavn->GetValue().utf8_string())
        m_filnavn->ChangeValue(U(navn));
    // Read after the field may have been rewritten, so that the comparison in DoStore finds no
    // difference.
    m_gemtFilnavn = m_filnavn->GetValue();
    return gemt;
}

lagring::Udfald CEFeriekortView::DoStore(lagring::Lukning /*lukning*/)
{
    // Before OnInitialUpdate there is no m_koersel and nothing to store. An unchanged name is not
    // written either and counts as stored.
    if (!m_koersel || m_filnavn->GetValue() == m_gemtFilnavn)
        return lagring::Udfald::Gemt;
    // A result of Borte goes through FirmaVaekFortalt, while other results become a plain stored
    // or not stored.
    const Raekkeudfald gemt = GemFilnavn();
    return gemt == Raekkeudfald::Borte ? FirmaVaekFortalt()
                                       : lagring::Skrevet(gemt == Raekkeudfald::Gjort);
}

void CEFeriekortView::OnBrowse()
{
    // The present name is split so that the dialog gets its folder and its file name separately.
    // When no path comes back, the field keeps its text.
    const std::filesystem::path nu(m_filnavn->GetValue().utf8_string());
    if (const auto path = AskSaveFile(this, {.titel = "Gem eFeriekort-filen som",
                                             .forslag = nu.filename().string(),
                                             .filter = "Alle filer (*.*)|*.*",
                                             .mappe = nu.parent_path().string(),
                                             .art = "eferiekort"}))
        m_filnavn->ChangeValue(wxString::FromUTF8(path->string()));
}

void CEFeriekortView::OnMakeFile()
{
    EFeriekortValg valg;
    // The fields are copied as they stand, including those hidden for the chosen type. Dates and
    // years go along as typed, so the checking is left to DanFil.
    valg.type = m_type->GetSelection();
    valg.filnavn = m_filnavn->GetValue().utf8_string();
    valg.fhIndex = m_fh->GetSelection();
    valg.femDage = m_dage->GetSelection() == 0;
    // Turns the three buttons into 2, 1 or 0, testing from the last; 0 also covers the case where
    // none is set.
    valg.datoGrundlag = m_grundlag[2]->GetValue() ? 2 : m_grundlag[1]->GetValue() ? 1 : 0;
    valg.helMaaned = m_maanedRadio->GetValue();
    // The choice counts from 0 and valg.maaned from 1, so "marts" at position 2 becomes 3.
    valg.maaned = m_maaned->GetSelection() + 1;
    valg.maanedAar = m_maanedAar->GetValue().utf8_string();
    valg.datovaelgere = m_datovaelgere;
    valg.fra = FromWx(m_fra->GetValue());
    valg.til = FromWx(m_til->GetValue());
    valg.fraTekst = m_fraTekst->GetValue().utf8_string();
    valg.tilTekst = m_tilTekst->GetValue().utf8_string();
    valg.aarTekst = m_aar->GetValue().utf8_string();
    // Included employees are collected for the annual type only, as the list is not offered for
    // the others.
    if (valg.type == EFeriekortValg::kAars)
        valg.inkluderede = CollectIncluded();
    // DanFil may change valg: the file name and filnavnGemt are read back from it below, whatever
    // the outcome.
    const auto udfald = m_koersel->DanFil(valg);
    // The completed name stays in the field, also after a later refusal.
    if (U(valg.filnavn) != m_filnavn->GetValue())
        m_filnavn->ChangeValue(U(valg.filnavn));
    // What the run stored is what the close compares with: a name another workstation
    // stores afterwards is not written over by an unchanged field.
    if (valg.filnavnGemt)
        m_gemtFilnavn = m_filnavn->GetValue();
    if (udfald == CEFeriekortKoersel::Udfald::FejlFraDato ||
        udfald == CEFeriekortKoersel::Udfald::FejlTilDato)
    {
        // The refused date gets the focus with its text selected, so that typing replaces it at
        // once.
        wxTextCtrl* felt =
            udfald == CEFeriekortKoersel::Udfald::FejlFraDato ? m_fraTekst : m_tilTekst;
        felt->SetFocus();
        felt->SelectAll();
    }
}
