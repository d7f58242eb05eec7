/*
 * Drives the posting view through the real application object: opening it by way of the period
 * dialog, typing an account number, exporting to Bogvik and saving a PDF. Modal dialogs are
 * answered by wxExpectModal classes, so no user is needed. SetUp stores one employee with two
 * amounts, and these return in the list, the posting file and the PDF. An account number is
 * followed all the way to the settings file, which a second application core then reads.
 */
#include "ui/WxTesting.h"

#include "employees/ui/PeriodeUdvalgExpect.h"

#include "data/CFirmaSettings.h"
#include "app/CLoenAppCore.h"
#include "app/ui/AppFixture.h"
#include "bookkeeping/ui/CBogfView.h"
#include "bookkeeping/ui/CKontonummerDlg.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "employees/ui/CPeriodeUdvalgDlg.h"
#include "platform/Clock.h"
#include "platform/FileIo.h"

#include <wx/checkbox.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

using platform::CDateTime;

/// Dialog 117 with an account typed, optionally for the department.
template <>
class wxExpectModal<CKontonummerDlg> : public wxExpectModalBase<CKontonummerDlg>
{
public:
    // The last argument is not typed into the dialog; it says whether the department box is
    // expected to be visible.
    explicit wxExpectModal(std::string account, bool department = false, bool shown = false)
        : m_account(std::move(account)), m_department(department), m_shown(shown)
    {
    }

protected:
    int OnInvoked(CKontonummerDlg* dlg) const override
    {
        // The dialog is answered without really being shown, so the fields must be filled by hand
        // before they are changed.
        dlg->TransferDataToWindow();
        auto* box = dynamic_cast<wxCheckBox*>(dlg->FindWindow(CKontonummerDlg::ID_AFDELING));
        EXPECT_EQ(box->IsShown(), m_shown);
        box->SetValue(m_department);
        dynamic_cast<wxTextCtrl*>(dlg->FindWindow(CKontonummerDlg::ID_KONTONR))
            ->ChangeValue(wxString::FromUTF8(m_account));
        // OK is answered only if the dialog accepts its fields; otherwise the call ends as a
        // cancel.
        return dlg->TransferDataFromWindow() ? wxID_OK : wxID_CANCEL;
    }

private:
    std::string m_account;
    bool m_department;
    bool m_shown;
};

class BogfViewTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        platform::clock::Set(CDateTime(2025, 3, 20));
        AddCompany(kSe, "Bageren");
        // Runs after the company is added, since the account test later looks that company up in
        // the settings.
        m_app.GetCore().SyncCompanySettings();
        m_app.GetSettings().bOpgoerPaaEnDato = true;
        CMedarbejderData m;
        m.se_nr = kSe;
        m.cpr_nr = "0101801235";
        m.navn = "Søren";
        m.startdato = CDateTime(2025, 3, 1);
        m.slutdato = CDateTime(2025, 3, 31);
        m.fast_lon = 38500.0;
        m.a_skat = 12345.5;
        // Decides the month in the view's heading and the date in the posting file, where 5 March
        // 2025 is written 050325.
        m.dispdato = CDateTime(2025, 3, 5);
        ASSERT_TRUE(CMedarbejdereTabel(m_app.GetDatabase()).Save(m, true));
        m_app.GetActiveDoc()->SetSeNr(kSe);
    }

    void TearDown() override
    {
        AppFixture::TearDown();
        // The application's settings outlive the test; a missing settings file later
        // resets only their values.
        m_app.GetSettings().ClearLists();
        m_app.GetSettings().SetDefaults();
    }

    // Returns null if the view is not open, so callers check the result before using it.
    CBogfView* Open()
    {
        wxTEST_DIALOG(m_app.OpenView(5), wxExpectModal<CPeriodeUdvalgDlg>());
        return dynamic_cast<CBogfView*>(m_app.IsViewOpen(5));
    }

    static std::string Cell(wxListCtrl* list, long row, int column)
    {
        return list->GetItemText(row, column).utf8_string();
    }

    static constexpr const char* kSe = "12345678";
};

TEST_F(BogfViewTest, AccountTypedOnALineIsStoredWhenTheViewCloses)
{
    CBogfView* view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetTitle(), "Bogføring - 12 34 56 78   Bageren");
    EXPECT_EQ(view->GetHeader(),
              "Bogføringsbilag for lønafregninger med dispositionsdato i marts 2025");
    wxListCtrl* list = view->GetList();
    // All 72 keys and the totals row.
    ASSERT_EQ(list->GetItemCount(), 73);
    EXPECT_EQ(Cell(list, 0, 0), "Fast løn");
    // Column 2 holds amounts that the posting file marks D, column 3 those marked K.
    EXPECT_EQ(Cell(list, 0, 2), "38.500,00");
    EXPECT_EQ(Cell(list, 72, 0), "Ialt");
    EXPECT_EQ(Cell(list, 72, 3), "12.345,50");

    view->OnVisAlle(false);
    // With empty keys hidden, Fast løn, A-skat and the totals remain. The row numbers used below
    // depend on this.
    ASSERT_EQ(list->GetItemCount(), 3);
    EXPECT_EQ(Cell(list, 1, 0), "A-skat");
    list->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    wxTEST_DIALOG(view->OnNytKontonummer(), wxExpectModal<CKontonummerDlg>("7250"));
    EXPECT_EQ(Cell(list, 1, 1), "7250");
    // Selecting the totals row and asking for an account does nothing.
    list->SetItemState(2, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    view->OnNytKontonummer();

    const auto settingsFile = m_folder.File("settings.dat");
    // Removed first, so that finding it afterwards proves that closing the view wrote it.
    std::filesystem::remove(settingsFile);
    EXPECT_TRUE(m_app.CloseView(5));
    // Lets pending events run before the result of closing is checked.
    Pump();
    ASSERT_TRUE(std::filesystem::exists(settingsFile));
    // A new core has none of the running application's settings in memory, so what it finds comes
    // from disk.
    CLoenAppCore core;
    core.LoadSettings();
    const CFirmaSettings* firma = core.GetSettings().FindFirma(kSe);
    ASSERT_NE(firma, nullptr);
    ASSERT_EQ(firma->bogfkntnumre.size(), 1u);
    // The account is stored under the field's key, not under the caption "A-skat" shown in the
    // list.
    EXPECT_EQ(firma->bogfkntnumre[0]->sFeltNavn, "a_skat");
    EXPECT_EQ(firma->bogfkntnumre[0]->sKnt, "7250");
    EXPECT_FALSE(core.GetSettings().bBogfVisAlle);
}

TEST_F(BogfViewTest, BogvikButtonWritesThePostingFile)
{
    const auto bogvik = m_folder.File("Bogvik");
    // DATA is created here but LON is not; the export has to make that folder itself.
    std::filesystem::create_directories(bogvik / "DATA");
    m_app.GetSettings().sBogvikMappe = bogvik.string() + "/";
    CBogfView* view = Open();
    ASSERT_NE(view, nullptr);
    m_messages.Expect("Eksporten er foretaget.");
    view->ExportBogvik();
    // The file is in Windows-1252, where ø is the byte F8, with CRLF after each line. The second
    // field is the account number, empty because none was typed. A missing file reads as an empty
    // string and fails the comparison.
    EXPECT_EQ(platform::file::ReadAll(bogvik / "DATA/LON/mirvand.lon").value_or(""),
              "\"Fast l\xF8n\",,D,\"38.500,00\",050325\r\n"
              "\"A-skat\",,K,\"12.345,50\",050325\r\n");
}

TEST_F(BogfViewTest, PdfOfTheVoucher)
{
    CBogfView* view = Open();
    ASSERT_NE(view, nullptr);
    const auto path = m_folder.File("bilag.pdf");
    // The message must be announced before the call that shows it.
    m_messages.Expect("PDF'en blev gemt.");
    view->SaveAsPdfTo(path);
    const std::string text = testsupport::PdfToText(path);
    EXPECT_NE(text.find("38.500,00"), std::string::npos) << text;
    EXPECT_NE(text.find("Bageren"), std::string::npos) << text;
}

TEST_F(BogfViewTest, CancelledSelectionClosesTheView)
{
    // Cancelling the period dialog must leave no view behind; the events are pumped before that is
    // checked.
    wxTEST_DIALOG(m_app.OpenView(5), wxExpectDismissableModal<CPeriodeUdvalgDlg>(wxID_CANCEL));
    Pump();
    EXPECT_EQ(m_app.IsViewOpen(5), nullptr);
}
