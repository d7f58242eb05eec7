/*
 * Exercises the import reader from the inside out: how one line splits into fields, how a whole
 * text becomes ImportLinie rows, and how a field's text becomes a yes/no, type, amount, date or
 * key. Each test builds its settings with Format, so the position of a pair in that list is the
 * field's position in the line. Splitting works on positions, while the value functions at the end
 * look a field up by its kind. The expected messages are compared as text, so rewording one in the
 * reader breaks a test here.
 */
#include "data/CImportLoenSettings.h"
#include "payentry/CImportFil.h"

#include <gtest/gtest.h>
#include <memory>

using platform::CDateTime;

namespace
{

/// A format of fields with the given kinds and enclosures, separated by ';'.
CImportLoenSettings Format(std::vector<std::pair<int, int>> felter, bool komma = false)
{
    CImportLoenSettings format;
    format.bKomma = komma;
    for (const auto& [kind, omslut] : felter)
    {
        // Only the kind and the enclosure are set. A test that depends on another setting, such as
        // iFormat or the type texts, changes it afterwards through format.felter.
        auto felt = std::make_unique<CImportLoenFeltSettings>();
        felt->iVaerdi = kind;
        felt->iOmslut = omslut;
        format.felter.push_back(std::move(felt));
    }
    return format;
}

using Texts = std::vector<std::string>;

// Asks for each field separately by index, so the result has one entry per field of the format,
// whatever the line holds.
Texts Fields(const std::string& line, const CImportLoenSettings& format)
{
    Texts texts;
    for (std::size_t i = 0; i < format.felter.size(); ++i)
        texts.push_back(importfil::FieldText(line, format, static_cast<int>(i)));
    return texts;
}

} // namespace

TEST(ImportFil, SplitsLinesByEnclosure)
{
    // Enclosure 1 is the double quote and 0 is none, so the last field ends at a separator alone.
    const auto quoted = Format({{1, 1}, {8, 1}, {11, 0}});
    // A quoted value holding the separator stays one field.
    EXPECT_EQ(Fields("\"0101801235\";\"Løn; juni\";12,50", quoted),
              (Texts{"0101801235", "Løn; juni", "12,50"}));
    // An unquoted value in an enclosed field: the scan passes the separators until a quote
    // comes, so the later fields shift.
    EXPECT_EQ(Fields("\"0101801235\";Løn;\"x\";7", quoted), (Texts{"0101801235", "x", "7"}));

    const auto plain = Format({{1, 0}, {8, 0}, {11, 0}});
    std::size_t start = 0;
    std::size_t end = 0;
    // The return value is the number of fields found, not the number declared: "a;b" gives 2
    // against a format of three. In "a;b;" the last separator opens an empty third field, so the
    // count is 3.
    EXPECT_EQ(importfil::SplitLine("a;b", plain, -1, start, end), 2);
    EXPECT_EQ(importfil::SplitLine("a;b;", plain, 2, start, end), 3);
    EXPECT_EQ(importfil::FieldText("a;b;", plain, 2), "");
    // Positions count bytes: a field is the bytes between its separators.
    importfil::SplitLine("æø;åx;1", plain, 1, start, end);
    // "æø" takes four bytes and the separator is byte 4, so the field starts at 5. "åx" is three
    // bytes, and end is one past the last of them: 5 + 3 = 8.
    EXPECT_EQ(start, 5u);
    EXPECT_EQ(end, 8u);
}

TEST(ImportFil, DecomposedLettersNeverMoveALaterField)
{
    // "Café" with e + U+0301, as pasted text gives it; two marks; a mark at a field's start
    // (on the separator's heels) and at its end, before the amount.
    const std::string texts[] = {"Cafe\u0301 tillæg", "Cafe\u0301\u0323 tillæg",
                                 "\u0301Cafe tillæg", "tillæg Cafe\u0301", "\u0301"};
    for (int omslut : {0, 1, 2})
        for (const std::string& text : texts)
        {
            SCOPED_TRACE(text + " / " + std::to_string(omslut));
            // The quote character must match the enclosure number given to Format below, or the
            // reader would refuse the line.
            const std::string q = omslut == 1 ? "\"" : omslut == 2 ? "'" : "";
            const auto format = Format({{1, omslut}, {8, omslut}, {11, omslut}, {22, omslut}});
            std::vector<ImportLinie> linjer;
            std::string fejl;
            ASSERT_TRUE(importfil::LaesTekst(q + "0101801235" + q + ";" + q + text + q + ";" + q
                                                 + "1250,00" + q + ";" + q + "0,05" + q + "\n",
                                             format, linjer, fejl))
                << fejl;
            ASSERT_EQ(linjer.size(), 1u);
            // The text comes back with its combining marks as they were; reading does not compose
            // them into single letters.
            EXPECT_EQ(linjer[0].felter[1], text);
            EXPECT_EQ(linjer[0].felter[2], "1250,00");
            EXPECT_EQ(linjer[0].felter[3], "0,05");
            EXPECT_DOUBLE_EQ(importfil::ParseBeloeb(linjer[0].felter[2], 0), 1250.00);
            EXPECT_DOUBLE_EQ(importfil::ParseBeloeb(linjer[0].felter[3], 0), 0.05);
        }
}

TEST(ImportFil, AShortLineNamesWhyItIsShort)
{
    struct Case
    {
        std::vector<std::pair<int, int>> felter;
        std::string linje;
        std::string fejl;
    };
    // The expected message depends on what went wrong first: no opening quote, an opening quote
    // never closed, or simply too few separators. Kind -1 has no name to show, so that message
    // gives the field number alone.
    const Case cases[] = {
        // The fields are there, but without the quotes the format declares.
        {{{1, 1}, {11, 1}, {8, 1}, {11, 1}},
         "1503821016;-500,00;x;0,00",
         "Linie 1: Felt 1 (\"CPR-nr\") står ikke mellem anførselstegn (\"), som "
         "import-formatet angiver"},
        {{{1, 0}, {-1, 2}, {8, 0}}, "0101801235;x;y", "Linie 1: Felt 2 står ikke mellem "
                                                      "apostroffer (')"},
        {{{1, 1}, {8, 1}, {11, 0}}, "\"0101801235\";\"Løn; juni;12,50",
         "Linie 1: Felt 2 (\"Tillæg/fradrag: tekst\") åbnes med et anførselstegn (\"), men "
         "lukkes ikke"},
        {{{1, 0}, {8, 0}, {11, 0}}, "0101801235;Løn",
         "Linie 1 har færre felter end angivet i import-formatet."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.linje);
        std::vector<ImportLinie> linjer;
        std::string fejl;
        EXPECT_FALSE(importfil::LaesTekst(c.linje + "\n", Format(c.felter), linjer, fejl));
        // rfind from position 0 can match only at the start, so this is a prefix test and the
        // message may go on after the expected part.
        EXPECT_EQ(fejl.rfind(c.fejl, 0), 0u) << fejl;
    }
}

TEST(ImportFil, ReadsLinesAndReportsAShortLineByItsPhysicalNumber)
{
    const auto format = Format({{1, 0}, {24, 0}, {22, 0}});
    std::vector<ImportLinie> linjer;
    std::string fejl;
    ASSERT_TRUE(importfil::LaesTekst("0101801235;Ann;100;ekstra\r\n\r\n0202;Bo;\r\n", format,
                                     linjer, fejl));
    ASSERT_EQ(linjer.size(), 2u);
    // The empty second line gives no row but is still counted, so "0202" keeps number 3, as an
    // editor would show it.
    EXPECT_EQ(linjer[1].linjeNr, 3);
    // "ekstra" lies beyond the three declared fields and is dropped. The row holds two more empty
    // texts after the declared ones.
    EXPECT_EQ(linjer[0].felter, (Texts{"0101801235", "Ann", "100", "", ""}));

    EXPECT_FALSE(importfil::LaesTekst("0101801235;Ann;100\n\n0202;Bo\n", format, linjer, fejl));
    EXPECT_EQ(fejl, "Linie 3 har færre felter end angivet i import-formatet.");
    // A failed read leaves no rows: neither the good first line nor the two rows from the earlier
    // call remain.
    EXPECT_TRUE(linjer.empty());

    EXPECT_FALSE(importfil::LaesFil("/nonexistent/import.txt", format, linjer, fejl));
    EXPECT_EQ(fejl, "Filen kunne ikke indlæses. Findes den?");
}

TEST(ImportFil, DosAndWindowsFilesBothArriveAsUtf8)
{
    auto format = Format({{1, 0}, {24, 0}});
    std::vector<ImportLinie> linjer;
    std::string fejl;
    // "Ø" is 0x9D in the DOS code page and 0xD8 in Windows-1252.
    ASSERT_TRUE(importfil::LaesTekst("1;\x9D" "ster\n", format, linjer, fejl));
    EXPECT_EQ(linjer[0].felter[1], "Øster");
    // The flag selects Windows-1252 instead of the DOS code page for bytes that are not UTF-8.
    format.bAnsi = true;
    ASSERT_TRUE(importfil::LaesTekst("1;\xD8" "ster\n", format, linjer, fejl));
    EXPECT_EQ(linjer[0].felter[1], "Øster");
}

TEST(ImportFil, ValuesByClass)
{
    struct YesNo
    {
        std::string ja, nej, value;
        bool want;
    };
    // With "Standardværdi" as the no text, only the yes text counts as yes. Otherwise everything
    // except the no text is yes, which is why "måske" and an empty value come out true. Case is
    // ignored.
    const YesNo yesNo[] = {
        {"X", "Standardværdi", "X", true},   {"X", "Standardværdi", "", false},
        {"X", "Standardværdi", "y", false},  {"Standardværdi", "0", "0", false},
        {"Standardværdi", "0", "", true},    {"JA", "NEJ", "nej", false},
        {"JA", "NEJ", "ja", true},           {"JA", "NEJ", "måske", true},
    };
    for (const auto& c : yesNo)
    {
        SCOPED_TRACE(c.ja + "/" + c.nej + ":" + c.value);
        EXPECT_EQ(importfil::ErJa(c.value, c.ja, c.nej), c.want);
    }

    CImportLoenFeltSettings type;
    type.sTekst1 = "T";
    type.sTekst2 = "F";
    type.sTekst3 = "TE";
    type.sTekst4 = "FE";
    // The whole text is compared without regard to case, so "fe" is type 4 and not "F", type 2. An
    // unknown text falls back to type 1.
    EXPECT_EQ(importfil::TypeVaerdi("fe", type), 4);
    EXPECT_EQ(importfil::TypeVaerdi("F", type), 2);
    EXPECT_EQ(importfil::TypeVaerdi("ukendt", type), 1);

    // Format 0 has no thousands separator, so the dot is read as the decimal mark and the result
    // is 1.234 without any error. The parser does not report bad text; ErBeloeb below does.
    EXPECT_DOUBLE_EQ(importfil::ParseBeloeb("1.234,56", 0), 1.234);
    EXPECT_DOUBLE_EQ(importfil::ParseBeloeb("1.234,56", 1), 1234.56);
    EXPECT_DOUBLE_EQ(importfil::ParseBeloeb("1234.56", 2), 1234.56);
    EXPECT_DOUBLE_EQ(importfil::ParseBeloeb("4 300", 1), 4300);
    // Only text that is an amount in the field's format passes the file check.
    struct BeloebCase
    {
        const char* text;
        int format;
        bool ok;
    };
    // An empty text passes, but a lone "-" does not. In format 1 the digits must be grouped
    // properly: "4 300" passes, while "4300.000" has four digits before its first group mark and
    // fails.
    const BeloebCase beloeb[] = {
        {"1234,56", 0, true},   {"-12", 0, true},      {"", 0, true},        {"1.234,56", 0, false},
        {"1a5000", 0, false},   {"1.234,56", 1, true}, {"15000.50", 1, false}, {"15x500", 1, false},
        {"1234.56", 2, true},   {"1234,56", 2, false}, {"-", 2, false},       {"1.2.3", 2, false},
        {"4300.000", 1, false}, {"43000 000", 1, false}, {"4 300", 1, true}};
    for (const auto& c : beloeb)
    {
        SCOPED_TRACE(std::string(c.text) + " / " + std::to_string(c.format));
        EXPECT_EQ(importfil::ErBeloeb(c.text, c.format), c.ok);
    }

    // There are two kinds of failure to tell apart: a text of the wrong length gives date 0, while
    // an impossible day such as 31 February gives a date that is not valid.
    EXPECT_EQ(importfil::ParseDato("1/2/2024", 5).GetOleDate(), 0.0) << "too short";
    EXPECT_EQ(importfil::ParseDato("01-02-24", 2), CDateTime(2024, 2, 1));
    EXPECT_EQ(importfil::ParseDato("010224", 0), CDateTime(2024, 2, 1));
    EXPECT_EQ(importfil::ParseDato("01.02.2024", 7), CDateTime(2024, 2, 1));
    EXPECT_FALSE(importfil::ParseDato("31-02-2024", 3).IsValid());

    // Through a line: keys keep digits, an amount beyond a million counts 0, an empty JA
    // text becomes "JA".
    auto format = Format({{1, 0}, {22, 0}, {12, 0}, {65, 0}});
    format.felter[1]->iFormat = 0;
    ImportLinie linje;
    // The row has the same shape as one from LaesTekst: four declared fields and then two empty
    // texts.
    linje.felter = {"01 01 80-1235", "2000000", "ja", "  12 ", "", ""};
    EXPECT_EQ(importfil::TekstVaerdi(linje, format, 1), "0101801235");
    EXPECT_EQ(importfil::TekstVaerdi(linje, format, 65), "12");
    EXPECT_EQ(importfil::TalVaerdi(linje, format, 22), 0.0);
    // RaatBeloeb keeps the amount that TalVaerdi turns into 0, so a caller can tell an amount that
    // is too large from a real zero.
    EXPECT_EQ(*importfil::RaatBeloeb(linje, format, 22), 2000000.0);
    EXPECT_EQ(importfil::TalVaerdi(linje, format, 12), 1.0);
    // Checked after the value is read, because the default text ends up in the format itself and
    // not just in the result.
    EXPECT_EQ(format.felter[2]->sTekst1, "JA");
    EXPECT_EQ(importfil::TalVaerdi(linje, format, 9), 0.0) << "absent from the format";
    // Adding or removing a kind changes this count.
    EXPECT_EQ(importfil::VaerdiNavne().size(), 83u);
    EXPECT_EQ(importfil::VaerdiNavn(54), "Sygedagpenge");
}
