#include "data/CBeloebFormat.h"
#include "data/Talfelter.h"

#include <cmath>
#include <clocale>
#include <gtest/gtest.h>

namespace
{

void CheckFormatting()
{
    CBeloebFormat f;
    const std::pair<double, const char*> cases[] = {
        {0, "0,00"}, {-5, "-5,00"}, {-123.45, "-123,45"}, {-999.99, "-999,99"},
        {1234.5, "1.234,50"}, {-1234.5, "-1.234,50"}, {999999.99, "999.999,99"},
        {1000000, "1.000.000,00"}, {-12345678.9, "-12.345.678,90"},
        {-0.001, "0,00"}, {-0.004, "0,00"},
        // Every group of three gets its dot, however many digits there are.
        {1234567890.12, "1.234.567.890,12"}, {99999999999, "99.999.999.999,00"},
        {-99999999999.99, "-99.999.999.999,99"}, {123456789012, "123.456.789.012,00"},
        {1e15, "1.000.000.000.000.000,00"}, {-1e20, "-100.000.000.000.000.000.000,00"}};
    for (const auto& [x, want] : cases)
    {
        SCOPED_TRACE(want);
        EXPECT_EQ(f.Format(x), want);
    }
    EXPECT_EQ(f.FormatNoZeroDecimals(1250), "1.250");
    EXPECT_EQ(f.FormatNoZeroDecimals(12.5), "12,50");
    EXPECT_EQ(f.FormatTrimDecimals(12.5), "12,5");
    EXPECT_EQ(f.FormatTrimDecimals(12.55), "12,55");
    EXPECT_EQ(f.FormatTrimDecimals(0.1), "0,1");
    EXPECT_EQ(f.FormatTrimDecimals(12), "12");
    EXPECT_EQ(f.FormatNoDecimals(12.99), "12");
    EXPECT_EQ(f.FormatNoDecimals(1234.99), "1.234");
    EXPECT_EQ(f.FormatNoDecimals(-0.5), "-0");
    EXPECT_EQ(f.FormatNoDecimals(-0.001), "0");
    EXPECT_EQ(f.FormatNoZeroDecimals(-0.001), "0");
    EXPECT_EQ(f.FormatTrimDecimals(-0.001), "0");
    EXPECT_EQ(f.FormatPlain(1234.5), "1234,50");
    EXPECT_EQ(f.FormatPlain(-0.001), "0,00");
    // No size is cut short: a one and 300 zeros, then the decimals.
    EXPECT_EQ(f.FormatPlain(1e300).size(), 304u);
}

} // namespace

TEST(CBeloebFormat, FormatsDanishAmountText)
{
    CheckFormatting();
}

TEST(CBeloebFormat, SameTextUnderADanishLocale)
{
    // The program keeps LC_NUMERIC at "C"; the formatter must not depend on LC_ALL else.
    const char* old = std::setlocale(LC_ALL, nullptr);
    const std::string saved = old ? old : "C";
    // The install script generates the locale: without it the test would prove nothing.
    ASSERT_NE(std::setlocale(LC_ALL, "da_DK.UTF-8"), nullptr)
        << "da_DK.UTF-8 is missing; scripts/install-deps generates it";
    std::setlocale(LC_NUMERIC, "C");
    CheckFormatting();
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(CBeloebFormat, ParsesAndReformats)
{
    CBeloebFormat f;
    EXPECT_DOUBLE_EQ(f.Parse("1.234,56"), 1234.56);
    EXPECT_DOUBLE_EQ(f.Parse("12.50"), 1250);
    EXPECT_DOUBLE_EQ(f.Parse("-1.234,5"), -1234.5);
    EXPECT_DOUBLE_EQ(f.Parse(""), 0);
    EXPECT_DOUBLE_EQ(f.Parse("abc"), 0);
    EXPECT_DOUBLE_EQ(f.ParseWhole("1.234,99"), 1234);
    EXPECT_DOUBLE_EQ(f.ParseWhole("-0,50"), 0);
    EXPECT_DOUBLE_EQ(f.SafeAtof("-4.5"), -4.5);

    // Typed text that is not an amount stays as typed: its field refuses it.
    const std::pair<const char*, const char*> typed[] = {
        {"1234,5", "1.234,50"}, {"12.500", "12.500,00"}, {"", "0,00"},        {"x", "x"},
        {"3,8", "3,80"},        {"12.50", "12.50"},      {"1a5000", "1a5000"}};
    for (const auto& [in, want] : typed)
    {
        SCOPED_TRACE(in);
        f.SetText(in);
        EXPECT_EQ(f.Reformat(), want);
    }
    EXPECT_EQ(f.FormatImplied6("12345678"), "12,35");
    EXPECT_EQ(f.FormatImplied6("1234567"), "1,23");
    EXPECT_EQ(f.FormatImplied6("123456"), "0,00");
    EXPECT_EQ(f.FormatImplied6(""), "0,00");
    EXPECT_EQ(f.FormatImplied2("12345"), "123,45");
    EXPECT_EQ(f.FormatImplied2("123"), "1,23");
    EXPECT_EQ(f.FormatImplied2("12"), "0,00");
}

TEST(CBeloebFormat, RoundsTwiceHalfUp)
{
    const std::pair<double, double> cases[] = {
        {1.235, 1.24}, {-1.235, -1.23}, {0.125, 0.13}, {-0.125, -0.12}, {-0.005, 0},
        {-0.0051, 0}, {-0.006, -0.01}, {1.0049, 1.01}, {1.00449, 1.00}, {1.005, 1.01},
        {-1.005, -1.0}};
    for (const auto& [x, want] : cases)
    {
        SCOPED_TRACE(x);
        EXPECT_DOUBLE_EQ(RoundBeloeb(x), want);
        EXPECT_DOUBLE_EQ(CBeloebFormat().Rounded(x), want);
    }
    CBeloebFormat f;
    EXPECT_TRUE(f.IsEqual(1.00, 1.009));
    EXPECT_TRUE(f.IsEqual(0, 0.0099));
    EXPECT_FALSE(f.IsEqual(1.00, 1.01));
    EXPECT_FALSE(f.IsEqual(1.00, 1.0099));
}

TEST(CBeloebFormat, TypedAmountsAreReadStrictly)
{
    CBeloebFormat f;
    const std::pair<const char*, double> good[] = {
        {"", 0},           {"  ", 0},           {"15000", 15000},     {"15.000", 15000},
        {"15 000", 15000}, {"15.000,50", 15000.5}, {"1.234.567,8", 1234567.8},
        {"4.300", 4300},   {"4 300", 4300},     {"1.234.567,89", 1234567.89},
        {"1 234 567", 1234567},                 {"-1.234,5", -1234.5}, {" 12,5 ", 12.5},
        {",5", 0.5},       {"12,", 12},         {"0,00", 0},           {"-0,5", -0.5}};
    for (const auto& [text, want] : good)
    {
        SCOPED_TRACE(text);
        const auto value = f.TryParse(text);
        ASSERT_TRUE(value.has_value());
        EXPECT_DOUBLE_EQ(*value, want);
    }
    const char* bad[] = {"1a5000", "15x500", "15000.50", "12.50", "1.23", "1.2345", "1..000",
                         ".000", "1 000.5", "abc", "-", ",", "--5", "5-", "1,2,3", "1,000.5",
                         "1.000 kr", "+5", "1 . 000", "0.500", "0.250", "-0.500", "0 500",
                         "00.500", "1.234 567", "1 234.567",
                         // A first group of more than three digits is no thousands.
                         "4300.000", "15000.500", "43000 000", "-4300.000", "1234.567,89",
                         "1234.567.890,12"};
    for (const char* text : bad)
    {
        SCOPED_TRACE(text);
        EXPECT_FALSE(f.TryParse(text).has_value());
        double kept = 7.0;
        EXPECT_FALSE(f.ParseInto(text, kept));
        EXPECT_DOUBLE_EQ(kept, 7.0);
    }
    // The lenient reader of stored text still reads what Format writes beyond a billion.
    EXPECT_DOUBLE_EQ(f.Parse(f.Format(1234567890.12)), 1234567890.12);
}

TEST(CBeloebFormat, TypedAmountsTakeTheDecimalsAsked)
{
    CBeloebFormat f;
    // A typed amount read into a value has two decimals at most: none is cut off unseen.
    double kept = 7.0;
    EXPECT_FALSE(f.ParseInto("32,500", kept));
    EXPECT_DOUBLE_EQ(kept, 7.0);
    EXPECT_TRUE(f.ParseInto("32,50", kept));
    EXPECT_DOUBLE_EQ(kept, 32.5);
    EXPECT_EQ(f.TryParse("100,001"), 100.001);
    EXPECT_EQ(f.TryParse("100,001", 2), std::nullopt);
    EXPECT_EQ(f.TryParse("12 345,6789", 2), std::nullopt);
    EXPECT_EQ(f.TryParse("1.234,50", 2), 1234.5);
    EXPECT_EQ(f.TryParse("0,5", 2), 0.5);
    EXPECT_EQ(f.TryParse("7,125", 3), 7.125);
    // The whole kroner of an amount are those of the strict reading.
    EXPECT_EQ(f.ParseWhole("4 300"), 4300.0);
    EXPECT_EQ(f.ParseWhole("1 000 000,75"), 1000000.0);
    EXPECT_EQ(f.ParseWhole("12.345"), 12345.0);
}

TEST(CTalfelter, KronerBecomeWholeOereRoundedNotCut)
{
    // kroner x 100 lies just below the whole øre for these amounts (1,13 x 100 =
    // 112,99999999999999): rounded it is the øre typed, cut it is one øre less.
    const struct
    {
        double kroner;
        const char* want;
    } cases[] = {
        {1.13, "000000000113"}, {0.57, "000000000057"}, {4.35, "000000000435"},
        {-4.35, "-00000000435"}, {0, "000000000000"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.kroner);
        CTalfelter tal;
        EXPECT_EQ(tal.Oere(c.kroner, 12, "Anna"), c.want);
        EXPECT_EQ(tal.Fejl(), "");
    }

    // A field without a sign refuses a negative amount, naming why; one too long, its width.
    CTalfelter tal;
    EXPECT_EQ(tal.Felt(-435, 4, {.fortegn = platform::text::Fortegn::Ingen}, -4.35, "Anna"),
              "0000");
    EXPECT_EQ(tal.Fejl(), "Beløbet -4,35 for Anna kan ikke stå i filen: feltet kan ikke rumme "
                          "et negativt beløb. Der er ikke dannet nogen fil.");
    // Also where the field's unit rounds it to 0 (whole kroner); øre noise is written as 0.
    for (const double kroner : {-0.40, -0.005})
    {
        CTalfelter hele;
        EXPECT_EQ(hele.Felt(std::round(kroner), 4, {.fortegn = platform::text::Fortegn::Ingen},
                            kroner, "Anna"),
                  "0000");
        EXPECT_NE(hele.Fejl().find("negativt beløb"), std::string::npos) << kroner;
    }
    CTalfelter stoej;
    EXPECT_EQ(stoej.Felt(-0.4, 4, {.fortegn = platform::text::Fortegn::Ingen}, -0.004, "Anna"),
              "0000");
    EXPECT_EQ(stoej.Fejl(), "");
    CTalfelter lang;
    EXPECT_EQ(lang.Oere(100, 4, "Bo"), "0000");
    EXPECT_EQ(lang.Fejl(), "Beløbet 100,00 for Bo kan ikke stå i filen: feltet har plads til 4 "
                           "tegn. Der er ikke dannet nogen fil.");
}

TEST(CBeloebFormat, OereFieldsRefuseWhatTheyCannotHold)
{
    EXPECT_EQ(CBeloebFormat::FormatOereFelt(12.34, 10), "0000001234+");
    EXPECT_EQ(CBeloebFormat::FormatOereFelt(0, 4), "0000+");
    EXPECT_EQ(CBeloebFormat::FormatOereFelt(-0.001, 4), "0000+");
    EXPECT_EQ(CBeloebFormat::FormatOereFelt(99.99, 4), "9999+");
    EXPECT_EQ(CBeloebFormat::FormatOereFelt(100, 4), std::nullopt);
    EXPECT_EQ(CBeloebFormat::FormatOereFelt(-12.34, 10), std::nullopt);
    EXPECT_EQ(CBeloebFormat::FormatOereDigits(12.34, 4), "1234");
    EXPECT_EQ(CBeloebFormat::FormatOereDigits(12.34, 6), "001234");
    EXPECT_EQ(CBeloebFormat::FormatOereDigits(12.34, 3), std::nullopt);
    EXPECT_EQ(CBeloebFormat::FormatOereDigits(-5, 6), std::nullopt);
    EXPECT_EQ(CBeloebFormat::FormatOereDigits(1.0 / 0.0, 12), std::nullopt);
}
