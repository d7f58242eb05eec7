#pragma once

#include "data/ui/CStdDialog.h"

#include <string>

class wxTextCtrl;

/// Dialog 141 "Indtast kodeord": asks for the database password at start-up.
class CKodeordDlg : public CStdDialog
{
public:
    enum
    {
        ID_KODEORD = 1031
    };

    /// On OK the typed text goes to password; Cancel leaves it as it was.
    explicit CKodeordDlg(std::string* password, wxWindow* parent = nullptr);
    bool TransferDataFromWindow() override;

    wxTextCtrl* GetPasswordCtrl() const { return m_kodeord; }

private:
    std::string* m_password;
    wxTextCtrl* m_kodeord;
};

/// Dialog 154 "Fejl ved opstart af programmet": the message that ends a failed start-up.
class COpstartFejlDlg : public CStdDialog
{
public:
    enum
    {
        ID_MESSAGE = 1335
    };

    explicit COpstartFejlDlg(const std::string& message, wxWindow* parent = nullptr);
};
