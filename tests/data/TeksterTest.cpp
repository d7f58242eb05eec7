/*
 * Pins down the edge cases of the small string helpers: empty input, missing fields, odd indexes
 * and text without the expected form.
 */
#include "data/Tekster.h"

#include "platform/db/CVariant.h"

#include <gtest/gtest.h>

TEST(Tekster, DigitsAndSeparatedFields)
{
    // An empty string passes, so a caller that needs a digit must test for empty as well.
    EXPECT_TRUE(tekster::IsDigits(""));
    EXPECT_FALSE(tekster::IsDigits("12a"));
    std::string s = "01 01 90-1234";
    tekster::RemoveNonDigits(s);
    EXPECT_EQ(s, "0101901234");
    for (auto [in, want] : {std::pair{"000", "0"}, {"0012", "12"}, {"", ""}, {"10", "10"}})
    {
        std::string t = in;
        tekster::StripLeadingZeros(t);
        EXPECT_EQ(t, want);
    }

    EXPECT_EQ(tekster::VariantToString(platform::db::CVariant()), "");
    EXPECT_EQ(tekster::VariantToString(platform::db::CVariant("Søren")), "Søren");
    EXPECT_EQ(tekster::VariantToString(platform::db::CVariant(12)), "12");

    const std::string line = "a\tb\tc";
    // One field more than there are separators: two tabs give 3, and an empty line still counts as
    // 1.
    EXPECT_EQ(tekster::CountFields(line, '\t'), 3);
    EXPECT_EQ(tekster::CountFields("", '\t'), 1);
    EXPECT_EQ(tekster::GetField(line, '\t', 0), "a");
    EXPECT_EQ(tekster::GetField(line, '\t', 1), "b");
    EXPECT_EQ(tekster::GetField(line, '\t', 2), "c");
    EXPECT_EQ(tekster::GetField(line, '\t', 3), "");
    // A negative index gives the first field; one past the end gives an empty string, just as an
    // empty field does.
    EXPECT_EQ(tekster::GetField(line, '\t', -1), "a");
    EXPECT_EQ(tekster::GetField("a\t\tc", '\t', 1), "");

    std::string postnr, by;
    tekster::SplitPostnrBy("  2800 Kongens Lyngby", postnr, by);
    EXPECT_EQ(postnr, "2800");
    EXPECT_EQ(by, "Kongens Lyngby");
    tekster::SplitPostnrBy("Lyngby", postnr, by);
    // The 2800 from the call before is cleared.
    EXPECT_EQ(postnr, "");
    EXPECT_EQ(by, "Lyngby");
    tekster::SplitPostnrBy("Ærø 5970", postnr, by);
    EXPECT_EQ(postnr, "");
    EXPECT_EQ(by, "Ærø 5970");
}
