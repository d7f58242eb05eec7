/*
 * Checks how the statistics page turns its fields into rows of the Statistik table, and how it
 * reacts when a store cannot be done. A test loads a period into the fields, edits them as a user
 * would, saves, and then reads the table again to compare. The page remembers the row it loaded or
 * last stored, so the order of Load, edit and Save decides whether a save inserts, updates,
 * deletes or refuses. Selection fields hold list positions, not stored values: job status position
 * 3 is stored as 9, 1 as 3 and 0 as 1. Messages are announced to the fixture before the save that
 * is to show them.
 */
#include "statistics/CStatistikSide.h"

#include "data/CLoenDatabase.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "data/MedarbejdereTestSupport.h"
#include "platform/db/Aendring.h"

#include <gtest/gtest.h>

#include <functional>

using platform::CDateTime;
using testsupport::kCpr;
using testsupport::kSeA;

namespace
{

class StatistikSideTest : public testsupport::DatabaseTest
{
protected:
    // Builds a period that ends on the last day of the month in 2024. Periode(3) ends on 31 March,
    // and its statistics row is expected on the first day, 1 March.
    CMedarbejderData Periode(int month)
    {
        return testsupport::MakeMedarbejder(kSeA, kCpr, true,
                                            CDateTime(2024, month, CDateTime::DaysInMonth(2024, month)));
    }

    // Reads from the database at each call, so a test sees what was stored and not what the page
    // remembers.
    std::vector<CStatistikData> Rows() { return m_statistik.ReadAllRows(kSeA, kCpr); }

    // The base class, which holds m_db, is constructed first, so its address can be used here.
    CStatistikTabel m_statistik{&m_db};
};

// Follows one employee through March and April: a first row, a change of it, a differing April
// row, and the removal of that row when it repeats March.
TEST_F(StatistikSideTest, ChangesBecomeRowsOfTheirPeriodAndRepeatsGo)
{
    CStatistikSide side(&m_db);
    CStatistikSideFelter f;
    const CMedarbejderData marts = Periode(3);
    side.Load(marts, true, 1, f);
    // An id of -1 means that no stored row lies behind the fields, so the save below has to insert
    // one.
    EXPECT_EQ(side.Loaded().id, -1);
    f.vilkaar = 0;
    // The field holds the code followed by its text; the row is to get the code alone, "512010".
    f.disco08 = "512010  Kok";
    f.jobstatus = 3;
    f.normaluge = "37";
    f.feriedageaar = "25";
    f.saerligf = 0;
    side.Save(marts, f);
    auto rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].dato, CDateTime(2024, 3, 1));
    EXPECT_EQ(rows[0].disco08, "512010");
    EXPECT_EQ(rows[0].jobstatus, 9);
    // List position 0 of the special allowance is stored as 1.0 percent.
    EXPECT_EQ(rows[0].saerligfpct, 1.0);

    // A second save in the same period must change the row in place. Position 1 is stored as 3,
    // and the row count stays at 1.
    f.jobstatus = 1;
    side.Save(marts, f);
    rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].jobstatus, 3);

    const CMedarbejderData april = Periode(4);
    side.Load(april, true, 2, f);
    // April has no row of its own, so the page shows what is in force from March: the stored 3
    // comes back as position 1.
    EXPECT_EQ(f.jobstatus, 1);
    // April now differs from March, 9 against 3, so it needs a row of its own dated 1 April while
    // March's row stays.
    f.jobstatus = 3;
    side.Save(april, f);
    rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].dato, CDateTime(2024, 4, 1));

    // Back to March's value, April's row would say nothing new. The save deletes it, and March's
    // row alone covers both months.
    f.jobstatus = 1;
    side.Save(april, f);
    rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].dato, CDateTime(2024, 3, 1));
}

TEST_F(StatistikSideTest, IncompleteFieldsDeleteOnlyTheRowOfThisPeriod)
{
    CStatistikSide side(&m_db);
    CStatistikSideFelter f;
    const CMedarbejderData marts = Periode(3);
    side.Load(marts, true, 1, f);
    f.vilkaar = 1;
    f.disco08 = "512010";
    f.jobstatus = 0;
    // Typed freely instead of chosen from the list; the comma is the decimal sign and the percent
    // sign is accepted.
    f.saerligfTekst = "2,5 %";
    side.Save(marts, f);
    ASSERT_EQ(Rows().size(), 1u);
    EXPECT_EQ(Rows()[0].saerligfpct, 2.5);

    const CMedarbejderData april = Periode(4);
    side.Load(april, true, 2, f);
    // No list position matches 2.5 percent, so the position is -1 and the value is shown as text
    // with two decimals.
    EXPECT_EQ(f.saerligf, -1);
    EXPECT_EQ(f.saerligfTekst, "2,50 %");
    // The code is required, so April's fields are incomplete. The row shown is March's, though,
    // and a save in April must not delete it.
    f.disco08.clear();
    side.Save(april, f);
    EXPECT_EQ(Rows().size(), 1u);

    // With March loaded the row is the period's own, and the same emptied code now deletes it.
    side.Load(marts, true, 2, f);
    f.disco08.clear();
    side.Save(marts, f);
    EXPECT_TRUE(Rows().empty());
}

TEST_F(StatistikSideTest, ATypedAllowanceThatIsNoPercentageIsRefusedAndTheRowKeepsItsValue)
{
    // "1.5" is no Danish percentage (a point stands only before three digits): it was read
    // as 15. Such a text is refused where typed, named, and the row keeps 2,5.
    CStatistikSide side(&m_db);
    CStatistikSideFelter f;
    const CMedarbejderData marts = Periode(3);
    side.Load(marts, true, 1, f);
    f.vilkaar = 1;
    f.disco08 = "512010";
    f.jobstatus = 3;
    f.saerligfTekst = "2,5 %";
    EXPECT_EQ(CStatistikSide::SaerligfFejl(f), std::nullopt);
    side.Save(marts, f);
    ASSERT_EQ(Rows().size(), 1u);
    // Each text is tried after a fresh Load, so no refused text is carried into the next round.
    for (const char* tekst : {"1.5", "150 %", "abc"})
    {
        SCOPED_TRACE(tekst);
        side.Load(marts, true, 1, f);
        // Position -1 says that the typed text counts and not a choice from the list.
        f.saerligf = -1;
        f.saerligfTekst = tekst;
        const auto fejl = CStatistikSide::SaerligfFejl(f);
        ASSERT_TRUE(fejl.has_value());
        // Searching backwards from position 0 finds the text just at the very start, so this tests
        // that the message begins with the field's label.
        EXPECT_EQ(fejl->rfind("Særlig feriegodtgørelse (%): ", 0), 0u) << *fejl;
        // Saved in spite of the refusal, to show that even then the row neither loses its 2.5 nor
        // takes a misread value.
        side.Save(marts, f);
        ASSERT_EQ(Rows().size(), 1u);
        EXPECT_EQ(Rows()[0].saerligfpct, 2.5);
    }
}

TEST_F(StatistikSideTest, IncompleteEditsAreAChangeThatNamesWhatItLacks)
{
    CStatistikSide side(&m_db);
    const CMedarbejderData marts = Periode(3);
    struct Case
    {
        const char* what;
        std::function<void(CStatistikSideFelter&)> edit;
        std::string mangler;
    };
    // Each case names an edit and the missing fields expected from it. An empty list also means
    // that the edit does not count as a change, which the loop uses as its expected answer.
    const Case cases[] = {
        {"nothing typed", [](CStatistikSideFelter&) {}, ""},
        // The production-unit number comes from the eIndkomst page as well.
        {"P-number alone", [](CStatistikSideFelter& f) { f.arbejdssted = "1012345678"; }, ""},
        {"hours alone", [](CStatistikSideFelter& f) { f.normaluge = "30"; },
         "Ansættelsesvilkår, Arbejdsfunktion (DISCO-kode) og Jobstatus"},
        {"job status missing",
         [](CStatistikSideFelter& f) {
             f.vilkaar = 0;
             f.disco08 = "512010  Kok";
         },
         "Jobstatus"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        CStatistikSideFelter f;
        side.Load(marts, true, 1, f);
        c.edit(f);
        EXPECT_EQ(side.HarAendringer(marts, f), !c.mangler.empty());
        EXPECT_EQ(side.Mangler(marts, f), c.mangler);
        // Save answers true for incomplete fields as well, and yet no row appears. A caller that
        // must warn the user has to ask Mangler, not rely on this result.
        EXPECT_TRUE(side.Save(marts, f));
        EXPECT_TRUE(Rows().empty());
    }

    // Before 2008 the workplace code is required, and before 2010 the older DISCO code.
    CStatistikSideFelter f;
    // May 2007 lies before both limits, so both of the older codes are required here.
    const CMedarbejderData gammel =
        testsupport::MakeMedarbejder(kSeA, kCpr, true, CDateTime(2007, 5, 31));
    side.Load(gammel, true, 1, f);
    f.vilkaar = 0;
    f.jobstatus = 3;
    // Employment terms and job status were just filled in, so the text names the two fields still
    // missing, joined by "og", and goes on with an explanation.
    EXPECT_EQ(side.Mangler(gammel, f),
              "Danmarks Statistiks arbejdsstedskode og Arbejdsfunktion (DISCO-kode). Indtil 2009");

    // An emptied field of the period's own row is the row's deletion, no lack.
    f = {};
    side.Load(marts, true, 1, f);
    f.vilkaar = 0;
    f.disco08 = "512010";
    f.jobstatus = 3;
    ASSERT_TRUE(side.Save(marts, f));
    side.Load(marts, true, 1, f);
    // Position -1 is no choice. Since March has its own stored row, this is a change with nothing
    // lacking, unlike the same gap in a period without a row.
    f.jobstatus = -1;
    EXPECT_TRUE(side.HarAendringer(marts, f));
    EXPECT_EQ(side.Mangler(marts, f), "");
}

TEST_F(StatistikSideTest, ModesFollowThePeriodAndTheWarningIsDueOnce)
{
    CStatistikSide side(&m_db);
    CStatistikSideFelter f;
    CMedarbejderData gammel = testsupport::MakeMedarbejder(kSeA, kCpr, true, CDateTime(2007, 5, 31));
    side.Load(gammel, true, 3, f);
    EXPECT_TRUE(side.ArbejdsstedMode());
    EXPECT_TRUE(side.GammelDiscoMode());
    EXPECT_FALSE(side.StoreBededagMode());
    // TakeWarning answers and clears in one call, so the second call is false although nothing was
    // loaded in between.
    EXPECT_TRUE(side.TakeWarning());
    EXPECT_FALSE(side.TakeWarning());

    // The same page object is loaded again; the modes must be worked out anew from June 2024 and
    // not stay as 2007 left them.
    side.Load(Periode(6), true, 1, f);
    EXPECT_FALSE(side.ArbejdsstedMode());
    EXPECT_TRUE(side.StoreBededagMode());
    EXPECT_FALSE(side.TakeWarning());
}

TEST_F(StatistikSideTest, AFailedStoreChangesNothingAndCanBeTriedAgain)
{
    CStatistikSide side(&m_db);
    CStatistikSideFelter f;
    const CMedarbejderData marts = Periode(3);
    side.Load(marts, true, 1, f);
    // Fields straight from Load must not count as edited, or closing an untouched page would look
    // like a change.
    EXPECT_FALSE(side.HarAendringer(marts, f));
    f.vilkaar = 1;
    f.disco08 = "512010";
    f.jobstatus = 3;
    EXPECT_TRUE(side.HarAendringer(marts, f));

    // Makes inserts into Statistik fail through a trigger, which is dropped by name further down.
    testsupport::FailOn(m_db, "Statistik", "INSERT");
    // Told once, with the engine's cause.
    m_messages.Expect("Statistik-oplysningerne kunne ikke gemmes. Intet er gemt.\n\nDatabasen",
                      platform::ui::Answer::Ok);
    EXPECT_FALSE(side.Save(marts, f));
    EXPECT_TRUE(Rows().empty());
    // The page must not believe in a row that was never stored: the id is still -1 and the fields
    // still count as changed, which is what makes a second try possible.
    EXPECT_EQ(side.Loaded().id, -1);
    EXPECT_TRUE(side.HarAendringer(marts, f));

    {
        // Direct writes to the database are wrapped in a change of their own; the braces end it
        // before the page saves again.
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        m_db.GetDatabase().Execute("DROP TRIGGER fail_Statistik_INSERT");
    }
    // The same fields are saved without a new Load, so the typing survived the failure.
    EXPECT_TRUE(side.Save(marts, f));
    ASSERT_EQ(Rows().size(), 1u);
    // The page has taken over the new row's id, so a further save would change this row instead of
    // inserting another.
    EXPECT_EQ(side.Loaded().id, Rows()[0].id);
    EXPECT_FALSE(side.HarAendringer(marts, f));
}

TEST_F(StatistikSideTest, CountsOnlyThisEmployeesPeriodsInThisCompany)
{
    testsupport::CFakeServices services;
    CMedarbejdereTabel tabel(&m_db);
    CMedarbejderData marts = Periode(3);
    // April is the employee's newest period, so March must not carry that mark too.
    marts.nyeste = false;
    ASSERT_TRUE(tabel.Save(marts, true));
    ASSERT_TRUE(tabel.Save(Periode(4), true));
    CMedarbejderData andetFirma = Periode(4);
    andetFirma.se_nr = testsupport::kSeB;
    ASSERT_TRUE(tabel.Save(andetFirma, true));
    CMedarbejderData andenAnsat = Periode(4);
    andenAnsat.cpr_nr = "0202802222";
    ASSERT_TRUE(tabel.Save(andenAnsat, true));

    CStatistikSide side(&m_db);
    // March and April of this employee count. The other employee's April and the same person's
    // April in the other company do not.
    EXPECT_EQ(side.CountPeriods(Periode(4)), 2);
    EXPECT_EQ(side.CountPeriods(andetFirma), 1);
}

} // namespace

TEST_F(StatistikSideTest, AStoreOnARowDeletedElsewhereIsRefusedAndTold)
{
    CStatistikSide side(&m_db);
    CStatistikSideFelter f;
    const CMedarbejderData marts = Periode(3);
    side.Load(marts, true, 1, f);
    f.vilkaar = 1;
    f.disco08 = "512010";
    f.jobstatus = 3;
    // After this save the page knows the stored row, which is how the next save can tell a
    // vanished row from one that never existed.
    ASSERT_TRUE(side.Save(marts, f));

    // Another workstation deletes the row the page shows; the page's edit does not bring it
    // back as a new row.
    {
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        m_db.GetDatabase().Execute("delete from Statistik");
    }
    f.normaluge = "30";
    m_messages.Expect("findes ikke længere", platform::ui::Answer::Ok);
    EXPECT_FALSE(side.Save(marts, f));
    EXPECT_TRUE(Rows().empty());
}

namespace
{

// Another workstation stores the weekly hours and the job status of the row the page shows,
// while the page's user changes the weekly hours.
TEST_F(StatistikSideTest, AFieldBothChangedIsRefusedTheTypingStaysAndTheNextStoreWritesIt)
{
    CStatistikSide side(&m_db);
    CStatistikSideFelter f;
    const CMedarbejderData marts = Periode(3);
    side.Load(marts, true, 1, f);
    f.vilkaar = 1;
    f.disco08 = "512010";
    f.jobstatus = 3;
    ASSERT_TRUE(side.Save(marts, f));
    {
        // A second connection to the same database plays the other workstation, so the page has no
        // part in the change.
        CLoenDatabase anden;
        anden.Open(m_db.GetName(), false, "");
        {
            // Ends at the inner brace, before the connection is closed.
            const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
            anden.GetDatabase().Execute("update Statistik set normaluge = 30, jobstatus = 1");
        }
        anden.CloseAll();
    }
    f.normaluge = "37";
    // Named by its label, with both values; the job status only the other changed is not.
    m_messages.Expect("Feltet «Antal normaltimer pr. uge» er ændret fra en anden arbejdsstation, "
                      "efter at det blev vist her. Intet er gemt herfra.\n\n"
                      "Antal normaltimer pr. uge: du har skrevet 37; gemt er nu 30\n\n"
                      "Det, du har skrevet, står stadig på skærmen",
                      platform::ui::Answer::Ok);
    EXPECT_FALSE(side.Save(marts, f));
    EXPECT_TRUE(m_messages.AllShown());
    ASSERT_EQ(Rows().size(), 1U);
    EXPECT_EQ(Rows().front().normaluge, 30.0);
    // The typed hours stay; the job status the user left shows the other's.
    EXPECT_EQ(f.normaluge, "37");
    // The other workstation stored 1, which is list position 0. The page has thus taken in the new
    // row although its own save was refused.
    EXPECT_EQ(f.jobstatus, 0);
    // Stored again, the typing is the user's choice; the other's job status is kept.
    EXPECT_TRUE(side.Save(marts, f));
    ASSERT_EQ(Rows().size(), 1U);
    // The second save compares with the row as last shown, which already had the 30, so 37 is now
    // a change by this user alone.
    EXPECT_EQ(Rows().front().normaluge, 37.0);
    EXPECT_EQ(Rows().front().jobstatus, 1);
}

} // namespace
