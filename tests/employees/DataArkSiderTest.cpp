/*
 * Covers two parts of the employee screens: the step taken at each edit of a data page, and giving
 * one message to several employees. The first is driven with a fixed clock and scripted messages,
 * as its outcome depends on today's date. The second reads the employees as a screen shows them,
 * may change the rows behind its back, and then calls besked::ApplyToEmployees. What matters there
 * is that the message reaches only the person who was shown, and that those skipped are both
 * returned and named to the user.
 */
#include "common/DbTest.h"

#include "data/CSettings.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "employees/BeskedTilFlere.h"
#include "data/VistAnsat.h"
#include "platform/db/Aendring.h"
#include "employees/CDataSideTilstand.h"
#include "platform/Clock.h"

namespace
{

using platform::CDateTime;

class DataSideTilstandTest : public testsupport::ProgramFolderTest
{
protected:
    // The clock is shared by the whole program, so a time left set would follow into later tests.
    // It is reset before the base class clears up.
    void TearDown() override
    {
        platform::clock::Reset();
        ProgramFolderTest::TearDown();
    }
};

TEST_F(DataSideTilstandTest, ChangeStepMarksOnlyUserEditsAndWarnsAfterDispositionDate)
{
    // The time of day matters: a disposition date of 15 March at midnight lies before 8:30, yet
    // "today" must give no warning. The check therefore goes by whole days.
    platform::clock::Set(CDateTime(2024, 3, 15, 8, 30, 0));
    struct Case
    {
        const char* name;
        bool setting;
        CDateTime dispdato;
        bool loaded;
        bool unsaved;
        int warnings;
    };
    // Each warning count is for two edits, hence 2 or 0. The unsaved mark follows every edit made
    // after loading, whether or not there is a warning.
    const Case cases[] = {
        {"yesterday, setting on", true, CDateTime(2024, 3, 14), true, true, 2},
        {"today, setting on", true, CDateTime(2024, 3, 15), true, true, 0},
        {"yesterday, setting off", false, CDateTime(2024, 3, 14), true, true, 0},
        {"no date", true, CDateTime(), true, true, 0},
        {"while filling", true, CDateTime(2024, 3, 14), false, false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CSettings settings;
        settings.bAdvarEfterDisp = c.setting;
        bool unsaved = false;
        DataArkKontekst kontekst;
        // The context holds pointers to these two local variables, so they are declared before it
        // and outlive the state object.
        kontekst.settings = &settings;
        kontekst.unsavedChanges = &unsaved;
        CDataSideTilstand tilstand(kontekst);
        tilstand.BeginLoad(c.dispdato);
        // Without EndLoad the page still counts as being filled, and changes made by the program
        // neither mark it as unsaved nor warn.
        if (c.loaded)
            tilstand.EndLoad();
        testsupport::CScriptedMessages messages;
        for (int i = 0; i < c.warnings; ++i)
            messages.Expect("Denne advarsel fjernes via menupunktet Opsætning - Generel...");
        // The check has no memory: a second edit warns again.
        tilstand.WarnAfterDispositionDate();
        tilstand.WarnAfterDispositionDate();
        EXPECT_TRUE(messages.AllShown());
        // AllShown proves that the expected warnings came; the count is compared too, so the
        // number shown is pinned for the cases that expect none.
        EXPECT_EQ(static_cast<int>(messages.Shown().size()), c.warnings);
        EXPECT_EQ(unsaved, c.unsaved);
    }
}

class BeskedTilFlereTest : public testsupport::DbTest
{
protected:
    void Add(const std::string& cprNr, const std::string& besked)
    {
        CMedarbejdereTabel tabel(&m_db);
        CMedarbejderData row;
        row.se_nr = kSe;
        row.cpr_nr = cprNr;
        row.nyeste = true;
        row.bset = false;
        row.besked = besked;
        ASSERT_TRUE(tabel.Save(row, true));
    }

    /// The employees as a screen reads them; one without a current row has none.
    std::vector<VistAnsat> Viste(const std::vector<std::string>& cprNumre)
    {
        std::vector<VistAnsat> viste;
        for (const std::string& cpr : cprNumre)
            viste.push_back({cpr, "Navn " + cpr.substr(6),
                             LaesVistAnsat(&m_db, kSe, cpr).value_or(platform::db::VistRaekke{})});
        return viste;
    }
    // Changes rows directly in SQL, past the table class, to play the part of another workstation.
    void Koer(const std::string& sql, const platform::db::Params& params)
    {
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        m_db.GetDatabase().Execute(sql, params);
    }

    // Also checks that bset is still false, so each test that reads a message covers that flag
    // too.
    std::string Besked(const std::string& cprNr)
    {
        CMedarbejdereTabel tabel(&m_db);
        CMedarbejderData row;
        EXPECT_TRUE(tabel.ReadCurrent(kSe, cprNr, row));
        EXPECT_FALSE(row.bset);
        return row.besked;
    }

    const std::string kSe = "12345678";
};

TEST_F(BeskedTilFlereTest, KeepAddsOnANewLineOverwriteReplacesEmptyChangesNothing)
{
    Add("0101801111", "");
    Add("0101802222", "Tidligere");
    // One list serves all three calls. The second call changes the rows, and the third must still
    // accept them, so the program's own writes do not make the employees look changed by others.
    std::vector<VistAnsat> both = Viste({"0101801111", "0101802222"});

    // An empty text does nothing even when overwriting is chosen; it cannot be used to erase a
    // message.
    EXPECT_TRUE(besked::ApplyToEmployees(&m_db, both, kSe, "", false).empty());
    EXPECT_EQ(Besked("0101802222"), "Tidligere");

    EXPECT_TRUE(besked::ApplyToEmployees(&m_db, both, kSe, "Ny", true).empty());
    EXPECT_EQ(Besked("0101801111"), "Ny");
    // The new text goes on its own line after the old one. The employee who had no message got
    // just "Ny", with no empty line before it.
    EXPECT_EQ(Besked("0101802222"), "Tidligere\r\nNy");

    EXPECT_TRUE(besked::ApplyToEmployees(&m_db, both, kSe, "Kun denne", false).empty());
    EXPECT_EQ(Besked("0101801111"), "Kun denne");
    EXPECT_EQ(Besked("0101802222"), "Kun denne");
}

TEST_F(BeskedTilFlereTest, AnEmployeeWithoutCurrentRowIsSkippedAndNamed)
{
    Add("0101801111", "");
    Add("0101803333", "");
    m_messages.Expect("Beskeden kunne ikke gives til disse medarbejdere:\n01 01 80-2222");
    std::vector<VistAnsat> viste = Viste({"0101801111", "0101802222", "0101803333"});
    // The returned list has the plain numbers, while the message shows them as "01 01 80-2222".
    const auto skipped = besked::ApplyToEmployees(&m_db, viste, kSe, "Hej", false);
    ASSERT_EQ(skipped, std::vector<std::string>{"0101802222"});
    // This employee comes after the skipped one in the list, so one failure must not stop the
    // rest.
    EXPECT_EQ(Besked("0101803333"), "Hej");
    EXPECT_NE(besked::SkippedMessage(skipped).find("01 01 80-2222"), std::string::npos);
}

TEST_F(BeskedTilFlereTest, AnEmployeeWhoseRowIsNoLongerHisCurrentOneIsSkippedAndNamedAsShown)
{
    struct Tilfaelde
    {
        const char* hvad;
        /// What another workstation does after the look, to the employee 0101801111.
        std::vector<std::pair<std::string, platform::db::Params>> imens;
        /// What the user is told of the employee shown; "" when he gets the message.
        std::string fortalt;
    };
    // A number nobody has, used as a resting place in the swap. Without it both rows would have
    // the same number for a moment, and the next update would move both of them.
    const std::string kMellem = "0101809999";
    // A changed name or message does not make the shown row someone else's, so the text is added
    // to the stored "B". After a swap the number belongs to another person, and after a delete and
    // insert it belongs to a new row; both are refused, with different messages.
    const Tilfaelde tilfaelde[] = {
        {"other fields changed: the message is added to what is stored",
         {{"update Medarbejdere set navn = 'Ny', besked = 'B' where cpr_nr = ?", {"0101801111"}}},
         ""},
        {"the numbers of the two employees swapped",
         {{"update Medarbejdere set cpr_nr = ? where cpr_nr = ?", {kMellem, "0101801111"}},
          {"update Medarbejdere set cpr_nr = ? where cpr_nr = ?", {"0101801111", "0101802222"}},
          {"update Medarbejdere set cpr_nr = ? where cpr_nr = ?", {"0101802222", kMellem}}},
         "ændret fra en anden arbejdsstation, efter de blev vist (CPR-nummeret kan være givet "
         "til en anden):\n01 01 80-1111  Navn 1111"},
        {"removed and made again under the same number",
         {{"delete from Medarbejdere where cpr_nr = ?", {"0101801111"}},
          {"insert into Medarbejdere (se_nr, cpr_nr, nyeste, bset, besked) values (?, ?, -1, 0, "
           "'')",
           {kSe, "0101801111"}}},
         "Beskeden kunne ikke gives til disse medarbejdere:\n01 01 80-1111"},
    };
    for (const Tilfaelde& t : tilfaelde)
    {
        SCOPED_TRACE(t.hvad);
        Add("0101801111", "");
        Add("0101802222", "");
        // Must be read before the changes below, as the difference between this look and the
        // stored rows is what is tested.
        std::vector<VistAnsat> vist = Viste({"0101801111"});
        for (const auto& [sql, params] : t.imens)
            Koer(sql, params);
        // Read after the changes, so it is the message of whoever has the number now.
        const std::string foer = Besked("0101801111");
        const bool givet = t.fortalt.empty();
        if (!givet)
            m_messages.Expect(t.fortalt);
        const auto skipped = besked::ApplyToEmployees(&m_db, vist, kSe, "Hej", true);
        EXPECT_TRUE(m_messages.AllShown());
        EXPECT_EQ(skipped.empty(), givet);
        if (givet)
            EXPECT_EQ(Besked("0101801111"), "B\r\nHej");
        else
        {
            // Neither the employee now under the number nor the one shown has the message.
            EXPECT_EQ(Besked("0101801111"), foer);
            // After the swap the employee who was shown has this number, so an empty message here
            // means he was not given it either.
            EXPECT_EQ(Besked("0101802222"), "");
        }
        // The cases share one database and use the same numbers, so the table is emptied before
        // the next round adds them again.
        Koer("delete from Medarbejdere", {});
    }
}

} // namespace
