#pragma once

#include "data/ui/CStdDialog.h"
#include "print/CMailData.h"
#include "print/CSmtpSettingsTabel.h"

class wxButton;
class wxChoice;
class wxRadioButton;
class wxCheckBox;
class wxTextCtrl;

/// Dialog 195 "E-mail opsætning (SMTP server)": whether payslips are mailed through the
/// computer's mail program or an own SMTP server, and that server's settings.
class CSmtpOpsaetningDlg : public CStdDialog
{
public:
    enum
    {
        ID_FRA_ADRESSE = 1761,
        ID_MAIL_KLIENT = 1762,
        ID_SMTP_SERVER = 1763,
        ID_HOST = 1764,
        ID_PORT = 1765,
        ID_BRUGERNAVN = 1766,
        ID_KODEORD = 1767,
        ID_UDBYDER = 1768,
        ID_SEND_PROEVE = 1769,
        ID_BCC = 1770,
        ID_UKRYPTERET = 1771
    };

    /// Reads the settings from the database's "SMTPSettings".
    explicit CSmtpOpsaetningDlg(CLoenDatabase* db, wxWindow* parent = nullptr);

    /// Shows the settings read when the dialog was made.
    bool TransferDataToWindow() override;
    /// Reads the controls into the settings (nothing is stored).
    bool TransferDataFromWindow() override;

    void OnUseMailClient(wxCommandEvent& event);
    void OnUseSmtpServer(wxCommandEvent& event);
    void OnProviderSelected(wxCommandEvent& event);
    void OnSendTestMail(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);

    /// Reads the controls and stores what the user changed since the settings were read
    /// (CSmtpSettingsTabel::GemIndstillinger, which tells a refusal or a failure); false when
    /// that was refused or failed.
    bool SaveSettings();
    const CMailData& GetMailData() const { return m_data; }

private:
    void CreateControls();
    void EnableServerFields(bool enable);

    CSmtpSettingsTabel m_tabel;
    CMailData m_data;
    /// The settings as last read or stored: what the user changed is measured from them.
    fletning::Laest<CMailData> m_laest;
    /// True when the table held a row when the dialog opened.
    bool m_harRaekke;

    wxRadioButton* m_mailKlient = nullptr;
    wxRadioButton* m_smtpServer = nullptr;
    wxTextCtrl* m_fraAdresse = nullptr;
    wxTextCtrl* m_bcc = nullptr;
    wxChoice* m_udbyder = nullptr;
    wxTextCtrl* m_host = nullptr;
    wxTextCtrl* m_port = nullptr;
    wxTextCtrl* m_brugernavn = nullptr;
    wxTextCtrl* m_kodeord = nullptr;
    wxCheckBox* m_ukrypteret = nullptr;
    wxButton* m_sendProeve = nullptr;
};
