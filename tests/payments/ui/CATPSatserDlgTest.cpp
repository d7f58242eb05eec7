/*
 * Tests the dialog that edits dated rate sets, without a database: the dialog gets a register of
 * sets and a store callback, and each test checks what reaches the callback. The fixture fills the
 * register with the delivered sets and keeps what was handed on, so a test can read it back as a
 * register of its own. The flow is to transfer data to the window, change fields by id, and
 * transfer from the window, which either calls the callback or refuses the input. The last test
 * uses a callback that refuses, to see what the dialog shows afterwards.
 */
#include "ui/WxTesting.h"

#include "data/CSettings.h"
#include "common/TestSupport.h"
#include "payments/ui/CATPSatserDlg.h"

#include <wx/choice.h>
#include <wx/textctrl.h>

using platform::CDateTime;

namespace
{

class ATPSatserDlgTest : public testsupport::ProgramFolderTest
{
protected:
    ATPSatserDlgTest() { m_register.Set(CSatsRegister::Leverede()); }

    // Stands in for the store: it keeps the second list, the edited sets, counts the call and
    // reports success. It leaves m_register alone, so dialogs opened later in a test start from
    // the same sets.
    CATPSatserDlg::Gem Gem()
    {
        return [this](const std::vector<DateretSats>&, const std::vector<DateretSats>& satser) {
            m_gemt = satser;
            ++m_gemninger;
            return SatsGemning::Gemt;
        };
    }
    static std::string Text(CATPSatserDlg& dlg, int id)
    {
        return dlg.Edit(id)->GetValue().utf8_string();
    }
    // Looks up the newest set of one ordning among those last handed on. The register is kept in
    // m_efter so that the pointer outlives the call; the next call assigns m_efter anew, so use
    // the result at once.
    const DateretSats* Nyeste(int ordning)
    {
        CSatsRegister r;
        r.Set(m_gemt);
        m_efter = r;
        return m_efter.Nyeste(ordning);
    }

    CSatsRegister m_register;
    CSatsRegister m_efter;
    std::vector<DateretSats> m_gemt;
    int m_gemninger = 0;
};

TEST_F(ATPSatserDlgTest, EditsACopyAcrossTheSetsAndCancelKeepsEverything)
{
    // A copy taken before the dialog exists, to compare the register with after the edits.
    const std::vector<DateretSats> foer = m_register.Alle();
    CATPSatserDlg dlg(m_register, true, false, Gem());
    dlg.TransferDataToWindow();
    EXPECT_EQ(Text(dlg, CATPSatserDlg::kNyIds[0]), "99,00");
    EXPECT_EQ(Text(dlg, CATPSatserDlg::kGlIds[1]), "63,10");
    dlg.VaelgSaet(1);
    EXPECT_EQ(Text(dlg, CATPSatserDlg::kNyIds[0]), "32,40");
    dlg.Edit(CATPSatserDlg::kNyIds[0])->ChangeValue("33,00");
    dlg.VaelgSaet(2);
    EXPECT_EQ(Text(dlg, CATPSatserDlg::kNyIds[0]), "66,60");
    dlg.VaelgSaet(1);
    EXPECT_EQ(Text(dlg, CATPSatserDlg::kNyIds[0]), "33,00");
    // Until OK (so also after "&Afbryd") nothing is handed on: the register is as it was.
    EXPECT_EQ(m_gemninger, 0);
    // Must hold before the loop, which indexes both lists by the same i.
    ASSERT_EQ(m_register.Alle().size(), foer.size());
    for (std::size_t i = 0; i < foer.size(); ++i)
        EXPECT_EQ(m_register.Alle()[i].satser, foer[i].satser);

    // OK hands on every set with the edit.
    ASSERT_TRUE(dlg.TransferDataFromWindow());
    // Stops here if nothing was handed on, as the lookups below dereference what they find.
    ASSERT_EQ(m_gemninger, 1);
    EXPECT_DOUBLE_EQ(Nyeste(1)->satser[0], 33.0);
    EXPECT_NE(Nyeste(1)->kilde.find("Indtastet af brugeren"), std::string::npos);
    EXPECT_DOUBLE_EQ(Nyeste(0)->satser[0], 99.0);
}

TEST_F(ATPSatserDlgTest, TypedDatesAndRefusedInput)
{
    // With and without separators, both texts mean 1 July 2025.
    for (const char* tekst : {"1.7.25", "010725"})
    {
        SCOPED_TRACE(tekst);
        CATPSatserDlg dlg(m_register, false, true, Gem());
        dlg.TransferDataToWindow();
        EXPECT_FALSE(dlg.Saet()->IsShown());
        dlg.Edit(CATPSatserDlg::ID_DATO_TEKST)->ChangeValue(tekst);
        dlg.Edit(CATPSatserDlg::ID_KENDT_TIL)->ChangeValue("2025");
        ASSERT_TRUE(dlg.TransferDataFromWindow());
        EXPECT_EQ(Nyeste(kSatsDaBarsel)->fra, CDateTime(2025, 7, 1));
        EXPECT_EQ(Nyeste(kSatsDaBarsel)->kendtTil, 2025);
        // DA-Barsel mode never moves the ATP date.
        EXPECT_EQ(Nyeste(kSatsAtpA)->fra, CDateTime(2024, 1, 1));
    }

    CATPSatserDlg dlg(m_register, false, true, Gem());
    dlg.TransferDataToWindow();
    dlg.Edit(CATPSatserDlg::ID_DATO_TEKST)->ChangeValue("32.13.25");
    m_messages.Expect("Fejl i dato");
    EXPECT_FALSE(dlg.TransferDataFromWindow());
    // The date is made valid again, so that the amount is the reason for the next refusal.
    dlg.Edit(CATPSatserDlg::ID_DATO_TEKST)->ChangeValue("1.7.24");
    dlg.Edit(CATPSatserDlg::kNyIds[3])->ChangeValue("ti kroner");
    m_messages.Expect("\"ti kroner\" er ikke et beløb.");
    EXPECT_FALSE(dlg.TransferDataFromWindow());
    // The two accepted dates in the loop gave one store each; the two refusals added none.
    EXPECT_EQ(m_gemninger, 2);
}

TEST_F(ATPSatserDlgTest, NewYearProposesACopyOfTheNewestSet)
{
    CATPSatserDlg dlg(m_register, true, true, Gem(), 2026);
    dlg.TransferDataToWindow();
    EXPECT_EQ(Text(dlg, CATPSatserDlg::ID_DATO_TEKST), "01-01-2026");
    EXPECT_EQ(Text(dlg, CATPSatserDlg::ID_KENDT_TIL), "2026");
    EXPECT_EQ(Text(dlg, CATPSatserDlg::kNyIds[0]), "99,00");
    EXPECT_EQ(Text(dlg, CATPSatserDlg::kGlIds[0]), "99,00");
    ASSERT_TRUE(dlg.TransferDataFromWindow());
    // The proposal is added to the stored sets and replaces none of them.
    EXPECT_EQ(m_gemt.size(), m_register.Alle().size() + 4);
    EXPECT_EQ(Nyeste(kSatsAtpD)->fra, CDateTime(2026, 1, 1));
}

TEST_F(ATPSatserDlgTest, ChangedElsewhereTheDialogStaysOnTheStoredSets)
{
    // The store refuses: another workstation changed the newest class A set meanwhile, and
    // the register now holds it as stored.
    std::vector<DateretSats> vist;
    CATPSatserDlg dlg(m_register, true, false,
                      [&](const std::vector<DateretSats>& v, const std::vector<DateretSats>&) {
                          vist = v;
                          std::vector<DateretSats> gemte = m_register.Alle();
                          for (DateretSats& s : gemte)
                              if (s.ordning == kSatsAtpA)
                                  s.satser[0] = 120.0;
                          // The register must hold the other workstation's sets before the refusal
                          // is returned, since the dialog is then expected to show 120,00.
                          m_register.Set(gemte);
                          return SatsGemning::Aendret;
                      });
    dlg.TransferDataToWindow();
    dlg.Edit(CATPSatserDlg::kNyIds[1])->ChangeValue("70,00");
    EXPECT_FALSE(dlg.TransferDataFromWindow());
    // The store was given the sets as shown; the dialog now shows the stored ones, the
    // user's edit gone with the refusal that told it.
    EXPECT_EQ(vist.size(), m_register.Alle().size());
    EXPECT_EQ(Text(dlg, CATPSatserDlg::kNyIds[0]), "120,00");
    EXPECT_NE(Text(dlg, CATPSatserDlg::kNyIds[1]), "70,00");
}

} // namespace
