#pragma once

#include "app/CSikkerhed.h"
#include "data/ui/CStdDialog.h"

#include <functional>

class CLoenDatabase;
class CSettings;
class wxCheckBox;
class wxTextCtrl;

/// Dialog 142 "Sikkerhed": sets, changes or removes the database password. The database
/// gets the new password first; the settings follow only when it took it.
class CSikkerhedDlg : public CStdDialog
{
public:
    enum
    {
        IDD = 142,
        ID_BESKYT = 1253,
        ID_NYT_KODEORD = 1254,
        ID_KODEORD = 1255,
        ID_GENTAG = 1032
    };

    /// save writes the settings file.
    CSikkerhedDlg(CLoenDatabase& database, CSettings& settings, std::function<void()> save,
                  wxWindow* parent = nullptr);

    void OnBeskyt(wxCommandEvent& event);
    void OnKodeord(wxCommandEvent& event);
    void OnNytKodeord(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);
    /// What OK does before the dialog closes; false when it must stay open.
    bool Gem();

private:
    void ShowTilstand();

    CLoenDatabase& m_database;
    CSettings& m_settings;
    std::function<void()> m_save;
    CSikkerhed m_model;
    wxCheckBox* m_beskyt = nullptr;
    wxTextCtrl* m_kodeord = nullptr;
    wxTextCtrl* m_nyt = nullptr;
    wxTextCtrl* m_gentag = nullptr;
};
