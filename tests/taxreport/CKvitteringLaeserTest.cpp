/*
 * Builds fixed-width receipt files as strings, record by record, and checks what kvittering::Laes
 * makes of them: whether the text is accepted, which kind of receipt it is, the display lines and
 * the OCR entries. Small builders pad the fields to their exact widths, because the reader goes by
 * line length and position as well as by the four-digit record number. Laes gets the whole file as
 * one string, and its second argument decides whether the LetLøn lines are shown. The tests share
 * no state and can run in any order.
 */
#include "taxreport/CKvitteringLaeser.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
// Gives s exactly n characters: a short text gets trailing blanks and a long one loses its end, so
// Fit("HOVED1", 16) ends in ten blanks. The fields that follow depend on this to stay in position.
std::string Fit(std::string s, std::size_t n)
{
    s.resize(n, ' ');
    return s;
}

/// A "0001" first line: id, date, time, reporter SE, system, status.
std::string Header0001(char status, std::size_t length = 63)
{
    // The fields add up to 4 + 16 + 8 + 6 + 8 + 20 + 1 = 63 characters with the status last. A
    // length of 62 therefore cuts off just the status, while 70 adds seven blanks after it.
    return Fit("0001" + Fit("HOVED1", 16) + "20261214" "101112" "12345678" +
                   Fit("Mirvandtal", 20) + std::string(1, status),
               length);
}

std::string Error0002()
{
    // 4 + 7 + 2 + 16 + 8 + 6 + 300 + 10 + 8 = 361 characters. The eight blanks at the end belong
    // to the record, so losing a single one makes the line too short to be read.
    std::string l = "0002" "0000012" "13" + Fit("ID", 16) + "12345678" "000123" +
                    Fit("CPR mangler", 300) + "0101801235" + std::string(8, ' ');
    return l;
}

bool Has(const std::vector<std::string>& lines, const std::string& line)
{
    // Compares whole lines, indentation included, and says nothing of order or repeats; where the
    // number matters, the test counts for itself.
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}
} // namespace

TEST(KvitteringLaeser, ReceiptWithErrorsShowsStatusAndCprInDisplayForm)
{
    // The short error stands before the closing 0004 record, so finding the received SE number
    // also shows that reading goes on after a skipped line.
    const std::string file = Header0001('D') + "\r\n" + Error0002() + "\r\n" +
                             Error0002().substr(0, 360) + "\r\n" + "000412345678\r\n";
    const auto r = kvittering::Laes(file, false);
    ASSERT_TRUE(r.laest);
    EXPECT_EQ(r.art, 0);
    EXPECT_EQ(r.titel, "Kvittering med evt. fejl og advis");
    EXPECT_EQ(r.overskrift, "STATUS: Indberetningen er delvist afvist! Foretag en "
                            "tilbageførsel og derefter en ny indberetning.");
    EXPECT_TRUE(Has(r.linjer, "    Status: Delvis afvist fil"));
    EXPECT_TRUE(Has(r.linjer, "    Kvittering for indberettet fil dannet 14/12 2026 kl. 10:11:12"));
    EXPECT_TRUE(Has(r.linjer, "    CPR-nr: 01 01 80-1235"));
    EXPECT_TRUE(Has(r.linjer, "    SE-nummer: 12 34 56 78"));
    EXPECT_TRUE(Has(r.linjer, "Modtaget SE-nr: 12 34 56 78"));
    // The 360-character error line is skipped and counted.
    EXPECT_EQ(std::count(r.linjer.begin(), r.linjer.end(), "Fejl:"), 1);
    EXPECT_EQ(r.oversprungne, 1);

    // An LF-only copy reads the same.
    std::string lf = file;
    // Only the carriage returns go, so record lengths must be counted without the line ending for
    // the two copies to agree.
    lf.erase(std::remove(lf.begin(), lf.end(), '\r'), lf.end());
    const auto r2 = kvittering::Laes(lf, false);
    EXPECT_EQ(r2.linjer, r.linjer);
}

TEST(KvitteringLaeser, FirstLineDecidesTheKind)
{
    struct Case
    {
        std::string first;
        int art;
    };
    // The lengths sit on both sides of each limit: a 0001 line gives 0 at 63 and 70, 1 at 71 and
    // -1 at 62, and a 0101 line gives 2 at 87 but -1 at 86.
    const Case cases[] = {
        {Header0001('M', 63), 0},
        {Header0001('M', 70), 0},
        {Header0001('M', 71), 1},
        {Header0001('M', 62), -1},
        {Fit("0101", 86), -1},
        {Fit("0101", 87), 2},
        {"", -1},
    };
    for (const Case& c : cases)
    {
        // The length tells the cases apart in a failure report, since several texts differ only in
        // their trailing blanks.
        SCOPED_TRACE(c.first.size());
        const auto r = kvittering::Laes(c.first + "\r\n", true);
        EXPECT_EQ(r.art, c.art);
        if (c.art == -1)
        {
            EXPECT_EQ(r.titel, "Kvittering ikke gyldig");
        }
    }
}

TEST(KvitteringLaeser, AmountsReceiptFillsTheOcrList)
{
    // The fields fill 78 characters and Fit adds nine blanks to reach the 87 that kind 2 needs.
    // The flags "1" and "0" after the system name are Kreditafkortning and Samlet opkrævning.
    const std::string first = Fit("0101" + Fit("HOVED1", 16) + "20261214" "101112" "12345678" +
                                      Fit("Mirvandtal", 20) + "1" "0" "9999" "0000012345",
                                  87);
    // These amounts have 16 digits, the last six of them decimals, with the sign behind:
    // 0000001234567890 and "-" is -1234.567890, shown rounded as -1.234,57.
    const std::string sums = "0102" "2026" "11" "0000001234567890" "-" "0000000000000000" "+";
    // OCR amounts have 13 digits with two decimals, so 0000000123456 and "-" is -1234.56. The two
    // OCR records differ only in the sign.
    const std::string ocr = "0104" "71" "000000000012345" "12345678" "0000000123456" "-" "2026"
                            "11" "20261210";
    const std::string ocrPlus = "0104" "71" "000000000012345" "12345678" "0000000123456" "+"
                                "2026" "11" "20261210";
    const auto r = kvittering::Laes(first + "\n" + sums + "\n" + ocr + "\n" + ocrPlus + "\n",
                                    false);
    ASSERT_EQ(r.art, 2);
    EXPECT_TRUE(Has(r.linjer, "    Kreditafkortning: Ja"));
    EXPECT_FALSE(Has(r.linjer, "LetLøn regnr.: 9999"));
    EXPECT_TRUE(Has(r.linjer, "    Basismåned: 11-2026"));
    EXPECT_TRUE(Has(r.linjer, "    Bidragspligtig A-indkomst: -1.234,57"));
    ASSERT_EQ(r.ocr.size(), 2u);
    EXPECT_EQ(r.ocr[0].beloeb, "-1.234,56");
    // The copy form drops the thousands point but keeps the sign and the decimal comma.
    EXPECT_EQ(r.ocr[0].KopiBeloeb(), "-1234,56");
    // A plus is left out here, unlike in the sums among the display lines, where one appears as
    // +987.654,32.
    EXPECT_EQ(r.ocr[1].beloeb, "1.234,56");
    EXPECT_EQ(r.ocr[1].periode, "11-2026");
    EXPECT_EQ(r.ocr[1].betalingsdato, "10/12 2026");

    // The same first line, now in LetLøn mode: the 9999 line that was absent above appears, so the
    // argument decides and not the file.
    const auto let = kvittering::Laes(first + "\n", true);
    EXPECT_TRUE(Has(let.linjer, "LetLøn regnr.: 9999"));
    EXPECT_TRUE(Has(let.linjer, "    Samlet opkrævning: Nej"));
}

TEST(KvitteringLaeser, RefusesWhatIsNotText)
{
    std::string withNul = Header0001('M');
    // Position 10 lies in the padding of the id and the line keeps its 63 characters, so the NUL
    // is the only reason to refuse it.
    withNul[10] = '\0';
    EXPECT_FALSE(kvittering::Laes(withNul, false).laest);
    EXPECT_FALSE(kvittering::Laes(std::string(kvittering::kMaksStoerrelse + 1, 'a'), false).laest);
}

TEST(KvitteringLaeser, EveryFieldFromItsOwnPosition)
{
    // Every field holds a value no other field holds (dates, months and years included),
    // so a field read from a shifted position shows in its line.
    const std::string id = "HOVEDID-0123456A";
    // The padding is part of the expected lines as well: text fields are shown at full width, not
    // trimmed.
    const std::string system = Fit("Loensystem X 7", 20);
    const std::string fil = id + "20250817" "093245" "31415926" + system;
    // The closing 99999999 is in no expected line; digits there, instead of blanks, would show if
    // the CPR field were read too far.
    const std::string notice = "0003" "0004711" "42" "INDBID-987654321" "27182818" "000815" +
                               Fit("Advis om noget", 300) + "1203904567" "99999999";
    const auto fejl = kvittering::Laes("0001" + fil + "M" "\r\n" + notice + "\r\n" +
                                           "0004" "16180339" "\r\n",
                                       false);
    ASSERT_EQ(fejl.art, 0);
    // The literals are wrapped in std::string because a braced list in a range-for needs a single
    // element type, and the concatenated entries are strings already.
    for (const std::string& line :
         {"    Hovedindberetnings id: " + id,
          std::string("    Kvittering for indberettet fil dannet 17/08 2025 kl. 09:32:45"),
          std::string("    Indberetters SE-nummer: 31 41 59 26"), "    EDB-system: " + system,
          std::string("    Status: Modtaget fil uden fejl"), std::string("Advisering:"),
          std::string("    Linienummer: 0004711"), std::string("    Feltnr: 42"),
          std::string("    Indberetningsid: INDBID-987654321"),
          std::string("    SE-nummer: 27 18 28 18"), std::string("    Advis-nummer: 000815"),
          "    Advis-tekst: " + Fit("Advis om noget", 300),
          std::string("    CPR-nr: 12 03 90-4567"), std::string("Modtaget SE-nr: 16 18 03 39")})
        EXPECT_TRUE(Has(fejl.linjer, line)) << line;

    // "999" and "000042" take the nine positions that were padding in the amounts test, which
    // gives 87 characters without Fit.
    const std::string first = "0101" + fil + "1" "0" "3456" "7890123456" "999" "000042";
    const std::string sums = "0102" "2025" "07" "0000987654321000" "+" "0000000011122233" "-";
    // Adds up to 361 characters. The eights before the payment method and the 207 sevens after it
    // are in no expected line, so a read that runs into them is seen. The amount again has six
    // decimals: 765.432100 becomes -765,43.
    const std::string dues = "0103" "INDBID-111111111" "REFID-2222222222" +
                             Fit("A-skat og AM-bidrag", 30) + "I" "0000000765432100" "-"
                             "2024" "11" "20241215" "5678" "1234567890" "88888888" +
                             Fit("Betalingsservice", 34) + std::string(207, '7');
    const std::string ocr = "0104" "71" "000000000054321" "87654321" "0000000098765" "+"
                            "2024" "10" "20241120";
    const auto beloeb = kvittering::Laes(first + "\r\n" + sums + "\r\n" + dues + "\r\n" +
                                             ocr + "\r\n",
                                         true);
    ASSERT_EQ(beloeb.art, 2);
    for (const std::string& line :
         {"    Hovedindberetnings id: " + id,
          std::string("    Kvittering for indberettet fil dannet 17/08 2025 kl. 09:32:45"),
          std::string("    Indberetters SE-nummer: 31 41 59 26"), "    EDB-system: " + system,
          std::string("    Kreditafkortning: Ja"), std::string("    Samlet opkrævning: Nej"),
          std::string("LetLøn regnr.: 3456"), std::string("LetLøn kontonr.: 7890123456"),
          std::string("Antal medarbejdere i indberetningen: 000042"),
          std::string("    Basismåned: 07-2025"),
          std::string("    Bidragspligtig A-indkomst: +987.654,32"),
          std::string("    Bidragsfri A-indkomst: -11,12"),
          std::string("    Indberetnings-id: INDBID-111111111"),
          std::string("    Reference-id: REFID-2222222222"),
          "    Tilsvarstype: " + Fit("A-skat og AM-bidrag", 30),
          std::string("    Art: Indberetning"), std::string("    Tilsvarssum: -765,43"),
          std::string("    Basismåned: 11-2024"), std::string("    Betalingsdato 15/12 2024"),
          std::string("    Regnr.: 5678"), std::string("    Kontonr: 1234567890"),
          "    Betalingsmetode: " + Fit("Betalingsservice", 34)})
        EXPECT_TRUE(Has(beloeb.linjer, line)) << line;
    ASSERT_EQ(beloeb.ocr.size(), 1u);
    const auto& o = beloeb.ocr[0];
    EXPECT_EQ(o.kortart, "71");
    // Keeps its leading zeros, as it is an identifier and not an amount.
    EXPECT_EQ(o.betalingsident, "000000000054321");
    EXPECT_EQ(o.kreditornr, "87654321");
    EXPECT_EQ(o.beloeb, "987,65");
    EXPECT_EQ(o.periode, "10-2024");
    EXPECT_EQ(o.betalingsdato, "20/11 2024");
}
