/*
 * Checks the Excel export's period when it is typed into text fields: the default dates, two
 * refusals that leave no file, and a valid period that writes one.
 */
#include "ui/WxTesting.h"

#include "data/CSettingsExtraTabel.h"
#include "app/ui/AppFixture.h"
#include "bookkeeping/ui/CEksportExcelDlg.h"
#include "platform/Clock.h"

#include <wx/textctrl.h>

using platform::CDateTime;

class EksportExcelDlgTest : public AppFixture
{
};

TEST_F(EksportExcelDlgTest, EditsTakeThePeriodAndRefuseItBackwards)
{
    // Fixes today's date, which both fields show at the start.
    platform::clock::Set(CDateTime(2024, 3, 5));
    AddCompany("12345678", "Bageren");
    AddMarchAndApril("12345678", "0101801234", "Søren", 0, 30);
    // Stored before the dialog is built, which then uses text fields instead of date pickers.
    CSettingsExtraTabel(m_app.GetDatabase()).SetValue(CSettingsExtraTabel::kNoDatePicker, "1");
    CEksportExcelDlg dlg("12345678", m_app.GetDatabase(), m_app.GetSettings());
    EXPECT_FALSE(dlg.UsesDatePicker());
    auto* fra = dynamic_cast<wxTextCtrl*>(dlg.FindWindow(CEksportExcelDlg::ID_FRA_TEKST));
    auto* til = dynamic_cast<wxTextCtrl*>(dlg.FindWindow(CEksportExcelDlg::ID_TIL_TEKST));
    EXPECT_EQ(fra->GetValue().utf8_string(), "05-03-2024");
    EXPECT_EQ(til->GetValue().utf8_string(), "05-03-2024");

    const auto path = m_folder.File("poster.xlsx");
    // 1 April lies after the to-date, still 5 March, so the period runs backwards.
    fra->ChangeValue("1/4/2024");
    m_messages.Expect("Fra-dato skal ligge før til-dato");
    EXPECT_FALSE(dlg.WriteTo(path));
    fra->ChangeValue("ikke en dato");
    m_messages.Expect("Fejl i fra-dato");
    EXPECT_FALSE(dlg.WriteTo(path));
    EXPECT_FALSE(std::filesystem::exists(path));

    // The new period covers both March and April, the months added above.
    fra->ChangeValue("1/1/2024");
    til->ChangeValue("30/4/2024");
    m_messages.Expect("Filen er dannet og kan indlæses i Excel.");
    EXPECT_TRUE(dlg.WriteTo(path));
    EXPECT_TRUE(std::filesystem::exists(path));
}
