/*
 * Tests the Nets delivery at three depths. BygNetsLeverance is given rows and companies in memory
 * and its records are compared field by field. LaesNetsRaekker and DanNetsLeverance run on a test
 * database, also with planned read failures. SamlNetsLeverance is tested together with the
 * messages the user sees, and two tests run the pension list's file or the bank transfer on the
 * same rows. Raekke makes the plain row that tests alter, and Lines cuts a file back into records.
 * Amounts in the records are whole øre, so 100,00 is written as 000000010000.
 */
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "data/FilBesked.h"
#include "data/Laesefejl.h"
#include "data/MedarbejdereTestSupport.h"
#include "pay/PeriodeTestSupport.h"
#include "payments/CBankOverfoersel.h"
#include "payments/NetsOverfoersel.h"
#include "payments/PensionsFiler.h"
#include "platform/FileIo.h"

#include "platform/db/StepFailure.h"

#include <sqlite3.h>

#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <sstream>

using platform::CDateTime;

namespace
{

// Gives a row of company 12345678 paid to reg.nr. 7, account 98765. Both numbers are shorter than
// their fields, so the records must show them filled with zeros as 0007 and 0000098765.
CMedarbejderData Raekke(const char* cpr, const char* navn, CDateTime disp, double udbetaling)
{
    CMedarbejderData r;
    r.se_nr = "12345678";
    r.cpr_nr = cpr;
    r.navn = navn;
    r.dispdato = disp;
    r.udbetaling = udbetaling;
    r.reg_nr = "7";
    r.bankkonti = "98765";
    return r;
}

// Gives ten digits with leading zeros, as the counts in the records are written: 2 becomes
// 0000000002.
std::string Nul10(long n)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%010ld", n);
    return buf;
}

// Relies on every line ending in \r\n, the last one included, since each step goes two characters
// past the break it found. A \n standing alone does not split a line.
std::vector<std::string> Lines(const std::string& fil)
{
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < fil.size())
    {
        const std::size_t end = fil.find("\r\n", pos);
        lines.push_back(fil.substr(pos, end - pos));
        pos = end + 2;
    }
    return lines;
}

// Holds what a delivery is built from without a database. Each test gets an object of its own, so
// a flag set on m_valg in one test does not reach the next.
class NetsOverfoerselTest : public ::testing::Test
{
protected:
    NetsOverfoerselTest()
    {
        CFirmaData firma;
        firma.se_nr = "12345678";
        firma.regnr = "1234";
        firma.konto = "0001234567";
        // The key is the number a row carries in se_nr; that is how a row finds the account it is
        // paid from.
        m_firmaer["12345678"] = firma;
        // First the period, April and May, then the supplier's number and the companies included.
        // No pension flag is set, so a test gets net pay only until it sets one.
        m_valg = {CDateTime(2025, 4, 1), CDateTime(2025, 5, 31), "87654321", {"12345678"}};
    }

    std::map<std::string, CFirmaData> m_firmaer;
    NetsValg m_valg;
};

} // namespace

TEST_F(NetsOverfoerselTest, SectionsPerDispositionDateWithCountsAndTotals)
{
    const CDateTime april(2025, 4, 7), maj(2025, 5, 7);
    std::vector<CMedarbejderData> raekker = {Raekke("0101801234", "Ærlig", april, 100.0),
                                             Raekke("0202802345", "Bo", april, 200.5),
                                             Raekke("0303803456", "Cai", maj, 300.0)};
    // An employee number takes the place of the CPR number in the record's reference field, as
    // lines[6] shows below.
    raekker[2].medarbnr = "77";
    // This pension has an account, so only its sign can keep it out.
    raekker[1].pens = -100.0;
    raekker[1].pens_bankkonti = "555";
    // Two schemes of one employee: two payments, one counted row of their sum.
    raekker[0].kapitalpension = 300.0;
    raekker[0].kapital_reg_nr = "9";
    raekker[0].kapital_bankkonti = "4321";
    raekker[0].amp = 500.0;
    raekker[0].amp_reg_nr = "8";
    raekker[0].amp_bankkonti = "8765";
    m_valg.medPension = true;
    const NetsLeverance ud = BygNetsLeverance(raekker, m_firmaer, m_valg);
    ASSERT_TRUE(ud.fejl.empty());
    const auto lines = Lines(ud.fil);
    // One start line; for April a section start, two payments and a section end; for May three
    // lines; for pension a start, two payments and an end; then the delivery end: 1 + 4 + 3 + 4 +
    // 1 = 13.
    ASSERT_EQ(lines.size(), 13u);
    for (const auto& l : lines)
        EXPECT_EQ(l.size(), 80u) << l;
    // The file holds one byte for each character: \xD8 is Ø and \xF8 is ø in Latin-1. In UTF-8
    // each would take two bytes and push the fields after it one place to the right.
    EXPECT_EQ(lines[0], "OS121PBS-OVERF\xD8RSEL00000000001.04.25 - 31.05.25 00087654321" +
                            std::string(21, '0'));
    EXPECT_EQ(lines[1], "OS210" + std::string(26, '0') + "070425" "1234" "0001234567"
                        "87654321" "12345678" + std::string(13, '0'));
    // The fields are the receiver's reg.nr. and account, the amount, the date as day, month and
    // year, the account paid from, a text of 8 places, a reference of 13 and 8 zeros. Together
    // with the type they make 80.
    EXPECT_EQ(lines[2], "OS510" "0007" "0000098765" "000000010000" "070425" "1234" "0001234567"
                        "L\xF8n     " "0101801234   " "00000000");
    // The section end sums its own date only: 100,00 + 200,50 = 300,50 in two records. Cai's
    // 300,00 belongs to the May section.
    EXPECT_EQ(lines[4], "OS810" "0000" "0000000002" "000000030050" "070425" "1234" "0001234567"
                        "87654321" "12345678" + std::string(13, '0'));
    // The reference starts after 5 + 4 + 10 + 12 + 6 + 4 + 10 + 8 = 59 characters. It is
    // left-aligned and filled with blanks.
    EXPECT_EQ(lines[6].substr(59, 13), "77           ");
    EXPECT_EQ(lines[7].substr(0, 31), "OS810" "0000" "0000000001" "000000030000");
    // Pension gets a section of its own after the pay of both dates, even though it is paid on the
    // April date of the first section.
    EXPECT_EQ(lines[8].substr(0, 5), "OS290");
    EXPECT_EQ(lines[9], "OS590" "0009" "0000004321" "000000030000" "070425" "1234" "0001234567"
                        "Pension " "0101801234   " "00000000");
    EXPECT_EQ(lines[10].substr(0, 31), "OS590" "0008" "0000008765" "000000050000");
    // 300,00 + 500,00 in one counted row.
    EXPECT_EQ(lines[11], "OS890" "0000" "0000000001" "000000080000" "070425" "1234" "0001234567"
                         "87654321" "12345678" + std::string(13, '0'));
    // Three pay rows and one pension row: 100,00 + 200,50 + 300,00 + 800,00 = 1.400,50.
    EXPECT_EQ(lines[12], "OS9290000" "0000000004" "000000140050" "000000" +
                             std::string(14, '9') + "87654321" + std::string(21, '0'));
    // The negative pension is paid nowhere and said.
    ASSERT_EQ(ud.udeladt.size(), 1u);
    // The list has a line for each payment, three of pay and two of pension, while the delivery
    // end counts 4 because the two schemes of one employee count as one.
    EXPECT_EQ(ud.liste.size(), 5u);
    EXPECT_DOUBLE_EQ(ud.listeTotal, 1400.5);
}

TEST_F(NetsOverfoerselTest, NetPayOfZeroOrLessIsNoTransferAndOpensNoSection)
{
    // Net pay of exactly 0,00 (or below, carried to the next period) is not paid: no OS510,
    // not counted, not in the totals or the list; a date with only such rows has no section.
    // The same employee's pension is still paid.
    const CDateTime april(2025, 4, 7), maj(2025, 5, 7);
    std::vector<CMedarbejderData> raekker = {Raekke("0101801234", "Ærlig", april, 100.0),
                                             Raekke("0202802345", "Nul", april, 0.0),
                                             Raekke("0303803456", "Cai", april, 200.5),
                                             Raekke("0404804567", "Maj", maj, 0.0),
                                             Raekke("0505805678", "Minus", maj, -75.25)};
    // The employee without net pay does have a pension, so a row cannot be dropped just because
    // its pay is zero.
    raekker[1].kapitalpension = 450.0;
    raekker[1].kapital_reg_nr = "9";
    raekker[1].kapital_bankkonti = "4321";
    m_valg.medPension = true;
    const NetsLeverance ud = BygNetsLeverance(raekker, m_firmaer, m_valg);
    ASSERT_TRUE(ud.fejl.empty()) << ud.fejl;
    const auto lines = Lines(ud.fil);
    // Start, the April pay section with two payments (4 lines), the pension section with one
    // payment (3 lines) and the delivery end: 1 + 4 + 3 + 1 = 9. May adds nothing.
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[1].substr(0, 5), "OS210");
    EXPECT_EQ(lines[2].substr(0, 31), "OS510" "0007" "0000098765" "000000010000");
    EXPECT_EQ(lines[3].substr(0, 31), "OS510" "0007" "0000098765" "000000020050");
    EXPECT_EQ(lines[4], "OS810" "0000" "0000000002" "000000030050" "070425" "1234" "0001234567"
                        "87654321" "12345678" + std::string(13, '0'));
    EXPECT_EQ(lines[5].substr(0, 5), "OS290");
    EXPECT_EQ(lines[6], "OS590" "0009" "0000004321" "000000045000" "070425" "1234" "0001234567"
                        "Pension " "0202802345   " "00000000");
    EXPECT_EQ(lines[7].substr(0, 31), "OS890" "0000" "0000000001" "000000045000");
    // Two pay records and one pension record: 100,00 + 200,50 + 450,00 = 750,50.
    EXPECT_EQ(lines[8].substr(0, 31), "OS9290000" "0000000003" "000000075050");
    // The May date as the records write it. The period in the start line has dots, 31.05.25, so it
    // is not caught by this search.
    for (const auto& l : lines)
        EXPECT_EQ(l.find("070525"), std::string::npos) << l;
    ASSERT_EQ(ud.liste.size(), 3u);
    // Nul may stand in the list with the pension, so only a pay line is ruled out for that name;
    // Maj and Minus may not occur at all.
    for (const auto& l : ud.liste)
        EXPECT_TRUE(l.find("Nul\t7.4\tLøn") == std::string::npos &&
                    l.find("Maj") == std::string::npos && l.find("Minus") == std::string::npos)
            << l;
    EXPECT_DOUBLE_EQ(ud.listeTotal, 750.5);
    EXPECT_TRUE(ud.udeladt.empty());
}

TEST_F(NetsOverfoerselTest, PenSamAndPensionDanmarkInformationAndTheCodes)
{
    // The name alone, in upper or mixed case, gives the standard code 20115. Digits directly after
    // the name are taken as the code, but with a blank between them the standard code is used.
    // Another company gives an empty text.
    EXPECT_EQ(PenSamKode("PENSAM"), "20115");
    EXPECT_EQ(PenSamKode("PenSam54321"), "54321");
    EXPECT_EQ(PenSamKode("PenSam 54321"), "20115");
    EXPECT_EQ(PenSamKode("PKA"), "");

    auto r = Raekke("0101801234", "Ærlig", CDateTime(2025, 4, 7), 100.0);
    r.amp = 250.0;
    r.amp_bank = "PenSam54321";
    r.amp_egen_pct = 4.0;
    r.amp_firma_pct = 8.5;
    r.startdato = CDateTime(2025, 3, 1);
    r.slutdato = CDateTime(2025, 3, 31);
    m_valg.penSam = true;
    // Asking for PKA as well must add no section, since the only scheme here is with PenSam.
    m_valg.pka = true;
    const auto lines = Lines(BygNetsLeverance({r}, m_firmaer, m_valg).fil);
    // Start, section start, three records for the one employee, section end and delivery end.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[1].substr(0, 9), "OSA601500");
    // The code taken from the bank name, 54321, stands before the CPR number, and the period is
    // written with the year first, unlike the day-first dates of the payment records.
    EXPECT_EQ(lines[2], "OSI6015000" "0000001" "0300700460" "54321" "     4  " "0101801234" +
                            std::string(30, ' ') + "000000025000" "+" "20250301" "20250331" +
                            std::string(5, ' ') + std::string(12, '0') + "  ");
    // The employee's 4,0 % and the company's 8,5 % are added to 12,5 % and written in hundredths:
    // 1250.
    EXPECT_EQ(lines[4].substr(87, 4), "1250");
    // Only the employee's own records are 128 long; the lines that start and end the section and
    // the delivery keep the usual 80.
    for (int i : {2, 3, 4})
        EXPECT_EQ(lines[i].size(), 128u);
    for (int i : {0, 1, 5, 6})
        EXPECT_EQ(lines[i].size(), 80u);

    // PensionDanmark: of two schemes there, Pensionsordning's amount and the last five
    // digits of its account number padded to ten, 0098765432.
    auto pd = Raekke("0202802345", "Bo", CDateTime(2025, 4, 7), 100.0);
    pd.startdato = CDateTime(2025, 3, 1);
    pd.slutdato = CDateTime(2025, 3, 31);
    pd.amp = 410.25;
    pd.amp_bank = "PD";
    pd.amp_indberet_format = 1;
    pd.amp_reg_nr = "3001";
    pd.amp_bankkonti = "1234567";
    pd.kapitalpension = 615.50;
    pd.kapital_bank = "PD";
    pd.kapital_indberet_format = 1;
    pd.kapital_reg_nr = "3002";
    pd.kapital_bankkonti = "98765432";
    // m_valg is used again, so the first two flags must be cleared or their information would be
    // asked for in this delivery too.
    m_valg.penSam = false;
    m_valg.pka = false;
    m_valg.pensionDanmark = true;
    const NetsLeverance ud = BygNetsLeverance({pd}, m_firmaer, m_valg);
    ASSERT_TRUE(ud.fejl.empty()) << ud.fejl;
    const auto pdLines = Lines(ud.fil);
    // PensionDanmark gets one record for the employee where PenSam got three, so the file has 5
    // lines instead of 7.
    ASSERT_EQ(pdLines.size(), 5u);
    EXPECT_EQ(pdLines[2], "OSI6015000" "0000001" "0101865900" + std::string(13, ' ') +
                              "0202802345" "0202802345" + std::string(20, ' ') +
                              "000000061550" "+" "20250301" "20250331" "65432" +
                              std::string(12, '0') + "  ");
    // The section counts one record of 615,50. The 410,25 of the other scheme is neither written
    // nor added.
    EXPECT_EQ(pdLines[3].substr(0, 31), "OST601500" "0000000001" "000000061550");
}

namespace
{

/// Checks that every information section's count and total are those of its records and
/// the delivery end's those of all sections; gives the records' amounts in øre.
std::vector<long long> InformationSummer(const std::string& fil)
{
    std::vector<long long> beloeb;
    // The sum and count of the open section, and those of all the sections closed so far. They are
    // kept in øre as integers, so the comparisons are exact.
    long long sektion = 0, alle = 0;
    long antal = 0, alleAntal = 0;
    for (const std::string& l : Lines(fil))
    {
        // Searching backwards from position 0 can only match at the start, so this tests how the
        // line begins.
        if (l.rfind("OSI6015000", 0) == 0)
        {
            // The amount fills places 80 to 91 and its sign follows at 92. A minus here would mean
            // that a correction had been reported.
            EXPECT_EQ(l[92], '+') << l;
            beloeb.push_back(std::stoll(l.substr(80, 12)));
            sektion += beloeb.back();
            ++antal;
        }
        else if (l.rfind("OST601500", 0) == 0)
        {
            EXPECT_EQ(std::stol(l.substr(9, 10)), antal) << l;
            EXPECT_EQ(std::stoll(l.substr(19, 12)), sektion) << l;
            alle += sektion;
            alleAntal += antal;
            // The next section must start from zero, otherwise its total would be compared with
            // the sum of both.
            sektion = 0;
            antal = 0;
        }
        else if (l.rfind("OS929", 0) == 0)
        {
            EXPECT_EQ(std::stol(l.substr(9, 10)), alleAntal) << l;
            EXPECT_EQ(std::stoll(l.substr(19, 12)), alle) << l;
        }
    }
    return beloeb;
}

} // namespace

TEST_F(NetsOverfoerselTest, ANegativePensionIsToldToNoPensionCompanyAndNamed)
{
    // A correction of -100,00 beside 250,00 (and a scheme of 0,00), then the correction
    // alone: it is in no record and no total, and named; the records add up to the totals.
    const struct
    {
        const char* selskab;
        // PensionDanmark is chosen by report format 1, whatever the company text says. PenSam and
        // PKA are recognised by name, so their cases use 0.
        int format;
        bool NetsValg::*pass;
    } cases[] = {{"PenSam", 0, &NetsValg::penSam},
                 {"PKA", 0, &NetsValg::pka},
                 {"PD ordning", 1, &NetsValg::pensionDanmark}};
    const CDateTime april(2025, 4, 7);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.selskab);
        const auto raekke = [&](const char* cpr, const char* navn, double amp) {
            auto r = Raekke(cpr, navn, april, 100.0);
            r.amp = amp;
            r.amp_bank = c.selskab;
            r.amp_indberet_format = c.format;
            r.amp_reg_nr = "3001";
            r.amp_bankkonti = "1234567";
            r.startdato = CDateTime(2025, 3, 1);
            r.slutdato = CDateTime(2025, 3, 31);
            return r;
        };
        // Works on a copy, so the flag set for one company is not still set when the next case
        // runs.
        NetsValg valg = m_valg;
        valg.*c.pass = true;
        NetsLeverance ud = BygNetsLeverance({raekke("0101801234", "Plus", 250.0),
                                             raekke("0202802345", "Minus", -100.0),
                                             raekke("0303803456", "Nul", 0.0)},
                                            m_firmaer, valg);
        EXPECT_EQ(ud.fejl, "");
        EXPECT_EQ(InformationSummer(ud.fil), std::vector<long long>{25000});
        EXPECT_EQ(ud.antal, 1);
        // Only the correction is named. The scheme of 0,00 gives neither a record nor an entry
        // here.
        EXPECT_EQ(ud.udeladt, std::vector<std::string>{"Minus: -100,00"});
        // The list follows the information told to the pension company, 250,00. The net pay of
        // 100,00 in each row is not part of this delivery.
        ASSERT_EQ(ud.liste.size(), 1u);
        EXPECT_DOUBLE_EQ(ud.listeTotal, 250.0);

        ud = BygNetsLeverance({raekke("0202802345", "Minus", -100.0)}, m_firmaer, valg);
        EXPECT_EQ(InformationSummer(ud.fil), std::vector<long long>{});
        // With the correction as the only scheme no section is opened; just the start and end of
        // the delivery are left.
        EXPECT_EQ(Lines(ud.fil).size(), 2u);
        EXPECT_EQ(ud.antal, 0);
        EXPECT_EQ(ud.udeladt, std::vector<std::string>{"Minus: -100,00"});
        EXPECT_TRUE(ud.liste.empty());
    }
}

TEST_F(NetsOverfoerselTest, RefusesWhatWouldShiftTheFields)
{
    auto r = Raekke("0101801234", "Ærlig", CDateTime(2025, 4, 7), 100.0);
    // 14 characters, one more than the 13 places of the reference field. Written in full, the
    // number would push the rest of the record to the right.
    r.medarbnr = "12345678901234";
    EXPECT_FALSE(BygNetsLeverance({r}, m_firmaer, m_valg).fejl.empty());
    // The supplier's number fills 8 places, so 4 digits are refused. There are no rows here, which
    // shows that the check does not depend on them.
    m_valg.leverandoer = "1234";
    EXPECT_FALSE(BygNetsLeverance({}, m_firmaer, m_valg).fejl.empty());
}

TEST_F(NetsOverfoerselTest, ControlCharactersStayOutAndBadAccountsAreListed)
{
    const CDateTime april(2025, 4, 7);
    std::vector<CMedarbejderData> raekker = {Raekke("0101801234", "Ærlig\r\nBo\x01", april, 100.0),
                                             Raekke("0202802345", "Bo", april, 200.5)};
    raekker[0].medarbnr = "7\n7";
    NetsLeverance ud = BygNetsLeverance(raekker, m_firmaer, m_valg);
    ASSERT_TRUE(ud.fejl.empty()) << ud.fejl;
    for (const auto& l : Lines(ud.fil))
        EXPECT_EQ(l.size(), 80u) << l;
    EXPECT_EQ(ud.fil.find('\x01'), std::string::npos);
    ASSERT_EQ(ud.liste.size(), 2u);
    // The name goes into the list as well as the row, and a line break kept in it would split one
    // entry in two.
    EXPECT_EQ(ud.liste[0].find_first_of("\r\n\x01"), std::string::npos) << ud.liste[0];

    raekker[0].bankkonti = "98,765";
    raekker[1].reg_nr = "7a";
    ud = BygNetsLeverance(raekker, m_firmaer, m_valg);
    // One bad account does not hide the next: both rows are faulty and both stand in the same
    // message, each with the number as it was entered.
    EXPECT_NE(ud.fejl.find("konto \"98,765\""), std::string::npos) << ud.fejl;
    EXPECT_NE(ud.fejl.find("Bo: reg.nr. \"7a\""), std::string::npos) << ud.fejl;
}

namespace
{
using NetsRaekkerTest = testsupport::DatabaseTest;
} // namespace

TEST_F(NetsRaekkerTest, RowsOfTheDaysFromFirstToLastWithTheirCompanies)
{
    testsupport::CFakeServices services;
    CFirmaData firma;
    firma.se_nr = "12345678";
    firma.navn = "Bager";
    // Only this company is stored; the row of 11111111 below has none.
    ASSERT_EQ(CVirksomhedsdataTabel(&m_db).Write(firma, true), 1);
    // The last day counts whatever the hour; the day after does not.
    const struct
    {
        const char* se;
        const char* cpr;
        CDateTime disp;
    } rows[] = {{"12345678", "0101801234", CDateTime(2025, 3, 31)},
                {"12345678", "0202802345", CDateTime(2025, 4, 30, 23, 0, 0)},
                {"12345678", "0303803456", CDateTime(2025, 4, 1)},
                {"11111111", "0404804567", CDateTime(2025, 4, 15)},
                {"12345678", "0505805678", CDateTime(2025, 5, 1)}};
    CMedarbejdereTabel tabel(&m_db);
    for (const auto& r : rows)
    {
        CMedarbejderData row = Raekke(r.cpr, r.cpr, r.disp, 100.0);
        row.se_nr = r.se;
        ASSERT_TRUE(tabel.Save(row, true));
    }

    std::vector<CMedarbejderData> raekker;
    std::map<std::string, CFirmaData> firmaer;
    laesefejl::CKoersel koersel(m_db.GetDatabase());
    // The start is given as noon, yet the row dated 1 April at midnight is expected, so the hour
    // of the first day does not count either.
    ASSERT_TRUE(LaesNetsRaekker(&m_db, CDateTime(2025, 4, 1, 12, 0, 0), CDateTime(2025, 4, 30),
                                raekker, firmaer, koersel));
    std::vector<std::string> cpr;
    for (const auto& r : raekker)
        cpr.push_back(r.cpr_nr);
    // The rows come by company and then by date: 11111111 first although its date is 15 April,
    // then 1 April and 30 April for 12345678.
    EXPECT_EQ(cpr, (std::vector<std::string>{"0404804567", "0303803456", "0202802345"}));
    // The company without a record still gets an entry, so a lookup for each row's company finds
    // something.
    ASSERT_EQ(firmaer.size(), 2u);
    EXPECT_EQ(firmaer["12345678"].navn, "Bager");

    EXPECT_TRUE(koersel.IkkeGjorte().empty());

    // The rows cannot be had at all: no file, the cause told once by the run.
    testsupport::CFejlendeSql fejl(m_db.GetDatabase().Handle(), "order by se_nr, dispdato");
    raekker.clear();
    EXPECT_FALSE(LaesNetsRaekker(&m_db, CDateTime(2025, 4, 1), CDateTime(2025, 4, 30), raekker,
                                 firmaer, koersel));
    // The same run object is used for the good and the failed reading. It held nothing undone
    // after the first, so the single cause comes from the second.
    EXPECT_EQ(koersel.Aarsager().size(), 1u);
    // Part-way through the rows: none of the file is made.
    platform::db::CPlannedStepFailure trin({"order by se_nr, dispdato", "", SQLITE_IOERR, 2});
    NetsValg valg{CDateTime(2025, 4, 1), CDateTime(2025, 4, 30), "87654321", {"12345678"}};
    const NetsLeverance ud = DanNetsLeverance(&m_db, valg);
    // The text has two parts, the general one that no file was made and, after an empty line, the
    // cause belonging to SQLITE_IOERR.
    EXPECT_EQ(ud.fejl, std::string(CMedarbejdereTabel::kLaesefejlIngenFil)
                           + "\n\nDisken med databasen meldte en fejl. Kontrollér disken eller "
                             "netværksforbindelsen, og prøv igen.");
    EXPECT_TRUE(ud.fil.empty());
    // DanNetsLeverance gives its errors back in the result and shows nothing itself; showing them
    // is left to the caller.
    EXPECT_TRUE(m_messages.Shown().empty());
}

namespace
{

/// Current employees with the real pay calculation, paid to an account in January 2024.
class NetsKoerselTest : public testsupport::PeriodeTest
{
protected:
    NetsKoerselTest()
    {
        CFirmaData firma;
        firma.se_nr = testsupport::kSeA;
        firma.navn = "Bager";
        firma.regnr = "1234";
        firma.konto = "0001234567";
        // EXPECT and not ASSERT, because a fatal assertion returns from the function and cannot be
        // used in a constructor.
        EXPECT_EQ(CVirksomhedsdataTabel(&m_db).Write(firma, true), 1);
        for (const char* cpr : {"0101010001", "0101010002", "0101010003"})
        {
            CMedarbejderData m = Medarbejder(cpr, m_jan);
            // Skips the first six characters of the CPR number: 0101010001 gives employee number
            // 0001, by which the tests recognise who was paid.
            m.medarbnr = cpr + 6;
            m.reg_nr = "7";
            m.bankkonti = "98765";
            Gem(m);
            Skattekort(cpr, m_jan.start);
        }
        m_valg = {m_jan.start, m_jan.slut, "87654321", {testsupport::kSeA}};
    }

    // Takes the employee numbers from the pay records in file order. The reference field starts at
    // 59, and the numbers given here have 4 digits.
    static std::vector<std::string> Referencer(const NetsLeverance& ud)
    {
        std::vector<std::string> referencer;
        for (const std::string& linje : Lines(ud.fil))
            if (linje.rfind("OS510", 0) == 0)
                referencer.push_back(linje.substr(59, 4));
        return referencer;
    }

    const Loenperiode m_jan = testsupport::Periode(2024, 1, 1, 2024, 1, 31);
    NetsValg m_valg;
};

} // namespace

TEST_F(NetsKoerselTest, AnEmployeeWhoseRowsCannotBeReadIsLeftOutAndNamedWithTheCause)
{
    struct Case
    {
        const char* sql;
        // The value bound in the query. It limits the failure to one employee's reading, while the
        // empty text sets no such limit.
        const char* bound;
        int code;
        const char* cause;
        std::vector<std::string> paid;
        std::string named;
    };
    const std::string soeren = "  Søren Ærø";
    const Case cases[] = {
        // The lines or the extra record of one employee's recalculated row.
        {"Tillaeg_fradrag", "0101010002", SQLITE_IOERR, "Disken med databasen meldte en fejl.",
         {"0001", "0003"}, "\n01 01 01-0002" + soeren + "\n"},
        {"MedarbejdereExtra", "0101010002", SQLITE_CORRUPT, "Databasefilen er beskadiget.",
         {"0001", "0003"}, "\n01 01 01-0002" + soeren + "\n"},
        // The company's record, which holds the account paid from: none of its employees.
        {"from Virksomhedsdata", "", SQLITE_IOERR, "Disken med databasen meldte en fejl.", {},
         "\n01 01 01-0001" + soeren + "\n01 01 01-0002" + soeren + "\n01 01 01-0003" + soeren
             + "\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.sql);
        NetsLeverance ud;
        {
            // The planned failure lasts only for this block, so the checks below, the next case
            // and the whole reading at the end are not hit by it.
            platform::db::CPlannedStepFailure fejl({c.sql, c.bound, c.code});
            ud = DanNetsLeverance(&m_db, m_valg);
            // Makes sure the failure really took place; had the SQL text changed, the case would
            // otherwise not be testing what it says.
            EXPECT_GT(platform::db::FailedSteps(), 0);
        }
        EXPECT_TRUE(ud.fejl.empty()) << ud.fejl;
        EXPECT_EQ(Referencer(ud), c.paid);
        EXPECT_EQ(ud.liste.size(), c.paid.size());
        // The expected text begins and ends with a line break, so the employee must stand on a
        // line alone with nothing added after the name.
        EXPECT_NE(ud.ikkeMed.find(c.named), std::string::npos) << ud.ikkeMed;
        // The cause once, however many reads failed.
        const std::size_t aarsag = ud.ikkeMed.find(c.cause);
        EXPECT_NE(aarsag, std::string::npos) << ud.ikkeMed;
        EXPECT_EQ(ud.ikkeMed.find(c.cause, aarsag + 1), std::string::npos) << ud.ikkeMed;
    }
    EXPECT_TRUE(m_messages.Shown().empty());

    // Read whole, everyone is paid, and nothing is said to be left out.
    const NetsLeverance hel = DanNetsLeverance(&m_db, m_valg);
    EXPECT_EQ(Referencer(hel), (std::vector<std::string>{"0001", "0002", "0003"}));
    // Also shows that the failures above left nothing behind: a new reading of the same database
    // pays all three.
    EXPECT_TRUE(hel.ikkeMed.empty());
}

TEST_F(NetsRaekkerTest, PensionInformationAloneIsADeliveryAndOneWithoutRecordsIsNot)
{
    CFirmaData firma;
    firma.se_nr = "12345678";
    firma.regnr = "1234";
    firma.konto = "0001234567";
    ASSERT_EQ(CVirksomhedsdataTabel(&m_db).Write(firma, true), 1);
    // Net pay of 0: no payment anywhere, only what each pension company is told.
    const CDateTime april(2025, 4, 7);
    const auto raekke = [&](const char* cpr, const char* navn) {
        auto r = Raekke(cpr, navn, april, 0.0);
        r.startdato = CDateTime(2025, 3, 1);
        r.slutdato = CDateTime(2025, 3, 31);
        return r;
    };
    auto penSam = raekke("0101801234", "Ærlig");
    penSam.amp = 250.0;
    penSam.amp_bank = "PenSam";
    // AM pension to PenSam and capital pension to PKA: each company is told its own amount.
    auto pka = raekke("0202802345", "Bo");
    pka.amp = 250.0;
    pka.amp_bank = "PenSam";
    pka.kapitalpension = 400.0;
    pka.kapital_bank = "PKA";
    auto pd = raekke("0303803456", "Cai");
    pd.kapitalpension = 300.0;
    pd.kapital_bank = "PensionDanmark";
    pd.kapital_indberet_format = 1;
    pd.kapital_reg_nr = "3001";
    pd.kapital_bankkonti = "1234567";
    CMedarbejdereTabel tabel(&m_db);
    for (const CMedarbejderData& r : {penSam, pka, pd})
        ASSERT_TRUE(tabel.Save(r, true));

    // The first information record whole: "OSI6015000", its number in the section, the
    // company's number, (PenSam's code and "     4  " | 13 blanks), the CPR number (twice
    // for PensionDanmark), blanks to position 80, the amount in øre, "+", the period,
    // (5 blanks | the last five digits of the account 0001234567), 12 zeros, 2 blanks.
    const std::string periode = "20250301" "20250331";
    const struct
    {
        bool NetsValg::*valg;
        const char* selskab;
        // PenSam gets 2 records because Bo's AM pension goes there as well as Ærlig's; the other
        // two companies get one each.
        long antal;
        std::string post;
    } cases[] = {
        {&NetsValg::penSam, "PenSam", 2,
         "OSI6015000" "0000001" "0300700460" "20115" "     4  " "0101801234" +
             std::string(30, ' ') + "000000025000" "+" + periode + "     " + std::string(12, '0') + "  "},
        // Bo's PKA record: 400,00 (his capital pension), not the 250,00 of his AM pension.
        {&NetsValg::pka, "PKA", 1,
         "OSI6015000" "0000001" "0101151525" + std::string(13, ' ') + "0202802345" +
             std::string(30, ' ') + "000000040000" "+" + periode + "     " +
             std::string(12, '0') + "  "},
        {&NetsValg::pensionDanmark, "PensionDanmark", 1,
         "OSI6015000" "0000001" "0101865900" + std::string(13, ' ') + "0303803456" "0303803456" +
             std::string(20, ' ') + "000000030000" "+" + periode + "34567" +
             std::string(12, '0') + "  "},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.selskab);
        // The number of messages so far. Comparing with it shows that a delivery with records
        // tells the user nothing, and that one without records tells exactly one thing.
        const std::size_t sagt = m_messages.Shown().size();
        NetsValg valg{CDateTime(2025, 4, 1), CDateTime(2025, 4, 30), "87654321", {"12345678"}};
        valg.*c.valg = true;
        const auto ud = SamlNetsLeverance(&m_db, valg, kIngenFil);
        ASSERT_TRUE(ud.has_value());
        const auto lines = Lines(ud->fil);
        // Stops before lines[2] is read if the section is missing.
        ASSERT_GE(lines.size(), 4u);
        EXPECT_EQ(lines[2], c.post);
        EXPECT_EQ(lines.back().substr(0, 19), "OS9290000" + Nul10(c.antal));
        EXPECT_EQ(ud->liste.size(), static_cast<std::size_t>(c.antal));
        EXPECT_EQ(m_messages.Shown().size(), sagt);

        // No company included: no record, no file, and that said once.
        valg.firmaer.clear();
        // The text must be announced before the call that shows it; AllShown then tells whether it
        // came.
        m_messages.Expect("Der er ingen pensionsoplysninger i perioden for de medtagne "
                          "virksomheder. Der er ikke dannet nogen fil.");
        EXPECT_FALSE(SamlNetsLeverance(&m_db, valg, kIngenFil).has_value());
        EXPECT_TRUE(m_messages.AllShown());
        EXPECT_EQ(m_messages.Shown().size(), sagt + 1);
    }

    // A correction to PKA is told to the user, and PKA is told the others only.
    auto dan = raekke("0404804567", "Dan");
    dan.pens = -50.0;
    dan.pens_bank = "PKA";
    ASSERT_TRUE(tabel.Save(dan, true));
    NetsValg valg{CDateTime(2025, 4, 1), CDateTime(2025, 4, 30), "87654321", {"12345678"}};
    valg.pka = true;
    m_messages.Expect("Følgende pensionsbeløb er negative og kommer ikke med i oplysningerne "
                      "til pensionsselskabet:\n\nDan: -50,00");
    const auto ud = SamlNetsLeverance(&m_db, valg, kIngenFil);
    ASSERT_TRUE(ud.has_value());
    EXPECT_TRUE(m_messages.AllShown());
    // The correction is left out and not subtracted: one record of 400,00, not two adding up to
    // 350,00.
    EXPECT_EQ(Lines(ud->fil).back().substr(0, 31), "OS9290000" "0000000001" "000000040000");
}

namespace
{

/// The bytes a delivery's file holds once written to the program folder and read back.
std::string SomSkrevet(const std::filesystem::path& fil, const std::string& bytes)
{
    // The tests compare what is really on disk and not only the string in memory. If reading
    // fails, the result is an empty text, so the records looked for are missing and the test
    // fails.
    EXPECT_TRUE(platform::file::WriteAllReplacing(fil, bytes));
    return platform::file::ReadAll(fil).value_or("");
}

} // namespace

TEST_F(NetsRaekkerTest, TheReportFormatChosenDecidesWhatPensionDanmarkIsTold)
{
    // Each employee's capital pension of 300,00 to a company text and a report format,
    // stored and read back as the column holds them (the format's marker before the text).
    CFirmaData firma;
    firma.se_nr = "12345678";
    firma.regnr = "1234";
    firma.konto = "0001234567";
    ASSERT_EQ(CVirksomhedsdataTabel(&m_db).Write(firma, true), 1);
    const struct
    {
        const char* cpr;
        const char* selskab;
        int format;
        double beloeb;
        // Whether Nets tells PensionDanmark about the scheme. Report format 1 decides and not the
        // company text, so Danica with 1 is taken while PensionDanmark with 0 or 2 is not.
        bool med;
    } cases[] = {
        {"0101801234", "PD ordning", 1, 300.0, true},
        {"0202802345", "PensionDanmark", 0, 300.0, false},
        {"0303803456", "PensionDanmark", 2, 300.0, false},
        {"0404804567", "Danica", 1, 300.0, true},
        // A correction to PensionDanmark under another name is named, not told.
        {"0505805678", "PD ordning", 1, -100.0, false},
    };
    CMedarbejdereTabel tabel(&m_db);
    for (const auto& c : cases)
    {
        auto r = Raekke(c.cpr, c.cpr, CDateTime(2025, 4, 7), 0.0);
        r.startdato = CDateTime(2025, 3, 1);
        r.slutdato = CDateTime(2025, 3, 31);
        r.kapitalpension = c.beloeb;
        r.kapital_bank = c.selskab;
        r.kapital_indberet_format = c.format;
        r.kapital_reg_nr = "3001";
        r.kapital_bankkonti = "1234567";
        ASSERT_TRUE(tabel.Save(r, true));
    }
    NetsValg valg{CDateTime(2025, 4, 1), CDateTime(2025, 4, 30), "87654321", {"12345678"}};
    valg.pensionDanmark = true;
    m_messages.Expect("Følgende pensionsbeløb er negative og kommer ikke med i oplysningerne "
                      "til pensionsselskabet:\n\n0505805678: -100,00");
    const auto ud = SamlNetsLeverance(&m_db, valg, kIngenFil);
    ASSERT_TRUE(ud.has_value());
    EXPECT_TRUE(m_messages.AllShown());
    std::vector<std::string> fortalt;
    // In an information record the CPR number comes after 10 + 7 + 10 + 13 = 40 characters.
    for (const std::string& l : Lines(SomSkrevet(m_folder.File("pd.txt"), ud->fil)))
        if (l.rfind("OSI6015000", 0) == 0)
            fortalt.push_back(l.substr(40, 10));

    // The PensionDanmark file of the pension list takes the same schemes.
    std::vector<CMedarbejderData> raekker;
    ASSERT_TRUE(tabel.ReadAll("select * from Medarbejdere where se_nr = ?", {"12345678"}, raekker));
    std::string csv, fejl;
    ASSERT_TRUE(pension::PensionDanmarkFil(raekker, "12345", csv, fejl));
    std::vector<std::string> iFilen;
    // Picks the lines that begin with a quotation mark and a 0. This works because the CPR numbers
    // in the cases all start with 0; other test numbers would need another condition.
    for (const std::string& l : Lines(SomSkrevet(m_folder.File("PSS00000.csv"), csv)))
        if (l.rfind("\"0", 0) == 0)
            iFilen.push_back(l.substr(1, 10));

    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.selskab) + " " + std::to_string(c.format));
        EXPECT_EQ(std::count(fortalt.begin(), fortalt.end(), c.cpr), c.med ? 1 : 0);
        // Here the two files differ: the correction of -100,00 has format 1 and is in the pension
        // list's file, but it is not in the Nets information.
        EXPECT_EQ(std::count(iFilen.begin(), iFilen.end(), c.cpr), c.format == 1 ? 1 : 0);
    }
    // Catches extra records that belong to none of the cases.
    EXPECT_EQ(fortalt.size(), 2u);
}

TEST_F(NetsRaekkerTest, APensionToNoAccountIsLeftOutAndNamedByNetsAndTheBankAlike)
{
    CFirmaData firma;
    firma.se_nr = "12345678";
    firma.regnr = "1234";
    firma.konto = "0001234567";
    ASSERT_EQ(CVirksomhedsdataTabel(&m_db).Write(firma, true), 1);
    // A capital pension of 50,00 to reg.nr. 4826 and the account given; net pay 100,00 to
    // an account of its own in every case.
    const struct
    {
        const char* cpr;
        const char* konto;
        // An empty account, one of blanks and one of zeros alone all count as no account, whatever
        // their length.
        bool betales;
    } cases[] = {{"0101801234", "", false},
                 {"0202802345", "   ", false},
                 {"0303803456", "0000000000", false},
                 {"0404804567", "0", false},
                 {"0505805678", "0001234567", true}};
    CMedarbejdereTabel tabel(&m_db);
    for (const auto& c : cases)
    {
        // The CPR number is used as the name too, so each line of the warning points to one case.
        auto r = Raekke(c.cpr, c.cpr, CDateTime(2025, 4, 7), 100.0);
        r.kapitalpension = 50.0;
        r.kapital_reg_nr = "4826";
        r.kapital_bankkonti = c.konto;
        ASSERT_TRUE(tabel.Save(r, true));
    }
    // Nets and the bank must show the same text word for word, so it is expected twice, once
    // before each call.
    const std::string advarsel =
        "Følgende pensionsbeløb har intet kontonummer og kommer ikke med i overførslen:\n\n"
        "0101801234: 50,00\n0202802345: 50,00\n0303803456: 50,00\n0404804567: 50,00";

    NetsValg valg{CDateTime(2025, 4, 1), CDateTime(2025, 4, 30), "87654321", {"12345678"}};
    valg.medPension = true;
    m_messages.Expect(advarsel);
    const auto nets = SamlNetsLeverance(&m_db, valg, kIngenFil);
    ASSERT_TRUE(nets.has_value());
    std::vector<std::string> pension;
    for (const std::string& l : Lines(SomSkrevet(m_folder.File("nets.txt"), nets->fil)))
        if (l.rfind("OS590", 0) == 0)
            pension.push_back(l.substr(5, 14) + " " + l.substr(59, 10));
    // Registration number and account, 4 + 10 digits, then the CPR number from the reference
    // field. Only the fifth employee's pension has an account to go to.
    EXPECT_EQ(pension, std::vector<std::string>{"48260001234567 0505805678"});

    CBankOverfoersel overfoersel(&m_db);
    BankIndsamling bank;
    m_messages.Expect(advarsel);
    ASSERT_TRUE(overfoersel.Saml({"12345678", {CDateTime(2025, 4, 7)}, "1234", "0001234567",
                                  true},
                                 CBankdage(), kIngenFil, bank));
    const auto fil = m_folder.File("bank.txt");
    ASSERT_TRUE(SkrivBankFil(bankfiler::Format::Sdc, bank.linjer,
                             {"1234", "0001234567", false, CDateTime(2025, 4, 1)}, fil));
    std::vector<std::string> bankPension;
    // The pension lines are found by their text, with ø as the single byte \xF8. The net pay of
    // 100,00, which all five employees have, is thereby kept out of the comparison.
    for (const std::string& l : Lines(platform::file::ReadAll(fil).value_or("")))
        if (l.find("Overf\xF8rt pension") != std::string::npos)
            bankPension.push_back(l.substr(57, 14));
    EXPECT_EQ(bankPension, std::vector<std::string>{"48260001234567"});
    EXPECT_TRUE(m_messages.AllShown());

    // The rule itself, one for both.
    const struct
    {
        double beloeb;
        const char* konto;
        Overfoersel udfald;
    } regler[] = {{50.0, "", Overfoersel::UdenKonto},
                  {50.0, " 000 ", Overfoersel::UdenKonto},
                  {50.0, "0000000001", Overfoersel::Betales},
                  {0.004, "", Overfoersel::Intet},
                  {-0.01, "123", Overfoersel::Negativ},
                  {-5.0, "", Overfoersel::Negativ}};
    // The amount is judged before the account. 0,004 is less than one øre and counts as nothing,
    // although the account is missing; -0,01 is already negative; and -5,00 without an account is
    // reported as negative, not as lacking an account. A single digit other than zero is enough
    // for an account to count.
    for (const auto& r : regler)
        EXPECT_EQ(VurderPension(r.beloeb, r.konto), r.udfald)
            << r.beloeb << " '" << r.konto << "'";
}
