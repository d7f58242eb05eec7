/*
 * Checks how payroll rows become pension report files, comparing the output with hand-worked bytes
 * at fixed offsets. Row builds a March 2024 employee, and a test then fills in a pension scheme
 * and the format number that assigns it to a receiver. PensionDanmarkFil writes quoted fields
 * separated by semicolons, while FastBreddeFil writes fixed-width records into fil and, for some
 * transfers, frivillig. Both return false and put a text in fejl when a row cannot be reported.
 * Lines cuts the Danica output into records so that lengths and columns can be checked.
 */
#include "payments/PensionsFiler.h"

#include "data/CMedarbejderData.h"
#include "employees/CTillaegFradragData.h"

#include <gtest/gtest.h>

namespace
{

using platform::CDateTime;

// The period is the whole of March 2024, and dispdato equals slutdato. Tests that place a date
// inside or outside the period, or expect 20240301 and 20240331 in a record, depend on these
// values.
CMedarbejderData Row(const char* navn = "Hans Jensen")
{
    CMedarbejderData m;
    m.se_nr = "12345678";
    m.cpr_nr = "0101801235";
    m.navn = navn;
    m.startdato = CDateTime(2024, 3, 1);
    m.slutdato = m.dispdato = CDateTime(2024, 3, 31);
    return m;
}

// Splits at CR LF without keeping it. After the last terminator start points just past it, so it
// equals the size only when no unterminated text is left over. An empty string gives no lines and
// passes.
std::vector<std::string> Lines(const std::string& fil)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = fil.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(fil.substr(start, end - start));
    EXPECT_EQ(start, fil.size()) << "every line ends in CR LF";
    return lines;
}

TEST(PensionsFiler, PensionDanmarkFileByHand)
{
    // ‟ is no Windows-1252 character: written as ", and doubled as that.
    CMedarbejderData a = Row("Hans \"Bager\" ‟Bo‟ Jensen");
    a.pens_indberet_format = 1;
    a.pens = 1250.50;
    a.pens_egen_pct = 8;
    a.pens_firma_pct = 4;
    a.fv_til_pens_ordning = 3;
    // Holiday pay moved to pension is part of pens and is reported apart from it: 1250,50 - 250,50
    // = 1000,00 in the amount field and 250,50 in the extra field. The two percentages are added,
    // 8 + 4 = 12,00.
    a.fv_til_pens_periode = 250.50;
    CMedarbejderData danica = Row("Ida Ø");
    // Format 2 belongs to another receiver, so this row must leave no line in the file even though
    // it has an amount.
    danica.amp_indberet_format = 2;
    danica.amp = 900;
    std::string fil;
    std::string fejl;
    ASSERT_TRUE(pension::PensionDanmarkFil({a, danica}, "1234567", fil, fejl)) << fejl;
    // The bytes are Windows-1252, with ø as F8. The literal is split after \xF8 because b is a hex
    // digit and would otherwise be read as part of the escape. The code field holds the first five
    // characters of 1234567.
    EXPECT_EQ(fil, "\"CPR\";\"Navn\";\"Startdato\";\"Slutdato\";\"Bel\xF8" "b\";\"Ekstra\";"
                   "\"Procent\";\"Kode\";\"Fleksjob\"\r\n"
                   "\"0101801235\";\"Hans \"\"Bager\"\" \"\"Bo\"\" Jensen\";"
                   "\"20240301\";\"20240331\";"
                   "\"1000,00\";\"250,50\";\"12,00\";\"12345\";\"\"\r\n");

    // With no employees the call still succeeds, and the file holds the heading line alone. The
    // same fil is passed again, so the count also shows that the earlier content is replaced.
    ASSERT_TRUE(pension::PensionDanmarkFil({}, "", fil, fejl));
    EXPECT_EQ(Lines(fil).size(), 1u);
}

TEST(PensionsFiler, AmountsThatDoNotFitAreRefused)
{
    struct Case
    {
        double beloeb;
        double pct;
        bool ok;
        // Eight characters in øre without a separator. 999999.99 becomes 99999999 and fills them
        // all, while 1000000 would need nine. A minus takes a position in front of the last three
        // digits, so -5 gives 0000-500.
        const char* felt;
    };
    // A negative amount keeps its minus also where it rounds to 0; a sum that is 0 but for
    // the noise of its parts has none.
    const Case cases[] = {{-5, 0, true, "0000-500"},
                          {-0.004, 0, true, "0000-000"},
                          {-1e-12, 0, true, "00000000"},
                          {999999.99, 0, true, "99999999"},
                          {1000000, 0, false, ""},
                          {5, 99.99, true, "00000500"},
                          {5, 100, false, ""}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.beloeb);
        CMedarbejderData m = Row();
        m.amp = c.beloeb;
        m.amp_egen_pct = c.pct;
        pension::Felter f;
        std::string fejl;
        pension::Ordninger valgt;
        // Selects the scheme whose amount and percentages FormatField reads; the case values are
        // therefore put in the amp fields.
        valgt.amp = true;
        EXPECT_EQ(pension::FormatField(m, valgt, f, fejl), c.ok);
        if (c.ok)
            EXPECT_EQ(f.beloeb, c.felt);
        else
            EXPECT_NE(fejl.find("Hans Jensen"), std::string::npos);
    }
    // The semicolon file has no fixed width, so the minus stands directly in front of the amount:
    // -5,00. The extra amount, the percentage and the code come out as a bare 0 when they have no
    // value, here with an empty agreement number.
    pension::Felter f;
    std::string fejl;
    CMedarbejderData m = Row();
    m.pens_indberet_format = 1;
    m.pens = -5;
    std::string fil;
    ASSERT_TRUE(pension::PensionDanmarkFil({m}, "", fil, fejl));
    EXPECT_NE(fil.find("\"-5,00\";\"0\";\"0\";\"0\""), std::string::npos) << fil;
}

// One employee gives two records when holiday pay is moved to pension: the ordinary contribution,
// 1000,00 - 500,00 = 500,00 marked OBL, and the transferred 500,00 marked SUP.
TEST(PensionsFiler, DanicaContributionAndSupplementaryRecords)
{
    CMedarbejderData m = Row("Søren Ærø");
    m.pens_indberet_format = 2;
    m.pens = 1000;
    m.fv_til_pens_ordning = 3;
    m.fv_til_pens_periode = 500;
    m.ferie_lon = 30000;
    m.dagpenge = 1250;
    m.feriepenge = 3750;
    m.sh = 1050.50;
    // Builds one pay line from its kode, its total and whether it counts for pension, the three
    // values that decide if it changes the pay base.
    const auto linje = [](int kode, double total, bool pens)
    {
        CTillaegFradragData l;
        l.kode = kode;
        l.total = total;
        l.bPens = pens;
        return l;
    };
    // Deducted from the pay base: the addition that gives no pension (rounded to 200,00)
    // and the deduction that counts for pension; the other lines are left alone.
    const std::vector<CTillaegFradragData> linjer = {
        linje(1, 200.004, false), linje(1, 300, true),  linje(2, 150, true),
        linje(2, 70, false),      linje(3, 40, false),  linje(4, 25, true)};
    pension::FastBreddeFiler filer;
    std::string fejl;
    ASSERT_TRUE(pension::FastBreddeFil(pension::Format::Danica, {{&m, linjer}}, "12345678", "",
                                       "", CDateTime(2024, 4, 2), filer, fejl))
        << fejl;
    const auto lines = Lines(filer.fil);
    ASSERT_EQ(lines.size(), 2u);
    for (const std::string& l : lines)
        EXPECT_EQ(l.size(), 137u);
    // The 36 characters are DAN01, five zeros, the file date 20240402, the employer number
    // 12345678 and the ten digits of cpr_nr.
    EXPECT_EQ(lines[0].substr(0, 36), "DAN0100000202404021234567801018012" "35");
    // The name is nine characters in Windows-1252 and is padded with 25 blanks to 34. Counted as
    // UTF-8 its three Danish letters would take two bytes apiece and shift the columns after it.
    EXPECT_EQ(lines[0].substr(36, 34), "S\xF8ren \xC6r\xF8" + std::string(25, ' '));
    EXPECT_EQ(lines[0].substr(70, 32), "2024030120240331" "00050000+OBL0000");
    // The supplementary amount stands 16 characters further right than the ordinary one, at 86
    // instead of 70.
    EXPECT_EQ(lines[1].substr(86, 16), "00050000+SUP0000");
    // 30.000,00 - 1.250,00 daily benefits + 3.750,00 holiday pay + 1.050,50 S&H - 200,00
    // - 150,00.
    EXPECT_EQ(lines[0].substr(102), "20240301     19000101" "00" "000003320050");
}

// The pay base is the last 12 characters of the 137, from offset 125. With ferie_lon as its sole
// part, -0.006 rounds to one øre and gives 00000000-001, while -0.004 rounds to 0 and still shows
// the minus.
TEST(PensionsFiler, APayBaseThatRoundsToZeroKeepsItsSign)
{
    // As every signed field writes it: -0,004 is a negative 0, 0 has no sign.
    for (const auto& [ferieLon, felt] :
         {std::pair{-0.004, "00000000-000"}, std::pair{0.0, "000000000000"},
          std::pair{-0.006, "00000000-001"}})
    {
        SCOPED_TRACE(ferieLon);
        CMedarbejderData m = Row();
        m.pens_indberet_format = 2;
        m.pens = 1000;
        m.ferie_lon = ferieLon;
        pension::FastBreddeFiler filer;
        std::string fejl;
        ASSERT_TRUE(pension::FastBreddeFil(pension::Format::Danica, {{&m, {}}}, "12345678", "",
                                           "", CDateTime(2024, 4, 2), filer, fejl))
            << fejl;
        const auto lines = Lines(filer.fil);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].substr(125), felt);
    }
}

TEST(PensionsFiler, NordeaDateOfEmploymentOrLeavingInsideThePeriod)
{
    struct Case
    {
        CDateTime ansat;
        CDateTime ophoer;
        const char* felt;
    };
    // Both dates in March: the date of leaving wins, with code 01. Employed in 2020 and not left:
    // zeros and two blanks, since nothing happened in the period. Employed on 5 March and not
    // left: that date with code 00.
    const Case cases[] = {
        {CDateTime(2024, 3, 5), CDateTime(2024, 3, 20), "2024032001"},
        {CDateTime(2020, 1, 1), CDateTime(), "00000000  "},
        {CDateTime(2024, 3, 5), CDateTime(), "2024030500"},
    };
    for (const Case& c : cases)
    {
        CMedarbejderData m = Row();
        m.amp_indberet_format = 4;
        m.amp = 100;
        m.ansatdato = c.ansat;
        m.ophoerdato = c.ophoer;
        pension::FastBreddeFiler filer;
        std::string fejl;
        ASSERT_TRUE(pension::FastBreddeFil(pension::Format::Nordea, {{&m, {}}}, "12345678",
                                           "42", "7", CDateTime(2024, 4, 2), filer, fejl));
        // Set after the call, when filer.fil has its content, so that a failing column check
        // prints the whole record.
        SCOPED_TRACE(filer.fil);
        // Both numbers are padded with zeros on the left to five digits: 42 at offset 5 and 7 at
        // offset 110.
        EXPECT_EQ(filer.fil.substr(5, 5), "00042");
        EXPECT_EQ(filer.fil.substr(110, 5), "00007");
        EXPECT_EQ(filer.fil.substr(115, 10), c.felt);
    }
}

TEST(PensionsFiler, IndustriensPensionPutsTransfersInASecondFile)
{
    CMedarbejderData m = Row();
    m.kapital_indberet_format = 3;
    m.kapitalpension = 800;
    m.sh_til_pens_ordning = 1;
    m.sh_til_pens_periode = 300;
    pension::FastBreddeFiler filer;
    std::string fejl;
    ASSERT_TRUE(pension::FastBreddeFil(pension::Format::IndustriensPension, {{&m, {}}},
                                       "12345678", "12", "", CDateTime(2024, 4, 2), filer, fejl));
    // The size leaves room for a single record, so the transfer of 300,00 has not been added here;
    // it is looked for in frivillig below.
    ASSERT_EQ(filer.fil.size(), 125u);
    EXPECT_EQ(filer.fil.substr(0, 10), "IP 0199999");
    EXPECT_EQ(filer.frivillig.substr(86, 16), "00030000+EPB0000");

    // 100,00 - 300,00 leaves -200,00, and the whole call fails instead of writing a negative
    // contribution.
    m.kapitalpension = 100; // less than the transfers: a negative contribution
    EXPECT_FALSE(pension::FastBreddeFil(pension::Format::IndustriensPension, {{&m, {}}},
                                        "12345678", "", "", CDateTime(2024, 4, 2), filer, fejl));
    EXPECT_NE(fejl.find("negativt"), std::string::npos);
    // Restores a valid amount so that the short cpr_nr is the one remaining reason for the next
    // refusal.
    m.kapitalpension = 800;
    m.cpr_nr = "12345";
    EXPECT_FALSE(pension::FastBreddeFil(pension::Format::IndustriensPension, {{&m, {}}},
                                        "12345678", "", "", CDateTime(2024, 4, 2), filer, fejl));
    EXPECT_NE(fejl.find("10 cifre"), std::string::npos);
}

} // namespace
