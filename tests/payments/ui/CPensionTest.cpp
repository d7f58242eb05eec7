/*
 * Drives the pension page of the employee sheet through its real controls and compares them with
 * the employee record. A test loads a record into the page, edits controls found by id and scheme
 * number, then saves back into a record. Scheme 0 stands for the kapital_ fields, 1 for amp_ and 2
 * for pens_. Messages are announced to m_messages before the action that raises them, so that
 * order must be kept when a step is added.
 */
#include "ui/WxTesting.h"

#include "employees/ui/SheetFixture.h"

#include "data/ui/WxText.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereExtraData.h"
#include "payments/ui/CPension.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

namespace
{

class PensionPageTest : public SheetFixture
{
protected:
    void SetUp() override
    {
        SheetFixture::SetUp();
        MakeSheet(false);
        // The cast gives null when another kind of page sits at this index. A failed ASSERT in
        // SetUp keeps the test body from running, so the tests can use m_page unchecked.
        m_page = dynamic_cast<CPension*>(m_sheet->GetPage(CDataPropertySheet::kPension));
        ASSERT_NE(m_page, nullptr);
    }
    wxTextCtrl* Edit(int id, int ordning)
    {
        // Gives null for a control that is no text field. Text and Leave don't check for that, so
        // pass them only ids of text fields.
        return dynamic_cast<wxTextCtrl*>(m_page->Control(id, ordning));
    }
    std::string Text(int id, int ordning) { return Edit(id, ordning)->GetValue().utf8_string(); }
    void Leave(wxTextCtrl* edit)
    {
        // The focus loss is sent straight to the field's handler, so the result doesn't depend on
        // which window really has the focus.
        wxFocusEvent lost(wxEVT_KILL_FOCUS, edit->GetId());
        lost.SetEventObject(edit);
        edit->GetEventHandler()->ProcessEvent(lost);
    }

    CPension* m_page = nullptr;
};

TEST_F(PensionPageTest, LoadsAndStoresTheThreeSchemes)
{
    CMedarbejderData record;
    record.amp_bank = "PensionDanmark";
    record.amp_indberet_format = 1;
    record.amp_firma_pct = 87.5;
    record.pens_firma_beloeb = 55;
    record.pens_indberet_format = 9; // unknown code: "Intet"
    record.bampplusegen = true;
    m_page->LoadFromRecord(record, true);
    EXPECT_EQ(Text(CPension::ID_SELSKAB, 1), "PensionDanmark");
    EXPECT_EQ(Text(CPension::ID_FIRMA_PCT, 1), "87,50");
    auto* format = dynamic_cast<wxChoice*>(m_page->Control(CPension::ID_FORMAT, 2));
    EXPECT_EQ(format->GetStringSelection().utf8_string(), "Intet");

    Edit(CPension::ID_SELSKAB, 0)->ChangeValue(U("Sampension Ø"));
    Edit(CPension::ID_REG_NR, 0)->ChangeValue("12");
    Edit(CPension::ID_KONTO_NR, 0)->ChangeValue("123456");
    Edit(CPension::ID_EGET_BELOEB, 2)->ChangeValue("1234,5");
    // Leaving the field rewrites the amount with a dot between thousands and two decimals, so
    // "1234,5" becomes "1.234,50".
    Leave(Edit(CPension::ID_EGET_BELOEB, 2));
    EXPECT_EQ(Text(CPension::ID_EGET_BELOEB, 2), "1.234,50");
    // Text that is no amount is refused where it is typed and stays as typed; the record
    // keeps its amount.
    for (const char* bad : {"abc", "15000.50", "1a5000"})
    {
        SCOPED_TRACE(bad);
        Edit(CPension::ID_FIRMA_BELOEB, 2)->ChangeValue(bad);
        m_messages.Expect(std::string("Anden pensionsordning, Firma beløb: \"") + bad
                          + "\" er ikke et beløb.");
        Leave(Edit(CPension::ID_FIRMA_BELOEB, 2));
        // Runs queued events first, so a message shown from one of them is counted too.
        Pump();
        EXPECT_TRUE(m_messages.AllShown());
        EXPECT_EQ(Text(CPension::ID_FIRMA_BELOEB, 2), bad);
    }
    dynamic_cast<wxChoice*>(m_page->Control(CPension::ID_FORMAT, 0))->SetSelection(4);

    // Starting from a copy of the record shows which fields the save leaves alone.
    CMedarbejderData saved = record;
    EXPECT_TRUE(m_page->SaveToRecord(saved));
    EXPECT_EQ(saved.kapital_bank, "Sampension Ø");
    // Short numbers are filled with leading zeros, to 4 digits here and to 10 for the account:
    // "12" becomes "0012".
    EXPECT_EQ(saved.kapital_reg_nr, "0012");
    EXPECT_EQ(saved.kapital_bankkonti, "0000123456");
    EXPECT_EQ(saved.kapital_indberet_format, 4);
    // The unknown code 9 was shown as "Intet", so saving writes 0 and the 9 is gone.
    EXPECT_EQ(saved.pens_indberet_format, 0);
    EXPECT_DOUBLE_EQ(saved.pens_eget_beloeb, 1234.5);
    EXPECT_DOUBLE_EQ(saved.amp_firma_pct, 87.5);
    // The field still shows "1a5000" at this point, yet the save succeeds and the loaded 55 stays.
    EXPECT_DOUBLE_EQ(saved.pens_firma_beloeb, 55);
    EXPECT_TRUE(saved.bampplusegen);
}

TEST_F(PensionPageTest, TooLongAccountIsRefusedAndTheOldOneKept)
{
    CMedarbejderData record;
    record.amp_bankkonti = "0000004711";
    record.amp_reg_nr = "1234";
    m_page->LoadFromRecord(record, true);
    Edit(CPension::ID_KONTO_NR, 1)->ChangeValue("123456789012");
    Edit(CPension::ID_REG_NR, 1)->ChangeValue("12345");
    // Both messages come from one save: a refused registration number doesn't keep the account
    // from being checked.
    m_messages.Expect("Reg.nr. må højst have 4 cifre");
    m_messages.Expect("Kontonummeret må højst have 10 cifre");
    EXPECT_FALSE(m_page->SaveToRecord(record));
    EXPECT_EQ(record.amp_bankkonti, "0000004711");
    EXPECT_EQ(record.amp_reg_nr, "1234");
    // The page shows the kept numbers, so a second save does not refuse again.
    EXPECT_EQ(Text(CPension::ID_KONTO_NR, 1), "0000004711");
    EXPECT_TRUE(m_page->SaveToRecord(record));
}

TEST_F(PensionPageTest, ReadOnlyGreysEverythingAndWarnsAfterDispositionDateOnEdits)
{
    CMedarbejderData record;
    record.kapital_eget_beloeb = 100;
    m_page->LoadFromRecord(record, false);
    EXPECT_FALSE(m_page->Control(CPension::ID_EGET_BELOEB, 0)->IsEnabled());
    EXPECT_FALSE(m_page->FindWindow(CPension::ID_AMP_PLUS_EGEN)->IsEnabled());
    EXPECT_EQ(Text(CPension::ID_EGET_BELOEB, 0), "100,00");

    m_app.GetSettings().bAdvarEfterDisp = true;
    record.dispdato = platform::CDateTime(2000, 1, 1);
    m_page->LoadFromRecord(record, true); // loading warns not
    m_messages.Expect("Den valgte ændring foretages efter periodens dispositionsdato!");
    // SetValue sends a text event, as typing does, while ChangeValue sends none. The warning hangs
    // on that event.
    Edit(CPension::ID_SELSKAB, 2)->SetValue("A");
    EXPECT_TRUE(m_messages.AllShown());

    // The warning setting is still on, so only the empty date can keep the page quiet.
    record.dispdato = platform::CDateTime();
    m_page->LoadFromRecord(record, true);
    Edit(CPension::ID_SELSKAB, 2)->SetValue("B"); // no disposition date: no warning
}

} // namespace
