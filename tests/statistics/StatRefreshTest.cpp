#include "statistics/CStatFelt.h"
#include "statistics/CStatRefresh.h"

#include "data/MedarbejdereTestSupport.h"

#include "platform/Clock.h"

#include <gtest/gtest.h>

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
            CMedarbejderData m = testsupport::MakeMedarbejder(
                kSeA, cpr, month == to, CDateTime(year, month, CDateTime::DaysInMonth(year, month)));
            m.ansatdato = ansat;
            m.brugdisp = false;
            m.fast_lon = 30000.0;
            ASSERT_TRUE(tabel.Save(m, true));
        }
    }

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
    EXPECT_EQ(spells[0].dato400, D(2019, 1, 1));
}

TEST_F(StatRefreshTest, TerminationEndsTheLastSpellAndHiringMovesNoStart)
{
    PayMonths(kCpr, 2024, 3, 10, D(2024, 3, 1));
    CMedarbejdereTabel tabel(&m_db);
    CMedarbejderData m;
    ASSERT_TRUE(tabel.ReadCurrent(kSeA, kCpr, m));
    m.ophoerdato = D(2024, 10, 15);
    ASSERT_TRUE(tabel.Save(m, false));
    const CStatinfoData run = Run(0, 2024);
    ASSERT_TRUE(RefreshRun(&m_db, run));
    const auto spells = m_statcpr.ReadByRun(run.id);
    ASSERT_EQ(spells.size(), 1u);
    EXPECT_EQ(spells[0].start, D(2024, 1, 1));
    EXPECT_EQ(spells[0].slut, D(2024, 10, 15));
    EXPECT_EQ(spells[0].slutopr, D(2024, 10, 15));
    EXPECT_EQ(spells[0].ansatdato, D(2024, 3, 1));
}

TEST_F(StatRefreshTest, KonjunkturTakesTheEmployeesOfTheReferenceWeek)
{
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
    m_statcpr.Save(stale, true);
    ASSERT_TRUE(RefreshRun(&m_db, run));
    EXPECT_EQ(Spells(run), (Spans{{D(2024, 8, 1), D(2024, 8, 31)}}));
    EXPECT_TRUE(Spells(run, kCpr2).empty());
}

TEST_F(StatRefreshTest, ASecondRefreshWritesNothingAndKeepsTheUsersEdits)
{
    PayMonths(kCpr, 2023, 1, 12);
    Attribut(kCpr, D(2023, 4, 1));
    const CStatinfoData run = Run(0, 2023);
    ASSERT_TRUE(RefreshRun(&m_db, run));
    auto spells = m_statcpr.ReadByRun(run.id);
    ASSERT_EQ(spells.size(), 2u);
    spells[1].start = D(2023, 4, 15);
    m_statcpr.Save(spells[1], false);
    CStatrecData value;
    value.statid = run.id;
    value.statcprid = spells[1].id;
    value.felt = 23;
    value.korr = 5.0;
    m_statrec.Save(value, true);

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
    ASSERT_EQ(before.size(), 1u);
    CStatrecData value;
    value.statid = run.id;
    value.statcprid = before[0].id;
    value.felt = 23;
    m_statrec.Save(value, true);
    CStatudtrData own;
    own.statid = run.id;
    own.cprnr = kCpr;
    own.felt = 23;
    m_statudtr.Save(own, true);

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
    m_messages.Expect("er låst");
    EXPECT_FALSE(RefreshRun(&m_db, run));
    EXPECT_EQ(CountRows(m_db, "statcpr"), 0);
}

class StatSumTest : public StatRefreshTest
{
protected:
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
    EXPECT_EQ(koder.generel.Find(28, true) >= 0, true);
    EXPECT_EQ(koder.time.Find(28, true), -1);
    EXPECT_GE(koder.time.Find(929, true), 0);
    EXPECT_GE(koder.generel.Find(929, true), 0);
    const auto n = koder.time.felter.size();
    ASSERT_GE(n, 4u);
    EXPECT_EQ(koder.time.felter[n - 4]->nummer, 2010);
    EXPECT_EQ(koder.time.felter[n - 1]->nummer, 2020);
    EXPECT_FALSE(koder.time.felter[n - 1]->beloeb);
    EXPECT_EQ(koder.generel.Find(2010, true), -1);
    EXPECT_EQ(koder.time.vaerdier.size(), n);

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

    auto def = [&](const std::string& cpr, int felt, int type) {
        CStatudtrData d;
        d.statid = run.id;
        d.cprnr = cpr;
        d.felt = felt;
        d.type = type;
        m_statudtr.Save(d, true);
    };
    // Field 23: two run-wide sources add up; field 35: the own source replaces the
    // run-wide one.
    def("", 23, CStatudtrData::kFastLoen);
    def("", 23, CStatudtrData::kFastLoen);
    def("", 35, CStatudtrData::kFastLoen);
    def(kCpr, 35, CStatudtrData::kTimeloen);
    def("", 29, CStatudtrData::kFastLoen); // built in: never extracted

    CStatrecData korr;
    korr.statid = run.id;
    korr.statcprid = spell.id;
    korr.felt = 23;
    korr.beloeb = true;
    korr.korr = -100.0;
    m_statrec.Save(korr, true);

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
    EXPECT_DOUBLE_EQ(g.vaerdier[g.Find(23, true)].ialt, 2 * 12 * 30000.0 - 100.0);
}

} // namespace
