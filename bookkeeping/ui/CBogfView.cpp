/*
 * Shows the bookkeeping voucher of one company as a list and passes it on to print, PDF, Bogvik,
 * e-conomic or another accounting system. OnInitialUpdate creates the voucher, asks for the period
 * and has Build compute the lines, which FillList then shows; a later selection goes through Build
 * and FillList again. A list row and the vector from ShownLines share their index, with a total
 * row after the last line, and the row handlers depend on that. Column widths, the show-all choice
 * and changed account numbers reach the stored settings through SaveColumnWidths.
 */
#include "bookkeeping/ui/CBogfView.h"
#include "data/ui/Udsat.h"

#include "data/SkriveFejl.h"
#include "data/CLoenDoc.h"
#include "data/CSettings.h"
#include "data/CSettingsExtraTabel.h"
#include "data/ui/CViewRegistry.h"
#include "data/ui/GemFilDialog.h"
#include "data/ui/WxText.h"
#include "bookkeeping/CBogvikFil.h"
#include "bookkeeping/ui/CEconomicDlg.h"
#include "bookkeeping/ui/CEksportBogfDlg.h"
#include "bookkeeping/ui/CKontonummerDlg.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CBeloebFormat.h"
#include "data/ui/ListeKolonner.h"
#include "employees/ui/CPeriodeUdvalgDlg.h"
#include "platform/MessageHook.h"
#include "print/CPdfIndstillinger.h"
#include "print/CUdskriftIndstilling.h"
#include "print/ui/CUdskriftPrintout.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace ui = platform::ui;

namespace
{

// The registration is a side effect of initialising this constant. The constructor mentions it
// only so that it counts as used.
const bool kRegistered = RegisterView<CBogfView>(5);

constexpr const char* kPeriodeFormaal = "Angivelse af den periode, bogføringsbilaget skal dække";
constexpr const char* kPdfFejl = "PDF'en kunne ikke gemmes. Check om filnavnet er gyldigt.";

} // namespace

// Builds the controls only. The voucher is made in OnInitialUpdate, so m_bilag is null until then.
// The database and settings pointers are borrowed and must outlive the view.
CBogfView::CBogfView(wxWindow* parent, CLoenDoc& doc, const SkaermKontekst& kontekst)
    : CView(parent, doc, kontekst), m_db(kontekst.db), m_settings(&kontekst.settings)
{
    (void)kRegistered;
    CreateControls();
}

CBogfView::~CBogfView() = default;

void CBogfView::CreateControls()
{
    const int gap = FromDIP(6);
    auto* main = new wxBoxSizer(wxVERTICAL);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    auto* valg = new wxBoxSizer(wxVERTICAL);
    // wxRB_GROUP starts a new group, and the next radio button joins it, so choosing one of the
    // two clears the other.
    m_alle = new wxRadioButton(this, ID_VIS_ALLE, U("V&is alle punkter"), wxDefaultPosition,
                               wxDefaultSize, wxRB_GROUP);
    m_kunBeloeb = new wxRadioButton(this, ID_VIS_BELOEB,
                                    U("Vi&s kun punkter der indeholder beløb"));
    valg->Add(m_alle, wxSizerFlags().Border(wxBOTTOM, gap / 2));
    valg->Add(m_kunBeloeb);
    top->Add(valg, wxSizerFlags().Border(wxRIGHT, gap * 2));
    auto* vaelg = new wxButton(this, ID_VAELG_DATA, U("< V&ælg data"));
    top->Add(vaelg, wxSizerFlags().Border(wxRIGHT, gap * 2));
    // The text is set later from GetHeader, so the label gets a fixed size instead of one measured
    // from an empty string.
    m_hoved = new wxStaticText(this, ID_HOVED, wxString(), wxDefaultPosition,
                               FromDIP(wxSize(420, 48)));
    top->Add(m_hoved, wxSizerFlags(1));
    main->Add(top, wxSizerFlags().Expand().Border(wxALL, gap * 2));

    auto* eksport = new wxBoxSizer(wxHORIZONTAL);
    auto* oekonomi = new wxButton(this, ID_OEKONOMISYSTEM, U("&Eksport til økonomisystem"));
    auto* economic = new wxButton(this, ID_ECONOMIC, U("&Eksport til e-conomic"));
    auto* bogvik = new wxButton(this, ID_BOGVIK, U("&Eksport til Bogvik"));
    auto* luk = new wxButton(this, ID_LUK, U("&Luk vinduet"));
    auto* udskriv = new wxButton(this, ID_UDSKRIV, U("&Udskriv"));
    auto* vis = new wxButton(this, ID_VIS_UDSKRIFT, U("&Vis udskrift"));
    auto* pdf = new wxButton(this, ID_PDF, U("&Gem som PDF"));
    // This order decides where the buttons stand, with the close button last. The tab order
    // follows the order of creation above, where it comes before the print buttons.
    for (wxButton* b : {oekonomi, economic, bogvik, udskriv, vis, pdf, luk})
        eksport->Add(b, wxSizerFlags().Border(wxRIGHT, gap));
    main->Add(eksport, wxSizerFlags().Border(wxLEFT | wxRIGHT, gap * 2));

    m_liste = new wxListCtrl(this, ID_LISTE, wxDefaultPosition, FromDIP(wxSize(560, 360)),
                             wxLC_REPORT | wxLC_SINGLE_SEL);
    main->Add(m_liste, wxSizerFlags(1).Expand().Border(wxALL, gap * 2));
    auto* bund = new wxBoxSizer(wxHORIZONTAL);
    m_nytKonto = new wxButton(this, ID_NYT_KONTONUMMER, U("&Nyt kontonummer"));
    bund->Add(m_nytKonto, wxSizerFlags().Border(wxRIGHT, gap * 2));
    bund->Add(new wxStaticText(this, wxID_ANY,
                               U("Dobbelt-klik på en linie i listen for at angive et "
                                 "kontonummer!")),
              wxSizerFlags().CenterVertical());
    main->Add(bund, wxSizerFlags().Border(wxLEFT | wxRIGHT | wxBOTTOM, gap * 2));
    SetSizer(main);

    // Element i belongs to column i, both here and in SaveColumnWidths, so a new column needs a
    // longer array in the settings too.
    const std::array<int, 4> widths = m_settings->iBogfKolonne;
    m_liste->InsertColumn(0, U("Betegnelse"), wxLIST_FORMAT_LEFT, widths[0]);
    m_liste->InsertColumn(1, U("Kontonr"), wxLIST_FORMAT_RIGHT, widths[1]);
    m_liste->InsertColumn(2, U("Debet"), wxLIST_FORMAT_RIGHT, widths[2]);
    m_liste->InsertColumn(3, U("Kredit"), wxLIST_FORMAT_RIGHT, widths[3]);

    m_alle->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnVisAlle(true); });
    m_kunBeloeb->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnVisAlle(false); });
    vaelg->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnVaelgData(); });
    oekonomi->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ExportOekonomisystem(); });
    economic->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ExportEconomic(); });
    bogvik->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ExportBogvik(); });
    udskriv->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Print(false); });
    vis->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Print(true); });
    pdf->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SaveAsPdf(); });
    luk->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { CloseFrame(); });
    m_nytKonto->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnNytKontonummer(); });
    // The total row cannot be given an account. With 10 lines the list has 11 items: rows 0 to 9
    // enable the button, row 10 disables it.
    m_liste->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& e) {
        m_nytKonto->Enable(e.GetIndex() >= 0 && e.GetIndex() + 1 < m_liste->GetItemCount());
    });
    m_liste->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent&) { m_nytKonto->Disable(); });
    // Unless this flag gets set, SaveColumnWidths keeps the stored widths and does not read those
    // of the list.
    NoterKolonneTraek(*m_liste, m_kolonnerTrukket);
    // Activation does not go through the button, so the total row has to be kept out here as well.
    m_liste->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent& e) {
        if (e.GetIndex() >= 0 && e.GetIndex() + 1 < m_liste->GetItemCount())
            OnNytKontonummer();
    });
}

void CBogfView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    // The result may be null, and code that uses m_firma directly has to test for that.
    m_firma = m_settings->FindFirma(m_seNr);
    m_bilag = std::make_unique<CBogfBilag>(m_db, m_seNr, m_firma);
    // This is a reference into the voucher. Build takes no selection as argument, so what the
    // dialog leaves here is what the lines are computed from.
    CUdvaelgelse& u = m_bilag->Udvaelgelse();
    // Set before the dialog is constructed, because the dialog receives the selection as it
    // stands.
    u.dateColumn = m_settings->bOpgoerPaaEnDato ? CUdvaelgelse::kDispdato
                                                : CUdvaelgelse::kEfterAfloening;
    CPeriodeUdvalgDlg dlg(m_seNr, u, false, kPeriodeFormaal, m_db, *m_settings, this);
    if (dlg.ShowModal() != wxID_OK)
    {
        // Closing is handed on rather than done at once, because this method is still running on
        // the view that goes away with the frame.
        udsat::Kald(this, [this] { CloseFrame(); });
        return;
    }
    if (!Build())
        return;
    m_visAlle = m_settings->bBogfVisAlle;
    // This also sets the radio buttons and fills the list, so no separate call of FillList is
    // needed.
    OnVisAlle(m_visAlle);
    m_hoved->SetLabel(U(GetHeader()));
    // FetchKontoplan works from the connection loaded here and does not read the table itself.
    LoadEconomic();
    Layout();
}

// Computes the lines afresh from the voucher's current selection. The list is not touched, so the
// caller has to call FillList afterwards, directly or through OnVisAlle.
bool CBogfView::Build()
{
    m_bilag->Clear();
    // The flag is dropped along with the old lines, so account changes have to be saved before
    // this point.
    m_bilag->SetMappingChanged(false);
    // Only -1 counts as failure; any other result, including one for a voucher without lines, goes
    // on to be shown.
    if (m_bilag->BuildLines({}) == -1)
    {
        udsat::Kald(this, [this] { CloseFrame(); });
        return false;
    }
    return true;
}

// Gives an empty text while there is no voucher.
std::string CBogfView::GetHeader() const
{
    return m_bilag ? bogfudskrift::HeaderText(m_bilag->Udvaelgelse(), m_firma, true) : "";
}

// The company name is looked up on the first call and kept. The fixed prefix makes the title
// non-empty from then on, so a later change of name does not show in an open view.
std::string CBogfView::GetTitle()
{
    if (m_title.empty())
        m_title = "Bogføring - " + CVirksomhedsdataTabel(m_db).GetVisningsnavn(m_seNr);
    return m_title;
}

void CBogfView::OnVaelgData()
{
    CPeriodeUdvalgDlg dlg(m_seNr, m_bilag->Udvaelgelse(), true, kPeriodeFormaal, m_db,
                          *m_settings, this);
    if (dlg.ShowModal() != wxID_OK)
        return;
    // Has to come before Build, which resets the flag that tells SaveColumnWidths about changed
    // accounts.
    SaveColumnWidths();
    if (!Build())
        return;
    FillList();
    m_hoved->SetLabel(U(GetHeader()));
}

// Switches between the two sets of lines. The choice is only held in the view here;
// SaveColumnWidths writes it to the settings.
void CBogfView::OnVisAlle(bool all)
{
    m_visAlle = all;
    // SetValue sends no radio button event, so this does not call OnVisAlle again.
    m_alle->SetValue(all);
    m_kunBeloeb->SetValue(!all);
    FillList();
}

// Any lookup by list row has to go through here: row 3 can be one line when everything is shown
// and another when only lines with amounts are. The voucher must exist.
const std::vector<CBogfLinie>& CBogfView::ShownLines() const
{
    return m_visAlle ? m_bilag->AllLines() : m_bilag->LinesWithAmounts();
}

// Rebuilds the list from the shown lines and sums them on the way. Debit lines of 100 and 50 and a
// credit line of 150 give rows 0 to 2 and a total row 3 with 150 in both columns.
void CBogfView::FillList()
{
    m_liste->DeleteAllItems();
    if (!m_bilag)
        return;
    CBeloebFormat beloeb;
    double debet = 0.0;
    double kredit = 0.0;
    long row = 0;
    for (const CBogfLinie& l : ShownLines())
    {
        m_liste->InsertItem(row, U(l.label));
        m_liste->SetItem(row, 1, U(l.account));
        // A line fills just one of the two amount columns; the other cell stays empty.
        m_liste->SetItem(row, l.debit ? 2 : 3, U(beloeb.Format(l.amount)));
        (l.debit ? debet : kredit) += l.amount;
        ++row;
    }
    // After the loop, row equals the number of lines, so the total lands right below them. Without
    // lines it is row 0 and shows two zero sums.
    m_liste->InsertItem(row, "Ialt");
    m_liste->SetItem(row, 2, U(beloeb.Format(debet)));
    m_liste->SetItem(row, 3, U(beloeb.Format(kredit)));
    TilpasKolonner(*m_liste);
    // Deleting the items removed the selection, so the button waits for a new one.
    m_nytKonto->Disable();
}

// Changes the account of the selected line through a copy, which goes back to the voucher only on
// OK.
void CBogfView::OnNytKontonummer()
{
    // Gives -1 when nothing is selected. The total row has an index equal to lines.size(), so the
    // test below turns both away.
    const long item = m_liste->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    const std::vector<CBogfLinie>& lines = ShownLines();
    if (item < 0 || static_cast<std::size_t>(item) >= lines.size())
        return;
    // A failed or skipped fetch does not stop the edit; the dialog then opens with empty account
    // lists.
    FetchKontoplan();
    CBogfLinie edited = lines[item];
    // Noted before the dialog can change the copy, because SetAccount needs the former state as
    // well as the new one.
    const bool hadDepartment = edited.departmentAccount;
    CKontonummerDlg dlg(edited, m_bilag->GetOnlyDepartment() != -1, m_kontoNumre, m_kontoNavne,
                        this);
    if (dlg.ShowModal() != wxID_OK)
        return;
    m_bilag->SetAccount(edited, hadDepartment);
    // Writing the one cell keeps the selection and scroll position, which FillList would lose.
    m_liste->SetItem(item, 1, U(edited.account));
    TilpasKolonner(*m_liste);
}

// The two account vectors serve as a cache: once numbers are there, no new call is made until
// ExportEconomic empties them. A connection without a token is passed over silently, while a type
// other than 1 gets a message before the token is looked at.
void CBogfView::FetchKontoplan()
{
    if (m_oekonomisk.brugertype != 1)
    {
        ui::Message("Fra 30. juni 2018 understøttes administrator-login ikke længere. Vælg i "
                    "stedet Virksomhed under Aftaletype øverst.",
                    ui::Buttons::Ok, ui::Icon::Information, "Information");
        return;
    }
    if (m_oekonomisk.token.empty() || !m_kontoNumre.empty())
        return;
    if (!HentKontoplan(this, m_oekonomisk, m_kontoNumre, m_kontoNavne))
    {
        // A failed parse may have left part of a reply. Emptying both vectors keeps them in step
        // and lets the next attempt fetch again.
        m_kontoNumre.clear();
        m_kontoNavne.clear();
        ui::Message("Hentning af kontoplan fra e-conomic mislykkedes. Vælg \"Eksport til "
                    "e-conomic\" og \"Hent kassekladder\" for fejlfinding. Eller fjern "
                    "Aftalenummer, Bruger-ID eller kodeord for at frakoble integrationen til "
                    "e-conomic.",
                    ui::Buttons::Ok, ui::Icon::Warning, "Fejl");
    }
}

// Dereferences m_bilag, so a caller has to be sure that the voucher exists. The print follows the
// current show-all choice.
bogfudskrift::Data CBogfView::PrintData()
{
    return bogfudskrift::MakeData(*m_bilag, m_db, m_firma, m_visAlle);
}

void CBogfView::Print(bool preview)
{
    if (!m_bilag)
        return;
    const bogfudskrift::Data data = PrintData();
    const UdskriftSettings settings = MakeUdskriftSettings(*m_settings);
    // The lambda carries its own copy of the data, so drawing a page does not depend on this
    // method's local variable or on later changes to the voucher.
    const UdskriftDocument document = [data](CUdskrift& u, int& page, int toOutput) {
        bogfudskrift::Skriv(u, page, toOutput, data);
    };
    PrintOrPreviewUdskrift(this, U("Bogføringsbilag"), document, settings, false, preview);
}

void CBogfView::SaveAsPdf()
{
    // Cancelling the file dialog gives no path, and nothing is written or reported.
    if (const auto path = AskSaveFile(
            this, {.titel = "Gem bogføringsbilag som PDF",
                   .forslag = "Bogføringsbilag.pdf",
                   .endelse = ".pdf",
                   .filter = "PDF fil (*.pdf)|*.pdf|Alle filer (*.*)|*.*"}))
        SaveAsPdfTo(*path);
}

void CBogfView::SaveAsPdfTo(const std::filesystem::path& path)
{
    CSettingsExtraTabel extra(m_db);
    if (bogfudskrift::GemPdf(path, PrintData(), MakeUdskriftSettings(*m_settings),
                             MakePdfSettings(extra)))
        ui::Message("PDF'en blev gemt.", ui::Buttons::Ok, ui::Icon::Information, "Gem som PDF");
    else
        ui::Message(skrivefejl::MedFilAarsag(kPdfFejl, path), ui::Buttons::Ok,
                    ui::Icon::Warning, "Gem som PDF");
}

void CBogfView::ExportBogvik()
{
    if (m_settings->sBogvikMappe.empty())
        Switchboard().SelectBogvikFolder();
    // Reads the same setting again: if it is still empty, no folder was chosen and the export is
    // dropped. The lines sent are those with amounts, whatever the list shows.
    if (m_settings->sBogvikMappe.empty())
        return;
    CBogvikFil::Export(m_settings->sBogvikMappe, m_bilag->LinesWithAmounts(),
                       m_bilag->GetVoucherDate());
}

// Needs the company's row from the database for its number and name, and ends quietly without it.
// On OK, formats and choice are compared with the settings, and one save covers both.
void CBogfView::ExportOekonomisystem()
{
    CFirmaData firma;
    if (!m_bilag || !CVirksomhedsdataTabel(m_db).ReadBySeNr(m_seNr, &firma))
        return;
    SaveColumnWidths();
    std::vector<CBogfLinie> perLinjer;
    std::vector<platform::CDateTime> perDatoer;
    if (m_bilag->BuildPerEmployee(perLinjer, perDatoer) == -1)
    {
        udsat::Kald(this, [this] { CloseFrame(); });
        return;
    }
    // Brings the rows back in line with the voucher after the per-employee build has worked on it.
    FillList();
    // -1 means that the voucher is not limited to one department; the department name below is
    // then left empty.
    const int afdeling = m_bilag->GetOnlyDepartment();
    CBogfEksportFormat::Kontekst kontekst{
        firma.se_nr, firma.navn,
        afdeling != -1 && m_firma ? m_firma->GetAfdelingNavn(afdeling) : std::string(),
        m_bilag->GetVoucherDate()};
    // The dialog edits copies; they reach the settings only on OK.
    std::vector<CBogfEksportSettings> formater;
    for (const auto& f : m_settings->bogfEksportFormater)
    {
        formater.emplace_back();
        formater.back().CopyFrom(*f);
    }
    // The company's chosen format is kept in its reserved settings number.
    int valgt = m_firma ? m_firma->iReserveret : -1;
    CEksportBogfDlg dlg(formater, m_bilag->AllLines(), perLinjer, perDatoer, kontekst, valgt,
                        this);
    if (dlg.ShowModal() != wxID_OK)
        return;
    auto& gemte = m_settings->bogfEksportFormater;
    // The count is compared first, which also keeps the index below within gemte. With three
    // formats on both sides and the second one edited, the loop stops after i = 1. A changed order
    // counts as a change too.
    bool changed = formater.size() != gemte.size();
    for (std::size_t i = 0; !changed && i < formater.size(); ++i)
        changed = !formater[i].IsEqual(*gemte[i]);
    if (changed)
    {
        // This destroys the stored format objects, so no pointer to one of them may be kept across
        // this call.
        gemte.clear();
        for (const auto& f : formater)
        {
            auto copy = std::make_unique<CBogfEksportSettings>();
            copy->CopyFrom(f);
            gemte.push_back(std::move(copy));
        }
    }
    // Has to be worked out before the next statement overwrites the old choice.
    const bool valgChanged = m_firma && m_firma->iReserveret != valgt;
    if (m_firma)
        m_firma->iReserveret = valgt;
    if (changed || valgChanged)
        Switchboard().SaveSettings();
}

void CBogfView::ExportEconomic()
{
    if (!m_bilag)
        return;
    {
        // The block ends the dialog's life before the connection is read again. The return code is
        // ignored because the dialog stores its values during use and when closed, not only on OK.
        CEconomicDlg dlg(m_db, m_bilag->GetVoucherDate(), m_bilag->LinesWithAmounts(), this);
        dlg.ShowModal();
    }
    LoadEconomic();
    // The accounts may belong to another agreement than the one now stored, so the next account
    // edit fetches them anew.
    m_kontoNumre.clear();
    m_kontoNavne.clear();
}

void CBogfView::LoadEconomic()
{
    // Without the row (none, or a failure Load has told) the view has no connection to
    // e-conomic, rather than one left from before.
    if (!COekonomiskTabel(m_db).Load(m_oekonomisk))
        m_oekonomisk = {};
}

// Collects what the view keeps in the settings and saves only if something differs from what is
// there.
void CBogfView::SaveColumnWidths()
{
    // Widths the list was widened to for its texts are not stored; the user's own are.
    std::array<int, 4> widths = m_settings->iBogfKolonne;
    if (m_kolonnerTrukket)
        for (int i = 0; i < 4; ++i)
            widths[i] = m_liste->GetColumnWidth(i);
    if (!m_bilag)
        return;
    const bool changed = m_bilag->IsMappingChanged();
    if (widths == m_settings->iBogfKolonne && m_visAlle == m_settings->bBogfVisAlle && !changed)
        return;
    m_settings->iBogfKolonne = widths;
    m_settings->bBogfVisAlle = m_visAlle;
    // Cleared so that a second call without new changes does not save again.
    m_bilag->SetMappingChanged(false);
    Switchboard().SaveSettings();
}
