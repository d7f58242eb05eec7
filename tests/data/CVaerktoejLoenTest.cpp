#include "data/CVaerktoej.h"

#include "common/TestSupport.h"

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
    const Case cases[] = {
        {{10, 12, 5}, 3, 22}, {{10, -1, 5}, 3, 10}, {{-1, -1, 5}, 3, 99},
        {{10, 12, 5}, 5, 0},  {{10, 12, -1}, 4, 99},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CVaerktoej::SumDageIMaaned(99, 2023, c.month, start, slut, c.dage), c.want);
    EXPECT_EQ(CVaerktoej::SumDageIMaaned(99, 2023, 3, start, slut, {10, 12}), 99);
    EXPECT_EQ(CVaerktoej::SumDageIMaaned(99, 2022, 3, start, slut, {10, 12, 5}), 0);
}

TEST(CVaerktoejLoen, CounterFromAdditionLines)
{
    const Linje linje{1, "Overtid 50%", 7.5, 1234.5};
    struct Case
    {
        Taeller taeller;
        double want;
    };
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
    EXPECT_EQ(CVaerktoej::GetTaellerTfVaerdi(Linje{1, "ØKO tillæg", 2, 3},
                                             Taeller{"t", 1, 1, 0, "øko", 0}),
              2);
}

TEST(CVaerktoejLoen, CounterFormulas)
{
    const std::vector<std::string> navne = {"A", "B", "Sum"};
    const std::vector<double> vaerdier = {2, 3, 100};
    struct Case
    {
        const char* formel;
        double want;
        bool gyldig;
    };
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
    EXPECT_EQ(CVaerktoej::FormatOereFelt(-0.001, 4), "0000+");
    EXPECT_EQ(CVaerktoej::FormatOereFelt(99.99, 4), "9999+");
    EXPECT_EQ(CVaerktoej::FormatOereFelt(100, 4), std::nullopt);
    EXPECT_EQ(CVaerktoej::FormatOereFelt(-12.34, 10), std::nullopt);
    EXPECT_EQ(CVaerktoej::FormatOereDigits(12.34, 4), "1234");
    EXPECT_EQ(CVaerktoej::FormatOereDigits(12.34, 6), "001234");
    EXPECT_EQ(CVaerktoej::FormatOereDigits(12.34, 3), std::nullopt);
    EXPECT_EQ(CVaerktoej::FormatOereDigits(-5, 6), std::nullopt);
    EXPECT_EQ(CVaerktoej::FormatOereDigits(1.0 / 0.0, 12), std::nullopt);
}

TEST(CVaerktoejLoen, FilesAndDisplayPaths)
{
    testsupport::CTempProgramFolder tmp;
    const std::string a = tmp.File("a.bin").string();
    const std::string b = tmp.File("b.bin").string();
    const std::string big(20000, 'x');
    std::ofstream(a, std::ios::binary) << big;
    std::ofstream(b, std::ios::binary) << big;
    EXPECT_FALSE(CVaerktoej::FilesDiffer(a, b));
    std::ofstream(b, std::ios::binary | std::ios::app) << 'x';
    EXPECT_TRUE(CVaerktoej::FilesDiffer(a, b));
    std::ofstream(b, std::ios::binary) << big.substr(1) << 'y';
    EXPECT_TRUE(CVaerktoej::FilesDiffer(a, b));
    const std::string none = tmp.File("mangler").string();
    EXPECT_TRUE(CVaerktoej::FilesDiffer(a, none));
    std::ofstream(b, std::ios::binary).close();
    EXPECT_FALSE(CVaerktoej::FilesDiffer(none, b));

    const std::string folder = tmp.Path().string();
    EXPECT_EQ(CVaerktoej::GetVisningsSti(folder + "/", ""), folder);
    EXPECT_EQ(CVaerktoej::GetVisningsSti(folder, "/x"), folder + "/x");
    EXPECT_EQ(CVaerktoej::GetVisningsSti(folder + "/mangler/", ""), folder + "/mangler/");
}
