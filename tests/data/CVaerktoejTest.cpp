/*
 * Covers the text, number, date and folder helpers of CVaerktoej, which are mostly static and take
 * everything they need as arguments. Tables of input and expected result drive most tests, with
 * SCOPED_TRACE naming the row that fails. Two tests depend on state of the whole process: typed
 * dates without a year need a fixed clock, and the folder lookup reads environment variables. Both
 * put that state back when they are done.
 */
#include "data/CVaerktoej.h"

#include "common/TestSupport.h"
#include "platform/Clock.h"
#include "platform/Text.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

using platform::CDateTime;

TEST(CVaerktoej, CprSeAndBankNumberForms)
{
    struct Case
    {
        // The helpers share one signature, so a row can name the function it tries and a single
        // loop can run them all.
        std::string (*fn)(const std::string&);
        std::string in;
        std::string want;
    };
    // FormatSeNr takes the first six and the last two digits, so the 7 of a nine-digit number
    // disappears, and fewer than eight give an empty text. FormatSeNrIf8 leaves other lengths
    // alone. UnformatSeNr removes characters by position, not by kind: a number without blanks
    // loses its 3 and 6, so it must be given the spaced form. UnformatCprNr does accept a number
    // that is already plain.
    const Case cases[] = {
        {CVaerktoej::FormatCprNr, "0101901234", "01 01 90-1234"},
        {CVaerktoej::FormatCprNr, "12345", "12345"},
        {CVaerktoej::UnformatCprNr, "01 01 90-1234", "0101901234"},
        {CVaerktoej::UnformatCprNr, "0101901234", "0101901234"},
        {CVaerktoej::GetCprFoedselsdato, "0101901234", "01.01.90"},
        {CVaerktoej::FormatSeNr, "12345678", "12 34 56 78"},
        {CVaerktoej::FormatSeNr, "1234567", ""},
        {CVaerktoej::FormatSeNr, "123456789", "12 34 56 89"},
        {CVaerktoej::FormatSeNrIf8, "123456789", "123456789"},
        {CVaerktoej::FormatSeNrIf8, "12345678", "12 34 56 78"},
        {CVaerktoej::UnformatSeNr, "12 34 56 78", "12345678"},
        {CVaerktoej::UnformatSeNr, "12345678", "124578"},
        {CVaerktoej::PadRegNr, " 40 ", "0040"},
        {CVaerktoej::PadRegNr, "123456", "1234"},
        {CVaerktoej::PadKontoNr, "1234567", "0001234567"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(c.fn(c.in), c.want);
    }
    // The joined number has 11 characters in all three cases. 0400 loses its leading zero and is
    // followed by eight account digits, while a four-digit 1234 leaves room for seven, which cuts
    // the long account number after its 7.
    EXPECT_EQ(CVaerktoej::JoinRegKontoNr("0400", "0001234567"), "40001234567");
    EXPECT_EQ(CVaerktoej::JoinRegKontoNr("1234", "123456789012"), "12341234567");
    EXPECT_EQ(CVaerktoej::JoinRegKontoNr(" 9570 ", "12"), "95700000012");
    EXPECT_EQ(CVaerktoej::FormatOptjeningsaar(2021), "Optjeningsår 2021. Ferieår 2022/23");
    // The holiday year is written with two digits for its second half, so 2099 is followed by 00.
    EXPECT_EQ(CVaerktoej::FormatOptjeningsaar(2098), "Optjeningsår 2098. Ferieår 2099/00");
}

TEST(CVaerktoej, CprModulus11)
{
    // With the weights 4 3 2 7 6 5 4 3 2 1 the first number sums to 154 = 14 * 11 and passes; one
    // more in the last digit gives 155 and fails. 0101901234 sums to 84, which 11 does not divide,
    // so it passes only by the exception for 0101.
    const std::pair<const char*, bool> cases[] = {
        {"0707614285", true}, {"3112991238", true}, {"1505850013", true},
        {"0707614286", false}, {"0201901234", false},
        // Numbers beginning 0101 pass without the check.
        {"0101901234", true}, {"0101000000", true},
        {"070761428", false}, {"07076142x5", false}};
    for (const auto& [cpr, valid] : cases)
    {
        SCOPED_TRACE(cpr);
        EXPECT_EQ(CVaerktoej::CheckCprModulus11(cpr), valid);
    }
}

TEST(CVaerktoej, CprBirthDateTakesTheCenturyFromTheSeventhDigit)
{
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
        const auto d = CVaerktoej::GetFoedselFraCpr(c.cpr);
        EXPECT_EQ(d.GetYear(), c.year);
        EXPECT_EQ(d.GetMonth(), c.month);
        EXPECT_EQ(d.GetDay(), c.day);
    }
    // The century is settled before the date is tested: 2902003000 means 29 February 1900, which
    // never existed, while 2902004000 above is a real day in 2000. An impossible date comes back
    // as date number 0, not as an error.
    for (const char* impossible : {"3002901234", "0113901234", "2902003000", "3204501234"})
    {
        SCOPED_TRACE(impossible);
        EXPECT_EQ(CVaerktoej::GetFoedselFraCpr(impossible).GetOleDate(), 0.0);
    }
}

TEST(CVaerktoej, DigitsAndSeparatedFields)
{
    // The empty text counts as all digits, so a caller that needs a number must check for
    // emptiness as well.
    EXPECT_TRUE(CVaerktoej::IsDigits(""));
    EXPECT_FALSE(CVaerktoej::IsDigits("12a"));
    std::string s = "01 01 90-1234";
    CVaerktoej::RemoveNonDigits(s);
    EXPECT_EQ(s, "0101901234");
    // The last digit is kept even when it is a zero, so "000" becomes "0" and not an empty text.
    for (auto [in, want] : {std::pair{"000", "0"}, {"0012", "12"}, {"", ""}, {"10", "10"}})
    {
        std::string t = in;
        CVaerktoej::StripLeadingZeros(t);
        EXPECT_EQ(t, want);
    }

    EXPECT_EQ(CVaerktoej::VariantToString(platform::db::CVariant()), "");
    EXPECT_EQ(CVaerktoej::VariantToString(platform::db::CVariant("Søren")), "Søren");
    EXPECT_EQ(CVaerktoej::VariantToString(platform::db::CVariant(12)), "12");

    const std::string line = "a\tb\tc";
    EXPECT_EQ(CVaerktoej::CountFields(line, '\t'), 3);
    // An empty line has one empty field; the count is the number of separators plus one.
    EXPECT_EQ(CVaerktoej::CountFields("", '\t'), 1);
    EXPECT_EQ(CVaerktoej::GetField(line, '\t', 0), "a");
    EXPECT_EQ(CVaerktoej::GetField(line, '\t', 1), "b");
    EXPECT_EQ(CVaerktoej::GetField(line, '\t', 2), "c");
    // An index past the end gives an empty text, the same as a field that is empty, so only
    // CountFields can tell the two apart. A negative index gives the first field.
    EXPECT_EQ(CVaerktoej::GetField(line, '\t', 3), "");
    EXPECT_EQ(CVaerktoej::GetField(line, '\t', -1), "a");
    EXPECT_EQ(CVaerktoej::GetField("a\t\tc", '\t', 1), "");

    std::string postnr, by;
    CVaerktoej::SplitPostnrBy("  2800 Kongens Lyngby", postnr, by);
    EXPECT_EQ(postnr, "2800");
    EXPECT_EQ(by, "Kongens Lyngby");
    // Both outputs are set on each call: the 2800 from before is cleared when the text does not
    // begin with a number. Digits after the name stay part of the name.
    CVaerktoej::SplitPostnrBy("Lyngby", postnr, by);
    EXPECT_EQ(postnr, "");
    EXPECT_EQ(by, "Lyngby");
    CVaerktoej::SplitPostnrBy("Ærø 5970", postnr, by);
    EXPECT_EQ(postnr, "");
    EXPECT_EQ(by, "Ærø 5970");
}

TEST(CVaerktoej, ParsesTypedDates)
{
    struct Case
    {
        const char* in;
        bool valid;
        int y, m, d;
    };
    // Two-digit years from 40 belong to the 1900s and those below to the 2000s, so 40 is 1940 and
    // 39 is 2039. Years with three or four digits are taken as written. Six or eight digits in a
    // row need no separators.
    const Case cases[] = {
        {"010240", true, 1940, 2, 1},   {"010239", true, 2039, 2, 1},
        {"01022020", true, 2020, 2, 1}, {"1.2.39", true, 2039, 2, 1},
        {"1-2-1999", true, 1999, 2, 1}, {"1/2/120", true, 120, 2, 1},
        {"1.2.40", true, 1940, 2, 1},   {"29.2.24", true, 2024, 2, 29},
        {"31.04.20", false, 0, 0, 0},   {".1.2.20", false, 0, 0, 0},
        {"29.2.23", false, 0, 0, 0},    {"1.13.20", false, 0, 0, 0},
        {" 5/3 2024 ", true, 2024, 3, 5},
        // Without a year the date is in the current year (the clock says 2031).
        {"1-2", true, 2031, 2, 1},      {"1.2.", true, 2031, 2, 1},
        {"29.2", false, 0, 0, 0},       {"15", false, 0, 0, 0},
        {"abc", false, 0, 0, 0},        {"1-", false, 0, 0, 0},
        // Text after the year makes it no date.
        {"01-02-26abc", false, 0, 0, 0}, {"1-2-2026-5", false, 0, 0, 0},
        {"1.2.2026.", false, 0, 0, 0},  {"1.2.26 kl 12", false, 0, 0, 0},
    };
    // The destructor resets the clock even when the ASSERT in the loop leaves the test early, so
    // later tests do not run in 2031.
    struct Clock
    {
        Clock() { platform::clock::Set(CDateTime(2031, 6, 15)); }
        ~Clock() { platform::clock::Reset(); }
    } clock;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.in);
        CDateTime d;
        ASSERT_EQ(CVaerktoej::ParseDato(c.in, d), c.valid);
        if (c.valid)
        {
            EXPECT_EQ(d, CDateTime(c.y, c.m, c.d));
        }
    }
    // The empty text, all-digit texts of another length and text after the year leave the
    // date untouched.
    for (const char* in : {"", "  ", "0102201", "1234", "01-02-26abc"})
    {
        // Starts from a date that no input here could produce, so any write by a refused call
        // would show.
        CDateTime d(2001, 5, 6);
        EXPECT_FALSE(CVaerktoej::ParseDato(in, d));
        EXPECT_EQ(d, CDateTime(2001, 5, 6));
    }
}

TEST(CVaerktoej, MonthsAndWeekdays)
{
    CDateTime first, last;
    CVaerktoej::GetMaanedGraenser(first, last, 2, 2024);
    EXPECT_EQ(first, CDateTime(2024, 2, 1));
    EXPECT_EQ(last, CDateTime(2024, 2, 29));
    CVaerktoej::GetMaanedGraenser(first, last, 2, 2023);
    EXPECT_EQ(last, CDateTime(2023, 2, 28));
    CVaerktoej::GetMaanedGraenser(first, last, 12, 2023);
    EXPECT_EQ(first, CDateTime(2023, 12, 1));
    EXPECT_EQ(last, CDateTime(2023, 12, 31));

    EXPECT_TRUE(CVaerktoej::IsSkudaar(CDateTime(2000, 7, 1)));
    EXPECT_FALSE(CVaerktoej::IsSkudaar(CDateTime(1900, 7, 1)));
    EXPECT_EQ(CVaerktoej::GetDageIMaaned(CDateTime(2024, 2, 10)), 29);
    EXPECT_EQ(CVaerktoej::GetDageIMaaned(CDateTime(2023, 2, 10)), 28);
    EXPECT_EQ(CVaerktoej::GetDageIMaaned(CDateTime(2023, 9, 10)), 30);
    // An invalid date gives -1, which a caller must catch before using the result as a day count.
    EXPECT_EQ(CVaerktoej::GetDageIMaaned(CDateTime::Invalid()), -1);
    // Quarters are counted from 0, so March is in quarter 0 and October in quarter 3.
    EXPECT_EQ(CVaerktoej::GetKvartal(CDateTime(2023, 3, 31)), 0);
    EXPECT_EQ(CVaerktoej::GetKvartal(CDateTime(2023, 10, 1)), 3);

    CDateTime d(2020, 3, 31);
    CVaerktoej::SubtractMonths(d, 1);
    // February has no day 31, so the day is pulled back to the last one of the month, the 29th in
    // 2020.
    EXPECT_EQ(d, CDateTime(2020, 2, 29));
    d = CDateTime(2020, 1, 15);
    CVaerktoej::SubtractMonths(d, 13);
    EXPECT_EQ(d, CDateTime(2018, 12, 15));
    d = CDateTime(2020, 1, 15);
    CVaerktoej::SubtractMonths(d, 200);
    // 200 months are 16 years and 8 months: January 2020 goes back to January 2004 and then to May
    // 2003.
    EXPECT_EQ(d, CDateTime(2003, 5, 15));
    d = CDateTime(2020, 5, 15);
    CVaerktoej::SubtractMonths(d, 0);
    EXPECT_EQ(d, CDateTime(2020, 5, 15));

    EXPECT_TRUE(CVaerktoej::IsDateBefore(2020, 12, 31, 2021, 1, 1));
    EXPECT_FALSE(CVaerktoej::IsDateBefore(2021, 1, 1, 2021, 1, 1));
    EXPECT_FALSE(CVaerktoej::IsDateBefore(2021, 2, 1, 2021, 1, 31));

    // 14 December 2026 is a Monday.
    const char* days[] = {"mandag", "tirsdag", "onsdag", "torsdag", "fredag", "lørdag",
                          "søndag"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(CVaerktoej::GetUgedagNavn(CDateTime(2026, 12, 14 + i)), days[i]);
    // An invalid date still yields a name, so the result alone does not show that the date was
    // bad.
    EXPECT_EQ(CVaerktoej::GetUgedagNavn(CDateTime::Invalid()), "søndag");
    EXPECT_EQ(CVaerktoej::GetMaanedNavn(0), "januar");
    EXPECT_EQ(CVaerktoej::GetMaanedNavn(11), "december");
    // Months are counted from 0, and 12 falls outside the range and gives January.
    EXPECT_EQ(CVaerktoej::GetMaanedNavn(12), "januar");
}

TEST(CVaerktoej, EmployedDaysInPeriod)
{
    const CDateTime p1(2023, 3, 1), p2(2023, 3, 31), none(0.0);
    struct Case
    {
        CDateTime start, end;
        int want;
    };
    // Both ends count, so employment from 10 March gives 31 - 10 + 1 = 22 days. Date number 0
    // means that side is open. Dates outside the period are cut to it, and an end before the start
    // gives 0, not a negative count.
    const Case cases[] = {
        {none, none, 31},
        {CDateTime(2023, 3, 10), none, 22},
        {none, CDateTime(2023, 3, 10), 10},
        {CDateTime(2023, 3, 5), CDateTime(2023, 3, 4), 0},
        {none, CDateTime(2023, 2, 28), 0},
        {CDateTime(2023, 4, 1), none, 0},
        {CDateTime(2023, 3, 5), CDateTime(2023, 3, 14), 10},
        {CDateTime(2022, 1, 1), CDateTime(2023, 3, 1), 1},
        {CDateTime(2023, 3, 31), CDateTime(2024, 1, 1), 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.start.Format("%d.%m.%Y") + " " + c.end.Format("%d.%m.%Y"));
        EXPECT_EQ(CVaerktoej::GetAnsatDageIPeriode(c.start, c.end, p1, p2), c.want);
    }
}

TEST(CVaerktoej, PensionCompanyStoredForm)
{
    const std::string marker2 = platform::text::FromCp1252("\x84");
    std::string visning;
    // Starts at a value that is not among the expected codes, so a call that failed to set it
    // would be noticed.
    int kode = -1;
    // Text without a marker gets its code from the names found in it. Both names together give 4
    // in either order and in any case, and a text with no known name gives 0.
    CVaerktoej::ParsePensionsselskab("Nordea og Danica", visning, kode);
    EXPECT_EQ(kode, 4);
    EXPECT_EQ(visning, "Nordea og Danica");
    CVaerktoej::ParsePensionsselskab("danica, ikke nordea", visning, kode);
    EXPECT_EQ(kode, 4);
    CVaerktoej::ParsePensionsselskab("Skandia", visning, kode);
    EXPECT_EQ(kode, 1);
    CVaerktoej::ParsePensionsselskab("Anden", visning, kode);
    EXPECT_EQ(kode, 0);
    // A leading marker character decides the code and is removed from the shown text. It counts
    // even when nothing follows it.
    CVaerktoej::ParsePensionsselskab(marker2 + "Nordea", visning, kode);
    EXPECT_EQ(kode, 2);
    EXPECT_EQ(visning, "Nordea");
    CVaerktoej::ParsePensionsselskab(platform::text::FromCp1252("\x83"), visning, kode);
    EXPECT_EQ(kode, 1);
    EXPECT_EQ(visning, "");

    std::string stored;
    CVaerktoej::FormatPensionsselskab(stored, "Industriens Pension", 3);
    CVaerktoej::ParsePensionsselskab(stored, visning, kode);
    EXPECT_EQ(kode, 3);
    EXPECT_EQ(visning, "Industriens Pension");

    // Code 7 has no marker of its own and gets the character just before the one for code 1. The
    // stored text is 50 characters with the marker, so 49 are left for the name, and the ø at the
    // end is cut off whole.
    const std::string sixty = std::string(59, 'x') + "ø";
    CVaerktoej::FormatPensionsselskab(stored, sixty, 7);
    EXPECT_EQ(stored, platform::text::FromCp1252("\x82") + std::string(49, 'x'));
    EXPECT_TRUE(platform::text::IsValidUtf8(stored));

    EXPECT_EQ(CVaerktoej::GetPensionsselskabNavn(1), "PensionDanmark");
    EXPECT_EQ(CVaerktoej::GetPensionsselskabNavn(5), "");
    EXPECT_EQ(CVaerktoej::GetPensionstypeNavn(2), "AM-pension");
    EXPECT_EQ(CVaerktoej::GetPensionstypeNavn(0), "");
}

TEST(CVaerktoej, StoredBase64OfValues)
{
    CVaerktoej v;
    // The result is ordinary Base64 without its closing = signs, and the letter in front tells how
    // many were dropped: c for none, d for one and e for two. Three bytes need none, two need one
    // and a single byte needs two.
    EXPECT_EQ(v.EncodeBase64("abc"), "cYWJj");
    EXPECT_EQ(v.EncodeBase64("ab"), "dYWI");
    EXPECT_EQ(v.EncodeBase64("a"), "eYQ");
    EXPECT_EQ(v.EncodeBase64(""), "");
    EXPECT_EQ(v.DecodeBase64(""), "");
    // Values go over the wire in Windows-1252: "æ" is the one byte E6.
    EXPECT_EQ(v.EncodeBase64("æ"), "e5g");
    for (const char* s : {"a", "ab", "abc", "Søren Ærø", "kode:123/æøå+ÆØÅ"})
        EXPECT_EQ(v.DecodeBase64(v.EncodeBase64(s)), s);
    // A copied object must decode just as the original does.
    CVaerktoej copy = v;
    EXPECT_EQ(copy.DecodeBase64("cYWJj"), "abc");
}

TEST(CVaerktoej, Folders)
{
    testsupport::CTempProgramFolder tmp;
    const std::string home = tmp.Path().string() + "/home/someone";
    // The environment is shared by the whole process, so the real HOME is kept here and set again
    // at the end.
    const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("HOME", home.c_str(), 1);
    ::unsetenv("XDG_DOCUMENTS_DIR");
    ::setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    // With no setting to go by, the documents folder is taken to lie directly in HOME. The answer
    // is the folder above it, with a closing slash, even though home has not been created yet.
    EXPECT_EQ(CVaerktoej::GetDokumenterParent(), home + "/");

    // Only one level is made per call, so the parent must come first; /a/b fails because /a is not
    // there. Asking again for an existing folder succeeds.
    ASSERT_TRUE(CVaerktoej::CreateFolder(tmp.Path().string() + "/home"));
    ASSERT_TRUE(CVaerktoej::CreateFolder(home));
    EXPECT_TRUE(CVaerktoej::CreateFolder(home));
    EXPECT_FALSE(CVaerktoej::CreateFolder(home + "/a/b"));
    ASSERT_TRUE(CVaerktoej::CreateFolder(home + "/.config"));
    std::ofstream(home + "/.config/user-dirs.dirs")
        << "# written by xdg-user-dirs-update\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumenter/Mine\"\n";
    // The $HOME in the quoted value is expanded, and the last part, Mine, is dropped to give the
    // parent.
    EXPECT_EQ(CVaerktoej::GetDokumenterParent(), home + "/Dokumenter/");
    ::setenv("XDG_DOCUMENTS_DIR", "/x/Docs", 1);
    // The environment variable goes before the file, which still names Dokumenter, and this path
    // gives an empty answer.
    EXPECT_EQ(CVaerktoej::GetDokumenterParent(), "");

    // An existing file of the name counts as the folder being there.
    std::ofstream(home + "/fil") << "x";
    EXPECT_TRUE(CVaerktoej::CreateFolder(home + "/fil"));

    ::unsetenv("XDG_DOCUMENTS_DIR");
    ::unsetenv("XDG_CONFIG_HOME");
    ::setenv("HOME", oldHome.c_str(), 1);
}
