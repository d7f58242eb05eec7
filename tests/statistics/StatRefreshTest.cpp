/*
 * Checks how a statistics run gets its employment spells from pay rows and attribute rows, how the
 * values of a spell are summed, and how the edit form stores changes. The fixture creates the
 * tables and offers helpers that save pay rows, attributes and runs; RefreshRun then derives the
 * spells, which Spells reads back. Summing takes a filled field list, a run and a spell. The last
 * two tests change the same database through a second connection to see what the form keeps,
 * refuses and shows again.
 */
#include "statistics/CStatEdit.h"
#include "statistics/CStatFelt.h"
#include "statistics/CStatRefresh.h"

#include "common/TestSupport.h"
#include "data/MedarbejdereTestSupport.h"

#include "platform/Clock.h"
#include "platform/db/StepFailure.h"
#include "platform/db/Aendring.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>

using platform::CDateTime;
using testsupport::CountRows;
using testsupport::kCpr;
using testsupport::kSeA;

namespace
{

const std::string kCpr2 = "0202802222";

class StatRefreshTest : public testsupport::DatabaseTest
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(CMedarbejdereTabel(&m_db).CreateTable(), 1);
        // The list type is spelled out because the five pointers have different types, from which
        // a bare braced list could not be deduced.
        for (CTabel* t : std::initializer_list<CTabel*>{&m_statistik, &m_statinfo, &m_statcpr,
                                                        &m_statrec, &m_statudtr})
            ASSERT_EQ(t->CreateTable(), 1);
    }

    /// Monthly pay rows from the first to the last month of a year; the last is current.
    void PayMonths(const std::string& cpr, int year, int from, int to,
                   const CDateTime& ansat = CDateTime(2019, 1, 1))
    {
        CMedarbejdereTabel tabel(&m_db);
        for (int month = from; month <= to; ++month)
        {
            // Rows end on the last day of their month, and the row of the last month alone carries
            // the current flag, which ReadCurrent relies on later.
            CMedarbejderData m = testsupport::MakeMedarbejder(
                kSeA, cpr, month == to, CDateTime(year, month, CDateTime::DaysInMonth(year, month)));
            m.ansatdato = ansat;
            m.brugdisp = false;
            // The sums of extracts below build on this figure: twelve months give 360,000.
            m.fast_lon = 30000.0;
            ASSERT_TRUE(tabel.Save(m, true));
        }
    }

    // An attribute row applies from its date until the next one. Tests vary the job status where a
    // change of it matters.
    void Attribut(const std::string& cpr, const CDateTime& dato, int jobstatus = 9)
    {
        CStatistikData s;
        s.se_nr = kSeA;
        s.cpr_nr = cpr;
        s.dato = dato;
        s.vilkaar = 1;
        s.jobstatus = jobstatus;
        s.disco08 = "512010";
        ASSERT_GT(m_statistik.Save(s, true), 0);
    }

    // Saves the run and returns it with its new id, which the spells and values refer to. Type 0
    // is the yearly structure run and 1 the quarterly one, whose kvt counts from 0.
    CStatinfoData Run(int type, int aar, int kvt = 0)
    {
        CStatinfoData run;
        run.se_nr = kSeA;
        run.type = type;
        run.aar = aar;
        run.kvt = kvt;
        run.id = m_statinfo.Save(run, true);
        return run;
    }

    // Gives the derived dates startopr and slutopr, not start and slut, which a user may edit;
    // edits therefore do not disturb these comparisons.
    std::vector<std::pair<CDateTime, CDateTime>> Spells(const CStatinfoData& run,
                                                        const std::string& cpr = kCpr)
    {
        std::vector<std::pair<CDateTime, CDateTime>> dates;
        for (const CStatcprData& s : m_statcpr.ReadByRun(run.id))
            if (s.cpr_nr == cpr)
                dates.emplace_back(s.startopr, s.slutopr);
        return dates;
    }

    CStatistikTabel m_statistik{&m_db};
    CStatinfoTabel m_statinfo{&m_db};
    CStatcprTabel m_statcpr{&m_db};
    CStatrecTabel m_statrec{&m_db};
    CStatudtrTabel m_statudtr{&m_db};
};

using D = CDateTime;
using Spans = std::vector<std::pair<CDateTime, CDateTime>>;

TEST_F(StatRefreshTest, StrukturSpellsAreCutByAttributeRows)
{
    PayMonths(kCpr, 2023, 1, 12);
    // This row predates the year, so it supplies the status on 1 January without causing a cut.
    // The two later ones end the spell before them on the previous day.
    Attribut(kCpr, D(2022, 6, 1), 9);
    Attribut(kCpr, D(2023, 4, 1), 3);
    Attribut(kCpr, D(2023, 10, 1), 9);
    const CStatinfoData run = Run(0, 2023);
    ASSERT_TRUE(RefreshRun(&m_db, run));
    EXPECT_EQ(Spells(run), (Spans{{D(2023, 1, 1), D(2023, 3, 31)},
                                  {D(2023, 4, 1), D(2023, 9, 30)},
                                  {D(2023, 10, 1), D(2023, 12, 31)}}));
    const auto spells = m_statcpr.ReadByRun(run.id);
    ASSERT_EQ(spells.size(), 3u);
    EXPECT_EQ(spells[0].start, D(2023, 1, 1));
    EXPECT_EQ(spells[0].aflform, 4);
    EXPECT_EQ(spells[0].ansatdato, D(2019, 1, 1));
    // The job status changed on 1 April and back on 1 October.
    EXPECT_EQ(spells[1].dato400, D(2023, 4, 1));
    EXPECT_EQ(spells[2].dato400, D(2023, 10, 1));
    // Without an earlier change of status the date falls back to the hiring date, not to the
    // attribute row of June 2022.
    EXPECT_EQ(spells[0].dato400, D(2019, 1, 1));
}

TEST_F(StatRefreshTest, TerminationEndsTheLastSpellAndHiringMovesNoStart)
{
    PayMonths(kCpr, 2024, 3, 10, D(2024, 3, 1));
    CMedarbejdereTabel tabel(&m_db);
    CMedarbejderData m;
    // The current row is October's. Its termination date must end the spell on the 15th, not at
    // the end of the month.
    ASSERT_TRUE(tabel.ReadCurrent(kSeA, kCpr, m));
    m.ophoerdato = D(2024, 10, 15);
    ASSERT_TRUE(tabel.Save(m, false));
    const CStatinfoData run = Run(0, 2024);
    ASSERT_TRUE(RefreshRun(&m_db, run));
    const auto spells = m_statcpr.ReadByRun(run.id);
    ASSERT_EQ(spells.size(), 1u);
    // The spell starts with the year although the hiring was on 1 March; the hiring date is kept
    // in a field of its own.
    EXPECT_EQ(spells[0].start, D(2024, 1, 1));
    EXPECT_EQ(spells[0].slut, D(2024, 10, 15));
    EXPECT_EQ(spells[0].slutopr, D(2024, 10, 15));
    EXPECT_EQ(spells[0].ansatdato, D(2024, 3, 1));
}

TEST_F(StatRefreshTest, KonjunkturTakesTheEmployeesOfTheReferenceWeek)
{
    // One employee is paid in August and the other in July, so only the first has a pay row that
    // covers the reference week of 12 to 18 August.
    PayMonths(kCpr, 2024, 8, 8);
    PayMonths(kCpr2, 2024, 7, 7);
    const CStatinfoData run = Run(1, 2024, 2);
    const CStatPeriode periode(run);
    EXPECT_EQ(periode.mandag, D(2024, 8, 12));
    EXPECT_EQ(periode.soendag, D(2024, 8, 18));
    // A stale spell of the July employee goes.
    CStatcprData stale;
    stale.statid = run.id;
    stale.cpr_nr = kCpr2;
    stale.startopr = D(2024, 7, 1);
    stale.slutopr = D(2024, 7, 31);
    // Save gives -1 on failure, so a comparison with it is enough where the new id is not needed.
    EXPECT_NE(m_statcpr.Save(stale, true), -1);
    ASSERT_TRUE(RefreshRun(&m_db, run));
    // The spell covers the whole pay period, not just the reference week.
    EXPECT_EQ(Spells(run), (Spans{{D(2024, 8, 1), D(2024, 8, 31)}}));
    EXPECT_TRUE(Spells(run, kCpr2).empty());
}

TEST_F(StatRefreshTest, AKonjunkturRunWithoutAReferenceWeekIsRefusedAndKeepsItsSpells)
{
    PayMonths(kCpr, 2024, 8, 8);
    CStatinfoData run = Run(1, 2024, 2);
    // A good refresh first, so that there is a spell a refused one could lose.
    ASSERT_TRUE(RefreshRun(&m_db, run));
    ASSERT_EQ(Spells(run).size(), 1u);
    // A year outside the calendar (the year field spun below it) or a quarter out of range:
    // the week's dates came out zero, and the refresh deleted every spell of the run.
    const struct
    {
        int aar;
        int kvt;
        const char* besked;
    } cases[] = {{0, 2, "Referenceugen for 3. kvartal 0 kunne ikke findes."},
                 {2024, 4, "Referenceugen for 5. kvartal 2024 kunne ikke findes."}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.besked);
        // The same run id is kept with a bad year or quarter. The message counts quarters from 1,
        // so kvt 4 is reported as the fifth.
        run.aar = c.aar;
        run.kvt = c.kvt;
        EXPECT_FALSE(CStatPeriode(run).gyldig);
        m_messages.Expect(c.besked);
        EXPECT_FALSE(RefreshRun(&m_db, run));
        EXPECT_TRUE(m_messages.AllShown());
        // Refusal must come before the spells are touched: the one from the good refresh is still
        // there.
        EXPECT_EQ(Spells(run), (Spans{{D(2024, 8, 1), D(2024, 8, 31)}}));
    }
}

TEST_F(StatRefreshTest, TheEditFormOfARunThatCannotBeReadShowsNothing)
{
    PayMonths(kCpr, 2024, 8, 8);
    const CStatinfoData run = Run(1, 2024, 2);
    ASSERT_TRUE(RefreshRun(&m_db, run));
    ASSERT_EQ(CStatEdit(&m_db, kSeA, run.id).Open(), CStatEdit::Aabning::Aabnet);
    // Read as missing, the run became one of year 0 of the other kind: the form said no
    // one was paid, and would have computed and stored values for that run.
    m_messages.Expect("Tabellen Statinfo kunne ikke læses. Disken med databasen meldte");
    {
        // The failure is limited to this block, so the next Open reaches the database and can tell
        // a missing run from an unreadable one.
        platform::db::CPlannedStepFailure fejl({"Statinfo", "", SQLITE_IOERR});
        EXPECT_EQ(CStatEdit(&m_db, kSeA, run.id).Open(), CStatEdit::Aabning::IkkeLaest);
    }
    m_messages.Expect("Statistikken findes ikke længere i databasen.");
    // One run was stored, so the next id belongs to none.
    EXPECT_EQ(CStatEdit(&m_db, kSeA, run.id + 1).Open(), CStatEdit::Aabning::IkkeLaest);
    EXPECT_TRUE(m_messages.AllShown());
}

TEST_F(StatRefreshTest, ASecondRefreshWritesNothingAndKeepsTheUsersEdits)
{
    PayMonths(kCpr, 2023, 1, 12);
    Attribut(kCpr, D(2023, 4, 1));
    const CStatinfoData run = Run(0, 2023);
    ASSERT_TRUE(RefreshRun(&m_db, run));
    auto spells = m_statcpr.ReadByRun(run.id);
    ASSERT_EQ(spells.size(), 2u);
    // The user moves the reported start, while startopr stays 1 April; a refresh compares the
    // derived dates and must leave this edit alone.
    spells[1].start = D(2023, 4, 15);
    EXPECT_NE(m_statcpr.Save(spells[1], false), -1);
    CStatrecData value;
    value.statid = run.id;
    value.statcprid = spells[1].id;
    value.felt = 23;
    value.korr = 5.0;
    EXPECT_NE(m_statrec.Save(value, true), -1);

    // From here an insert, delete or update on statcpr fails, so the refresh can succeed only if
    // it writes no spell.
    testsupport::FailOn(m_db, "statcpr", "INSERT");
    testsupport::FailOn(m_db, "statcpr", "DELETE");
    testsupport::FailOn(m_db, "statcpr", "UPDATE");
    ASSERT_TRUE(RefreshRun(&m_db, run));
    const auto again = m_statcpr.ReadByRun(run.id);
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[1].start, D(2023, 4, 15));
    EXPECT_EQ(CountRows(m_db, "Statrec"), 1);
}

TEST_F(StatRefreshTest, ASplitKeepsTheEmployeesOwnExtractsButDropsTheOldSpellsValues)
{
    PayMonths(kCpr, 2023, 1, 12);
    const CStatinfoData run = Run(0, 2023);
    ASSERT_TRUE(RefreshRun(&m_db, run));
    const auto before = m_statcpr.ReadByRun(run.id);
    // Without attribute rows the year is one spell, and the value below hangs on its id.
    ASSERT_EQ(before.size(), 1u);
    CStatrecData value;
    value.statid = run.id;
    value.statcprid = before[0].id;
    value.felt = 23;
    EXPECT_NE(m_statrec.Save(value, true), -1);
    // The extract is tied to the run and the CPR number and not to a spell, which is why it
    // outlives the split.
    CStatudtrData own;
    own.statid = run.id;
    own.cprnr = kCpr;
    own.felt = 23;
    EXPECT_NE(m_statudtr.Save(own, true), -1);

    // An attribute row inside the year replaces the one spell by two, so the old id and the value
    // stored under it must go.
    Attribut(kCpr, D(2023, 7, 1));
    ASSERT_TRUE(RefreshRun(&m_db, run));
    EXPECT_EQ(Spells(run).size(), 2u);
    EXPECT_EQ(CountRows(m_db, "Statrec"), 0);
    EXPECT_EQ(CountRows(m_db, "Statudtr"), 1);
}

TEST_F(StatRefreshTest, AFailedRefreshChangesNothing)
{
    PayMonths(kCpr, 2023, 1, 12);
    PayMonths(kCpr2, 2023, 1, 12);
    const CStatinfoData run = Run(0, 2023);
    // The first employee's spell is added, the second's fails: neither stays.
    testsupport::FailOn(m_db, "statcpr", "INSERT");
    m_messages.Expect("Tabellen statcpr kunne ikke skrives.");
    EXPECT_FALSE(RefreshRun(&m_db, run));
    // The count covers the whole table: a refresh is kept or undone as one, not employee by
    // employee.
    EXPECT_EQ(CountRows(m_db, "statcpr"), 0);
}

TEST_F(StatRefreshTest, ARefreshThatCannotReadWhatItDerivesFromStopsAndKeepsTheSpells)
{
    PayMonths(kCpr, 2023, 1, 12);
    Attribut(kCpr, D(2023, 4, 1));
    const CStatinfoData run = Run(0, 2023);
    ASSERT_TRUE(RefreshRun(&m_db, run));
    const Spans before = Spells(run);
    ASSERT_EQ(before.size(), 2u);
    CStatrecData value;
    value.statid = run.id;
    // A value on the second spell shows whether a failed refresh has removed and rebuilt spells,
    // since the rebuilt ones would lose it.
    value.statcprid = m_statcpr.ReadByRun(run.id)[1].id;
    value.felt = 23;
    ASSERT_NE(m_statrec.Save(value, true), -1);

    // The run's employees, an employee's pay rows, attributes, first employment date and
    // stored spells: without any of them whole, derived spells would replace the stored.
    for (const char* statement : {"distinct cpr_nr", "ophoerdato, afloen_form",
                                  "order by dato asc", "min(ansatdato)", "order by slutopr"})
    {
        SCOPED_TRACE(statement);
        // Fails the statement that contains this text; the object lives for one turn of the loop,
        // so the failures do not add up.
        testsupport::CFejlendeSql fejl(m_db.GetDatabase().Handle(), statement);
        m_messages.Expect("kunne ikke læses");
        EXPECT_FALSE(RefreshRun(&m_db, run));
        // Exactly one hit proves that the statement was reached and that the refresh stopped there
        // instead of running it again.
        EXPECT_EQ(fejl.Seen(), 1);
        EXPECT_TRUE(m_messages.AllShown());
        EXPECT_EQ(Spells(run), before);
        EXPECT_EQ(CountRows(m_db, "Statrec"), 1);
    }
    // With the failures gone the same refresh succeeds and gives the same spells, so the failed
    // ones left nothing behind.
    ASSERT_TRUE(RefreshRun(&m_db, run));
    EXPECT_EQ(Spells(run), before);
}

class StatSumTest : public StatRefreshTest
{
protected:
    // The run is not saved: the field lists depend on its year and receiver, not on stored rows.
    CStatinfoData RunFor(int aar, int modtager)
    {
        CStatinfoData run;
        run.aar = aar;
        run.modtager = modtager;
        return run;
    }
};

TEST_F(StatSumTest, TheFieldListsFollowYearAndReceiver)
{
    CStatistikKoder koder;
    FillStatistikKoder(koder, RunFor(2025, 3));
    // Find gives an index or -1. Its second argument picks the amount entry with true and the
    // count entry with false, as one field may have both.
    EXPECT_EQ(koder.generel.Find(28, true) >= 0, true);
    EXPECT_EQ(koder.time.Find(28, true), -1);
    EXPECT_GE(koder.time.Find(929, true), 0);
    EXPECT_GE(koder.generel.Find(929, true), 0);
    const auto n = koder.time.felter.size();
    // The size is unsigned, so n - 4 would wrap around in a shorter list; this check must stop the
    // test first.
    ASSERT_GE(n, 4u);
    EXPECT_EQ(koder.time.felter[n - 4]->nummer, 2010);
    EXPECT_EQ(koder.time.felter[n - 1]->nummer, 2020);
    EXPECT_FALSE(koder.time.felter[n - 1]->beloeb);
    EXPECT_EQ(koder.generel.Find(2010, true), -1);
    // Values and fields run in parallel, so an index from Find serves both lists.
    EXPECT_EQ(koder.time.vaerdier.size(), n);

    // The same object is filled again, and entries of the previous receiver must not remain in it.
    FillStatistikKoder(koder, RunFor(2025, 1));
    EXPECT_EQ(koder.time.Find(2010, true), -1);
    FillStatistikKoder(koder, RunFor(2022, 0));
    EXPECT_EQ(koder.generel.Find(929, true), -1);
    EXPECT_EQ(koder.generel.Find(28, true), -1);
}

TEST_F(StatSumTest, CorrectionsSurviveAndExtractsAddUpWithOwnRowsInPlaceOfRunWide)
{
    PayMonths(kCpr, 2023, 1, 12);
    const CStatinfoData run = Run(0, 2023);
    ASSERT_TRUE(RefreshRun(&m_db, run));
    const CStatcprData spell = m_statcpr.ReadByRun(run.id).at(0);

    // Stores one extract source: the field it feeds, the pay type it takes, and whose it is.
    auto def = [&](const std::string& cpr, int felt, int type) {
        CStatudtrData d;
        d.statid = run.id;
        d.cprnr = cpr;
        d.felt = felt;
        d.type = type;
        EXPECT_NE(m_statudtr.Save(d, true), -1);
    };
    // Field 23: two run-wide sources add up; field 35: the own source replaces the
    // run-wide one.
    def("", 23, CStatudtrData::kFastLoen);
    def("", 23, CStatudtrData::kFastLoen);
    def("", 35, CStatudtrData::kFastLoen);
    // These payslips have no hourly pay, so the own source gives 0; if the run-wide one still
    // counted, the field would hold 360,000.
    def(kCpr, 35, CStatudtrData::kTimeloen);
    def("", 29, CStatudtrData::kFastLoen); // built in: never extracted

    CStatrecData korr;
    korr.statid = run.id;
    korr.statcprid = spell.id;
    korr.felt = 23;
    korr.beloeb = true;
    // The correction is added to the extract and does not replace it: 720,000 - 100 = 719,900.
    korr.korr = -100.0;
    EXPECT_NE(m_statrec.Save(korr, true), -1);

    CStatistikKoder koder;
    FillStatistikKoder(koder, run);
    CStatSumTabeller tabeller(&m_db);
    SumStatistikKoder(koder, run, spell, tabeller);
    const CStatFeltListe& g = koder.time;
    const CStatrecData& f23 = g.vaerdier[g.Find(23, true)];
    EXPECT_DOUBLE_EQ(f23.udtr, 2 * 12 * 30000.0);
    EXPECT_DOUBLE_EQ(f23.korr, -100.0);
    EXPECT_DOUBLE_EQ(f23.ialt, f23.korr + f23.udtr);
    // The count entry of 23 shares the field's extract.
    EXPECT_DOUBLE_EQ(g.vaerdier[g.Find(23, false)].udtr, 2 * 12 * 30000.0);
    EXPECT_DOUBLE_EQ(g.vaerdier[g.Find(35, true)].udtr, 0.0);
    EXPECT_DOUBLE_EQ(g.vaerdier[g.Find(29, true)].udtr, 0.0);

    // A second computation starts again from the tables.
    SumStatistikKoder(koder, run, spell, tabeller);
    // Adding to the earlier result would give 1,439,900 here, and losing the stored correction
    // 720,000.
    EXPECT_DOUBLE_EQ(g.vaerdier[g.Find(23, true)].ialt, 2 * 12 * 30000.0 - 100.0);
}

TEST_F(StatSumTest, EveryBuiltInSumAndPayExtractTakesEachTermOnce)
{
    // Two payslips whose source columns all differ, March and April 2023 after an earlier
    // part of the year (non-zero year to date before March), so a dropped, doubled or
    // swapped term changes a sum.
    CMedarbejdereTabel tabel(&m_db);
    // Saves one payslip of 2023 after the caller has filled in its amounts; the flag marks the
    // current row, April's.
    auto payslip = [&](int month, bool nyeste, auto fill) {
        CMedarbejderData m = testsupport::MakeMedarbejder(
            kSeA, kCpr, nyeste, CDateTime(2023, month, CDateTime::DaysInMonth(2023, month)));
        fill(m);
        ASSERT_TRUE(tabel.Save(m, true));
    };
    payslip(3, false, [](CMedarbejderData& m) {
        m.antal_timer = 160.5;
        m.atp_aud_timer = 150.25;
        m.fast_lon = 30000;
        m.time_lon = 1500;
        m.akkord_lon = 900;
        m.ferie_lon = 30100.5;
        m.atp = 11;
        m.amp_egen = 120;
        m.kapital_egen = 1300;
        m.pens_egen = 14000;
        m.amp_firma = 150;
        m.kapital_firma = 1600;
        m.pens_firma = 17000;
        m.dagpenge = 310;
        m.sh_til_beskat = 401;
        m.sh_ubeskat_til_beskat = 4020;
        m.feriepenge = 40300;
        m.fv_til_beskat = 5;
        m.fv_ubeskat_til_beskat = 50;
        m.fv = 600;
        m.sh = 7000;
        m.stBedBeloeb = 80;
        m.a_indkomst_til_dato_sidste_periode = 60000;
        m.a_indkomst = 29000;
        // The gratuities before March come to 6,000 + 3,000, which is 1,000 over the limit; the
        // deduction in field 10 has to leave that part out.
        m.fratraed_godtg_til_dato_sidste_periode = 6000;
        m.fratraed_godtg = 2000;
        m.jubigrat_til_dato_sidste_periode = 3000;
        m.jubigrat = 4000;
        m.fribil_til_dato_sidste_periode = 100;
        m.fribil = 10;
        m.kostlogi_til_dato_sidste_periode = 2000;
        m.kostlogi = 200;
        m.sundhed_til_dato_sidste_periode = 3;
        m.sundhed = 30;
        m.multimedie_til_dato_sidste_periode = 40000;
        m.multimedie = 400;
    });
    payslip(4, true, [](CMedarbejderData& m) {
        // April reverses March: its ATP hours exceed its pay hours, so taking the larger per
        // payslip is tried both ways.
        m.antal_timer = 100;
        m.atp_aud_timer = 120.75;
        m.fast_lon = 31000;
        m.time_lon = 1700;
        m.akkord_lon = 800;
        m.ferie_lon = 30200.25;
        m.atp = 13;
        m.amp_egen = 220;
        m.kapital_egen = 2300;
        m.pens_egen = 24000;
        m.amp_firma = 250;
        m.kapital_firma = 2600;
        m.pens_firma = 27000;
        m.dagpenge = 320;
        m.sh_til_beskat = 402;
        m.sh_ubeskat_til_beskat = 4040;
        m.feriepenge = 40600;
        m.fv_til_beskat = 6;
        m.fv_ubeskat_til_beskat = 60;
        m.fv = 700;
        m.sh = 8000;
        m.stBedBeloeb = 90;
        // March's A-income to date: 60,000 + 29,000 + 40,300 + 401 + 4,020 + 5 + 50.
        m.a_indkomst_til_dato_sidste_periode = 133776;
        m.a_indkomst = 29500;
        // Figures to date must continue March's, here 6,000 + 2,000 = 8,000. A changed March
        // amount needs the matching change in April.
        m.fratraed_godtg_til_dato_sidste_periode = 8000;
        m.fratraed_godtg = 5000;
        m.jubigrat_til_dato_sidste_periode = 7000;
        m.jubigrat = 600;
        m.fribil_til_dato_sidste_periode = 110;
        m.fribil = 11;
        m.kostlogi_til_dato_sidste_periode = 2200;
        m.kostlogi = 220;
        m.sundhed_til_dato_sidste_periode = 33;
        m.sundhed = 33;
        m.multimedie_til_dato_sidste_periode = 40400;
        m.multimedie = 440;
    });

    // Expected sums under the rules before 2024 and from 2024; fields 24 and 29 are the two that
    // differ. Field 22 is the sum of dagpenge, 310 + 320.
    struct Felt
    {
        int felt;
        double before2024, from2024;
    };
    const Felt felter[] = {
        // A-income to date on April 133,776 + 29,500 + 40,600 + 402 + 4,040 + 6 + 60 =
        // 208,384, less 60,000 before March; gratuities over 8,000 to date: April
        // 13,000 + 7,600 - 8,000 = 12,600, before March 6,000 + 3,000 - 8,000 = 1,000;
        // 148,384 - (12,600 - 1,000) = 136,784.
        {10, 136784, 136784},
        // (13,000 - 6,000) + (7,600 - 3,000).
        {11, 11600, 11600},
        // 30,100.50 + 30,200.25.
        {13, 60300.75, 60300.75},
        // Benefits to date on April less before March: fribil 121 - 100, kostlogi
        // 2,420 - 2,000, sundhed 66 - 3, multimedie 40,840 - 40,000.
        {15, 21 + 420 + 63 + 840, 21 + 420 + 63 + 840},
        // ATP + own pensions: 11 + 120 + 1,300 + 14,000 + 13 + 220 + 2,300 + 24,000.
        {121, 41964, 41964},
        // The employer pays two thirds of ATP: 2 x 11 + 150 + 1,600 + 17,000
        // + 2 x 13 + 250 + 2,600 + 27,000.
        {122, 48648, 48648},
        {22, 630, 630},
        // Before 2024 S/H with the holiday pay: 401 + 4,020 + 40,300 + 402 + 4,040 + 40,600;
        // from 2024 the holiday pay alone: 40,300 + 40,600.
        {24, 89763, 80900},
        // Before 2024 free choice alone: 5 + 50 + 6 + 60; from 2024 with S/H:
        // 121 + 401 + 4,020 + 402 + 4,040.
        {29, 121, 8984},
        // Savings fv + sh: 600 + 7,000 + 700 + 8,000.
        {929, 16300, 16300},
    };
    // The pay extracts, each to a field of its own: hours are the larger of pay hours and
    // ATP hours per payslip (160.5 + 120.75).
    const std::pair<int, int> udtraek[] = {{27, CStatudtrData::kNormalTimer},
                                           {35, CStatudtrData::kAtpTimer},
                                           {37, CStatudtrData::kFastLoen},
                                           {91, CStatudtrData::kTimeloen},
                                           {132, CStatudtrData::kAkkordloen}};
    // In the order of the pairs above: ATP hours 150.25 + 120.75, fixed salary 30,000 + 31,000,
    // hourly pay 1,500 + 1,700, piecework 900 + 800.
    const double udtraekVaerdi[] = {281.25, 271, 61000, 3200, 1700};

    // The year of the run picks the rules while the payslips stay in 2023, so both rule sets are
    // tried on the same amounts.
    for (const int aar : {2023, 2024})
    {
        SCOPED_TRACE(aar);
        const CStatinfoData run = Run(0, aar);
        for (const auto& [felt, type] : udtraek)
        {
            CStatudtrData d;
            d.statid = run.id;
            d.felt = felt;
            d.type = type;
            EXPECT_NE(m_statudtr.Save(d, true), -1);
        }
        // This spell exists in memory alone. The summing uses its CPR number and the dates
        // startopr and slutopr to find the payslips of March and April.
        CStatcprData spell;
        spell.id = 1;
        spell.statid = run.id;
        spell.cpr_nr = kCpr;
        spell.startopr = CDateTime(2023, 3, 1);
        spell.slutopr = CDateTime(2023, 4, 30);
        CStatistikKoder koder;
        FillStatistikKoder(koder, run);
        CStatSumTabeller tabeller(&m_db);
        SumStatistikKoder(koder, run, spell, tabeller);
        const CStatFeltListe& g = koder.generel;
        for (const Felt& f : felter)
        {
            // 0024 is a field of the hourly list alone; both lists take the same sums.
            const CStatFeltListe& liste = f.felt == 24 ? koder.time : g;
            const int i = liste.Find(f.felt, true);
            ASSERT_GE(i, 0) << f.felt;
            EXPECT_NEAR(liste.vaerdier[i].udtr, aar < 2024 ? f.before2024 : f.from2024, 0.001)
                << "field " << f.felt;
        }
        if (aar >= 2024)
        {
            // The field takes stBedBeloeb of both payslips: 80 + 90.
            EXPECT_DOUBLE_EQ(g.vaerdier[g.Find(28, true)].udtr, 170);
        }
        for (std::size_t n = 0; n < std::size(udtraek); ++n)
        {
            const int i = g.Find(udtraek[n].first, true);
            ASSERT_GE(i, 0) << udtraek[n].first;
            EXPECT_DOUBLE_EQ(g.vaerdier[i].udtr, udtraekVaerdi[n]) << "field " << udtraek[n].first;
        }
    }
}

} // namespace

// The fixture sits in the unnamed namespace closed above, but its names stay visible to the rest
// of the same source file.
TEST_F(StatRefreshTest, TheEditFormWritesOnlyTheSpellsChangesOverAnotherWorkstations)
{
    PayMonths(kCpr, 2024, 8, 8);
    const CStatinfoData run = Run(1, 2024, 2);
    ASSERT_TRUE(RefreshRun(&m_db, run));
    CStatEdit edit(&m_db, kSeA, run.id);
    ASSERT_EQ(edit.Open(), CStatEdit::Aabning::Aabnet);
    // The form is used in this order: Open, then an employee, then a spell; Spell gives the
    // editable copy and LoadedSpell the one it was read as.
    edit.LoadEmployee(0);
    edit.LoadSpell(0);
    const int id = edit.Spell().id;
    // Reads the stored row directly and not through the form, so it shows what really reached the
    // database.
    const auto gemt = [&] {
        return m_statcpr.ReadAll("select * from %s where id = ?", {id}).at(0);
    };
    // Plays the other workstation: a second connection to the same database changes the row behind
    // the form's back and closes again.
    const auto andetSted = [&](const std::function<void(CStatcprData&)>& aendr) {
        CLoenDatabase anden;
        anden.Open(m_db.GetName(), false, "");
        CStatcprTabel tabel(&anden);
        CStatcprData s = tabel.ReadAll("select * from %s where id = ?", {id}).at(0);
        aendr(s);
        ASSERT_NE(tabel.Save(s, false), -1);
        anden.CloseAll();
    };
    // Another workstation changes the salary form; here the employment date: both stay.
    andetSted([](CStatcprData& s) { s.aflform = 1; });
    edit.Spell().ansatdato = D(2020, 2, 1);
    // Just the field changed here is written. Writing the whole row as the form read it would undo
    // the other workstation's salary form.
    ASSERT_TRUE(edit.SaveSpell());
    EXPECT_EQ(gemt().aflform, 1);
    EXPECT_EQ(gemt().ansatdato, D(2020, 2, 1));
    // Both change the reported period: refused, told once, the form shows the stored one.
    andetSted([](CStatcprData& s) { s.start = D(2024, 8, 5); });
    // The other side changed the start and this one the end, yet it is a conflict: the two dates
    // are treated as one value, so that a period nobody chose cannot arise.
    edit.Spell().slut = D(2024, 8, 20);
    m_messages.Expect("Periodens start- og slutdato er ændret fra en anden arbejdsstation");
    EXPECT_FALSE(edit.SaveSpell());
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_EQ(gemt().start, D(2024, 8, 5));
    EXPECT_EQ(gemt().slut, D(2024, 8, 31));
    // After the refusal the typed end date is gone, and copy and loaded row agree on what is
    // stored.
    EXPECT_TRUE(edit.Spell().IsEqual(edit.LoadedSpell()));
    EXPECT_EQ(edit.Spell().start, D(2024, 8, 5));
    // A spell a refresh elsewhere removed is told as gone.
    {
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        m_db.GetDatabase().Execute("delete from statcpr where id = ?", {id});
    }
    edit.Spell().aflform = 3;
    m_messages.Expect(CStatEdit::kSpellVaek);
    EXPECT_FALSE(edit.SaveSpell());
    EXPECT_TRUE(m_messages.AllShown());
    // The save must not bring the removed spell back by inserting it.
    EXPECT_EQ(CountRows(m_db, "statcpr"), 0);
}

TEST_F(StatRefreshTest, TheEditFormRefusesOnlyACorrectionBothChangedAndShowsWhatIsStored)
{
    PayMonths(kCpr, 2024, 8, 8);
    const CStatinfoData run = Run(1, 2024, 2);
    ASSERT_TRUE(RefreshRun(&m_db, run));
    // Two fields corrected here, so that both have their row.
    {
        // A form of its own stores the two corrections and is gone before the one under test
        // opens, which thus reads both rows with the correction 10.
        CStatEdit foer(&m_db, kSeA, run.id);
        ASSERT_EQ(foer.Open(), CStatEdit::Aabning::Aabnet);
        foer.LoadEmployee(0);
        foer.LoadSpell(0);
        ASSERT_GE(foer.Shown().vaerdier.size(), 2U);
        for (int i : {0, 1})
            ASSERT_TRUE(foer.SaveFieldValue(i, foer.Shown().vaerdier.at(i).udtr, 10.0));
    }
    CStatEdit edit(&m_db, kSeA, run.id);
    ASSERT_EQ(edit.Open(), CStatEdit::Aabning::Aabnet);
    edit.LoadEmployee(0);
    edit.LoadSpell(0);
    // Another workstation again, this time through a complete form on a second connection, so its
    // save follows the same rules.
    const auto andetSted = [&](int i, double korr) {
        CLoenDatabase anden;
        anden.Open(m_db.GetName(), false, "");
        CStatEdit b(&anden, kSeA, run.id);
        ASSERT_EQ(b.Open(), CStatEdit::Aabning::Aabnet);
        b.LoadEmployee(0);
        b.LoadSpell(0);
        ASSERT_TRUE(b.SaveFieldValue(i, b.Shown().vaerdier.at(i).udtr, korr));
        anden.CloseAll();
    };
    // Finds the row by the id of the shown value and reads the correction from the database.
    const auto gemt = [&](int i) {
        return m_statrec.ReadAll("select * from %s where id = ?", {edit.Shown().vaerdier.at(i).id})
            .at(0)
            .korr;
    };
    // Another workstation corrects the second field; this one the first: both kept, and the
    // form then shows the other's correction with the look it was read under.
    andetSted(1, 20.0);
    // The extract is passed on as shown, so the correction is the one thing that changes.
    ASSERT_TRUE(edit.SaveFieldValue(0, edit.Shown().vaerdier.at(0).udtr, 30.0));
    EXPECT_EQ(gemt(0), 30.0);
    EXPECT_EQ(gemt(1), 20.0);
    // The save has reloaded the second field, so the form now compares against 20. Against the 10
    // read at first, the next save would look like a conflict.
    EXPECT_EQ(edit.Shown().vaerdier.at(1).korr, 20.0);
    // A correction of it from here now is no one else's: stored.
    ASSERT_TRUE(edit.SaveFieldValue(1, edit.Shown().vaerdier.at(1).udtr, 25.0));
    EXPECT_EQ(gemt(1), 25.0);

    // Both correct the first field: refused by its label with both values, the stored value
    // held by the form, so that a store again writes the typed one.
    andetSted(0, 40.0);
    m_messages.Expect("«Korrektion (+/-)» er ændret fra en anden arbejdsstation");
    EXPECT_FALSE(edit.SaveFieldValue(0, edit.Shown().vaerdier.at(0).udtr, 50.0));
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_NE(m_messages.Shown().back().find("du har skrevet 50,00; gemt er nu 40,00"),
              std::string::npos)
        << m_messages.Shown().back();
    EXPECT_TRUE(edit.FeltLaestIgen());
    EXPECT_TRUE(edit.FeltBevaret());
    EXPECT_EQ(gemt(0), 40.0);
    EXPECT_EQ(edit.Shown().vaerdier.at(0).korr, 40.0);
    // The refusal has made 40 the value the form compares with, so the same input now passes as an
    // ordinary change.
    ASSERT_TRUE(edit.SaveFieldValue(0, edit.Shown().vaerdier.at(0).udtr, 50.0));
    EXPECT_EQ(gemt(0), 50.0);
}
