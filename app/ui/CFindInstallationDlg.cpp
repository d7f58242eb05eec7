/*
 * Lets the user search a drive or folder for installations and lists them while the search runs.
 * The search runs on a worker thread, which never touches a control itself: it queues each row,
 * progress text and the final report with CallAfter for the window's own thread. Two atomic flags
 * link the threads, one asking the worker to stop and one telling that it has finished. The worker
 * uses the dialog's members, so it must be joined before they are destroyed.
 */
#include "app/ui/CFindInstallationDlg.h"

#include "data/ui/CDialogRegistry.h"
#include "app/ui/CLoenApp.h"
#include "data/ui/WxText.h"
#include "data/CLoenDatabase.h"
#include "data/ui/ListeKolonner.h"
#include "platform/MessageHook.h"
#include "platform/ProgramFolder.h"

#include <chrono>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace fs = std::filesystem;

namespace
{

const bool kRegistered = RegisterDialog(
    CFindInstallationDlg::IDD, [](const DialogCall&, const SkaermKontekst& kontekst) {
    // The running program's own row comes from its file, read before the search starts.
    const fs::path egen = platform::ProgramFolder();
    CInstallationInfo info;
    // Without an open database the info stays as default-constructed.
    if (kontekst.db != nullptr)
        info = CInstallationSoeger::Statistik(kontekst.db->GetName());
    CFindInstallationDlg dlg(egen, info);
    dlg.ShowModal();
});

} // namespace

CFindInstallationDlg::CFindInstallationDlg(fs::path egenMappe, CInstallationInfo egen,
                                           wxWindow* parent)
    : CStdDialog(parent, "Find Mirvandtal"), m_soeger(std::move(egenMappe), std::move(egen))
{
    const int gap = FromDIP(6);
    const auto text = [this](const char* t) {
        auto* s = new wxStaticText(this, wxID_ANY, U(t));
        s->Wrap(FromDIP(600));
        return s;
    };
    Body()->Add(text("Hvis Mirvandtal er blevet opdateret forkert kan den oprindelige "
                     "Mirvandtal-installation findes herunder."));
    Body()->Add(text("Ved tryk på Søg vises alle Mirvandtal-installationer på det drev eller "
                     "i den mappe der angives herunder. Der søges også i alle undermapper til "
                     "den sti der angives."),
                wxSizerFlags().Border(wxTOP, gap));
    Body()->Add(text("Angiv den harddisk, det drev eller den sti hvor Mirvandtal skal findes:"),
                wxSizerFlags().Border(wxTOP, gap));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_drev = new wxComboBox(this, ID_DREV, wxString(), wxDefaultPosition,
                            wxSize(FromDIP(300), -1));
    for (const std::string& point : CInstallationSoeger::Monteringspunkter())
        m_drev->Append(wxString::FromUTF8(point));
    // The list of mount points may be empty; then the field starts blank.
    if (m_drev->GetCount() > 0)
        m_drev->SetSelection(0);
    row->Add(m_drev, wxSizerFlags().CenterVertical());
    m_soeg = new wxButton(this, ID_SOEG, U("Søg"));
    row->Add(m_soeg, wxSizerFlags().Border(wxLEFT, gap));
    Body()->Add(row, wxSizerFlags().Border(wxTOP, gap));
    m_progress = new wxStaticText(this, wxID_ANY, wxString(), wxDefaultPosition,
                                  wxSize(FromDIP(600), -1), wxST_ELLIPSIZE_MIDDLE);
    Body()->Add(m_progress, wxSizerFlags().Expand().Border(wxTOP, gap));
    Body()->Add(text("Fundne Mirvandtal-installationer:"), wxSizerFlags().Border(wxTOP, gap));
    m_liste = new wxListCtrl(this, ID_LISTE, wxDefaultPosition,
                             wxSize(FromDIP(880), FromDIP(260)),
                             wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_NO_SORT_HEADER | wxBORDER_SUNKEN);
    m_liste->InsertColumn(0, U("Mappe"), wxLIST_FORMAT_LEFT, FromDIP(480));
    m_liste->InsertColumn(1, U("Status"), wxLIST_FORMAT_LEFT, FromDIP(200));
    m_liste->InsertColumn(2, U("Sidste disp.dato"), wxLIST_FORMAT_LEFT, FromDIP(100));
    m_liste->InsertColumn(3, U("Lønafregninger"), wxLIST_FORMAT_RIGHT, FromDIP(100));
    Body()->Add(m_liste, wxSizerFlags(1).Expand().Border(wxTOP, gap));
    FinishLayout(wxOK, "&Luk vinduet");
    m_soeg->Bind(wxEVT_BUTTON, &CFindInstallationDlg::OnSoeg, this);
}

CFindInstallationDlg::~CFindInstallationDlg()
{
    // The worker reads members through this, and destroying a std::thread that is still joinable
    // ends the program.
    StopWorker();
}

void CFindInstallationDlg::StopWorker()
{
    // The join blocks the window's thread until the search returns. It cannot deadlock, because
    // the worker only queues calls and never waits for them to run.
    m_stop = true;
    if (m_worker.joinable())
        m_worker.join();
}

void CFindInstallationDlg::OnSoeg(wxCommandEvent&)
{
    if (IsSearching())
    {
        // Only asks; the worker ends in its own time, and OnDone then puts the button's text back.
        m_stop = true;
        return;
    }
    // A worker that has finished is still joinable, and assigning a new thread over it would end
    // the program. This also sets m_stop, so the flag must be cleared afterwards.
    StopWorker();
    m_liste->DeleteAllItems();
    // An empty text searches from the root.
    const std::string typed = m_drev->GetValue().utf8_string();
    const fs::path rod = typed.empty() ? fs::path("/") : fs::path(typed);
    // Both flags are set before the thread starts: a stop left from before would reach the new
    // search, and m_done left true would make IsSearching deny it.
    m_stop = false;
    m_done = false;
    m_soeg->SetLabel(U("Stop"));
    // The path is captured by value, since the worker outlives this call; the rows and texts
    // queued below are copied for the same reason.
    m_worker = std::thread([this, rod] {
        auto last = std::chrono::steady_clock::now();
        m_soeger.Soeg(
            rod, m_stop,
            [this](const CInstallationInfo& info) { CallAfter([this, info] { OnFound(info); }); },
            [this, &last](const fs::path& mappe) {
                // A few updates a second are enough for the eye.
                const auto now = std::chrono::steady_clock::now();
                // Measured from the last text shown, or from the start. With folders reached at
                // 100, 160, 200 and 320 ms, those at 160 and 320 are shown.
                if (now - last < std::chrono::milliseconds(150))
                    return;
                last = now;
                const wxString tekst = wxString::FromUTF8(mappe.string());
                CallAfter([this, tekst] { m_progress->SetLabel(tekst); });
            });
        // Copied now, because StopWorker may set the flag before the queued call runs.
        const bool stopped = m_stop;
        // Queued calls run in order, so the report comes after every row found.
        CallAfter([this, stopped] { OnDone(stopped); });
        // Set last, so that once IsSearching turns false the final report is already in the queue.
        m_done = true;
    });
}

void CFindInstallationDlg::OnFound(const CInstallationInfo& info)
{
    // Inserting at the current count appends the row; the returned index places its other columns.
    const long i = m_liste->InsertItem(m_liste->GetItemCount(), wxString::FromUTF8(info.mappe));
    m_liste->SetItem(i, 1, wxString::FromUTF8(info.status));
    m_liste->SetItem(i, 2, wxString::FromUTF8(info.dato));
    m_liste->SetItem(i, 3, wxString::FromUTF8(info.antal));
    TilpasKolonner(*m_liste);
}

void CFindInstallationDlg::OnDone(bool stopped)
{
    m_soeg->SetLabel(U("Søg"));
    m_progress->SetLabel(wxString());
    platform::ui::Message(stopped ? "Søgningen blev stoppet. De fundne Mirvandtal'er kan findes "
                                    "i listen"
                                  : "Søgningen er afsluttet og de fundne Mirvandtal'er kan "
                                    "findes i listen",
                          platform::ui::Buttons::Ok, platform::ui::Icon::Information,
                          "Søgning er afsluttet");
}

void CFindInstallationDlg::WaitForSearch()
{
    // Does not ask for a stop, so the search runs to its end. The join alone would leave rows and
    // the report waiting in the queue, so the pending events are handled here as well.
    if (m_worker.joinable())
        m_worker.join();
    wxTheApp->ProcessPendingEvents();
}
