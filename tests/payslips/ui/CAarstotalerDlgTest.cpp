/*
 * Tests two dialogs on a test database: one that edits an employee's yearly totals and one that
 * asks for a period. Neither is shown modally; the tests set the controls directly and call
 * TransferDataFromWindow, as OK would, then look at the stored row or the two dates. A message the
 * dialog should give is announced to m_messages before the call that causes it.
 */
#include "ui/WxTesting.h"

#include "data/CSettings.h"
#include "data/CSettingsExtraTabel.h"
#include "common/DbTest.h"
#include "data/CMedarbejdereTabel.h"
#include "payslips/ui/CAarstotalerDlg.h"
#include "payslips/ui/CEksportLoenafregningerDlg.h"
#include "platform/Clock.h"

#include <wx/choice.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{

using platform::CDateTime;

class AarstotalerDlgTest : public testsupport::StartetDbTest
{
protected:
    void SetUp() override
    {
        StartetDbTest::SetUp();
        m_settings.SetDefaults();
    }
    CSettings m_settings;
};

TEST_F(AarstotalerDlgTest, NewEmployeeShowsTheNoteAndOkStores)
{
    CMedarbejderData m;
    m.se_nr = "12345678";
    m.cpr_nr = "0101801235";
    m.navn = "Jens Hansen";
    m.nyeste = true;
    CMedarbejdereTabel tabel(&m_db);
    ASSERT_TRUE(tabel.Save(m, false));

    CAarstotalerDlg dlg(&m_db, m_settings, m.cpr_nr, m.se_nr);
    dlg.TransferDataToWindow();
    EXPECT_EQ(dlg.GetTitle().utf8_string(), "Årstotaler for Jens Hansen");
    EXPECT_TRUE(dlg.FindWindow(CAarstotalerDlg::ID_NOTE)->IsShown());
    EXPECT_FALSE(dlg.FindWindow(CAarstotalerDlg::ID_AAR)->IsShown());
    // The number is typed with a decimal comma and must come back as 1234.5.
    dlg.Edit(1033)->ChangeValue("1234,5");
    ASSERT_TRUE(dlg.TransferDataFromWindow());
    // Read again from the database, since m still holds the values saved before the dialog was
    // opened.
    ASSERT_TRUE(tabel.ReadCurrent(m.se_nr, m.cpr_nr, m));
    EXPECT_DOUBLE_EQ(m.ferie_lon_til_dato_sidste_periode, 1234.5);
}

TEST_F(AarstotalerDlgTest, PeriodDialogWithoutPickersNamesABadField)
{
    // Stored before the dialog is built, as the text fields used below are there in place of date
    // pickers.
    CSettingsExtraTabel(&m_db).SetValue(CSettingsExtraTabel::kNoDatePicker, "1");
    CDateTime fra;
    CDateTime til;
    CEksportLoenafregningerDlg dlg(fra, til, false, &m_db);
    EXPECT_FALSE(dlg.UsesDatePicker());
    EXPECT_EQ(dlg.GetTitle().utf8_string(), "Gem lønafregninger som PDF'er");
    auto* start = dynamic_cast<wxTextCtrl*>(dlg.FindWindow(CEksportLoenafregningerDlg::ID_START_TEKST));
    auto* slut = dynamic_cast<wxTextCtrl*>(dlg.FindWindow(CEksportLoenafregningerDlg::ID_SLUT_TEKST));
    const std::string idag = platform::clock::Today().Format("%d-%m-%Y");
    EXPECT_EQ(start->GetValue().utf8_string(), idag);
    EXPECT_EQ(slut->GetValue().utf8_string(), idag);
    start->ChangeValue("");
    m_messages.Expect("Fejl i Startdato");
    EXPECT_FALSE(dlg.TransferDataFromWindow());
    // With a good start date the check gets as far as the end date, whose month 13 is refused.
    start->ChangeValue("1/1/2024");
    slut->ChangeValue("31-13-2024");
    m_messages.Expect("Fejl i Slutdato");
    EXPECT_FALSE(dlg.TransferDataFromWindow());
    // The start date was readable in the second attempt, yet it must not reach fra while the end
    // date is bad. An invalid date and a zero date both count as untouched.
    EXPECT_FALSE(fra.IsValid() && fra.GetOleDate() != 0);
    slut->ChangeValue("31.12.2024");
    ASSERT_TRUE(dlg.TransferDataFromWindow());
    EXPECT_EQ(fra, CDateTime(2024, 1, 1));
    EXPECT_EQ(til, CDateTime(2024, 12, 31));
}

} // namespace
