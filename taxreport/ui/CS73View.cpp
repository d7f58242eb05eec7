/*
 * Shows one company's yearly pay figures for a chosen year and date basis, and prints them or
 * exports them to files. A year or basis change goes through LoadYear, which fills m_aar and then
 * rebuilds the employee list from it, so row i of the list stands for entry i of m_aar's CPR
 * numbers. Printing and the S74 export turn the selected rows back into CPR numbers through
 * CollectSelection, while the TastSelv export asks for companies in its own dialog.
 * OnInitialUpdate creates m_aar and has to run before anything that loads, prints or exports.
 */
#include "taxreport/ui/CS73View.h"

#include "data/ui/CFeltKontrol.h"

#include "taxreport/ui/Datobasis.h"

#include "data/CLoenDoc.h"
#include "data/CSettings.h"
#include "data/Numre.h"
#include "data/ui/ISwitchboard.h"
#include "data/ui/CViewRegistry.h"
#include "data/ui/GemFilDialog.h"
#include "data/ui/WxText.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/Firmaliste.h"
#include "print/CUdskriftIndstilling.h"
#include "print/ui/CUdskriftIndstillingDlg.h"
#include "print/ui/CUdskriftPrintout.h"
#include "taxreport/Loenoplysningssedler.h"

#include "platform/Clock.h"
#include "platform/MessageHook.h"
#include "platform/Text.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace ui = platform::ui;

namespace
{
// Runs during static initialisation and ties this class to view number 12; the constant exists
// only for the effect of that call.
const bool kRegistered = RegisterView<CS73View>(12);
}

// ------------------------------------------------------------------------- 163

CTastSelvDlg::CTastSelvDlg(CLoenDatabase* db, std::string& indberetterSe,
                           std::vector<std::string>& firmaer, wxWindow* parent)
    : CStdDialog(parent, "Årsoplysninger til TastSelv"), m_indberetterSe(indberetterSe),
      m_firmaer(firmaer)
{
    // The same texts fill both the choice and the list, and m_seNumre grows in the same loop, so
    // one index means the same company in all three. If the company list can't be read, the dialog
    // opens with both controls empty.
    wxArrayString tekster;
    for (const FirmaNavn& firma :
         LaesFirmaliste(db, FirmaUdvalg::Alle).value_or(std::vector<FirmaNavn>()))
    {
        m_seNumre.push_back(firma.seNr);
        tekster.Add(U(numre::FormatSeNr(firma.seNr) + "  " + firma.navn));
    }
    Body()->Add(new wxStaticText(this, wxID_ANY, U("Virksomhed, der står for indberetningen")));
    m_indberetter = new wxChoice(this, ID_INDBERETTER, wxDefaultPosition, wxDefaultSize, tekster);
    Body()->Add(m_indberetter, wxSizerFlags().Expand());
    Body()->Add(new wxStaticText(
        this, wxID_ANY,
        U("Virksomheder, der skal indberettes (de markerede kommer med i filen)")));
    m_liste = new wxListBox(this, ID_FIRMAER, wxDefaultPosition, FromDIP(wxSize(360, 160)),
                            tekster, wxLB_EXTENDED);
    Body()->Add(m_liste, wxSizerFlags(1).Expand());
    auto* alle = new wxButton(this, ID_ALLE, U("Vælg / fravælg alle"));
    Body()->Add(alle);
    FinishLayout(wxOK | wxCANCEL, "&Ok");
    // The company handed in is preselected both as reporter and as one to report. Without a match
    // nothing is preselected, and the caller's reporter is kept unless the user picks one.
    for (std::size_t i = 0; i < m_seNumre.size(); ++i)
        if (m_seNumre[i] == indberetterSe)
        {
            m_indberetter->SetSelection(static_cast<int>(i));
            m_liste->SetSelection(static_cast<int>(i));
        }
    // Clears the list only when every row is selected; otherwise it selects them all. With 3 of 5
    // rows selected the result is 5, and the next click gives 0.
    alle->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        wxArrayInt valgte;
        const bool alleValgt = m_liste->GetSelections(valgte) ==
                               static_cast<int>(m_liste->GetCount());
        for (unsigned i = 0; i < m_liste->GetCount(); ++i)
            if (alleValgt)
                m_liste->Deselect(static_cast<int>(i));
            else
                m_liste->SetSelection(static_cast<int>(i));
    });
}

// wxWidgets calls this when the dialog is accepted with OK, so Cancel leaves the caller's
// variables as they were. The company list is emptied first and then holds just the selected rows,
// which may be none.
bool CTastSelvDlg::TransferDataFromWindow()
{
    const int valgt = m_indberetter->GetSelection();
    if (valgt != wxNOT_FOUND)
        m_indberetterSe = m_seNumre[static_cast<std::size_t>(valgt)];
    m_firmaer.clear();
    for (unsigned i = 0; i < m_liste->GetCount(); ++i)
        if (m_liste->IsSelected(static_cast<int>(i)))
            m_firmaer.push_back(m_seNumre[i]);
    return true;
}

// ------------------------------------------------------------------------- view 12

CS73View::CS73View(wxWindow* parent, CLoenDoc& doc, const SkaermKontekst& kontekst)
    : CView(parent, doc, kontekst), m_db(kontekst.db), m_settings(&kontekst.settings)
{
    (void)kRegistered;
    auto* top = new wxBoxSizer(wxVERTICAL);
    const wxSizerFlags pad = wxSizerFlags().Border(wxALL, FromDIP(3));
    const wxSizerFlags gap = wxSizerFlags().Border(wxALL, FromDIP(3)).CenterVertical();
    auto* ophoert = new wxStaticText(this, wxID_ANY,
                                     U("***** DER SKAL IKKE LÆNGERE INDBERETTES "
                                       "OPLYSNINGSSEDLER TIL SKAT DA EINDKOMST / LETLØN HAR FÅET "
                                       "OPLYSNINGERNE. ÅRSOPLYSNINGSSEDLERNE KAN DOG STADIG "
                                       "UDSKRIVES, HVIS DET ØNSKES *****"));
    ophoert->Wrap(FromDIP(520));
    top->Add(ophoert, pad);
    auto* aarLinje = new wxBoxSizer(wxHORIZONTAL);
    aarLinje->Add(new wxStaticText(this, wxID_ANY, U("År")), gap);
    // The field accepts the same range as the spin button below, 1900 to 2200. wxTE_PROCESS_ENTER
    // is needed for the Enter handler further down to receive its event.
    m_aarEdit = new CTekstFelt(this, ID_AAR, CFeltArt::Heltal(1900, 2200), wxString(),
                               wxDefaultPosition, FromDIP(wxSize(60, -1)), wxTE_PROCESS_ENTER);
    m_aarEdit->SetMaxLength(4);
    aarLinje->Add(m_aarEdit, gap);
    m_spin = new wxSpinButton(this, ID_SPIN, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
    m_spin->SetRange(1900, 2200);
    aarLinje->Add(m_spin, gap);
    top->Add(aarLinje);
    m_basis = datobasis::Lav(this, {ID_BASIS_EGEN, ID_BASIS_SLUT, ID_BASIS_DISP});
    // A new basis changes what is loaded, so each of these buttons reloads the year that stands in
    // the field.
    for (wxRadioButton* r : m_basis)
    {
        top->Add(r, pad);
        r->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
            LoadYear(std::atoi(m_aarEdit->GetValue().utf8_string().c_str()));
        });
    }
    top->Add(new wxStaticText(this, wxID_ANY, U("Udskrift")), pad);
    // wxRB_GROUP starts a new group here. Without it these two buttons would join the date basis
    // buttons, and choosing a form would clear the basis.
    m_s73 = new wxRadioButton(this, ID_S73, U("03.039 (S73)  -  hele virksomheden"),
                              wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_s74 = new wxRadioButton(this, ID_S74, U("03.040 (S74)  -  opgørelse pr. medarbejder"));
    top->Add(m_s73, pad);
    top->Add(m_s74, pad);
    top->Add(new wxButton(this, ID_VAELG_ALLE, U("&Vælg/fravælg alle medarbejdere")), pad);
    top->Add(new wxStaticText(this, wxID_ANY, U("&Medarbejdere")), pad);
    m_liste = new wxListBox(this, ID_MEDARBEJDERE, wxDefaultPosition, FromDIP(wxSize(360, 200)),
                            0, nullptr, wxLB_EXTENDED);
    top->Add(m_liste, wxSizerFlags(1).Expand().Border(wxALL, FromDIP(3)));
    auto* knapper = new wxBoxSizer(wxHORIZONTAL);
    // The buttons appear from left to right in this order; their handlers are bound by id further
    // down.
    const std::pair<int, const char*> tekster[] = {
        {ID_UDSKRIFTSINDSTILLINGER, "Udskriftsindstillinger..."},
        {ID_TASTSELV, "&Eksport til TastSelv..."},
        {ID_UDSKRIV, "&Udskriv"},
        {ID_VIS_UDSKRIFT, "&Vis udskrift"},
        {ID_S74_EKSPORT, "&Eksport til S74-program"},
        {ID_LUK, "&Luk vinduet"}};
    for (const auto& [id, tekst] : tekster)
        knapper->Add(new wxButton(this, id, U(tekst)), pad);
    top->Add(knapper);
    SetSizer(top);

    // ChangeValue sets the text without sending a text event, and the year is loaded straight from
    // the spin position.
    m_spin->Bind(wxEVT_SPIN, [this](wxSpinEvent& e) {
        m_aarEdit->ChangeValue(wxString::Format("%d", e.GetPosition()));
        LoadYear(e.GetPosition());
    });
    // Reloads only when the year differs from the loaded one, because LoadYear selects every
    // employee again and would undo the user's selection. Focus can leave the field before
    // OnInitialUpdate has made m_aar, hence the null test. Skip lets the control do its own focus
    // handling.
    m_aarEdit->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
        const int aar = std::atoi(m_aarEdit->GetValue().utf8_string().c_str());
        if (m_aar && aar != m_aar->GetAar())
            LoadYear(aar);
        e.Skip();
    });
    // Enter reloads even when the year is unchanged, which also selects all employees again.
    m_aarEdit->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) {
        LoadYear(std::atoi(m_aarEdit->GetValue().utf8_string().c_str()));
    });
    m_s73->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { UpdateControls(); });
    m_s74->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { UpdateControls(); });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSelectAll(); }, ID_VAELG_ALLE);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ExportTastSelv(); }, ID_TASTSELV);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ExportS74(); }, ID_S74_EKSPORT);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        CUdskriftIndstillingDlg dlg(*m_settings, m_db, [this] {
            Switchboard().SaveSettings();
        }, this);
        dlg.ShowModal();
    }, ID_UDSKRIFTSINDSTILLINGER);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Print(false); }, ID_UDSKRIV);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Print(true); }, ID_VIS_UDSKRIFT);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        CloseFrame(); // the tab, not the main window
    }, ID_LUK);
}

int CS73View::Basis() const
{
    return datobasis::Valgt(m_basis);
}

void CS73View::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    // The basis buttons must be set before Basis() is read on the next line. The setting decides
    // the last argument: 1 when it is on, 0 when it is off.
    datobasis::Init(m_basis, m_settings->bOpgoerPaaEnDato, m_settings->bOpgoerPaaEnDato ? 1 : 0);
    m_aar = std::make_unique<CAarsopgoerelse>(m_db, m_seNr, Basis());
    const int aar = platform::clock::Today().GetYear();
    m_aarEdit->ChangeValue(wxString::Format("%d", aar));
    m_spin->SetValue(aar);
    LoadYear(aar);
    // S74 is the starting choice, set before UpdateControls because that method reads this button.
    m_s74->SetValue(true);
    UpdateControls();
    Layout();
}

// The company name is looked up at the first call and the finished title is kept for later calls.
std::string CS73View::GetTitle()
{
    if (m_title.empty())
        m_title = "Lønoplysningssedler - " + CVirksomhedsdataTabel(m_db).GetVisningsnavn(m_seNr);
    return m_title;
}

// The basis is read from the buttons at each load and handed over before the year is loaded. The
// list is then rebuilt with every employee selected, so an earlier selection is lost.
void CS73View::LoadYear(int aar)
{
    m_aar->SetBasis(Basis());
    m_aar->LoadYear(aar);
    m_liste->Clear();
    for (const std::string& tekst : m_aar->GetTekster())
        m_liste->Append(U(tekst));
    for (unsigned i = 0; i < m_liste->GetCount(); ++i)
        m_liste->SetSelection(static_cast<int>(i));
}

// Translates selected rows to CPR numbers in list order: with rows 0 and 2 selected, the result is
// entries 0 and 2. The loop stops at the shorter of the two lists, and no selection gives an empty
// result.
std::vector<std::string> CS73View::CollectSelection() const
{
    std::vector<std::string> cpr;
    const auto& alle = m_aar->GetCprNumre();
    for (unsigned i = 0; i < m_liste->GetCount() && i < alle.size(); ++i)
        if (m_liste->IsSelected(static_cast<int>(i)))
            cpr.push_back(alle[i]);
    return cpr;
}

// S73 covers the whole company, so all rows are selected and the controls that belong to single
// employees are disabled. Going back to S74 enables them with all rows still selected; the earlier
// selection is not restored.
void CS73View::UpdateControls()
{
    const bool s74 = m_s74->GetValue();
    if (!s74)
        for (unsigned i = 0; i < m_liste->GetCount(); ++i)
            m_liste->SetSelection(static_cast<int>(i));
    for (int id : {ID_MEDARBEJDERE, ID_S74_EKSPORT, ID_TASTSELV, ID_VAELG_ALLE})
        if (wxWindow* w = FindWindow(id))
            w->Enable(s74);
}

// Draws the document for Print, which passes it on as a callback. The company's data is read on
// each call, and nothing is drawn if that fails. S73 uses the totals and the count of all loaded
// employees, S74 only the selected ones.
void CS73View::Udskriv(CUdskrift& u, int& page, int toOutput) const
{
    CFirmaData firma;
    if (!CVirksomhedsdataTabel(m_db).ReadBySeNr(m_seNr, &firma))
        return;
    if (m_s73->GetValue())
        loenoplysning::UdskrivS73(u, page, toOutput, firma, m_aar->GetAar(), m_aar->GetTotaler(),
                                  static_cast<int>(m_aar->GetCprNumre().size()));
    else
        m_aar->UdskrivS74(u, page, toOutput, CollectSelection(), firma);
}

void CS73View::Print(bool preview)
{
    // S73 first loads the year in the field, so the totals follow what is typed there. S74 skips
    // this, since a reload would select everyone and override the user's choice of employees.
    if (m_s73->GetValue())
        LoadYear(std::atoi(m_aarEdit->GetValue().utf8_string().c_str()));
    const UdskriftDocument document = [this](CUdskrift& u, int& page, int toOutput) {
        Udskriv(u, page, toOutput);
    };
    const UdskriftSettings udskrift = MakeUdskriftSettings(*m_settings);
    PrintOrPreviewUdskrift(this, U(GetTitle()), document, udskrift, false, preview);
}

// Works like the button in CTastSelvDlg: 10 of 10 selected becomes none, anything less becomes
// all. UpdateControls keeps its button disabled while S73 is chosen.
void CS73View::OnSelectAll()
{
    wxArrayInt valgte;
    const bool alle = m_liste->GetSelections(valgte) == static_cast<int>(m_liste->GetCount());
    for (unsigned i = 0; i < m_liste->GetCount(); ++i)
        if (alle)
            m_liste->Deselect(static_cast<int>(i));
        else
            m_liste->SetSelection(static_cast<int>(i));
}

void CS73View::ExportTastSelv()
{
    // Starts as the view's own company, which the dialog then preselects. The dialog writes its
    // answers into these two locals; the employee selection in the view plays no part in this
    // export.
    std::string indberetter = m_seNr;
    std::vector<std::string> firmaer;
    CTastSelvDlg dlg(m_db, indberetter, firmaer, this);
    if (dlg.ShowModal() != wxID_OK)
        return;
    // The suggested name uses the loaded year, for example aar2024.txt for 2024. Without a chosen
    // path nothing is exported.
    const auto path = AskSaveFile(this, {.titel = "Gem filen til TastSelv som",
                                         .forslag = platform::text::Format("aar%d.txt",
                                                                           m_aar->GetAar()),
                                         .endelse = ".txt",
                                         .filter = "Tekstfil (*.txt)|*.txt|Alle filer (*.*)|*.*"});
    if (path)
        m_aar->ExportTastSelv(*path, indberetter, firmaer);
}

void CS73View::ExportS74()
{
    // Shown before the file dialog, because the text refers to the next screen.
    ui::Message("03.040'erne for de valgte medarbejdere eksporteres til den CSV-fil, der angives "
                "i næste skærmbillede. Denne fil kan derefter importeres i S74Win-programmet "
                "fra Skat.",
                ui::Buttons::Ok, ui::Icon::Information, "Information");
    const auto path = AskSaveFile(this, {.titel = "Gem S74-filen som",
                                         .forslag = "S74.csv",
                                         .endelse = ".csv",
                                         .filter = "Komma-separeret fil (*.csv)|*.csv|Alle filer "
                                                   "(*.*)|*.*"});
    // The selection is collected after a path has been chosen, and only those employees are passed
    // to the export.
    if (path)
        m_aar->ExportS74(*path, CollectSelection());
}
