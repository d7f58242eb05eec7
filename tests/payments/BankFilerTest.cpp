/*
 * Checks what each bank file format writes for a few known transfer lines, and how those lines are
 * gathered from stored employee rows. The format tests build the expected bytes by hand and
 * compare them with what bf::Skriv or a format's own skriv returns; the golden test goes through
 * SkrivBankFil to real files instead. The account and bank-day tests need no database. The
 * remaining ones store rows in a database, read them back with CBankOverfoersel and turn them into
 * lines with SamlBankLinjer or Saml. Several deliberately break a read or a write, to see that the
 * result is whole or absent.
 */
#include "common/DbTest.h"
#include "common/Golden.h"
#include "data/MedarbejdereTestSupport.h"
#include "companies/CFirmaData.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/FilBesked.h"
#include "platform/db/Aendring.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "payments/BankFiler.h"
#include "payments/CBankOverfoersel.h"
#include "pay/PeriodeTestSupport.h"
#include "platform/FileIo.h"
#include "platform/db/StepFailure.h"

#include <sqlite3.h>

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

using platform::CDateTime;
namespace bf = bankfiler;

namespace
{

// Blank filler for fixed-width fields. The expected records spell out each run of blanks by its
// length, so a field that moves by one place makes the comparison fail.
std::string B(std::size_t n)
{
    return std::string(n, ' ');
}

std::string Crlf(const std::string& record)
{
    return record + "\r\n";
}

/// A record of count quoted fields, "" except those given (1-based), joined by commas.
std::string Quoted(int count, const std::map<int, std::string>& given,
                   const std::map<int, std::string>& bare = {})
{
    std::string s;
    for (int i = 1; i <= count; ++i)
    {
        s += i > 1 ? "," : "";
        if (bare.count(i))
            s += bare.at(i);
        else
            s += "\"" + (given.count(i) ? given.at(i) : std::string()) + "\"";
    }
    return Crlf(s);
}

/// The fixture of every format: a pay line and a pension line for reg. 7, account 98765,
/// 250,75 kr., disposition Monday 7 April 2025 (transfer Friday 4 April 2025), company
/// regnr 1234, konto 0001234567.
class BankFilerTest : public ::testing::Test
{
protected:
    BankFilerTest()
    {
        // The pay line comes first and the pension line second, equal but for slags. The tests
        // rely on that order when they change m_linjer[0] or m_linjer[1], and on the equality when
        // they expect records that differ only by kind.
        for (auto slags : {CBankLinje::Slags::Loen, CBankLinje::Slags::Pension})
            m_linjer.push_back({slags, "Søren Ø", "0101801234", "7", "98765",
                                CDateTime(2025, 4, 4), CDateTime(2025, 4, 7), 250.75});
        m_afsender = {"1234", "0001234567", false, CDateTime(2025, 4, 1)};
    }

    std::vector<CBankLinje> m_linjer;
    bf::Afsender m_afsender;
};

} // namespace

TEST_F(BankFilerTest, ErhvervsGiroRecordsAtTheirPlacesAndCounts)
{
    // The pieces add up to 125 characters: 9+1+4+1+10+5+6+4+2+32+3+48. The date 250401 is the
    // fourth member of m_afsender, not a date of the lines.
    const std::string start = "000000010" + B(1) + "1234" + "0" + "0001234567" + B(5) + "250401" +
                              B(4) + "00" + B(32) + "DKK" + B(48);
    // The text must be exactly 7 characters for the record to keep its length of 125, so the pay
    // line passes seven blanks where the pension line has "Pension". The amount is in øre in 12
    // digits: 250,75 kr. becomes 000000025075. The date is the transfer date 4 April, not the
    // disposition date 7 April.
    const auto payment = [](const char* n, const char* code, const std::string& tekst) {
        return std::string(n) + "30" + B(1) + code + "0101801234" + "00" + B(2) + "0007" +
               "00000" + "0000098765" + B(4) + "00" + "000000025075" + "250404" +
               "0000000000" + B(17) + tekst + B(15);
    };
    // The closing record counts 4 records, itself and the start record included, and 2 payments.
    // Its total is in øre in 14 digits: 2 x 25075 = 50150.
    const std::string end = "999999999" + B(1) + "1234" + "0" + "0001234567" + "0000000004" +
                            "0000000000" + "0000000002" + std::string(14, '0') +
                            "00000000050150" + B(32) + "00" + B(8);
    const std::string want = Crlf(start) + Crlf(payment("0000001", "605000000", B(7))) +
                             Crlf(payment("0000002", "411000000", "Pension")) + Crlf(end);
    for (const auto& r : {start, end})
        EXPECT_EQ(r.size(), 125u);
    EXPECT_EQ(bf::Skriv(bf::Format::ErhvervsGiro, m_linjer, m_afsender), want);
}

TEST_F(BankFilerTest, SdcAndBankdataFixedFields)
{
    // SDC: 95 characters, "ø" one byte in the Windows code page, whatever is chosen.
    m_afsender.oem = true;
    // The amount stands to the right in 15 places, so 250.75 has 9 blanks before it, and a longer
    // amount takes places from the blanks and not from the next field. The text and the type are
    // 20 characters each: "Overført løn" is 12 and gets 8 blanks. In all
    // 1+4+10+6+15+1+20+4+10+4+20 = 95.
    const auto sdc = [](const std::string& tekst, const char* kode, const std::string& type) {
        return Crlf("3" "1234" "0001234567" "040425" + B(9) + "250.75" + "N" + tekst + "0007" +
                    "0000098765" + kode + type);
    };
    EXPECT_EQ(bf::Skriv(bf::Format::Sdc, m_linjer, m_afsender),
              sdc("Overf\xF8rt l\xF8n" + B(8), "0027", "L\xF8n" + B(17)) +
                  sdc("Overf\xF8rt pension" + B(4), "0248", "Pension" + B(13)));

    const std::string tail = "\"" + B(7) + "\",\"0\",\"" + B(35) + "\",\"" + B(35) + "\",\"" +
                             B(159) + "\",\"" + B(255) + "\",\"" + B(215) + "\"";
    // The name is filled to 26 characters, here 7 and 19 blanks. It holds F8 and D8, the Windows
    // bytes for ø and Ø, although oem is still true from the start of the test: this format does
    // not follow that choice.
    const std::string line = "\"IB030205000004\",\"0002\",\"20250404\",\"0000000000000+\",\"0\","
                             "\"000000000000000\",\"000000\",\"0101801234\",\"0007\","
                             "\"0000098765\",\"0000000025075+\",\"  \",\"S\xF8ren \xD8" +
                             B(19) + "\"," + tail;
    // A start record, one heading for the lines sharing a date, the lines, and an end record. The
    // heading holds the sum 50150 øre and the count 2, and the end record repeats the sum. The
    // same line is expected twice because nothing in this format tells pay from pension.
    const std::string want =
        Crlf("\"IB000000000000\",\"20250404\",\"" + B(90) + "\",\"" + B(255) + "\",\"" +
             B(255) + "\",\"" + B(255) + "\"") +
        Crlf("\"IB030205000004\",\"0001\",\"20250404\",\"0000000050150+\",\"2\","
             "\"012340001234567\",\"000002\",\"0000000000\",\"0000\",\"0000000000\","
             "\"0000000000000+\",\"  \",\"" +
             B(26) + "\"," + tail) +
        Crlf(line) + Crlf(line) +
        Crlf("\"IB999999999999\",\"20250404\",\"000001\",\"0000000050150+\",\"" + B(64) +
             "\",\"" + B(255) + "\",\"" + B(255) + "\",\"" + B(255) + "\"");
    EXPECT_EQ(bf::Skriv(bf::Format::Bankdata, m_linjer, m_afsender), want);
}

TEST_F(BankFilerTest, DelimitedFormatsFieldByField)
{
    // Regnr and account are padded to 4 and 10 digits and joined, so 7 and 98765 become
    // 00070000098765. The pay record fills field 22 and the pension record leaves it as an empty
    // quoted field.
    EXPECT_EQ(bf::Skriv(bf::Format::BusinessOnline, m_linjer, m_afsender),
              Quoted(72, {{1, "CMBO"}, {2, "12340001234567"}, {3, "00070000098765"},
                          {4, "250,75"}, {5, "04042025"}, {6, "DKK"},
                          {20, "Overf\xF8rt l\xF8n"}, {22, "L\xF8n"}}) +
                  Quoted(72, {{1, "CMBO"}, {2, "12340001234567"}, {3, "00070000098765"},
                              {4, "250,75"}, {5, "04042025"}, {6, "DKK"},
                              {20, "Overf\xF8rt pension"}}));

    // This format mixes quoted and unquoted fields. Numbers, dates and codes are bare, and the
    // fields in the loop below are bare and empty, so they must come out as nothing between the
    // commas and not as "".
    std::map<int, std::string> bare = {{1, "0"}, {2, "9"}, {16, "0007"}, {17, "0000098765"},
                                       {33, "250.75"}, {34, "20250404"}, {52, "001"}};
    for (int i : {3, 4, 5, 6, 7, 8, 9, 10, 11, 27, 32, 35, 39, 43, 45, 46, 47, 48})
        bare[i] = "";
    const std::map<int, std::string> given = {
        {12, "S\xF8ren \xD8"}, {36, "1234"}, {37, "0001234567"}};
    // Field 51 is the only one that differs between the two kinds: 099 for pay and 156 for
    // pension. The newer Unitel records below differ in the same field with the same values.
    auto loen = bare, pension = bare;
    loen[51] = "099";
    pension[51] = "156";
    EXPECT_EQ(bf::Skriv(bf::Format::UnitelGammel, m_linjer, m_afsender),
              Quoted(94, given, loen) + Quoted(94, given, pension));

    // Here every one of the 93 fields is quoted, and both accounts are a single 14-digit field,
    // where the older format splits them into regnr and account.
    const std::map<int, std::string> u = {{1, "0"},  {2, "45"}, {12, "S\xF8ren \xD8"},
                                          {17, "00070000098765"},  {31, "DKK"},
                                          {33, "250.75"},          {34, "20250404"},
                                          {37, "12340001234567"},  {52, "001"}, {91, "0"}};
    auto uLoen = u, uPension = u;
    uLoen[51] = "099";
    uPension[51] = "156";
    EXPECT_EQ(bf::Skriv(bf::Format::Unitel, m_linjer, m_afsender),
              Quoted(93, uLoen) + Quoted(93, uPension));

    // Five fields are bare and empty between quoted ones. The date has a two-digit year and the
    // amount a decimal comma, unlike the Unitel records above.
    const std::map<int, std::string> bec = {{3, ""}, {5, ""}, {6, ""}, {7, ""}, {8, ""}};
    EXPECT_EQ(bf::Skriv(bf::Format::Bec, m_linjer, m_afsender),
              Quoted(11, {{1, "ERH356"}, {2, "12340001234567"}, {4, "00070000098765"},
                          {9, "250,75"}, {10, "040425"}, {11, "L\xF8n"}}, bec) +
                  Quoted(11, {{1, "ERH356"}, {2, "12340001234567"}, {4, "00070000098765"},
                              {9, "250,75"}, {10, "040425"}, {11, "Pension"}}, bec));

    // This format gives two texts, so its skriv is called directly to get both data and def. The
    // sender's account loses its leading zeros: 1234 and 0001234567 give 12341234567, which is the
    // 11 characters the definition states for FraKontoNr.
    const bf::Filer jyske = bf::Beskriv(bf::Format::JyskeNetbank).skriv(m_linjer, m_afsender);
    EXPECT_EQ(jyske.data, Quoted(5, {{1, "3"}, {2, "00070000098765"}, {3, "04 04 2025"},
                                     {4, "250.75"}, {5, "12341234567"}}) +
                              Quoted(5, {{1, "8"}, {2, "00070000098765"}, {3, "04 04 2025"},
                                         {4, "250.75"}, {5, "12341234567"}}));
    EXPECT_EQ(jyske.def,
              "Ordretype 3\r\nTilKontoNr 20\r\nBetalingsdato 10\r\nBeloeb 15\r\nFraKontoNr 11\r\n");
}

TEST_F(BankFilerTest, LargeAndSmallAmountsAndTheirTotalsInEveryFormat)
{
    // 1.234.567,89 and 0,05 kr.: no thousands separator, a leading zero, øre fields padded;
    // the totals of the formats that have them hold 1.234.567,94.
    m_linjer[0].beloeb = 1234567.89;
    m_linjer[1].beloeb = 0.05;
    // Each wanted piece is searched for together with its neighbours (quotes, commas, the date or
    // the N after it), so that a number with extra digits or a thousands separator does not match
    // by chance.
    struct Case
    {
        bf::Format format;
        std::vector<std::string> want;
    };
    const Case cases[] = {
        {bf::Format::BusinessOnline, {",\"1234567,89\",", ",\"0,05\","}},
        {bf::Format::Bec, {",\"1234567,89\",", ",\"0,05\","}},
        {bf::Format::Unitel, {",\"1234567.89\",", ",\"0.05\","}},
        {bf::Format::UnitelGammel, {",1234567.89,", ",0.05,"}},
        {bf::Format::JyskeNetbank, {",\"1234567.89\",", ",\"0.05\","}},
        {bf::Format::Sdc, {"040425" + B(5) + "1234567.89N", "040425" + B(11) + "0.05N"}},
        {bf::Format::ErhvervsGiro,
         {"000123456789250404", "000000000005250404", "0000000002" + std::string(14, '0') +
                                                          "00000123456794"}},
        {bf::Format::Bankdata,
         {"\"0000123456789+\"", "\"0000000000005+\"", "\"0000123456794+\""}},
    };
    for (const Case& c : cases)
    {
        const bf::Filer filer = bf::Beskriv(c.format).skriv(m_linjer, m_afsender);
        SCOPED_TRACE(bf::Beskriv(c.format).navn);
        for (const std::string& w : c.want)
            EXPECT_NE(filer.data.find(w), std::string::npos) << w << "\n" << filer.data;
    }
}

TEST_F(BankFilerTest, ControlCharactersInANameNeverSplitARecord)
{
    // Copied before the names are changed, so that the number of records can be compared with that
    // of the same lines under an ordinary name.
    const std::vector<CBankLinje> rene = m_linjer;
    for (auto& l : m_linjer)
        l.navn = "Søren\r\nØ\x01x";
    const auto linjer = [](const std::string& fil) {
        return std::count(fil.begin(), fil.end(), '\n');
    };
    for (const bf::Beskrivelse& b : bf::Formater())
    {
        const bf::Format f = b.format;
        // A format without a skriv has no file to check. Calling it through the null pointer would
        // end the whole test run.
        if (b.skriv == nullptr)
            continue;
        SCOPED_TRACE(b.navn);
        const std::string fil = bf::Skriv(f, m_linjer, m_afsender);
        // The line break in the name must add no line, so both files have equally many '\n'. The
        // next check then pairs every '\r' with one of them, which also catches a lone '\r' left
        // from the name.
        EXPECT_EQ(linjer(fil), linjer(bf::Skriv(f, rene, m_afsender)));
        EXPECT_EQ(std::count(fil.begin(), fil.end(), '\r'), linjer(fil));
        EXPECT_EQ(fil.find('\x01'), std::string::npos);
    }
}

TEST_F(BankFilerTest, OemCodePageOnlyWhereTheFormatTakesIt)
{
    m_afsender.oem = true;
    // Danske Bank converts the whole record (ø is 0x9B in code page 850); BEC never does.
    EXPECT_NE(bf::Skriv(bf::Format::BusinessOnline, m_linjer, m_afsender)
                  .find("\"Overf\x9Brt l\x9Bn\""),
              std::string::npos);
    EXPECT_NE(bf::Skriv(bf::Format::Bec, m_linjer, m_afsender).find("\"L\xF8n\""),
              std::string::npos);
    // Unitel converts the name only.
    const std::string unitel = bf::Skriv(bf::Format::Unitel, m_linjer, m_afsender);
    EXPECT_NE(unitel.find("\"S\x9Bren \x9D\""), std::string::npos);

    // Quote characters and commas cannot break a record.
    m_linjer[0].navn = "O'Hara, \"Bo\"";
    m_afsender.oem = false;
    EXPECT_NE(bf::Skriv(bf::Format::Unitel, m_linjer, m_afsender).find("\"O Hara   Bo \""),
              std::string::npos);
    EXPECT_NE(bf::Skriv(bf::Format::Bankdata, m_linjer, m_afsender).find("\"O Hara,  Bo "),
              std::string::npos);
}

TEST_F(BankFilerTest, LettersTheCodePageLacksAreWrittenAsTheirBaseLetters)
{
    // Each file is as if the names had been typed without the accents, in both code pages;
    // Danish letters stay as they are.
    const std::pair<const char*, const char*> navne[] = {
        {"Łukasz Wiśniewski", "Lukasz Wisniewski"}, {"Ștefan Bălan", "Stefan Balan"},
        {"Erdős Ćirić Ørum", "Erdos Ciric Ørum"}};
    // Not every format writes the name, and for those the comparison below holds whatever the
    // conversion does. This flag shows at the end that at least one file did contain a converted
    // name.
    bool navnSkrevet = false;
    for (const bool oem : {false, true})
        for (const bf::Beskrivelse& b : bf::Formater())
        {
            if (b.skriv == nullptr)
                continue;
            SCOPED_TRACE(std::string(b.navn) + (oem ? " (DOS)" : ""));
            m_afsender.oem = oem;
            for (const auto& [navn, grundbogstaver] : navne)
            {
                std::vector<CBankLinje> med = m_linjer;
                std::vector<CBankLinje> uden = m_linjer;
                for (auto& l : med)
                    l.navn = navn;
                for (auto& l : uden)
                    l.navn = grundbogstaver;
                const std::string fil = bf::Skriv(b.format, med, m_afsender);
                EXPECT_EQ(fil, bf::Skriv(b.format, uden, m_afsender));
                // A question mark is what a code page conversion commonly leaves for a letter it
                // lacks. None of the names contains one, so finding it means a letter was lost.
                EXPECT_EQ(fil.find('?'), std::string::npos);
                navnSkrevet = navnSkrevet || fil.find("Lukasz Wisniewski") != std::string::npos;
            }
        }
    EXPECT_TRUE(navnSkrevet);
}

TEST_F(BankFilerTest, QuotesInANameAreBlanksInTheCodePageTheFileIsWrittenIn)
{
    // A quote the file's code page lacks is written as an ASCII one, which would end the
    // name's field: it is a blank as those are. One the code page has stays. The name is in
    // the chosen code page in Unitel's formats, always in the Windows one in Bankdata's.
    const char* const typografiske[] = {"“", "”", "„", "‚", "‘", "’"};
    const char* const alle[] = {"“", "”", "„", "‚", "‘", "’", "«", "»", "\"", "'"};
    bool navnSkrevet = false;
    for (const bool oem : {false, true})
        for (const bf::Beskrivelse& b : bf::Formater())
        {
            if (b.skriv == nullptr)
                continue;
            m_afsender.oem = oem;
            // True when the name ends up in the DOS code page. Bankdata is left out because it
            // writes the Windows one even when oem is set, so typographic quotes stay in its file.
            const bool dos = oem && b.format != bf::Format::Bankdata;
            // q is a std::string and not a const char*, so that the comparisons and the std::find
            // below look at the text and not at the address of a literal.
            for (const std::string q : alle)
            {
                SCOPED_TRACE(std::string(b.navn) + (oem ? " (DOS) " : " ") + q);
                const bool ascii = q == "\"" || q == "'";
                const bool mangler = dos && std::find(std::begin(typografiske),
                                                      std::end(typografiske), q)
                                                != std::end(typografiske);
                // What the quote is expected to become. With oem set, “ in a Unitel name gives the
                // same file as a blank would, so "Ole “Bager“ Hansen" is written as "Ole  Bager
                // Hansen" with two blanks on each side of Bager.
                const std::string blivende = ascii || mangler ? " " : q;
                std::vector<CBankLinje> med = m_linjer;
                std::vector<CBankLinje> som = m_linjer;
                for (auto& l : med)
                    l.navn = "Ole " + q + "Bager" + q + " Hansen";
                for (auto& l : som)
                    l.navn = "Ole " + blivende + "Bager" + blivende + " Hansen";
                const std::string fil = bf::Skriv(b.format, med, m_afsender);
                EXPECT_EQ(fil, bf::Skriv(b.format, som, m_afsender));
                navnSkrevet = navnSkrevet || fil.find("Bager") != std::string::npos;
            }
        }
    EXPECT_TRUE(navnSkrevet);

    // The loop above compares two files from the same writer. Here the bytes themselves are
    // stated, for the two formats that quote the name and follow the chosen code page.
    m_afsender.oem = true;
    m_linjer[0].navn = "Ole “Bager” Hansen";
    m_linjer[1].navn = "O’Brien";
    for (const bf::Format f : {bf::Format::Unitel, bf::Format::UnitelGammel})
    {
        const std::string fil = bf::Skriv(f, m_linjer, m_afsender);
        EXPECT_NE(fil.find("\"Ole  Bager  Hansen\""), std::string::npos) << fil;
        EXPECT_NE(fil.find("\"O Brien\""), std::string::npos) << fil;
    }
}

namespace
{

/// The files one format writes for the golden fixture in one code page, each after a
/// line with its name, as SkrivBankFil leaves them in an empty folder.
std::string FilerSomSkrevet(const bf::Beskrivelse& format, bool oem)
{
    // A pay and a pension line of one date with a name that tests quoting, and a small
    // amount of a later date (a second group where the format groups by date).
    const std::vector<CBankLinje> linjer = {
        {CBankLinje::Slags::Loen, "Søren \"Bo\" Ø, jr.", "0101801234", "7", "98765",
         CDateTime(2025, 4, 4), CDateTime(2025, 4, 7), 250.75},
        {CBankLinje::Slags::Pension, "Søren \"Bo\" Ø, jr.", "0101801234", "1551",
         "1234567890", CDateTime(2025, 4, 4), CDateTime(2025, 4, 7), 1234567.89},
        {CBankLinje::Slags::Loen, "Åse Æble-Ærø", "0202802345", "12", "5",
         CDateTime(2025, 5, 28), CDateTime(2025, 5, 29), 0.05}};
    const bf::Afsender afsender{"1234", "0001234567", oem, CDateTime(2025, 4, 1)};
    // A folder of its own for each call, so that the listing below holds only what this call
    // wrote, be it one file or two.
    const testsupport::CTempProgramFolder folder;
    const auto valgt = folder.File(std::string("Overførsel") + format.endelse);
    // EXPECT and not ASSERT, because an ASSERT can only return from a function without a value.
    // After a failed write the text simply lacks the files, and the comparison with the stored
    // copy fails too.
    EXPECT_TRUE(SkrivBankFil(format.format, linjer, afsender, valgt));
    std::vector<std::filesystem::path> filer;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        filer.push_back(entry.path());
    // A directory listing comes in no fixed order. Without the sort the data and definition files
    // could change places from one machine to another and the stored copy would not match.
    std::sort(filer.begin(), filer.end());
    std::string ud;
    for (const auto& fil : filer)
        ud += "--- " + fil.filename().string() + (oem ? " (DOS)" : " (Windows)") + "\n" +
              platform::file::ReadAll(fil).value_or("(ikke læst)");
    return ud;
}

} // namespace

// Every format's files, byte for byte as stored, in both code pages: a format without its
// stored copy fails until MV_SKRIV_GOLDEN=1 writes one.
TEST(BankFiler, EveryFormatsFilesAsStored)
{
    for (const bf::Beskrivelse& format : bf::Formater())
    {
        if (format.skriv == nullptr)
            continue;
        SCOPED_TRACE(format.navn);
        // The format's navn is part of the stored copy's file name, so renaming a format makes the
        // test look for another copy. One copy holds both code pages, Windows first.
        testsupport::CompareWithGolden(std::string("bank-") + format.navn + ".txt",
                                       FilerSomSkrevet(format, false) +
                                           FilerSomSkrevet(format, true));
    }
}

TEST(BankFiler, JyskeFileNames)
{
    struct Case
    {
        const char* valgt;
        const char* data;
        const char* def;
    };
    // A chosen .dat (in either case) or .txt is kept for the data file, and .def replaces it for
    // the definition. Anything else after a dot belongs to the name: "Løn 01.12" becomes "Løn
    // 01.12.dat" and "Løn 01.12.def", not "Løn 01.def".
    const Case cases[] = {{"/t/maj", "/t/maj.dat", "/t/maj.def"},
                          {"/t/maj.DAT", "/t/maj.DAT", "/t/maj.def"},
                          {"/t/maj.txt", "/t/maj.txt", "/t/maj.def"},
                          {"/t/Løn 01.12", "/t/Løn 01.12.dat", "/t/Løn 01.12.def"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.valgt);
        const auto [data, def] = bf::Filnavne(bf::Beskriv(bf::Format::JyskeNetbank), c.valgt);
        EXPECT_EQ(data.string(), c.data);
        EXPECT_EQ(def.string(), c.def);
    }
}

namespace
{

// A row that gives exactly one line when the amount is positive and the account real: company
// 12345678, disposition Monday 7 April 2025, and no pension. The cpr_nr is fixed, so tests that
// store several employees must change it.
CMedarbejderData Raekke(const char* navn, double udbetaling, const char* konto)
{
    CMedarbejderData r;
    r.navn = navn;
    r.cpr_nr = "0101801234";
    r.se_nr = "12345678";
    r.dispdato = CDateTime(2025, 4, 7);
    r.udbetaling = udbetaling;
    r.reg_nr = "7";
    r.bankkonti = konto;
    return r;
}

} // namespace

TEST(BankLinjer, OnlyPositiveAmountsToRealAccountsBecomeLines)
{
    // The first three rows must give nothing: a zero amount, a negative one, and an account of
    // zeros only. The fourth gives a pay line of 100 and, from its kapitalpension, a pension line
    // of 40. Its negative pens becomes no line but is named in the warning.
    std::vector<CMedarbejderData> raekker = {Raekke("Nul", 0.0, "98765"),
                                             Raekke("Minus", -10.0, "98765"),
                                             Raekke("Nuller", 100.0, "0000"),
                                             Raekke("Ok", 100.0, "98765")};
    raekker[3].pens = -100.0;
    raekker[3].pens_reg_nr = "1";
    raekker[3].pens_bankkonti = "555";
    raekker[3].kapitalpension = 40.0;
    raekker[3].kapital_reg_nr = "2";
    raekker[3].kapital_bankkonti = "666";
    const CBankdage bankdage;

    const BankIndsamling med = SamlBankLinjer(raekker, bankdage, true);
    ASSERT_EQ(med.linjer.size(), 2u);
    EXPECT_EQ(med.linjer[0].navn, "Ok");
    EXPECT_EQ(med.linjer[0].overfoersel, CDateTime(2025, 4, 4)); // Friday before Monday
    EXPECT_EQ(med.linjer[1].slags, CBankLinje::Slags::Pension);
    EXPECT_EQ(med.linjer[1].beloeb, 40.0);
    EXPECT_TRUE(med.fejl.empty());
    EXPECT_NE(med.Advarsel().find("Ok: -100,00"), std::string::npos);

    // With pension left out, the pay line is the only one left and the warning is empty. The row
    // "Minus" is still in the input, so a negative payment alone gives no warning.
    const BankIndsamling uden = SamlBankLinjer(raekker, bankdage, false);
    EXPECT_EQ(uden.linjer.size(), 1u);
    EXPECT_TRUE(uden.Advarsel().empty());

    // Every employee whose account cannot go into a file is listed.
    raekker[3].bankkonti = "123456789012";
    raekker[3].pens = 10.0;
    raekker[3].pens_reg_nr = "2";
    raekker[3].pens_bankkonti = "55,5";
    const std::string fejl = SamlBankLinjer(raekker, bankdage, true).fejl;
    EXPECT_NE(fejl.find("Ok: reg.nr. \"7\", konto \"123456789012\""), std::string::npos) << fejl;
    EXPECT_NE(fejl.find("Ok: reg.nr. \"2\", konto \"55,5\""), std::string::npos) << fejl;
    // KontrolKonto answers with a message, or an empty string when the account can be used. Blanks
    // around a number are accepted, blanks inside it are not.
    EXPECT_NE(KontrolKonto("12345", "1", "på skærmen"), "");
    EXPECT_NE(KontrolKonto("12 34", "1234567890", "på skærmen"), "");
    EXPECT_EQ(KontrolKonto(" 1234", "1234567890 ", "på skærmen"), "");
}

TEST(BankLinjer, OnlyDigitsOfTheRightLengthMakeAnAccount)
{
    const struct
    {
        const char* reg;
        const char* konto;
        // Valid means digits only, at most 4 in reg and 10 in konto, after blanks at the ends are
        // ignored. Shorter numbers pass, since the formats pad them. A quote, comma or line break
        // must be refused, as it could end a field or a record in the file.
        bool gyldig;
    } cases[] = {{"7", "98765", true},          {" 1234 ", "1234567890", true},
                 {"12345", "1", false},         {"", "98765", false},
                 {"1,2", "98765", false},       {"12", "98\"765", false},
                 {"12", "12345678901", false},  {"12", "9876A", false},
                 {"12 34", "98765", false},     {"12", "98\n765", false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.reg) + "/" + c.konto);
        EXPECT_EQ(KontoErGyldig(c.reg, c.konto), c.gyldig);
    }
}

TEST(BankLinjer, BankDaysForEveryYear)
{
    const CBankdage b;
    // The Friday after Ascension Day, which is 14 May 2026, is not a bank day. The next two dates
    // are both the fourth Friday after Easter, a Danish holiday in 2023 but abolished from 2024.
    // 14 June 2038 is Whit Monday, from an Easter as late as 25 April.
    EXPECT_FALSE(b.IsBankDay(CDateTime(2026, 5, 15)));
    EXPECT_FALSE(b.IsBankDay(CDateTime(2023, 5, 5)));
    EXPECT_TRUE(b.IsBankDay(CDateTime(2024, 4, 26)));
    EXPECT_FALSE(b.IsBankDay(CDateTime(2038, 6, 14)));
    // Ascension Day is 29 May in 2025, and the 30th and 31st are the Friday after and a Saturday,
    // which leaves the 28th. In 2030 it is 30 May, which leaves the 29th. In 2035 Easter Sunday is
    // 25 March, so the days from Maundy Thursday the 22nd to Easter Monday the 26th are skipped.
    EXPECT_EQ(b.GetLastBankDayOfMonth(CDateTime(2025, 5, 2)), CDateTime(2025, 5, 28));
    EXPECT_EQ(b.GetLastBankDayOfMonth(CDateTime(2030, 5, 2)), CDateTime(2030, 5, 29));
    EXPECT_EQ(b.GetPreviousBankDay(CDateTime(2035, 3, 27)), CDateTime(2035, 3, 21));
}

namespace
{

// Gives each test a database with an empty employee table. The base class's SetUp must run first,
// before the table is created in m_db.
class BankOverfoerselTest : public testsupport::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        CMedarbejdereTabel tabel(&m_db);
        ASSERT_EQ(tabel.CreateTable(), 1);
    }

    // Takes the row by value, so the caller can go on changing its own copy and store it again as
    // another row. A failed ASSERT here leaves only this function; the test goes on, but is marked
    // as failed.
    void Gem(CMedarbejderData r)
    {
        CMedarbejdereTabel tabel(&m_db);
        ASSERT_TRUE(tabel.Save(r, true));
    }
};

} // namespace

TEST_F(BankOverfoerselTest, DatesNewestFirstWithPensionFlagsAndRowsOfTheMarkedDates)
{
    auto a = Raekke("A", 100.0, "1");
    Gem(a);
    // B has the later date and an amp amount, so its date must come first and carry the pension
    // flag. C belongs to another company but shares A's date, so it would show up in the rows read
    // for 7 April if the company were not part of the search.
    auto b = Raekke("B", 200.0, "2");
    b.cpr_nr = "0202802345";
    b.dispdato = CDateTime(2025, 5, 7);
    b.amp = 50.0;
    Gem(b);
    auto c = Raekke("C", 300.0, "3");
    c.cpr_nr = "0303803456";
    c.se_nr = "87654321";
    Gem(c);

    CBankOverfoersel overfoersel(&m_db);
    const auto datoer = overfoersel.LaesDatoer("12345678");
    ASSERT_TRUE(datoer.has_value());
    ASSERT_EQ(datoer->size(), 2u);
    EXPECT_EQ((*datoer)[0].dato, CDateTime(2025, 5, 7));
    EXPECT_TRUE((*datoer)[0].harPension);
    EXPECT_FALSE((*datoer)[1].harPension);

    const auto raekker = overfoersel.LaesRaekker("12345678", {CDateTime(2025, 4, 7)});
    ASSERT_TRUE(raekker.has_value());
    ASSERT_EQ(raekker->size(), 1u);
    EXPECT_EQ((*raekker)[0].navn, "A");
    // No marked dates is an ordinary answer with no rows, not a read error: the result has a value
    // and it is empty.
    EXPECT_EQ(overfoersel.LaesRaekker("12345678", {})->size(), 0u);
}

TEST_F(BankOverfoerselTest, RowsCarryWhatTheTransferUsesAndACurrentRowAsRecalculated)
{
    testsupport::CFakeServices services;
    auto lukket = Raekke("Lukket", 100.0, "1");
    lukket.startdato = CDateTime(2025, 3, 1);
    lukket.slutdato = CDateTime(2025, 3, 31);
    // Four different amounts to four different accounts, so that each gives a line of its own and
    // a mix-up between amount and account shows in the comparison below.
    lukket.pens = 25.5;
    lukket.pens_reg_nr = "2";
    lukket.pens_bankkonti = "22";
    lukket.kapitalpension = 30.25;
    lukket.kapital_reg_nr = "3";
    lukket.kapital_bankkonti = "33";
    lukket.amp = 40.75;
    lukket.amp_reg_nr = "4";
    lukket.amp_bankkonti = "44";
    Gem(lukket);
    auto nu = lukket;
    nu.navn = "Nu";
    nu.cpr_nr = "0202802345";
    nu.nyeste = true;
    Gem(nu);

    CBankOverfoersel overfoersel(&m_db);
    const auto raekker = overfoersel.LaesRaekker("12345678", {CDateTime(2025, 4, 7)});
    ASSERT_TRUE(raekker.has_value());
    std::vector<CMedarbejderData> hele;
    CMedarbejdereTabel tabel(&m_db);
    // The complete rows, read through the table class, are the yardstick: lines made from the rows
    // LaesRaekker gives must equal lines made from these. The rows are paired by index, and the
    // cpr_nr check shows at once if the two reads differ in order.
    ASSERT_TRUE(tabel.ReadAll(tabel.TableSql("select * from %s order by dispdato"), {}, hele));
    ASSERT_EQ(raekker->size(), hele.size());
    for (std::size_t i = 0; i < hele.size(); ++i)
    {
        const CMedarbejderData& r = (*raekker)[i];
        const CMedarbejderData& h = hele[i];
        SCOPED_TRACE(h.navn);
        EXPECT_EQ(r.cpr_nr, h.cpr_nr);
        EXPECT_EQ(r.startdato, h.startdato);
        EXPECT_EQ(r.slutdato, h.slutdato);
        EXPECT_EQ(r.udbetaling, h.udbetaling);
        const BankIndsamling a = SamlBankLinjer({r}, CBankdage(), true);
        const BankIndsamling b = SamlBankLinjer({h}, CBankdage(), true);
        ASSERT_EQ(a.linjer.size(), 4u);
        ASSERT_EQ(a.linjer.size(), b.linjer.size());
        for (std::size_t k = 0; k < a.linjer.size(); ++k)
        {
            EXPECT_EQ(a.linjer[k].navn, b.linjer[k].navn);
            EXPECT_EQ(a.linjer[k].regNr, b.linjer[k].regNr);
            EXPECT_EQ(a.linjer[k].konto, b.linjer[k].konto);
            EXPECT_EQ(a.linjer[k].beloeb, b.linjer[k].beloeb);
            EXPECT_EQ(a.linjer[k].disp, b.linjer[k].disp);
        }
        // Only the current row is recalculated, so its stored 100.0 is replaced by the sum from
        // the fake calculation. The closed row keeps what was stored.
        EXPECT_EQ(r.udbetaling, r.nyeste ? testsupport::CFakeLoenBeregning::kComputedUdbetaling
                                         : 100.0);
    }

    // Two current rows of one employee (a file without the index that keeps them apart):
    // each is still read as it stands.
    testsupport::DropCurrentRowIndex(m_db);
    auto igen = nu;
    igen.navn = "Nu igen";
    igen.udbetaling = 7.0;
    Gem(igen);
    const auto begge = overfoersel.LaesRaekker("12345678", {CDateTime(2025, 4, 7)});
    ASSERT_TRUE(begge.has_value());
    ASSERT_EQ(begge->size(), 3u);
    std::vector<std::string> navne;
    for (const auto& r : *begge)
        navne.push_back(r.navn);
    std::sort(navne.begin(), navne.end());
    EXPECT_EQ(navne, (std::vector<std::string>{"Lukket", "Nu", "Nu igen"}));
}

TEST_F(BankOverfoerselTest, AReadErrorMidwayGivesNoRowsRatherThanPartOfThem)
{
    // Two current rows of the same run; the second cannot be read.
    for (const char* cpr : {"0101801234", "0202802345"})
    {
        auto r = Raekke("A", 100.0, "1");
        r.cpr_nr = cpr;
        r.nyeste = true;
        r.startdato = CDateTime(2025, 3, 1);
        r.slutdato = CDateTime(2025, 3, 31);
        Gem(r);
    }
    // Applies until the end of the test, so both reads meet it. The first employee can be read,
    // yet neither call may return a partial answer: a file made from it would leave out an
    // employee unnoticed.
    testsupport::CLaesefejlFor fejl("0202802345");
    CBankOverfoersel overfoersel(&m_db);
    EXPECT_FALSE(overfoersel.LaesDatoer("12345678").has_value());
    EXPECT_FALSE(overfoersel.LaesRaekker("12345678", {CDateTime(2025, 4, 7)}).has_value());
}

TEST_F(BankOverfoerselTest, ChoicesArePaddedAndTheFileIsWholeOrAbsent)
{
    CFirmaData firma;
    BankValg valg{"12", "123456789012", std::string(80, 'x'), true, bf::Format::Sdc, false};
    // The first argument is the choices as shown and the second as they are now; what differs is
    // written to firma. The regnr is padded to 4 digits, the account cut to 10 and the signature
    // to 70 characters. 5 is the number stored for Format::Sdc.
    RetBankValg(BankValgAf(firma), valg, firma);
    EXPECT_EQ(firma.regnr, "0012");
    EXPECT_EQ(firma.konto, "1234567890");
    EXPECT_EQ(firma.underskrift.size(), 70u);
    EXPECT_EQ(firma.bankeksport, 5);
    // Choices left as shown set nothing, whatever the row holds.
    CFirmaData uroert;
    RetBankValg(valg, valg, uroert);
    EXPECT_EQ(uroert.regnr, "");
    EXPECT_EQ(uroert.underskrift, "");
    EXPECT_EQ(uroert.bankeksport, CFirmaData().bankeksport);

    const bf::Afsender afsender{"1234", "0001234567", false, CDateTime(2025, 4, 1)};
    const auto maj = m_folder.File("maj");
    // No lines still gives both files, so the empty list keeps the checks on the files themselves
    // and not on their contents.
    ASSERT_TRUE(SkrivBankFil(bf::Format::JyskeNetbank, {}, afsender, maj));
    EXPECT_TRUE(std::filesystem::exists(m_folder.File("maj.dat")));
    EXPECT_TRUE(std::filesystem::exists(m_folder.File("maj.def")));
    // A folder in the way of the definition file: neither file stays.
    std::filesystem::create_directory(m_folder.File("jun.def"));
    EXPECT_FALSE(SkrivBankFil(bf::Format::JyskeNetbank, {}, afsender, m_folder.File("jun")));
    EXPECT_FALSE(std::filesystem::exists(m_folder.File("jun.dat")));
    EXPECT_FALSE(SkrivBankFil(bf::Format::Sdc, {}, afsender, m_folder.File("ingen/x")));
    // The letter is printed: it has no file.
    EXPECT_FALSE(SkrivBankFil(bf::Format::Brev, {}, afsender, m_folder.File("brev")));
    EXPECT_FALSE(std::filesystem::exists(m_folder.File("brev")));
}

namespace
{

using BankRaekkerTest = testsupport::PeriodeTest;

} // namespace

TEST_F(BankRaekkerTest, AnEmployeeWhoseRowCannotBeReadIsLeftOutAndNamedWithTheCause)
{
    // Three current employees, each row recalculated when read.
    const Loenperiode jan = testsupport::Periode(2024, 1, 1, 2024, 1, 31);
    GemMedSkattekort({"0101010001", "0101010002", "0101010003"}, jan);
    CBankOverfoersel overfoersel(&m_db);
    // Sorted, because the test is about who is included and not about the order they come in.
    const auto cprNumre = [](const std::vector<CMedarbejderData>& raekker) {
        std::vector<std::string> cpr;
        for (const CMedarbejderData& r : raekker)
            cpr.push_back(r.cpr_nr);
        std::sort(cpr.begin(), cpr.end());
        return cpr;
    };
    for (const char* tabel : {"Tillaeg_fradrag", "MedarbejdereExtra"})
    {
        SCOPED_TRACE(tabel);
        // Made anew in each round, so the failure for one table has ended before the next is
        // planned. It strikes only employee 0101010002; the other two must still be read.
        platform::db::CPlannedStepFailure fejl({tabel, "0101010002", SQLITE_IOERR});
        std::string ikkeMed;
        const auto raekker = overfoersel.LaesRaekker(testsupport::kSeA, {jan.disp}, &ikkeMed);
        // Shows that the planned failure was really met, so that the result below comes from it.
        EXPECT_GT(platform::db::FailedSteps(), 0);
        ASSERT_TRUE(raekker.has_value());
        EXPECT_EQ(cprNumre(*raekker), (std::vector<std::string>{"0101010001", "0101010003"}));
        // The number is written as 01 01 01-0002, followed by the name, and the cause is the text
        // for SQLITE_IOERR. A failure with another code would need another text here.
        EXPECT_EQ(ikkeMed, "\n\nIkke med, fordi deres oplysninger ikke kunne læses (de skal "
                           "betales på anden måde):\n01 01 01-0002  Søren Ærø\n\nÅrsag:\n"
                           "Disken med databasen meldte en fejl. Kontrollér disken eller "
                           "netværksforbindelsen, og prøv igen.");
        // A caller that cannot name them gets no rows at all.
        EXPECT_FALSE(overfoersel.LaesRaekker(testsupport::kSeA, {jan.disp}).has_value());
    }
    // The failures were reported through the return value and ikkeMed, not as messages on the
    // screen. With no failure planned any more, the same read gives all three and leaves ikkeMed
    // empty.
    EXPECT_TRUE(m_messages.Shown().empty());
    std::string ikkeMed;
    const auto hele = overfoersel.LaesRaekker(testsupport::kSeA, {jan.disp}, &ikkeMed);
    ASSERT_TRUE(hele.has_value());
    EXPECT_EQ(hele->size(), 3u);
    EXPECT_TRUE(ikkeMed.empty());
}

TEST_F(BankOverfoerselTest, TheTabTakesNoRowsOfAnotherCompanyGivenItsNumberMeanwhile)
{
    CVirksomhedsdataTabel firmaer(&m_db);
    ASSERT_EQ(firmaer.CreateTable(), 1);
    CFirmaData bageren;
    bageren.se_nr = "12345678";
    bageren.navn = "Bageren";
    ASSERT_EQ(firmaer.Write(bageren, true), 1);
    Gem(Raekke("A", 100.0, "0000123456"));
    CFirmaData laest;
    VistFirma vist;
    // vist keeps which company was read and goes into the request, so that Saml can tell later
    // whether the number still belongs to that company.
    ASSERT_TRUE(firmaer.ReadBySeNr("12345678", &laest, &vist));
    const CBankOverfoersel::Anmodning anmodning{
        "12345678", {CDateTime(2025, 4, 7)}, "1234", "0001234567", false, vist};
    CBankOverfoersel overfoersel(&m_db);
    BankIndsamling ud;
    EXPECT_TRUE(overfoersel.Saml(anmodning, CBankdage(), kIngenFil, ud));
    EXPECT_EQ(ud.linjer.size(), 1u);

    // Another workstation gives the company a new number and its old one to another company.
    {
        // Plain SQL stands in for another workstation. The update needs no condition since only
        // one company is stored, and it comes first so that the number is free for the insert. The
        // employee row still has 12345678, so a search by number alone would find it for the wrong
        // company.
        const platform::db::CAendring anden("den anden arbejdsstation", platform::db::kUdenSkaerm);
        m_db.GetDatabase().Execute("update Virksomhedsdata set se_nr = '87654321'", {});
        m_db.GetDatabase().Execute(
            "insert into Virksomhedsdata (se_nr, navn) values ('12345678', 'Slagteren')", {});
    }
    m_messages.Expect("Virksomheden findes ikke længere i databasen");
    EXPECT_FALSE(overfoersel.Saml(anmodning, CBankdage(), kIngenFil, ud));
    EXPECT_TRUE(m_messages.AllShown());
    // ud held one line from the first call. It must be emptied when the request is refused, so
    // that a caller cannot go on with the earlier lines.
    EXPECT_TRUE(ud.linjer.empty());
}
