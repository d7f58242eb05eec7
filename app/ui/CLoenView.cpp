#include "app/ui/CLoenView.h"
#include "data/ui/Udsat.h"

#include "data/CLoenDoc.h"
#include "data/Numre.h"
#include "data/SwitchboardRules.h"
#include "data/ui/CDialogRegistry.h"
#include "app/ui/CLoenApp.h"
#include "data/ui/CViewRegistry.h"
#include "data/ui/CommandIds.h"
#include "data/ui/Help.h"
#include "data/ui/ListeKolonner.h"
#include "data/ui/WxText.h"
#include "payentry/ui/CImporterLoenDlg.h"
#include "data/Firmaliste.h"

#include <algorithm>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

namespace
{

const bool kRegistered = RegisterView<CLoenView>(switchboard::kMainMenu);

CLoenView::ImportDialogRunner g_importDialog = &KoerImportDialog;


struct Knap
{
    int id;
    const char* label;
    bool help;
};

struct Gruppe
{
    const char* title;
    std::vector<Knap> knapper;
};

// The five groups in their three columns, each button in its place.
const std::vector<std::vector<Gruppe>> kKolonner = {
    {{"Løn", {{CLoenView::ID_LOEN, "&Løn", true},
              {CLoenView::ID_LOEN_INDTASTNING, "Løn-indtastning", false}}},
     {"Kartotek", {{CLoenView::ID_MEDARBEJDERE, "&Medarbejdere", true},
                   {CLoenView::ID_AFDELINGER, "&Afdelinger", true},
                   {CLoenView::ID_PERSONALEGRUPPER, "&Personalegrupper", false},
                   {CLoenView::ID_FIRMA, "&Firma", true},
                   {CLoenView::ID_FERIEREGNSKAB, "Ferie&regnskab", true},
                   {CLoenView::ID_SATSER, "&Satser", true}}}},
    {{"Indberetning", {{CLoenView::ID_EINDKOMST, "eIndkomst", true},
                       {CLoenView::ID_LETLOEN, "LetL&øn", true},
                       {CLoenView::ID_BELOEB_SKAT, "Beløb til Skat", true},
                       {CLoenView::ID_BELOEB_FERIEKONTO, "Beløb til FerieKonto", false},
                       {CLoenView::ID_TILBAGEHOLDT_ATP, "&Tilbageholdt ATP", true},
                       {CLoenView::ID_FERIEKONTO, "Ferie&Konto / feriekort", true},
                       {CLoenView::ID_PENSION, "&Pension", true},
                       {CLoenView::ID_DABARSEL, "DA-Barsel", true},
                       {CLoenView::ID_STATISTIK, "DS/DA Statistik", true}}}},
    {{"Værktøjer", {{CLoenView::ID_BOGFOERING, "&Bogføring", true},
                    {CLoenView::ID_TOTAL, "T&otal for virksomhed", true},
                    {CLoenView::ID_UDSKRIFT, "&Udskrift", true},
                    {CLoenView::ID_CHECK_LOENKOERSEL, "&Check lønkørsel", false},
                    {CLoenView::ID_IMPORT, "&Import", true},
                    {CLoenView::ID_EKSPORT_EXCEL, "&Eksport til Excel", false},
                    {CLoenView::ID_FUNKTIONAER, "Funktionær 2019/20", false}}},
     {"Overførsel", {{CLoenView::ID_AFREGN_BANK, "Afre&gn med banken", true},
                     {CLoenView::ID_NETS, "Nets", false}}}},
};

/// "12 34 56 78  Navn": the SE number's display form, two blanks, the name.
std::string EntryText(const std::string& seNr, const std::string& navn)
{
    return numre::FormatSeNr(seNr) + "  " + navn;
}

} // namespace

bool ErFirmaet(const FirmaNavn& firma, const std::string& seNr, const std::string& navn)
{
    if (firma.seNr != seNr)
        return false;
    return seNr != switchboard::kPlaceholderSeNr || navn.empty() || firma.navn == navn;
}

bool FirmaStadigAktivt(CLoenDatabase* db, const std::string& seNr, const std::string& navn)
{
    const auto firmaer = LaesFirmaliste(db, FirmaUdvalg::Aktive, true);
    if (!firmaer)
        return false;
    if (std::any_of(firmaer->begin(), firmaer->end(),
                    [&](const FirmaNavn& f) { return ErFirmaet(f, seNr, navn); }))
        return true;
    FortaelFjernedeFirmaer({EntryText(seNr, navn)});
    // The main menu shows the companies as they now are, not the one told as gone.
    if (auto* menu = dynamic_cast<CLoenView*>(CLoenApp::Get().IsViewOpen(2)))
        menu->ReloadRows();
    return false;
}

bool CLoenView::SetImportDialog(ImportDialogRunner runner)
{
    g_importDialog = runner;
    return true;
}

CLoenView::CLoenView(wxWindow* parent, CLoenDoc& doc, const SkaermKontekst& kontekst)
    : CView(parent, doc, kontekst)
{
    CreateControls();
}

void CLoenView::CreateControls()
{
    auto* outer = new wxBoxSizer(wxVERTICAL);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(new wxStaticText(this, wxID_ANY, U("&Virksomhed")),
             wxSizerFlags().CenterVertical().Border(wxRIGHT, FromDIP(8)));
    m_virksomhed = new wxChoice(this, ID_VIRKSOMHED, wxDefaultPosition,
                                wxSize(FromDIP(360), -1));
    top->Add(m_virksomhed, wxSizerFlags().CenterVertical());
    auto* virksomheder = new wxButton(this, ID_VIRKSOMHEDER, U("..v&irksomheder"));
    m_buttons[ID_VIRKSOMHEDER] = virksomheder;
    top->Add(virksomheder, wxSizerFlags().CenterVertical().Border(wxLEFT, FromDIP(8)));
    outer->Add(top, wxSizerFlags().Border(wxALL, FromDIP(8)));

    auto* kolonner = new wxBoxSizer(wxHORIZONTAL);
    std::vector<int> withHelp{ID_VIRKSOMHED, ID_VIRKSOMHEDER};
    for (const auto& kolonne : kKolonner)
    {
        auto* column = new wxBoxSizer(wxVERTICAL);
        for (const auto& gruppe : kolonne)
        {
            auto* box = new wxStaticBoxSizer(wxVERTICAL, this, U(gruppe.title));
            for (const auto& knap : gruppe.knapper)
            {
                auto* button = new wxButton(box->GetStaticBox(), knap.id, U(knap.label),
                                            wxDefaultPosition, wxSize(FromDIP(150), -1));
                m_buttons[knap.id] = button;
                box->Add(button, wxSizerFlags().Expand().Border(wxALL, FromDIP(4)));
                if (knap.help)
                    withHelp.push_back(knap.id);
            }
            column->Add(box, wxSizerFlags().Expand().Border(wxBOTTOM, FromDIP(10)));
        }
        kolonner->Add(column, wxSizerFlags().Border(wxLEFT | wxRIGHT, FromDIP(12)));
    }
    outer->Add(kolonner, wxSizerFlags().Border(wxTOP, FromDIP(8)));
    SetSizer(outer);

    m_virksomhed->Bind(wxEVT_CHOICE, &CLoenView::OnCompanyChosen, this);
    for (const auto& [id, button] : m_buttons)
        button->Bind(wxEVT_BUTTON, &CLoenView::OnButton, this);
    // A help request on these goes to the program's help; others are handled as usual.
    for (int id : withHelp)
        FindWindow(id)->Bind(wxEVT_HELP, [](wxHelpEvent&) { ShowProgramHelp(); });
}

wxButton* CLoenView::GetButton(int id) const
{
    const auto it = m_buttons.find(id);
    return it == m_buttons.end() ? nullptr : it->second;
}

void CLoenView::OnInitialUpdate()
{
    CLoenApp& app = CLoenApp::Get();
    app.SetRealCompany(false);
    app.SetPlaceholderCompany(false);

    if (!FyldVirksomheder())
        return;

    CLoenDoc& doc = GetDocument();
    std::string seNr = doc.GetSeNr();
    // The company chosen in the list is known by number and name: new companies share the
    // placeholder number, and their names tell them apart.
    const std::string navn = seNr.empty() ? std::string() : doc.GetFirmaNavn();
    if (seNr.empty())
        seNr = app.GetViewSeNr(false);
    if (seNr.empty())
        seNr = app.GetCommandLineSeNr();
    if (seNr.empty())
        seNr = app.GetSettings().sStartSeNr;
    if (!seNr.empty())
        m_virksomhed->SetSelection(FindEntry(seNr, navn));
    else if (m_virksomhed->GetCount() > 0)
        m_virksomhed->SetSelection(0);

    TakeSelectedCompany();
    m_seNr = doc.GetSeNr();
    EnableButtons();
    Layout();
}

bool CLoenView::FyldVirksomheder()
{
    m_virksomhed->Clear();
    const auto firmaer = LaesFirmaliste(CLoenApp::Get().GetDatabase(), FirmaUdvalg::Aktive, true);
    if (!firmaer)
    {
        // The menu cannot show its companies: it closes itself once this event is done.
        udsat::Kald(this, [this] { GetParent()->Close(); });
        return false;
    }
    m_firmaer = *firmaer;
    for (const FirmaNavn& firma : m_firmaer)
        m_virksomhed->Append(U(EntryText(firma.seNr, firma.navn)));
    return true;
}

bool CLoenView::VirksomhedStadigVist()
{
    // The menu's own company, never the document's, which the main window's commands and
    // the company list change.
    const VistFirma vist = m_vist;
    switch (LaesIgen(vist))
    {
    case Genlaest::Vist: return true;
    case Genlaest::Fejl: return false;
    case Genlaest::Borte: break;
    }
    FortaelFjernedeFirmaer({EntryText(vist.seNr, vist.navn)});
    VidereUdenFirmaet();
    return false;
}

bool CLoenView::TagVistFirma()
{
    if (!VirksomhedStadigVist())
        return false;
    TakeSelectedCompany();
    return true;
}

void CLoenView::ReloadRows()
{
    if (LaesIgen(m_vist) == Genlaest::Borte)
        VidereUdenFirmaet();
}

CLoenView::Genlaest CLoenView::LaesIgen(const VistFirma& vist)
{
    if (!FyldVirksomheder())
        return Genlaest::Fejl;
    // The company itself, by its row: a number another workstation gave it, or gave to
    // another company, never makes it another company.
    const int nu = FindId(vist.id);
    if (nu == wxNOT_FOUND
        || !vist.Er(m_firmaer[static_cast<std::size_t>(nu)].seNr,
                    m_firmaer[static_cast<std::size_t>(nu)].navn))
        return Genlaest::Borte;
    m_virksomhed->SetSelection(nu);
    return Genlaest::Vist;
}

void CLoenView::VidereUdenFirmaet()
{
    // The menu goes on with the first company, as at start-up without one; the work screens
    // of the one gone close first, and one that stays with its edits keeps it chosen.
    if (!CLoenApp::Get().CloseWorkViews())
        return;
    if (m_virksomhed->GetCount() > 0)
        m_virksomhed->SetSelection(0);
    TakeSelectedCompany();
    EnableButtons();
}

int CLoenView::FindEntry(const std::string& seNr, const std::string& navn) const
{
    for (std::size_t i = 0; i < m_firmaer.size(); ++i)
        if (ErFirmaet(m_firmaer[i], seNr, navn))
            return static_cast<int>(i);
    return wxNOT_FOUND;
}

int CLoenView::FindId(long long id) const
{
    for (std::size_t i = 0; i < m_firmaer.size(); ++i)
        if (m_firmaer[i].id == id)
            return static_cast<int>(i);
    return wxNOT_FOUND;
}

void CLoenView::TakeSelectedCompany()
{
    CLoenDoc& doc = GetDocument();
    if (m_firmaer.empty())
    {
        doc.SetSeNr({});
        doc.SetFirmaNavn({});
        m_seNr.clear();
        m_vist = {};
        return;
    }
    // The entries are the companies read, in their order.
    const int selected = m_virksomhed->GetSelection();
    const FirmaNavn& firma =
        m_firmaer[selected == wxNOT_FOUND ? 0u : static_cast<std::size_t>(selected)];
    doc.SetSeNr(firma.seNr);
    doc.SetFirmaNavn(firma.navn);
    m_seNr = firma.seNr;
    m_vist = {firma.id, firma.seNr, firma.navn, {}};
}

void CLoenView::EnableButtons()
{
    const std::string& seNr = GetDocument().GetSeNr();
    const bool placeholder = seNr == switchboard::kPlaceholderSeNr;
    const bool real = !seNr.empty() && !placeholder;
    // A grey button says what it waits for.
    const wxString mangler =
        placeholder ? U("Virksomheden mangler sit SE-nr.: tryk \"Firma\" og skriv det.")
                    : U("Der mangler en virksomhed: opret den under \"Virksomheder\" med \"Ny\".");
    for (const auto& [id, button] : m_buttons)
    {
        if (id == ID_VIRKSOMHEDER || id == ID_SATSER)
            continue;
        const bool enable = id == ID_FIRMA ? real || placeholder : real;
        button->Enable(enable);
        if (enable)
            button->UnsetToolTip();
        else
            button->SetToolTip(mangler);
    }
    CLoenApp& app = CLoenApp::Get();
    app.SetRealCompany(real);
    app.SetPlaceholderCompany(placeholder);
}

void CLoenView::OnCompanyChosen(wxCommandEvent&)
{
    // The work screens of the previous company never stay beside another company's menu;
    // one that stays (its edits kept by "Annuller") keeps the previous company chosen.
    if (!CLoenApp::Get().CloseWorkViews())
    {
        m_virksomhed->SetSelection(FindId(m_vist.id));
        return;
    }
    TakeSelectedCompany();
    m_seNr = GetDocument().GetSeNr();
    EnableButtons();
}

void CLoenView::OnCompanySeNrChanged(const std::string& /*oldSeNr*/, const std::string& newSeNr)
{
    const auto firmaer = LaesFirmaliste(CLoenApp::Get().GetDatabase());
    if (!firmaer)
        return;
    // The company this program changed, known by its row: the one that now has the new
    // number. The placeholder number, which several new companies share, tells none (the
    // company dialog stores none under it).
    const auto nu = std::find_if(firmaer->begin(), firmaer->end(), [&](const FirmaNavn& f) {
        return newSeNr != switchboard::kPlaceholderSeNr && f.seNr == newSeNr;
    });
    // A company the menu does not list is not added; one no longer listed keeps its entry.
    const int index = nu == firmaer->end() ? wxNOT_FOUND : FindId(nu->id);
    if (index == wxNOT_FOUND)
        return;
    m_firmaer[static_cast<std::size_t>(index)] = *nu;
    m_virksomhed->Delete(static_cast<unsigned>(index));
    m_virksomhed->Insert(U(EntryText(nu->seNr, nu->navn)), static_cast<unsigned>(index));
    m_virksomhed->SetSelection(index);
    TakeSelectedCompany();
    EnableButtons();
}

bool CLoenView::HasCurrentEmployees()
{
    return CLoenApp::Get().CompanyHasEmployees(GetDocument().GetSeNr(), true);
}

void CLoenView::OpenAnew(int n)
{
    CLoenApp& app = CLoenApp::Get();
    if (app.CloseView(n))
        app.CreateView(n);
}

void CLoenView::OnStatistik()
{
    RunDialog(IDD_STATISTIK_LISTE, Kontekst());
}

void CLoenView::OnImport()
{
    if (!g_importDialog)
    {
        ShowNotAvailable();
        return;
    }
    CLoenApp& app = CLoenApp::Get();
    CSettingsListe<CImportLoenSettings>& formats = app.GetSettings().importLoenFormater;
    CSettingsListe<CImportLoenSettings> edited;
    if (!g_importDialog(formats, edited, Kontekst()))
        return;
    // All formats are replaced when any differs, so that their order follows the dialog.
    if (ListsEqual(formats, edited))
        return;
    formats.clear();
    for (const auto& format : edited)
    {
        auto copy = std::make_unique<CImportLoenSettings>();
        copy->CopyFrom(*format);
        formats.push_back(std::move(copy));
    }
    app.SaveSettings();
}

void CLoenView::OnButton(wxCommandEvent& event)
{
    CLoenApp& app = CLoenApp::Get();
    CLoenDoc& doc = GetDocument();
    const auto take = [&] { TakeSelectedCompany(); };
    const auto view = [&](int n) {
        take();
        app.OpenView(n);
    };
    const auto dialog = [&](int n) {
        take();
        RunDialog(n, Kontekst(), {.seNr = doc.GetSeNr(), .navn = doc.GetFirmaNavn()});
    };
    const auto incomeReport = [&](int parameter) {
        if (!app.CloseView(switchboard::kIncomeReport))
            return;
        take();
        doc.SetViewParameter(parameter);
        app.OpenView(switchboard::kIncomeReport);
    };
    // Every command but these two is of the chosen company, which another workstation may
    // have deleted or archived since the menu read it.
    if (event.GetId() != ID_VIRKSOMHEDER && event.GetId() != ID_SATSER
        && !VirksomhedStadigVist())
        return;
    switch (event.GetId())
    {
    case ID_VIRKSOMHEDER:
        take();
        app.OpenView(switchboard::kCompanyList);
        // The company list takes the menu's place.
        GetParent()->Close();
        break;
    case ID_LOEN:
        take();
        if (HasCurrentEmployees())
        {
            doc.ValgteMedarbejdere().clear();
            OpenAnew(switchboard::kPayData);
        }
        break;
    case ID_LOEN_INDTASTNING:
        take();
        if (HasCurrentEmployees())
            OpenAnew(switchboard::kPayEntrySheet);
        break;
    case ID_MEDARBEJDERE: view(3); break;
    case ID_AFDELINGER: dialog(IDD_AFDELINGER); break;
    case ID_PERSONALEGRUPPER: dialog(IDD_PERSONALEGRUPPER); break;
    case ID_FIRMA: dialog(IDD_FIRMA_OPLYSNINGER); break;
    case ID_FERIEREGNSKAB: view(13); break;
    case ID_SATSER: RunDialog(IDD_SATSER, Kontekst()); break;
    case ID_EINDKOMST: incomeReport(2); break;
    case ID_LETLOEN: incomeReport(1); break;
    case ID_BELOEB_SKAT: view(14); break;
    case ID_BELOEB_FERIEKONTO: view(25); break;
    case ID_TILBAGEHOLDT_ATP: dialog(IDD_TILBAGEHOLDT_ATP); break;
    case ID_FERIEKONTO: view(8); break;
    case ID_PENSION: view(7); break;
    case ID_DABARSEL: view(18); break;
    case ID_STATISTIK: OnStatistik(); break;
    case ID_BOGFOERING: view(5); break;
    case ID_TOTAL: view(11); break;
    case ID_UDSKRIFT: view(17); break;
    case ID_CHECK_LOENKOERSEL: view(21); break;
    case ID_IMPORT: OnImport(); break;
    case ID_EKSPORT_EXCEL: dialog(IDD_EKSPORT_EXCEL); break;
    case ID_FUNKTIONAER: view(24); break;
    case ID_AFREGN_BANK: view(9); break;
    case ID_NETS: RunDialog(IDD_NETS_EKSPORT, Kontekst()); break;
    default: break;
    }
}
