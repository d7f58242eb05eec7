/*
 * Writes voucher lines to text files in two ways and compares the exact bytes. One is a fixed
 * layout with its own path below a given folder; the other follows a user-defined format whose
 * fields choose value, enclosing, number format and date format. Both are checked first line by
 * line, for code page, quoting, separators and control characters, and then as files, together
 * with the messages shown. Each message must be registered before the call that shows it.
 */
#include "bookkeeping/CBogfEksportFormat.h"
#include "bookkeeping/CBogvikFil.h"

#include "common/TestSupport.h"

#include "platform/FileIo.h"
#include "platform/ProgramFolder.h"

#include <gtest/gtest.h>

using platform::CDateTime;

namespace
{
CBogfLinie Linie(const std::string& label, const std::string& account, bool debit,
                 double amount)
{
    CBogfLinie l;
    l.label = label;
    l.account = account;
    l.debit = debit;
    l.amount = amount;
    return l;
}

// As the expected texts show, omslut 0 writes the value bare, 1 puts it in double quotes and 2 in
// apostrophes. talFormat 0 gives 12345,50, 1 gives 12345.50 and 2 gives 12.345,50.
std::unique_ptr<CBogfEksportFeltSettings> Felt(int vaerdi, int omslut, int talFormat = 0,
                                               const std::string& datoFormat = {})
{
    auto f = std::make_unique<CBogfEksportFeltSettings>();
    f->iVaerdi = vaerdi;
    f->iOmslut = omslut;
    f->iTalFormat = talFormat;
    f->sDatoFormat = datoFormat;
    return f;
}

class BogfEksportTest : public testsupport::ProgramFolderTest
{
protected:
    std::filesystem::path Dir() const { return platform::ProgramFolder(); }
};

TEST_F(BogfEksportTest, BogvikLineInCp1252WithCrLf)
{
    const CDateTime date(2025, 3, 5);
    // The source text is UTF-8 while the file is Windows-1252, so ø is the single byte F8. The
    // amount is quoted because its decimal comma would otherwise split the field.
    EXPECT_EQ(CBogvikFil::FormatLine(Linie("Fast løn", "1010", true, 38500.0), date),
              "\"Fast l\xF8n\",1010,D,\"38.500,00\",050325\r\n");
    // A double quote in the label would end the field; the side never follows the sign.
    EXPECT_EQ(CBogvikFil::FormatLine(Linie("Bonus \"jul\"", "", true, -250.0), date),
              "\"Bonus 'jul'\",,D,\"-250,00\",050325\r\n");
    // ‟ is no Windows-1252 character: it would be written as a double quote.
    EXPECT_EQ(CBogvikFil::FormatLine(Linie("Bonus ‟jul‟", "", true, -250.0), date),
              "\"Bonus 'jul'\",,D,\"-250,00\",050325\r\n");
    EXPECT_EQ(CBogvikFil::GetFilSti("/srv/bogvik"), CBogvikFil::GetFilSti("/srv/bogvik/"));
    EXPECT_EQ(CBogvikFil::GetFilSti("/srv/bogvik").string(), "/srv/bogvik/DATA/LON/mirvand.lon");
}

TEST_F(BogfEksportTest, BogvikExportCreatesLastLevelOnly)
{
    const std::string folder = (Dir() / "bogvik").string();
    // Only DATA exists beforehand. The export creates the LON folder below it, but further down
    // DATA's absence is an error: a missing DATA suggests that the wrong folder was chosen.
    std::filesystem::create_directories(Dir() / "bogvik" / "DATA");
    const std::vector<CBogfLinie> lines = {Linie("A-skat", "7200", false, 12345.5)};
    m_messages.Expect("Eksporten er foretaget");
    ASSERT_TRUE(CBogvikFil::Export(folder, lines, CDateTime(2024, 1, 31)));
    EXPECT_EQ(platform::file::ReadAll(CBogvikFil::GetFilSti(folder)),
              "\"A-skat\",7200,K,\"12.345,50\",310124\r\n");

    // Without DATA the export fails and no file is left.
    const std::string other = (Dir() / "andet").string();
    std::filesystem::create_directories(other);
    m_messages.Expect("Der opstod en fejl under eksporten!");
    EXPECT_FALSE(CBogvikFil::Export(other, lines, CDateTime(2024, 1, 31)));
    EXPECT_FALSE(std::filesystem::exists(CBogvikFil::GetFilSti(other)));
    EXPECT_TRUE(m_messages.AllShown());
}

TEST_F(BogfEksportTest, BogvikRefusesAnAccountThatWouldBreakTheLine)
{
    const std::string folder = (Dir() / "bogvik").string();
    std::filesystem::create_directories(Dir() / "bogvik" / "DATA");
    m_messages.Expect("Eksporten er foretaget");
    ASSERT_TRUE(CBogvikFil::Export(folder, {Linie("A-skat", "7200", false, 1.0)},
                                   CDateTime(2024, 1, 31)));
    // The earlier file is the yardstick: a refused export must leave it byte for byte as it was,
    // even though the first of the two new lines is valid.
    const auto foer = platform::file::ReadAll(CBogvikFil::GetFilSti(folder));
    for (const char* konto : {"10,20", "1\"0"})
    {
        SCOPED_TRACE(konto);
        m_messages.Expect(std::string("kontonummeret \"") + konto + "\" indeholder komma");
        EXPECT_FALSE(CBogvikFil::Export(
            folder, {Linie("A-skat", "7200", false, 1.0), Linie("Løn", konto, true, 2.0)},
            CDateTime(2024, 1, 31)));
        EXPECT_EQ(platform::file::ReadAll(CBogvikFil::GetFilSti(folder)), foer);
    }
    EXPECT_TRUE(m_messages.AllShown());
}

TEST_F(BogfEksportTest, FormatLineWritesValuesAndEncloses)
{
    CBogfEksportSettings format;
    // Without bKomma the fields are separated by a semicolon, so the amount's decimal comma needs
    // no enclosing.
    format.bKomma = false;
    format.bAnsi = true;
    format.felter.push_back(Felt(2, 0, 0, "%d.%m.%Y"));
    format.felter.push_back(Felt(1, 0));
    format.felter.push_back(Felt(0, 2));
    // Value 7 gives a credit amount with a minus, here -4.321,00. The debit lines further down get
    // 0,00 from the same field.
    format.felter.push_back(Felt(7, 0, 2));
    CBogfEksportFormat::Kontekst k;
    k.dato = CDateTime(2025, 2, 28);
    std::string out, error;
    ASSERT_TRUE(CBogfEksportFormat::FormatLine(format, Linie("AM-bidrag", "7250", false, 4321.0),
                                               k, out, error));
    EXPECT_EQ(out, "28.02.2025;7250;'AM-bidrag';-4.321,00");

    // OEM: "ø" is 0x9B; an apostrophe inside the enclosing is doubled.
    format.bAnsi = false;
    ASSERT_TRUE(CBogfEksportFormat::FormatLine(format, Linie("Søs' løn", "1", true, 1.0), k, out,
                                               error));
    EXPECT_EQ(out, "28.02.2025;1;'S\x9Bs'' l\x9Bn';0,00");
    // Code page 850 writes ’ as an apostrophe, and doubles it as one.
    ASSERT_TRUE(
        CBogfEksportFormat::FormatLine(format, Linie("Søs’ løn", "1", true, 1.0), k, out, error));
    EXPECT_EQ(out, "28.02.2025;1;'S\x9Bs'' l\x9Bn';0,00");

    // Without enclosing, a value holding the separator is refused, naming the line.
    format.felter[2]->iOmslut = 0;
    EXPECT_FALSE(CBogfEksportFormat::FormatLine(format, Linie("Løn; ekstra", "1", true, 1.0), k,
                                                out, error));
    EXPECT_NE(error.find("Løn; ekstra"), std::string::npos);
    // So is a quote, which a reader would take for an enclosing (also one the code page
    // writes as an ASCII quote); the field is named.
    for (const char* label : {"Løn \"ekstra\"", "Løn ‟ekstra‟"})
    {
        SCOPED_TRACE(label);
        // Both code pages are tried, since a character may turn into a quote in one by another
        // route than in the other.
        for (const bool ansi : {true, false})
        {
            format.bAnsi = ansi;
            EXPECT_FALSE(CBogfEksportFormat::FormatLine(format, Linie(label, "1", true, 1.0), k,
                                                        out, error));
            // Fields are counted from 1 in the message: felter[2] is named as felt 3.
            EXPECT_NE(error.find("felt 3 <Betegnelse/Kontonavn> indeholder et anførselstegn"),
                      std::string::npos)
                << error;
        }
    }
}

TEST_F(BogfEksportTest, DanishMonthNamesAndNoLineEndInsideAPost)
{
    CBogfEksportSettings format;
    format.bKomma = true;
    format.bAnsi = true;
    // The short and the full month name are both tested. May is maj in either form, so October is
    // used afterwards to tell okt from oktober.
    format.felter.push_back(Felt(2, 0, 0, "%d. %b %Y"));
    format.felter.push_back(Felt(2, 0, 0, "%d. %B %Y"));
    format.felter.push_back(Felt(0, 1));
    CBogfEksportFormat::Kontekst k;
    k.dato = CDateTime(2025, 5, 31);
    std::string out, error;
    // Each control character becomes one space: CR and LF give two after the name and \x01 gives
    // one at the end. A line end let through would split the post in two.
    ASSERT_TRUE(CBogfEksportFormat::FormatLine(format, Linie("Søren\r\nØ\x01", "1", true, 1.0),
                                               k, out, error));
    EXPECT_EQ(out, "31. maj 2025,31. maj 2025,\"S\xF8ren  \xD8 \"");
    k.dato = CDateTime(2025, 10, 1);
    ASSERT_TRUE(CBogfEksportFormat::FormatLine(format, Linie("x", "1", true, 1.0), k, out, error));
    EXPECT_EQ(out, "01. okt 2025,01. oktober 2025,\"x\"");

    // The account is written without quotes, and its line break also becomes a space.
    EXPECT_EQ(CBogvikFil::FormatLine(Linie("Søren\r\nØ\x01", "10\n10", true, 1.0), k.dato),
              "\"S\xF8ren  \xD8 \",10 10,D,\"1,00\",011025\r\n");
}

TEST_F(BogfEksportTest, AmountFormats)
{
    struct Case
    {
        int vaerdi;
        int talFormat;
        bool debit;
        double amount;
        std::string want;
    };
    // Value 4 writes the amount without a sign and 5 gives credit a minus. Values 6 and 7 write
    // zero for a debit line and 8 writes zero for a credit line. The unknown number format 3
    // leaves the field empty but the line still succeeds.
    const Case cases[] = {
        {4, 0, false, 12345.5, "12345,50"},   {4, 1, false, 12345.5, "12345.50"},
        {4, 2, false, 12345.5, "12.345,50"},  {5, 1, false, 12345.5, "-12345.50"},
        {5, 1, true, 12345.5, "12345.50"},    {6, 0, true, 100.0, "0,00"},
        {7, 1, true, 100.0, "0.00"},          {8, 2, false, 100.0, "0,00"},
        {4, 3, false, 1.0, ""},
    };
    CBogfEksportFormat::Kontekst k;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.want);
        CBogfEksportSettings format;
        format.bAnsi = true;
        format.bKomma = false;
        format.felter.push_back(Felt(c.vaerdi, 0, c.talFormat));
        std::string out, error;
        ASSERT_TRUE(CBogfEksportFormat::FormatLine(format, Linie("x", "1", c.debit, c.amount), k,
                                                   out, error));
        EXPECT_EQ(out, c.want);
    }
    // A value name is recognised in any letter case but only with its angle brackets; without them
    // the text is no value name.
    EXPECT_EQ(CBogfEksportFormat::FindVaerdi("<kontonummer>"), 1);
    EXPECT_EQ(CBogfEksportFormat::FindVaerdi("Kontonummer"), -1);
}

TEST_F(BogfEksportTest, WriteFileFiltersLinesAndAppends)
{
    CBogfEksportSettings format;
    format.bAnsi = true;
    format.sFil = (Dir() / "bilag.txt").string();
    format.felter.push_back(Felt(0, 1));
    format.felter.push_back(Felt(2, 0, 0, "%d%m%y"));
    // Each line tests one condition: A has account and amount, B lacks the account and C has the
    // amount 0.
    const std::vector<CBogfLinie> lines = {Linie("A", "1", true, 1.0), Linie("B", "", true, 2.0),
                                           Linie("C", "3", true, 0.0)};
    CBogfEksportFormat::Kontekst k;
    k.dato = CDateTime(2025, 1, 31);
    m_messages.Expect("Filen er dannet!");
    // With no list of dates the context's date, 31 January, goes on the line. Only A is written.
    ASSERT_TRUE(CBogfEksportFormat::WriteFile(format, lines, {}, k, false));
    EXPECT_EQ(platform::file::ReadAll(format.sFil), "\"A\",310125\r\n");

    // Export all, per-employee dates, appended to the file.
    format.bAlleBeloeb = true;
    m_messages.Expect("Filen er dannet!");
    ASSERT_TRUE(CBogfEksportFormat::WriteFile(
        format, lines, {CDateTime(2025, 1, 1), CDateTime(2025, 1, 2), CDateTime(2025, 1, 3)}, k,
        true));
    EXPECT_EQ(platform::file::ReadAll(format.sFil),
              "\"A\",310125\r\n\"A\",010125\r\n\"B\",020125\r\n");

    // Neither file name nor fields are set, and the file name is asked for first. Once it is
    // given, the missing fields are what stops the export.
    CBogfEksportSettings empty;
    m_messages.Expect("Der er ikke angivet noget filnavn!");
    EXPECT_FALSE(CBogfEksportFormat::WriteFile(empty, lines, {}, k, false));
    empty.sFil = format.sFil;
    m_messages.Expect("der ikke er angivet nogen felter");
    EXPECT_FALSE(CBogfEksportFormat::WriteFile(empty, lines, {}, k, false));
    EXPECT_TRUE(m_messages.AllShown());
}
} // namespace
