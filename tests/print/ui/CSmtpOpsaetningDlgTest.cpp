/*
 * Drives the mail settings dialog without a user and checks what it shows, what it stores and
 * which messages it gives. The helpers fill controls by id and call the dialog's handlers
 * directly, since setting a control from code sends no event. What was stored is then read back
 * through CSmtpSettingsTabel on the same database. Small scripted servers answer the test mail,
 * and a second connection plays another workstation. A message must be announced to m_messages
 * before the call that shows it.
 */
#include "ui/WxTesting.h"

#include "common/SmtpTestServer.h"
#include "common/DbTest.h"
#include "print/CSmtpSettingsTabel.h"
#include "print/ui/CSmtpOpsaetningDlg.h"

#include <functional>
#include <filesystem>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

using D = CSmtpOpsaetningDlg;

/// Fills the dialog as the test says and presses OK.
template <>
class wxExpectModal<D> : public wxExpectModalBase<D>
{
public:
    // The test's own steps come in as a function, so one hook serves different ways of filling the
    // dialog.
    explicit wxExpectModal(std::function<void(D&)> fill) : m_fill(std::move(fill)) {}

protected:
    int OnInvoked(D* dlg) const override
    {
        // The modal hook runs in place of the real ShowModal, so the dialog never gets the init
        // event that would load its fields. They are loaded by hand before the test fills them.
        dlg->TransferDataToWindow();
        m_fill(*dlg);
        dlg->SaveSettings();
        return wxID_OK;
    }

private:
    std::function<void(D&)> m_fill;
};

namespace
{

// Gives null when the id is unknown or the control is of another class, so the id and T must
// belong together.
template <class T>
T* Ctrl(wxWindow& dlg, int id)
{
    return dynamic_cast<T*>(dlg.FindWindow(id));
}

void SetText(wxWindow& dlg, int id, const std::string& text)
{
    // ChangeValue sends no text event, unlike SetValue. FromUTF8 keeps the Danish letters whatever
    // the locale is.
    Ctrl<wxTextCtrl>(dlg, id)->ChangeValue(wxString::FromUTF8(text));
}

std::string Text(wxWindow& dlg, int id)
{
    return Ctrl<wxTextCtrl>(dlg, id)->GetValue().utf8_string();
}

// The controls that follow the choice between mail program and SMTP server: open with the server,
// closed with the mail program.
const int kServerFields[] = {D::ID_FRA_ADRESSE, D::ID_BCC,        D::ID_HOST,
                             D::ID_UDBYDER,     D::ID_PORT,       D::ID_BRUGERNAVN,
                             D::ID_KODEORD,     D::ID_SEND_PROEVE};

class SmtpOpsaetningDlgTest : public testsupport::StartetDbTest
{
protected:
    void ExpectServerFieldsEnabled(D& dlg, bool enabled)
    {
        for (int id : kServerFields)
            EXPECT_EQ(dlg.FindWindow(id)->IsEnabled(), enabled) << id;
    }
    // SetSelection sends no event, so the handler is called with an event made here, as if the
    // user had picked the provider.
    void Choose(D& dlg, int index)
    {
        Ctrl<wxChoice>(dlg, D::ID_UDBYDER)->SetSelection(index);
        wxCommandEvent e(wxEVT_CHOICE, D::ID_UDBYDER);
        dlg.OnProviderSelected(e);
    }
};

// The cases share one database and each saves, so only the first, port 25, meets an empty store.
// That is why the checks of first use stand under want == 25.
TEST_F(SmtpOpsaetningDlgTest, FirstUsePresetsAndPortText)
{
    struct Case
    {
        std::string port;
        int want;
    };
    // "25a" is refused where it is typed (the field takes whole numbers up to 65535).
    const Case cases[] = {{"25", 25}, {"", 0}, {"587", 587}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.port);
        D dlg(&m_db);
        const auto fill = [&](D& d) {
            if (c.want == 25)
            {
                // First use: the mail program, every server field disabled, port 25.
                EXPECT_TRUE(Ctrl<wxRadioButton>(d, D::ID_MAIL_KLIENT)->GetValue());
                ExpectServerFieldsEnabled(d, false);
                EXPECT_EQ(Text(d, D::ID_PORT), "25");
                auto* udbyder = Ctrl<wxChoice>(d, D::ID_UDBYDER);
                EXPECT_EQ(udbyder->GetCount(), 13u);
                EXPECT_EQ(udbyder->GetSelection(), wxNOT_FOUND);
                EXPECT_EQ(udbyder->GetString(12).utf8_string(), "Yousee");
            }
            // The radio button is set first and the handler run after it, so that the handler
            // finds the new choice.
            Ctrl<wxRadioButton>(d, D::ID_SMTP_SERVER)->SetValue(true);
            wxCommandEvent e(wxEVT_RADIOBUTTON, D::ID_SMTP_SERVER);
            d.OnUseSmtpServer(e);
            ExpectServerFieldsEnabled(d, true);
            SetText(d, D::ID_HOST, "min.server.dk");
            // Entry 12 is the last of the 13. It writes its own host over the one just typed and
            // sets port 587.
            Choose(d, 12);
            EXPECT_EQ(Text(d, D::ID_HOST), "asmtp.yousee.dk");
            EXPECT_EQ(Text(d, D::ID_PORT), "587");
            // Entry 0 brings no host of its own: the one from entry 12 stays.
            Choose(d, 0);
            EXPECT_EQ(Text(d, D::ID_HOST), "asmtp.yousee.dk");
            // The port is typed after the provider is chosen, since that choice writes the port
            // field too.
            SetText(d, D::ID_PORT, c.port);
            SetText(d, D::ID_KODEORD, "kode ø");
        };
        int rc = 0;
        wxTEST_DIALOG(rc = dlg.ShowModal(), wxExpectModal<D>(fill));
        EXPECT_EQ(rc, wxID_OK);
        CMailData saved;
        ASSERT_TRUE(CSmtpSettingsTabel(&m_db).Load(saved));
        EXPECT_TRUE(saved.bruges);
        EXPECT_EQ(saved.hostaddress, "asmtp.yousee.dk");
        // An empty port field is stored as 0, not as the default 25.
        EXPECT_EQ(saved.hostport, c.want);
        EXPECT_EQ(saved.kodeord, "kode ø");
    }
}

// The server fields are disabled while the mail program is used, yet they show the stored values,
// and a save must write them back rather than blank them.
TEST_F(SmtpOpsaetningDlgTest, MailProgramKeepsTheStoredServerValues)
{
    CMailData stored;
    stored.bruges = false;
    stored.hostaddress = "smtp.firma.dk";
    stored.hostport = 2525;
    stored.brugernavn = "ole";
    ASSERT_TRUE(CSmtpSettingsTabel(&m_db).Save(stored));

    D dlg(&m_db);
    dlg.TransferDataToWindow();
    EXPECT_TRUE(Ctrl<wxRadioButton>(dlg, D::ID_MAIL_KLIENT)->GetValue());
    ExpectServerFieldsEnabled(dlg, false);
    EXPECT_EQ(Text(dlg, D::ID_HOST), "smtp.firma.dk");
    EXPECT_EQ(Text(dlg, D::ID_PORT), "2525");
    dlg.SaveSettings();
    CMailData saved;
    ASSERT_TRUE(CSmtpSettingsTabel(&m_db).Load(saved));
    EXPECT_FALSE(saved.bruges);
    EXPECT_EQ(saved.hostaddress, "smtp.firma.dk");
    EXPECT_EQ(saved.brugernavn, "ole");
}

TEST_F(SmtpOpsaetningDlgTest, TestMailUsesTheFieldsAndStoresNothing)
{
    // The replies answer, in order, the connection, EHLO, the login, the user name, the password,
    // MAIL FROM, RCPT TO, DATA, the mail itself and QUIT.
    testsupport::CSmtpTestServer good({"220 hej\r\n", "250 ok\r\n", "334 a\r\n", "334 b\r\n",
                                       "235 ok\r\n", "250 ok\r\n", "250 ok\r\n", "354 go\r\n",
                                       "250 ok\r\n", "221 bye\r\n"});
    // The third reply refuses the login, which gives step 3 and code 535 in the message expected
    // below.
    testsupport::CSmtpTestServer bad({"220 hej\r\n", "250 ok\r\n", "535 nej\r\n"});
    D dlg(&m_db);
    dlg.TransferDataToWindow();
    SetText(dlg, D::ID_HOST, "127.0.0.1");
    SetText(dlg, D::ID_PORT, std::to_string(good.Port()));
    SetText(dlg, D::ID_FRA_ADRESSE, "");
    // The test servers offer no STARTTLS.
    EXPECT_FALSE(Ctrl<wxCheckBox>(dlg, D::ID_UKRYPTERET)->GetValue());
    Ctrl<wxCheckBox>(dlg, D::ID_UKRYPTERET)->SetValue(true);
    wxCommandEvent e(wxEVT_BUTTON, D::ID_SEND_PROEVE);
    m_messages.Expect("Mailen er afsendt!");
    dlg.OnSendTestMail(e);
    const auto got = good.Received();
    // Four commands come before the sender (greeting, login, user name, password), so MAIL FROM is
    // number 4 counted from zero and RCPT TO number 5.
    ASSERT_GE(got.size(), 6u);
    EXPECT_EQ(got[4], "MAIL FROM: <>");
    EXPECT_EQ(got[5], "RCPT TO: <>");

    SetText(dlg, D::ID_PORT, std::to_string(bad.Port()));
    m_messages.Expect("Mailen fejlede med følgende besked: Fejlede på trin 3 med SMTP-koden: 535");
    dlg.OnSendTestMail(e);

    CMailData saved;
    // Load returns false while no settings are stored, so this shows that neither test mail saved
    // the fields.
    EXPECT_FALSE(CSmtpSettingsTabel(&m_db).Load(saved));
}

TEST_F(SmtpOpsaetningDlgTest, AnUnusableKeyFileKeepsTheDialogOpenWithAMessage)
{
    // secret.key is a folder: the password cannot be sealed.
    std::filesystem::create_directory(m_folder.File("secret.key"));
    D dlg(&m_db);
    dlg.TransferDataToWindow();
    SetText(dlg, D::ID_KODEORD, "kode");
    m_messages.Expect("Mail-indstillingerne kunne ikke gemmes");
    EXPECT_FALSE(dlg.SaveSettings());
    CMailData saved;
    // Nothing at all is stored when the password cannot be: the other settings are not saved
    // without it.
    EXPECT_FALSE(CSmtpSettingsTabel(&m_db).Load(saved));
}

// With another workstation on the file, the window's store goes over this workstation's own
// store of the same field from another window, keeps the other workstation's store of another
// field, and refuses, told, its store of the same field after the window read it.
TEST_F(SmtpOpsaetningDlgTest, StoresOverThisWorkstationsOwnStoreAndRefusesAnothers)
{
    CMailData stored;
    stored.frommail = "a@a.dk";
    ASSERT_TRUE(CSmtpSettingsTabel(&m_db).Save(stored));
    // A second connection to the same database file stands for the other workstation.
    CLoenDatabase anden;
    anden.Open(m_db.GetName(), false, "");
    const auto andenStation = [&](const std::function<void(CMailData&)>& aendr) {
        // Lives to the end of the lambda, so both the load and the save below happen while it is
        // in force.
        const platform::db::CAendring aendring("den anden arbejdsstation", platform::db::kUdenSkaerm);
        CMailData d;
        ASSERT_TRUE(CSmtpSettingsTabel(&anden).Load(d));
        aendr(d);
        ASSERT_TRUE(CSmtpSettingsTabel(&anden).Save(d));
    };
    // Comes before the windows read the settings. The bcc must still be there after both of them
    // have saved.
    andenStation([](CMailData& d) { d.bcc = "kopi@b.dk"; });

    D dlg(&m_db);
    dlg.TransferDataToWindow();
    SetText(dlg, D::ID_FRA_ADRESSE, "ny@a.dk");
    {
        // Opened after dlg has read and saved before it, so dlg's store meets a sender it never
        // saw, but one from its own workstation.
        D egen(&m_db);
        egen.TransferDataToWindow();
        SetText(egen, D::ID_FRA_ADRESSE, "egen@a.dk");
        EXPECT_TRUE(egen.SaveSettings());
    }
    EXPECT_TRUE(dlg.SaveSettings());
    CMailData saved;
    ASSERT_TRUE(CSmtpSettingsTabel(&m_db).Load(saved));
    EXPECT_EQ(saved.frommail, "ny@a.dk");
    EXPECT_EQ(saved.bcc, "kopi@b.dk");

    // Now the same field is changed by the other workstation after dlg's last save, so dlg's next
    // store must be refused.
    andenStation([](CMailData& d) { d.frommail = "b@b.dk"; });
    SetText(dlg, D::ID_FRA_ADRESSE, "igen@a.dk");
    m_messages.Expect("Feltet «Mail-adresse der sendes fra» er ændret fra en anden "
                      "arbejdsstation");
    EXPECT_FALSE(dlg.SaveSettings());
    EXPECT_TRUE(m_messages.AllShown());
    // After the refusal the field shows the other workstation's address in place of the one typed
    // here.
    EXPECT_EQ(Text(dlg, D::ID_FRA_ADRESSE), "b@b.dk");
    anden.CloseAll();
}

} // namespace
