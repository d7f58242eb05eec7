/*
 * Checks the yearly tax figures from stored pay rows to what leaves the program: printed pages,
 * the fixed-width TastSelv file and the semicolon-separated S74 file. Each test saves its rows
 * first, then loads a year into CAarsopgoerelse or asks CToldSkatBeloeb for a month, and compares
 * amounts, text or file contents. The date basis given to those classes decides which month or
 * year a row counts in. The file tests also cover rounding, characters that would break a record,
 * and refusals that must leave no file behind.
 */
#include "data/MedarbejdereTestSupport.h"

#include "companies/CVirksomhedsdataTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "print/CRecordingDevice.h"
#include "print/CUdskrift.h"
#include "taxreport/CAarsopgoerelse.h"
#include "taxreport/CToldSkatBeloeb.h"
#include "taxreport/Loenoplysningssedler.h"

#include "platform/FileIo.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <algorithm>

using platform::CDateTime;

namespace
{
constexpr const char* kSe = "12345678";

class AarsopgoerelseTest : public testsupport::DatabaseTest
{
protected:
    // The base class has opened m_db and m_medarbejdere is already constructed when this body
    // runs, so both tables can be made here. The company is checked with EXPECT because the ASSERT
    // macros return from the function, which a constructor does not allow.
    AarsopgoerelseTest()
    {
        CVirksomhedsdataTabel firmaer(&m_db);
        firmaer.CreateTable();
        CFirmaData firma;
        firma.se_nr = kSe;
        firma.navn = "Bager";
        firma.adresse1 = "Vej 1";
        firma.postnr_by = "8000 Aarhus C";
        firma.telefon = "12345678";
        EXPECT_EQ(firmaer.Write(firma, true), 1);
        m_medarbejdere.CreateTable();
    }
    // Builds a row without storing it, so that a test can fill in amounts first. brugdisp starts
    // as false; a test that wants the row dated by its disposition date must turn it on.
    CMedarbejderData Row(const char* cpr, CDateTime start, CDateTime slut, CDateTime disp,
                         bool nyeste = false)
    {
        CMedarbejderData m = testsupport::MakeMedarbejder(kSe, cpr, nyeste, slut);
        m.navn = "Anna";
        m.brugdisp = false;
        m.startdato = start;
        m.dispdato = disp;
        return m;
    }
    // A failed ASSERT here leaves only this helper: the failure is recorded, but the calling test
    // goes on.
    void Save(const CMedarbejderData& m)
    {
        ASSERT_TRUE(m_medarbejdere.Save(m, true)) << m_medarbejdere.GetSaveError();
    }
    // Only text ended by CR LF counts as a line; a remainder without it is dropped. A line count
    // in a test therefore also shows that the last line is terminated. A file that cannot be read
    // gives no lines.
    std::vector<std::string> Lines(const std::filesystem::path& path)
    {
        std::vector<std::string> lines;
        std::string s = platform::file::ReadAll(path).value_or("");
        for (std::size_t pos; (pos = s.find("\r\n")) != std::string::npos; s.erase(0, pos + 2))
            lines.push_back(s.substr(0, pos));
        return lines;
    }

    CMedarbejdereTabel m_medarbejdere{&m_db};
};
} // namespace

TEST_F(AarsopgoerelseTest, AmountsOwedForEveryYearByTheDateBasis)
{
    CMedarbejderData juni = Row("0101801111", CDateTime(2026, 6, 1), CDateTime(2026, 6, 30),
                                CDateTime(2026, 6, 30));
    juni.ambi = 800;
    juni.a_skat = 2000;
    // Holiday pay settled in June: its AM-bidrag and A-skat are owed with the pay's.
    juni.bogf_ambi_ferie = 40;
    juni.bogf_ferie_a_skat = 150;
    Save(juni);
    CMedarbejderData marts = Row("0101801111", CDateTime(2031, 3, 1), CDateTime(2031, 3, 31),
                                 CDateTime(2031, 3, 31));
    // Five years after the first row, to show that the amounts are not tied to one year.
    marts.a_skat = 100;
    Save(marts);
    // Dated by its disposition date: ends 31 January, paid 5 February.
    CMedarbejderData jan = Row("0202802222", CDateTime(2027, 1, 1), CDateTime(2027, 1, 31),
                               CDateTime(2027, 2, 5));
    jan.brugdisp = true;
    jan.a_skat = 50;
    Save(jan);
    CMedarbejderData udenDisp = Row("0303803333", CDateTime(2027, 1, 1), CDateTime(2027, 1, 31),
                                    CDateTime());
    udenDisp.a_skat = 999;
    Save(udenDisp);

    const CToldSkatBeloeb beloeb(&m_db, kSe);
    // 800 + 40 in AM-bidrag and 2000 + 150 in A-skat: the holiday pay's share is added to the
    // pay's.
    EXPECT_DOUBLE_EQ(beloeb.Get(0, 2026, 6).am, 840);
    EXPECT_DOUBLE_EQ(beloeb.Get(0, 2026, 6).aSkat, 2150);
    EXPECT_DOUBLE_EQ(beloeb.Get(2, 2031, 3).aSkat, 100);
    // Bases 0 and 2 place this row in February, by its payment on the 5th, while basis 1 keeps it
    // in January, the month of its period. January gives 50 and not 1049, so the 999 of the row
    // without a disposition date is left out there too.
    EXPECT_DOUBLE_EQ(beloeb.Get(0, 2027, 2).aSkat, 50);
    EXPECT_DOUBLE_EQ(beloeb.Get(2, 2027, 2).aSkat, 50);
    EXPECT_DOUBLE_EQ(beloeb.Get(1, 2027, 1).aSkat, 50); // the row without dispdato: nowhere

    // Both functions change the year and month in place. Written as one number, December 2030
    // (203012) steps to January 2031 (203101) and back, which tests the turn of the year both
    // ways.
    int aar = 2030;
    int maaned = 12;
    CToldSkatBeloeb::Naeste(aar, maaned);
    EXPECT_EQ(aar * 100 + maaned, 203101);
    CToldSkatBeloeb::Forrige(aar, maaned);
    EXPECT_EQ(aar * 100 + maaned, 203012);
    // The name changes between June and July 2004. The printed heading is chosen by year alone, so
    // 2004 as a whole keeps the combined name.
    EXPECT_EQ(CToldSkatBeloeb::AmTekst(2004, 6), "AM + SP-bidrag");
    EXPECT_EQ(CToldSkatBeloeb::AmTekst(2004, 7), "AM-bidrag");
    EXPECT_EQ(CToldSkatBeloeb::AmTekstUdskrift(2004), "AM + SP-bidrag");

    CRecordingDevice device;
    CUdskrift u(&device, false, 80);
    int page = 1;
    beloeb.Udskriv(u, page, 1, 0, 2026, 6, "12 34 56 78   Bager", CDateTime(2026, 12, 14));
    std::vector<std::string> bold;
    int maanedLinjer = 0;
    bool total = false;
    for (const RecordedItem& item : device.Items())
    {
        if (item.font == UdskriftFont::Bold && item.kind == RecordedItem::Kind::Text)
            bold.push_back(item.text);
        // A month line is known by its first double blank coming right after the month number: at
        // position 1 in "6  juni", at position 2 for the two-digit months.
        if (item.text.find("  ") == 1 || item.text.find("  ") == 2)
            ++maanedLinjer;
        total |= item.text == "Total for 2026";
    }
    EXPECT_EQ(maanedLinjer, 12);
    EXPECT_TRUE(total);
    EXPECT_NE(std::find(bold.begin(), bold.end(), "6  juni"), bold.end());
    // 840,00 + 2.150,00.
    EXPECT_NE(std::find(bold.begin(), bold.end(), "2.990,00"), bold.end());
    // Only the month asked for, June, is printed in bold.
    EXPECT_EQ(std::count(bold.begin(), bold.end(), "5  maj"), 0);
}

TEST_F(AarsopgoerelseTest, EmployeeYearAndTotals)
{
    // Each row carries the sum of the months before it, as real pay rows do. March holds 2001.00
    // from earlier and 1000.50 of its own, 3001.50 in all. Only March is marked as newest, and it
    // has the changed name.
    for (int m : {1, 2, 3})
    {
        CMedarbejderData r = Row("0101801111", CDateTime(2026, m, 1), CDateTime(2026, m, 28),
                                 CDateTime(2026, m, 28), m == 3);
        r.navn = m == 3 ? "Anna ny" : "Anna";
        r.dagpenge = 100;
        r.a_skat = 1000.5;
        r.a_skat_til_dato_sidste_periode = 1000.5 * (m - 1);
        r.atp = 33.1;
        r.atp_til_dato_sidste_periode = 33.1 * (m - 1);
        Save(r);
    }
    // Starts 28 December, ends 10 January: mixed basis 2026, end-date basis 2027.
    Save(Row("0202802222", CDateTime(2026, 12, 28), CDateTime(2027, 1, 10),
             CDateTime(2027, 1, 10)));

    CAarsopgoerelse aar(&m_db, kSe, 0);
    aar.LoadYear(2026);
    ASSERT_EQ(aar.GetCprNumre().size(), 2u);
    EXPECT_EQ(aar.GetTekster()[0], "01 01 80-1111  Anna ny");
    CMedarbejderData m;
    ASSERT_TRUE(aar.ReadEmployeeYear("0101801111", m, kSe));
    EXPECT_EQ(m.navn, "Anna ny");
    // dagpenge has no running sum on the row, so the year's figure is the three months added
    // together, while the name comes from the newest row.
    EXPECT_DOUBLE_EQ(m.dagpenge, 300);
    // A-tax 3001.50 to date rounds down to 3001; ATP 99.30 x 3 rounds up to 298.
    EXPECT_DOUBLE_EQ(aar.GetTotaler()[1], 3001);
    EXPECT_DOUBLE_EQ(aar.GetTotaler()[6], 298);

    CAarsopgoerelse slut(&m_db, kSe, 1);
    slut.LoadYear(2026);
    EXPECT_EQ(slut.GetCprNumre().size(), 1u);
    // Loading another year replaces the first one's employees instead of adding to them.
    slut.LoadYear(2027);
    EXPECT_EQ(slut.GetCprNumre(), std::vector<std::string>{"0202802222"});
}

TEST_F(AarsopgoerelseTest, OereNoiseNeverTipsARounding)
{
    // 2,10 x 3 + 0,70 is 7 kroner exactly, though the doubles give 7.000000000000001.
    CMedarbejderData r = Row("0101801111", CDateTime(2026, 1, 1), CDateTime(2026, 1, 31),
                             CDateTime(2026, 1, 31));
    r.atp = 2.10;
    r.mpsyg = 0.70;
    Save(r);
    CAarsopgoerelse aar(&m_db, kSe, 1);
    aar.LoadYear(2026);
    // ATP is rounded up to whole kroner, so without removing the noise first the total would
    // become 8.
    EXPECT_DOUBLE_EQ(aar.GetTotaler()[6], 7);
}

TEST_F(AarsopgoerelseTest, TastSelvFile)
{
    // The wanted text is seven digits of whole kroner followed by the sign. 100.50 gives 100 and
    // -12.70 gives 13. An amount of -0.004 still keeps its minus, whereas -1e-9 counts as zero and
    // gets a plus.
    struct Case
    {
        double in;
        const char* want;
    };
    // The sign is the amount's own, also where its kroner round to 0; øre noise of a sum
    // is no amount.
    const Case cases[] = {{100.49, "0000100+"}, {2500.50, "0002500+"}, {-12.70, "0000013-"},
                          {-0.40, "0000000-"},  {0, "0000000+"},       {100.50, "0000100+"},
                          {-100.50, "0000100-"}, {-0.004, "0000000-"}, {-1e-9, "0000000+"}};
    for (const Case& c : cases)
        EXPECT_EQ(CAarsopgoerelse::FormatTastSelvBeloeb(c.in), c.want) << c.in;
    // Ten million kroner needs eight digits, one more than the field has, so there is no text at
    // all rather than a cut one.
    EXPECT_EQ(CAarsopgoerelse::FormatTastSelvBeloeb(10000000.0), std::nullopt);

    CMedarbejderData a = Row("0202802222", CDateTime(2026, 4, 1), CDateTime(2026, 4, 30),
                             CDateTime(2026, 4, 30), true);
    a.ansatdato = CDateTime(2026, 4, 1);
    a.a_skat = 2500.50;
    a.udland = true;
    a.landkode = "SE";
    Save(a);
    CMedarbejderData b = Row("0101801111", CDateTime(2026, 4, 1), CDateTime(2026, 4, 30),
                             CDateTime(2026, 4, 30), true);
    b.ansatdato = CDateTime(2019, 1, 1);
    // A line break inside the name would split the record in two. Each control character becomes
    // one blank, which keeps both the five lines and the fixed width below.
    b.navn = "Bo\r\nIb\x01";
    b.atp = 99.10;
    Save(b);
    CAarsopgoerelse aar(&m_db, kSe, 1);
    aar.LoadYear(2026);
    const auto path = m_folder.File("aar2026.txt");
    m_messages.Expect("Filen er dannet.");
    ASSERT_TRUE(aar.ExportTastSelv(path, kSe, {kSe}));
    const auto lines = Lines(path);
    // A start record, the company's record, one for each of the two employees, and an end record.
    // The end record's count, 000000005, includes itself.
    ASSERT_EQ(lines.size(), 5u);
    for (const std::string& l : lines)
        EXPECT_EQ(l.size(), 468u);
    EXPECT_EQ(lines[0].substr(0, 22), "000112345678" "0311001600");
    EXPECT_EQ(lines[0].substr(62, 40), platform::text::PadRight("Vej 1, 8000 Aarhus C", 40));
    EXPECT_EQ(lines[0].substr(131, 14), "2026Mirvandtal");
    EXPECT_EQ(lines[1].substr(0, 12), "587012345678");
    // Sorted by CPR number; all year, then hired 1 April.
    EXPECT_EQ(lines[2].substr(12, 10), "0101801111");
    // The first character marks a whole year; the eight after it hold the period's first and last
    // day and month. Employed since 2019 gives the mark alone, while hired 1 April gives 0104 and
    // 3112.
    EXPECT_EQ(lines[2].substr(146, 11), "x          ");
    EXPECT_EQ(lines[2].substr(26, 40), platform::text::PadRight("Bo  Ib ", 40));
    // ATP 99,10 × 3 = 297,30 by the file's own rule, not rounded up.
    EXPECT_EQ(lines[2].substr(239, 8), "0000297+");
    EXPECT_EQ(lines[3].substr(146, 11), " 01043112  ");
    EXPECT_EQ(lines[3].substr(173, 8), "0002500+");
    EXPECT_EQ(lines[3].substr(384, 1), "X");
    EXPECT_EQ(lines[3].substr(418, 2), "SE");
    EXPECT_EQ(lines[3].substr(436, 4), "000+");
    EXPECT_EQ(lines[4].substr(0, 21), "999812345678000000005");

    // 10,000,000 kroner: no file, and the message names the employee.
    a.a_skat = 10000000;
    // The stored row is overwritten and LoadYear is not called again, so the refusal shows that
    // the export reads the rows itself.
    ASSERT_TRUE(m_medarbejdere.Save(a, false));
    // The good file from the first export must go, or the check that no file exists would prove
    // nothing.
    std::filesystem::remove(path);
    m_messages.Expect("02 02 80-2222");
    EXPECT_FALSE(aar.ExportTastSelv(path, kSe, {kSe}));
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(AarsopgoerelseTest, TastSelvWithUnreadableEmployeesIsNotWritten)
{
    Save(Row("0101801111", CDateTime(2026, 4, 1), CDateTime(2026, 4, 30), CDateTime(2026, 4, 30),
             true));
    CAarsopgoerelse aar(&m_db, kSe, 1);
    aar.LoadYear(2026);
    const auto path = m_folder.File("aar2026.txt");
    // Set up after LoadYear, so that the year loads normally and the failure strikes the export's
    // own reading. Two messages are due: the table's about the read, then the export's that no
    // file was made.
    testsupport::CFejlendeSql fejl(m_db.GetDatabase().Handle(), "distinct cpr_nr");
    m_messages.Expect("Tabellen Medarbejdere kunne ikke læses");
    m_messages.Expect("Lønrækkerne kunne ikke læses. Der er ikke dannet nogen fil.");
    EXPECT_FALSE(aar.ExportTastSelv(path, kSe, {kSe}));
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(AarsopgoerelseTest, S74File)
{
    CMedarbejderData a = Row("0101801111", CDateTime(2026, 4, 1), CDateTime(2026, 4, 30),
                             CDateTime(2026, 4, 30), true);
    // Quotes the code page lacks are written as ASCII ones, and so become blanks as well.
    a.navn = "Jensen, ‟Søren‟ ‛S‛\r\n\x01";
    // A semicolon is the file's separator. Left in the town it would add a field and move all
    // those after it, so it becomes a blank.
    a.postnr_by = "8000 Aarhus;C";
    a.a_skat = 2500.50;
    a.ambi = -2500.50;
    a.atp = 99.10;
    a.ophoerdato = CDateTime(2026, 6, 30);
    a.ansatdato = CDateTime(2020, 1, 1);
    Save(a);
    CAarsopgoerelse aar(&m_db, kSe, 1);
    aar.LoadYear(2026);
    const auto path = m_folder.File("s74.csv");
    m_messages.Expect("Filen er dannet.");
    ASSERT_TRUE(aar.ExportS74(path, aar.GetCprNumre()));
    const auto lines = Lines(path);
    ASSERT_EQ(lines.size(), 1u);
    // Starts with one empty field, so there is one field more than there are semicolons, and empty
    // fields keep their place in the numbering.
    std::vector<std::string> f{""};
    for (char c : lines[0])
        if (c == ';')
            f.emplace_back();
        else
            f.back() += c;
    ASSERT_EQ(f.size(), 51u);
    EXPECT_EQ(f[0], kSe);
    // The comma, each quote, CR, LF and the control character turn into one blank apiece: three
    // after Jensen, three after the first name and four at the end. The ø is a single byte in the
    // file's code page.
    EXPECT_EQ(f[2], "Jensen   S\xF8ren   S    ");
    EXPECT_EQ(f[6], "8000");
    EXPECT_EQ(f[7], "Aarhus C");
    EXPECT_EQ(f[9], "");
    EXPECT_EQ(f[10], "0101");
    // Hired in 2020 and left on 30 June: the period is cut to the year's first day, and the
    // whole-year field before it is empty.
    EXPECT_EQ(f[11], "3006");
    // Half a kroner is rounded away from zero here, in both directions, unlike the TastSelv file,
    // where 2500.50 becomes 2500.
    EXPECT_EQ(f[16], "2501");
    EXPECT_EQ(f[17], "-2501");
    // 99.10 x 3 = 297.30, rounded up; the TastSelv file gives 297 for the same amount.
    EXPECT_EQ(f[26], "298");
}

TEST_F(AarsopgoerelseTest, PrintedStatements)
{
    // Field 07 is marked for a whole year of employment only; 08 gives the part of the year.
    struct Case
    {
        std::string cpr;
        CDateTime ansat;
        CDateTime ophoer;
        std::string felt07;
        std::string felt08;
    };
    const std::string tom = " fra        /        til        /";
    // Hired during the year, employed all year, left during the year, and left on the last day of
    // the year before. The last has no employment in 2026, so neither the mark nor a period is
    // printed.
    const Case cases[] = {
        {"0101801111", CDateTime(2026, 4, 1), CDateTime(), "[  ]",
         " fra     01 / 04     til     31 / 12"},
        {"0202802222", CDateTime(2019, 1, 1), CDateTime(), "[ X]", tom},
        {"0303803333", CDateTime(2020, 1, 1), CDateTime(2026, 6, 30), "[  ]",
         " fra     01 / 01     til     30 / 06"},
        {"0404804444", CDateTime(2020, 1, 1), CDateTime(2025, 12, 31), "[  ]", tom},
    };
    for (const Case& c : cases)
    {
        CMedarbejderData m = Row(c.cpr.c_str(), CDateTime(2026, 4, 1), CDateTime(2026, 4, 30),
                                 CDateTime(2026, 4, 30), true);
        m.ansatdato = c.ansat;
        m.ophoerdato = c.ophoer;
        Save(m);
    }
    CAarsopgoerelse aar(&m_db, kSe, 1);
    aar.LoadYear(2026);
    CFirmaData firma;
    ASSERT_TRUE(CVirksomhedsdataTabel(&m_db).ReadBySeNr(kSe, &firma));

    // Prints the given employees on a fresh device, recording only the page numbered side. Returns
    // the number the page counter ended on and the recorded texts, each followed by "|", so that a
    // search can tell where one drawn text stops.
    auto tekster = [&](const std::vector<std::string>& cpr, int side) {
        CRecordingDevice device;
        CUdskrift u(&device, false, 80);
        int page = 1;
        aar.UdskrivS74(u, page, side, cpr, firma);
        std::string alt;
        for (const RecordedItem& item : device.Items())
            alt += item.text + "|";
        return std::make_pair(page, alt);
    };
    // At the recording device's size a statement takes two pages; the second employee's
    // begins on a new page after it.
    const std::vector<std::string> to{cases[0].cpr, cases[1].cpr};
    const auto [sider, side1] = tekster(to, 1);
    // Two statements of two pages each, counted from 1.
    EXPECT_EQ(sider, 4);
    EXPECT_NE(tekster(to, 2).second.find("Heraf tingsgaver"), std::string::npos);
    EXPECT_EQ(tekster(to, 2).second.find("02 02 80-2222"), std::string::npos);
    EXPECT_NE(side1.find("01 01 80-1111"), std::string::npos);
    EXPECT_EQ(side1.find("02 02 80-2222"), std::string::npos);
    EXPECT_NE(tekster(to, 3).second.find("02 02 80-2222"), std::string::npos);

    // What is drawn after a label, up to the next tab or line.
    auto efter = [](const std::string& side, const std::string& label) {
        const std::size_t at = side.find(label);
        if (at == std::string::npos)
            return std::string("(ingen ") + label + ")";
        const std::size_t fra = at + label.size();
        return side.substr(fra, side.find('|', fra) - fra);
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.cpr);
        const std::string side = tekster({c.cpr}, 1).second;
        // Field 07's mark is drawn as a text of its own, so its label includes the closing "|".
        // The period of field 08 follows the dots within the same text.
        EXPECT_EQ(efter(side, "Hele året (1/1 - 31/12) (sæt X)" + std::string(37, '.') + "|"),
                  c.felt07);
        EXPECT_EQ(efter(side, "En sammenhængende periode" + std::string(12, '.')), c.felt08);
    }
}

TEST_F(AarsopgoerelseTest, CompanyStatementWithoutEmployees)
{
    // No pay rows are stored, so the totals come from an empty year; the statement must still be
    // printed in full.
    CAarsopgoerelse aar(&m_db, kSe, 1);
    aar.LoadYear(2026);
    CFirmaData firma;
    ASSERT_TRUE(CVirksomhedsdataTabel(&m_db).ReadBySeNr(kSe, &firma));
    CRecordingDevice device;
    CUdskrift u(&device, false, 80);
    int page = 1;
    loenoplysning::UdskrivS73(u, page, 1, firma, 2026, aar.GetTotaler(), 0);
    std::vector<std::string> tekster;
    for (const RecordedItem& item : device.Items())
        tekster.push_back(item.text);
    // Compares whole drawn texts, so a label that is cut short or run together with its neighbour
    // is not found.
    auto har = [&](const std::string& t) {
        return std::find(tekster.begin(), tekster.end(), t) != tekster.end();
    };
    EXPECT_TRUE(har("ANGIVELSE AF LØN M.V. FOR 2026"));
    EXPECT_TRUE(har("75     CVR-/SE-nummer:  12 34 56 78"));
    EXPECT_TRUE(har("Antal oplysningssedler: 0"));
    EXPECT_TRUE(har("Jubilæumsgratiale m.m."));
    // The whole statement fits on the page it began on.
    EXPECT_EQ(page, 1);
}
