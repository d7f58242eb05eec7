/*
 * Checks two calculations for a counter, with plain structs in place of the real record types:
 * what one addition or deduction line gives it, and what a formula over named counters gives. Both
 * tests run a table of inputs under SCOPED_TRACE, so that a failure names its text or formula.
 */
#include "employees/TaellerVaerdi.h"

#include <gtest/gtest.h>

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

TEST(TaellerVaerdi, CounterFromAdditionLines)
{
    const Linje linje{1, "Overtid 50%", 7.5, 1234.5};
    struct Case
    {
        Taeller taeller;
        double want;
    };
    // The line must match on type 1, on code and on text, ignoring case. With beting 0 the text
    // must stand first, so "50%" gives 0; with beting 1 it is found further in. felt 0 takes
    // antal, 7.5, and felt 1 takes total, 1234.5.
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
        EXPECT_EQ(taeller::GetTaellerTfVaerdi(linje, c.taeller), c.want);
    }
    // Ignoring case has to cover the Danish letters too.
    EXPECT_EQ(taeller::GetTaellerTfVaerdi(Linje{1, "ØKO tillæg", 2, 3},
                                          Taeller{"t", 1, 1, 0, "øko", 0}),
              2);
}

TEST(TaellerVaerdi, CounterFormulas)
{
    const std::vector<std::string> navne = {"A", "B", "Sum"};
    const std::vector<double> vaerdier = {2, 3, 100};
    struct Case
    {
        const char* formel;
        double want;
        bool gyldig;
    };
    // [a]*[B]+[a] is 2*3+2 = 8, and [a]/3 is rounded to 0.67. Naming the counter itself or an
    // unknown one gives 0 and stays valid; dividing by [b]-3 = 0 does not.
    const Case cases[] = {
        {"[a]*[B]+[a]", 8, true}, {"1,5*[a]", 3, true},   {"[sum]+1", 0, true},
        {"[c]+1", 0, true},       {"[a]/3", 0.67, true},  {"[a]/([b]-3)", 0, false},
        {"[a]*-[b]", -6, true},    {"[a]--1", 3, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.formel);
        bool gyldig = false;
        EXPECT_DOUBLE_EQ(taeller::EvaluateTaellerFormel(Taeller{"Sum", 2, 0, 0, c.formel, 0},
                                                        navne, vaerdier, &gyldig),
                         c.want);
        EXPECT_EQ(gyldig, c.gyldig);
    }
    EXPECT_EQ(taeller::EvaluateTaellerFormel(Taeller{"Sum", 1, 0, 0, "[a]", 0}, navne,
                                             vaerdier),
              0);
}
