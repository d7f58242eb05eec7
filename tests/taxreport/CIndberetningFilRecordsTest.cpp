/*
 * Checks the single record lines of the income report one writer at a time. A shared fixture fills
 * the working record, the report and the company. Each writer appends a line to one output string,
 * and the test takes it off the front and compares it. The running record number and the list of
 * errors live in the same object and carry over from call to call, so the order of calls decides
 * the expected numbers. The last tests check the static field formatters alone, partly against
 * printf.
 */
#include "data/MedarbejdereTestSupport.h"

#include "data/CSettings.h"
#include "taxreport/CIndberetningFil.h"

#include "platform/Text.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>
#include <utility>

using platform::CDateTime;

namespace
{
class RecordsTest : public testsupport::DatabaseTest
{
protected:
    // m_fil takes the address of the settings before the SE number is filled in below, so the
    // number has to be read when a record is written, not when the object is built.
    RecordsTest() : m_fil(&m_db, &m_settings)
    {
        m_settings.sEindkomstSeNr = "12345678";
        m_fil.Rapport().datosend = CDateTime(2026, 12, 14, 9, 8, 7);
        m_fil.Rapport().start = CDateTime(2026, 11, 1);
        m_fil.Rapport().slut = CDateTime(2026, 11, 30);
        m_fil.Rapport().indberetHovedIdent = "261214100001";
        // The 12 digits of indberetHovedIdent followed by the section number 0002, 16 in all.
        m_fil.SetSektionsIdent("2612141000010002");
        // The next record written gets this number: the first line in each test starts with
        // 0000005.
        m_fil.SetRecordNummer(5);
        CMedarbejderData& m = m_fil.Medarbejder();
        m.se_nr = "12345678";
        m.cpr_nr = "0101801235";
        // The characters <, > and & are there to be removed by record 8001. Taking out the &
        // leaves the blanks on both sides of it, hence the two spaces in the expected name.
        m.navn = "Søren <Ærø> & Co";
        m.ansatdato = CDateTime(2020, 3, 1);
        m.reg_nr = "12 3";
        m.bankkonti = "98765";
        m.prodenhedsnr = "1234567890";
        m.foedsel = CDateTime(1980, 1, 1);
        m.koen = 1;
        m.adresse1 = " Vej 1 ";
        m.adresse2 = "st.";
        m.postnr_by = "8000 Aarhus C";
        m_firma.se_nr = "12345678";
        m_firma.da_kode = "42";
    }
    // Takes the first line off m_out and returns it without its CR LF. Call it only after a writer
    // has returned true, since it relies on finding a terminator. After one single-line record
    // m_out is empty again, which the tests use to show that nothing more was written.
    std::string Line()
    {
        const std::size_t end = m_out.find("\r\n");
        std::string line = m_out.substr(0, end);
        m_out.erase(0, end + 2);
        return line;
    }

    CSettings m_settings;
    CIndberetningFil m_fil;
    CFirmaData m_firma;
    std::string m_out;
};
} // namespace

TEST_F(RecordsTest, EachWriterGivesItsLineAtItsLength)
{
    // The CPR number as shown to people, 13 characters. Record 2101 carries it twice, padded to 15
    // and to 50, and record 6000 once, padded to 15.
    const std::string cprVis = "01 01 80-1235";
    struct Case
    {
        std::function<bool()> write;
        std::string want;
    };
    // The cases run in this order on one counter, from 0000005 to 0000021, so a case added or
    // moved changes the number of every later one, and the total in record 9999. The literals are
    // split by field. Amounts drop the decimal point and put the sign last: -1234.5 with six
    // decimals in 16 digits becomes 0000001234500000 and then a minus.
    const Case cases[] = {
        {[&] { return m_fil.WriteRecord1000(m_out); },
         "00000051000" "20261214" "090807" "12345678" "12345678" "01" "000000" +
             std::string("Mirvandtal") + std::string(10, ' ') + "2025v1" + std::string(14, ' ') +
             "261214100001" "00012.0" "P" + std::string(32, ' ') + "E"},
        {[&] { return m_fil.WriteRecord2001(m_out, "12345678", true); },
         "00000062001" + std::string(16, ' ') + "12345678" "A" "DKK"},
        {[&] { return m_fil.WriteRecord2101(m_out, m_firma, CDateTime(2019, 1, 1), true, 'R'); },
         // The card date before the employment date gives the employment date.
         "00000072101" "0101801235" "00000000" + platform::text::PadRight(cprVis, 15) +
             "20200301" "00000000" "00000" "00042" "0123" "0000098765" "1" "20200301" +
             platform::text::PadRight(cprVis, 50) + "R"},
        {[&] { return m_fil.WriteRecord3101(m_out, "0000"); },
         "00000083101" "I" "2612141000010002" + std::string(16, ' ') + "20261101" "20261130" "N"
         "0000" + std::string(16, '0') + "+"},
        {[&] { return m_fil.WriteRecord4101(m_out, "2611011000010003"); },
         "00000094101" "2612141000010002" "2611011000010003" " J0000000000"},
        {[&] {
             // The third date, 31 October, lies before the period starts, and the line has F. The
             // hand-built files in CIndberetningFilTest, where that date equals the end date, have
             // B there.
             return m_fil.WriteRecord5000(
                 m_out, {{}, CDateTime(2026, 11, 1), CDateTime(2026, 11, 30),
                         CDateTime(2026, 10, 31), 4});
         },
         "00000105000" " " "2612141000010002" + std::string(16, ' ') +
             "20261101" "20261130" "20261031" " " "F" "000" "04"},
        {[&] { return m_fil.WriteRecord6000(m_out, "0104", 0); },
         "00000116000" "00000000" "0101801235" "00000000" + platform::text::PadRight(cprVis, 15) +
             std::string(27, ' ') + "  " "0104" "1234567890"},
        {[&] { return m_fil.WriteRecord6001(m_out, 13, -1234.5); },
         "00000126001" "0013" "0000001234500000" "-"},
        {[&] { return m_fil.WriteRecord6002(m_out, 209, "33088566"); },
         "00000136002" "0209" "0033088566"},
        {[&] { return m_fil.WriteRecord6003(m_out, 11, true); }, "00000146003" "0011" "X"},
        {[&] { return m_fil.WriteRecord6004(m_out, 45, "A"); },
         "00000156004" "0045" "A" + std::string(57, ' ')},
        {[&] { return m_fil.WriteRecord6005(m_out, 200, 160.33); },
         "00000166005" "0200" "00016033" "+"},
        {[&] { return m_fil.WriteRecord6005(m_out, 211, -2.5); },
         "00000176005" "0211" "00000250" "-"},
        {[&] { return m_fil.WriteRecord6102(m_out, 9999, 1500.25, -2.08); },
         "00000186102" "0000001500250000" "+" "0208" "-" "9999" "00000000"},
        {[&] { return m_fil.WriteRecord6202(m_out, 2021, 100, 1); },
         "00000196202" "0000000100000000" "+" "0100" "+" "2021" "00000000"},
        {[&] { return m_fil.WriteRecord8001(m_out); },
         "00000208001" "19800101" "1" "X1" +
             platform::text::ToCp1252("Søren Ærø  Co").bytes + std::string(27, ' ') +
             platform::text::PadRight("Vej 1, st.", 40) + platform::text::PadRight("8000", 9) +
             platform::text::PadRight("Aarhus C", 35)},
        {[&] { return m_fil.WriteRecord9999(m_out); }, "00000219999" "0000021"},
    };
    for (const Case& c : cases)
    {
        // Skips the seven-digit record number, so a failure is labelled with the record type, such
        // as 6001.
        SCOPED_TRACE(c.want.substr(7, 4));
        // Stops at the first refusal, because a missing line would shift the numbers of all later
        // cases.
        ASSERT_TRUE(c.write());
        const std::string line = Line();
        EXPECT_EQ(line, c.want);
    }
    EXPECT_TRUE(m_out.empty());
    EXPECT_TRUE(m_fil.GetFejl().empty());
    // Record 8001 leaves the cleaned name in the working record.
    EXPECT_EQ(m_fil.Medarbejder().navn, "Søren Ærø  Co");
}

// Lengths are counted without CR LF but with the seven-digit record number. Record 6000, for
// example, is 7 + 4 + 8 + 10 + 8 + 15 + 27 + 2 + 4 + 10 = 95.
TEST_F(RecordsTest, LineLengthsFollowTheLayouts)
{
    m_fil.WriteRecord1000(m_out);
    EXPECT_EQ(Line().size(), 142u);
    m_fil.WriteRecord2101(m_out, m_firma, {}, false, ' ');
    EXPECT_EQ(Line().size(), 144u);
    m_fil.WriteRecord6000(m_out, "0000", 5);
    EXPECT_EQ(Line().size(), 95u);
    m_fil.WriteRecord8001(m_out);
    EXPECT_EQ(Line().size(), 146u);

    // Control characters in a name or an address never split the record.
    m_fil.Medarbejder().navn = "Bo\r\nIb\x01";
    m_fil.Medarbejder().adresse1 = "Vej\n1";
    m_fil.WriteRecord8001(m_out);
    const std::string line = Line();
    // Line() cuts at the first CR LF, so a break let through from the name would give a shorter
    // line here and leave the rest in m_out.
    EXPECT_EQ(line.size(), 146u);
    EXPECT_EQ(line.find_first_of("\r\n\x01"), std::string::npos);
    EXPECT_TRUE(m_out.empty());
}

// An amount of exactly 0, an empty or non-numeric text, a flag that is false and the year 999 each
// make the writer return false.
TEST_F(RecordsTest, WritersThatWriteNothingKeepTheCounter)
{
    EXPECT_FALSE(m_fil.WriteRecord6001(m_out, 13, 0.0));
    EXPECT_FALSE(m_fil.WriteRecord6002(m_out, 209, ""));
    EXPECT_FALSE(m_fil.WriteRecord6002(m_out, 209, "12a"));
    EXPECT_FALSE(m_fil.WriteRecord6003(m_out, 11, false));
    EXPECT_FALSE(m_fil.WriteRecord6102(m_out, 999, 10, 1));
    EXPECT_TRUE(m_out.empty());
    ASSERT_TRUE(m_fil.WriteRecord6001(m_out, 13, 1));
    // Still the starting number: the five refused calls used none, so the file's numbering has no
    // gaps.
    EXPECT_EQ(Line().substr(0, 7), "0000005");
}

// The test for 0 and the sign must both use the value, not the rounded digits: -0.0000004 with six
// decimals gives only zeros, yet the record is written with a minus.
TEST_F(RecordsTest, ASignIsTheValuesOwnWhereItsDigitsRoundToZero)
{
    // A value below 0 that its field writes as zeros is still negative, and not 0: record
    // 6001 is written, with its minus, as are the counts and days of 6005 and 6202.
    const struct
    {
        std::function<bool()> write;
        const char* want;
    } cases[] = {
        {[&] { return m_fil.WriteRecord6001(m_out, 13, -0.0000004); },
         "6001" "0013" "0000000000000000" "-"},
        {[&] { return m_fil.WriteRecord6005(m_out, 200, -0.001); }, "6005" "0200" "00000000" "-"},
        {[&] { return m_fil.WriteRecord6202(m_out, 2021, -0.0000001, -0.004); },
         "6202" "0000000000000000" "-" "0000" "-" "2021" "00000000"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.want);
        ASSERT_TRUE(c.write());
        // The expected texts leave out the record number, so it is skipped here.
        EXPECT_EQ(Line().substr(7), c.want);
    }
    EXPECT_TRUE(m_fil.GetFejl().empty());
}

TEST_F(RecordsTest, FallbackDatesAndAbroad)
{
    m_fil.Medarbejder().ansatdato = CDateTime();
    m_fil.WriteRecord2101(m_out, m_firma, CDateTime(), false, ' ');
    const std::string line = Line();
    // Offset 44 is 7 + 4 + 10 + 8 + 15, the employment date. With neither an employment date nor a
    // card date, both fields get 1 January 2024.
    EXPECT_EQ(line.substr(44, 8), "20240101");
    EXPECT_EQ(line.substr(84, 1), "2");
    EXPECT_EQ(line.substr(85, 8), "20240101");
    // The employee is also counted and listed by SE and CPR number, so the substituted date can be
    // reported.
    EXPECT_EQ(m_fil.GetAntalUdenAnsatdato(), 1);
    EXPECT_NE(m_fil.GetUdenAnsatdatoTekst().find("12 34 56 78 - 01 01 80-1235"),
              std::string::npos);

    m_fil.Medarbejder().udland = true;
    m_fil.Medarbejder().landkode = "SE";
    m_fil.Extra().tin = " 19800101-1234 ";
    m_fil.WriteRecord6000(m_out, "0000", 5);
    const std::string line6000 = Line();
    // An employee abroad gets zeros in the CPR field, while the readable number at offset 37
    // stays. The TIN is trimmed before it is padded to 27, and the country code follows it.
    EXPECT_EQ(line6000.substr(19, 10), "0000000000");
    EXPECT_EQ(line6000.substr(37, 15), "01 01 80-1235  ");
    EXPECT_EQ(line6000.substr(52, 29), platform::text::PadRight("19800101-1234", 27) + "SE");
    // Blank although prodenhedsnr is still set; the first test, with 0 as the last argument and an
    // employee at home, gets the number.
    EXPECT_EQ(line6000.substr(85, 10), std::string(10, ' '));
}

TEST_F(RecordsTest, ValuesThatDoNotFitAreRefused)
{
    struct Case
    {
        const char* what;
        std::function<void(CMedarbejderData&, CMedarbejdereExtraData&)> set;
        std::function<bool()> write;
    };
    // Each case spoils one value: 11 digits for an account field of 10, 5 for a registration
    // number of 4, a TIN of 28 characters for 27. The amount 1e10 needs 11 + 6 = 17 digits where
    // 16 fit.
    const Case cases[] = {
        {"cpr9", [](auto& m, auto&) { m.cpr_nr = "010180123"; },
         [&] { return m_fil.WriteRecord2101(m_out, m_firma, {}, true, ' '); }},
        {"cprletter", [](auto& m, auto&) { m.cpr_nr = "01018012x5"; },
         [&] { return m_fil.WriteRecord6000(m_out, "0000", 0); }},
        {"konto", [](auto& m, auto&) { m.bankkonti = "12345678901"; },
         [&] { return m_fil.WriteRecord2101(m_out, m_firma, {}, true, ' '); }},
        {"regnr", [](auto& m, auto&) { m.reg_nr = "12345"; },
         [&] { return m_fil.WriteRecord2101(m_out, m_firma, {}, true, ' '); }},
        {"tin", [](auto& m, auto& e) { m.landkode = "DE"; e.tin = std::string(28, '1'); },
         [&] { return m_fil.WriteRecord6000(m_out, "0000", 0); }},
        {"pnr", [](auto& m, auto&) { m.prodenhedsnr = "12345678901"; },
         [&] { return m_fil.WriteRecord6000(m_out, "0000", 0); }},
        {"amount", [](auto&, auto&) {},
         [&] { return m_fil.WriteRecord6001(m_out, 13, 1e10); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Only holds the spoiled data. The write functions are bound to m_fil, so the data is
        // swapped into it for the call and swapped back, and the next case starts from the
        // fixture's values.
        CIndberetningFil fil(&m_db, &m_settings);
        fil.Medarbejder() = m_fil.Medarbejder();
        c.set(fil.Medarbejder(), fil.Extra());
        std::string out;
        const bool written = [&] {
            std::swap(m_fil.Medarbejder(), fil.Medarbejder());
            std::swap(m_fil.Extra(), fil.Extra());
            // Errors pile up in m_fil over the cases, so each case checks for exactly one more.
            const std::size_t before = m_fil.GetFejl().size();
            const bool w = c.write();
            // EXPECT rather than ASSERT: the swaps back below must run even when this fails, and
            // ASSERT cannot be used in a function that returns a value.
            EXPECT_EQ(m_fil.GetFejl().size(), before + 1);
            std::swap(m_fil.Medarbejder(), fil.Medarbejder());
            std::swap(m_fil.Extra(), fil.Extra());
            return w;
        }();
        EXPECT_FALSE(written);
        EXPECT_TRUE(m_out.empty());
    }
    // An empty reporter SE number refuses the header.
    m_settings.sEindkomstSeNr.clear();
    EXPECT_FALSE(m_fil.WriteRecord1000(m_out));
}

TEST_F(RecordsTest, NumberFields)
{
    EXPECT_EQ(CIndberetningFil::FormatTalfelt(-1234.5, 16, 6), "0000001234500000-");
    EXPECT_EQ(CIndberetningFil::FormatTalfelt(9999999999.99, 16, 6), "9999999999990000+");
    // The limit is ten digits before the point: 9999999999.99 just fills the 16, and one more
    // digit gives no value instead of a cut one.
    EXPECT_EQ(CIndberetningFil::FormatTalfelt(10000000000.0, 16, 6), std::nullopt);
    EXPECT_EQ(CIndberetningFil::FormatRegNr("12 3"), "0123");
    EXPECT_EQ(CIndberetningFil::FormatKontoNr("12345678901"), std::nullopt);
    // Fits reading the last five characters, 141ab, up to the first letter; 1234 is shorter than
    // five and gives 0.
    EXPECT_EQ(CIndberetningFil::GetIdentNummer("2612141ab"), 141);
    EXPECT_EQ(CIndberetningFil::GetIdentNummer("1234"), 0);
}

TEST_F(RecordsTest, NumberFieldsHoldTheDigitsPrintfWrites)
{
    // The fields must carry exactly the digits of printf's rounding ("%0*.*f", "%0*d"),
    // halves and values without an exact binary form included.
    const double beloeb[] = {0.0,           -0.0,         0.5,          1.005,
                             2.675,         -1234.5,      0.0000005,    0.0000015,
                             123456.7890125, 9999999999.9999995, 1e-300, -7.25e6,
                             33088566.0,    4321.5,       1.0 / 3.0,    99999999.995};
    for (const double v : beloeb)
        for (const auto& [n, d] : {std::pair{16, 6}, std::pair{8, 2}})
        {
            SCOPED_TRACE(std::to_string(v) + " " + std::to_string(n));
            char buffer[128];
            // Width n + 1 makes room for the decimal point. A minus takes one place more: -1234.5
            // gives only 15 digits for n = 16, and the expected text below adds the missing zero.
            std::snprintf(buffer, sizeof buffer, "%0*.*f", n + 1, d, v);
            std::string digits;
            for (const char* p = buffer; *p; ++p)
                if (*p >= '0' && *p <= '9')
                    digits += *p;
            const std::size_t extra = digits.size() > static_cast<std::size_t>(n)
                                          ? digits.size() - static_cast<std::size_t>(n)
                                          : 0;
            // The sign after the digits: '-' for a value printf writes as negative and
            // not as zero.
            const bool minus =
                buffer[0] == '-' && digits.find_first_not_of('0') != std::string::npos;
            // A nonzero digit among those beyond n means the value does not fit, as when
            // 99999999.995 is written with 8 digits. For a value of only zeros the search gives
            // npos, which is never below extra, so it goes to the other branch.
            if (digits.find_first_not_of('0') < extra)
                EXPECT_EQ(CIndberetningFil::FormatTalfelt(v, n, d), std::nullopt);
            else
                EXPECT_EQ(CIndberetningFil::FormatTalfelt(v, n, d),
                          std::string(static_cast<std::size_t>(n) - (digits.size() - extra),
                                      '0') +
                              digits.substr(extra) + (minus ? '-' : '+'));
        }
    // The width is a minimum that counts the minus: -3 in 4 is -003, and 12345678 in 7 keeps all
    // eight digits. INT_MIN is included because its positive counterpart does not fit in an int.
    for (const int v : {0, 7, 42, 9999999, 12345678, -3, -123456, INT_MIN, INT_MAX})
        for (const int n : {1, 4, 7})
        {
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "%0*d", n, v);
            EXPECT_EQ(CIndberetningFil::FormatLoebenummer(v, n), buffer) << v << " " << n;
        }
}
