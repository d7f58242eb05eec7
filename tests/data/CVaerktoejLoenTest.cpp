/*
 * Checks the payroll arithmetic spread over CVaerktoej, CFerieVaerktoej and CDABarsel against
 * amounts worked out by hand. Most tests fill a CMedarbejderData, and a CSettings where rates are
 * needed, with just the fields the calculation should react to, and then compare the returned
 * number. Several tests change one field of the same object between checks, so later expectations
 * depend on what the earlier lines set. Nothing here touches a database; only the file comparison
 * writes to disk, in a temporary folder.
 */
#include "data/CVaerktoej.h"

#include "data/CSettings.h"
#include "common/TestSupport.h"
#include "data/CMedarbejderData.h"
#include "employees/CFerieAar.h"
#include "holiday/CFerieVaerktoej.h"
#include "statistics/CDABarsel.h"

#include <fstream>
#include <gtest/gtest.h>

using platform::CDateTime;

namespace
{

// Stand-ins with the member names of an addition/deduction line and a counter definition.
struct Linje
{
    int kode;
    std::string text;
    double antal, total;
};

// The cases fill this by position, so the order of the members decides what each number in the
// tables means.
struct Taeller
{
    std::string navn;
    int type, tfkode, beting;
    std::string txt;
    int felt;
};

} // namespace

TEST(CVaerktoejLoen, DaysOfAMonthFromPayslips)
{
    const std::vector<CDateTime> start = {CDateTime(2023, 3, 1), CDateTime(2023, 3, 16),
                                          CDateTime(2023, 4, 1)};
    const std::vector<CDateTime> slut = {CDateTime(2023, 3, 15), CDateTime(2023, 3, 31),
                                         CDateTime(2023, 4, 30)};
    struct Case
    {
        std::vector<int> dage;
        int month;
        int want;
    };
    // March has two payslips, so 10 + 12 gives 22. A payslip with -1 has no stated days and is
    // passed over as long as another in the month has some. The first argument, 99, comes back
    // only when the month has payslips but none with stated days; a month without payslips gives
    // 0.
    const Case cases[] = {
        {{10, 12, 5}, 3, 22}, {{10, -1, 5}, 3, 10}, {{-1, -1, 5}, 3, 99},
        {{10, 12, 5}, 5, 0},  {{10, 12, -1}, 4, 99},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CFerieVaerktoej::SumDageIMaaned(99, 2023, c.month, start, slut, c.dage), c.want);
    // Two day counts for three periods cannot be matched up, so the fallback 99 is returned even
    // though March alone would have added up to 22.
    EXPECT_EQ(CFerieVaerktoej::SumDageIMaaned(99, 2023, 3, start, slut, {10, 12}), 99);
    EXPECT_EQ(CFerieVaerktoej::SumDageIMaaned(99, 2022, 3, start, slut, {10, 12, 5}), 0);
}

TEST(CVaerktoejLoen, CounterFromAdditionLines)
{
    const Linje linje{1, "Overtid 50%", 7.5, 1234.5};
    struct Case
    {
        Taeller taeller;
        double want;
    };
    // A line counts only if type is 1, tfkode equals its kode and the text is not empty. With
    // beting 0 the text must begin the line's text, so "50%" finds nothing there, while beting 1
    // also finds it further in. The last number picks the result: 0 for antal (7.5), 1 for total
    // (1234.5), and 2 gives 0.
    const Case cases[] = {
        {{"t", 1, 1, 0, "overtid", 0}, 7.5},  {{"t", 1, 1, 0, "OVERTID", 1}, 1234.5},
        {{"t", 1, 1, 1, "50%", 1}, 1234.5},   {{"t", 1, 1, 0, "50%", 1}, 0},
        {{"t", 1, 2, 0, "overtid", 0}, 0},    {{"t", 2, 1, 0, "overtid", 0}, 0},
        {{"t", 1, 1, 0, "", 0}, 0},           {{"t", 1, 1, 2, "overtid", 0}, 0},
        {{"t", 1, 1, 0, "overtid", 2}, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.taeller.txt);
        EXPECT_EQ(CVaerktoej::GetTaellerTfVaerdi(linje, c.taeller), c.want);
    }
    // Case is ignored for Danish letters too, so "øko" matches "ØKO", which a plain ASCII
    // comparison would miss.
    EXPECT_EQ(CVaerktoej::GetTaellerTfVaerdi(Linje{1, "ØKO tillæg", 2, 3},
                                             Taeller{"t", 1, 1, 0, "øko", 0}),
              2);
}

TEST(CVaerktoejLoen, CounterFormulas)
{
    // Names and values belong together by position, and a name in brackets is looked up without
    // regard to case.
    const std::vector<std::string> navne = {"A", "B", "Sum"};
    const std::vector<double> vaerdier = {2, 3, 100};
    struct Case
    {
        const char* formel;
        double want;
        bool gyldig;
    };
    // With A = 2 and B = 3 the first formula is 2 * 3 + 2 = 8. A comma works as the decimal sign,
    // and 2 / 3 is rounded to 0.67. A formula that names its own counter gives 0, not 101, and so
    // does one with an unknown name; both still count as valid. Only the division by zero clears
    // the flag.
    const Case cases[] = {
        {"[a]*[B]+[a]", 8, true}, {"1,5*[a]", 3, true},   {"[sum]+1", 0, true},
        {"[c]+1", 0, true},       {"[a]/3", 0.67, true},  {"[a]/([b]-3)", 0, false},
        {"[a]*-[b]", -6, true},    {"[a]--1", 3, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.formel);
        bool gyldig = false;
        EXPECT_DOUBLE_EQ(CVaerktoej::EvaluateTaellerFormel(Taeller{"Sum", 2, 0, 0, c.formel, 0},
                                                           navne, vaerdier, &gyldig),
                         c.want);
        EXPECT_EQ(gyldig, c.gyldig);
    }
    // A counter of type 1 is not a formula counter, so its text is not evaluated. The call also
    // shows that the pointer for validity may be left out.
    EXPECT_EQ(CVaerktoej::EvaluateTaellerFormel(Taeller{"Sum", 1, 0, 0, "[a]", 0}, navne,
                                                vaerdier),
              0);
}

TEST(CVaerktoejLoen, WeekDates)
{
    struct Case
    {
        int year, week;
        bool ok;
        CDateTime monday;
    };
    // Every accepted week here has at least one day in the year asked for, and every refused one
    // has none. Week 0 of 2021 therefore exists, as 1 January falls in it, while week 0 of 2024
    // would end on 31 December 2023. Week 53 of 2024 is accepted for its last two December days.
    const Case cases[] = {
        // 2024 begins on a Monday, 2021 on a Friday, 2026 on a Thursday.
        {2024, 2, true, CDateTime(2024, 1, 8)},   {2024, 1, true, CDateTime(2024, 1, 1)},
        {2024, 0, false, {}},                     {2021, 1, true, CDateTime(2021, 1, 4)},
        {2021, 0, true, CDateTime(2020, 12, 28)}, {2026, 1, true, CDateTime(2025, 12, 29)},
        {2026, 53, true, CDateTime(2026, 12, 28)}, {2024, 53, true, CDateTime(2024, 12, 30)},
        {2024, 54, false, {}},                    {2021, -1, false, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.year << " week " << c.week);
        CDateTime monday, sunday;
        // The dates are compared only for accepted weeks, so the test says nothing about what a
        // refused call leaves in them.
        ASSERT_EQ(CVaerktoej::GetUgeDatoer(c.year, c.week, monday, sunday), c.ok);
        if (c.ok)
        {
            EXPECT_EQ(monday, c.monday);
            EXPECT_EQ(sunday, c.monday + platform::CDateTimeSpan(6.0));
        }
    }
}

TEST(CVaerktoejLoen, OereFieldsRefuseWhatTheyCannotHold)
{
    EXPECT_EQ(CVaerktoej::FormatOereFelt(12.34, 10), "0000001234+");
    EXPECT_EQ(CVaerktoej::FormatOereFelt(0, 4), "0000+");
    // Rounding to whole øre comes before the sign is judged: -0.001 becomes 0 and gets a plus,
    // while -12.34 is refused.
    EXPECT_EQ(CVaerktoej::FormatOereFelt(-0.001, 4), "0000+");
    EXPECT_EQ(CVaerktoej::FormatOereFelt(99.99, 4), "9999+");
    // The width counts digits without the sign. 99.99 is 9999 øre and just fits four, but 100 is
    // 10000 øre and needs five; the answer is then no value at all, not a shortened amount.
    EXPECT_EQ(CVaerktoej::FormatOereFelt(100, 4), std::nullopt);
    EXPECT_EQ(CVaerktoej::FormatOereFelt(-12.34, 10), std::nullopt);
    EXPECT_EQ(CVaerktoej::FormatOereDigits(12.34, 4), "1234");
    EXPECT_EQ(CVaerktoej::FormatOereDigits(12.34, 6), "001234");
    EXPECT_EQ(CVaerktoej::FormatOereDigits(12.34, 3), std::nullopt);
    EXPECT_EQ(CVaerktoej::FormatOereDigits(-5, 6), std::nullopt);
    // The division gives infinity, which no width can hold.
    EXPECT_EQ(CVaerktoej::FormatOereDigits(1.0 / 0.0, 12), std::nullopt);
}

TEST(CVaerktoejLoen, FilesAndDisplayPaths)
{
    testsupport::CTempProgramFolder tmp;
    const std::string a = tmp.File("a.bin").string();
    const std::string b = tmp.File("b.bin").string();
    const std::string big(20000, 'x');
    // The stream is a temporary that closes at the end of the statement, so the bytes are on disk
    // before the files are compared.
    std::ofstream(a, std::ios::binary) << big;
    std::ofstream(b, std::ios::binary) << big;
    EXPECT_FALSE(CVaerktoej::FilesDiffer(a, b));
    std::ofstream(b, std::ios::binary | std::ios::app) << 'x';
    EXPECT_TRUE(CVaerktoej::FilesDiffer(a, b));
    // Both files are 20000 bytes again and differ in the last byte alone, so neither the size nor
    // the first part of the content can settle the answer.
    std::ofstream(b, std::ios::binary) << big.substr(1) << 'y';
    EXPECT_TRUE(CVaerktoej::FilesDiffer(a, b));
    const std::string none = tmp.File("mangler").string();
    EXPECT_TRUE(CVaerktoej::FilesDiffer(a, none));
    // This empties b. A missing file and an empty one count as equal, although a missing file
    // differs from one with content.
    std::ofstream(b, std::ios::binary).close();
    EXPECT_FALSE(CVaerktoej::FilesDiffer(none, b));

    const std::string folder = tmp.Path().string();
    EXPECT_EQ(CVaerktoej::GetVisningsSti(folder + "/", ""), folder);
    EXPECT_EQ(CVaerktoej::GetVisningsSti(folder, "/x"), folder + "/x");
    // The closing slash is dropped only for a folder that exists; a path that is not there comes
    // back as it was given.
    EXPECT_EQ(CVaerktoej::GetVisningsSti(folder + "/mangler/", ""), folder + "/mangler/");
}

TEST(CVaerktoejLoen, HolidayDaysEarned)
{
    CMedarbejderData m;
    const std::vector<CDateTime> none;
    // A full month earns 2.08 days, so a quarter gives 3 * 2.08 = 6.24.
    EXPECT_NEAR(CFerieVaerktoej::GetOptjenteFeriedageKvartal(m, false, 2023, 2, none, none, {}),
                6.24, 1e-9);
    m.ansatdato = CDateTime(2023, 3, 17);
    // Employment from 17 March leaves 15 days in the quarter, and 15 * 0.07 = 1.05.
    EXPECT_NEAR(CFerieVaerktoej::GetOptjenteFeriedageKvartal(m, false, 2023, 1, none, none, {}),
                1.05, 1e-9);
    m.ansatdato = CDateTime(2023, 3, 2);
    // From 2 March there are 30 days, and 30 * 0.07 = 2.10 is held down to the 2.08 of a full
    // month.
    EXPECT_NEAR(CFerieVaerktoej::GetOptjenteFeriedageKvartal(m, false, 2023, 1, none, none, {}),
                2.08, 1e-9);

    // Accrual year 2022 runs from September 2022 to August 2023.
    m.ansatdato = CDateTime(0.0);
    CDateTime first, last;
    CFerieAar::GetOptjeningsperiode(2022, first, last);
    EXPECT_NEAR(CFerieVaerktoej::GetOptjenteFeriedage(m, 2022, first, last, none, none, {}), 24.96,
                1e-9);
    m.ansatdato = CDateTime(2022, 9, 15);
    // September has 16 employed days, 16 * 0.07 = 1.12, and the other eleven months give 11 * 2.08
    // = 22.88, together 24.00.
    EXPECT_NEAR(CFerieVaerktoej::GetOptjenteFeriedage(m, 2022, first, last, none, none, {}), 24.0,
                1e-9);
    // With the flag set, the result is that of the whole accrual year from September 2022, not of
    // a single quarter.
    EXPECT_NEAR(CFerieVaerktoej::GetOptjenteFeriedageKvartal(m, true, 2022, 1, none, none, {}),
                24.0, 1e-9);

    // With stated days only the months with payslips count: 29 days in a 28-day February
    // earn 0.07 each, a payslip without stated days falls back on the employed days.
    m.ansatdato = CDateTime(0.0);
    m.bangivdage = true;
    const std::vector<CDateTime> start = {CDateTime(2023, 2, 1), CDateTime(2023, 3, 1)};
    const std::vector<CDateTime> slut = {CDateTime(2023, 2, 28), CDateTime(2023, 3, 31)};
    EXPECT_NEAR(CFerieVaerktoej::GetOptjenteFeriedage(m, 2022, first, last, start, slut, {29, -1}),
                2.03 + 2.08, 1e-9);
    // The quarter gives February the 2.08 of a full month for the same 29 days that earned 2.03 in
    // the yearly figure above. March earns 20 * 0.07 = 1.4, and January, without a payslip, adds
    // nothing.
    EXPECT_NEAR(CFerieVaerktoej::GetOptjenteFeriedageKvartal(m, false, 2023, 1, start, slut,
                                                        {29, 20}),
                2.08 + 1.4, 1e-9);
}

TEST(CVaerktoejLoen, AllowanceForJubileeAndSeverancePay)
{
    struct Case
    {
        double periode, foer, want;
    };
    // Only the part of the allowance above 8000 for the year to date is taxable, and only as far
    // as this period brought it there: 7800 + 500 passes the limit by 300, while 500 on top of
    // 9000 is taxable in full.
    const Case cases[] = {{10000, 0, 2000}, {500, 9000, 500}, {500, 7000, 0},
                          {500, 7800, 300}, {0, 9000, 0}};
    for (const auto& c : cases)
    {
        CMedarbejderData m;
        m.jubigrat = c.periode;
        m.jubigrat_til_dato_sidste_periode = c.foer;
        m.jubigrat_til_dato = c.foer + c.periode;
        EXPECT_DOUBLE_EQ(CVaerktoej::GetSkattepligtigGodtgoerelse(m), c.want);
    }

    CMedarbejderData m;
    m.a_indkomst = 50000;
    m.a_indkomst_til_dato = 150000;
    m.a_indkomst_til_dato_sidste_periode = 100000;
    m.jubigrat = 6000;
    m.fratraed_godtg = 4000;
    m.jubigrat_til_dato = 6000;
    m.fratraed_godtg_til_dato = 4000;
    // Jubilee and severance pay share the one limit: 6000 + 4000 exceeds 8000 by 2000, which is
    // taken off both the yearly and the period income.
    EXPECT_DOUBLE_EQ(CVaerktoej::GetAIndkomstTilDatoExclGodtgoerelse(m), 148000);
    EXPECT_DOUBLE_EQ(CVaerktoej::GetAIndkomstExclGodtgoerelse(m), 48000);

    CMedarbejderData foer;
    foer.a_indkomst_til_dato_sidste_periode = 20000;
    foer.jubigrat_til_dato_sidste_periode = 9000;
    CMedarbejderData senere;
    senere.a_indkomst_til_dato = 120000;
    senere.jubigrat_til_dato = 12000;
    // The span starts from the totals before the earlier payslip's own period and ends at the
    // later one's totals to date. The taxable part rises from 1000 to 4000 meanwhile, so 3000 is
    // deducted from the 100000 earned.
    EXPECT_DOUBLE_EQ(CVaerktoej::GetAIndkomstExclGodtgoerelseSiden(foer, senere),
                     100000 - (4000 - 1000));
}

TEST(CVaerktoejLoen, DABarselByHourBands)
{
    CSettings s;
    // Each rate gets a value of its own, so the amount returned tells which entry was picked, and
    // amounts of 1 to 13 can only come from the previous rates.
    for (std::size_t i = 0; i < 13; ++i)
    {
        s.daBarsel_satser[i] = 100.0 * static_cast<double>(i + 1);
        s.daBarsel_satser_gl[i] = static_cast<double>(i + 1);
    }
    s.daBarsel_satser[12] = 5;
    s.daBarsel_fra = CDateTime(2023, 1, 1);
    struct Case
    {
        int periode;
        double timer, want;
    };
    // Periods 0, 1 and 2 use four rates each, starting at entries 0, 4 and 8, and fewer hours lead
    // to a later entry. A lower bound belongs to its band: 117 hours give 100, but 116.99 give
    // 200. Period 3 multiplies the hours by entry 12, so 10 * 5 = 50, and 30 hours stop at 100
    // instead of 150. Period 4 has no contribution.
    const Case cases[] = {
        {0, 160.33, 100}, {0, 117, 100}, {0, 116.99, 200}, {0, 39, 300}, {0, 38.9, 400},
        {1, 54, 500},     {1, 20, 700},  {1, 0, 800},      {2, 27, 900}, {2, 9, 1100},
        {2, 8, 1200},     {3, 0.5, 2.5}, {3, 10, 50},      {3, 30, 100}, {4, 160, 0},
    };
    CMedarbejderData m;
    m.startdato = CDateTime(2023, 3, 1);
    m.slutdato = CDateTime(2023, 3, 31);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.periode << " " << c.timer);
        m.afloen_periode = c.periode;
        m.atp_aud_timer = c.timer;
        EXPECT_DOUBLE_EQ(CDABarsel::GetDABarselBidrag(m, s), c.want);
    }

    // Before the current rates apply the previous ones count, except for the pay runs of
    // the first half of 2010 when the current rates date from 1 October 2010.
    m.afloen_periode = 0;
    m.atp_aud_timer = 160;
    m.slutdato = CDateTime(2022, 12, 31);
    EXPECT_DOUBLE_EQ(CDABarsel::GetDABarselBidrag(m, s), 1);
    s.daBarsel_fra = CDateTime(2010, 10, 1);
    m.slutdato = CDateTime(2010, 7, 31);
    m.brugdisp = true;
    // With brugdisp set, dispdato decides and slutdato is ignored: the period ends on 31 July, yet
    // the date of 30 June gives the current rate.
    m.dispdato = CDateTime(2010, 6, 30);
    EXPECT_DOUBLE_EQ(CDABarsel::GetDABarselBidrag(m, s), 100);
    m.dispdato = CDateTime(2010, 7, 31);
    EXPECT_DOUBLE_EQ(CDABarsel::GetDABarselBidrag(m, s), 1);
    m.brugdisp = false;
    m.slutdato = CDateTime(2010, 5, 31);
    EXPECT_DOUBLE_EQ(CDABarsel::GetDABarselBidrag(m, s), 100);
}

TEST(CVaerktoejLoen, HolidayPayOfTheTransitionYear)
{
    CMedarbejderData m;
    // The length of the period picks the factor that scales it to a month: 52 / 12 for up to 9
    // days, 26 / 12 for 10 to 19 days and 1 from 20 days on.
    const std::pair<int, double> factors[] = {{7, 4.333333333333333}, {9, 4.333333333333333},
                                              {10, 2.1666666666666665},
                                              {14, 2.1666666666666665},
                                              {19, 2.1666666666666665}, {20, 1}, {31, 1}};
    for (const auto& [days, factor] : factors)
    {
        m.startdato = CDateTime(2023, 3, 1);
        m.slutdato = CDateTime(2023, 3, days);
        EXPECT_EQ(CFerieVaerktoej::GetPeriodeFaktor(m), factor) << days;
    }

    CSettings s;
    s.feriepenge_pct = 12.5;
    m.fast_lon = 30000;
    m.startdato = CDateTime(2019, 9, 1);
    m.slutdato = CDateTime(2019, 9, 30);
    // E = 30800; less 1 × 30800 × 2 × 0.048 for the paid holiday days; 12.5 % of the rest.
    EXPECT_DOUBLE_EQ(CFerieVaerktoej::GetFeriepenge2019_20(m, 1000, 200, 2, s), 3480.40);
    EXPECT_DOUBLE_EQ(CFerieVaerktoej::GetFeriepenge2019_20(m, 1000, 200, 0, s), 3850.00);
    // A percentage on the employee takes the place of the general 12.5: 27843.20 * 0.10 = 2784.32.
    m.egen_ferie_pct = 10;
    EXPECT_DOUBLE_EQ(CFerieVaerktoej::GetFeriepenge2019_20(m, 1000, 200, 2, s), 2784.32);
    // Thirty days would deduct 30000 * 30 * 0.048 = 43200 from 30000; the result stops at 0 and
    // does not turn negative.
    EXPECT_DOUBLE_EQ(CFerieVaerktoej::GetFeriepenge2019_20(m, 0, 0, 30, s), 0);
    // Only the end date moves here and below, to either side of September 2019 to August 2020, and
    // both give 0.
    m.slutdato = CDateTime(2019, 8, 31);
    EXPECT_EQ(CFerieVaerktoej::GetFeriepenge2019_20(m, 1000, 200, 2, s), 0);
    m.slutdato = CDateTime(2020, 9, 30);
    EXPECT_EQ(CFerieVaerktoej::GetFeriepenge2019_20(m, 1000, 200, 2, s), 0);

    m.startdato = CDateTime(2023, 3, 1);
    m.slutdato = CDateTime(2023, 3, 31);
    m.ferie_lon = 5;
    // Five days at 0.048 of 30000 make 7200. The seven-day period below multiplies that by 52 /
    // 12, which gives 31200.
    EXPECT_DOUBLE_EQ(CFerieVaerktoej::GetLoenUnderFerie(m, 30000), 7200);
    m.slutdato = CDateTime(2023, 3, 7);
    EXPECT_DOUBLE_EQ(CFerieVaerktoej::GetLoenUnderFerie(m, 30000), 31200);
    EXPECT_EQ(CFerieVaerktoej::GetLoenUnderFerie(m, 0), 0);
    EXPECT_EQ(CFerieVaerktoej::GetLoenUnderFerie(m, -100), 0);
}

TEST(CVaerktoejLoen, PensionFromFreeChoiceAndSh)
{
    CMedarbejderData m;
    m.fv_til_pens_ordning = 1;
    m.fv_til_pens_periode = 100;
    m.fv_saldo_til_pens_beloeb = 50;
    m.sh_til_pens_ordning = 1;
    m.sh_til_pens_periode = 10;
    m.sh_saldo_til_pens_beloeb = 5;
    // Free choice gives 100 + 50 and SH gives 10 + 5. Each pair counts only towards the scheme its
    // own number names, so moving SH to scheme 2 splits the 165 into 150 and 15.
    EXPECT_DOUBLE_EQ(CVaerktoej::GetPensionBeloeb(m, 1), 165);
    m.sh_til_pens_ordning = 2;
    EXPECT_DOUBLE_EQ(CVaerktoej::GetPensionBeloeb(m, 1), 150);
    EXPECT_DOUBLE_EQ(CVaerktoej::GetPensionBeloeb(m, 2), 15);
    EXPECT_DOUBLE_EQ(CVaerktoej::GetPensionBeloeb(m, 3), 0);
}
