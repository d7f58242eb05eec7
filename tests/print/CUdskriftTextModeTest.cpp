#include "print/CUdskrift.h"

#include <gtest/gtest.h>
#include <sstream>

namespace
{

/// A text-mode writer at width 80 that writes into a string.
class TextModeTest : public ::testing::Test
{
protected:
    TextModeTest() { m_writer.SetTextFile(&m_out); }

    std::string Take()
    {
        std::string s = m_out.str();
        m_out.str({});
        return s;
    }

    std::ostringstream m_out;
    CUdskrift m_writer{nullptr, false, 80};
    int m_page = 1;
};

std::string Blanks(int n)
{
    return std::string(static_cast<std::size_t>(n), ' ');
}

TEST_F(TextModeTest, RulesFillTheWidth)
{
    m_writer.PrintSumRule(m_page, 1);
    EXPECT_EQ(Take(), Blanks(65) + std::string(15, '-') + "\n");

    m_writer.PrintRuleBetween(m_page, 1, 10, 20, false);
    EXPECT_EQ(Take(), Blanks(10) + std::string(11, '-') + Blanks(59) + "\n");

    m_writer.PrintRule(m_page, 1);
    EXPECT_EQ(Take(), std::string(80, '-') + "\n");
    m_writer.PrintHalfRule(m_page, 1);
    EXPECT_EQ(Take(), std::string(80, '-') + "\n");

    EXPECT_EQ(m_writer.GetAmountColumnX(), 63);
    EXPECT_EQ(m_writer.GetPrintableWidth(), 80);
    EXPECT_EQ(m_writer.GetColumnPairTab(), 1);
    EXPECT_EQ(m_page, 1);
}

TEST_F(TextModeTest, AmountEndsAtTheWidth)
{
    // Without tab stops the text after the last tab ends at the width; "ø" counts once.
    m_writer.PrintLine("Bruttoløn\t12.345,67", m_page, 1);
    EXPECT_EQ(Take(), "Bruttoløn" + Blanks(62) + "12.345,67\n");

    // A third field without tab stops is not printed.
    m_writer.PrintLine("A\tB\tC", m_page, 1);
    EXPECT_EQ(Take(), "A" + Blanks(77) + " B\n");

    // An amount wider than its room is cut.
    m_writer.SetTabStops({10});
    m_writer.PrintLine("Tekst\tFelt\t1.000,00", m_page, 1, 0, 15);
    EXPECT_EQ(Take(), "Tekst" + Blanks(5) + "1.000");
}

TEST_F(TextModeTest, TabStopColumns)
{
    m_writer.SetTabStops({20, 40});
    m_writer.PrintLine("Timeløn\t37,00\t150,25\t5.559,25", m_page, 1);
    // Field 0 is padded to column 20, field 1 to 40; the last tab-stop field is sized so
    // that the amount ends at column 80.
    EXPECT_EQ(Take(), "Timeløn" + Blanks(13) + "37,00" + Blanks(15) + "150,25" + Blanks(26) +
                          "5.559,25\n");

    // A field longer than its column is cut one short of the next stop.
    m_writer.PrintLine("Et meget langt feltindhold\tx", m_page, 1);
    EXPECT_EQ(Take(), "Et meget langt felt" + Blanks(1) + "x" + Blanks(19) + Blanks(38) + "\n");
}

TEST_F(TextModeTest, ColumnPairsShareOneLine)
{
    m_writer.BeginColumnPairs();
    m_writer.PrintColumnPair("Timer\t160,33", m_page, 1);
    m_writer.PrintColumnPair("Sats\t200,00", m_page, 1);
    const std::string left = " Timer" + Blanks(28) + "160,33";
    const std::string right = " Sats" + Blanks(29) + "200,00";
    EXPECT_EQ(Take(), left + right + "\n");

    m_writer.PrintColumnPair("Alene\t1,00", m_page, 1);
    m_writer.EndColumnPair(m_page);
    EXPECT_EQ(Take(), " Alene" + Blanks(30) + "1,00\n");
}

TEST_F(TextModeTest, LineFeedsPlainLinesAndWrap)
{
    struct Case
    {
        double lines;
        std::string want;
    };
    const Case cases[] = {{0.5, "\n"}, {2.0, "\n\n"}, {2.5, "\n\n\n"}, {0.0, ""}, {-1.0, ""}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.lines);
        m_writer.LineFeed(c.lines, m_page);
        EXPECT_EQ(Take(), c.want);
    }

    m_writer.PrintLine("Indrykket", m_page, 1, 5);
    m_writer.PrintLine("Ved kanten\r\n", m_page, 1);
    EXPECT_EQ(Take(), "      Indrykket\nVed kanten\n\n");

    m_writer.SetY(100);
    EXPECT_EQ(Take(), "\n\n\n");
    EXPECT_EQ(m_writer.GetY(), 100);

    // A wrapped first field is written whole; the amount still ends at the width.
    m_writer.PrintLine("Linje et\r\nto\t9,00", m_page, 1, 0, -1, true);
    EXPECT_EQ(Take(), "Linje et\nto" + Blanks(72) + Blanks(2) + "9,00\n");
}

TEST_F(TextModeTest, CuttingAndWrappingEnd)
{
    EXPECT_EQ(m_writer.FitText("Ærø", 2), "Ær");
    EXPECT_EQ(m_writer.FitText("Ærø", 0), "");
    // Widths too narrow for one character still give one character per line.
    for (int width : {0, -3})
    {
        SCOPED_TRACE(width);
        ASSERT_EQ(m_writer.CountWrappedLines("abc\tfelt", width), 3);
        EXPECT_EQ(m_writer.GetWrappedLine("abc", width, 3), "c-");
    }
    ASSERT_EQ(m_writer.CountWrappedLines("a b\r\nc", 80), 2);
    EXPECT_EQ(m_writer.GetWrappedLine("a b\r\nc", 80, 1), "a b");
}

} // namespace
