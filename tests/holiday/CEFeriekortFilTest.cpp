/*
 * Tests the holiday card files end to end: each test fills a fresh database, runs a generator or
 * the view's run on it, and compares the file, the messages shown and the stored cards with values
 * worked out by hand. The fixture seeds one company. Its helpers add a pay row with the employee's
 * holiday scheme, ledger rows and the company's MO code, and hand the generators a fixed clock and
 * run number so that the output can be repeated. Seeding comes first, then a planned failure where
 * there is one, then the expected messages, and last the run. A false return is checked together
 * with the absence of the file, and a run that finds nobody to report can still succeed with an
 * empty file.
 */
#include "holiday/CEFeriekortFil.h"
#include "holiday/CEFeriekortKoersel.h"
#include "holiday/CEFeriekortKortFil.h"
#include "holiday/CEFeriekortMaanedXml.h"
#include "holiday/CEFeriekortRedigering.h"

#include "holiday/CFerieregnskabTabel.h"

#include "data/CSettings.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "employees/CTillaegFradragTabel.h"
#include "statistics/CStatistikTabel.h"

#include "data/CMedarbejdereExtraData.h"
#include "data/CMedarbejdereExtraTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "data/MedarbejdereTestSupport.h"
#include "data/Numre.h"
#include "holiday/EFeriekortSkema.h"
#include "holiday/FerieTestSupport.h"
#include "platform/db/StepFailure.h"
#include "common/TabelLaesefejl.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <functional>
#include <sstream>

using platform::CDateTime;
using testsupport::kCpr;
using testsupport::kSeA;
using testsupport::kSeB;

namespace
{

// Binary mode keeps the byte order mark and line endings as written, which the byte-for-byte
// comparison needs. A file that cannot be opened gives an empty string, just like an empty file,
// so tests for a file's absence ask the file system instead.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The base class brings the database, the temporary folder and the message recorder that the tests
// use as m_db, m_folder and m_messages. GoogleTest builds a new fixture for each test, so no rows
// or messages carry over from one test to the next.
class EFeriekortFilTest : public testsupport::DatabaseTest
{
protected:
    EFeriekortFilTest()
        : m_medarbejdere(&m_db), m_extra(&m_db), m_regnskab(&m_db), m_kort(&m_db),
          m_tillaeg(&m_db)
    {
        // The tables must exist before a helper writes to them, so they are created here rather
        // than in each test.
        m_medarbejdere.CreateTable();
        m_extra.CreateTable();
        m_regnskab.CreateTable();
        m_kort.CreateTable();
        m_tillaeg.CreateTable();
        m_settings.SetDefaults();
        // The ampersand in the name makes the files prove that they escape text. The first address
        // line is left unset on purpose: the rest card test expects a substitute text there.
        CFirmaData firma = testsupport::MakeFirma(kSeA, "Bager & Søn");
        firma.cvr_nr = "12345678";
        firma.adresse2 = "Gade 1";
        firma.postnr_by = "5000 Odense C";
        testsupport::AddFirma(m_db, firma);
    }

    // Stores what the generators need to find an employee: a pay row ending on slut, and an extra
    // row carrying the scheme name. With ansat false the employment date stays empty, which one
    // test uses to stop a run. A failed ASSERT in here leaves only the helper, and the calling
    // test goes on.
    void AddEmployee(const std::string& ordning, const CDateTime& slut,
                     const std::string& cpr = kCpr, bool ansat = true)
    {
        // The true marks an open pay row. The test of the S&H and free choice balances passes
        // false to get a closed row whose amounts are read as stored.
        CMedarbejderData m = testsupport::MakeMedarbejder(kSeA, cpr, true, slut);
        m.ansatdato = ansat ? CDateTime(2010, 1, 1) : CDateTime();
        m.adresse2 = "Vej 2";
        m.postnr_by = "8000 Aarhus C";
        m.reg_nr = "1234";
        m.bankkonti = "567890";
        m.afloen_form = 1;
        // These two make up the accrued holiday pay: 1000 in this period and 2000 before it, so
        // 3000 kr in the monthly file's accrual.
        m.bogf_ferie = 1000;
        m.feriepes_til_dato_sidste_periode = 2000;
        ASSERT_TRUE(m_medarbejdere.Save(m, true));
        // The extra row is filled from the pay row just saved, so the two agree on whom they
        // belong to. The scheme is set afterwards, as it does not come from the pay row.
        CMedarbejdereExtraData extra;
        extra.SetFromMedarbejder(m);
        extra.feriepengeUdbetaler = ordning;
        ASSERT_TRUE(m_extra.Save(extra, true));
    }

    // A ledger row holds the balance left at that time, not the movement. Rows of 25 and then 20
    // days for the same year therefore mean that 5 days were used, and the first row of a year
    // serves as the starting point for the next.
    void AddLedger(double dage, double godtg, const CDateTime& tid, int aar = 2018,
                   const std::string& cpr = kCpr)
    {
        CFerieregnskabData r;
        r.cpr_nr = cpr;
        r.se_nr = kSeA;
        r.aar = aar;
        r.dage = dage;
        r.godtg = godtg;
        r.tid = tid;
        ASSERT_EQ(m_regnskab.WriteRow(r, true), 1);
    }

    /// The company's MO code, without which the view's runs make no file.
    void GiveMoKode()
    {
        // Reads the whole company row before changing one field, because Write stores the whole
        // record: a blank one would wipe the name and CVR number that the files require.
        CVirksomhedsdataTabel firmaer(&m_db);
        CFirmaData firma;
        ASSERT_TRUE(firmaer.ReadBySeNr(kSeA, &firma));
        firma.mo_kode = "1234";
        ASSERT_EQ(firmaer.Write(firma, false), 1);
    }

    // The fixed time and number show up in the file: 2 April 2018 at 10:11:12 followed by 42 gives
    // the run ID 2018040210111242. With the real clock the byte-for-byte comparison could not
    // hold.
    static EFeriekortKilder Fixed()
    {
        return {[] { return CDateTime(2018, 4, 2, 10, 11, 12); }, [] { return 42; }};
    }

    /// The monthly file of March 2018 by period end, checked against the schema and read
    /// back; ingen tells whether it holds no employee.
    std::string MarchFile(bool& ingen)
    {
        // The checks here are EXPECT and not ASSERT because GoogleTest's ASSERT macros can only be
        // used in functions returning void. A failed run is therefore recorded, and the text
        // returned may then be empty.
        const auto file = m_folder.File("maaned.xml");
        CEFeriekortFil fil(&m_db, Fixed());
        std::string missing;
        EXPECT_TRUE(fil.CreateMonthlyFile(file.string(), kSeA, CDateTime(2018, 3, 1),
                                          CDateTime(2018, 3, 31), "FH2", 1, missing, ingen));
        EXPECT_TRUE(missing.empty());
        EXPECT_TRUE(ValidatesAgainstSchema(file.string()));
        return ReadFile(file);
    }

    /// The text of the first element of that name from the position on.
    static std::string Value(const std::string& doc, const std::string& name,
                             std::size_t from = 0)
    {
        // A plain text search, so the name must match a tag without attributes. An element that is
        // absent gives "(mangler)", which tells it apart from one that is present but empty and
        // gives an empty string. With from set to the start of a card, the first match after that
        // point is returned, so repeated elements can be read card by card.
        const std::string open = "<" + name + ">";
        const auto start = doc.find(open, from);
        if (start == std::string::npos)
            return "(mangler)";
        const auto end = doc.find("</" + name + ">", start);
        return doc.substr(start + open.size(), end - start - open.size());
    }

    // Each table holds a pointer to the base class's database. Base classes are built before
    // members and destroyed after them, so the pointer stays valid for as long as the tables
    // exist.
    CMedarbejdereTabel m_medarbejdere;
    CMedarbejdereExtraTabel m_extra;
    CFerieregnskabTabel m_regnskab;
    CEFeriekortTabel m_kort;
    CTillaegFradragTabel m_tillaeg;
    // Needed by the yearly file, the view's run and the card dialog; the monthly and rest files
    // are made without it.
    CSettings m_settings;
};

// Pins the complete monthly file, so a change in element order, number format or escaping fails
// here even where the schema would still accept the file. The ledger rows are placed around both
// ends of March to fix which ones count as write-downs of the period.
TEST_F(EFeriekortFilTest, MonthlyFileByteForByte)
{
    AddEmployee("acf", CDateTime(2018, 3, 31));
    // Dated before the period, so it is no write-down itself, but it gives the balance the first
    // March row is measured from: 25 - 20 = 5 days and 6000 - 4800 = 1200 kr.
    AddLedger(25, 6000, CDateTime(2018, 1, 5));
    AddLedger(20, 4800, CDateTime(2018, 3, 10, 9, 0));
    // One minute before midnight on the last date: the period must include the whole of its last
    // day, not stop where that day begins.
    AddLedger(18, 4320, CDateTime(2018, 3, 31, 23, 59));
    AddLedger(17, 4080, CDateTime(2018, 4, 1));

    const auto file = m_folder.File("maaned.xml");
    CEFeriekortFil fil(&m_db, Fixed());
    std::string missing;
    // Starts out as the opposite of the expected answer, so the check below fails if the run never
    // sets it.
    bool ingen = true;
    ASSERT_TRUE(fil.CreateMonthlyFile(file.string(), kSeA, CDateTime(2018, 3, 1),
                                      CDateTime(2018, 3, 31), "FH2", 1, missing, ingen));
    EXPECT_FALSE(ingen);
    EXPECT_TRUE(missing.empty());

    // Built by hand from the layout: one accrual (March, 3 × 2,08 days, 2.000 + 1.000 kr)
    // and the two write-downs stamped in March; the row of 1 April is left out.
    const std::string udbetaling1 =
        "<Udbetaling><Udbetalingsformaal>UDB1</Udbetalingsformaal>"
        "<Foerste_Feriedag>2018-03-01</Foerste_Feriedag>"
        "<Perioden_udbetalt_Dage>5,00</Perioden_udbetalt_Dage>"
        "<Perioden_udbetalt_Beloeb>1200,00</Perioden_udbetalt_Beloeb></Udbetaling>";
    // The second write-down is measured from the first, not from the January balance: 20 - 18 = 2
    // days and 4800 - 4320 = 480 kr. Both carry the first day of the period as first holiday day,
    // not the date of their ledger row.
    const std::string udbetaling2 =
        "<Udbetaling><Udbetalingsformaal>UDB1</Udbetalingsformaal>"
        "<Foerste_Feriedag>2018-03-01</Foerste_Feriedag>"
        "<Perioden_udbetalt_Dage>2,00</Perioden_udbetalt_Dage>"
        "<Perioden_udbetalt_Beloeb>480,00</Perioden_udbetalt_Beloeb></Udbetaling>";
    // The file starts with a UTF-8 byte order mark, has no line breaks and writes amounts with two
    // decimals and a comma. The closing balance of 18,00 days and 4320,00 kr is that of the last
    // March ledger row; it takes the place of the accrual's own balance, which is checked further
    // down.
    const std::string expected =
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?><Indberetninger><Hoved>"
        "<Identifikation><Transaktion>Optjening/Nedskrivning</Transaktion>"
        "<Modtager>ACF</Modtager><ACF_Version>1.5</ACF_Version>"
        "<Indberetningstype>Prod</Indberetningstype><Dannet_dato>2018-04-02</Dannet_dato>"
        "<Dannet_klokken>10:11:12</Dannet_klokken><Koersels_ID>2018040210111242</Koersels_ID>"
        "<Reference1></Reference1><Indberetter><Indberetter_Type>Medlemsvirksomhed"
        "</Indberetter_Type><Indberetter_Navn>Bager &amp; Søn</Indberetter_Navn>"
        "<Indberetter_CVRnr>12345678</Indberetter_CVRnr><Indberetter_SEnr>11111111"
        "</Indberetter_SEnr><Indberetter_Kontaktperson></Indberetter_Kontaktperson>"
        "<Reference2></Reference2></Indberetter><System><Genereret_Af>Mirvandtal"
        "</Genereret_Af><Version>2018</Version><UDBID>19570001</UDBID><SYSID>0001</SYSID>"
        "<OPDATO>2018-01-01</OPDATO></System></Identifikation></Hoved><Data><Indberetning>"
        "<Ident><Virksomheds_Navn>Bager &amp; Søn</Virksomheds_Navn>"
        "<Virksomheds_CVRnr>12345678</Virksomheds_CVRnr><Virksomheds_SEnr>11111111"
        "</Virksomheds_SEnr><Reference3></Reference3><MOFO_kode></MOFO_kode>"
        "<Loenperiode_Fra>2018-03-01</Loenperiode_Fra><Loenperiode_Til>2018-03-31"
        "</Loenperiode_Til></Ident><Loenmodtagere><Loenmodtager><Navn>Søren Ærø</Navn>"
        "<Medarbejdernummer>0101801235</Medarbejdernummer><CPR_nummer>0101801235"
        "</CPR_nummer><Tiltraadt_dato>2010-01-01</Tiltraadt_dato><Fratraadt_dato>"
        "</Fratraadt_dato><MOFO_kode></MOFO_kode><Reference4></Reference4><Bevaegelser>"
        "<Bevaegelse><Optjeningsaar>2018</Optjeningsaar><Valuta>DKK</Valuta><Udbetalinger>" +
        udbetaling1 + udbetaling2 +
        "</Udbetalinger><Saldo_overfoert_Dage>0,00</Saldo_overfoert_Dage>"
        "<Saldo_overfoert_Beloeb>0,00</Saldo_overfoert_Beloeb>"
        "<Feriesaldo_Dage>18,00</Feriesaldo_Dage><Feriesaldo_Beloeb>4320,00"
        "</Feriesaldo_Beloeb><Netto_til_ferie_ialt_Dage>18,00</Netto_til_ferie_ialt_Dage>"
        "<Netto_til_ferie_ialt_Beloeb>4320,00</Netto_til_ferie_ialt_Beloeb>"
        "<Netto_til_ferie_ialt_overfoert_Dage>0,00</Netto_til_ferie_ialt_overfoert_Dage>"
        "<Netto_til_ferie_ialt_overfoert_Beloeb>0,00</Netto_til_ferie_ialt_overfoert_Beloeb>"
        "<FH_kode>FH0</FH_kode><SHsaldo_Netto_Beloeb>0,00</SHsaldo_Netto_Beloeb>"
        "<SHsaldo_Brutto_Beloeb>0,00</SHsaldo_Brutto_Beloeb>"
        "<Feriefridagssaldo_Netto_Beloeb>0,00</Feriefridagssaldo_Netto_Beloeb>"
        "<Feriefridagssaldo_Brutto_Beloeb>0,00</Feriefridagssaldo_Brutto_Beloeb>"
        "<Fritvalgssaldo_Netto_Beloeb>0,00</Fritvalgssaldo_Netto_Beloeb>"
        "<Fritvalgssaldo_Brutto_Beloeb>0,00</Fritvalgssaldo_Brutto_Beloeb></Bevaegelse>"
        "</Bevaegelser></Loenmodtager></Loenmodtagere></Indberetning></Data>"
        "</Indberetninger>";
    EXPECT_EQ(ReadFile(file), expected);
    EXPECT_TRUE(ValidatesAgainstSchema(file.string()));

    // The accrual alone holds 3 × 2,08 days and the booked holiday pay to date.
    const auto& b = fil.Loenmodtagere()[0].bevaegelser[0];
    // Days are compared with a tolerance because 2.08 has no exact binary form, so three times it
    // may miss 6.24 by a rounding error. The amount is a sum of whole numbers that a double holds
    // exactly, so it can be compared for equality.
    EXPECT_NEAR(b.saldoDage, 6.24, 1e-9);
    EXPECT_EQ(b.saldoBeloeb, 3000.0);
}

// The four balances differ from one another, so swapping net and gross, or S&H and free choice,
// cannot go unnoticed. There are no ledger rows here, so nothing replaces the accrual's balance of
// 3 × 2.08 = 6.24 days and 3000 kr.
TEST_F(EFeriekortFilTest, MonthlyFileCarriesTheShAndFreeChoiceBalancesNetAndGross)
{
    // A closed March row (read as stored) with four different balances:
    // S&H gross 1,500 + 87.50 - 300 taxed = 1,287.50; S&H net 180 + 420.25 - 100 paid = 500.25;
    // free choice gross 2,400 + 64.10 = 2,464.10; free choice net 731.60.
    CMedarbejderData m = testsupport::MakeMedarbejder(kSeA, kCpr, false, CDateTime(2018, 3, 31));
    m.ansatdato = CDateTime(2010, 1, 1);
    m.afloen_form = 1;
    m.bogf_ferie = 1000;
    m.feriepes_til_dato_sidste_periode = 2000;
    // Gross S&H adds the period's amount to the amount before it and subtracts what was moved to
    // taxation. The net balance below gains the 180 taxed in the period and loses the 100 paid
    // out.
    m.sh_til_dato_sidste_periode = 1500;
    m.sh = 87.50;
    m.sh_til_beskat = 300;
    m.sh_beskat = 180;
    m.sh_beskat_til_dato_sidste_periode = 420.25;
    m.sh_beskat_til_udbetaling = 100;
    m.fv_til_dato_sidste_periode = 2400;
    m.fv = 64.10;
    m.fv_beskat_til_dato_sidste_periode = 731.60;
    ASSERT_TRUE(m_medarbejdere.Save(m, true));
    CMedarbejdereExtraData extra;
    extra.SetFromMedarbejder(m);
    extra.feriepengeUdbetaler = "acf";
    ASSERT_TRUE(m_extra.Save(extra, true));

    bool ingen = true;
    const std::string doc = MarchFile(ingen);
    EXPECT_FALSE(ingen);
    // The search text includes the closing bracket, so it passes over the enclosing Bevaegelser
    // element, whose name begins with the same letters.
    const auto start = doc.find("<Bevaegelse>");
    // This finds where the closing tag begins. The tag is 13 characters long, and that is what the
    // comparison below adds to take it into the slice.
    const auto end = doc.find("</Bevaegelse>");
    ASSERT_NE(start, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    // The accrual alone: its balances stand in the block.
    EXPECT_EQ(doc.substr(start, end + 13 - start),
              "<Bevaegelse><Optjeningsaar>2018</Optjeningsaar><Valuta>DKK</Valuta>"
              "<Udbetalinger></Udbetalinger><Saldo_overfoert_Dage>0,00</Saldo_overfoert_Dage>"
              "<Saldo_overfoert_Beloeb>0,00</Saldo_overfoert_Beloeb>"
              "<Feriesaldo_Dage>6,24</Feriesaldo_Dage><Feriesaldo_Beloeb>3000,00"
              "</Feriesaldo_Beloeb><Netto_til_ferie_ialt_Dage>6,24</Netto_til_ferie_ialt_Dage>"
              "<Netto_til_ferie_ialt_Beloeb>3000,00</Netto_til_ferie_ialt_Beloeb>"
              "<Netto_til_ferie_ialt_overfoert_Dage>0,00</Netto_til_ferie_ialt_overfoert_Dage>"
              "<Netto_til_ferie_ialt_overfoert_Beloeb>0,00"
              "</Netto_til_ferie_ialt_overfoert_Beloeb><FH_kode>FH0</FH_kode>"
              "<SHsaldo_Netto_Beloeb>500,25</SHsaldo_Netto_Beloeb>"
              "<SHsaldo_Brutto_Beloeb>1287,50</SHsaldo_Brutto_Beloeb>"
              "<Feriefridagssaldo_Netto_Beloeb>0,00</Feriefridagssaldo_Netto_Beloeb>"
              "<Feriefridagssaldo_Brutto_Beloeb>0,00</Feriefridagssaldo_Brutto_Beloeb>"
              "<Fritvalgssaldo_Netto_Beloeb>731,60</Fritvalgssaldo_Netto_Beloeb>"
              "<Fritvalgssaldo_Brutto_Beloeb>2464,10</Fritvalgssaldo_Brutto_Beloeb>"
              "</Bevaegelse>");
    // Nothing more after the first block: a pay row without write-downs gives one movement and no
    // second one for the ledger.
    EXPECT_EQ(doc.find("<Bevaegelse>", end), std::string::npos);
}

// The scheme name is compared with regard to case. A period without matching employees is no
// failure: the run returns true, sets ingen and writes a valid file with an empty employee list. A
// caller must therefore look at ingen as well as at the result.
TEST_F(EFeriekortFilTest, OtherSchemesAndOtherYearsAreLeftOut)
{
    // "ACF" in capitals is not ACF: the pay row and the write-down both stay out.
    AddEmployee("ACF", CDateTime(2018, 3, 31));
    AddLedger(25, 6000, CDateTime(2018, 1, 5));
    AddLedger(20, 4800, CDateTime(2018, 3, 10));
    const auto file = m_folder.File("tom.xml");
    CEFeriekortFil fil(&m_db, Fixed());
    std::string missing;
    bool ingen = false;
    ASSERT_TRUE(fil.CreateMonthlyFile(file.string(), kSeA, CDateTime(2018, 3, 1),
                                      CDateTime(2018, 3, 31), "FH2", 1, missing, ingen));
    EXPECT_TRUE(ingen);
    EXPECT_NE(ReadFile(file).find("<Loenmodtagere></Loenmodtagere>"), std::string::npos);
    EXPECT_TRUE(ValidatesAgainstSchema(file.string()));
}

TEST_F(EFeriekortFilTest, ControlCharactersInANameKeepTheFileWellFormed)
{
    AddEmployee("acf", CDateTime(2018, 3, 31));
    // The row is read back and updated, not inserted anew, so the employee keeps a single pay row
    // and only the name changes.
    CMedarbejderData m;
    ASSERT_TRUE(m_medarbejdere.ReadCurrent(kSeA, kCpr, m));
    m.navn = "Søren\r\nÆrø\x01";
    ASSERT_TRUE(m_medarbejdere.Save(m, false));
    bool ingen = true;
    const std::string doc = MarchFile(ingen);
    // Each control character becomes one space, so the carriage return and line feed leave two
    // spaces in the middle and the last one leaves a space at the end. The text is not shortened
    // or trimmed.
    EXPECT_EQ(Value(doc, "Navn"), "Søren  Ærø ");
    // Looks through the whole document, not just the name. This also holds the generator to
    // writing the file on one line.
    EXPECT_EQ(doc.find_first_of("\r\n\x01"), std::string::npos);
}

// A failed read must not look like an empty month. The run returns false and tells the user,
// whereas a month that really is without employees succeeds with an empty file.
TEST_F(EFeriekortFilTest, AReadErrorWritesNoFileAndSaysSo)
{
    AddEmployee("acf", CDateTime(2018, 3, 31));
    const auto file = m_folder.File("maaned.xml");
    // Created after the seeding and alive until the test ends, so the employee can be stored first
    // and the failure then hits the reading of the pay rows.
    testsupport::CLaesefejlFor fejl(kCpr);
    CEFeriekortFil fil(&m_db, Fixed());
    std::string missing;
    bool ingen = false;
    m_messages.Expect("Lønrækkerne kunne ikke læses. Der er ikke dannet nogen fil.");
    EXPECT_FALSE(fil.CreateMonthlyFile(file.string(), kSeA, CDateTime(2018, 3, 1),
                                       CDateTime(2018, 3, 31), "FH2", 1, missing, ingen));
    // The output for missing data stays empty, because the cause is the database and not something
    // the user has left out.
    EXPECT_TRUE(missing.empty());
    EXPECT_FALSE(std::filesystem::exists(file));
}

// The failure hits the middle one of three employees, so the test shows that those before and
// after still get into the file. Unlike a failure to read the pay rows, this one costs a single
// employee and the run still counts as done.
TEST_F(EFeriekortFilTest, AnEmployeeWhoseRowsCannotBeReadIsLeftOutOfTheFileAndNamedOnce)
{
    // This test goes through the view's run, which looks for the MO code first. The tests that
    // call a generator directly need no such code.
    GiveMoKode();
    const std::string cprs[] = {kCpr, "0202802345", "0303803456"};
    for (const std::string& cpr : cprs)
    {
        AddEmployee("acf", CDateTime(2018, 3, 31), cpr);
        // Each has a write-down in March, found through the year's ledger rows.
        AddLedger(25, 6000, CDateTime(2018, 1, 5), 2018, cpr);
        AddLedger(20, 4800, CDateTime(2018, 3, 10), 2018, cpr);
    }
    using Case = testsupport::TabelLaesefejl;
    // Two places where reading can fail for one employee, each with its own error code, so the
    // cause shown has to follow the code. The table name also goes into the file name, which keeps
    // the two rounds from reading each other's file.
    const Case cases[] = {
        {"MedarbejdereExtra", SQLITE_IOERR, "Disken med databasen meldte en fejl."},
        {"Ferieregnskab", SQLITE_CORRUPT, "Databasefilen er beskadiget."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.table);
        CEFeriekortKoersel koersel(&m_db, m_settings, kSeA, Fixed());
        // As the view opens: the company read, its stored file name shown.
        (void)koersel.GemtFilnavn();
        EFeriekortValg valg;
        valg.type = EFeriekortValg::kMaaned;
        valg.datoGrundlag = 1;
        valg.filnavn = m_folder.File(std::string("maaned-") + c.table).string();
        valg.maaned = 3;
        valg.maanedAar = "2018";
        // Messages pile up across the rounds of the loop, so the number shown so far is noted and
        // each round is judged by what it adds.
        const std::size_t shown = m_messages.Shown().size();
        // Only the beginning of the message is given here. The part naming the employee and the
        // cause is checked separately below.
        m_messages.Expect("Filen er dannet og kan indsendes til www.eferiekort.dk.");
        {
            // The inner block ends the planned failure before the result is examined. The count of
            // failed steps is read while it is still active and proves that the failure really
            // occurred during the run.
            platform::db::CPlannedStepFailure fejl({c.table, cprs[1], c.code});
            EXPECT_EQ(koersel.DanFil(valg), CEFeriekortKoersel::Udfald::Koert);
            EXPECT_GT(platform::db::FailedSteps(), 0);
        }
        ASSERT_TRUE(m_messages.AllShown());
        // An ASSERT, since the next check takes the last message and needs one to be there.
        // Exactly one more means that the omission and its cause are part of the message about the
        // file and do not pop up on their own.
        ASSERT_EQ(m_messages.Shown().size(), shown + 1);
        // One message: the file, then the employee left out and the cause, each once.
        EXPECT_NE(m_messages.Shown().back().find(
                      "\n\nIkke medtaget i filen på grund af en fejl:\n" +
                      numre::FormatCprNr(cprs[1]) + "  Søren Ærø\n\nÅrsag:\n" + c.cause),
                  std::string::npos)
            << m_messages.Shown().back();
        // Read through valg because the run may complete the file name by adding the extension to
        // what was typed.
        const std::string doc = ReadFile(valg.filnavn);
        EXPECT_NE(doc.find(cprs[0]), std::string::npos);
        EXPECT_EQ(doc.find(cprs[1]), std::string::npos);
        EXPECT_NE(doc.find(cprs[2]), std::string::npos);
        EXPECT_TRUE(ValidatesAgainstSchema(valg.filnavn));
    }
}

// In a yearly run the card comes from the stored cards or is computed from the pay rows. If those
// cannot be read, no card may be stored: a later run would find it and send it as if it were
// complete.
TEST_F(EFeriekortFilTest, AYearlyCardThatCannotReadItsPayRowsIsLeftOutAndNotStored)
{
    AddEmployee("acf", CDateTime(2018, 3, 31));
    const auto file = m_folder.File("aar.xml");
    testsupport::CLaesefejlFor fejl(kCpr);
    CEFeriekortAarsFil fil(&m_db, m_settings, Fixed());
    std::string forkerte, ikkeMedtaget, missing;
    // The only employee chosen is left out: no file.
    m_messages.Expect("Lønrækkerne kunne ikke læses. Der er ikke dannet nogen fil.\n\nIkke "
                      "medtaget i filen på grund af en fejl:\n" + numre::FormatCprNr(kCpr));
    EXPECT_FALSE(fil.CreateFile(file.string(), kSeA, 2018, "FH2", false, {kCpr}, forkerte,
                                ikkeMedtaget, missing));
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_FALSE(std::filesystem::exists(file));
    // A card computed from part of the year is not kept for a later run either.
    CEFeriekortData stored;
    EXPECT_FALSE(m_kort.Find(kCpr, kSeA, 2018, stored));
}

// A card that is not in the table has to be stored before it is sent. When that fails, the yearly
// run stops without a file, while the dialog still shows the computed card with a warning.
TEST_F(EFeriekortFilTest, ACardThatCannotBeStoredIsSaidAndNeitherSentNorTakenForStored)
{
    AddEmployee("acf", CDateTime(2018, 3, 31));
    // Set up once and left in force, so the yearly file and the dialog below meet the same
    // failure.
    testsupport::FailOn(m_db, CEFeriekortTabel::kTableName, "INSERT");

    // The yearly file: the card missing from the table is computed, cannot be stored, and
    // the run stops before any file.
    const auto file = m_folder.File("aar.xml");
    CEFeriekortAarsFil fil(&m_db, m_settings, Fixed());
    std::string forkerte, ikkeMedtaget, missing;
    m_messages.Expect("Feriekortet kunne ikke gemmes i databasen. Der er ikke dannet nogen fil.");
    EXPECT_FALSE(fil.CreateFile(file.string(), kSeA, 2018, "FH2", false, {kCpr}, forkerte,
                                ikkeMedtaget, missing));
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_FALSE(std::filesystem::exists(file));

    // The card dialog: the computed card is shown, said to be not stored.
    CEFeriekortRedigering redigering(&m_db, m_settings, kCpr, kSeA, 2018);
    m_messages.Expect("Det viste feriekort er ikke gemt.");
    // Opening the dialog without a stored card computes one and tries to store it, which is where
    // the failure strikes this time.
    redigering.Aabn();
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_EQ(redigering.Kort().cpr_nr, kCpr);
    CEFeriekortData stored;
    EXPECT_FALSE(m_kort.Find(kCpr, kSeA, 2018, stored));
}

// Fetching data computes the card anew and overwrites the stored one. If the update fails, the
// dialog must go back to the card it had, so that what is shown and what is stored remain the
// same.
TEST_F(EFeriekortFilTest, AFetchedCardThatCannotBeStoredLeavesTheCardAsItWas)
{
    AddEmployee("acf", CDateTime(2018, 3, 31));
    // A stored card with an S&H surplus of 100,00: saved with 1.234,50 typed as net holiday
    // pay, its net total is 1.334,50.
    CEFeriekortData kort;
    kort.cpr_nr = kCpr;
    kort.se_nr = kSeA;
    kort.aar = 2018;
    kort.SH_Fritvalgoverskud_netto_beloeb = 100;
    ASSERT_TRUE(m_kort.Save(kort, true));
    CEFeriekortRedigering redigering(&m_db, m_settings, kCpr, kSeA, 2018);
    redigering.Aabn();
    // Must come before the failure is set up, because saving an existing card is an update too.
    // Gem works out the net total as typed holiday pay plus surplus, 1234.50 + 100 = 1334.50.
    ASSERT_TRUE(redigering.Gem(12, 1234.5));
    testsupport::FailOn(m_db, CEFeriekortTabel::kTableName, "UPDATE");
    // The user is asked before anything is overwritten. The answer is yes here, so that the run
    // gets as far as the failing update.
    m_messages.Expect("Overskriv data i dette feriekort?", platform::ui::Answer::Yes);
    m_messages.Expect("Feriekortet kunne ikke gemmes.");
    // Once the card as computed anew was shown as fetched, though it was not stored.
    EXPECT_FALSE(redigering.HentData());
    EXPECT_TRUE(m_messages.AllShown());
    // The typed values are still in the dialog; the checks after it show that the database has
    // kept them as well.
    EXPECT_EQ(redigering.Kort().Netto_feriepenge_beloeb, 1234.5);
    EXPECT_EQ(redigering.Kort().Feriedage_ialt, 12);
    CEFeriekortData stored;
    ASSERT_TRUE(m_kort.Find(kCpr, kSeA, 2018, stored));
    EXPECT_EQ(stored.Netto_feriepenge_beloeb, 1234.5);
    EXPECT_EQ(stored.Netto_til_ferie_ialt_beloeb, 1334.5);
}

TEST_F(EFeriekortFilTest, AnUnwritableFileIsReportedAndLeftOut)
{
    AddEmployee("acf", CDateTime(2018, 3, 31));
    // The folder in this path is never created, so the file cannot be opened. The data are in
    // order and are read; the failure lies in the writing alone.
    const auto file = m_folder.File("mangler") / "maaned.xml";
    CEFeriekortFil fil(&m_db, Fixed());
    std::string missing;
    bool ingen = false;
    m_messages.Expect("Der opstod en fejl ved dannelse af filen!");
    EXPECT_FALSE(fil.CreateMonthlyFile(file.string(), kSeA, CDateTime(2018, 3, 1),
                                       CDateTime(2018, 3, 31), "FH2", 1, missing, ingen));
    EXPECT_FALSE(std::filesystem::exists(file));
}

// A rest card takes its full entitlement from the year's first ledger row, and its payout from the
// write-downs in the period. The four years test different starting points: a first row before the
// period, one inside it, one without holiday pay, and a year too old for the file.
TEST_F(EFeriekortFilTest, RestCardsOnePerEmployeeAndYearWrittenDownInThePeriod)
{
    AddEmployee("acf", CDateTime(2018, 3, 31));
    // 2017: the year's first row before the period, one write-down in it.
    AddLedger(10, 2000, CDateTime(2017, 5, 1), 2017);
    // From 10 to 8 days and from 2000 to 1600 kr, so 2 days and 400 kr are paid out, and 8 days
    // and 1600 kr are left.
    AddLedger(8, 1600, CDateTime(2018, 3, 15), 2017);
    // 2018: the first row is in the period but no write-down; two write-downs (the last at
    // 23:59 on the last date); the row of 1 April is outside.
    AddLedger(25, 6000, CDateTime(2018, 3, 1));
    AddLedger(20, 4800, CDateTime(2018, 3, 10, 9, 0));
    AddLedger(18, 4320, CDateTime(2018, 3, 31, 23, 59));
    AddLedger(17, 4080, CDateTime(2018, 4, 1));
    // 2016: a first row with nothing on it gives a card with no holiday pay: "SH1".
    AddLedger(0, 0, CDateTime(2016, 2, 1), 2016);
    AddLedger(5, 1000, CDateTime(2017, 1, 1), 2016);
    AddLedger(3, 600, CDateTime(2018, 3, 20), 2016);
    // 1989: listed, never written.
    AddLedger(4, 800, CDateTime(1990, 1, 1), 1989);
    AddLedger(2, 400, CDateTime(2018, 3, 21), 1989);
    // From this stored card the rest card takes the surplus of 150 kr. Its days and holiday pay
    // are not filled in, and those of the rest card come from the ledger.
    CEFeriekortData kort;
    kort.cpr_nr = kCpr;
    kort.se_nr = kSeA;
    kort.aar = 2018;
    kort.SH_Fritvalgoverskud_netto_beloeb = 150;
    ASSERT_TRUE(m_kort.Save(kort, true));

    const auto file = m_folder.File("rest.xml");
    CEFeriekortRestFil fil(&m_db, Fixed());
    std::string missing;
    bool ingen = true;
    std::vector<std::string> liste;
    ASSERT_TRUE(fil.CreateFile(file.string(), kSeA, CDateTime(2018, 3, 1),
                               CDateTime(2018, 3, 31), "FH4", true, missing, ingen, liste));
    EXPECT_FALSE(ingen);
    // Four entries although the file holds three cards, because 1989 is listed without being
    // written. It is an ASSERT so that the last entry can be read by its index. Entries come in
    // order of year, and a year's holiday runs from the next one: 2018 gives 2019/20.
    ASSERT_EQ(liste.size(), 4u);
    EXPECT_EQ(liste[0], kCpr + " Søren Ærø. Optjeningsår 1989. Ferieår 1990/91");
    EXPECT_EQ(liste[3], kCpr + " Søren Ærø. Optjeningsår 2018. Ferieår 2019/20");
    EXPECT_TRUE(ValidatesAgainstSchema(file.string(), "kort"));

    const std::string doc = ReadFile(file);
    EXPECT_EQ(Value(doc, "Transaktion"), "Udstedelse af eFeriekort");
    // The pay period belongs to the monthly file and must not appear in a card file.
    EXPECT_EQ(doc.find("Loenperiode_Fra"), std::string::npos);
    EXPECT_EQ(doc.find("<Optjeningsaar>1989"), std::string::npos);
    // The expected texts of one card, exactly as they stand in the file with a decimal comma. In
    // 2018 the total is 6000 + 150 = 6150 kr, which over 25 days gives 246 kr a day; in 2016 there
    // are no days to divide by, and the daily amount is zero.
    struct Card
    {
        const char* aar;
        const char* fh;
        const char* dage;
        const char* netto;
        const char* sh;
        const char* ialt;
        const char* prDag;
        const char* udbetaltDage;
        const char* udbetalt;
        const char* restBeloeb;
        const char* restDage;
    };
    // Paid out: the balance before the period's first write-down less the one after its
    // last (2018: 25 - 18 days, 6000 - 4320 kr); left: the balance after the last.
    const Card cards[] = {
        {"2016", "SH1", "0,00", "0,00", "0,00", "0,00", "0,00", "2,00", "400,00", "600,00",
         "3,00"},
        {"2017", "FH4", "10,00", "2000,00", "0,00", "2000,00", "200,00", "2,00", "400,00",
         "1600,00", "8,00"},
        {"2018", "FH4", "25,00", "6000,00", "150,00", "6150,00", "246,00", "7,00", "1680,00",
         "4320,00", "18,00"},
    };
    // The position only moves forward, so the table above must list the years in the order in
    // which the file has them.
    std::size_t at = 0;
    for (const auto& c : cards)
    {
        SCOPED_TRACE(c.aar);
        // From here on each value is read starting at this card's year, which keeps it from
        // picking up an element of the card before it.
        at = doc.find(std::string("<Optjeningsaar>") + c.aar, at);
        ASSERT_NE(at, std::string::npos);
        EXPECT_EQ(Value(doc, "Optjeningsperiode_Til", at), std::string(c.aar) + "-12-31");
        EXPECT_EQ(Value(doc, "FH_kode", at), c.fh);
        EXPECT_EQ(Value(doc, "Feriedage_ialt", at), c.dage);
        EXPECT_EQ(Value(doc, "Netto_feriepenge_Beloeb", at), c.netto);
        EXPECT_EQ(Value(doc, "SH_Fritvalgoverskud_netto_Beloeb", at), c.sh);
        EXPECT_EQ(Value(doc, "Netto_til_ferie_ialt_Beloeb", at), c.ialt);
        EXPECT_EQ(Value(doc, "Feriepenge_pr_dag_Beloeb", at), c.prDag);
        // The payout appears twice in each card, under the year and under the period, and the two
        // must agree.
        EXPECT_EQ(Value(doc, "Udbetalt_feriedage_indev_aar", at), c.udbetaltDage);
        EXPECT_EQ(Value(doc, "Perioden_udbetalt_Dage", at), c.udbetaltDage);
        EXPECT_EQ(Value(doc, "Udbetalt_feriepenge_indev_aar_Beloeb", at), c.udbetalt);
        EXPECT_EQ(Value(doc, "Perioden_udbetalt_Beloeb", at), c.udbetalt);
        EXPECT_EQ(Value(doc, "Rest_netto_feriepenge_Beloeb", at), c.restBeloeb);
        EXPECT_EQ(Value(doc, "Rest_feriedage", at), c.restDage);
    }
    // The employee has no first address line: the second moves up, the town follows it.
    // The company has none either: "adresse mangler", then its second line and town.
    EXPECT_NE(doc.find("<Loenmodtagers_Adresse><Navn>Søren Ærø</Navn>"
                       "<Adresse_Linie1>Vej 2</Adresse_Linie1>"
                       "<Adresse_Linie2>8000 Aarhus C</Adresse_Linie2>"
                       "<Adresse_Linie3></Adresse_Linie3>"),
              std::string::npos);
    EXPECT_NE(doc.find("<Udstedende_Virksomheds_Adresse><Navn>Bager &amp; Søn</Navn>"
                       "<Adresse_Linie1>adresse mangler</Adresse_Linie1>"
                       "<Adresse_Linie2>Gade 1</Adresse_Linie2>"
                       "<Adresse_Linie3>5000 Odense C</Adresse_Linie3>"),
              std::string::npos);
    // The bank registration number and the account number are joined with a hyphen.
    EXPECT_EQ(Value(doc, "Betalingsinfo"), "1234-567890");
    // Without statistics terms the form of pay decides: the employee is paid by the hour and
    // counts as a worker, not as salaried. The yearly test shows terms overriding this.
    EXPECT_EQ(Value(doc, "Funktionaer"), "FALSE");
    EXPECT_EQ(Value(doc, "Arbejder"), "TRUE");
    EXPECT_EQ(Value(doc, "Optjent_5_dages_uge"), "TRUE");
    EXPECT_EQ(Value(doc, "Optjent_6_dages_uge"), "FALSE");
}

// The ledger alone would give a card, so the empty employment date is what stops the run. No
// message is expected from the generator: it returns the name in missing, and telling the user is
// left to the caller.
TEST_F(EFeriekortFilTest, AnEmployeeWithoutAnEmploymentDateStopsTheRunAndIsNamed)
{
    AddEmployee("acf", CDateTime(2018, 3, 31), kCpr, false);
    AddLedger(25, 6000, CDateTime(2018, 1, 5));
    AddLedger(20, 4800, CDateTime(2018, 3, 10));
    const auto file = m_folder.File("rest.xml");
    CEFeriekortRestFil fil(&m_db, Fixed());
    std::string missing;
    bool ingen = true;
    std::vector<std::string> liste;
    EXPECT_FALSE(fil.CreateFile(file.string(), kSeA, CDateTime(2018, 3, 1),
                                CDateTime(2018, 3, 31), "FH4", true, missing, ingen, liste));
    EXPECT_NE(missing.find("Søren Ærø"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(file));
}

// Three employees show the three outcomes: one has a stored card and is sent, one gets a computed
// card without holiday pay and is named as left out, and one has another scheme and is passed
// over.
TEST_F(EFeriekortFilTest, AnnualCardsFromTheStoredCardsOfTheChosenEmployees)
{
    const std::string cprB = "0202802346", cprC = "0303803457";
    AddEmployee("acf", CDateTime(2018, 12, 31));
    // B was paid in 2017 only: the card computed for 2018 has no holiday pay.
    AddEmployee("acf", CDateTime(2017, 12, 31), cprB);
    AddEmployee("ACF", CDateTime(2018, 12, 31), cprC);
    // A stored card whose total a fresh computation will not give.
    CEFeriekortData kort;
    kort.cpr_nr = kCpr;
    kort.se_nr = kSeA;
    kort.aar = 2018;
    // The totals agree with each other, 5000 + 100 = 5100 kr, but not with what the pay rows would
    // give. The stored card is sent all the same, and the employee is named in forkerte so that
    // the difference can be looked into.
    kort.Feriedage_ialt = 20;
    kort.Netto_feriepenge_beloeb = 5000;
    kort.SH_Fritvalgoverskud_netto_beloeb = 100;
    kort.Netto_til_ferie_ialt_beloeb = 5100;
    ASSERT_TRUE(m_kort.Save(kort, true));
    // Paid by the hour, but salaried by the statistics terms valid when the pay row starts;
    // a later row does not count yet.
    CStatistikTabel statistik(&m_db);
    CStatistikData terms;
    terms.se_nr = kSeA;
    terms.cpr_nr = kCpr;
    terms.dato = CDateTime(2018, 1, 1);
    terms.vilkaar = 1;
    ASSERT_GT(statistik.Save(terms, true), 0);
    // The same record is saved again under a later date and gives a second row. The later terms
    // would make the employee something other than salaried if the run simply took the newest.
    terms.dato = CDateTime(2019, 1, 1);
    terms.vilkaar = 3;
    ASSERT_GT(statistik.Save(terms, true), 0);

    const auto file = m_folder.File("aar.xml");
    CEFeriekortAarsFil fil(&m_db, m_settings, Fixed());
    std::string forkerte, ikkeMedtaget, missing;
    ASSERT_TRUE(fil.CreateFile(file.string(), kSeA, 2018, "FH2", false, {cprC, cprB, kCpr},
                               forkerte, ikkeMedtaget, missing));
    EXPECT_TRUE(ValidatesAgainstSchema(file.string(), "kort"));
    // B had no card: one was computed and stored, with no holiday pay, so B is left out
    // and named; C is not under "acf" and is left out silently.
    EXPECT_EQ(ikkeMedtaget, numre::FormatCprNr(cprB) + " Søren Ærø\n");
    // Being named here does not keep the employee out of the file, as the checks of the document
    // show; ikkeMedtaget is the list of those left out.
    EXPECT_EQ(forkerte, numre::FormatCprNr(kCpr) + " Søren Ærø\n");
    CEFeriekortData stored;
    // The computed card is kept even though it is not sent. For the employee with the other scheme
    // no card is even computed.
    EXPECT_TRUE(m_kort.Find(cprB, kSeA, 2018, stored));
    EXPECT_FALSE(m_kort.Find(cprC, kSeA, 2018, stored));

    const std::string doc = ReadFile(file);
    EXPECT_EQ(doc.find(cprB), std::string::npos);
    EXPECT_EQ(Value(doc, "CPR_nummer"), kCpr);
    EXPECT_EQ(Value(doc, "Optjeningsaar"), "2018");
    EXPECT_EQ(Value(doc, "FH_kode"), "FH2");
    EXPECT_EQ(Value(doc, "Funktionaer"), "TRUE");
    EXPECT_EQ(Value(doc, "Arbejder"), "FALSE");
    EXPECT_EQ(Value(doc, "Optjent_6_dages_uge"), "TRUE");
    EXPECT_EQ(Value(doc, "Netto_til_ferie_ialt_Beloeb"), "5100,00");
    // The daily amount is the net total over the days, 5100 / 20 = 255 kr, so the surplus is part
    // of it. The remaining holiday pay below is 5000 kr, without the surplus.
    EXPECT_EQ(Value(doc, "Feriepenge_pr_dag_Beloeb"), "255,00");
    // Nothing paid out; left: the card's days and net holiday pay.
    EXPECT_EQ(Value(doc, "Udbetalt_feriedage_indev_aar"), "0,00");
    EXPECT_EQ(Value(doc, "Perioden_udbetalt_Beloeb"), "0,00");
    EXPECT_EQ(Value(doc, "Rest_netto_feriepenge_Beloeb"), "5000,00");
    EXPECT_EQ(Value(doc, "Rest_feriedage"), "20,00");

    // Chosen employees of whom none gets a card: no file, and the message says why.
    std::filesystem::remove(file);
    // Two reasons for having nothing to send. If someone has the right scheme but no holiday pay,
    // the message names that person and leaves out those with another scheme; if nobody has the
    // scheme, it says just that.
    const struct
    {
        std::vector<std::string> valgt;
        std::string besked;
    } ingen[] = {{{cprC, cprB},
                  "Ingen af de valgte medarbejdere har et eFeriekort at indberette. Disse "
                  "mangler feriepenge eller feriedage:\n\n"
                      + numre::FormatCprNr(cprB) + " Søren Ærø\n\nDer er ikke dannet nogen fil."},
                 {{cprC},
                  "Ingen af de valgte medarbejdere har ACF som feriepenge-ordning. Der er ikke "
                  "dannet nogen fil."}};
    for (const auto& t : ingen)
    {
        // Fresh outputs for each round, so names from one run cannot turn up in the next.
        std::string f, i, m;
        m_messages.Expect(t.besked);
        EXPECT_FALSE(CEFeriekortAarsFil(&m_db, m_settings, Fixed())
                         .CreateFile(file.string(), kSeA, 2018, "FH2", false, t.valgt, f, i, m));
        EXPECT_TRUE(m_messages.AllShown());
        EXPECT_FALSE(std::filesystem::exists(file));
    }
}

// The three generators check at different points. The monthly and rest files stop at the company's
// missing name, while the yearly one looks for cards first and so gives a different reason for the
// same company.
TEST_F(EFeriekortFilTest, ACompanyWithoutANameGetsNoFile)
{
    // The table gives a company without a CVR number its SE number as CVR number.
    ASSERT_EQ(CVirksomhedsdataTabel(&m_db).Write(testsupport::MakeFirma(kSeB, ""), true), 1);
    const auto file = m_folder.File("fil.xml");
    std::string missing, forkerte, ikke;
    bool ingen = false;
    std::vector<std::string> liste;
    // Each run is paired with the opening of the message it must give. The lambdas hold references
    // to the variables above, which is fine because they are called within this test only.
    const std::pair<std::string, std::function<bool()>> runs[] = {
        {"Virksomheden mangler navn.",
         [&] {
             return CEFeriekortFil(&m_db, Fixed()).CreateMonthlyFile(
                 file.string(), kSeB, CDateTime(2018, 3, 1), CDateTime(2018, 3, 31), "FH2", 1,
                 missing, ingen);
         }},
        {"Virksomheden mangler navn.",
         [&] {
             return CEFeriekortRestFil(&m_db, Fixed()).CreateFile(
                 file.string(), kSeB, CDateTime(2018, 3, 1), CDateTime(2018, 3, 31), "FH2",
                 true, missing, ingen, liste);
         }},
        // Without a card to send, the annual run stops at that, before the company's data.
        {"Ingen af de valgte medarbejdere har ACF som feriepenge-ordning.",
         [&] {
             // No employees are listed and the flag before the list is true, where the other
             // yearly runs pass false together with the employees they want.
             return CEFeriekortAarsFil(&m_db, m_settings, Fixed())
                 .CreateFile(file.string(), kSeB, 2018, "FH2", true, {}, forkerte, ikke,
                             missing);
         }},
    };
    for (const auto& [besked, run] : runs)
    {
        m_messages.Expect(besked);
        EXPECT_FALSE(run());
        EXPECT_TRUE(m_messages.AllShown());
        EXPECT_FALSE(std::filesystem::exists(file));
    }
}

// If the company row cannot be read, its fields are empty, and the ordinary checks would complain
// of a missing name or code. The user must instead be told of the failed read, with the cause,
// whichever check comes first.
TEST_F(EFeriekortFilTest, AnUnreadableCompanyIsToldAsAFailedReadNotAsMissingData)
{
    // With the code in place, a message that it is missing could only come from the failed read
    // being taken for an empty field.
    GiveMoKode();
    AddEmployee("acf", CDateTime(2018, 3, 31));
    const auto file = m_folder.File("maaned.xml");
    // Both runs are brought to the same form, where false means that no file was made. The view's
    // run returns an outcome, so a refusal is turned into false.
    const std::function<bool()> runs[] = {
        // The view's run, which first looks for the MO code (it is filled in).
        [&] {
            // Built inside the lambda and therefore while the planned failure is active, so it
            // cannot hold company data from an earlier good read.
            CEFeriekortKoersel koersel(&m_db, m_settings, kSeA, Fixed());
            EFeriekortValg valg;
            valg.type = EFeriekortValg::kMaaned;
            valg.filnavn = file.string();
            valg.maaned = 3;
            valg.maanedAar = "2018";
            return koersel.DanFil(valg) != CEFeriekortKoersel::Udfald::Afvist;
        },
        // The file's own check of the company's name, CVR and SE number.
        [&] {
            bool ingen = false;
            std::string missing;
            return CEFeriekortFil(&m_db, Fixed()).CreateMonthlyFile(
                file.string(), kSeA, CDateTime(2018, 3, 1), CDateTime(2018, 3, 31), "FH2", 1,
                missing, ingen);
        },
    };
    using Case = testsupport::TabelLaesefejl;
    const Case cases[] = {
        {"Virksomhedsdata", SQLITE_IOERR, "Disken med databasen meldte en fejl."},
        {"Virksomhedsdata", SQLITE_CORRUPT, "Databasefilen er beskadiget."},
    };
    // Both runs are tried with both error codes, four rounds in all. The trace names the run by
    // its number and the error by its cause.
    for (std::size_t r = 0; r < std::size(runs); ++r)
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::to_string(r) + ": " + c.cause);
            const std::size_t shown = m_messages.Shown().size();
            m_messages.Expect(std::string("Virksomhedens oplysninger kunne ikke læses fra "
                                          "databasen.\n\nÅrsag:\n") +
                              c.cause);
            {
                // Limited to reads of the company table for this SE number, so that nothing else
                // the run reads can be what fails.
                platform::db::CPlannedStepFailure fejl({"from Virksomhedsdata", kSeA, c.code});
                EXPECT_FALSE(runs[r]());
                EXPECT_GT(platform::db::FailedSteps(), 0);
            }
            EXPECT_TRUE(m_messages.AllShown());
            // One message, about the read: no table warning before it, no missing MO code,
            // name or CVR number after it.
            EXPECT_EQ(m_messages.Shown().size(), shown + 1);
            EXPECT_FALSE(std::filesystem::exists(file));
        }
}

// Goes through the view's run three ways: a month with a write-down, a month without, and typed
// dates that cannot be read. The same choices object is reused, so what an earlier step set stays
// in force unless it is changed.
TEST_F(EFeriekortFilTest, TheViewsRestRunListsTheCardsAndWarnsOfAnEmptyFile)
{
    GiveMoKode();
    AddEmployee("acf", CDateTime(2018, 3, 31));
    AddLedger(25, 6000, CDateTime(2018, 1, 5));
    AddLedger(20, 4800, CDateTime(2018, 3, 10));
    CEFeriekortKoersel koersel(&m_db, m_settings, kSeA, Fixed());
    // As the view opens: the company read, its stored file name shown.
    (void)koersel.GemtFilnavn();
    EFeriekortValg valg;
    valg.type = EFeriekortValg::kRest;
    valg.filnavn = m_folder.File("rest").string();
    valg.maaned = 3;
    valg.maanedAar = "2018";
    m_messages.Expect("Filen indeholder 1 rest-feriekort:\n" + kCpr +
                      " Søren Ærø. Optjeningsår 2018");
    m_messages.Expect("Filen er dannet og kan indsendes til www.eferiekort.dk");
    EXPECT_EQ(koersel.DanFil(valg), CEFeriekortKoersel::Udfald::Koert);
    // The name was given without an extension. The run adds it and writes it back into the
    // choices, so the caller sees the file's real name.
    EXPECT_EQ(valg.filnavn, m_folder.File("rest.xml").string());
    EXPECT_TRUE(ValidatesAgainstSchema(valg.filnavn, "kort"));

    // The ledger has no rows in May, so no card is due. The file is made even so, and the user is
    // warned instead of being told to send it in.
    valg.maaned = 5;
    // The scheme is named as the Feriepenge-ordning list shows it.
    m_messages.Expect("Filen er dannet men indeholder ingen medarbejdere. Kun medarbejdere med "
                      "'ACF (UDGÅET november 2018)' som feriepenge-ordning medtages.");
    koersel.DanFil(valg);

    // Typed dates that cannot be read: the run stops at the first.
    valg.helMaaned = false;
    // With the whole month and the date pickers switched off, the run reads the period from the
    // two text fields.
    valg.datovaelgere = false;
    valg.fraTekst = "1-3-2018";
    // March has no 32nd day. The from-date beside it is accepted with a one-digit day and month,
    // so the error can only be about the to-date.
    valg.tilTekst = "32-3-2018";
    m_messages.Expect("Fejl i til-dato");
    EXPECT_EQ(koersel.DanFil(valg), CEFeriekortKoersel::Udfald::FejlTilDato);
    // The to-date is still unreadable in these rounds, yet the from-date is the one reported, so
    // it must be checked first. The texts cover a non-date, a missing year, a year with a leading
    // zero, a three-digit year and a good date with letters after it.
    for (const char* fra : {"x", "1-3", "1-3-0218", "1-3-218", "01-03-2018abc"})
    {
        SCOPED_TRACE(fra);
        valg.fraTekst = fra;
        m_messages.Expect("Fejl i fra-dato");
        EXPECT_EQ(koersel.DanFil(valg), CEFeriekortKoersel::Udfald::FejlFraDato);
    }
    EXPECT_TRUE(m_messages.AllShown());
}

} // namespace
