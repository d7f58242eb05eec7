/*
 * Builds the main window's menus and shortcut table and carries out the commands they send.
 * Program commands arrive in OnCommand by id, while printing and the function keys F2 to F6 go
 * through OnViewCommand to the screen in front. A command on a company first brings the document's
 * company up to date from the application, then checks that it is still active, and only then
 * opens a view or runs a dialog with it. Greying runs separately: update events look each command
 * up in a rule table and judge it by the application's company state. The menus, bars and bindings
 * are all made once, in the frame's constructor.
 */
#include "data/ui/CChildFrame.h"
#include "data/ui/CDialogRegistry.h"
#include "app/ui/CLoenApp.h"
#include "app/ui/CLoenView.h"
#include "app/ui/CMainFrame.h"
#include "data/ui/CView.h"
#include "data/ui/CommandIds.h"
#include "data/ui/Help.h"
#include "data/ui/WxText.h"

#include <wx/accel.h>
#include <wx/dirdlg.h>
#include <wx/menu.h>
#include <wx/toolbar.h>
#include <wx/statusbr.h>

using mainframe::UpdateRule;

namespace
{


/// The printer set-up belongs to the report writer, which registers it under this number.
constexpr int kPrinterSetup = 57606;

// One row of kRules. BindCommands binds an update handler for each row's id, and OnUpdateCommand
// finds the rule again by that id, so a new command that should turn grey needs only a row here.
struct CommandEntry
{
    // Must be unique in the table: the lookup does not stop at the first match, so of two rows
    // with one id the later would decide.
    int id;
    UpdateRule rule;
};

// Commands whose enabling follows the company flags; all others are always enabled.
const CommandEntry kRules[] = {
    {ID_HOVEDMENU, UpdateRule::U2},      {ID_VIRKSOMHEDER, UpdateRule::U3},
    {ID_MEDARBEJDERE, UpdateRule::U1},   {ID_LOEN, UpdateRule::U1},
    {ID_LOEN_INDTASTNING, UpdateRule::U1}, {ID_AFDELINGER, UpdateRule::U1},
    {ID_BOGFOERING, UpdateRule::U1},     {ID_LETLOEN, UpdateRule::U1},
    {ID_EINDKOMST, UpdateRule::U1},      {ID_BELOEB_SKAT, UpdateRule::U1},
    {ID_LOENOPLYSNINGSSEDLER, UpdateRule::U1},
    {ID_FERIEKONTO, UpdateRule::U1},     {ID_FERIEKORT, UpdateRule::U1},
    {ID_FERIEREGNSKAB, UpdateRule::U1},  {ID_FIRMA, UpdateRule::U2},
    {ID_GENERELLE_SATSER, UpdateRule::U3}, {ID_ATP_SATSER, UpdateRule::U3},
    {ID_DABARSEL_SATSER, UpdateRule::U3}, {ID_TILBAGEHOLDT_ATP, UpdateRule::U1},
    {ID_DABARSEL, UpdateRule::U1},       {ID_TOTAL, UpdateRule::U1},
    {ID_PENSION, UpdateRule::U1},        {ID_AFREGN_BANK, UpdateRule::U1},
    {ID_MAERKEDAGE, UpdateRule::U1},     {ID_EFERIEKORT, UpdateRule::U1},
    {ID_AARSTOTAL, UpdateRule::U1},      {ID_KOMPETENCEFONDE, UpdateRule::U1},
};

// Appends a plain entry, with label and prompt converted by U. In a label, "&" marks the access
// key and the text after "\t" is a shortcut that wx itself sets up, so such keys need no row in
// the accelerator table.
void Add(wxMenu* menu, int id, const char* label, const char* prompt = "")
{
    menu->Append(id, U(label), U(prompt));
}

} // namespace

// The menus are created with new and never deleted here: each submenu passes to its parent menu,
// each menu to the bar, and the bar to the frame, which destroys them with itself.
void CMainFrame::CreateMenus()
{
    auto* udskriv = new wxMenu;
    Add(udskriv, wxID_PRINT, "&Udskriv...\tCtrl+P", "Udskriver det aktive dokument");
    Add(udskriv, wxID_PREVIEW, "Vis udskrift", "Viser hele sider");
    Add(udskriv, wxID_PRINT_SETUP, "&Printer...", "Skift printer");
    udskriv->AppendSeparator();
    Add(udskriv, wxID_EXIT, "&Afslut");

    auto* ferie = new wxMenu;
    Add(ferie, ID_FERIEKONTO, "Ferie&Konto", "Afregn feriepenge med FerieKonto");
    Add(ferie, ID_FERIEKORT, "&FerieKort", "Afregn feriepenge");
    Add(ferie, ID_FERIEREGNSKAB, "Ferieregnskab");
    auto* satser = new wxMenu;
    Add(satser, ID_GENERELLE_SATSER, "Generelle satser...", "Feriepenge, SH, AMB procenter");
    Add(satser, ID_ATP_SATSER, "ATP satser...", "ATPs A-satser");
    Add(satser, ID_DABARSEL_SATSER, "DA-Barsel satser...", "DA-Barsels satser");

    auto* funktioner = new wxMenu;
    Add(funktioner, ID_HOVEDMENU, "&Hovedmenu...\tAlt+2", "Gå til hovedmenuen");
    Add(funktioner, ID_VIRKSOMHEDER, "&Virksomheder...\tAlt+1", "Vis virksomheder i systemet");
    funktioner->AppendSeparator();
    Add(funktioner, ID_MEDARBEJDERE, "&Medarbejdere...\tAlt+3",
        "Vis medarbejderne i den valgte virksomhed");
    Add(funktioner, ID_LOEN, "&Løn...\tAlt+4", "Lønkørsel for den valgte virksomhed");
    Add(funktioner, ID_LOEN_INDTASTNING, "&Løn-indtastning...\tAlt+5");
    Add(funktioner, ID_AFDELINGER, "&Afdelinger...", "Opret og slet afdelinger i virksomheden");
    Add(funktioner, ID_BOGFOERING, "&Bogføring...", "Generer bogføringsbilag");
    Add(funktioner, ID_LETLOEN, "LetLøn hos Skat...");
    Add(funktioner, ID_EINDKOMST, "eIndkomst hos Skat...");
    Add(funktioner, ID_BELOEB_SKAT, "Beløb til Skat...",
        "Vis tal der skal indberettes til Skat for en given måned");
    Add(funktioner, ID_LOENOPLYSNINGSSEDLER, "Lønoplysningssedler...",
        "S73 og S74 lønoplysningssedler");
    funktioner->AppendSubMenu(ferie, U("F&eriepenge"));
    Add(funktioner, ID_FIRMA, "&Firma...", "SE-nr, navn og adresse på virksomheden");
    funktioner->AppendSubMenu(satser, U("&Satser"));
    Add(funktioner, ID_TILBAGEHOLDT_ATP, "&Tilbageholdt ATP...", "Vis tilbageholdt ATP");
    Add(funktioner, ID_DABARSEL, "DA-Barsel...");
    Add(funktioner, ID_TOTAL, "T&otal for virksomhed...", "Vis totaler for virksomheden");
    Add(funktioner, ID_PENSION, "&Pension...", "Udskriv pensionsbilag");
    Add(funktioner, ID_AFREGN_BANK, "Af&regn med banken...",
        "Udskriv brev til banken eller overfør elektronisk");
    Add(funktioner, ID_MAERKEDAGE, "M&ærkedage...", "Jubilæer og runde fødselsdage");
    Add(funktioner, ID_AARSTOTAL, "Årstotal pr. medarbejder...",
        "Udskriv årets totaler for hver medarbejder");
    Add(funktioner, ID_KOMPETENCEFONDE, "Kompetencefonde...",
        "Beregn beløb til kompetence- og uddannelsesfonde");
    Add(funktioner, ID_EFERIEKORT, "eFeriekort (ophørt)...");

    auto* opsaetning = new wxMenu;
    Add(opsaetning, ID_GENEREL, "&Generel...");
    Add(opsaetning, ID_DATAFILER, "&Datafiler...");
    Add(opsaetning, ID_UDSKRIFT_OPSAETNING, "Uds&krift...",
        "Vælg skrifttype til samtlige udskrifter");
    Add(opsaetning, ID_BOGVIK, "&Bogvik...");
    Add(opsaetning, ID_SIKKERHED, "&Sikkerhed...");
    Add(opsaetning, ID_LOENAFREGNING, "&Lønafregning...");
    Add(opsaetning, ID_EMAIL, "&E-mail...");
    Add(opsaetning, ID_PDF, "&PDF...");

    auto* vis = new wxMenu;
    // A check item rather than a plain one, since the update handlers in BindCommands call Check
    // on it; the mark follows whether the bar is really shown, not how often the entry was chosen.
    vis->AppendCheckItem(ID_VIEW_TOOLBAR, U("&Værktøjslinje"),
                         U("Viser eller skjuler værktøjslinjen"));
    vis->AppendCheckItem(ID_VIEW_STATUS_BAR, U("&Statuslinje"),
                         U("Viser eller skjuler statuslinjen"));

    auto* vindue = new wxMenu;
    Add(vindue, ID_WINDOW_CASCADE, "&Overlappet", "Arranger vinduer så de overlapper");
    Add(vindue, ID_WINDOW_TILE_HORZ, "&Arranger alle", "Arranger vinduer så de ikke overlapper");
    Add(vindue, ID_WINDOW_ARRANGE, "Arranger &ikoner", "Arranger ikoner i bunden af vinduet");
    vindue->AppendSeparator();
    Add(vindue, wxID_CLOSE, "&Luk\tCtrl+W", "Lukker det aktive vindue");

    auto* hjaelp = new wxMenu;
    Add(hjaelp, wxID_HELP, "&Hjælp\tF1", "Vis hjælp for den nuværende opgave");
    hjaelp->AppendSeparator();
    Add(hjaelp, wxID_ABOUT, "&Om Mirvandtal", "Vis information om Mirvandtal");

    auto* bar = new wxMenuBar;
    bar->Append(udskriv, U("&Udskriv"));
    bar->Append(funktioner, U("Fu&nktioner"));
    bar->Append(opsaetning, U("Ops&ætning"));
    bar->Append(vis, U("&Vis"));
    bar->Append(vindue, U("Vindu&e"));
    bar->Append(hjaelp, U("&Hjælp"));
    SetMenuBar(bar);

    // F2 to F6 belong to the pay view while it is active.
    wxAcceleratorEntry keys[] = {
        {wxACCEL_NORMAL, WXK_F2, ID_F2}, {wxACCEL_NORMAL, WXK_F3, ID_F3},
        {wxACCEL_NORMAL, WXK_F4, ID_F4}, {wxACCEL_NORMAL, WXK_F5, ID_F5},
        {wxACCEL_NORMAL, WXK_F6, ID_F6}, {wxACCEL_SHIFT, WXK_F1, wxID_HELP},
        {wxACCEL_CTRL, WXK_F4, wxID_CLOSE},
    };
    // Holds the keys that no menu label names. Shift+F1 and Ctrl+F4 send the same ids as the F1
    // and Ctrl+W entries, so they run the same code. The count comes from the array, so a key is
    // added by adding a row.
    SetAcceleratorTable(wxAcceleratorTable(std::size(keys), keys));
}

// Connects ids to handlers. The update handlers for the bars use m_toolBar and m_statusBar without
// a null test, so both bars must exist before the first update event; the constructor calls
// CreateBars first.
void CMainFrame::BindCommands()
{
    // Binds every id from the first to the last, both included; a command numbered outside these
    // bounds needs a binding of its own. wx uses one event type for menu and tool clicks, and
    // OnCommand does not skip the event, so a click runs once. Calling Skip there would let the
    // second binding run it again.
    Bind(wxEVT_MENU, &CMainFrame::OnCommand, this, ID_VIRKSOMHEDER, ID_EFERIEKORT);
    Bind(wxEVT_TOOL, &CMainFrame::OnCommand, this, ID_VIRKSOMHEDER, ID_EFERIEKORT);
    const int frameCommands[] = {ID_WINDOW_ARRANGE, ID_WINDOW_CASCADE, ID_WINDOW_TILE_HORZ,
                                 ID_VIEW_TOOLBAR,   ID_VIEW_STATUS_BAR, wxID_EXIT,
                                 wxID_HELP,         wxID_ABOUT,        wxID_PRINT_SETUP,
                                 wxID_CLOSE};
    for (int id : frameCommands)
        Bind(wxEVT_MENU, &CMainFrame::OnCommand, this, id);
    const int viewCommands[] = {wxID_PRINT, wxID_PREVIEW, ID_F2, ID_F3, ID_F4, ID_F5, ID_F6};
    for (int id : viewCommands)
        Bind(wxEVT_MENU, &CMainFrame::OnViewCommand, this, id);
    // A command without a row in kRules gets no update handler here.
    for (const auto& entry : kRules)
        Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateCommand, this, entry.id);
    Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdatePrint, this, wxID_PRINT);
    Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdatePrint, this, wxID_PREVIEW);
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Check(m_toolBar->IsShown()); },
         ID_VIEW_TOOLBAR);
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Check(m_statusBar->IsShown()); },
         ID_VIEW_STATUS_BAR);
}

// The event carries only an id, so the rule is looked up each time. The answer is worked out
// afresh from the current SE number and the two company flags, so nothing has to be refreshed when
// the company changes.
void CMainFrame::OnUpdateCommand(wxUpdateUIEvent& event)
{
    const CLoenApp& app = CLoenApp::Get();
    for (const auto& entry : kRules)
        if (entry.id == event.GetId())
            event.Enable(mainframe::IsEnabled(entry.rule, app.GetCurrentSeNr(),
                                              app.HasRealCompany(),
                                              app.HasPlaceholderCompany()));
}

// Passes a command to the view in the active tab. With no tab open, or one without a view, the
// command is dropped.
void CMainFrame::OnViewCommand(wxCommandEvent& event)
{
    auto* child = dynamic_cast<CChildFrame*>(GetActiveChild());
    CView* view = child ? child->GetView() : nullptr;
    if (view == nullptr)
        return;
    const int id = event.GetId();
    if (id == wxID_PRINT || id == wxID_PREVIEW)
    {
        // A shortcut reaches here also while the commands are grey.
        if (view->HasPrintout())
            view->Print(id == wxID_PREVIEW);
        // Print and preview end here even when there is nothing to print, so a view's
        // OnViewCommand does not receive these two ids from this method.
        return;
    }
    view->OnViewCommand(id);
}

// Asks the same question as OnViewCommand does before printing; the two tests must stay alike, or
// an enabled entry would do nothing.
void CMainFrame::OnUpdatePrint(wxUpdateUIEvent& event)
{
    auto* child = dynamic_cast<CChildFrame*>(GetActiveChild());
    const CView* view = child ? child->GetView() : nullptr;
    event.Enable(view && view->HasPrintout());
}

// Copies the application's current company into the document, falling back on the first real one.
// With no current number and a document still on "12345678", the old name is cleared, the number
// becomes empty, and the first real number is then filled in. False means there is no document or
// no company to name, so after true the document exists and its number is not empty.
bool CMainFrame::CompanyStep()
{
    CLoenApp& app = CLoenApp::Get();
    CLoenDoc* doc = app.GetActiveDoc();
    if (!doc)
        return false;
    // Must be compared with the document's number before SetSeNr overwrites it; afterwards the two
    // would be equal and a name belonging to the former company would stay.
    const std::string seNr = app.GetCurrentSeNr();
    // The name the menu took goes with its company only; the company list's marked row
    // names its own, as the placeholder number does not tell the company.
    if (const auto markeret = app.GetMarkedNavn())
        doc->SetFirmaNavn(*markeret);
    else if (seNr != doc->GetSeNr())
        doc->SetFirmaNavn({});
    doc->SetSeNr(seNr);
    if (doc->GetSeNr().empty())
        doc->SetSeNr(GetFirstRealSeNr());
    return !doc->GetSeNr().empty();
}

// Callers must stop on false, since the screen is then still open with the user's edits.
bool CMainFrame::CloseWhenOpen(int n)
{
    return CLoenApp::Get().CloseView(n);
}

// Relies on the caller having put a checked company into the document. Employees are looked for
// before anything closes, so a company without them leaves an open pay screen untouched.
void CMainFrame::OpenPayView(int n)
{
    CLoenApp& app = CLoenApp::Get();
    CLoenDoc* doc = app.GetActiveDoc();
    if (!doc || !app.CompanyHasEmployees(doc->GetSeNr(), false))
        return;
    if (!CloseWhenOpen(n))
        return;
    // Cleared only after the old screen has closed: if the user keeps that screen, the selection
    // it was working with must stay. The new view then starts without the earlier selection.
    doc->ValgteMedarbejdere().clear();
    app.CreateView(n);
}

// Runs one command by its id. The document may be null, so a case may use it only after its own
// null test or after company() has returned true.
void CMainFrame::OnCommand(wxCommandEvent& event)
{
    CLoenApp& app = CLoenApp::Get();
    CLoenDoc* doc = app.GetActiveDoc();
    const int id = event.GetId();
    // Every command of the company checks, as the main menu's buttons do, that another
    // workstation has not deleted or archived it since a screen showed it. The main menu's
    // company is known by its row: the menu checks it, so that a number another
    // workstation gave to another company since never opens that one.
    const auto company = [&] {
        // Comes first because the checks below read the number it sets. It also returns false when
        // there is no document, which is what makes the later uses of doc valid.
        if (!CompanyStep())
            return false;
        auto* menu = dynamic_cast<CLoenView*>(app.IsViewOpen(switchboard::kMainMenu));
        if (menu != nullptr && menu->GetSeNr() == doc->GetSeNr())
            return menu->TagVistFirma();
        // Reached when the main menu is closed or stands on another number, for example when
        // another company is marked in the company list. The name goes along because several new
        // companies can share the placeholder number.
        return FirmaStadigAktivt(app.GetDatabase(), doc->GetSeNr(), doc->GetFirmaNavn());
    };
    // For views that need nothing but a checked company. Views that take a parameter, or must
    // start afresh, have their own cases below.
    const auto view = [&](int n) {
        if (company())
            app.OpenView(n);
    };
    // Hands over the number and name from the document, which company() has just updated, so the
    // dialog works on the company that was checked.
    const auto dialog = [&](int n) {
        if (company())
            RunDialog(n, app.Kontekst(), {.seNr = doc->GetSeNr(), .navn = doc->GetFirmaNavn()});
    };
    switch (id)
    {
    case ID_HOVEDMENU:
        if (doc)
        {
            // The result is ignored because the main menu opens with or without a company. The
            // name is cleared after this call, not before, since the call may set it from the
            // marked row.
            CompanyStep();
            doc->SetFirmaNavn({});
        }
        app.OpenView(2);
        break;
    case ID_VIRKSOMHEDER:
        if (doc)
        {
            // The company list opens with no company in the document; number and name are emptied
            // together so that neither is left without the other.
            doc->SetSeNr({});
            doc->SetFirmaNavn({});
        }
        app.OpenView(1);
        break;
    case ID_MEDARBEJDERE: view(3); break;
    case ID_LOEN:
    case ID_LOEN_INDTASTNING:
        // The two pay commands differ only in the view number, 4 or 19.
        if (company())
            OpenPayView(id == ID_LOEN ? 4 : 19);
        break;
    case ID_AFDELINGER: dialog(IDD_AFDELINGER); break;
    case ID_BOGFOERING: view(5); break;
    case ID_LETLOEN:
    case ID_EINDKOMST:
        // Both commands use view 16 and differ in the parameter. With the view open for LetLøn
        // (1), choosing eIndkomst closes it, sets 2 and opens it anew. The parameter is written
        // only once the view has closed, so a view that stays keeps its own.
        if (company() && CloseWhenOpen(16))
        {
            doc->SetViewParameter(id == ID_LETLOEN ? 1 : 2);
            app.OpenView(16);
        }
        break;
    case ID_BELOEB_SKAT: view(14); break;
    case ID_LOENOPLYSNINGSSEDLER: view(12); break;
    case ID_FERIEKONTO:
    case ID_FERIEKORT:
        if (company())
        {
            // Both commands open view 8. The mode is written for either one, before the view
            // opens, so that "Feriekort" from an earlier command does not carry over to
            // FerieKonto.
            doc->SetFerieMode(id == ID_FERIEKORT ? "Feriekort" : "");
            app.OpenView(8);
        }
        break;
    case ID_FERIEREGNSKAB: view(13); break;
    case ID_FIRMA: dialog(IDD_FIRMA_OPLYSNINGER); break;
    case ID_GENERELLE_SATSER: RunDialog(IDD_SATSER, app.Kontekst()); break;
    // The ATP and DA-Barsel rates share one dialog, and the flag tells them apart: true for ATP,
    // false for DA-Barsel. Like the general rates they run without the company check, so they need
    // no document.
    case ID_ATP_SATSER: RunDialog(IDD_ATP_SATSER, app.Kontekst(), {{}, true}); break;
    case ID_DABARSEL_SATSER: RunDialog(IDD_ATP_SATSER, app.Kontekst(), {{}, false}); break;
    case ID_TILBAGEHOLDT_ATP: dialog(IDD_TILBAGEHOLDT_ATP); break;
    case ID_DABARSEL: view(18); break;
    case ID_TOTAL: view(11); break;
    case ID_PENSION: view(7); break;
    case ID_AFREGN_BANK: view(9); break;
    case ID_MAERKEDAGE: view(10); break;
    case ID_AARSTOTAL: view(15); break;
    case ID_KOMPETENCEFONDE:
        // A new view every time, on the current company.
        if (company() && CloseWhenOpen(23))
        {
            app.OpenView(23);
        }
        break;
    case ID_EFERIEKORT:
        // The order matters: the company is checked first, so a view already open is not closed
        // for a company that is gone.
        if (company() && CloseWhenOpen(22))
        {
            app.OpenView(22);
        }
        break;
    case ID_GENEREL: RunDialog(IDD_OPSAETNING, app.Kontekst()); break;
    case ID_DATAFILER: RunDialog(IDD_DATAFILER, app.Kontekst()); break;
    case ID_UDSKRIFT_OPSAETNING: RunDialog(IDD_UDSKRIFT_INDSTILLING, app.Kontekst()); break;
    case ID_BOGVIK: OnBogvik(); break;
    case ID_SIKKERHED: RunDialog(IDD_SIKKERHED, app.Kontekst()); break;
    case ID_LOENAFREGNING: RunDialog(IDD_LOENAFREGNING_OPSAETNING, app.Kontekst()); break;
    case ID_EMAIL: RunDialog(IDD_SMTP_OPSAETNING, app.Kontekst()); break;
    case ID_PDF: RunDialog(IDD_PDF_INDSTILLINGER, app.Kontekst()); break;
    case ID_VIEW_TOOLBAR:
        m_toolBar->Show(!m_toolBar->IsShown());
        // Makes the frame lay itself out again, so that the tabs take the space of a hidden bar or
        // give it back.
        SendSizeEvent();
        break;
    case ID_VIEW_STATUS_BAR:
        m_statusBar->Show(!m_statusBar->IsShown());
        SendSizeEvent();
        break;
    case ID_WINDOW_CASCADE: Cascade(); break;
    case ID_WINDOW_TILE_HORZ: Tile(wxHORIZONTAL); break;
    case ID_WINDOW_ARRANGE: ArrangeIcons(); break;
    case wxID_PRINT_SETUP: RunDialog(kPrinterSetup, app.Kontekst()); break;
    // Sends the close event that OnClose handles, so each open screen is asked first and any of
    // them can keep the program running.
    case wxID_EXIT: Close(); break;
    case wxID_CLOSE: CloseActiveView(); break;
    case wxID_HELP: ShowProgramHelp(); break;
    case wxID_ABOUT: RunDialog(IDD_ABOUT, app.Kontekst()); break;
    // The range bound in BindCommands can deliver an id that has no case here; it is ignored.
    default: break;
    }
}

// Starts in the stored folder and stores the new one only on OK, so cancelling keeps the old
// setting. Only an existing folder can be chosen. The path is converted from and to UTF-8, so
// Danish letters in it survive.
void CMainFrame::OnBogvik()
{
    CLoenApp& app = CLoenApp::Get();
    wxDirDialog dlg(this, U("Vælg den mappe hvor Bogvik er placeret..."),
                    wxString::FromUTF8(app.GetBogvikMappe()),
                    wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    if (dlg.ShowModal() != wxID_OK)
        return;
    app.SetBogvikMappe(dlg.GetPath().utf8_string());
}

// Does not report whether a folder was chosen; a caller has to read the setting again afterwards,
// as the user may have cancelled.
void CMainFrame::SelectBogvikFolder()
{
    OnBogvik();
}

void CMainFrame::OnStatistikRetur()
{
    CLoenApp& app = CLoenApp::Get();
    // When the editing view stays open with its edits, the list must not come up over it, so the
    // return ends here.
    if (!app.CloseView(20))
        return;
    // Back to the list of statistics runs, as the main menu's button shows it.
    if (app.IsViewOpen(2))
        RunDialog(IDD_STATISTIK_LISTE, app.Kontekst());
}

// Gives CompanyStep its fallback; an empty result makes that step return false, and the command
// then does nothing.
std::string CMainFrame::GetFirstRealSeNr()
{
    return CLoenApp::Get().GetFirstRealSeNr();
}
