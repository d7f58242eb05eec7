/*
 * Checks what happens to an employee's pay row when a new period crosses into a new calendar year
 * or holiday year. The tests build a row for the old or the new period, set the members that
 * matter, and pass the row to a function that changes it in place, then read the members back. The
 * holiday tests also go through the database: one stores an earlier row that amounts are taken
 * from, others count the account rows a closing leaves behind. Expected messages, with the answer
 * to give, are queued before the call. Loops inside a test share one fixture, so database rows and
 * queued messages carry over from case to case.
 */
#include "pay/Aarsskifte.h"

#include "common/ServiceStandIns.h"
#include "data/CMedarbejdereExtraData.h"
#include "data/CMedarbejdereTabel.h"
#include "data/MedarbejderServices.h"
#include "employees/CTillaegFradragData.h"
#include "holiday/CFerieregnskabTabel.h"
#include "holiday/FerieAarService.h"
#include "pay/NyPeriodeFerie.h"
#include "pay/PeriodeTestSupport.h"

#include <gtest/gtest.h>

#include <iterator>
#include <utility>
#include <vector>

using platform::CDateTime;
using platform::ui::Answer;
using testsupport::kCpr;
using testsupport::Periode;
using testsupport::Vis;

namespace
{

class AarsskifteTest : public testsupport::PeriodeTest
{
};

// Each case moves a row from December of oldYear to January of the next year. An amount equal to
// the old year's rate becomes the new year's: 250.00 turns into 208.33 (2500 / 12) and 96.15 into
// 100.00 (2600 / 26). An amount that doesn't match, such as 200.00 in 2011 or 300.00 in 2024, is
// left as entered, so a value agreed by hand isn't overwritten.
TEST_F(AarsskifteTest, CalendarYearConvertsBenefitValues)
{
    struct Case
    {
        const char* name;
        int oldYear;
        // Matters to the conversion because the benefit amounts are per pay period: the same
        // yearly value gives different amounts for different period kinds.
        int afloenPeriode;
        double multimedie, fritlf;
        double wantMultimedie, wantFritlf;
        // Part of the message expected during the call; null queues no expectation, which also
        // applies to later years where the amount does change.
        const char* message;
    };
    const Case cases[] = {
        {"2012 konverteret", 2011, 0, 250.00, 0, 208.33, 0, "automatisk konverteret"},
        {"2012 ikke konverteret", 2011, 0, 200.00, 0, 200.00, 0, "ikke konverteret"},
        {"2012 intet", 2011, 0, 0, 0, 0, 0, nullptr},
        {"2010 uge", 2009, 2, 0, 100.00, 58, 0, nullptr},
        {"2014", 2013, 1, 96.15, 0, 100.00, 0, nullptr},
        {"2024", 2023, 0, 258.33, 0, 266.67, 0, nullptr},
        {"2025", 2024, 0, 266.67, 0, 275.00, 0, nullptr},
        {"2025 ukendt", 2024, 0, 300.00, 0, 300.00, 0, nullptr},
    };
    CMedarbejdereTabel tabel(&m_db);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Loenperiode gammel = Periode(c.oldYear, 12, 1, c.oldYear, 12, 31);
        const Loenperiode ny = Periode(c.oldYear + 1, 1, 1, c.oldYear + 1, 1, 31);
        CMedarbejderData r = Medarbejder(kCpr, gammel, c.afloenPeriode);
        r.multimedie = c.multimedie;
        r.fritlf = c.fritlf;
        // Set in all cases to show that the to-date reset doesn't depend on whether a benefit
        // amount was converted.
        r.a_indkomst_til_dato_sidste_periode = 5000;
        if (c.message)
            m_messages.Expect(c.message);
        aarsskifte::NytKalenderaar(tabel, r, gammel, ny);
        EXPECT_TRUE(m_messages.AllShown());
        EXPECT_DOUBLE_EQ(r.multimedie, c.wantMultimedie);
        EXPECT_DOUBLE_EQ(r.fritlf, c.wantFritlf);
        EXPECT_EQ(r.a_indkomst_til_dato_sidste_periode, 0);
    }
}

// Works through pointers to members, so one loop can fill and check a long list of sums. A new
// to-date sum on the pay row has to be added to one of the three lists here, or its handling at
// New Year goes untested.
TEST_F(AarsskifteTest, CalendarYearResetsEveryToDatePairAndKeepsTheOthers)
{
    using Sum = double CMedarbejderData::*;
    using D = CMedarbejderData;
    // Every year-to-date sum with its value through the last period.
    const std::pair<Sum, Sum> reset[] = {
        {&D::udbetaling_til_dato, &D::udbetaling_til_dato_sidste_periode},
        {&D::ferie_lon_til_dato, &D::ferie_lon_til_dato_sidste_periode},
        {&D::a_indkomst_til_dato, &D::a_indkomst_til_dato_sidste_periode},
        {&D::a_skat_til_dato, &D::a_skat_til_dato_sidste_periode},
        {&D::b_indkomst_til_dato, &D::b_indkomst_til_dato_sidste_periode},
        {&D::timer_til_dato, &D::timer_til_dato_sidste_periode},
        {&D::tillaeg_efter_skat_til_dato, &D::tillaeg_efter_skat_til_dato_sidste_periode},
        {&D::koersel_til_dato, &D::koersel_til_dato_sidste_periode},
        {&D::kilometer_til_dato, &D::kilometer_til_dato_sidste_periode},
        {&D::fradrag_efter_skat_til_dato, &D::fradrag_efter_skat_til_dato_sidste_periode},
        {&D::kapitalpension_til_dato, &D::kapitalpension_til_dato_sidste_periode},
        {&D::pens_til_dato, &D::pens_til_dato_sidste_periode},
        {&D::jubigrat_til_dato, &D::jubigrat_til_dato_sidste_periode},
        {&D::fratraed_godtg_til_dato, &D::fratraed_godtg_til_dato_sidste_periode},
        {&D::amp_til_dato, &D::amp_til_dato_sidste_periode},
        {&D::ambi_til_dato, &D::ambi_til_dato_sidste_periode},
        {&D::saerlig_indkomst_til_dato, &D::saerlig_indkomst_til_dato_sidste_periode},
        {&D::kostlogi_til_dato, &D::kostlogi_til_dato_sidste_periode},
        {&D::bestyr_til_dato, &D::bestyr_til_dato_sidste_periode},
        {&D::ejambi_til_dato, &D::ejambi_til_dato_sidste_periode},
        {&D::mp_til_dato, &D::mp_til_dato_sidste_periode},
        {&D::mpf_til_dato, &D::mpf_til_dato_sidste_periode},
        {&D::mpsyg_til_dato, &D::mpsyg_til_dato_sidste_periode},
        {&D::fribil_til_dato, &D::fribil_til_dato_sidste_periode},
        {&D::lonindhold_til_dato, &D::lonindhold_til_dato_sidste_periode},
        {&D::b_indk_ejam_til_dato, &D::b_indk_ejam_til_dato_sidste_periode},
        {&D::fritlf_til_dato, &D::fritlf_til_dato_sidste_periode},
        {&D::multimedie_til_dato, &D::multimedie_til_dato_sidste_periode},
        {&D::sundhed_til_dato, &D::sundhed_til_dato_sidste_periode},
        {&D::frikort_rest, &D::frikort_rest_sidste_periode},
    };
    // These are cleared too but have no partner for the last period in the list, so they can't
    // stand among the pairs.
    const Sum alsoReset[] = {&D::dagpenge, &D::mpsyg_grund};
    // ATP and holiday pay have resets of their own; S&H, free choice and the garnishment
    // balance run on.
    const Sum kept[] = {&D::atp_til_dato,        &D::atp_til_dato_sidste_periode,
                        &D::feriepenge_til_dato, &D::feriepenge_til_dato_sidste_periode,
                        &D::feriepes_til_dato,   &D::feriepes_til_dato_sidste_periode,
                        &D::sh_til_dato,         &D::sh_til_dato_sidste_periode,
                        &D::fv_til_dato,         &D::fv_til_dato_sidste_periode,
                        &D::off_rest,            &D::off_rest_sidste_periode};

    const Loenperiode dec = Periode(2024, 12, 1, 2024, 12, 31);
    const Loenperiode jan = Periode(2025, 1, 1, 2025, 1, 31);
    CMedarbejderData r = Medarbejder(kCpr, dec);
    // No two values alike and none zero, so a member left out or swapped shows.
    double value = 100.25;
    for (const auto& [sum, sidste] : reset)
    {
        // The addition runs first, then the store: the first pair gets 101.25 and 102.25. The
        // fraction .25 is exact in binary, which is why the kept sums can later be compared with
        // EXPECT_EQ.
        r.*sum = value += 1;
        r.*sidste = value += 1;
    }
    for (Sum sum : alsoReset)
        r.*sum = value += 1;
    r.ndagp_til_dato = 7;
    r.ndagp = 3;
    // Copies of the values given to the kept sums, in the same order as the kept array, since the
    // call works on the row itself.
    std::vector<double> keptBefore;
    for (Sum sum : kept)
        keptBefore.push_back(r.*sum = value += 1);

    CMedarbejdereTabel tabel(&m_db);
    aarsskifte::NytKalenderaar(tabel, r, dec, jan);
    for (std::size_t i = 0; i < std::size(reset); ++i)
    {
        // The trace prints the index of the pair, as a pointer to member has no readable name to
        // show on failure.
        SCOPED_TRACE(i);
        EXPECT_EQ(r.*reset[i].first, 0);
        EXPECT_EQ(r.*reset[i].second, 0);
    }
    for (Sum sum : alsoReset)
        EXPECT_EQ(r.*sum, 0);
    EXPECT_EQ(r.ndagp_til_dato, 0);
    EXPECT_EQ(r.ndagp, 0);
    for (std::size_t i = 0; i < std::size(kept); ++i)
        EXPECT_EQ(r.*kept[i], keptBefore[i]) << "kept member " << i;

    // Within one calendar year nothing is reset.
    CMedarbejderData nov = Medarbejder(kCpr, Periode(2024, 11, 1, 2024, 11, 30));
    // The period moves from November to December 2024, so the kilometres driven so far must still
    // count in the next period.
    nov.kilometer_til_dato_sidste_periode = 18000;
    aarsskifte::NytKalenderaar(tabel, nov, Periode(2024, 11, 1, 2024, 11, 30), dec);
    EXPECT_EQ(nov.kilometer_til_dato_sidste_periode, 18000);
}

// The same two periods give different answers depending on which date decides the year. By period
// dates they go from 2023 to 2024 and the sum is cleared; by disposition dates, 2 January and 1
// February 2024, both lie in 2024 and the 5000 stays.
TEST_F(AarsskifteTest, CalendarYearOfDispositionDatesWithBrugdisp)
{
    CMedarbejdereTabel tabel(&m_db);
    const Loenperiode dec = {CDateTime(2023, 12, 1), CDateTime(2023, 12, 31),
                             CDateTime(2024, 1, 2)};
    const Loenperiode jan = {CDateTime(2024, 1, 1), CDateTime(2024, 1, 31), CDateTime(2024, 2, 1)};
    for (const bool brugdisp : {true, false})
    {
        CMedarbejderData r = Medarbejder(kCpr, dec);
        r.brugdisp = brugdisp;
        r.a_indkomst_til_dato_sidste_periode = 5000;
        aarsskifte::NytKalenderaar(tabel, r, dec, jan);
        EXPECT_EQ(r.a_indkomst_til_dato_sidste_periode, brugdisp ? 5000 : 0) << brugdisp;
    }
}

TEST_F(AarsskifteTest, DayDeductionFollowsThePeriodLength)
{
    // n = the whole days from start to end: below 7 the day deduction stays; else a week's
    // below 12, 14 days' from 12 to 24, a month's from 25.
    struct Case
    {
        Loenperiode periode;
        // Expected counts of day, week, fortnight and month deductions after the call. Exactly one
        // of them is 1 in each case.
        int dag, uge, fjorten, md;
        /// When set, the new period's A-tax and payout as the pay calculation makes them.
        double aSkat = 0, udbetaling = 0;
    };
    const Case cases[] = {
        {Periode(2024, 1, 1, 2024, 1, 7), 1, 0, 0, 0},  // n = 6
        {Periode(2024, 1, 1, 2024, 1, 8), 0, 1, 0, 0},  // n = 7
        {Periode(2024, 1, 1, 2024, 1, 12), 0, 1, 0, 0}, // n = 11
        {Periode(2024, 1, 1, 2024, 1, 13), 0, 0, 1, 0}, // n = 12
        {Periode(2024, 1, 1, 2024, 1, 14), 0, 0, 1, 0}, // n = 13
        {Periode(2024, 1, 1, 2024, 1, 25), 0, 0, 1, 0}, // n = 24
        {Periode(2024, 1, 1, 2024, 1, 26), 0, 0, 0, 1}, // n = 25
        {Periode(2024, 1, 1, 2024, 1, 31), 0, 0, 0, 1}, // n = 30
        // 1-28 February 2025, n = 27: a month's deduction of 4.000. Pay 30.000 with ATP
        // 99 (117 hours or more): AM 8 % of 29.901 = 2.392,08 -> 2.392; tax base 29.901 -
        // 2.392 - 4.000 = 23.509 -> 23.500; A-tax 38 % = 8.930; paid 29.901 - 2.392 -
        // 8.930 = 18.579. Without the deduction the tax base 27.500 gives 10.450 and 17.059.
        {Periode(2025, 2, 1, 2025, 2, 28), 0, 0, 0, 1, 8930, 18579},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(Vis(c.periode.slut));
        CMedarbejderData r = Medarbejder(kCpr, c.periode, 3);
        // Every case starts with one day deduction, so a longer period must both clear this count
        // and set another.
        r.antal_dag_fradrag = 1;
        aarsskifte::SkiftFradragsart(r);
        EXPECT_EQ(r.antal_dag_fradrag, c.dag);
        EXPECT_EQ(r.antal_uge_fradrag, c.uge);
        EXPECT_EQ(r.antal_14dage_fradrag, c.fjorten);
        EXPECT_EQ(r.antal_md_fradrag, c.md);
        // Zero means the case gives no pay figures; only the February case goes on to the full
        // calculation.
        if (c.udbetaling == 0)
            continue;
        r.afloen_periode = 0;
        r.fast_lon = 30000;
        // Above the 117 hours needed for the ATP amount of 99 that the worked figures build on.
        r.atp_aud_timer = 160.33;
        r.traekprocent = 38;
        r.md_fradrag = 4000;
        // Differs from the month's deduction so that using the wrong kind shows: with 200 the tax
        // base would be 29.901 - 2.392 - 200 = 27.309 -> 27.300 and the A-tax 10.374, not 8.930.
        r.dag_fradrag = 200;
        const auto beregning = data::services::MakeLoenBeregning(m_db);
        beregning->SetAgeFlags(r);
        const std::vector<CTillaegFradragData> ingenLinjer;
        ASSERT_TRUE(beregning->Compute(r, &ingenLinjer, nullptr));
        EXPECT_DOUBLE_EQ(r.atp, 99);
        EXPECT_DOUBLE_EQ(r.a_skat, c.aSkat);
        EXPECT_DOUBLE_EQ(r.udbetaling, c.udbetaling);
    }
}

TEST_F(AarsskifteTest, ExtraHolidayDaysMoveOnWhenTheUserSaysYes)
{
    const testsupport::CSavedServices services;
    holiday::InstallFerieAarRegler();
    CMedarbejdereTabel tabel(&m_db);
    // The old holiday year's latest row, a closed July: 10.000,00 holiday pay to date at
    // 12,5 %.
    CMedarbejderData seneste = Medarbejder(kCpr, Periode(2024, 7, 1, 2024, 7, 31));
    seneste.nyeste = false;
    seneste.egen_ferie_pct = 12.5;
    seneste.feriepenge_til_dato_sidste_periode = 10000;
    // The 10.000,00 is set on this stored July row and not on the August row below, so the saved
    // share has to be worked out from the table.
    Gem(seneste);
    struct Case
    {
        double saldo;
        Answer answer;
        double opsparPct;
        double wantDage;
        double wantBeloeb;
    };
    // 2,5 days of 1.000,00 moved give 2.500,00; saving 2,5 % of the 12,5 % gives
    // 10.000,00 × 2,5 / 12,5 = 2.000,00, and both together 4.500,00.
    const Case cases[] = {{2.5, Answer::Yes, 0, 7.5, 2500},
                          {2.5, Answer::No, 0, 5, 0},
                          {0, Answer::Ok, 0, 5, 0},
                          {0, Answer::Ok, 2.5, 5, 2000},
                          {2.5, Answer::Yes, 2.5, 7.5, 4500}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.wantBeloeb);
        CMedarbejderData r = Medarbejder(kCpr, Periode(2024, 8, 1, 2024, 8, 31));
        r.feriefridagePrAar = 5;
        r.feriefridageOpsparPct = c.opsparPct;
        r.feriefridageSaldoDage = c.saldo;
        r.feriefridageSaldoBeloeb = c.saldo * 1000;
        // With no days left there is nothing to ask, and the answer in the case goes unused. The
        // text holds a fixed 2,50, so a case with another balance would need its own text.
        if (c.saldo != 0)
            m_messages.Expect("2,50 feriefridage blev ikke brugt i det gamle ferieår af Søren Ærø",
                              c.answer);
        aarsskifte::OverfoerFeriefridage(tabel, m_settings, r, CDateTime(2024, 8, 31));
        EXPECT_TRUE(m_messages.AllShown());
        EXPECT_DOUBLE_EQ(r.feriefridageSaldoDage, c.wantDage);
        // The amount gives the rate of a day.
        EXPECT_DOUBLE_EQ(r.feriefridageSaldoBeloeb, c.wantBeloeb);
        // Moved and saved money is spread over all days: 2.500 / 7,5 = 333,33, 2.000 / 5 = 400 and
        // 4.500 / 7,5 = 600.
        EXPECT_DOUBLE_EQ(r.feriefridageAfholdSats, RoundBeloeb(c.wantBeloeb / c.wantDage));
    }
}

} // namespace


namespace
{

class FerieregnskabVedAarsskifteTest : public testsupport::PeriodeTest
{
protected:
    // Writes a holiday account row with an amount of 100, which tells it apart from the 2500 a
    // closing writes. The ASSERT inside leaves only this helper on failure; the calling test runs
    // on.
    void Raekke(const std::string& cpr, int aar)
    {
        CFerieregnskabData raekke;
        raekke.cpr_nr = cpr;
        raekke.se_nr = testsupport::kSeA;
        raekke.aar = aar;
        raekke.godtg = 100;
        ASSERT_EQ(CFerieregnskabTabel(&m_db).WriteRow(raekke, true), 1);
    }
    long Antal(int aar, const std::string& cpr = kCpr)
    {
        return testsupport::CountRows(m_db, "Ferieregnskab", "aar = ? and cpr_nr = ?",
                                      {aar, cpr});
    }
};

// With no earlier row the closing adds one. A single earlier row is overwritten, so the count
// stays 1 and the amount becomes 2500. With two rows both keep their 100 and nothing is added. The
// employee's sum is cleared in all three situations.
TEST_F(FerieregnskabVedAarsskifteTest, OldActYearGetsItsRowUnlessWrittenDown)
{
    // August to September 2019 closes the accrual year 2019.
    for (const int foer : {0, 1, 2})
    {
        SCOPED_TRACE(foer);
        // A number of its own for each round keeps rows from earlier rounds out of the counts.
        const std::string cpr = "010180123" + std::to_string(foer);
        for (int i = 0; i < foer; ++i)
            Raekke(cpr, 2019);
        CMedarbejderData r = Medarbejder(cpr, Periode(2019, 8, 1, 2019, 8, 31));
        r.feriepes_til_dato = 2500;
        ASSERT_TRUE(nyperiodeferie::LukOptjeningsaar(&m_db, r, CMedarbejdereExtraData(), false,
                                                     CDateTime(2019, 8, 31),
                                                     CDateTime(2019, 9, 30)));
        EXPECT_EQ(Antal(2019, cpr), foer == 2 ? 2 : 1);
        EXPECT_EQ(testsupport::CountRows(m_db, "Ferieregnskab", "godtg = 2500 and cpr_nr = ?",
                                         {cpr}),
                  foer == 2 ? 0 : 1);
        EXPECT_EQ(r.feriepes_til_dato, 0);
    }
}

// Going from August to September 2021 closes the year filed under 2020, the calendar year in which
// it began. Going from July to August crosses no such boundary: the call still returns true but
// writes nothing.
TEST_F(FerieregnskabVedAarsskifteTest, NewActYearIsClosedWithWhatItEarned)
{
    Gem(Medarbejder(kCpr, Periode(2021, 8, 1, 2021, 8, 31)));
    CMedarbejderData r = Medarbejder(kCpr, Periode(2021, 8, 1, 2021, 8, 31));
    ASSERT_TRUE(nyperiodeferie::LukNyLovsAar(&m_db, r, CDateTime(2021, 8, 31),
                                             CDateTime(2021, 9, 30)));
    EXPECT_EQ(Antal(2020), 1);
    ASSERT_TRUE(nyperiodeferie::LukNyLovsAar(&m_db, r, CDateTime(2021, 7, 31),
                                             CDateTime(2021, 8, 31)));
    // Counts the whole table without a filter, so a row written under any other year or employee
    // would show as well.
    EXPECT_EQ(testsupport::CountRows(m_db, "Ferieregnskab"), 1);
}

} // namespace
