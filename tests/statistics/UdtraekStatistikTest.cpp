/*
 * Checks how the extract lines of a statistics run are listed, chosen and stored, against a
 * database whose tables and one run the fixture sets up. A test writes pay lines, calls Load on a
 * CUdtraekStatistik, ticks entries in its own or company list by index and calls Store, then reads
 * the rows back by run id. Each further step uses a fresh object, so what it sees has come from
 * the database. The failure tests break one statement and check that the rows from before still
 * stand. The new-run tests go through CStatistikListe instead.
 */
#include "statistics/CStatistikListe.h"
#include "statistics/CUdtraekStatistik.h"

#include "common/TestSupport.h"
#include "data/MedarbejdereTestSupport.h"
#include "employees/CTaellevaerkTabel.h"
#include "employees/CTillaegFradragTabel.h"

#include "platform/Clock.h"
#include "platform/db/StepFailure.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

using platform::CDateTime;
using testsupport::kCpr;
using testsupport::kSeA;

namespace
{

class UdtraekStatistikTest : public testsupport::DatabaseTest
{
protected:
    void SetUp() override
    {
        CTillaegFradragTabel(&m_db).CreateTable();
        CTaellevaerkTabel(&m_db).CreateTable();
        CStatinfoTabel(&m_db).CreateTable();
        CStatrecTabel(&m_db).CreateTable();
        CStatudtrTabel(&m_db).CreateTable();
        m_run.se_nr = kSeA;
        m_run.aar = 2024;
        // Save gives back the id of the new row. It has to be kept in m_run, because the extracts
        // are tied to the run by it and ReadByRun looks them up with it.
        m_run.id = CStatinfoTabel(&m_db).Save(m_run, true);
    }

    // Writes one line for March 2024, inside the year of the run. The total is fixed at 100, so a
    // test varies only the quantity and the total-only flag. ASSERT_TRUE leaves only this helper,
    // which must therefore return void.
    void Linje(const std::string& cpr, int kode, const char* text, double antal, bool kunTotal)
    {
        CTillaegFradragData l;
        l.se_nr = kSeA;
        l.cpr_nr = cpr;
        l.kode = kode;
        l.text = text;
        l.antal = antal;
        l.bKunTotal = kunTotal;
        l.total = 100.0;
        l.startdato = CDateTime(2024, 3, 1);
        l.slutdato = CDateTime(2024, 3, 31);
        ASSERT_TRUE(CTillaegFradragTabel(&m_db).WriteRow(l, true));
    }

    // Turns each source into its text, with " *" added when it is chosen, so that one comparison
    // covers order, wording and choice together.
    static std::vector<std::string> Lines(const std::vector<CUdtraekKilde>& kilder)
    {
        std::vector<std::string> lines;
        for (const CUdtraekKilde& k : kilder)
            lines.push_back(k.Linje() + (k.valgt ? " *" : ""));
        return lines;
    }

    CStatinfoData m_run;
};

TEST_F(UdtraekStatistikTest, SourcesAreGroupedByTextAndStoredPerScope)
{
    // "Bonus" has a quantity on its second line only; "Kursus" is an addition of the
    // employee and a deduction of another employee.
    Linje(kCpr, 1, "Bonus", 0.0, true);
    Linje(kCpr, 1, "Bonus", 2.0, false);
    Linje(kCpr, 1, "Kursus", 0.0, true);
    Linje("0202802222", 2, "Kursus", 0.0, true);
    CTaellevaerkData taeller;
    taeller.se_nr = kSeA;
    taeller.navn = "Overtimer";
    ASSERT_TRUE(CTaellevaerkTabel(&m_db).WriteRow(taeller, true));

    CUdtraekStatistik udtraek(&m_db, m_run, kCpr, 36);
    udtraek.Load();
    // Nothing is stored for the run yet, and in that state the choice counts as shared by all.
    EXPECT_TRUE(udtraek.BrugTilAlle());
    using V = std::vector<std::string>;
    // These five come first in both lists and take indexes 0 to 4. The indexes used further down
    // follow from that: 5 is the bonus quantity, 6 the bonus amount, 7 "Kursus" and 8 the counter.
    const V fixed = {"Timer, normal timeløn", "ATP timer", "Fast løn", "Timeløn", "Akkordløn"};
    V egen = fixed;
    // One "Bonus" line with a quantity of 2 is enough to give the text both a quantity and an
    // amount entry. "Kursus" has no quantity on either line and gets the amount entry alone.
    for (const char* l : {"Tillæg, antal: Bonus", "Tillæg, beløb: Bonus", "Tillæg, beløb: Kursus",
                          "Tælleværk: Overtimer"})
        egen.push_back(l);
    EXPECT_EQ(Lines(udtraek.Egen()), egen);
    // In the company list the addition "Kursus" and the deduction "Kursus" meet in the
    // order of code and text and form one group, typed by its first line.
    V firma = fixed;
    for (const char* l : {"Tillæg, antal: Bonus", "Tillæg, beløb: Bonus", "Tillæg, beløb: Kursus",
                          "Tælleværk: Overtimer"})
        firma.push_back(l);
    EXPECT_EQ(Lines(udtraek.Firma()), firma);

    // Run-wide choice of the bonus amount.
    udtraek.Firma()[6].valgt = true;
    EXPECT_TRUE(udtraek.Store());
    // The employee's own choice: the bonus quantity and the counter.
    CUdtraekStatistik egenValg(&m_db, m_run, kCpr, 36);
    egenValg.Load();
    // The employee has no rows yet, so the run-wide choice shows through in the own list.
    EXPECT_EQ(Lines(egenValg.Egen())[6], "Tillæg, beløb: Bonus *");
    // With the flag off, Store writes the ticks of the own list under the employee's number and
    // leaves the run-wide row alone. Index 6 arrived ticked from the run-wide choice and has to be
    // unticked here.
    egenValg.SetBrugTilAlle(false);
    egenValg.Egen()[6].valgt = false;
    egenValg.Egen()[5].valgt = true;
    egenValg.Egen()[8].valgt = true;
    EXPECT_TRUE(egenValg.Store());

    CStatudtrTabel tabel(&m_db);
    auto rows = tabel.ReadByRun(m_run.id);
    // One run-wide row with an empty cprnr plus two own rows makes three. The checks by index rely
    // on ReadByRun giving the run-wide row first, then the quantity, then the counter.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].cprnr, "");
    EXPECT_TRUE(rows[0].udtrbeloeb);
    EXPECT_EQ(rows[1].cprnr, kCpr);
    EXPECT_FALSE(rows[1].udtrbeloeb);
    EXPECT_EQ(rows[2].type, CStatudtrData::kTaeller);
    EXPECT_GT(rows[2].taeldefid, 0);

    // Ticking "Brug udtræk til alle": the employee's choices become the run-wide extract,
    // the own rows go and the unchosen run-wide row too.
    CUdtraekStatistik alle(&m_db, m_run, kCpr, 36);
    alle.Load();
    // The employee's own rows are what turns the flag off on loading.
    EXPECT_FALSE(alle.BrugTilAlle());
    alle.SetBrugTilAlle(true);
    EXPECT_TRUE(alle.Store());
    rows = tabel.ReadByRun(m_run.id);
    ASSERT_EQ(rows.size(), 2u);
    for (const CStatudtrData& row : rows)
        EXPECT_EQ(row.cprnr, "");
    // The first row is now the bonus quantity. Were the old run-wide amount still there, this
    // would be true and the count would be 3.
    EXPECT_FALSE(rows[0].udtrbeloeb);
}

// Store replaces a choice by deleting first and inserting afterwards. If the delete were not
// undone when the insert fails, the run would be left with no extract at all.
TEST_F(UdtraekStatistikTest, AStoreThatFailsHalfWayChangesNothing)
{
    Linje(kCpr, 1, "Bonus", 2.0, false);
    CUdtraekStatistik udtraek(&m_db, m_run, kCpr, 36);
    udtraek.Load();
    // Index 0 is the first fixed line. Index 5, used for the replacement, is the first entry after
    // the five fixed ones and exists only because of the "Bonus" line above.
    udtraek.Firma()[0].valgt = true;
    ASSERT_TRUE(udtraek.Store());

    // Another choice replaces it: the old row is deleted, then the new one cannot be added.
    CUdtraekStatistik igen(&m_db, m_run, kCpr, 36);
    igen.Load();
    igen.Firma()[0].valgt = false;
    igen.Firma()[5].valgt = true;
    // Set up only now, since the first Store needs its insert to succeed.
    testsupport::FailOn(m_db, "Statudtr", "INSERT");
    m_messages.Expect("Udtrækket kunne ikke gemmes. Intet er ændret.");
    EXPECT_FALSE(igen.Store());
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_EQ(m_messages.Shown().size(), 1u);
    const auto rows = CStatudtrTabel(&m_db).ReadByRun(m_run.id);
    ASSERT_EQ(rows.size(), 1u);
    // The first object still holds the choice it stored, so it serves as the expected value.
    EXPECT_EQ(rows[0].type, udtraek.Firma()[0].type);
    EXPECT_EQ(rows[0].tekst, udtraek.Firma()[0].tekst);
}

TEST_F(UdtraekStatistikTest, ANewRunWhoseLinesCannotBeReadIsNotStored)
{
    Linje(kCpr, 1, "Ferietillæg 1%", 0.0, true);
    CStatistikListe liste(&m_db, kSeA);
    liste.LoadRuns();
    // SetUp has already stored a run, so the test compares with counts taken beforehand and not
    // with zero.
    const std::size_t foer = liste.Runs().size();
    const long extractsFoer = testsupport::CountRows(m_db, "Statudtr");
    {
        // The inner block limits the fault to NewRun, so the counts below are read without it.
        testsupport::CFejlendeSql fejl(m_db.GetDatabase().Handle(), "and kode = ?");
        m_messages.Expect("Den nye statistik kunne ikke gemmes. Intet er gemt.\n\n");
        // On success NewRun returns the index of the new run, as the next test shows with 0; -1
        // means that nothing was made.
        EXPECT_EQ(liste.NewRun(), -1);
    }
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_EQ(m_messages.Shown().size(), 1u);
    // The run and its extracts are one change: none of it stands.
    EXPECT_EQ(liste.Runs().size(), foer);
    EXPECT_EQ(testsupport::CountRows(m_db, "Statinfo"), static_cast<long>(foer));
    EXPECT_EQ(testsupport::CountRows(m_db, "Statudtr"), extractsFoer);
}

TEST_F(UdtraekStatistikTest, ANewRunIsAStrukturOfLastYearWithTheDefaultExtracts)
{
    // The year of the run comes from the clock: March 2025 gives a run for 2024.
    platform::clock::Set(CDateTime(2025, 3, 5));
    Linje(kCpr, 1, "Ferietillæg 1%", 0.0, true);
    Linje("0202802222", 1, "Ferietillæg 1%", 0.0, true);
    // "Bonus" is there to be left out: the two supplement rows and six fixed ones already make up
    // the 8 expected below.
    Linje(kCpr, 1, "Bonus", 0.0, true);
    CStatistikListe liste(&m_db, kSeA);
    liste.LoadRuns();
    ASSERT_EQ(liste.NewRun(), 0);
    const CStatinfoData& run = liste.Runs()[0];
    EXPECT_EQ(CStatistikListe::GetRunText(run), "Struktur-statistik 2024");
    const auto rows = CStatudtrTabel(&m_db).ReadByRun(run.id);
    // Two holiday supplement lines and the six fixed definitions.
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(),
                            [](const CStatudtrData& d) { return d.felt == 25; }),
              2);
    platform::clock::Reset();

    CStatinfoData k = run;
    k.type = 1;
    // The quarter counts from zero, so 2 is written as "3. kvartal". The text is made from a copy,
    // which leaves the listed run unchanged.
    k.kvt = 2;
    EXPECT_EQ(CStatistikListe::GetRunText(k), "Konjunktur-statistik 2024 3. kvartal");

    // A run without values is deleted after one question.
    m_messages.Expect("Slet Struktur-statistik 2024?", platform::ui::Answer::Yes);
    EXPECT_TRUE(liste.AskAndDeleteRun(0));
    EXPECT_TRUE(CStatudtrTabel(&m_db).ReadByRun(run.id).empty());
}

} // namespace

// Runs each of four database errors at each of three points of Store. Every round must end with
// the first stored row intact, because the next round starts from it.
TEST_F(UdtraekStatistikTest, AFailedStoreOfTheChoicesNamesItsCauseAndChangesNothing)
{
    Linje(kCpr, 1, "Bonus", 2.0, false);
    CUdtraekStatistik udtraek(&m_db, m_run, kCpr, 36);
    udtraek.Load();
    udtraek.Firma()[0].valgt = true;
    ASSERT_TRUE(udtraek.Store());
    const std::pair<int, const char*> aarsager[] = {
        {SQLITE_IOERR, "Disken med databasen meldte en fejl"},
        {SQLITE_FULL, "Disken med databasen er fuld"},
        {SQLITE_BUSY, "En anden arbejdsstation skriver i databasen"},
        {SQLITE_CORRUPT, "Databasefilen er beskadiget"},
    };
    for (const auto& [kode, tekst] : aarsager)
        for (const char* hvor : {"delete from", "insert", "COMMIT"})
        {
            SCOPED_TRACE(std::string(hvor) + " " + tekst);
            // A new object per round takes its ticks from the database, not from the attempt that
            // has just failed.
            CUdtraekStatistik igen(&m_db, m_run, kCpr, 36);
            igen.Load();
            igen.Firma()[0].valgt = false;
            igen.Firma()[5].valgt = true;
            m_messages.Expect(tekst);
            {
                // The fault is confined to this block, so that ReadByRun below is not hit by it.
                platform::db::CPlannedStepFailure fejl({hvor, "", kode, 1, 1});
                EXPECT_FALSE(igen.Store());
            }
            EXPECT_TRUE(m_messages.AllShown());
            const auto rows = CStatudtrTabel(&m_db).ReadByRun(m_run.id);
            ASSERT_EQ(rows.size(), 1u);
            EXPECT_EQ(rows[0].tekst, udtraek.Firma()[0].tekst);
            EXPECT_EQ(rows[0].type, udtraek.Firma()[0].type);
        }
    // Messages add up over the rounds: 4 errors at 3 points, one message each, make 12.
    EXPECT_EQ(m_messages.Shown().size(), 12u);
}
