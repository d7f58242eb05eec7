/*
 * Runs tables of inputs and expected results through the functions for CPR, SE and bank numbers:
 * their written forms, the CPR check digit and the birth date. The tests are independent, and each
 * loop puts the input in the trace so that a failing row can be told from the others.
 */
#include "data/Numre.h"

#include <gtest/gtest.h>

TEST(Numre, CprSeAndBankNumberForms)
{
    struct Case
    {
        std::string (*fn)(const std::string&);
        std::string in;
        std::string want;
    };
    // Some rows fix results for input of unexpected length. FormatSeNr takes its last pair from
    // the end, so nine digits lose the seventh. UnformatSeNr drops characters by position, not by
    // content, so it needs the spaced form: "12345678" loses its 3 and 6.
    const Case cases[] = {
        {numre::FormatCprNr, "0101901234", "01 01 90-1234"},
        {numre::FormatCprNr, "12345", "12345"},
        {numre::UnformatCprNr, "01 01 90-1234", "0101901234"},
        {numre::UnformatCprNr, "0101901234", "0101901234"},
        {numre::GetCprFoedselsdato, "0101901234", "01.01.90"},
        {numre::FormatSeNr, "12345678", "12 34 56 78"},
        {numre::FormatSeNr, "1234567", ""},
        {numre::FormatSeNr, "123456789", "12 34 56 89"},
        {numre::FormatSeNrIf8, "123456789", "123456789"},
        {numre::FormatSeNrIf8, "12345678", "12 34 56 78"},
        {numre::UnformatSeNr, "12 34 56 78", "12345678"},
        {numre::UnformatSeNr, "12345678", "124578"},
        {numre::PadRegNr, " 40 ", "0040"},
        {numre::PadRegNr, "123456", "1234"},
        {numre::PadKontoNr, "1234567", "0001234567"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(c.fn(c.in), c.want);
    }
    // A number for a file's field is padded, never cut.
    EXPECT_EQ(numre::NummerIFelt(" 40 ", 4), "0040");
    // Spaces inside the number are removed before it is padded.
    EXPECT_EQ(numre::NummerIFelt("12 3", 4), "0123");
    EXPECT_EQ(numre::NummerIFelt("", 4), "0000");
    EXPECT_EQ(numre::NummerIFelt("12345", 4), std::nullopt);
    // Leading zeros count towards the length, so these eleven characters do not fit in ten
    // although the value would.
    EXPECT_EQ(numre::NummerIFelt("00001234567", 10), std::nullopt);
    EXPECT_EQ(numre::NummerIFelt("98,765", 10), std::nullopt);
}

TEST(Numre, CprModulus11)
{
    // The weights are 4 3 2 7 6 5 4 3 2 1. For 0707614285 the weighted sum is 154, or 14 times 11;
    // a last digit of 6 makes it 155 and fails.
    const std::pair<const char*, bool> cases[] = {
        {"0707614285", true}, {"3112991238", true}, {"1505850013", true},
        {"0707614286", false}, {"0201901234", false},
        // Numbers beginning 0101 pass without the check.
        {"0101901234", true}, {"0101000000", true},
        {"070761428", false}, {"07076142x5", false}};
    for (const auto& [cpr, valid] : cases)
    {
        SCOPED_TRACE(cpr);
        EXPECT_EQ(numre::CheckCprModulus11(cpr), valid);
    }
}

TEST(Numre, CprBirthDateTakesTheCenturyFromTheSeventhDigit)
{
    // Rows sit on both sides of each limit: with seventh digit 4, year 36 gives 2036 but 37 gives
    // 1937.
    struct Case
    {
        const char* cpr;
        int year, month, day;
    };
    // Seventh digit 0-3: 1900s; 4 and 9: 2000-2036, else 1900s; 5-8: 2000-2057, else 1800s.
    const Case cases[] = {
        {"0101161234", 1916, 1, 1},  {"1503163999", 1916, 3, 15}, {"0101164234", 2016, 1, 1},
        {"0101364234", 2036, 1, 1},  {"0101374234", 1937, 1, 1},  {"0101579234", 1957, 1, 1},
        {"0101169234", 2016, 1, 1},  {"0101575234", 2057, 1, 1},  {"0101588234", 1858, 1, 1},
        {"2902004000", 2000, 2, 29}, {"3112997999", 1899, 12, 31}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.cpr);
        const auto d = numre::GetFoedselFraCpr(c.cpr);
        EXPECT_EQ(d.GetYear(), c.year);
        EXPECT_EQ(d.GetMonth(), c.month);
        EXPECT_EQ(d.GetDay(), c.day);
    }
    // The third number has seventh digit 3 and so means 1900, which had no 29 February; 2902004000
    // above means 2000, which had one.
    for (const char* impossible : {"3002901234", "0113901234", "2902003000", "3204501234"})
    {
        SCOPED_TRACE(impossible);
        EXPECT_EQ(numre::GetFoedselFraCpr(impossible).GetOleDate(), 0.0);
    }
}
