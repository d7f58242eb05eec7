// Runs every command a user can reach, the way a user who changes nothing would: every item
// of the menu bar, every tool of the toolbar, every menu command and function key in each
// screen, every button of each screen, and the employee list's buttons with no, one and
// several employees chosen. Whatever opens is left with Escape (native windows with
// Afbryd), every question is answered No. A crash ends the run, a command that does not
// return in time aborts it, and the database and the settings file must be byte for byte
// what they were. The commands are read from the real windows at run time; one the list
// below does not know fails the test until it is listed.
#include "ui/WxTesting.h"

#include "app/ui/AppFixture.h"
#include "app/ui/Filbillede.h"
#include "app/ui/SvarJa.h"
#include "app/ui/SvarNej.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "data/ui/CChildFrame.h"
#include "data/ui/CView.h"
#include "data/ui/CViewRegistry.h"
#include "data/ui/CommandIds.h"
#include "employees/ui/CAnsatView.h"
#include "platform/Clock.h"
#include "platform/MessageHook.h"
#include "platform/db/Aendring.h"
#include "platform/shell/Shell.h"

#include <algorithm>
#include <chrono>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>
#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/dirdlg.h>
#include <wx/eventfilter.h>
#include <wx/filedlg.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/printdlg.h>
#include <wx/toolbar.h>

namespace
{

using platform::CDateTime;

const std::string kSe = "12345678";

/// Every command the test knows, as "where: label". A command found in the windows and not
/// here fails the test, and so does one here that is no longer found.
const std::set<std::string> kKendte = {
    "Medarbejdere (flere): Afslut periode...",
    "Medarbejdere (flere): Eksporter lønafregninger for en periode",
    "Medarbejdere (flere): Eksporter nye lønafregninger",
    "Medarbejdere (flere): Flyt til \"Ophørte medarbejdere\"",
    "Medarbejdere (flere): Gem lønafregninger som PDF'er",
    "Medarbejdere (flere): Gem nye lønafregninger som PDF'er",
    "Medarbejdere (flere): Mail nye lønafregninger",
    "Medarbejdere (flere): Ny medarbejder",
    "Medarbejdere (flere): Skift CPR-nummer",
    "Medarbejdere (flere): Slet",
    "Medarbejdere (flere): Start ny lønperiode",
    "Medarbejdere (flere): Udskriv nye lønafregninger",
    "Medarbejdere (flere): Vis \"Ophørte medarbejdere\"....",
    "Medarbejdere (flere): Vælg",
    "Medarbejdere (flere): Årstotaler",
    "Medarbejdere (ingen): Afslut periode...",
    "Medarbejdere (ingen): Eksporter lønafregninger for en periode",
    "Medarbejdere (ingen): Eksporter nye lønafregninger",
    "Medarbejdere (ingen): Flyt til \"Ophørte medarbejdere\"",
    "Medarbejdere (ingen): Gem lønafregninger som PDF'er",
    "Medarbejdere (ingen): Gem nye lønafregninger som PDF'er",
    "Medarbejdere (ingen): Mail nye lønafregninger",
    "Medarbejdere (ingen): Ny medarbejder",
    "Medarbejdere (ingen): Skift CPR-nummer",
    "Medarbejdere (ingen): Slet",
    "Medarbejdere (ingen): Start ny lønperiode",
    "Medarbejdere (ingen): Udskriv nye lønafregninger",
    "Medarbejdere (ingen): Vis \"Ophørte medarbejdere\"....",
    "Medarbejdere (ingen): Vælg",
    "Medarbejdere (ingen): Årstotaler",
    "Medarbejdere (én): Afslut periode...",
    "Medarbejdere (én): Eksporter lønafregninger for en periode",
    "Medarbejdere (én): Eksporter nye lønafregninger",
    "Medarbejdere (én): Flyt til \"Ophørte medarbejdere\"",
    "Medarbejdere (én): Gem lønafregninger som PDF'er",
    "Medarbejdere (én): Gem nye lønafregninger som PDF'er",
    "Medarbejdere (én): Mail nye lønafregninger",
    "Medarbejdere (én): Ny medarbejder",
    "Medarbejdere (én): Skift CPR-nummer",
    "Medarbejdere (én): Slet",
    "Medarbejdere (én): Start ny lønperiode",
    "Medarbejdere (én): Udskriv nye lønafregninger",
    "Medarbejdere (én): Vis \"Ophørte medarbejdere\"....",
    "Medarbejdere (én): Vælg",
    "Medarbejdere (én): Årstotaler",
    "Menu: Funktioner > Afdelinger...",
    "Menu: Funktioner > Afregn med banken...",
    "Menu: Funktioner > Beløb til Skat...",
    "Menu: Funktioner > Bogføring...",
    "Menu: Funktioner > DA-Barsel...",
    "Menu: Funktioner > Feriepenge > FerieKonto",
    "Menu: Funktioner > Feriepenge > FerieKort",
    "Menu: Funktioner > Feriepenge > Ferieregnskab",
    "Menu: Funktioner > Firma...",
    "Menu: Funktioner > Hovedmenu...",
    "Menu: Funktioner > Kompetencefonde...",
    "Menu: Funktioner > LetLøn hos Skat...",
    "Menu: Funktioner > Løn-indtastning...",
    "Menu: Funktioner > Løn...",
    "Menu: Funktioner > Lønoplysningssedler...",
    "Menu: Funktioner > Medarbejdere...",
    "Menu: Funktioner > Mærkedage...",
    "Menu: Funktioner > Pension...",
    "Menu: Funktioner > Satser > ATP satser...",
    "Menu: Funktioner > Satser > DA-Barsel satser...",
    "Menu: Funktioner > Satser > Generelle satser...",
    "Menu: Funktioner > Tilbageholdt ATP...",
    "Menu: Funktioner > Total for virksomhed...",
    "Menu: Funktioner > Virksomheder...",
    "Menu: Funktioner > eFeriekort (ophørt)...",
    "Menu: Funktioner > eIndkomst hos Skat...",
    "Menu: Funktioner > Årstotal pr. medarbejder...",
    "Menu: Hjælp > Hjælp",
    "Menu: Hjælp > Om Mirvandtal",
    "Menu: Opsætning > Bogvik...",
    "Menu: Opsætning > Datafiler...",
    "Menu: Opsætning > E-mail...",
    "Menu: Opsætning > Generel...",
    "Menu: Opsætning > Lønafregning...",
    "Menu: Opsætning > PDF...",
    "Menu: Opsætning > Sikkerhed...",
    "Menu: Opsætning > Udskrift...",
    "Menu: Udskriv > Afslut",
    "Menu: Udskriv > Printer...",
    "Menu: Udskriv > Udskriv...",
    "Menu: Udskriv > Vis udskrift",
    "Menu: Vindue > Arranger alle",
    "Menu: Vindue > Arranger ikoner",
    "Menu: Vindue > Luk",
    "Menu: Vindue > Overlappet",
    "Menu: Vis > Statuslinje",
    "Menu: Vis > Værktøjslinje",
    "Skærm 10: Luk vinduet",
    "Skærm 10: Udskriv",
    "Skærm 10: Vis udskrift",
    "Skærm 11: << Forrige",
    "Skærm 11: Gem som PDF",
    "Skærm 11: Luk vinduet",
    "Skærm 11: Næste >>",
    "Skærm 11: Udskriv",
    "Skærm 11: Vis udskrift",
    "Skærm 12: Eksport til S74-program",
    "Skærm 12: Eksport til TastSelv...",
    "Skærm 12: Luk vinduet",
    "Skærm 12: Udskriftsindstillinger...",
    "Skærm 12: Udskriv",
    "Skærm 12: Vis udskrift",
    "Skærm 12: Vælg/fravælg alle medarbejdere",
    "Skærm 13: Fjern år",
    "Skærm 13: Luk vinduet",
    "Skærm 13: Nedskriv ferie",
    "Skærm 13: Nyt år",
    "Skærm 13: Rediger feriedata",
    "Skærm 13: Slet nedskrivning",
    "Skærm 13: Udskriv feriekort",
    "Skærm 13: Vis feriekort",
    "Skærm 14: << Forrige måned",
    "Skærm 14: Luk vinduet",
    "Skærm 14: Næste måned >>",
    "Skærm 14: Udskriv",
    "Skærm 14: Vis udskrift",
    "Skærm 15: Luk vinduet",
    "Skærm 15: Udskriv",
    "Skærm 15: Vis udskrift",
    "Skærm 15: Vælg / fravælg alle",
    "Skærm 16/1: ...",
    "Skærm 16/1: Aflæs kvittering...",
    "Skærm 16/1: Beløb i indberetning...",
    "Skærm 16/1: Dan fil",
    "Skærm 16/1: Ekskluder",
    "Skærm 16/1: Indlæs skattekort...",
    "Skærm 16/1: Inkluder",
    "Skærm 16/1: Luk vinduet",
    "Skærm 16/1: Ny fil/indberetning",
    "Skærm 16/1: Opsætning...",
    "Skærm 16/1: Skattekort...",
    "Skærm 16/1: Slet fil",
    "Skærm 16/1: Vis medtagne lønperioder...",
    "Skærm 16/1: Vælg alle",
    "Skærm 16/2: ...",
    "Skærm 16/2: Aflæs kvittering...",
    "Skærm 16/2: Beløb i indberetning...",
    "Skærm 16/2: Dan fil",
    "Skærm 16/2: Ekskluder",
    "Skærm 16/2: Indlæs skattekort...",
    "Skærm 16/2: Inkluder",
    "Skærm 16/2: Luk vinduet",
    "Skærm 16/2: Ny fil/indberetning",
    "Skærm 16/2: Opsætning...",
    "Skærm 16/2: Skattekort...",
    "Skærm 16/2: Slet fil",
    "Skærm 16/2: Vis medtagne lønperioder...",
    "Skærm 16/2: Vælg alle",
    "Skærm 17: Eksport til fil",
    "Skærm 17: Eksport til fil #2",
    "Skærm 17: Eksport til fil #3",
    "Skærm 17: Fravælg alle",
    "Skærm 17: Gem som PDF",
    "Skærm 17: Gem som PDF #2",
    "Skærm 17: Gem som PDF #3",
    "Skærm 17: Ny...",
    "Skærm 17: Omdøb...",
    "Skærm 17: Slet",
    "Skærm 17: Udskriv",
    "Skærm 17: Udskriv #2",
    "Skærm 17: Udskriv #3",
    "Skærm 17: Vis udskrift",
    "Skærm 17: Vis udskrift #2",
    "Skærm 17: Vis udskrift #3",
    "Skærm 17: Vælg/fravælg alle",
    "Skærm 18: Eksporter fil",
    "Skærm 18: Frivillig",
    "Skærm 18: Ikke tilmeldt",
    "Skærm 18: Luk vinduet",
    "Skærm 18: Obligatorisk",
    "Skærm 18: Satser...",
    "Skærm 18: Udskriv",
    "Skærm 18: Vis udskrift",
    "Skærm 18: Vælg/fravælg alle",
    "Skærm 19: Hent fra arkiv...",
    "Skærm 19: Nyt tillæg/fradrag",
    "Skærm 1: Eksport til Mirvandtal Web-versionen...",
    "Skærm 1: Flyt til arkiv",
    "Skærm 1: Gå til arkiv...",
    "Skærm 1: Import",
    "Skærm 1: Ny",
    "Skærm 1: Slet",
    "Skærm 1: Udskriv",
    "Skærm 1: Vis udskrift",
    "Skærm 1: Vælg",
    "Skærm 20: Retur...",
    "Skærm 20: Udtræk...",
    "Skærm 21: Luk vinduet",
    "Skærm 21: Sammenlign",
    "Skærm 21: Udskriv",
    "Skærm 21: Vis udskrift",
    "Skærm 22: ...",
    "Skærm 22: Dan fil",
    "Skærm 22: Ekskluder",
    "Skærm 22: Inkluder",
    "Skærm 22: Luk vinduet",
    "Skærm 22: Rediger eFeriekort",
    "Skærm 22: Vælg alle",
    "Skærm 23: Beregn samlet beløb -->",
    "Skærm 23: Ekskludér",
    "Skærm 23: Inkludér",
    "Skærm 23: Luk vinduet",
    "Skærm 23: Udskriv",
    "Skærm 23: Vis udskrift",
    "Skærm 24: Luk vindue",
    "Skærm 24: Udskriv",
    "Skærm 24: Vis udskrift",
    "Skærm 25: << Forrige måned",
    "Skærm 25: Luk vindue",
    "Skærm 25: Næste måned >>",
    "Skærm 25: Udskriv",
    "Skærm 25: Vis udskrift",
    "Skærm 2: ..virksomheder",
    "Skærm 2: Afdelinger",
    "Skærm 2: Afregn med banken",
    "Skærm 2: Beløb til FerieKonto",
    "Skærm 2: Beløb til Skat",
    "Skærm 2: Bogføring",
    "Skærm 2: Check lønkørsel",
    "Skærm 2: DA-Barsel",
    "Skærm 2: DS/DA Statistik",
    "Skærm 2: Eksport til Excel",
    "Skærm 2: FerieKonto / feriekort",
    "Skærm 2: Ferieregnskab",
    "Skærm 2: Firma",
    "Skærm 2: Funktionær 2019/20",
    "Skærm 2: Import",
    "Skærm 2: LetLøn",
    "Skærm 2: Løn",
    "Skærm 2: Løn-indtastning",
    "Skærm 2: Medarbejdere",
    "Skærm 2: Nets",
    "Skærm 2: Pension",
    "Skærm 2: Personalegrupper",
    "Skærm 2: Satser",
    "Skærm 2: Tilbageholdt ATP",
    "Skærm 2: Total for virksomhed",
    "Skærm 2: Udskrift",
    "Skærm 2: eIndkomst",
    "Skærm 4: ----> ---->  LÅS OP  ----> ---->",
    "Skærm 4: Afslut lønperiode",
    "Skærm 4: Beregn feriegodtgørelse ved fratrædelse...",
    "Skærm 4: Fjern ny lønperiode",
    "Skærm 4: Fradrag efter skat",
    "Skærm 4: Fradrag før skat",
    "Skærm 4: Gem som PDF",
    "Skærm 4: Mail lønafregning",
    "Skærm 4: Slet",
    "Skærm 4: Slet alt",
    "Skærm 4: Start ny lønperiode",
    "Skærm 4: Store bededag tillæg...",
    "Skærm 4: Tilføj",
    "Skærm 4: Tillæg efter skat",
    "Skærm 4: Tillæg før skat",
    "Skærm 4: Udskriv lønafregning",
    "Skærm 4: Vedligehold...",
    "Skærm 4: Vis lønafregning",
    "Skærm 4: Vælg fra liste...",
    "Skærm 4: Ændr periodens datoer",
    "Skærm 8/1: Luk vinduet",
    "Skærm 8/1: Udskriv",
    "Skærm 8/1: Vis udskrift",
    "Skærm 8/2: Luk vinduet",
    "Skærm 8/2: Udskriv",
    "Skærm 8/2: Vis udskrift",
    "Skærm 9: Eksport til fil",
    "Skærm 9: Luk vinduet",
    "Skærm 9: Udskriv",
    "Skærm 9: Vis udskrift",
    "Værktøjslinje: Hovedmenu",
    "Værktøjslinje: Lønkørsel",
    "Værktøjslinje: Medarbejdere",
    "Værktøjslinje: Virksomheder",
};

/// Commands found only when the windows that open a screen are accepted: the screen opens
/// after its choice of data.
const std::set<std::string> kKunAccepteret = {
    "Skærm 5: < Vælg data",
    "Skærm 5: Eksport til Bogvik",
    "Skærm 5: Eksport til e-conomic",
    "Skærm 5: Eksport til økonomisystem",
    "Skærm 5: Gem som PDF",
    "Skærm 5: Luk vinduet",
    "Skærm 5: Nyt kontonummer",
    "Skærm 5: Udskriv",
    "Skærm 5: Vis udskrift",
    "Skærm 7: < Vælg data",
    "Skærm 7: Eksporter fil...",
    "Skærm 7: Luk vinduet",
    "Skærm 7: Udskriv",
    "Skærm 7: Vis udskrift",
};

/// Commands that store something without asking: their change of the files is what the user
/// asked for.
const std::set<std::string> kSkriverUdenSpoergsmaal = {
    // The end stores the window's place.
    "Menu: Udskriv > Afslut",
    // The first time it opens, eIndkomst takes the chosen company as the one it reports.
    "Menu: Funktioner > eIndkomst hos Skat...",
    // Adds an empty write-down, shown as the year's newest, to be filled in with "Rediger
    // nedskrivning".
    "Skærm 13: Nedskriv ferie",
    // Makes the new report, shown as the newest; "Slet fil" takes it away again.
    "Skærm 16/1: Ny fil/indberetning",
    "Skærm 16/2: Ny fil/indberetning",
};

/// Ends every modal window the way the run's user does. A user who changes nothing: the
/// program's own windows are shown and get Escape; the desktop's file, folder, print and
/// message windows are answered Afbryd without being shown. A user who accepts: the
/// program's own windows get their OK (the button of the window's affirmative id), file and
/// folder windows are given a path in the run's own folder, message windows are answered
/// Ja or OK, and print windows still Afbryd (printing stores nothing). A window that does not
/// close is noted and ended with Escape, then Afbryd, so that the run goes on.
class CAfslutModale : public wxModalDialogHook
{
public:
    CAfslutModale() { Register(); }
    ~CAfslutModale() override { Unregister(); }
    CAfslutModale(const CAfslutModale&) = delete;
    CAfslutModale& operator=(const CAfslutModale&) = delete;

    /// From now on windows are accepted, with files and folders in the folder ud.
    void Accepter(const std::filesystem::path& ud) { m_ud = ud; }

    /// Windows that did not close on Escape (or on OK), by title.
    const std::set<std::string>& Genstridige() const { return m_genstridige; }
    /// Windows that have no OK to press, by title: they were left with Escape.
    const std::set<std::string>& UdenOk() const { return m_udenOk; }

protected:
    int Enter(wxDialog* dlg) override
    {
        if (dynamic_cast<wxPrintDialogBase*>(dlg) || dynamic_cast<wxPageSetupDialogBase*>(dlg))
            return wxID_CANCEL;
        const bool accepter = !m_ud.empty();
        if (auto* fil = dynamic_cast<wxFileDialog*>(dlg))
        {
            if (!accepter)
                return wxID_CANCEL;
            // A file to read is there and empty; a file to write gets the name proposed.
            std::string navn = fil->GetFilename().utf8_string();
            if (fil->HasFdFlag(wxFD_OPEN) || navn.empty() || navn.find('*') != std::string::npos)
                navn = fil->HasFdFlag(wxFD_OPEN) ? "tom.txt" : "fil.txt";
            fil->SetPath(wxString::FromUTF8((m_ud / navn).string()));
            return wxID_OK;
        }
        if (auto* mappe = dynamic_cast<wxDirDialog*>(dlg))
        {
            if (!accepter)
                return wxID_CANCEL;
            mappe->wxDirDialogBase::SetPath(wxString::FromUTF8(m_ud.string()));
            return wxID_OK;
        }
        if (auto* besked = dynamic_cast<wxMessageDialogBase*>(dlg))
        {
            if (!accepter)
                return wxID_CANCEL;
            return (besked->GetMessageDialogStyle() & wxYES_NO) != 0 ? wxID_YES : wxID_OK;
        }
        dlg->CallAfter([this, dlg] { Afslut(dlg, 0); });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    static constexpr int kOk = 100;
    static constexpr int kEscape = 200;

    /// Waits for the window to run modally, presses OK (accepting) or Escape once, and
    /// ends it with Escape, then Afbryd, when it is still open after that.
    void Afslut(wxDialog* dlg, int trin)
    {
        if (!dlg->IsModal())
        {
            if (trin < 20)
                dlg->CallAfter([this, dlg, trin] { Afslut(dlg, trin + 1); });
            return;
        }
        const std::string titel = dlg->GetTitle().utf8_string();
        if (trin < kOk && !m_ud.empty())
        {
            auto* ok = dynamic_cast<wxButton*>(dlg->FindWindow(dlg->GetAffirmativeId()));
            if (ok != nullptr && ok->IsEnabled())
            {
                wxCommandEvent tryk(wxEVT_BUTTON, ok->GetId());
                tryk.SetEventObject(ok);
                ok->ProcessWindowEvent(tryk);
                dlg->CallAfter([this, dlg] { Afslut(dlg, kOk); });
                return;
            }
            m_udenOk.insert(titel);
            trin = kOk;
        }
        if (trin < kEscape)
        {
            if (trin == kOk && !m_ud.empty() && !m_udenOk.contains(titel))
                m_genstridige.insert(titel + " (OK)");
            wxKeyEvent escape(wxEVT_CHAR_HOOK);
            escape.m_keyCode = WXK_ESCAPE;
            escape.SetEventObject(dlg);
            dlg->ProcessWindowEvent(escape);
            dlg->CallAfter([this, dlg] { Afslut(dlg, kEscape); });
            return;
        }
        m_genstridige.insert(titel);
        dlg->EndModal(wxID_CANCEL);
    }

    std::filesystem::path m_ud;
    std::set<std::string> m_genstridige;
    std::set<std::string> m_udenOk;
};

/// Closes every pop-up menu as Escape does, without a choice.
class CLukMenuer : public wxEventFilter
{
public:
    CLukMenuer()
        : m_popdown(reinterpret_cast<void (*)(GtkWidget*)>(
              dlsym(RTLD_DEFAULT, "gtk_menu_popdown")))
    {
        wxEvtHandler::AddFilter(this);
    }
    ~CLukMenuer() override { wxEvtHandler::RemoveFilter(this); }
    CLukMenuer(const CLukMenuer&) = delete;
    CLukMenuer& operator=(const CLukMenuer&) = delete;

    int FilterEvent(wxEvent& event) override
    {
        if (event.GetEventType() == wxEVT_MENU_OPEN && m_popdown != nullptr)
            if (wxMenu* menu = static_cast<wxMenuEvent&>(event).GetMenu())
                if (menu->GetMenuBar() == nullptr)
                    wxTheApp->CallAfter([this, widget = menu->m_menu] { m_popdown(widget); });
        return Event_Skip;
    }

private:
    void (*m_popdown)(GtkWidget*);
};

/// Aborts the run, naming the command, when a command does not return in time.
class CVagt
{
public:
    CVagt() : m_thread([this] { Vaag(); }) {}
    ~CVagt()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_slut = true;
        }
        m_cv.notify_all();
        m_thread.join();
    }
    CVagt(const CVagt&) = delete;
    CVagt& operator=(const CVagt&) = delete;

    void Start(const std::string& navn)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_navn = navn;
        m_frist = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        m_aktiv = true;
    }
    void Stop()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_aktiv = false;
    }

private:
    void Vaag()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_slut)
        {
            m_cv.wait_for(lock, std::chrono::seconds(1));
            if (m_aktiv && std::chrono::steady_clock::now() > m_frist)
            {
                std::fprintf(stderr, "The command \"%s\" did not return within 60 s\n",
                             m_navn.c_str());
                std::abort();
            }
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::string m_navn;
    std::chrono::steady_clock::time_point m_frist;
    bool m_aktiv = false;
    bool m_slut = false;
    std::thread m_thread;
};

/// A label on one line, without its mnemonic and accelerator.
std::string Tekst(const wxString& label)
{
    std::string tekst = wxStripMenuCodes(label, wxStrip_All).utf8_string();
    std::replace(tekst.begin(), tekst.end(), '\n', ' ');
    return tekst;
}

/// The name as a line of the list below.
std::string Listelinje(const std::string& navn)
{
    std::string linje = "    \"";
    for (char c : navn)
    {
        if (c == '"' || c == '\\')
            linje += '\\';
        linje += c;
    }
    return linje + "\",\n";
}

/// A button of a screen, found again by its place among the screen's buttons.
struct Knap
{
    std::string navn;
    std::size_t nr;
    bool kanTrykkes;
};

/// The commands are run in kDele parts, each its own test, so that each part ends well inside
/// its time limit on a busy machine; every part finds every command.
constexpr int kDele = 6;

class AlleKommandoerTest : public AppFixture, public ::testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        {
            const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
            AppFixture::SetUp();
            platform::clock::Set(CDateTime(2024, 4, 20));
            AddSmedien(kSe);
        }
        // Every part starts as after eIndkomst's first opening, which takes the chosen
        // company as the one it reports: whichever command of a part opens it first.
        m_app.GetSettings().sEindkomstSeNr = kSe;
        m_app.GetSettings().sLetSeNr = kSe;
        m_app.SaveSettings();
        // The fixture's scripted messages give way to the No to everything.
        m_svar = std::make_unique<CSvarNej>();
    }

    void TearDown() override
    {
        m_svar.reset();
        platform::shell::SetRunner({});
        platform::clock::Reset();
        AppFixture::TearDown();
    }

    /// What the program has stored now.
    std::map<std::string, std::string> Filer() const
    {
        return filbillede::Tag(m_folder.File("loendb.mdb"), m_folder.File("settings.dat"));
    }

    /// Back to the starting point: no screen, no extra window, the company chosen.
    void Nulstil()
    {
        const std::vector<wxWindow*> vinduer(wxTopLevelWindows.begin(), wxTopLevelWindows.end());
        for (wxWindow* w : vinduer)
            if (w != m_frame && !w->IsBeingDeleted())
                w->Close(true);
        for (CView* view : m_app.GetViews())
            (void)m_app.CloseView(view->GetViewNumber());
        Pump();
        Pump();
        CLoenDoc* doc = m_app.GetActiveDoc();
        if (doc == nullptr)
            return;
        *doc = CLoenDoc();
        doc->SetSeNr(kSe);
        doc->SetFirmaNavn("Smedien ApS");
        doc->ValgteMedarbejdere().clear();
    }

    /// From now on every command is run as a user who accepts: every window gets its OK,
    /// every question Ja, programs the desktop starts (mail, the browser) answer as having
    /// run, and each command starts from the stored company as it is now.
    void Accepter()
    {
        m_accepter = true;
        const std::filesystem::path ud = m_folder.File("ud");
        std::filesystem::create_directories(ud);
        std::ofstream(ud / "tom.txt").flush();
        m_modale.Accepter(ud);
        m_svar.reset();
        m_svar = std::make_unique<CSvarJa>(true);
        platform::shell::SetRunner([](const std::vector<std::string>&) { return 0; });
        Pump();
        filbillede::Gem(m_folder.File("loendb.mdb"), m_folder.File("start.mdb"));
        std::filesystem::copy_file(m_folder.File("settings.dat"), m_folder.File("start.dat"));
    }

    /// Back to the company and the settings Accepter found, written past the program as
    /// another copy of the program would, so that every command has the same to store.
    void TilbageTilStart()
    {
        ASSERT_EQ(filbillede::Tilbage(m_folder.File("loendb.mdb"), m_folder.File("start.mdb")),
                  "");
        std::filesystem::copy_file(m_folder.File("start.dat"), m_folder.File("settings.dat"),
                                   std::filesystem::copy_options::overwrite_existing);
        FreshSettings(m_app);
        m_app.RefreshCompanyFlags();
    }

    /// Runs one command: notes it as found, and when it can be reached runs it, with the
    /// files watched when nothing is accepted.
    void Koer(const std::string& navn, bool kanNaas, const std::function<void()>& forbered,
              const std::function<void()>& kommando)
    {
        m_fundne.insert(navn);
        if (!kanNaas || m_nummer++ % kDele != GetParam())
            return;
        SCOPED_TRACE(navn);
        std::printf("[ kommando ] %s\n", navn.c_str());
        std::fflush(stdout);
        Nulstil();
        if (m_accepter)
            TilbageTilStart();
        m_vagt.Start(navn);
        forbered();
        Pump();
        const auto foer = Filer();
        kommando();
        Pump();
        Nulstil();
        m_vagt.Stop();
        ++m_koerte;
        if (m_accepter)
        {
            // The program goes on (its end aside) with its database readable.
            if (m_frame != nullptr)
            {
                EXPECT_EQ(m_app.GetMainFrame(), m_frame) << navn << " ended the program";
            }
            ASSERT_NE(m_app.GetDatabase(), nullptr) << navn;
            EXPECT_FALSE(m_app.GetDatabase()->GetDatabase().GetTableNames().empty()) << navn;
            EXPECT_FALSE(filbillede::Raekker(m_folder.File("loendb.mdb"),
                                             "select count(*) from Medarbejdere")
                             .empty())
                << navn << " left the database unreadable";
            return;
        }
        if (!kSkriverUdenSpoergsmaal.contains(navn))
        {
            const std::string forskelle = filbillede::Forskelle(foer, Filer());
            EXPECT_TRUE(forskelle.empty())
                << navn << ", left with Escape and No, changed:" << forskelle;
        }
    }

    void Menu(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        m_frame->ProcessWindowEvent(event);
    }

    /// The screen's buttons, in the order of its windows, every notebook page built.
    static std::vector<wxButton*> Knapper(wxWindow* w)
    {
        std::vector<wxButton*> knapper;
        std::function<void(wxWindow*)> samle = [&](wxWindow* win) {
            if (auto* bog = dynamic_cast<wxBookCtrlBase*>(win))
            {
                const int valgt = bog->GetSelection();
                for (std::size_t i = 0; i < bog->GetPageCount(); ++i)
                    bog->ChangeSelection(i);
                if (valgt != wxNOT_FOUND)
                    bog->ChangeSelection(static_cast<std::size_t>(valgt));
            }
            if (auto* knap = dynamic_cast<wxButton*>(win))
                knapper.push_back(knap);
            for (wxWindow* barn : win->GetChildren())
                samle(barn);
        };
        samle(w);
        return knapper;
    }

    /// Opens screen n with the document as its command sets it.
    void AabnSkaerm(int n, int variant)
    {
        CLoenDoc* doc = m_app.GetActiveDoc();
        if (n == 8)
            doc->SetFerieMode(variant == 0 ? "" : "Feriekort");
        if (n == 16)
            doc->SetViewParameter(variant + 1);
        m_app.OpenView(n);
    }

    std::vector<Knap> SkaermKnapper(const std::string& sted, const std::function<void()>& aabn,
                                    int n)
    {
        Nulstil();
        if (m_accepter)
            TilbageTilStart();
        aabn();
        Pump();
        std::vector<Knap> knapper;
        CView* view = m_app.IsViewOpen(n);
        if (view == nullptr)
            return knapper;
        view->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        std::map<std::string, int> antal;
        const std::vector<wxButton*> fundne = Knapper(view);
        for (std::size_t i = 0; i < fundne.size(); ++i)
        {
            std::string navn = sted + ": " + Tekst(fundne[i]->GetLabel());
            if (++antal[navn] > 1)
                navn += " #" + std::to_string(antal[navn]);
            knapper.push_back({navn, i, fundne[i]->IsEnabled() && fundne[i]->IsShown()});
        }
        return knapper;
    }

    /// Every button of screen n, and the menu commands and function keys that reach the
    /// active screen.
    void Skaerm(const std::string& sted, int n, const std::function<void()>& aabn)
    {
        for (const Knap& k : SkaermKnapper(sted, aabn, n))
            Koer(k.navn, k.kanTrykkes, aabn, [this, n, &k] {
                CView* view = m_app.IsViewOpen(n);
                ASSERT_NE(view, nullptr);
                const std::vector<wxButton*> knapper = Knapper(view);
                ASSERT_LT(k.nr, knapper.size());
                wxCommandEvent tryk(wxEVT_BUTTON, knapper[k.nr]->GetId());
                tryk.SetEventObject(knapper[k.nr]);
                knapper[k.nr]->ProcessWindowEvent(tryk);
            });
        const std::pair<int, const char*> skaermKommandoer[] = {
            {wxID_PRINT, "Udskriv"}, {wxID_PREVIEW, "Vis udskrift"}, {ID_F2, "F2"},
            {ID_F3, "F3"},           {ID_F4, "F4"},                   {ID_F5, "F5"},
            {ID_F6, "F6"},
        };
        for (const auto& [id, tekst] : skaermKommandoer)
        {
            const std::string navn = sted + " > " + tekst;
            Koer(navn, true, aabn, [this, id = id] { Menu(id); });
            m_fundne.erase(navn);
        }
    }

    /// Every command the user can reach, in the order the user finds them.
    void KoerAlle();

    CVagt m_vagt;
    CAfslutModale m_modale;
    CLukMenuer m_menuer;
    std::unique_ptr<platform::ui::IMessageHook> m_svar;
    bool m_accepter = false;
    std::set<std::string> m_fundne;
    int m_nummer = 0;
    int m_koerte = 0;
};

void AlleKommandoerTest::KoerAlle()
{
    // The menu bar, item by item; the program's end comes last.
    struct MenuPunkt
    {
        std::string navn;
        int id;
    };
    std::vector<MenuPunkt> punkter;
    std::function<void(wxMenu*, const std::string&)> menu = [&](wxMenu* m,
                                                               const std::string& sti) {
        for (wxMenuItem* item : m->GetMenuItems())
        {
            if (item->IsSeparator())
                continue;
            const std::string navn = sti + " > " + Tekst(item->GetItemLabelText());
            if (item->IsSubMenu())
                menu(item->GetSubMenu(), navn);
            else
                punkter.push_back({navn, item->GetId()});
        }
    };
    wxMenuBar* bar = m_frame->GetMenuBar();
    for (std::size_t i = 0; i < bar->GetMenuCount(); ++i)
        menu(bar->GetMenu(i), "Menu: " + Tekst(bar->GetMenuLabel(i)));
    std::stable_partition(punkter.begin(), punkter.end(),
                          [](const MenuPunkt& p) { return p.id != wxID_EXIT; });

    const auto hovedmenu = [this] { m_app.OpenView(2); };
    for (const MenuPunkt& p : punkter)
        if (p.id != wxID_EXIT)
            Koer(p.navn, true, hovedmenu, [this, id = p.id] { Menu(id); });

    wxToolBar* tools = m_frame->GetToolBar();
    ASSERT_NE(tools, nullptr);
    for (int i = 0; i < static_cast<int>(tools->GetToolsCount()); ++i)
    {
        const wxToolBarToolBase* tool = tools->GetToolByPos(i);
        if (tool->IsSeparator())
            continue;
        Koer("Værktøjslinje: " + Tekst(tool->GetLabel()), true, hovedmenu,
             [this, id = tool->GetId()] {
                 wxCommandEvent event(wxEVT_TOOL, id);
                 m_frame->ProcessWindowEvent(event);
             });
    }

    // Each screen, as its command opens it; the holiday screen and the tax screen in both
    // of their forms.
    for (int n = 1; n <= 25; ++n)
    {
        if (!IsViewRegistered(n) || n == 3)
            continue;
        const int varianter = (n == 8 || n == 16) ? 2 : 1;
        for (int v = 0; v < varianter; ++v)
        {
            const std::string sted = "Skærm " + std::to_string(n)
                                     + (varianter > 1 ? "/" + std::to_string(v + 1) : "");
            Skaerm(sted, n, [this, n, v] { AabnSkaerm(n, v); });
        }
    }

    // The employee list with no, one and several employees (monthly and 14-day) chosen.
    const std::pair<const char*, std::vector<long>> valg[] = {
        {"ingen", {}}, {"én", {0}}, {"flere", {0, 1}}};
    for (const auto& [hvem, raekker] : valg)
    {
        Skaerm(std::string("Medarbejdere (") + hvem + ")", 3, [this, r = raekker] {
            m_app.OpenView(3);
            auto* liste = dynamic_cast<CAnsatView*>(m_app.IsViewOpen(3));
            ASSERT_NE(liste, nullptr);
            ASSERT_EQ(liste->GetList()->GetItemCount(), 2);
            for (long row = 0; row < 2; ++row)
                liste->GetList()->SetItemState(row, 0, wxLIST_STATE_SELECTED);
            for (long row : r)
                liste->GetList()->SetItemState(row, wxLIST_STATE_SELECTED,
                                               wxLIST_STATE_SELECTED);
            liste->OnItemChanged();
        });
    }

    // The program's end: the frame is gone afterwards.
    for (const MenuPunkt& p : punkter)
        if (p.id == wxID_EXIT)
            Koer(p.navn, true, hovedmenu, [this, id = p.id] {
                Menu(id);
                m_frame = nullptr;
            });

    std::string ukendte;
    for (const std::string& navn : m_fundne)
        if (!kKendte.contains(navn) && !(m_accepter && kKunAccepteret.contains(navn)))
            ukendte += Listelinje(navn);
    EXPECT_TRUE(ukendte.empty()) << "Commands the test does not know:\n" << ukendte;
    std::string vaek;
    for (const std::string& navn : kKendte)
        if (!m_fundne.contains(navn))
            vaek += Listelinje(navn);
    for (const std::string& navn : kKunAccepteret)
        if (m_accepter && !m_fundne.contains(navn))
            vaek += Listelinje(navn);
    EXPECT_TRUE(vaek.empty()) << "Listed commands no longer found:\n" << vaek;
    for (const std::string& titel : m_modale.Genstridige())
        std::printf("[ escape  ] not closed by %s: %s\n", m_accepter ? "OK" : "Escape",
                    titel.c_str());
    for (const std::string& titel : m_modale.UdenOk())
        std::printf("[ escape  ] no OK, left with Escape: %s\n", titel.c_str());
    std::printf("[ kommando ] %d of %d commands run\n", m_koerte, m_nummer);
}

TEST_P(AlleKommandoerTest, EveryCommandLeftWithEscapeOrNoChangesNothing)
{
    KoerAlle();
}

/// Every command run as a user who accepts: every store a window or a question leads to
/// runs, each inside the named change the test main's record requires; afterwards the
/// program still runs on a readable database.
using AlleKommandoerAccepteretTest = AlleKommandoerTest;

TEST_P(AlleKommandoerAccepteretTest, EveryCommandAcceptedWithOkAndJaStoresInsideNamedChanges)
{
    Accepter();
    KoerAlle();
}

INSTANTIATE_TEST_SUITE_P(Del, AlleKommandoerTest, ::testing::Range(0, kDele));
INSTANTIATE_TEST_SUITE_P(Del, AlleKommandoerAccepteretTest, ::testing::Range(0, kDele));

} // namespace
