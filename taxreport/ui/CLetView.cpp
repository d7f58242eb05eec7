/*
 * Shows the reports to Skat in a tab and lets the user set up the newest one, pick companies, make
 * the file and read receipts or tax cards back. CLetRegler holds the reports and the values of the
 * chosen one; the view moves them to and from the controls. Nearly the same round is used by the
 * handlers that change a report: LaesFelter takes the controls into the rules object, a rule is
 * called, and Vis draws the result. LaesFelter must come first, since Vis overwrites the controls.
 * While Vis runs, m_viser keeps half-filled controls from being read back.
 */
#include "taxreport/ui/CLetView.h"

#include "data/ui/CFeltKontrol.h"
#include "data/SkaermDato.h"
#include "data/ui/CDatoVaelger.h"

#include "taxreport/ui/CLetDialoger.h"
#include "taxreport/ui/Datobasis.h"

#include "data/CLoenDoc.h"
#include "data/CSettings.h"
#include "data/CSettingsExtraTabel.h"
#include "data/Datoer.h"
#include "data/Numre.h"
#include "data/ui/ISwitchboard.h"
#include "data/ui/CViewRegistry.h"
#include "data/ui/GemFilDialog.h"
#include "data/ui/ListeKolonner.h"
#include "data/ui/WxText.h"
#include "employees/ui/CImporterSkattekortDlg.h"
#include "taxreport/CSkattekortImport.h"

#include "platform/Clock.h"
#include "platform/FileIo.h"
#include "platform/MessageHook.h"
#include "platform/Text.h"

#include <algorithm>
#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/filedlg.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

using platform::CDateTime;
namespace text = platform::text;

namespace
{
// Registers the view under number 16 while static objects are initialised, before anything asks
// for it. The constructor mentions the constant merely to mark it as used.
const bool kRegistered = RegisterView<CLetView>(16);

// In calendar order, since the position in the choice plus 1 is used as the month number.
const char* const kMaaneder[] = {"januar",    "februar", "marts",    "april",
                                 "maj",       "juni",    "juli",     "august",
                                 "september", "oktober", "november", "december"};

/// The two state images: a green V (in the report) and a red mark (not in it).
wxBitmap Maerke(bool groen)
{
    wxBitmap bitmap(16, 16);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetPen(wxPen(groen ? wxColour(0, 160, 0) : wxColour(200, 0, 0), 3));
    if (groen)
    {
        dc.DrawLine(2, 8, 6, 13);
        dc.DrawLine(6, 13, 14, 2);
    }
    else
    {
        dc.DrawLine(3, 3, 13, 13);
        dc.DrawLine(13, 3, 3, 13);
    }
    // The bitmap must be released from the drawing context before it is used elsewhere, here in an
    // image list.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

// An invalid or zero date becomes today, so a picker is given a real date. The month drops by one
// because wxDateTime counts from 0: March is 3 in CDateTime and 2 here.
wxDateTime ToWx(const CDateTime& d)
{
    if (!d.IsValid() || d.GetOleDate() == 0.0)
        return wxDateTime::Today();
    return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(d.GetDay()),
                      static_cast<wxDateTime::Month>(d.GetMonth() - 1), d.GetYear());
}
} // namespace

CLetView::CLetView(wxWindow* parent, CLoenDoc& doc, const SkaermKontekst& kontekst)
    : CView(parent, doc, kontekst), m_db(kontekst.db), m_settings(&kontekst.settings)
{
    (void)kRegistered;
    // Read once, so a change of this setting takes effect the next time the view is opened.
    m_datePicker = CSettingsExtraTabel(m_db).UseDatePickers();
    // The callback keeps a reference to the switchboard, which must therefore live as long as the
    // rules object. The rules object also gets the same settings pointer as the view, so both see
    // each other's changes.
    m_regler = std::make_unique<CLetRegler>(m_db, m_settings, doc.GetViewParameter() == 1,
                                            doc.GetSeNr(),
                                            [&switchboard = Switchboard()] {
                                                switchboard.SaveSettings();
                                            });
    // Comes after m_datePicker is set, because that flag decides which pair of date controls is
    // shown.
    CreateControls();
}

CLetView::~CLetView() = default;

// Builds the controls from top to bottom and then binds the events. The contents are not filled in
// here; that waits for OnInitialUpdate.
void CLetView::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    const wxSizerFlags gap = wxSizerFlags().Border(wxALL, FromDIP(3)).CenterVertical();
    const wxSizerFlags pad = wxSizerFlags().Border(wxALL, FromDIP(3));

    auto* linje1 = new wxBoxSizer(wxHORIZONTAL);
    linje1->Add(new wxStaticText(this, wxID_ANY, U("Indberetning")), gap);
    m_rapporter = new wxChoice(this, ID_RAPPORTER, wxDefaultPosition, FromDIP(wxSize(200, -1)));
    linje1->Add(m_rapporter, gap);
    m_slet = new wxButton(this, ID_SLET, U("Slet fil"));
    linje1->Add(m_slet, gap);
    linje1->Add(new wxButton(this, ID_NY, U("&Ny fil/indberetning")), gap);
    linje1->AddStretchSpacer();
    linje1->Add(new wxButton(this, ID_OPSAETNING, U("Opsætning...")), gap);
    linje1->Add(new wxButton(this, ID_LUK, U("&Luk vinduet")), gap);
    top->Add(linje1, wxSizerFlags().Expand());

    auto* basis = new wxBoxSizer(wxHORIZONTAL);
    // The order gives the meaning of the index: m_basis[i] stands for brugdato i, both when it is
    // read in LaesFelter and when it is set in Vis.
    m_basis = datobasis::Lav(this, {ID_BASIS_EGEN, ID_BASIS_SLUT, ID_BASIS_DISP});
    for (wxRadioButton* r : m_basis)
        basis->Add(r, gap);
    top->Add(basis);

    auto* periodeBox = new wxStaticBoxSizer(wxVERTICAL, this, U("Periode"));
    wxWindow* pb = periodeBox->GetStaticBox();
    auto* maanedLinje = new wxBoxSizer(wxHORIZONTAL);
    // wxRB_GROUP starts a new group here, and the interval button further down joins it. The two
    // therefore exclude each other without touching the date basis buttons above.
    m_maanedRadio = new wxRadioButton(pb, ID_MAANED_RADIO, U("Datoen skal ligge i denne måned:"),
                                      wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    maanedLinje->Add(m_maanedRadio, gap);
    m_maaned = new wxChoice(pb, ID_MAANED);
    for (const char* m : kMaaneder)
        m_maaned->Append(U(m));
    maanedLinje->Add(m_maaned, gap);
    // No label of its own stands before it: the month's choice does.
    // The year takes what the report's store takes.
    const CFeltArt& aarArt = CLetRegler::AarFelt().art;
    m_aar = new CTekstFelt(pb, ID_AAR, CLetRegler::AarFelt());
    m_aar->SetInitialSize(FromDIP(wxSize(60, -1)));
    m_aar->SetMaxLength(4);
    maanedLinje->Add(m_aar, gap);
    m_aarSpin = new wxSpinButton(pb, ID_AAR_SPIN, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
    // The arrows take their limits from the same field rule as the text, so they cannot step to a
    // year the field would refuse.
    m_aarSpin->SetRange(static_cast<int>(aarArt.GetMin()), static_cast<int>(aarArt.GetMax()));
    maanedLinje->Add(m_aarSpin, gap);
    periodeBox->Add(maanedLinje);
    auto* intervalLinje = new wxBoxSizer(wxHORIZONTAL);
    m_intervalRadio = new wxRadioButton(pb, ID_INTERVAL_RADIO, U("Datoer fra og med"));
    intervalLinje->Add(m_intervalRadio, gap);
    // Pickers and text fields are both created, and one pair is hidden below. VisDato can then
    // fill both without asking which is in use.
    m_fra = new CDatoVaelger(pb, ID_FRA);
    m_fraEdit = new CTekstFelt(pb, ID_FRA_EDIT, CFeltArt::Dato());
    m_tilLabel = new wxStaticText(pb, ID_TIL_LABEL, U("&til og med"));
    m_til = new CDatoVaelger(pb, ID_TIL);
    m_tilEdit = new CTekstFelt(pb, ID_TIL_EDIT, CFeltArt::Dato());
    for (wxWindow* w : std::initializer_list<wxWindow*>{m_fra, m_fraEdit, m_tilLabel, m_til,
                                                        m_tilEdit})
        intervalLinje->Add(w, gap);
    m_fra->Show(m_datePicker);
    m_til->Show(m_datePicker);
    m_fraEdit->Show(!m_datePicker);
    m_tilEdit->Show(!m_datePicker);
    periodeBox->Add(intervalLinje);
    periodeBox->Add(new wxButton(pb, ID_MEDTAGNE, U("Vis medtagne lønperioder...")), pad);
    top->Add(periodeBox, wxSizerFlags().Expand().Border(wxALL, FromDIP(3)));

    auto* typeBox = new wxStaticBoxSizer(wxHORIZONTAL, this, U("Type af indberetning"));
    wxWindow* tb = typeBox->GetStaticBox();
    // The index in m_type is the report type, but on screen the order is 0, 2, 1. The buttons are
    // also created in that order, which sets the order of the Tab key.
    m_type[0] = new wxRadioButton(tb, ID_NORMAL, U("&Normal indberetning"), wxDefaultPosition,
                                  wxDefaultSize, wxRB_GROUP);
    m_type[2] = new wxRadioButton(tb, ID_SKATTEKORT_TYPE, U("Hent skattekort"));
    m_type[1] = new wxRadioButton(tb, ID_TILBAGEFOERSEL, U("Tilbageførsel af"));
    m_tilbagefoert = new wxChoice(tb, ID_TILBAGEFOERT, wxDefaultPosition, FromDIP(wxSize(180, -1)));
    for (wxWindow* w : std::initializer_list<wxWindow*>{m_type[0], m_type[2], m_type[1],
                                                        m_tilbagefoert})
        typeBox->Add(w, gap);
    top->Add(typeBox, wxSizerFlags().Expand().Border(wxALL, FromDIP(3)));

    m_firmaLabel = new wxStaticText(this, ID_FIRMA_LABEL, U("Virksomheder"));
    top->Add(m_firmaLabel, pad);
    m_firmaer = new wxListCtrl(this, ID_FIRMAER, wxDefaultPosition, FromDIP(wxSize(420, 160)),
                               wxLC_REPORT);
    // Image 0 means that the company is included and image 1 that it is not. VisFirmaer and
    // OnInkluder use these numbers.
    auto* images = new wxImageList(16, 16);
    images->Add(Maerke(true));
    images->Add(Maerke(false));
    // AssignImageList hands the image list over to the control, which deletes it. With
    // SetImageList the view would have to do so.
    m_firmaer->AssignImageList(images, wxIMAGE_LIST_SMALL);
    // If either stored width is above 0, both stored widths are used; otherwise the columns start
    // at 85 and 250.
    const bool stored = m_settings->iLetKolonne1 > 0 || m_settings->iLetKolonne2 > 0;
    m_firmaer->AppendColumn(U("SE-nr."), wxLIST_FORMAT_LEFT,
                            stored ? m_settings->iLetKolonne1 : 85);
    m_firmaer->AppendColumn(U("Navn"), wxLIST_FORMAT_LEFT, stored ? m_settings->iLetKolonne2 : 250);
    top->Add(m_firmaer, wxSizerFlags(1).Expand().Border(wxALL, FromDIP(3)));
    auto* firmaKnapper = new wxBoxSizer(wxHORIZONTAL);
    firmaKnapper->Add(new wxButton(this, ID_VAELG_ALLE, U("Vælg alle")), gap);
    firmaKnapper->Add(new wxButton(this, ID_INKLUDER, U("&Inkluder")), gap);
    firmaKnapper->Add(new wxButton(this, ID_EKSKLUDER, U("&Ekskluder")), gap);
    firmaKnapper->Add(new wxButton(this, ID_SKATTEKORT, U("&Skattekort...")), gap);
    m_afmeld = new wxToggleButton(this, ID_AFMELD, U("Afmeld firma (frigiv skattekort)"));
    firmaKnapper->Add(m_afmeld, gap);
    top->Add(firmaKnapper);

    auto* filBox = new wxStaticBoxSizer(wxVERTICAL, this, U("Fil til Skat"));
    wxWindow* fb = filBox->GetStaticBox();
    auto* filLinje = new wxBoxSizer(wxHORIZONTAL);
    filLinje->Add(new wxStaticText(fb, wxID_ANY, U("Filnavn")), gap);
    m_filnavn = new CTekstFelt(fb, ID_FILNAVN, CFeltArt::Tekst(), wxString(), wxDefaultPosition,
                               FromDIP(wxSize(380, -1)), wxTE_READONLY);
    filLinje->Add(m_filnavn, wxSizerFlags(1).Border(wxALL, FromDIP(3)));
    filBox->Add(filLinje, wxSizerFlags().Expand());
    auto* ekstraLinje = new wxBoxSizer(wxHORIZONTAL);
    m_gemOgsaa = new wxCheckBox(fb, ID_GEM_OGSAA, U("&Gem også filen under dette navn:"));
    ekstraLinje->Add(m_gemOgsaa, gap);
    m_ekstraFil = new CTekstFelt(fb, ID_EKSTRA_FIL, CFeltArt::Tekst(), wxString(),
                                 wxDefaultPosition, FromDIP(wxSize(280, -1)));
    m_ekstraFil->SetMaxLength(255);
    ekstraLinje->Add(m_ekstraFil, wxSizerFlags(1).Border(wxALL, FromDIP(3)));
    ekstraLinje->Add(new wxButton(fb, ID_EKSTRA_VAELG, "...", wxDefaultPosition,
                                  wxSize(FromDIP(30), -1)),
                     gap);
    filBox->Add(ekstraLinje, wxSizerFlags().Expand());
    auto* filKnapper = new wxBoxSizer(wxHORIZONTAL);
    filKnapper->Add(new wxButton(fb, ID_BELOEB, U("&Beløb i indberetning...")), gap);
    filKnapper->Add(new wxButton(fb, ID_DAN_FIL, U("&Dan fil")), gap);
    filKnapper->Add(new wxButton(fb, ID_KVITTERING, U("&Aflæs kvittering...")), gap);
    filKnapper->Add(new wxButton(fb, ID_INDLAES_SKATTEKORT, U("Indlæs skattekort...")), gap);
    filBox->Add(filKnapper);
    top->Add(filBox, wxSizerFlags().Expand().Border(wxALL, FromDIP(3)));
    SetSizer(top);

    // Command events travel up from the buttons to the view, also from those inside the static
    // boxes, so they can be bound here by id.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnLuk(); }, ID_LUK);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOpsaetning(); }, ID_OPSAETNING);
    Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnRapportValgt(); }, ID_RAPPORTER);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnNy(); }, ID_NY);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSlet(); }, ID_SLET);
    for (int id : {ID_BASIS_EGEN, ID_BASIS_SLUT, ID_BASIS_DISP, ID_MAANED_RADIO,
                   ID_INTERVAL_RADIO})
        Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
            // The new choice must be in the rules object before Vis runs, or Vis would set the
            // buttons back to the old one.
            LaesFelter();
            Vis();
        }, id);
    Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnType(0); }, ID_NORMAL);
    Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnType(2); }, ID_SKATTEKORT_TYPE);
    Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnType(1); }, ID_TILBAGEFOERSEL);
    Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        LaesFelter();
        m_regler->SetTilbagefoert(m_tilbagefoert->GetSelection());
        Vis();
    }, ID_TILBAGEFOERT);
    // ChangeValue sends no text event, so the dates are refreshed by hand here. When the user
    // types a year, the text event below does it.
    m_aarSpin->Bind(wxEVT_SPIN, [this](wxSpinEvent& e) {
        m_aar->ChangeValue(wxString::Format("%d", e.GetPosition()));
        VisMaanedensDatoer();
    });
    Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { VisMaanedensDatoer(); }, ID_MAANED);
    m_aar->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { VisMaanedensDatoer(); });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnVaelgAlle(); }, ID_VAELG_ALLE);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnInkluder(true); }, ID_INKLUDER);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnInkluder(false); }, ID_EKSKLUDER);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSkattekort(); }, ID_SKATTEKORT);
    Bind(wxEVT_TOGGLEBUTTON, [this](wxCommandEvent&) { OnAfmeld(); }, ID_AFMELD);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnMedtagne(); }, ID_MEDTAGNE);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBeloeb(); }, ID_BELOEB);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDanFil(); }, ID_DAN_FIL);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnKvittering(); }, ID_KVITTERING);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnEkstraVaelg(); }, ID_EKSTRA_VAELG);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnIndlaesSkattekort(); },
         ID_INDLAES_SKATTEKORT);
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OpdaterKnapper(); }, ID_GEM_OGSAA);
    m_firmaer->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent&) { OpdaterKnapper(); });
    // The flag tells SaveColumnWidths whether the user has dragged a column, as opposed to the
    // list being widened for its texts.
    NoterKolonneTraek(*m_firmaer, m_kolonnerTrukket);
    m_firmaer->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent&) { OpdaterKnapper(); });
}

// Init must run before Vis, which draws the reports and companies held by the rules object.
void CLetView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    m_regler->Init();
    Vis();
}

// The title is fetched from the rules object at the first call and kept; later calls return the
// same text.
std::string CLetView::GetTitle()
{
    if (m_title.empty())
        m_title = m_regler->GetTitle();
    return m_title;
}

lagring::Udfald CLetView::DoStore(lagring::Lukning lukning)
{
    // The column widths are the user's too, whatever the report's store comes to.
    SaveColumnWidths();
    // The fields are checked just when the view may stay open, since a refusal needs the user to
    // come back and correct them. In other cases the store goes on without this check.
    if (lukning == lagring::Lukning::KanBlive && !feltkontrol::KontrollerFelter(this))
        return lagring::Udfald::Afvist;
    // Brings the last edits into the rules object; its Luk then decides the outcome that is
    // returned.
    LaesFelter();
    return m_regler->Luk();
}

void CLetView::SaveColumnWidths()
{
    // Widths the list was widened to for its texts are not stored; the user's own are.
    if (!m_kolonnerTrukket)
        return;
    const int b1 = m_firmaer->GetColumnWidth(0);
    const int b2 = m_firmaer->GetColumnWidth(1);
    // Unchanged widths are not written, which spares a save of the settings each time the view is
    // stored.
    if (b1 == m_settings->iLetKolonne1 && b2 == m_settings->iLetKolonne2)
        return;
    m_settings->iLetKolonne1 = b1;
    m_settings->iLetKolonne2 = b2;
    Switchboard().SaveSettings();
}

// Reads the control pair in use. An empty picker gives a default CDateTime, while a text that is
// no date gives CDateTime::Invalid(), so the rules can tell a wrong date from a missing one.
CDateTime CLetView::LaesDato(CDatoVaelger* picker, wxTextCtrl* edit) const
{
    if (m_datePicker)
    {
        const wxDateTime d = picker->GetValue();
        return d.IsValid() ? CDateTime(d.GetYear(), d.GetMonth() + 1, d.GetDay()) : CDateTime();
    }
    CDateTime d;
    if (!feltkontrol::Dato(edit, d))
        return CDateTime::Invalid();
    return d;
}

// Writes both controls, also the hidden one. An empty date shows as today in the picker but goes
// through SkaermDato for the text field.
void CLetView::VisDato(CDatoVaelger* picker, wxTextCtrl* edit, const CDateTime& d)
{
    picker->SetValue(ToWx(d));
    edit->ChangeValue(U(SkaermDato(d)));
}

// Sets the two date fields from the chosen month and year. LaesFelter reads those same fields, so
// in month mode the rules object gets the month's first and last day as fra and til.
void CLetView::VisMaanedensDatoer()
{
    // Leaves the dates alone while Vis is filling the controls, in interval mode, and when no
    // month is chosen.
    if (m_viser || !m_maanedRadio->GetValue() || m_maaned->GetSelection() == wxNOT_FOUND)
        return;
    // While the user is still typing, the text may not be a valid year; the dates then stay as
    // they were.
    const std::optional<double> tal = CLetRegler::AarFelt().art.Tal(m_aar->GetValue().utf8_string());
    if (!tal)
        return;
    const auto aar = static_cast<long>(*tal);
    // The grey date fields show the chosen month from its first to its last day.
    const int maaned = m_maaned->GetSelection() + 1;
    const CDateTime foerste(static_cast<int>(aar), maaned, 1);
    // The last day is found as the day before the first of the next month, which gets month
    // lengths and leap years right. For December 2023, naeste is 1 January 2024, and one day less
    // gives 31 December 2023. For February 2024 it is 1 March, giving 29 February.
    const CDateTime naeste = maaned == 12 ? CDateTime(static_cast<int>(aar) + 1, 1, 1)
                                          : CDateTime(static_cast<int>(aar), maaned + 1, 1);
    VisDato(m_fra, m_fraEdit, foerste);
    VisDato(m_til, m_tilEdit, CDateTime(naeste.GetOleDate() - 1));
}

// Copies the controls into the rules object's felter. It does nothing while Vis is running, nor
// for an older report, which is shown with its fields locked and must not be changed.
void CLetView::LaesFelter()
{
    if (m_viser || !m_regler->IsNyeste())
        return;
    CLetRegler::Felter& f = m_regler->felter;
    // Other types have no period, and Vis then shows an empty month and year and today's date.
    // Reading those back would overwrite the period kept in felter.
    if (f.type == 0)
    {
        // -1 stands for no date basis chosen.
        f.brugdato = m_basis[0]->GetValue() ? 0 : m_basis[1]->GetValue() ? 1
                                              : m_basis[2]->GetValue() ? 2 : -1;
        f.maaned = m_maanedRadio->GetValue();
        // The choice counts from 0 and the month number from 1, so January is 0 + 1 = 1. With no
        // month chosen the selection is -1 and the number becomes 0.
        f.maanedNr = m_maaned->GetSelection() + 1;
        f.aar = m_aar->GetValue().utf8_string();
        f.fra = LaesDato(m_fra, m_fraEdit);
        f.til = LaesDato(m_til, m_tilEdit);
    }
    f.gemOgsaa = m_gemOgsaa->GetValue();
    f.ekstraFilnavn = m_ekstraFil->GetValue().utf8_string();
}

// Draws the whole view from the rules object: contents, selections, and what is enabled. It may be
// called after any change, but edits not yet taken in by LaesFelter are lost.
void CLetView::Vis()
{
    // Setting controls can set off handlers that would read a half-drawn view. LaesFelter and
    // VisMaanedensDatoer return at once while this flag is set.
    m_viser = true;
    CLetRegler& r = *m_regler;
    const CLetRegler::Felter& f = r.felter;
    const bool har = r.HarRapport();
    // The newest report is the one that can be edited; for an older one the input controls below
    // are disabled by this.
    const bool ny = r.IsNyeste();

    // The entries are added in the order of GetRapporter, so a position in the choice is the
    // report's index there, as OnRapportValgt expects.
    m_rapporter->Clear();
    for (const CLetloendataData& row : r.GetRapporter())
        m_rapporter->Append(U(CLetRegler::RapportTekst(row)));
    m_rapporter->SetSelection(r.GetValgt());
    m_slet->Enable(ny);

    const bool basisSynlig = r.GetDatobasisSynlig();
    for (int i = 0; i < 3; ++i)
    {
        m_basis[i]->Show(basisSynlig);
        m_basis[i]->Enable(basisSynlig && ny && f.type == 0);
        m_basis[i]->SetValue(f.brugdato == i);
    }
    const auto [maanedTekst, intervalTekst] = r.GetDatoTekster();
    m_maanedRadio->SetLabel(U(maanedTekst));
    m_intervalRadio->SetLabel(U(intervalTekst));

    const bool periode = har && f.type == 0;
    // A period kind that has not been chosen counts as an interval, so the interval button is the
    // one set.
    const bool maaned = periode && f.maaned.value_or(false);
    m_maanedRadio->SetValue(maaned);
    m_intervalRadio->SetValue(periode && !maaned);
    m_maanedRadio->Enable(periode && ny);
    m_intervalRadio->Enable(periode && ny);
    // A month number of 0 becomes -1, which is wxNOT_FOUND and leaves the choice empty.
    m_maaned->SetSelection(periode ? f.maanedNr - 1 : wxNOT_FOUND);
    m_aar->ChangeValue(periode ? U(f.aar) : wxString());
    // atoi gives 0 for a text without digits, and the clamp turns that into the lowest year. The
    // arrows thus start within their range while the text field keeps what was typed.
    if (periode && !f.aar.empty())
        m_aarSpin->SetValue(std::clamp(std::atoi(f.aar.c_str()), m_aarSpin->GetMin(),
                                       m_aarSpin->GetMax()));
    for (wxWindow* w : std::initializer_list<wxWindow*>{m_maaned, m_aar, m_aarSpin})
        w->Enable(maaned && ny);
    VisDato(m_fra, m_fraEdit, periode ? f.fra : platform::clock::Today());
    VisDato(m_til, m_tilEdit, periode ? f.til : platform::clock::Today());
    // The date fields are open just for an interval in the newest report. In month mode they are
    // locked and show the month's dates.
    for (wxWindow* w : std::initializer_list<wxWindow*>{m_fra, m_til, m_fraEdit, m_tilEdit,
                                                        m_tilLabel})
        w->Enable(periode && !maaned && ny);

    for (int t = 0; t < 3; ++t)
    {
        m_type[t]->SetValue(har && f.type == t);
        // A reversal needs an earlier report to reverse. The first report has index 0, so type 1
        // is closed there.
        m_type[t]->Enable(har && ny && (t != 1 || r.GetValgt() > 0));
    }
    // Lists the reports before the chosen one. With report 3 chosen, entries 0, 1 and 2 are
    // offered, and an entry's position is the report's index.
    m_tilbagefoert->Clear();
    for (int i = 0; i < r.GetValgt(); ++i)
        m_tilbagefoert->Append(U(CLetRegler::RapportTekst(r.GetRapporter()[i])));
    m_tilbagefoert->SetSelection(f.type == 1 ? f.tilbagefoert : wxNOT_FOUND);
    m_tilbagefoert->Enable(har && ny && f.type == 1);

    m_firmaLabel->SetLabel(U(r.GetFirmaOverskrift()));
    VisFirmaer();
    // The file name is asked for just when there is a report; without one the field is empty.
    m_filnavn->ChangeValue(har ? U(r.GetFilnavn().string()) : wxString());
    m_gemOgsaa->SetValue(har && f.gemOgsaa);
    m_gemOgsaa->Enable(ny);
    m_ekstraFil->ChangeValue(har && f.gemOgsaa ? U(f.ekstraFilnavn) : wxString());
    // Must be cleared before the call below, which would otherwise return without setting the
    // dates.
    m_viser = false;
    if (maaned && ny)
        VisMaanedensDatoer();
    OpdaterKnapper();
    // Labels have new texts and the date basis buttons may have been shown or hidden, so the
    // sizers must place the controls again.
    Layout();
}

// Refills the list so that row i is company i of GetFirmaer; OnSkattekort and Marker depend on
// this. The selection is lost, and a caller that needs it must set it again.
void CLetView::VisFirmaer()
{
    m_firmaer->DeleteAllItems();
    long i = 0;
    for (const CLetRegler::Firma& firma : m_regler->GetFirmaer())
    {
        m_firmaer->InsertItem(i, U(numre::FormatSeNr(firma.seNr)), firma.inkluderet ? 0 : 1);
        m_firmaer->SetItem(i, 1, U(firma.navn));
        ++i;
    }
    TilpasKolonner(*m_firmaer);
}

// Starts before the first row at -1 and ends when GetNextItem returns -1, so the rows come in
// rising order and an empty selection gives an empty vector.
std::vector<int> CLetView::GetValgteRaekker() const
{
    std::vector<int> rows;
    for (long i = m_firmaer->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); i != -1;
         i = m_firmaer->GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        rows.push_back(static_cast<int>(i));
    return rows;
}

// Sets the buttons that depend on the selected companies, the report type and the extra file box.
// It runs on each change of selection, so it is kept apart from Vis and does not refill anything.
void CLetView::OpdaterKnapper()
{
    const CLetRegler& r = *m_regler;
    const bool har = r.HarRapport();
    const bool ny = r.IsNyeste();
    const int type = r.felter.type;
    const auto valgte = GetValgteRaekker();
    // FindWindow also looks inside the static boxes. An id that is not found is passed over.
    auto enable = [this](int id, bool on) {
        if (wxWindow* w = FindWindow(id))
            w->Enable(on);
    };
    enable(ID_INKLUDER, ny && !valgte.empty());
    enable(ID_EKSKLUDER, ny && !valgte.empty());
    enable(ID_VAELG_ALLE, har && type != 1);
    // The tax-card dialog works on one company, so exactly one row must be selected.
    enable(ID_SKATTEKORT, har && type == 2 && valgte.size() == 1);
    enable(ID_MEDTAGNE, har && type == 0);
    enable(ID_BELOEB, har && type == 0);
    enable(ID_DAN_FIL, har);
    enable(ID_EKSTRA_FIL, ny && m_gemOgsaa->GetValue());
    enable(ID_EKSTRA_VAELG, ny && m_gemOgsaa->GetValue());
    // With no rows selected the button is both locked and released, so ErAfmeldt is asked just
    // about a real selection.
    const bool afmeld = ny && type == 0 && !valgte.empty();
    m_afmeld->Enable(afmeld);
    m_afmeld->SetValue(afmeld && r.ErAfmeldt(valgte));
}

void CLetView::OnLuk()
{
    // The tab closes, not the main window; its close stores the report, once.
    CloseFrame();
}

// The dialog has a rules object of its own, which works on the same settings and database. The
// current report's fields are neither read nor redrawn.
void CLetView::OnOpsaetning()
{
    CLetOpsaetning regler(m_db, m_settings, m_regler->IsLet(), [this] {
        Switchboard().SaveSettings();
    });
    CLetOpsaetningDlg dlg(regler, this);
    dlg.ShowModal();
}

void CLetView::OnRapportValgt()
{
    // A report whose store was refused or failed stays chosen, as edited.
    LaesFelter();
    (void)m_regler->Vaelg(m_rapporter->GetSelection());
    Vis();
}

// The edits on screen belong to the report shown so far, so they are taken in before a new one
// takes its place.
void CLetView::OnNy()
{
    LaesFelter();
    m_regler->NyRapport();
    Vis();
}

// The fields are not read first, as they belong to the report that is to be deleted.
void CLetView::OnSlet()
{
    m_regler->SletRapport();
    Vis();
}

// LaesFelter runs while felter still has the old type. Going from type 0 to 2, it therefore still
// takes in the period before SetType makes the period fields irrelevant.
void CLetView::OnType(int type)
{
    LaesFelter();
    m_regler->SetType(type);
    Vis();
}

void CLetView::OnInkluder(bool inkluder)
{
    const auto valgte = GetValgteRaekker();
    m_regler->Marker(valgte, inkluder);
    // Just the image is changed. A refill would drop the selection, and the user may want to press
    // another button for the same rows.
    for (int i : valgte)
        m_firmaer->SetItemImage(i, inkluder ? 0 : 1);
}

// Selects the rows in the list but does not include the companies in the report; ID_INKLUDER does
// that for the selected rows.
void CLetView::OnVaelgAlle()
{
    for (long i = 0; i < m_firmaer->GetItemCount(); ++i)
        m_firmaer->SetItemState(i, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    OpdaterKnapper();
}

void CLetView::OnAfmeld()
{
    // The button's state and the selected rows are taken before the list is refilled. The refill
    // loses the selection, and selection events run OpdaterKnapper, which sets the button anew.
    const bool afmeld = m_afmeld->GetValue();
    LaesFelter();
    const auto valgte = GetValgteRaekker();
    m_regler->Afmeld(valgte, afmeld);
    VisFirmaer();
    // Puts the selection back, so the button goes on showing the state of the same companies and
    // can be pressed again.
    for (int i : valgte)
        m_firmaer->SetItemState(i, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    OpdaterKnapper();
}

void CLetView::OnSkattekort()
{
    LaesFelter();
    // The dialog's rules work on the database by report id, so the newest report must be stored
    // first. If the store fails, nothing is opened. An older report has no edits to store.
    if (m_regler->IsNyeste() && !m_regler->StoreReport())
        return;
    const auto valgte = GetValgteRaekker();
    // Checked again here because the index below needs one row.
    if (valgte.size() != 1)
        return;
    // The last argument makes the requests editable for the newest report only; for an older one
    // the dialog's kind buttons are locked.
    CHentSkattekort regler(m_db, m_regler->GetVist().id, m_regler->GetFirmaer()[valgte[0]].seNr,
                           m_regler->IsNyeste());
    CHentSkattekortDlg dlg(regler, this);
    dlg.ShowModal();
}

void CLetView::OnMedtagne()
{
    LaesFelter();
    // The pay periods are looked up from the stored report, so edits to the period must be in the
    // database before the list is made.
    if (m_regler->IsNyeste() && !m_regler->StoreReport())
        return;
    CMedtagneLoenperioder perioder(m_db, m_regler->GetVist().id);
    CMedtagneLoenperioderDlg dlg(perioder, this);
    dlg.ShowModal();
}

void CLetView::OnBeloeb()
{
    LaesFelter();
    // No value means that there is nothing to show, and the dialog is not opened.
    const auto beloeb = m_regler->BeregnBeloeb();
    if (!beloeb)
        return;
    CBeloebIndberetningDlg dlg(*beloeb, this);
    dlg.ShowModal();
}

void CLetView::OnDanFil()
{
    LaesFelter();
    m_regler->DanFil();
    // Redraws whether or not a file was made, since making it may change the report and its file
    // name.
    Vis();
}

void CLetView::OnKvittering()
{
    wxFileDialog dlg(this, U("Aflæs kvittering"), wxString(), "*.txt",
                     U("Tekstfil (*.txt)|*.txt|Alle filer (*.*)|*.*"),
                     wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dlg.ShowModal() == wxID_OK)
        VisKvittering(dlg.GetPath().utf8_string());
}

// Stops at two points with an error box: when the file cannot be read, and when its contents are
// not understood. In the second case the text comes from the result's fejl. IsLet tells the reader
// which of the two services the receipt belongs to.
void CLetView::VisKvittering(const std::string& path)
{
    const auto bytes = platform::file::ReadAll(path);
    if (!bytes)
    {
        platform::ui::Message(text::Format("Filen %s kunne ikke åbnes.", path.c_str()),
                              platform::ui::Buttons::Ok, platform::ui::Icon::Error, "Fejl");
        return;
    }
    const kvittering::Resultat resultat = kvittering::Laes(*bytes, m_regler->IsLet());
    if (!resultat.laest)
    {
        platform::ui::Message(resultat.fejl, platform::ui::Buttons::Ok,
                              platform::ui::Icon::Error, "Fejl");
        return;
    }
    CLetKvitteringDlg dlg(resultat, m_settings, this);
    dlg.ShowModal();
}

void CLetView::OnEkstraVaelg()
{
    // The current name is split to give the dialog its starting point. A field with
    // C:\Skat\maj.txt proposes maj.txt in the folder C:\Skat; an empty field proposes
    // indberetning.txt and names no folder. If the user cancels, the field is left as it was.
    const std::filesystem::path nu(m_ekstraFil->GetValue().utf8_string());
    const std::string navn = nu.filename().string();
    if (const auto path = AskSaveFile(this, {.titel = "Gem også filen under dette navn",
                                             .forslag = navn.empty() ? "indberetning.txt" : navn,
                                             .filter = "Alle filer (*.*)|*.*",
                                             .mappe = nu.parent_path().string(),
                                             .art = "indberetning"}))
        m_ekstraFil->ChangeValue(U(path->string()));
}

void CLetView::OnIndlaesSkattekort()
{
    wxFileDialog dlg(this, U("Indlæs skattekort"), wxString(), wxString(),
                     U("Alle filer (*.*)|*.*"), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dlg.ShowModal() == wxID_OK)
        ImportSkattekort(dlg.GetPath().utf8_string());
}

// Hands the import a callback that lets the user choose among the cards. Returning false from it
// tells the import that the user cancelled.
void CLetView::ImportSkattekort(const std::string& path)
{
    // Dialog 187 lists the cards before they are stored: the user moves a card's date past
    // the employee's current period or leaves the card out.
    CSkattekortImport::VaelgKort vaelg = [this](std::vector<CSkattekortData>& kort,
                                                std::vector<bool>& flag) {
        // The dialog gets pointers to the import's own cards, so a date changed there is changed
        // in kort itself. The vector must not grow or shrink while these pointers are in use.
        std::vector<CSkattekortData*> pegere;
        for (CSkattekortData& k : kort)
            pegere.push_back(&k);
        // The dialog fills plain bytes, one for each flag. They are converted to the vector<bool>
        // the import expects once the user has pressed OK, so a cancel leaves flag untouched.
        std::vector<std::uint8_t> flags;
        CImporterSkattekortDlg dlg(pegere, flags, m_db, this);
        if (dlg.ShowModal() != wxID_OK)
            return false;
        flag.assign(flags.begin(), flags.end());
        return true;
    };
    CSkattekortImport(m_db, vaelg).Importer(path);
}
