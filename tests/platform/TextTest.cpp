#include "platform/Text.h"

#include <gtest/gtest.h>

using namespace platform::text;

TEST(Text, CountsCharactersNotBytes)
{
    EXPECT_EQ(Length("Ærø"), 3u);
    EXPECT_EQ(Left("Lønseddel", 3), "Løn");
    EXPECT_EQ(Mid("Lønseddel", 3, 3), "sed");
    EXPECT_EQ(Mid("Æblegrød", 5), "rød");
    EXPECT_EQ(Right("Æblegrød", 3), "rød");
    EXPECT_EQ(Right("ø", 5), "ø");
    EXPECT_EQ(Left("", 3), "");
}

TEST(Text, PadsAndCutsByCharacters)
{
    struct FitCase
    {
        std::string in;
        std::size_t width;
        std::string want;
    };
    const FitCase cases[] = {{"", 3, "   "}, {"Ærø", 5, "Ærø  "}, {"Lønseddel", 3, "Løn"},
                             {"åå", 2, "åå"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(FitToWidth(c.in, c.width), c.want);
    }
    EXPECT_EQ(PadLeft("ø", 3, '0'), "00ø");
    EXPECT_EQ(PadLeft("1234", 2), "1234");
}

TEST(Text, TrimCaseAndFormat)
{
    EXPECT_EQ(Trim("  Søren \r\n"), "Søren");
    EXPECT_EQ(ToUpper("søren æblegrød é"), "SØREN ÆBLEGRØD É");
    EXPECT_EQ(ToLower("ÆØÅ"), "æøå");
    EXPECT_TRUE(EqualsNoCase("Århus", "ÅRHUS"));
    EXPECT_EQ(Format("%.2f|%5s|%03d", 1234.5, "ab", 7), "1234.50|   ab|007");
    EXPECT_EQ(Format("%s", std::string(600, 'x').c_str()).size(), 600u);
}

TEST(Text, CodePageRoundTrips)
{
    const std::string danish = "Æblegrød på Ærø, ÆØÅ æøå é";
    const auto win = ToCp1252(danish);
    EXPECT_TRUE(win.complete);
    EXPECT_EQ(win.bytes.size(), Length(danish));
    EXPECT_EQ(static_cast<unsigned char>(win.bytes[0]), 0xC6);
    EXPECT_EQ(FromCp1252(win.bytes), danish);

    const auto dos = ToDos("æøåÆØÅ");
    EXPECT_TRUE(dos.complete);
    EXPECT_EQ(dos.bytes, "\x91\x9B\x86\x92\x9D\x8F");
    EXPECT_EQ(FromDos(dos.bytes), "æøåÆØÅ");

    // The euro sign exists in Windows-1252 (0x80) but not in code page 850.
    EXPECT_EQ(ToCp1252("€").bytes, "\x80");
    const auto noEuro = ToDos("5 €");
    EXPECT_FALSE(noEuro.complete);
    EXPECT_EQ(noEuro.bytes, "5 ?");
    EXPECT_FALSE(ToCp1252("日").complete);
}

TEST(Text, EveryWindowsByteSurvivesRoundTrip)
{
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    const std::string utf8 = FromCp1252(all);
    EXPECT_TRUE(IsValidUtf8(utf8));
    EXPECT_EQ(ToCp1252(utf8).bytes, all);
}

TEST(Text, Utf8Validation)
{
    EXPECT_TRUE(IsValidUtf8("Æblegrød"));
    EXPECT_FALSE(IsValidUtf8("\xC3"));
    EXPECT_FALSE(IsValidUtf8("\xFF"));
    EXPECT_FALSE(IsValidUtf8("a\xC3(b"));
}

TEST(Text, ControlCharactersBecomeBlanks)
{
    const struct
    {
        std::string in;
        std::string out;
        bool control;
    } cases[] = {{"Søren Ærø", "Søren Ærø", false},
                 {"a\r\nb", "a  b", true},
                 {"a\tb\x01" "c\x7f", "a b c ", true},
                 {"x\xEF\xBF\xBEy\xEF\xBF\xBFz", "x y z", false},
                 {"\xEF\xBF\xBD", "\xEF\xBF\xBD", false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(platform::text::ControlToBlank(c.in), c.out);
        EXPECT_EQ(platform::text::HasControlChar(c.in), c.control);
    }
}
