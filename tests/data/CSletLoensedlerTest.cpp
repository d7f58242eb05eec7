/*
 * Exercises the bulk deletion of payslips that ended before a cut-off date, against a small
 * database the fixture fills afresh for each test. A run is expected to remind about a backup, ask
 * twice, have the views closed, and then delete as a unit. Employees whose newest payslip in a
 * company ended before the cut-off go whole from that company; the others lose just their older
 * rows. The tests queue the expected messages first, run the deletion, then compare row counts
 * with the state before it.
 */
#include "MedarbejdereTestSupport.h"

#include "app/Tabelregistrering.h"
#include "data/CMedarbejderTabeller.h"
#include "data/CMedarbejdereExtraTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "data/CSletLoensedler.h"
#include "data/Numre.h"

#include "platform/Clock.h"
#include "platform/db/StepFailure.h"
#include "platform/db/Aendring.h"

#include <gtest/gtest.h>
#include <map>
#include <sqlite3.h>

using platform::CDateTime;
using platform::ui::Answer;
using testsupport::CountRows;
using testsupport::kSeA;
using testsupport::kSeB;
namespace db = platform::db;

namespace
{

const std::string kCprA = "0101801235"; // newest payslip after the cut-off
const std::string kCprB = "0202802222"; // newest payslip before the cut-off in company A
const std::string kCprC = "0303803333"; // rows without an end date
// The boundary is exclusive: a payslip ending 30 November 2020 goes, one ending on this day stays.
const CDateTime kSkaering(2020, 12, 1);

// The rows sit on both sides of each limit, and the numbers in the expected texts are counted from
// them. A payslip added to the constructor changes the "4 of 9" in ExpectQuestions and the counts
// in the tests.
class SletLoensedlerTest : public testsupport::DatabaseTest
{
protected:
    SletLoensedlerTest()
    {
        const platform::db::CAendring aendringsnavn("SletLoensedlerTest::SletLoensedlerTest", platform::db::kUdenSkaerm);
        app::RegistrerTabeller();
        // The clock is set through a free function, not a member, so the setting would outlast
        // this fixture if the destructor did not reset it.
        platform::clock::Set(CDateTime(2026, 12, 14));
        EXPECT_EQ(CMedarbejdereTabel(&m_db).CreateTable(), 1);
        EXPECT_EQ(CMedarbejdereExtraTabel(&m_db).CreateTable(), 1);
        auto fields = testsupport::TextFields({"cpr_nr", "se_nr"});
        fields.push_back({"slutdato", db::dbDate, 8, db::dbFixedField});
        testsupport::CreateFixtureTable(m_db, "Tillaeg_fradrag", fields);
        // With no date column, a row here can't be picked by the cut-off; it goes only when its
        // employee goes whole.
        testsupport::CreateFixtureTable(m_db, "Skattekort",
                                        testsupport::TextFields({"cpr_nr", "se_nr"}));

        Payslip(kSeA, kCprA, false, CDateTime(2020, 10, 31));
        Payslip(kSeA, kCprA, false, CDateTime(2020, 11, 30));
        Payslip(kSeA, kCprA, false, kSkaering); // on the cut-off day: stays
        // This newest payslip ends after the cut-off, so A is kept and loses just the first two of
        // the four rows.
        Payslip(kSeA, kCprA, true, CDateTime(2021, 1, 31));
        Payslip(kSeA, kCprB, false, CDateTime(2020, 9, 30));
        Payslip(kSeA, kCprB, true, CDateTime(2020, 10, 31));
        // B's newest payslip here ends after the cut-off, so the same person is deleted in one
        // company and kept in the other.
        Payslip(kSeB, kCprB, true, CDateTime(2021, 1, 31));
        // A default CDateTime stands for no end date. Such rows must not count as early ones, and
        // C must not count as an employee without later payslips.
        Payslip(kSeA, kCprC, false, CDateTime());
        Payslip(kSeA, kCprC, true, CDateTime());

        // One line on each side of both limits: only the one ending 30 November 2020 lies after 1
        // January 1980 and before the cut-off, so three of the four remain.
        for (const CDateTime& slut : {CDateTime(1979, 6, 30), CDateTime(1980, 1, 1),
                                      CDateTime(2020, 11, 30), kSkaering})
            Execute("insert into Tillaeg_fradrag (cpr_nr, se_nr, slutdato) values (?, ?, ?)",
                    {kCprA, kSeA, slut});
        // By its date this line would stay; it disappears only because B is deleted whole in this
        // company.
        Execute("insert into Tillaeg_fradrag (cpr_nr, se_nr, slutdato) values (?, ?, ?)",
                {kCprB, kSeA, kSkaering});
        for (const std::string& se : {kSeA, kSeB})
            Execute("insert into Skattekort (cpr_nr, se_nr) values (?, ?)", {kCprB, se});
    }
    ~SletLoensedlerTest() override { platform::clock::Reset(); }

    // One payslip in both employee tables.
    void Payslip(const std::string& se, const std::string& cpr, bool nyeste,
                 const CDateTime& slut)
    {
        // The full-disk test calls this helper after the constructor's own CAendring has ended, so
        // it makes one itself.
        const platform::db::CAendring aendringsnavn("SletLoensedlerTest::Payslip", platform::db::kUdenSkaerm);
        EXPECT_TRUE(CMedarbejdereTabel(&m_db).Save(
            testsupport::MakeMedarbejder(se, cpr, nyeste, slut), true));
        CMedarbejdereExtraData extra;
        extra.se_nr = se;
        extra.cpr_nr = cpr;
        extra.nyeste = nyeste;
        extra.slutdato = slut;
        EXPECT_TRUE(CMedarbejdereExtraTabel(&m_db).Save(extra, true));
    }

    void Execute(const std::string& sql, const db::Params& params = {})
    {
        const platform::db::CAendring aendringsnavn("SletLoensedlerTest::Execute", platform::db::kUdenSkaerm);
        m_db.GetDatabase().Execute(sql, params);
    }

    // Rows per table and employee.
    std::map<std::string, long> Snapshot()
    {
        std::map<std::string, long> rows;
        for (const char* table :
             {"Medarbejdere", "MedarbejdereExtra", "Tillaeg_fradrag", "Skattekort"})
            for (const std::string& se : {kSeA, kSeB})
                for (const std::string& cpr : {kCprA, kCprB, kCprC})
                    rows[std::string(table) + se + cpr] =
                        CountRows(m_db, table, "cpr_nr = ? and se_nr = ?", {cpr, se});
        return rows;
    }

    long Rows(const char* table, const std::string& se, const std::string& cpr)
    {
        return CountRows(m_db, table, "cpr_nr = ? and se_nr = ?", {cpr, se});
    }

    // Queues the backup reminder and the questions in the order the run shows them. The second
    // question is queued only after a Yes, since a No ends the run there; otherwise AllShown would
    // wait for a message that never comes.
    void ExpectQuestions(Answer first, Answer second)
    {
        m_messages.Expect("tage backup af filen loendb.mdb");
        // B's newest payslip in company A ended before the cut-off: B goes whole there.
        const std::string spoergsmaal =
            "Slet 4 lønsedler ud af ialt 9?\n\n1 medarbejder har ingen lønseddel efter "
            "skæringsdatoen og slettes helt, med ferieregnskab, skattekort";
        m_messages.Expect(spoergsmaal, first);
        if (first == Answer::Yes)
            m_messages.Expect("Er du helt sikker?\n\n" + spoergsmaal, second);
    }
};

} // namespace

TEST_F(SletLoensedlerTest, DeletesOnlyWhatEndedBeforeTheCutOff)
{
    // The four are A's from October and November and B's two in company A; the one whole employee
    // is B there.
    EXPECT_EQ(CSletLoensedler(&m_db).Count(kSkaering).foer, 4);
    EXPECT_EQ(CSletLoensedler(&m_db).Count(kSkaering).heleMedarbejdere, 1);
    ExpectQuestions(Answer::Yes, Answer::Yes);
    m_messages.Expect("Sletningen lykkedes!");
    int closed = 0;
    EXPECT_TRUE(CSletLoensedler(&m_db).Run(kSkaering, [&] {
        // Views close before anything is gone.
        EXPECT_EQ(Rows("Medarbejdere", kSeA, kCprB), 2);
        ++closed;
        return true;
    }));
    EXPECT_EQ(closed, 1);

    // A keeps the payslip of the cut-off day and the newest; its older history goes.
    EXPECT_EQ(Rows("Medarbejdere", kSeA, kCprA), 2);
    EXPECT_EQ(Rows("MedarbejdereExtra", kSeA, kCprA), 2);
    EXPECT_EQ(CountRows(m_db, "Medarbejdere", "cpr_nr = ? and slutdato < ?", {kCprA, kSkaering}),
              0);
    // B's newest payslip in A ended before the cut-off: B is gone from company A only.
    for (const char* table : {"Medarbejdere", "MedarbejdereExtra", "Tillaeg_fradrag", "Skattekort"})
    {
        SCOPED_TRACE(table);
        EXPECT_EQ(Rows(table, kSeA, kCprB), 0);
    }
    EXPECT_EQ(Rows("Medarbejdere", kSeB, kCprB), 1);
    EXPECT_EQ(Rows("Skattekort", kSeB, kCprB), 1);
    // Rows without an end date stay.
    EXPECT_EQ(Rows("Medarbejdere", kSeA, kCprC), 2);
    EXPECT_EQ(Rows("MedarbejdereExtra", kSeA, kCprC), 2);
    // Lines up to 1 January 1980 and from the cut-off on stay.
    EXPECT_EQ(CountRows(m_db, "Tillaeg_fradrag", "cpr_nr = ?", {kCprA}), 3);
    EXPECT_EQ(CountRows(m_db, "Tillaeg_fradrag", "slutdato = ?", {CDateTime(2020, 11, 30)}), 0);
}

// The callback returns false in every case, but only the third gets as far as calling it.
TEST_F(SletLoensedlerTest, NoToEitherQuestionOrAViewThatStaysDeletesNothing)
{
    const auto before = Snapshot();
    struct Case
    {
        Answer first;
        Answer second;
        bool closes; // whether the views are asked to close
    };
    // Yes to both and a view that stays with its edits ("Annuller") deletes nothing either.
    for (const Case& c : {Case{Answer::No, Answer::No, false}, Case{Answer::Yes, Answer::No, false},
                          Case{Answer::Yes, Answer::Yes, true}})
    {
        ExpectQuestions(c.first, c.second);
        bool closed = false;
        EXPECT_FALSE(CSletLoensedler(&m_db).Run(kSkaering, [&] {
            closed = true;
            return false;
        }));
        EXPECT_EQ(closed, c.closes);
        EXPECT_TRUE(m_messages.AllShown());
    }
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(SletLoensedlerTest, NothingBeforeTheCutOffOnlySaysSo)
{
    m_messages.Expect("Der findes ingen lønsedler før den angivne skæringsdato");
    EXPECT_FALSE(CSletLoensedler(&m_db).Run(CDateTime(2020, 1, 1), {}));
    EXPECT_EQ(m_messages.Shown().size(), 1u);
}

// Each case makes a trigger that refuses one kind of delete. In the second, B's rows are deleted
// before A's line is refused, so equal snapshots show that the finished part was rolled back too.
TEST_F(SletLoensedlerTest, TheFirstFailureStopsTheRunToldOnceWithItsCauseAndChangesNothing)
{
    const struct
    {
        std::string fejl;
        std::string trigger;
    } cases[] = {
        // B, who goes whole, cannot be deleted.
        {"Medarbejderen med CPR-nr " + numre::FormatCprNr(kCprB)
             + " og SE-nr 11111111 kunne ikke slettes, og sletningen blev afbrudt. Intet er "
               "slettet.",
         "CREATE TRIGGER fejl BEFORE DELETE ON Skattekort BEGIN SELECT RAISE(ABORT, 'låst'); "
         "END"},
        // B goes; A's closed payslips cannot.
        {"Lønsedlerne i tabellen Tillaeg_fradrag kunne ikke slettes, og sletningen blev "
         "afbrudt. Intet er slettet.",
         "CREATE TRIGGER fejl BEFORE DELETE ON Tillaeg_fradrag WHEN old.cpr_nr = '" + kCprA
             + "' BEGIN SELECT RAISE(ABORT, 'låst'); END"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fejl);
        const auto before = Snapshot();
        Execute(c.trigger);
        ExpectQuestions(Answer::Yes, Answer::Yes);
        m_messages.Expect(c.fejl + "\n\nDatabasen meldte: låst.");
        // Read just before the run, so the check below covers this case's messages alone: the
        // reminder, two questions and the failure.
        const std::size_t shown = m_messages.Shown().size();
        EXPECT_FALSE(CSletLoensedler(&m_db).Run(kSkaering, {}));
        EXPECT_TRUE(m_messages.AllShown());
        // The questions and the one message; no statement shown.
        EXPECT_EQ(m_messages.Shown().size(), shown + 4);
        for (const std::string& besked : m_messages.Shown())
            EXPECT_EQ(besked.find("SQL"), std::string::npos) << besked;
        EXPECT_EQ(Snapshot(), before);
        // Both cases name their trigger the same, so the second could not be created while the
        // first exists.
        Execute("DROP TRIGGER fejl");
    }
}

TEST_F(SletLoensedlerTest, AFullDiskStopsTheRunAtTheFirstEmployeeAndIsToldOnce)
{
    // Three employees go whole: B, and two more whose newest payslip ended before the cut-off.
    for (const char* cpr : {"0404804444", "0505805555"})
        Payslip(kSeA, cpr, true, CDateTime(2020, 10, 31));
    const auto before = Snapshot();
    // The two extra employees are outside Snapshot, so the total for the table shows that their
    // payslips survived as well.
    const long medarbejdere = CountRows(m_db, "Medarbejdere");
    m_messages.Expect("tage backup af filen loendb.mdb");
    m_messages.Expect("3 medarbejdere har ingen lønseddel efter skæringsdatoen", Answer::Yes);
    m_messages.Expect("Er du helt sikker?", Answer::Yes);
    m_messages.Expect("kunne ikke slettes, og sletningen blev afbrudt. Intet er slettet.\n\n"
                      "Disken med databasen er fuld");
    {
        // The block limits the planned failure to the run, and FailedSteps is read while it is
        // still in force. A run that went on to the next employee would give more than one.
        db::CPlannedStepFailure fuld({"delete from", "", SQLITE_FULL});
        EXPECT_FALSE(CSletLoensedler(&m_db).Run(kSkaering, {}));
        // The first statement of the first employee, and no other.
        EXPECT_EQ(db::FailedSteps(), 1);
    }
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(CountRows(m_db, "Medarbejdere"), medarbejdere);
}
