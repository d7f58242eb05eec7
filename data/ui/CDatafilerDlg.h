#pragma once

#include "data/ui/CStdDialog.h"

#include <functional>
#include <string>

class CLoenDatabase;
class CDatoVaelger;
class wxTextCtrl;

/// What the data-files dialog works on.
struct DatafilerKontekst
{
    /// The program folder, with its trailing '/'.
    std::string programMappe;
    CLoenDatabase* database = nullptr;
    /// The database password, for reopening after compaction and repair.
    std::string password;
    /// Closes every view but the company list and the main function menu.
    std::function<bool()> closeWorkViews;
    /// Runs the search for other installations ("Vis installationer").
    std::function<void()> showInstallations;
};

/// "Datafiler": where the data files lie, the program folder in the file manager, other
/// installations, compaction and repair of the database, and deletion of old payslips.
class CDatafilerDlg : public CStdDialog
{
public:
    enum
    {
        IDD = 132,
        IDD_FIND_INSTALLATION = 189,
        ID_SETTINGS = 1032,
        ID_DATABASE = 1213,
        ID_PROGRAMMAPPE = 1214,
        ID_GAA_TIL_MAPPE = 1681,
        ID_VIS_INSTALLATIONER = 1682,
        ID_REPARER = 1796,
        ID_KOMPRIMER = 1803,
        ID_SKAERINGSDATO = 1929,
        ID_SLET = 1930
    };

    explicit CDatafilerDlg(DatafilerKontekst kontekst, wxWindow* parent = nullptr);

    /// Fills the three paths and the cut-off date.
    bool TransferDataToWindow() override;

    void OnOpenFolder(wxCommandEvent& event);
    void OnShowInstallations(wxCommandEvent& event);
    void OnCompact(wxCommandEvent& event);
    void OnRepair(wxCommandEvent& event);
    void OnDeleteLoensedler(wxCommandEvent& event);

private:
    wxTextCtrl* AddPath(const char* label, int id);

    DatafilerKontekst m_kontekst;
    wxTextCtrl* m_programMappe;
    wxTextCtrl* m_database;
    wxTextCtrl* m_settings;
    CDatoVaelger* m_skaeringsdato;
};

/// Runs the data-files dialog modally for the application's database and folder.
void ShowDatafilerDlg(const DatafilerKontekst& kontekst);
