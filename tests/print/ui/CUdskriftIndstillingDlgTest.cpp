/*
 * Tests the dialog for print settings and the one for PDF settings through their own accessors,
 * without showing them. The print dialog edits a CSettings held by the fixture and reports a save
 * through a callback, which the tests count. Its list has the common settings first and then the
 * companies, and SelectEntry moves between them while the edits are kept. The PDF dialog stores in
 * the database, so its values are read back from there.
 */
#include "ui/WxTesting.h"

#include "../../companies/CompanyDbTest.h"
#include "data/CSettings.h"
#include "data/CSettingsExtraTabel.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "print/ui/CPdfIndstillingerDlg.h"
#include "print/ui/CUdskriftIndstillingDlg.h"
#include "platform/FileIo.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{

using Dlg = CUdskriftIndstillingDlg;

// Gives each test two companies, known both to the database and to the settings and tied together
// by their se number. The tables must be brought up before the companies can be written.
class UdskriftIndstillingDlgTest : public CompanyDbTest
{
protected:
    void SetUp() override
    {
        CompanyDbTest::SetUp();
        BringUpTables();
        m_settings.SetDefaults();
        for (const auto& [se, navn] : {std::pair{"11111111", "Alfa"}, {"22222222", "Beta"}})
        {
            CFirmaData firma;
            firma.se_nr = se;
            firma.navn = navn;
            EXPECT_EQ(CVirksomhedsdataTabel(&m_db).Write(firma, true), 1);
            m_settings.firmaer.push_back(std::make_unique<CFirmaSettings>(se));
        }
    }

    void Type(Dlg& dlg, int id, const char* text) { dlg.Edit(id)->ChangeValue(text); }

    CSettings m_settings;
    // Counts the calls of the dialog's save callback.
    int m_saved = 0;
};

TEST_F(UdskriftIndstillingDlgTest, OkWithoutChangesWritesNothing)
{
    Dlg dlg(m_settings, &m_db, [this] { ++m_saved; });
    dlg.TransferDataToWindow();
    // The common entry and the two companies.
    EXPECT_EQ(dlg.GetFirmaChoice()->GetCount(), 3U);
    EXPECT_TRUE(dlg.GetFirmaTekst()->GetLabel().utf8_string().find("ikke har sine egne") !=
                std::string::npos);
    dlg.TransferDataFromWindow();
    // The callback is skipped when nothing differs, so pressing OK alone causes no write.
    EXPECT_EQ(m_saved, 0);
}

TEST_F(UdskriftIndstillingDlgTest, UncheckedBoxesSaveZeroAndCompanyEditsSurviveSwitching)
{
    Dlg dlg(m_settings, &m_db, [this] { ++m_saved; });
    dlg.TransferDataToWindow();
    dlg.SetFont("Courier", 36);
    // A size of 36 is brought down to 24.
    EXPECT_EQ(dlg.Edit(Dlg::ID_STOERRELSE)->GetValue(), "24");
    // The box decides, not the number: 95 is typed, but with the box cleared the fold line is
    // saved as 0. The emptied top margin is saved as 0 as well.
    Type(dlg, Dlg::ID_FOLDESTREG_MM, "95");
    dlg.Check(Dlg::ID_FOLDESTREG)->SetValue(false);
    Type(dlg, Dlg::ID_TOP, "");

    // Entry 1 is Alfa, since entry 0 is the common settings.
    dlg.SelectEntry(1);
    dlg.Check(Dlg::ID_BREVHOVED)->SetValue(true);
    Type(dlg, Dlg::ID_BREVHOVED_MM, "45");
    dlg.Check(Dlg::ID_BILLEDE)->SetValue(true);
    // Setting a box from code sends no event, so the fields are refreshed by hand. The picture's
    // file can now be typed, but its width is still closed.
    dlg.UpdateEnabled();
    EXPECT_TRUE(dlg.Edit(Dlg::ID_BILLEDFIL)->IsEnabled());
    EXPECT_FALSE(dlg.Edit(Dlg::ID_BILLED_BREDDE)->IsEnabled());
    Type(dlg, Dlg::ID_BILLEDFIL, "logo.png");
    dlg.Radio(Dlg::ID_TILPAS)->SetValue(true);
    Type(dlg, Dlg::ID_BILLED_BREDDE, "60");
    // Going to the other company and back shows that the edits are kept per entry: clearing the
    // letterhead there must not touch the 45 typed here.
    dlg.SelectEntry(2);
    dlg.Check(Dlg::ID_BREVHOVED)->SetValue(false);
    dlg.SelectEntry(1);
    EXPECT_EQ(dlg.Edit(Dlg::ID_BREVHOVED_MM)->GetValue(), "45");

    dlg.TransferDataFromWindow();
    // One call covers the changes to the common settings and to the company.
    EXPECT_EQ(m_saved, 1);
    EXPECT_EQ(m_settings.sFontName, "Courier");
    EXPECT_EQ(m_settings.iFontPointSize, 24);
    EXPECT_EQ(m_settings.iFoldestreg, 0);
    EXPECT_EQ(m_settings.iTopMargin, 0);
    const CFirmaSettings* alfa = m_settings.FindFirma("11111111");
    EXPECT_EQ(alfa->iBrevhoved, 45);
    EXPECT_EQ(alfa->sBilledfil, "logo.png");
    EXPECT_EQ(alfa->iBilledBredde, 60);
    // The company's 45 has not spilled into the common settings.
    EXPECT_EQ(m_settings.iBrevhoved, 0);
}

TEST_F(UdskriftIndstillingDlgTest, APictureTheProgramCannotReadIsNamedAndTheFieldKeepsItsOwn)
{
    Dlg dlg(m_settings, &m_db, [this] { ++m_saved; });
    dlg.TransferDataToWindow();
    // The value that must still stand after each refused picture.
    Type(dlg, Dlg::ID_BILLEDFIL, "logo.png");
    const std::string gif = "GIF89a";
    struct Case
    {
        const char* name;
        std::string content;
        const char* says;
    };
    // A GIF is known by its content, also under another name, and by its name when damaged.
    const Case cases[] = {
        {"logo.gif", gif, "\"logo.gif\" er et GIF-billede"},
        {"logo2.png", gif, "\"logo2.png\" er et GIF-billede"},
        {"tom.GIF", "", "\"tom.GIF\" er et GIF-billede"},
        {"noter.png", "tekst", "\"noter.png\" kan ikke læses som et billede"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto path = m_folder.File(c.name);
        ASSERT_TRUE(platform::file::WriteAllReplacing(path, c.content));
        // Announced anew for each case, since every picture gives a message with its own file
        // name.
        m_messages.Expect(c.says);
        dlg.SetPicturePath(path.string());
        EXPECT_TRUE(m_messages.AllShown());
        EXPECT_EQ(dlg.Edit(Dlg::ID_BILLEDFIL)->GetValue(), "logo.png");
    }
}

TEST_F(UdskriftIndstillingDlgTest, PdfDialogShowsDefaultsAndStoresTrimmedValues)
{
    CPdfIndstillingerDlg dlg(&m_db);
    dlg.TransferDataToWindow();
    EXPECT_EQ(dlg.GetSkrifttype()->GetSelection(), 0);
    EXPECT_EQ(dlg.GetStoerrelse()->GetValue(), "12");
    EXPECT_TRUE(dlg.GetMappe()->GetValue().empty());

    dlg.GetSkrifttype()->SetSelection(1);
    // The size is typed and shown again with a decimal comma.
    dlg.GetStoerrelse()->ChangeValue("10,5");
    dlg.GetMappePassword()->ChangeValue("  /tmp/pdf  ");
    dlg.TransferDataFromWindow();

    CSettingsExtraTabel extra(&m_db);
    std::string value;
    ASSERT_TRUE(extra.GetValue(CSettingsExtraTabel::kPdfFontName, value));
    // The font is stored by name, not by its place in the list.
    EXPECT_EQ(value, "HELVETICA");
    ASSERT_TRUE(extra.GetValue(CSettingsExtraTabel::kPdfPathProtect, value));
    EXPECT_EQ(value, "/tmp/pdf");

    // A new dialog has only the database to read from, so this proves that the values were stored
    // and not just kept in the first one.
    CPdfIndstillingerDlg again(&m_db);
    again.TransferDataToWindow();
    EXPECT_EQ(again.GetStoerrelse()->GetValue(), "10,5");
    EXPECT_EQ(again.GetSkrifttype()->GetSelection(), 1);
}

} // namespace
