#pragma once

#include "app/CInstallationSoeger.h"
#include "data/ui/CStdDialog.h"

#include <atomic>
#include <thread>
#include <vector>

class wxButton;
class wxComboBox;
class wxListCtrl;
class wxStaticText;

/// Dialog 189 "Find Mirvandtal": searches a mount point or a typed folder for other
/// installations on a worker thread, showing progress and the rows as they are found.
/// The search can be stopped; the window stays responsive.
class CFindInstallationDlg : public CStdDialog
{
public:
    enum
    {
        IDD = 189,
        ID_DREV = 1682,
        ID_SOEG = 1683,
        ID_LISTE = 1684
    };

    CFindInstallationDlg(std::filesystem::path egenMappe, CInstallationInfo egen,
                         wxWindow* parent = nullptr);
    ~CFindInstallationDlg() override;

    /// "Søg" starts a search, "Stop" during one ends it.
    void OnSoeg(wxCommandEvent& event);
    bool IsSearching() const { return m_worker.joinable() && !m_done; }
    /// Waits until the worker has ended and its results are shown.
    void WaitForSearch();
    wxListCtrl* GetListe() const { return m_liste; }
    wxComboBox* GetDrev() const { return m_drev; }

private:
    void StopWorker();
    void OnFound(const CInstallationInfo& info);
    void OnDone(bool stopped);

    CInstallationSoeger m_soeger;
    wxComboBox* m_drev = nullptr;
    wxButton* m_soeg = nullptr;
    wxStaticText* m_progress = nullptr;
    wxListCtrl* m_liste = nullptr;
    std::thread m_worker;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_done{true};
};
