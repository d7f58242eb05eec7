/*
 * Checks the reading of tax card files and their import into the database. The first tests hand
 * text straight to skattekortfil::Laes and look at the parsed cards and refused lines. The
 * fixture's tests write a file to the test folder, run CSkattekortImport on it with a chooser that
 * answers for the user, and read the stored cards back through CSkattekortTabel. Messages must be
 * announced with m_messages.Expect before the call that shows them. Failures are provoked by a
 * second SQLite connection, by a refused insert or by a planned read error, and the stored cards
 * must then be as they were.
 */
#include "data/MedarbejdereTestSupport.h"

#include "data/CMedarbejdereTabel.h"
#include "employees/CSkattekortTabel.h"
#include "taxreport/CSkattekortImport.h"
#include "taxreport/SkattekortFil.h"

#include "platform/FileIo.h"
#include "platform/db/StepFailure.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

using platform::CDateTime;

namespace
{
// The first line of a card file, 4 + 124 = 128 characters; the reader takes no cards from a file
// that lacks it or has it too short.
const std::string kHeader = "0607" + std::string(124, ' ');

/// A "0608" line of 156 characters.
std::string Card(const std::string& cpr, const std::string& dato, char type,
                 const std::string& frikort, const std::string& lbnr)
{
    // Fills positions 0-37: 4 + 10 + 8 + 8 + 8 characters. Each resize below pads with blanks up
    // to the next field, so the type lands at 46 and the percentage at 51-53 whatever stands
    // before them.
    std::string l = "0608" + cpr + "12345678" + std::string(8, ' ') + dato;
    l.resize(46, ' ');
    l += type;
    l.resize(51, ' ');
    l += " 38";
    l += frikort;                         // 54-62
    // Four amounts of nine characters each, at 63-98: day, week, 14 days and month. The blanks up
    // to 149 then put the seven digits of the running number at 149-155, which makes 156
    // characters.
    l += "      100" "      500" "     1000" "     2000";
    l.resize(149, ' ');
    l += lbnr;
    return l;
}

// Gives each test its own database and folder, and the helpers that import a file and read back
// what is stored.
class SkattekortImportTest : public testsupport::DatabaseTest
{
protected:
    // The employees' table as start-up brings it up: each card is read with its employee.
    SkattekortImportTest() { CMedarbejdereTabel(&m_db).CreateTable(); }

    // Runs one import from file to database. With take false the chooser leaves every offered card
    // unticked but still lets the import go on.
    bool Import(const std::string& content, bool take = true)
    {
        const auto path = m_folder.File("kort.txt");
        EXPECT_TRUE(platform::file::WriteAllReplacing(path, content));
        // Stands in for the dialog: the flags must be as many as the offered cards, one answer for
        // each, and the returned true means that the user went on.
        CSkattekortImport import(&m_db, [take](auto& cards, auto& flags) {
            flags.assign(cards.size(), take);
            return true;
        });
        const bool ok = import.Importer(path);
        // The counts are copied also when the import failed, so a test can check that a failed one
        // counted no new cards.
        m_taelling = import.GetTaelling();
        return ok;
    }
    // The stored cards of one employee in the company that Card writes, newest date first; empty
    // if the history cannot be opened.
    std::vector<CSkattekortData> Cards(const std::string& cpr)
    {
        std::vector<CSkattekortData> cards;
        CSkattekortTabel tabel(&m_db);
        if (tabel.OpenHistory("12345678", cpr))
        {
            CSkattekortData c;
            for (bool more = tabel.ReadCurrent(c); more; more = tabel.ReadNext(c))
                cards.push_back(c);
            tabel.Close();
        }
        return cards;
    }
    /// Cards of 1 February and 1 April 2026 with running number 3.
    void ToGamleKort()
    {
        CSkattekortTabel tabel(&m_db);
        tabel.CreateTable();
        CSkattekortData old;
        old.cpr_nr = "0101801235";
        old.se_nr = "12345678";
        old.type = 2;
        old.lbnr = 3;
        // The two dates lie on either side of 1 March, the date most imports here use, so a test
        // can tell which of them a new card removes.
        for (const CDateTime& d : {CDateTime(2026, 2, 1), CDateTime(2026, 4, 1)})
        {
            old.dato = d;
            ASSERT_TRUE(tabel.WriteCard(old, true));
        }
    }
    // Counts of the latest Import call; a test that runs several imports must check them in
    // between.
    CSkattekortImport::Taelling m_taelling;
};
} // namespace

TEST(SkattekortFil, ReadsCardsAndRefusesBadLines)
{
    // Lines 3 and 4 are 159 and 157 characters long.
    const std::string file = kHeader + "\r\n" +
                             Card("0101801235", "20260301", '2', "     5000", "0000005") + "\r\n" +
                             Card("0101801235", "20260301", '0', "        0", "0000006") +
                             "xxx\r\n" +
                             Card("0101801235", "20260301", '2', "     5000", "0000007") + "x\r\n" +
                             Card("01018012A5", "20260301", '2', "     5000", "0000005") + "\r\n" +
                             Card("0101801235", "20260231", '2', "     5000", "0000005") + "\r\n" +
                             Card("0101801235", "20260301", '2', "   50x00", "0000005") + "\r\n";
    // Of the six card lines two are read, one is passed over for its length and three are refused:
    // a letter in the CPR number, 31 February, and a letter in the amount.
    const auto r = skattekortfil::Laes(file);
    ASSERT_TRUE(r.gyldig);
    // The 157-character line is skipped; the 159-character one is read.
    ASSERT_EQ(r.kort.size(), 2u);
    EXPECT_EQ(r.kort[0].type, 2);
    EXPECT_DOUBLE_EQ(r.kort[0].traekpct, 38);
    EXPECT_DOUBLE_EQ(r.kort[0].frikort, 5000);
    EXPECT_DOUBLE_EQ(r.kort[0].md, 2000);
    EXPECT_DOUBLE_EQ(r.kort[0].lbnr, 5);
    EXPECT_EQ(r.kort[0].dato, CDateTime(2026, 3, 1));
    // The line itself says 38, but a card of type 0 is read with 55 percent.
    EXPECT_DOUBLE_EQ(r.kort[1].traekpct, 55); // type 0
    ASSERT_EQ(r.afviste.size(), 3u);
    // Line numbers count from 1 and include the header and the skipped line: header 1, good cards
    // 2 and 3, skipped 4, so the bad CPR number is on 5.
    EXPECT_EQ(r.afviste[0].linje, 5);
    // The right first four characters are not enough; a header line this short makes the whole
    // file invalid.
    EXPECT_FALSE(skattekortfil::Laes("0607 short\r\n").gyldig);
}

TEST(SkattekortFil, EveryFieldFromItsOwnPosition)
{
    // Every field holds a value no other field holds, and the characters that are not read
    // are digits too, so a field read from a shifted position changes or refuses the card.
    std::string l = "0608";
    l += "0101801235";  // 4-13 CPR number
    l += "87654321";    // 14-21 SE number
    l += "99999999";    // 22-29 not read
    l += "20260315";    // 30-37 date
    l += "88888888";    // 38-45 not read
    l += "3";           // 46 card type
    l += "7777";        // 47-50 not read
    l += "041";         // 51-53 withholding percentage
    l += "12345.678";   // 54-62 tax-free amount
    l += "   123.45";   // 63-71 per day
    l += "   617.25";   // 72-80 per week
    l += "  1234.55";   // 81-89 per 14 days
    l += "  2674.75";   // 90-98 per month
    // Positions 99-148, fifty characters that are not read, filled with digits for the same reason
    // as the other gaps.
    l += std::string(149 - 99, '6');
    l += "0000042";     // 149-155 running number
    ASSERT_EQ(l.size(), 156u);
    // Both accepted lengths, 156 and 159, must give the same card: the three extra characters come
    // after the last field and move nothing.
    for (const std::string& line : {l, l + "555"})
    {
        SCOPED_TRACE(line.size());
        const auto r = skattekortfil::Laes(kHeader + "\r\n" + line + "\r\n");
        // The reason is only looked up when the check fails, and then there is a refused line to
        // take it from.
        ASSERT_TRUE(r.afviste.empty()) << r.afviste[0].grund;
        ASSERT_EQ(r.kort.size(), 1u);
        const CSkattekortData& k = r.kort[0];
        EXPECT_EQ(k.cpr_nr, "0101801235");
        EXPECT_EQ(k.se_nr, "87654321");
        EXPECT_EQ(k.dato, CDateTime(2026, 3, 15));
        EXPECT_EQ(k.type, 3);
        EXPECT_DOUBLE_EQ(k.traekpct, 41);
        EXPECT_DOUBLE_EQ(k.frikort, 12345.678);
        EXPECT_DOUBLE_EQ(k.dag, 123.45);
        EXPECT_DOUBLE_EQ(k.uge, 617.25);
        EXPECT_DOUBLE_EQ(k._14dag, 1234.55);
        EXPECT_DOUBLE_EQ(k.md, 2674.75);
        EXPECT_DOUBLE_EQ(k.lbnr, 42);
    }
}

TEST_F(SkattekortImportTest, NewerRunningNumberReplacesOlderCards)
{
    ToGamleKort();
    m_messages.Expect("1 nye skattekort er oprettet");
    // The card of 1 March has number 5 against the stored 3, so it replaces the stored card of 1
    // April, which is later, and leaves the one of 1 February, which is earlier.
    ASSERT_TRUE(Import(kHeader + "\r\n" +
                       Card("0101801235", "20260301", '2', "     5000", "0000005") + "\r\n"));
    EXPECT_EQ(m_taelling.nye, 1);
    const auto cards = Cards("0101801235");
    // Still two cards: one was added and one deleted.
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0].dato, CDateTime(2026, 3, 1));
    EXPECT_EQ(cards[1].dato, CDateTime(2026, 2, 1));

    // The same file again: identical, nothing offered.
    m_messages.Expect("1 skattekort er identiske");
    ASSERT_TRUE(Import(kHeader + "\r\n" +
                       Card("0101801235", "20260301", '2', "     5000", "0000005") + "\r\n"));
    EXPECT_EQ(m_taelling.identiske, 1);
}

TEST_F(SkattekortImportTest, BadLineDeletesNothingAndIsListed)
{
    CSkattekortTabel tabel(&m_db);
    tabel.CreateTable();
    CSkattekortData old;
    old.cpr_nr = "0101801235";
    old.se_nr = "12345678";
    old.dato = CDateTime(2026, 4, 1);
    ASSERT_TRUE(tabel.WriteCard(old, true));
    m_messages.Expect("1 linier blev afvist");
    // A refused line does not make the import fail: it returns true, and the refusal is seen in
    // the message and the count.
    ASSERT_TRUE(Import(kHeader + "\r\n" +
                       Card("01018012A5", "20260301", '2', "     5000", "0000005") + "\r\n"));
    EXPECT_EQ(Cards("0101801235").size(), 1u);
    EXPECT_EQ(m_taelling.afviste, 1);
}

TEST_F(SkattekortImportTest, MissingFileOrHeaderIsAnError)
{
    // No chooser is given, since a file that cannot be opened must be refused before there is
    // anything to choose.
    CSkattekortImport import(&m_db, {});
    m_messages.Expect("kunne ikke åbnes");
    EXPECT_FALSE(import.Importer(m_folder.File("mangler.txt")));
    m_messages.Expect("Filen indeholder ikke skattekort");
    EXPECT_FALSE(Import("noget andet\r\n"));
}

TEST_F(SkattekortImportTest, FailedWriteChangesNothingAndSaysWhy)
{
    ToGamleKort();
    const std::string fil =
        kHeader + "\r\n" + Card("0101801235", "20260301", '2', "     5000", "0000005") + "\r\n";

    // Another copy of the program holds the write lock.
    sqlite3* other = nullptr;
    // A separate connection to the same database file. BEGIN IMMEDIATE takes SQLite's write lock
    // at once, without changing a row, so the import can still read but not write.
    ASSERT_EQ(sqlite3_open(m_folder.File("loendb.mdb").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // Keeps the wait for the lock short; the import is meant to give up here.
    m_db.GetDatabase().SetBusyTimeout(50);
    m_messages.Expect("Skattekortene kunne ikke gemmes, og intet er ændret.\n\nEn anden "
                      "arbejdsstation skriver i databasen");
    EXPECT_FALSE(Import(fil));
    // The lock must be released before the next part, which has to get as far as the insert to
    // test its failure.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(Cards("0101801235").size(), 2u);

    // The engine refuses the new card: the card it would replace stays.
    testsupport::FailOn(m_db, "Skattekort", "INSERT");
    m_messages.Expect("Skattekortene kunne ikke gemmes, og intet er ændret.\n\nSE-nr: ");
    EXPECT_FALSE(Import(fil));
    const auto cards = Cards("0101801235");
    ASSERT_EQ(cards.size(), 2u);
    // The import deletes the card of 1 April to make room for the new one. Finding it here shows
    // that the delete was undone together with the refused insert.
    EXPECT_EQ(cards[0].dato, CDateTime(2026, 4, 1));
    EXPECT_EQ(m_taelling.nye, 0);
}

TEST_F(SkattekortImportTest, ACardWhoseStoredCardsCannotBeReadIsLeftOutAndNamed)
{
    ToGamleKort();
    // The first card's date has a stored card; its running number would delete both stored
    // cards were it taken for a new one.
    const std::string fil =
        kHeader + "\r\n" + Card("0101801235", "20260201", '2', "     5000", "0000005") +
        "\r\n" + Card("0202802222", "20260301", '2', "     5000", "0000005") + "\r\n";
    m_messages.Expect("1 nye skattekort er oprettet i Mirvandtal");
    {
        // Fails the look-up of a stored card by date for this CPR number only. The block limits
        // the failure to the import, so that the reads further down work again.
        platform::db::CPlannedStepFailure fejl({"and dato = ?", "0101801235", SQLITE_IOERR});
        ASSERT_TRUE(Import(fil));
        // Proves that the planned failure was met; if the statement's text changed, the test would
        // otherwise pass without testing anything.
        EXPECT_GT(platform::db::FailedSteps(), 0);
    }
    ASSERT_TRUE(m_messages.AllShown());
    const std::string& summary = m_messages.Shown().back();
    EXPECT_NE(summary.find("Filen indeholdt 2 skattekort"), std::string::npos) << summary;
    EXPECT_NE(summary.find("Disse skattekort kunne ikke læses og er ikke indlæst:\nSE-nr: "),
              std::string::npos)
        << summary;
    const std::string cause = "Disken med databasen meldte en fejl.";
    ASSERT_NE(summary.find(cause), std::string::npos) << summary;
    // First and last find are the same place: the cause is told once.
    EXPECT_EQ(summary.find(cause), summary.rfind(cause));
    EXPECT_EQ(m_taelling.ikkeLaest, 1);
    EXPECT_EQ(m_taelling.nye, 1);

    const auto cards = Cards("0101801235");
    ASSERT_EQ(cards.size(), 2u);
    for (const CSkattekortData& card : cards)
    {
        // Running number 3 and no tax-free amount are the values of the old cards; the file's card
        // would have brought 5 and 5000.
        EXPECT_EQ(card.lbnr, 3);
        EXPECT_EQ(card.frikort, 0);
    }
    // The second card is stored although the first was left out: one unreadable card does not stop
    // the others.
    EXPECT_EQ(Cards("0202802222").size(), 1u);
}

TEST_F(SkattekortImportTest, AnEmployeeWhosePayRowCannotBeReadGetsNoCard)
{
    CMedarbejderData m = testsupport::MakeMedarbejder("12345678", "0202802222", true);
    // This employee has a current pay row, unlike those in the tests above, so storing the card
    // must also read and update that row.
    ASSERT_TRUE(CMedarbejdereTabel(&m_db).Save(m, true));
    // The stored card would leave the pay row with the old card.
    m_messages.Expect("Skattekortene kunne ikke gemmes, og intet er ændret.\n\nSE-nr: ");
    {
        // The read when the cards are compared (its two steps) goes well; the one in the
        // store fails.
        platform::db::CPlannedStepFailure fejl({"nyeste = -1", "0202802222", SQLITE_IOERR, 3});
        EXPECT_FALSE(Import(kHeader + "\r\n" +
                            Card("0202802222", "20260301", '2', "     5000", "0000005") +
                            "\r\n"));
    }
    ASSERT_TRUE(m_messages.AllShown());
    const std::string& shown = m_messages.Shown().back();
    EXPECT_NE(shown.find("Disken med databasen meldte en fejl."), std::string::npos) << shown;
    // One message in all: the failure is not followed by a summary of imported cards.
    EXPECT_EQ(m_messages.Shown().size(), 1u);
    EXPECT_TRUE(Cards("0202802222").empty());
}
