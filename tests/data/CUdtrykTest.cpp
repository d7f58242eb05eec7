/*
 * Pins down how a formula text becomes a number. The tests give a CUdtryk its text with SetUdtryk,
 * then call Reset and Evaluate before they read GetValue. The Eval helper wraps that order for the
 * table of results, while the other tests keep the object at hand because they also ask IsValid.
 */
#include "data/CUdtryk.h"

#include <gtest/gtest.h>

namespace
{

double Eval(const std::string& formula)
{
    CUdtryk u;
    u.SetUdtryk(formula);
    u.Reset();
    u.Evaluate();
    return u.GetValue();
}

} // namespace

TEST(CUdtryk, ExpressionTable)
{
    // A missing right operand counts as 0, so "2+" gives 2 and "2*" gives 0. An unclosed
    // parenthesis gives 0 as well.
    const std::pair<const char*, double> cases[] = {
        // Precedence and grouping.
        {"1+2*3", 7}, {"2*3+1", 7}, {"2-3-1", -2}, {"8/2/2", 2}, {"(2*3+4)", 10},
        {"1+2*3-4*5", -13}, {"(1+2)*(3+4)", 21}, {"((2))", 2}, {"1+2*3*4", 25},
        {"1-2*3*4+5", -18}, {"2*3+1*4-5", 5}, {"(1+2*3*4)", 25}, {"10-2*(3-1)/4", 9},
        // Signs, blanks and decimals.
        {"-3+5", 2}, {"2*-3", -6}, {"2--3", 5}, {"(-2)", -2}, {"2 + 3", 5},
        {" ( 1 + 2 ) * 3 ", 9}, {"10.50*2", 21}, {"0.5", 0.5}, {"2\t+3", 2},
        // What cannot be read gives 0 or is ignored.
        {"", 0}, {"   ", 0}, {"+5", 0}, {".5", 0}, {"-(2)", 0}, {"abc", 0},
        {"2 3", 2}, {"1+2)", 3}, {"1.2.3", 1.2}, {"2(3)", 2},
        {"2+", 2}, {"2*", 0}, {"(1+2", 0}, {"2*(3+4", 0}, {"(2)3", 0},
    };
    for (const auto& [formula, want] : cases)
    {
        SCOPED_TRACE(formula);
        EXPECT_DOUBLE_EQ(Eval(formula), want);
    }
}

TEST(CUdtryk, DivisionByZeroIsInvalidAndZero)
{
    for (const char* formula : {"1/0", "0/0", "2/", "5+1/(2-2)", "1e308"})
    {
        SCOPED_TRACE(formula);
        CUdtryk u;
        u.SetUdtryk(formula);
        u.Reset();
        u.Evaluate();
        // "1e308" is read as 1 up to the letter and stays valid, whereas "2/" divides by the 0 of
        // its missing operand.
        const bool divides = std::string(formula) != "1e308";
        EXPECT_EQ(u.IsValid(), !divides);
        EXPECT_EQ(u.GetValue(), divides ? 0.0 : 1.0);
    }
    CUdtryk big;
    // Seventeen factors of about 1e20 make about 1e340, past the largest double of about 1.8e308,
    // so overflow ends like a division by zero.
    big.SetUdtryk("99999999999999999999*99999999999999999999*99999999999999999999*"
                  "99999999999999999999*99999999999999999999*99999999999999999999*"
                  "99999999999999999999*99999999999999999999*99999999999999999999*"
                  "99999999999999999999*99999999999999999999*99999999999999999999*"
                  "99999999999999999999*99999999999999999999*99999999999999999999*"
                  "99999999999999999999*99999999999999999999");
    big.Reset();
    big.Evaluate();
    EXPECT_FALSE(big.IsValid());
    EXPECT_EQ(big.GetValue(), 0.0);
}

TEST(CUdtryk, EvaluatesTwiceAlike)
{
    CUdtryk u;
    u.SetUdtryk("(1+2)*3-4/2");
    for (int i = 0; i < 2; ++i)
    {
        // Reset lets the same text run again without a new SetUdtryk: 9 - 2 is 7 both times.
        u.Reset();
        u.Evaluate();
        EXPECT_DOUBLE_EQ(u.GetValue(), 7);
        EXPECT_TRUE(u.IsValid());
    }
}
