#include "payentry/ImportTestSupport.h"

#include "app/Tabelregistrering.h"
#include "data/CBeloebFormat.h"
#include "employees/CTfStockTabel.h"
#include "payentry/CGemImportTabel.h"

#include "common/FolderFaults.h"
#include "platform/db/StepFailure.h"

#include "platform/db/Aendring.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using platform::CDateTime;
using namespace testsupport;

namespace
{

class ImportKoerselTest : public ImportTest
{
protected:
    /// A predefined line of a rate, or of a fixed amount when total is given, or of a count
    /// at a rate when antal is given.
    void Stock(const std::string& key, int kode, const std::string& text, double sats,
               double total = 0, double antal = 0)
    {
        // Every staff group the tests' employees can have.
        for (int persgrp : {Nu(kCpr).persgrp, CMedarbejderData().persgrp})
        {
            CTfStockData linje;
            linje.key = key;
            linje.se_nr = kSeA;
            linje.persgrp = persgrp;
            linje.kode = kode;
            linje.text = text;
            linje.antal = antal;
            linje.sats = sats;
            linje.total = total;
            linje.bKunTotal = total != 0 && antal == 0 && sats == 0;
            linje.bPens = true;
            EXPECT_TRUE(CTfStockTabel(&m_db).WriteRow(linje, true));
        }
    }
    /// Moves the database to the small disk.
    void FlytTil(const testsupport::CSmallDisk& disk)
    {
        const std::filesystem::path flyttet = disk.Path() / "loendb.mdb";
        m_db.CloseAll();
        std::filesystem::copy_file(m_folder.File("loendb.mdb"), flyttet);
        m_db.Open(flyttet.string(), false, "");
    }
    /// Each row written to tabel brings more pages than the cache holds, which go to the
    /// disk at once.
    void FyldVed(const std::string& tabel)
    {
        {
            const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
            m_db.GetDatabase().Run("create table Fyld (x blob)");
        }
        {
            const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
            m_db.GetDatabase().Run("create trigger Fyld after insert on " + tabel
                                   + " begin insert into Fyld values (randomblob(3000000)); end");
        }
    }
};

TEST_F(ImportKoerselTest, EveryBadLineIsReportedInOneMessageAndNothingIsWritten)
{
    Gem(Medarbejder(kCpr, m_jan));
    auto format = Format({{0}, {1}, {22, 0}});
    Fil("SE;CPR;Fast løn\n"
        "11111111;0101801235;100\n"
        "11111111;0202802346;100\n"
        "11111111;;100\n"
        "11111111;0101801235;100\n"
        "\n"
        "99999999;0101801235;100\n"
        "11111111;0101801235;100\n"
        "11111111;0101801235;2000000\n");
    m_messages.Expect("Linie 4: CPR-nummeret mangler.");
    EXPECT_FALSE(Koer(format));
    ASSERT_EQ(m_messages.Shown().size(), 1u);
    const std::string& besked = m_messages.Shown()[0];
    EXPECT_NE(besked.find("Linie 7: Der findes ingen virksomhed med SE-nr 99999999."),
              std::string::npos);
    EXPECT_NE(besked.find("Linie 9: Beløbet \"2000000\""), std::string::npos);
    EXPECT_EQ(besked.find("Linie 2"), std::string::npos);
    EXPECT_EQ(Raekker("Medarbejdere"), 1);
    EXPECT_EQ(Nu(kCpr).fast_lon, 20000);
    EXPECT_EQ(Raekker("Tillaeg_fradrag"), 0);
}

TEST_F(ImportKoerselTest, AKeyThatIsNoCprNumberStopsTheImportUnlessTheEmployeeExists)
{
    Gem(Medarbejder(kCpr, m_jan));
    // A foreign employee made in the employee list keeps its own number as key.
    Gem(Medarbejder("4711", m_jan));
    auto format = Format({{0}, {1}, {22, 0}});
    Fil("11111111;010180123;100\n"
        "11111111;1;100\n"
        "11111111;3002801235;100\n"
        "11111111;4711;100\n"
        "11111111;0101801235;100\n");
    m_messages.Expect("Linie 1: \"010180123\" er ikke et gyldigt CPR-nummer (ikke 10 cifre)");
    EXPECT_FALSE(Koer(format));
    ASSERT_EQ(m_messages.Shown().size(), 1u);
    const std::string& besked = m_messages.Shown()[0];
    EXPECT_NE(besked.find("Linie 2: \"1\" er ikke et gyldigt CPR-nummer"), std::string::npos);
    EXPECT_NE(besked.find("Linie 3: \"3002801235\" er ikke et gyldigt CPR-nummer (ingen gyldig "
                          "fødselsdato)"),
              std::string::npos);
    EXPECT_EQ(besked.find("Linie 4"), std::string::npos);
    EXPECT_EQ(besked.find("Linie 5"), std::string::npos);
    EXPECT_EQ(Raekker("Medarbejdere"), 2);
}

TEST_F(ImportKoerselTest, EachKindOfBadValueIsNamed)
{
    Gem(Medarbejder(kCpr, m_jan));
    CFirmaData ophoert;
    ophoert.se_nr = kSeB;
    ophoert.ophoert = true;
    EXPECT_EQ(CVirksomhedsdataTabel(&m_db).Write(ophoert, true), 1);
    struct Case
    {
        std::string linje;
        std::string fejl;
    };
    const Case cases[] = {
        {"11111111;0101801235;31-02-2024;;", "\"31-02-2024\" i feltet \"Ansættelsesdato\" er "
                                             "ikke en gyldig dato."},
        {"11111111;0101801235;1-2-2024;;", "\"1-2-2024\" i feltet \"Ansættelsesdato\""},
        {"11111111;0101801235;;300;", "Antallet \"300\" i feltet \"Antal månedsfradrag\""},
        {"11111111;0101801235;;-1;", "Antallet \"-1\""},
        {"11111111;0101801235;;1a5;", "\"1a5\" i feltet \"Antal månedsfradrag\" er ikke et "
                                      "beløb."},
        {"11111111;0101801235;;15.5;", "\"15.5\" i feltet \"Antal månedsfradrag\" er ikke"},
        // A count is whole, not cut.
        {"11111111;0101801235;;15,5;", "Antallet \"15,5\" i feltet \"Antal månedsfradrag\" skal "
                                       "være et helt tal."},
        {"11111111;0101801235;;;UKENDT", "Opslagskoden \"UKENDT\" findes ikke"},
        {"22222222;0101801235;;;", "Virksomheden med SE-nr 22222222 er ophørt."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.linje);
        auto format = Format({{0}, {1}, {43, 3}, {78, 0}, {6}});
        Fil(c.linje + "\n");
        m_messages.Expect("Linie 1: " + c.fejl);
        EXPECT_FALSE(Koer(format));
    }
    // An amount with more decimals than a typed field takes is refused, not rounded, in
    // each amount format.
    const struct
    {
        int beloebFormat;
        const char* linjer;
    } decimaler[] = {
        {1, "0,001;1.234,50;1,005;2,9999"},
        {0, "0,001;1234,50;1,005;2,9999"},
        {2, "0.001;1234.50;1.005;2.9999"},
    };
    for (const auto& d : decimaler)
    {
        SCOPED_TRACE(d.linjer);
        std::string fil;
        std::vector<std::string> beloeb;
        for (std::string rest = d.linjer; !rest.empty();)
        {
            const std::size_t slut = rest.find(';');
            beloeb.push_back(rest.substr(0, slut));
            fil += "11111111;0101801235;" + beloeb.back() + "\n";
            rest = slut == std::string::npos ? "" : rest.substr(slut + 1);
        }
        Fil(fil);
        m_messages.Expect("Linie 1: \"" + beloeb[0]
                          + "\" i feltet \"Fast løn\" har mere end to decimaler.");
        auto format = Format({{0}, {1}, {22, d.beloebFormat}});
        EXPECT_FALSE(Koer(format));
        ASSERT_FALSE(m_messages.Shown().empty());
        const std::string& besked = m_messages.Shown().back();
        EXPECT_EQ(besked.find("Linie 2"), std::string::npos) << besked;
        EXPECT_NE(besked.find("Linie 3: \"" + beloeb[2] + "\" i feltet \"Fast løn\""),
                  std::string::npos) << besked;
        EXPECT_NE(besked.find("Linie 4: \"" + beloeb[3] + "\""), std::string::npos) << besked;
    }
    EXPECT_DOUBLE_EQ(Nu(kCpr).fast_lon, Medarbejder(kCpr, m_jan).fast_lon);
    // Without a CPR field the employee number must name a current employee.
    auto format = Format({{2}, {24}});
    format.sStandardSeNr = kSeA;
    Fil("77;Navn\n");
    m_messages.Expect("Linie 1: Medarbejderen med medarbejdernummer 77 og SE-nr 11111111 "
                      "findes ikke.");
    EXPECT_FALSE(Koer(format));
    EXPECT_EQ(Raekker("Medarbejdere"), 1);
}

TEST_F(ImportKoerselTest, ControlCharactersAndNonDigitAccountsAreRefusedByLine)
{
    Gem(Medarbejder(kCpr, m_jan));
    const std::string foer = Nu(kCpr).navn;
    struct Case
    {
        std::string linje;
        std::string fejl;
    };
    const Case cases[] = {
        {"11111111;0101801235;Bo\x01Ib;7;98765", "Teksten i feltet \"Navn\" indeholder et"},
        {"11111111;0101801235;Bo;7,1;98765", "\"7,1\" i feltet \"Regnr til lønoverførsel\" skal "
                                            "bestå af højst 4 cifre og intet andet."},
        {"11111111;0101801235;Bo;7;98a765", "\"98a765\" i feltet \"Kontonummer til "
                                            "lønoverførsel\" skal bestå af højst 10 cifre"},
        {"11111111;0101801235;Bo;7;12345678901", "\"12345678901\" i feltet \"Kontonummer til"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.linje);
        auto format = Format({{0}, {1}, {24}, {30}, {31}});
        Fil(c.linje + "\n");
        m_messages.Expect("Linie 1: " + c.fejl);
        EXPECT_FALSE(Koer(format));
        EXPECT_EQ(Nu(kCpr).navn, foer);
    }
}

TEST_F(ImportKoerselTest, ATextLongerThanItsColumnIsRefusedByLineNamingTheLimit)
{
    Gem(Medarbejder(kCpr, m_jan));
    const std::string foer = Nu(kCpr).navn;
    const auto gange = [](const std::string& tegn, int n) {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += tegn;
        return s;
    };
    struct Case
    {
        std::string tekst;
        std::string navn;
        std::string fejl;
    };
    const Case cases[] = {
        {gange("x", 256), "Bo", "Teksten i feltet \"Tillæg/fradrag: tekst\" er for lang "
                                "(højst 255 tegn)."},
        {"Bonus", gange("y", 51), "Teksten i feltet \"Navn\" er for lang (højst 50 tegn)."},
        // Characters count, not bytes.
        {gange("ø", 256), "Bo", "Teksten i feltet \"Tillæg/fradrag: tekst\" er for lang "
                                "(højst 255 tegn)."},
        {"Bonus", gange("æ", 51), "Teksten i feltet \"Navn\" er for lang (højst 50 tegn)."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.fejl);
        auto format = Format({{0}, {1}, {24}, {8}, {11, 0}});
        // The first line's name is the one the run would store.
        Fil("11111111;0101801235;" + c.navn + ";" + c.tekst + ";100\n"
            "11111111;0101801235;Bo;Bonus;100\n");
        m_messages.Expect("Linie 1: " + c.fejl);
        EXPECT_FALSE(Koer(format));
        EXPECT_EQ(m_messages.Shown().back().find("Linie 2"), std::string::npos);
        EXPECT_EQ(Nu(kCpr).navn, foer);
        EXPECT_TRUE(Linjer(kCpr, m_jan).empty());
    }
    // A letter with a mark after it is stored as one code point where one holds both, as
    // the column counts code points; a mark no letter holds counts apart.
    auto navn = Format({{0}, {1}, {24}});
    std::ofstream(m_folder.File("import.txt"), std::ios::binary)
        << "11111111;0101801235;" + gange("x\u0301", 30) + "\n";
    m_messages.Expect("Linie 1: Teksten i feltet \"Navn\" er for lang (højst 50 tegn). Et "
                      "accenttegn");
    EXPECT_FALSE(Koer(navn));
    EXPECT_EQ(Nu(kCpr).navn, foer);
    std::ofstream(m_folder.File("import.txt"), std::ios::binary)
        << "11111111;0101801235;" + gange("e\u0301", 50) + "\n";
    m_messages.Expect("blev importeret");
    EXPECT_EQ(Koer(navn), 1);
    EXPECT_EQ(Nu(kCpr).navn, gange("é", 50));
    // So are Cyrillic, Greek and Hangul letters typed in parts: 100 code points, 50 stored.
    std::ofstream(m_folder.File("import.txt"), std::ios::binary)
        << "11111111;0101801235;" + gange("\u0438\u0306", 20) + gange("\u03B1\u0301", 10) +
               gange("\u1100\u1161", 20) + "\n";
    m_messages.Expect("blev importeret");
    EXPECT_EQ(Koer(navn), 1);
    EXPECT_EQ(Nu(kCpr).navn, gange("й", 20) + gange("ά", 10) + gange("가", 20));

    // At the limit, in characters, the texts are taken whole.
    auto format = Format({{0}, {1}, {24}, {8}, {11, 0}});
    Fil("11111111;0101801235;" + gange("æ", 50) + ";" + gange("ø", 255) + ";100\n");
    m_messages.Expect("blev importeret");
    EXPECT_EQ(Koer(format), 1);
    EXPECT_EQ(Nu(kCpr).navn, gange("æ", 50));
    const std::vector<CTillaegFradragData> linjer = Linjer(kCpr, m_jan);
    ASSERT_EQ(linjer.size(), 1u);
    EXPECT_EQ(linjer[0].text, gange("ø", 255));
}

TEST_F(ImportKoerselTest, ARowThatCannotBeReadStopsTheImportAsAFailedReadNotAMissingOne)
{
    Gem(Medarbejder(kCpr, m_jan));
    const long extraFoer = Raekker("MedarbejdereExtra");
    struct Case
    {
        const char* sql;
        const char* table;
        int code;
        const char* cause;
        /// Reads that meet the failure: the extra row is read by the pay row's
        /// recalculation too.
        int reads;
    };
    const Case cases[] = {
        {"from Medarbejdere where cpr_nr = ? and se_nr = ? and nyeste = -1",
         "Medarbejdere", SQLITE_IOERR, "Disken med databasen meldte en fejl.", 1},
        {"from MedarbejdereExtra where cpr_nr = ? and se_nr = ? and nyeste = -1",
         "MedarbejdereExtra", SQLITE_CORRUPT, "Databasefilen er beskadiget.", 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.table);
        auto format = Format({{0}, {1}, {22, 0}, {8}, {11, 0}});
        Fil("11111111;0101801235;25000;Bonus;100\n");
        const std::size_t shown = m_messages.Shown().size();
        // The table names the failed read and its cause, the run says it stopped.
        for (int i = 0; i < c.reads; ++i)
            m_messages.Expect(std::string("Tabellen ") + c.table + " kunne ikke læses. " +
                              c.cause);
        m_messages.Expect("Der opstod en fejl og importen afbrydes!");
        {
            platform::db::CPlannedStepFailure fejl({c.sql, kCpr, c.code});
            EXPECT_FALSE(Koer(format));
            EXPECT_GT(platform::db::FailedSteps(), 0);
        }
        EXPECT_TRUE(m_messages.AllShown());
        EXPECT_EQ(m_messages.Shown().size(), shown + c.reads + 1);
        EXPECT_EQ(Nu(kCpr).fast_lon, 20000);
        EXPECT_TRUE(Linjer(kCpr, m_jan).empty());
        EXPECT_EQ(Raekker("MedarbejdereExtra"), extraFoer);
    }
}

TEST_F(ImportKoerselTest, RunCreatesReactivatesAndWritesGroupedLines)
{
    Gem(Medarbejder(kCpr, m_jan));
    CMedarbejderData stoppet = Medarbejder(kCpr2, m_jan);
    stoppet.stoppet = true;
    Gem(stoppet);
    Stock("TIME", 1, "Timeløn", 150);
    auto format =
        Format({{0}, {1}, {3, 3}, {4, 3}, {5, 3}, {6, -1, true}, {9, 0}, {11, 0}, {54, 0}});
    const std::string jan = ";01-01-2024;31-01-2024;31-01-2024;";
    Fil("SE;CPR;Start;Slut;Disp;Kode;Antal;Beløb;Syg\r\n"
        "11111111;0101801235" + jan + "TIME;2;;0\r\n"
        "11111111;0202802346" + jan + "TIME;4;;\r\n"
        "11111111;0101801235" + jan + "TIME;3;;0\r\n"
        "11111111;0303803457" + jan + ";;500;\r\n"
        "11111111;0101801235" + jan + "TIME;5;;0\r\n");
    m_messages.Expect("3 medarbejdere blev importeret");
    ASSERT_EQ(Koer(format), 3);
    EXPECT_TRUE(m_periode.grupper.empty());

    // Three lines of one code and the sum flag: one line, 2 + 3 + 5 hours at 150.
    const auto linjer1 = Linjer(kCpr, m_jan);
    ASSERT_EQ(linjer1.size(), 2u);
    EXPECT_EQ(linjer1[0].text, "Sygedagpenge");
    EXPECT_EQ(linjer1[0].total, 0.0);
    EXPECT_TRUE(linjer1[0].bSygedagp && linjer1[0].bKunTotal);
    EXPECT_EQ(linjer1[1].text, "Timeløn");
    EXPECT_EQ(linjer1[1].antal, 10.0);
    EXPECT_EQ(linjer1[1].total, 1500.0);
    EXPECT_TRUE(linjer1[1].bFerieberettiget);

    // The other employee's line with the same code stays apart; the stop is lifted.
    const auto linjer2 = Linjer(kCpr2, m_jan);
    ASSERT_EQ(linjer2.size(), 2u);
    EXPECT_EQ(linjer2[1].antal, 4.0);
    EXPECT_EQ(linjer2[1].total, 600.0);
    EXPECT_FALSE(Nu(kCpr2).stoppet);

    // A new employee, in the file's period, with a line without a code.
    const CMedarbejderData ny = Nu(kCpr3);
    EXPECT_EQ(ny.navn, "Ny medarbejder");
    EXPECT_EQ(Vis(ny.slutdato), "31-01-2024");
    EXPECT_EQ(Vis(ny.foedsel), "03-03-1980");
    EXPECT_EQ(ny.koen, 1);
    EXPECT_TRUE(ny.antal_md_fradrag);
    const auto linjer3 = Linjer(kCpr3, m_jan);
    ASSERT_EQ(linjer3.size(), 2u);
    EXPECT_EQ(linjer3[1].kode, 1);
    EXPECT_EQ(linjer3[1].total, 500.0);
    EXPECT_TRUE(linjer3[1].bKunTotal);

    // The run is registered with the exact ids of its six lines.
    EXPECT_GT(m_importId, 0);
    EXPECT_EQ(Raekker("GemImport"), 1);
    EXPECT_EQ(Raekker("GemImportLinje", "import_id = ?", {m_importId}), 6);
    EXPECT_GT(Nu(kCpr).udbetaling, 0.0);
}

TEST_F(ImportKoerselTest, ALineJoinsTheFirstEarlierLineOfItsCodeOrItsTextAndType)
{
    Gem(Medarbejder(kCpr, m_jan));
    Stock("TIME", 1, "Timeløn", 150);
    auto format = Format({{0}, {1}, {3, 3}, {4, 3}, {5, 3}, {6, -1, true}, {7},
                          {8, -1, true}, {9, 0}, {10, 0}, {11, 0}});
    // The type's texts: anything else is type 1.
    format.felter[6]->sTekst2 = "Fradrag";
    format.felter[6]->sTekst3 = "Nedslag";
    format.felter[6]->sTekst4 = "Andet";
    const std::string linje = "11111111;0101801235;01-01-2024;31-01-2024;31-01-2024;";
    Fil("SE;CPR;Start;Slut;Disp;Kode;Type;Tekst;Antal;Sats;Beløb\r\n"
        + linje + ";;Kørsel;10;2;\r\n"         // A: written
        + linje + "TIME;;;2;;\r\n"              // B: written, the predefined line
        + linje + ";;Kørsel;5;;\r\n"            // joins A by text
        + linje + ";Fradrag;Kørsel;1;3;\r\n"    // C: another type, written
        + linje + "TIME;;Kørsel;3;;\r\n"        // B's code and A's text: A came first
        + linje + "TIME;;X;4;;\r\n"            // joins B by code
        + linje + ";;Overarbejde;10;;2500\r\n"); // D: a count without a rate
    m_messages.Expect("1 medarbejdere blev importeret");
    ASSERT_EQ(Koer(format), 1);

    const auto linjer = Linjer(kCpr, m_jan);
    ASSERT_EQ(linjer.size(), 4u);
    // A: 10 + 5 + 3 km at 2 kr.
    EXPECT_EQ(linjer[0].text, "Kørsel");
    EXPECT_EQ(linjer[0].kode, 1);
    EXPECT_EQ(linjer[0].antal, 18.0);
    EXPECT_EQ(linjer[0].total, 36.0);
    // B: 2 + 4 hours at the predefined 150 kr.
    EXPECT_EQ(linjer[1].text, "Timeløn");
    EXPECT_EQ(linjer[1].antal, 6.0);
    EXPECT_EQ(linjer[1].total, 900.0);
    // D, read before C by its type: antal 10 and beløb 2500 with no sats. Sats × antal is
    // taken only when both are set (10 × an empty sats would be 0,00), so the beløb
    // stands: 2.500,00.
    EXPECT_EQ(linjer[2].text, "Overarbejde");
    EXPECT_EQ(linjer[2].antal, 10.0);
    EXPECT_EQ(linjer[2].total, 2500.0);
    EXPECT_EQ(linjer[3].text, "Kørsel");
    EXPECT_EQ(linjer[3].kode, 2);
    EXPECT_EQ(linjer[3].total, 3.0);
    EXPECT_EQ(Raekker("GemImportLinje", "import_id = ?", {m_importId}), 4);
}

TEST_F(ImportKoerselTest, APredefinedAmountStaysWithoutOneInTheFileAndAmountsOfACodeAreSummed)
{
    Gem(Medarbejder(kCpr, m_jan));
    Stock("KOST", 2, "Kantine", 0, 437.5);
    Stock("BONUS", 1, "Bonus", 0, 99);
    auto format = Format({{0}, {1}, {3, 3}, {4, 3}, {5, 3}, {6, -1, true}, {9, 0}, {11, 0}});
    const std::string linje = "11111111;0101801235;01-01-2024;31-01-2024;31-01-2024;";
    Fil("SE;CPR;Start;Slut;Disp;Kode;Antal;Beløb\r\n"
        + linje + "KOST;;\r\n"
        + linje + "BONUS;;300\r\n"
        + linje + "BONUS;;451\r\n");
    m_messages.Expect("1 medarbejdere blev importeret");
    ASSERT_EQ(Koer(format), 1);

    const auto linjer = Linjer(kCpr, m_jan);
    ASSERT_EQ(linjer.size(), 2u);
    // The two amounts of one code, in place of the predefined 99.
    EXPECT_EQ(linjer[0].text, "Bonus");
    EXPECT_EQ(linjer[0].total, 751.0);
    EXPECT_TRUE(linjer[0].bKunTotal);
    // No amount in the file: the predefined amount.
    EXPECT_EQ(linjer[1].text, "Kantine");
    EXPECT_EQ(linjer[1].kode, 2);
    EXPECT_EQ(linjer[1].total, 437.5);
    EXPECT_TRUE(linjer[1].bKunTotal);
}

TEST_F(ImportKoerselTest, ANewEmployeeGetsTheTaxDeductionOfItsPeriodsLength)
{
    // Created by the import with the file's period: a week's deduction up to 11 days from
    // start to end, 14 days' from 12 to 24, a month's from 25, February's 27 included.
    struct Case
    {
        const char* cpr;
        const char* periode;
        int uge, fjortendage, maaned;
    };
    const Case cases[] = {
        {"0101701111", "01-02-2023;28-02-2023;28-02-2023", 0, 0, 1},
        {"0202702222", "01-03-2023;26-03-2023;26-03-2023", 0, 0, 1},
        {"0303703333", "01-03-2023;25-03-2023;25-03-2023", 0, 1, 0},
        {"0404704444", "01-03-2023;13-03-2023;13-03-2023", 0, 1, 0},
        {"0505705555", "01-03-2023;12-03-2023;12-03-2023", 1, 0, 0},
    };
    auto format = Format({{0}, {1}, {3, 3}, {4, 3}, {5, 3}});
    std::string fil = "SE;CPR;Start;Slut;Disp\r\n";
    for (const Case& c : cases)
        fil += std::string("11111111;") + c.cpr + ";" + c.periode + "\r\n";
    Fil(fil);
    m_messages.Expect("5 medarbejdere blev importeret");
    ASSERT_EQ(Koer(format), 5);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.periode);
        const CMedarbejderData ny = Nu(c.cpr);
        EXPECT_EQ(ny.navn, "Ny medarbejder");
        EXPECT_EQ(int{ny.antal_uge_fradrag}, c.uge);
        EXPECT_EQ(int{ny.antal_14dage_fradrag}, c.fjortendage);
        EXPECT_EQ(int{ny.antal_md_fradrag}, c.maaned);
        EXPECT_EQ(int{ny.antal_dag_fradrag}, 0);
    }
}

TEST_F(ImportKoerselTest, StoppingInTheProgressWritesNothingAndACompleteRunReportsTheEnd)
{
    Gem(Medarbejder(kCpr, m_jan));
    auto format = Format({{0}, {1}, {3, 3}, {4, 3}, {5, 3}, {8}, {11, 0}, {24}});
    const std::string jan = ";01-01-2024;31-01-2024;31-01-2024;";
    Fil("SE;CPR;Start;Slut;Disp;Tekst;Beløb;Navn\r\n"
        "11111111;0101801235" + jan + "Bonus;100;Ny Navn\r\n"
        "11111111;0101801235" + jan + "Kørsel;200;\r\n"
        "11111111;0303803457" + jan + "Bonus;300;\r\n"
        "11111111;0101801235" + jan + "Tillæg;400;\r\n");
    std::vector<std::pair<std::size_t, std::size_t>> kald;
    bool stop = true;
    const auto koer = [&] {
        CImportKoersel koersel(&m_db, m_settings, m_periode);
        koersel.SetFremskridt([&](std::size_t klar, std::size_t ialt) {
            kald.emplace_back(klar, ialt);
            return !stop;
        });
        return koersel.Koer(format);
    };

    m_messages.Expect("Importen blev afbrudt, og intet er importeret.");
    EXPECT_FALSE(koer());
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_EQ(Raekker("Tillaeg_fradrag"), 0);
    EXPECT_EQ(Raekker("GemImport"), 0);
    EXPECT_EQ(Raekker("Medarbejdere", "cpr_nr = ?", {kCpr3}), 0) << "no new employee";
    EXPECT_EQ(Nu(kCpr).navn, "Søren Ærø");
    ASSERT_GE(kald.size(), 2u);
    EXPECT_LT(kald.front().first, kald.front().second);
    EXPECT_EQ(kald.back(), std::make_pair(std::size_t{4}, std::size_t{4})) << "the dialog ends";

    kald.clear();
    stop = false;
    m_messages.Expect("2 medarbejdere blev importeret");
    EXPECT_EQ(koer(), 2);
    EXPECT_EQ(Raekker("Tillaeg_fradrag"), 4);
    EXPECT_EQ(Nu(kCpr).navn, "Ny Navn");
    ASSERT_FALSE(kald.empty());
    for (std::size_t i = 1; i < kald.size(); ++i)
        EXPECT_LE(kald[i - 1].first, kald[i].first);
    EXPECT_EQ(kald.back(), std::make_pair(std::size_t{4}, std::size_t{4}));
}

TEST_F(ImportKoerselTest, EmployeeWithOnlyClosedPeriodsStopsTheRunAndKeepsEveryRow)
{
    Gem(Medarbejder(kCpr, m_jan));
    CMedarbejderData lukket = Medarbejder(kCpr3, Periode(2023, 1, 1, 2023, 1, 31));
    lukket.nyeste = false;
    lukket.navn = "Lise Lukket";
    Gem(lukket);
    CTillaegFradragData linje;
    linje.kode = 1;
    linje.cpr_nr = kCpr3;
    linje.se_nr = kSeA;
    linje.startdato = lukket.startdato;
    linje.slutdato = lukket.slutdato;
    linje.text = "Gammel bonus";
    linje.total = 700;
    ASSERT_GT(CTillaegFradragTabel(&m_db).InsertRow(linje), 0);
    LavTabel("Skattekort", "cpr_nr text, se_nr text");
    {
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        m_db.GetDatabase().Execute("insert into Skattekort (cpr_nr, se_nr) values (?, ?)",
                                   {kCpr3, kSeA});
    }
    const auto raekker = [&] {
        return std::vector<long>{Raekker("Medarbejdere", "cpr_nr = ?", {kCpr3}),
                                 Raekker("Tillaeg_fradrag", "cpr_nr = ?", {kCpr3}),
                                 Raekker("Skattekort", "cpr_nr = ?", {kCpr3}),
                                 Raekker("Medarbejdere", "cpr_nr = ? and nyeste = 0", {kCpr3})};
    };
    const auto foer = raekker();
    ASSERT_EQ(foer, (std::vector<long>{1, 1, 1, 1}));

    auto format = Format({{0}, {1}, {8}, {11, 0}});
    Fil("11111111;0101801235;Bonus;100\n11111111;0303803457;Bonus;200\n");
    m_messages.Expect("Linie 2: Medarbejderen Lise Lukket med CPR-nr 0303803457 har kun "
                      "afsluttede lønperioder i virksomheden med SE-nr 11111111");
    EXPECT_FALSE(Koer(format));
    EXPECT_EQ(raekker(), foer);
    EXPECT_TRUE(Linjer(kCpr, m_jan).empty());
}

TEST_F(ImportKoerselTest, RegisterHoldsTheIdsOfTheRowsJustWritten)
{
    Gem(Medarbejder(kCpr, m_jan));
    CTillaegFradragTabel tf(&m_db);
    ASSERT_TRUE(tf.TableExists() || tf.CreateTable() == 1);
    CGemImportTabel register_(&m_db);
    ASSERT_TRUE(register_.CreateTable() == 1 && register_.BringUpLinjer());
    ShadowInserts(m_db, "Tillaeg_fradrag");
    ShadowInserts(m_db, "GemImport");
    auto format = Format({{0}, {1}, {8}, {11, 0}});
    Fil("11111111;0101801235;Bonus;100\n11111111;0101801235;Tillæg;50\n");
    m_messages.Expect("1 medarbejdere blev importeret");
    ASSERT_EQ(Koer(format), 1);

    std::vector<int> ids;
    for (const auto& l : Linjer(kCpr, m_jan))
        ids.push_back(l.id);
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(Raekker("GemImportLinje", "import_id = ? and tf_id in (?, ?)",
                      {m_importId, ids[0], ids[1]}),
              2);
    EXPECT_EQ(Raekker("GemImport", "id = ? and startid > 0", {m_importId}), 1);
    EXPECT_EQ(Raekker("GemImportLinje", "import_id = ?", {m_importId}), 2);
}

TEST_F(ImportKoerselTest, MasterDataTakesTheLargestValueOrTheSum)
{
    struct Case
    {
        const char* navn;
        bool summer;
        std::vector<const char*> vaerdier;
        double fastLon;
    };
    const Case cases[] = {
        {"largest", false, {"100", "300", "200"}, 300},
        {"sum", true, {"100", "300", "200"}, 600},
        {"sum with a correction", true, {"300", "-50"}, 250},
    };
    Gem(Medarbejder(kCpr, m_jan));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.navn);
        auto format = Format({{0}, {1}, {24}, {22, 0, c.summer}});
        std::string fil;
        for (const char* v : c.vaerdier)
            fil += std::string("11111111;0101801235;;") + v + "\n";
        fil += "11111111;0101801235;Hans Hansen;0\n";
        Fil(fil);
        m_messages.Expect("1 medarbejdere blev importeret");
        ASSERT_EQ(Koer(format), 1);
        EXPECT_EQ(Nu(kCpr).fast_lon, c.fastLon);
        EXPECT_EQ(Nu(kCpr).navn, "Hans Hansen");
        // Master data alone registers nothing.
        EXPECT_EQ(m_importId, 0);
        EXPECT_EQ(Raekker("GemImport"), 0);
    }
}

TEST_F(ImportKoerselTest, AnAmountTheRunWouldDropIsRefusedByLineAndField)
{
    Gem(Medarbejder(kCpr, m_jan));
    Stock("TIME", 1, "Timeløn", 150);
    const auto format = [this](int beloebFormat) {
        return Format({{0}, {1}, {22, beloebFormat}, {23, beloebFormat}, {32, beloebFormat},
                       {6, -1, true}, {8, -1, true}, {9, beloebFormat}, {10, beloebFormat},
                       {11, beloebFormat}});
    };
    // Fast løn; Antal timer; B-indkomst; Kode; Tekst; Antal; Sats; Beløb.
    struct Case
    {
        int beloebFormat;
        std::vector<std::string> linjer;
        std::string fejl;
    };
    const Case cases[] = {
        // Without the sum flag a field takes the largest value from 0.
        {0, {"-1;;;;;;;"}, "Linie 1: Beløbet \"-1\" i feltet \"Fast løn\" er negativt."},
        {1, {"500;-1.000,50;;;;;;"},
         "Linie 1: Beløbet \"-1.000,50\" i feltet \"Antal timer (alm. timeløn)\" er negativt."},
        {2, {";;100;;;;;", ";;-0.50;;;;;"},
         "Linie 2: Beløbet \"-0.50\" i feltet \"B-indkomst\" er negativt."},
        // A line without a lookup code needs a beløb, or an antal and a sats, above 0.
        {0, {";;;;Korrektion;;;-125,50"},
         "Linie 1: \"-125,50\" i feltet \"Tillæg/fradrag: beløb\" giver ingen linje."},
        {1, {";;;;Kørsel;2;-1,50;"},
         "Linie 1: \"-1,50\" i feltet \"Tillæg/fradrag: sats\" giver ingen linje."},
        {2, {";;;;Kørsel;5;;"},
         "Linie 1: \"5\" i feltet \"Tillæg/fradrag: antal\" giver ingen linje."},
        // A negative antal or sats beside a beløb would turn the amount (sats × antal)
        // around, as it would be dropped without the beløb.
        {0, {";;;;Kørsel;-2;;500"},
         "Linie 1: \"-2\" i feltet \"Tillæg/fradrag: antal\" giver ingen linje."},
        {1, {";;;;Kørsel;2;-100;500"},
         "Linie 1: \"-100\" i feltet \"Tillæg/fradrag: sats\" giver ingen linje."},
        {0, {";;;;Kørsel;-2;-100;500"},
         "Linie 1: \"-2\" i feltet \"Tillæg/fradrag: antal\" giver ingen linje."},
        // A later line may correct the line it joins, but not turn it negative.
        {0, {";;;;Bonus;;;200", ";;;;Bonus;;;-300"},
         "Linie 2: \"-300\" i feltet \"Tillæg/fradrag: beløb\" gør beløbet for linjen fra "
         "linie 1 negativt."},
        {0, {";;;;Kørsel;2;100;", ";;;;Kørsel;-3;;"},
         "Linie 2: \"-3\" i feltet \"Tillæg/fradrag: antal\" gør antallet for linjen fra "
         "linie 1 negativt."},
        // A correction first makes no line that a later line could join.
        {0, {";;;;Bonus;;;-50", ";;;;Bonus;;;200"},
         "Linie 1: \"-50\" i feltet \"Tillæg/fradrag: beløb\" giver ingen linje."},
        // A line with a lookup code takes only an antal or beløb above 0 from the file.
        {0, {";;;TIME;;;;-300"},
         "Linie 1: \"-300\" i feltet \"Tillæg/fradrag: beløb\" er negativt. En linje med "
         "opslagskode"},
        {1, {";;;TIME;;-2;;"}, "Linie 1: \"-2\" i feltet \"Tillæg/fradrag: antal\" er negativt."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.fejl);
        std::string fil;
        for (const std::string& linje : c.linjer)
            fil += "11111111;0101801235;" + linje + "\n";
        Fil(fil);
        m_messages.Expect(c.fejl);
        auto f = format(c.beloebFormat);
        EXPECT_FALSE(Koer(f));
        EXPECT_EQ(Nu(kCpr).fast_lon, 20000);
        EXPECT_EQ(Raekker("Tillaeg_fradrag"), 0);
    }

    // A negative value that joins an earlier line corrects it, and a rate alone is no
    // amount: the file is imported.
    Fil("11111111;0101801235;;;;;Kørsel;10;2;\n"
        "11111111;0101801235;;;;;Kørsel;-3;;\n"
        "11111111;0101801235;;;;TIME;;2;;\n"
        "11111111;0101801235;;;;TIME;;-1;;\n"
        "11111111;0101801235;;;;;Tom;;150;\n");
    m_messages.Expect("1 medarbejdere blev importeret");
    auto f = format(0);
    ASSERT_EQ(Koer(f), 1);
    const auto linjer = Linjer(kCpr, m_jan);
    ASSERT_EQ(linjer.size(), 2u);
    EXPECT_EQ(linjer[0].text, "Kørsel");
    EXPECT_EQ(linjer[0].total, 14.0);
    EXPECT_EQ(linjer[1].text, "Timeløn");
    EXPECT_EQ(linjer[1].total, 150.0);
}

TEST_F(ImportKoerselTest, EveryAmountOfTheFileEndsInItsLineOrTheLineThatLosesItIsRefused)
{
    Gem(Medarbejder(kCpr, m_jan));
    Stock("TIME", 1, "Timeløn", 150);
    Stock("BONUS", 1, "Bonus", 0, 99);
    Stock("VAGT", 1, "Vagt", 150, 1200, 8);
    Stock("KM", 1, "Kilometer", 33.333);
    // Kode and Tekst summed; Type; Antal; Sats; Beløb.
    auto format = Format({{0}, {1}, {6, -1, true}, {7}, {8, -1, true}, {9, 0}, {10, 0},
                          {11, 0}});
    format.felter[3]->sTekst1 = "1";
    format.felter[3]->sTekst2 = "2";
    format.felter[3]->sTekst3 = "3";
    format.felter[3]->sTekst4 = "4";
    const auto fil = [this](const std::vector<std::string>& linjer) {
        std::string tekst;
        for (const std::string& linje : linjer)
            tekst += "11111111;0101801235;" + linje + "\n";
        Fil(tekst);
    };

    struct Gemt
    {
        std::string text;
        double antal, sats, total;
    };
    struct Godtaget
    {
        const char* navn;
        std::vector<std::string> linjer;
        std::vector<Gemt> gemt;
    };
    const Godtaget godtagne[] = {
        // A beløb that is sats × antal stands beside them: 2 × 10 = 20,00.
        {"beløb equal to sats × antal", {";1;Kørsel;10;2;20"}, {{"Kørsel", 10, 2, 20}}},
        // Joined lines repeat the rate: (10 + 5) × 2 = 30,00.
        {"same rate", {";1;Kørsel;10;2;", ";1;Kørsel;5;2,00;"}, {{"Kørsel", 15, 2, 30}}},
        // A count without a rate: 100 + 30 = 130,00, and 4 + 3 = 7 counted.
        {"beløb with a count", {";1;Kørsel;4;;100", ";1;Kørsel;3;;30"},
         {{"Kørsel", 7, 0, 130}}},
        // 0,10 + 0,20 - 0,25 = 0,05 to the øre.
        {"øre", {";1;Café;;;0,10", ";1;Café;;;0,20", ";1;Café;;;-0,25"},
         {{"Café", 0, 0, 0.05}}},
        // A later line may go below 0 on the way: 200 - 300 + 150 = 50,00.
        {"below 0 on the way", {";1;Bonus;;;200", ";1;Bonus;;;-300", ";1;Bonus;;;150"},
         {{"Bonus", 0, 0, 50}}},
        // The predefined rate 150 with the file's hours: (2 - 1) × 150 = 150,00.
        {"code with a correction", {"TIME;1;Kørsel;2;;", "TIME;1;Kørsel;-1;;"},
         {{"Kørsel", 1, 150, 150}}},
        // The file's amount in place of the predefined 99, less a correction: 300 - 100.
        {"predefined amount", {"BONUS;;;;;300", "BONUS;;;;;-100"}, {{"Bonus", 0, 0, 200}}},
        // No amount in the first line: the predefined 99 less 50 = 49,00.
        {"predefined amount corrected", {"BONUS;;;;;", "BONUS;;;;;-50"},
         {{"Bonus", 0, 0, 49}}},
        // A rate line given an amount and no count: sats × antal needs both, so the beløb
        // stands, 2.000,00. Fixed pay 20.000 + 2.000 = 22.000 gross; the line bears no AM
        // contribution, so 8 % of 20.000 = 1.600 and no tax card: 22.000 - 1.600 = 20.400
        // paid out.
        {"rate line with an amount", {"TIME;;;;;2000"}, {{"Timeløn", 0, 150, 2000}}},
        // The same with a rate of the file beside no count: the amount is the beløb, which
        // no rate multiplies, 2.000,00; the predefined rate 150 is kept.
        {"rate beside no count", {"TIME;1;;;175;2000"}, {{"Timeløn", 0, 150, 2000}}},
        // Each line's beløb is its own sats × antal: line 2's 150 is 1 × 150, and the line
        // is (2 + 1) × 150 = 450,00.
        {"own beløb of a joined line", {";1;Timer;2;150;", ";1;Timer;1;150;150"},
         {{"Timer", 3, 150, 450}}},
        // A predefined 8 × 150: the file gives no count above 0, so the predefined count
        // stands, and the beløb is that very amount, 8 × 150 = 1.200,00.
        {"predefined count with the file's amount", {"VAGT;;;;;1200"},
         {{"Vagt", 8, 150, 1200}}},
        // The predefined rate 33,333 (a file's values have two decimals at most) × 3 =
        // 99,999, stored to the øre as 100,00, the file's own amount.
        {"amount to the øre", {"KM;;;3;;100"}, {{"Kilometer", 3, 33.333, 100}}},
    };
    for (const Godtaget& c : godtagne)
    {
        SCOPED_TRACE(c.navn);
        fil(c.linjer);
        m_messages.Expect("1 medarbejdere blev importeret");
        ASSERT_EQ(Koer(format), 1);
        const auto linjer = Linjer(kCpr, m_jan);
        ASSERT_EQ(linjer.size(), c.gemt.size());
        for (std::size_t i = 0; i < linjer.size(); ++i)
        {
            EXPECT_EQ(linjer[i].text, c.gemt[i].text);
            EXPECT_DOUBLE_EQ(linjer[i].antal, c.gemt[i].antal);
            EXPECT_DOUBLE_EQ(linjer[i].sats, c.gemt[i].sats);
            EXPECT_EQ(CBeloebFormat().Format(linjer[i].total),
                      CBeloebFormat().Format(c.gemt[i].total));
            // Stored to the øre, not only shown so.
            EXPECT_NEAR(linjer[i].total, c.gemt[i].total, 1e-9);
        }
        if (std::string(c.navn) == "rate line with an amount")
        {
            EXPECT_DOUBLE_EQ(Nu(kCpr).ferie_lon, 22000);
            EXPECT_DOUBLE_EQ(Nu(kCpr).udbetaling, 20400);
        }
        {
            const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
            m_db.GetDatabase().Execute("delete from Tillaeg_fradrag");
        }
    }

    struct Afvist
    {
        const char* navn;
        std::vector<std::string> linjer;
        /// Each error of the message, by line.
        std::vector<std::string> fejl;
    };
    const Afvist afviste[] = {
        // The 50,00 would be dropped: the line's amount is 2 × 10 = 20,00.
        {"beløb joining sats × antal",
         {";1;Kørsel;10;2;", ";1;Kørsel;;;50"},
         {"Linie 2: \"50\" i feltet \"Tillæg/fradrag: beløb\" kommer ikke med: beløbet for "
          "linjen fra linie 1 er sats × antal, 2 × 10 = 20,00."}},
        // Line 2's 300,00 has no count beside it: it is no share of 3 × 100 = 300,00,
        // though the file's beløb come to that sum.
        {"beløb joining as the same sum", {";1;Kørsel;3;100;", ";1;Kørsel;;;300"},
         {"Linie 2: \"300\" i feltet \"Tillæg/fradrag: beløb\" kommer ikke med: beløbet for "
          "linjen fra linie 1 er sats × antal, 100 × 3 = 300,00."}},
        {"beløb beside sats × antal", {";1;Kørsel;10;2;500"},
         {"Linie 1: \"500\" i feltet \"Tillæg/fradrag: beløb\" kommer ikke med: beløbet for "
          "linjen fra linie 1 er sats × antal, 2 × 10 = 20,00."}},
        // The same with the predefined rate: 150 × 2 = 300,00.
        {"beløb joining a code's rate", {"TIME;;;2;;", "TIME;;;;;50"},
         {"Linie 2: \"50\" i feltet \"Tillæg/fradrag: beløb\" kommer ikke med: beløbet for "
          "linjen fra linie 1 er sats × antal, 150 × 2 = 300,00."}},
        // A later count makes the first line's 2.000,00 sats × antal: 150 × 2 = 300,00.
        {"count joining a code's beløb", {"TIME;;;;;2000", "TIME;;;2;;"},
         {"Linie 1: \"2000\" i feltet \"Tillæg/fradrag: beløb\" kommer ikke med"}},
        // 2 - 3 = -1 hours: the line would be stored as -150,00.
        {"code turned negative", {"TIME;1;Kørsel;2;;", "TIME;1;Kørsel;-3;;"},
         {"Linie 2: \"-3\" i feltet \"Tillæg/fradrag: antal\" gør antallet for linjen fra "
          "linie 1 negativt."}},
        // 5 - 3 - 3 = -1: line 3 turns the count; line 2's 100,00 would be dropped beside
        // sats × antal.
        {"count turned by the third line",
         {";1;Café;5;0,01;", ";1;Café;-3;;100", ";1;Café;-3;;"},
         {"Linie 2: \"100\" i feltet \"Tillæg/fradrag: beløb\" kommer ikke med",
          "Linie 3: \"-3\" i feltet \"Tillæg/fradrag: antal\" gør antallet for linjen fra "
          "linie 1 negativt."}},
        // The amount would be 100 + 30 = 130,00, but the count 0 - 3 is below 0.
        {"count below 0 beside an amount", {";2;Kørsel;;;100", ";2;Kørsel;-3;;30"},
         {"Linie 2: \"-3\" i feltet \"Tillæg/fradrag: antal\" gør antallet for linjen fra "
          "linie 1 negativt."}},
        // 200 - 300 + 150 - 100 = -50: the fourth line took it below 0 last.
        {"amount turned by the last line",
         {";1;Bonus;;;200", ";1;Bonus;;;-300", ";1;Bonus;;;150", ";1;Bonus;;;-100"},
         {"Linie 4: \"-100\" i feltet \"Tillæg/fradrag: beløb\" gør beløbet for linjen fra "
          "linie 1 negativt."}},
        // The predefined 99 - 150 = -51.
        {"predefined amount turned", {"BONUS;;;;;", "BONUS;;;;;-150"},
         {"Linie 2: \"-150\" i feltet \"Tillæg/fradrag: beløb\" gør beløbet for linjen fra "
          "linie 1 negativt."}},
        // Joined lines take the first line's rate.
        {"another rate joining", {";1;Kørsel;10;2;", ";1;Kørsel;5;3;"},
         {"Linie 2: \"3\" i feltet \"Tillæg/fradrag: sats\" kommer ikke med: linjen fra "
          "linie 1 har satsen 2, og en linje, der lægges til den, giver kun antal og beløb."}},
        // The predefined count 8 stands when the file gives none: 150 × 8 = 1.200,00.
        {"predefined count beside the file's amount", {"VAGT;;;;;1000"},
         {"Linie 1: \"1000\" i feltet \"Tillæg/fradrag: beløb\" kommer ikke med: beløbet for "
          "linjen fra linie 1 er sats × antal, 150 × 8 = 1.200,00."}},
        // A rate beside no count is still lost where the amount is sats × antal.
        {"another rate beside no count joining", {";1;Kørsel;10;2;", ";1;Kørsel;;3;"},
         {"Linie 2: \"3\" i feltet \"Tillæg/fradrag: sats\" kommer ikke med"}},
        {"a rate beside a predefined count", {"VAGT;;;;175;"},
         {"Linie 1: \"175\" i feltet \"Tillæg/fradrag: sats\" kommer ikke med: linjen fra "
          "linie 1 har satsen 150 fra det faste tillæg eller fradrag."}},
        // A predefined line keeps its rate.
        {"a rate beside a code", {"TIME;;;2;200;"},
         {"Linie 1: \"200\" i feltet \"Tillæg/fradrag: sats\" kommer ikke med: linjen fra "
          "linie 1 har satsen 150 fra det faste tillæg eller fradrag."}},
    };
    for (const Afvist& c : afviste)
    {
        SCOPED_TRACE(c.navn);
        fil(c.linjer);
        m_messages.Expect("Der er fejl i importfilen, og intet er importeret");
        EXPECT_FALSE(Koer(format));
        ASSERT_TRUE(m_messages.AllShown());
        const std::string& tekst = m_messages.Shown().back();
        for (const std::string& f : c.fejl)
            EXPECT_NE(tekst.find("\n" + f), std::string::npos) << tekst;
        // Only the lines named: no other line is told.
        std::size_t antal = 0;
        for (std::size_t pos = tekst.find("\nLinie "); pos != std::string::npos;
             pos = tekst.find("\nLinie ", pos + 1))
            ++antal;
        EXPECT_EQ(antal, c.fejl.size()) << tekst;
        EXPECT_EQ(Raekker("Tillaeg_fradrag"), 0);
    }
}

TEST_F(ImportKoerselTest, EmployeeNumberIsMatchedExactly)
{
    CMedarbejderData a = Medarbejder(kCpr, m_jan);
    a.medarbnr = "A\"1";
    Gem(a);
    CMedarbejderData b = Medarbejder(kCpr2, m_jan);
    b.medarbnr = "A";
    Gem(b);
    auto format = Format({{2}, {24}});
    format.sStandardSeNr = kSeA;
    Fil("A\"1;Fundet\n");
    m_messages.Expect("1 medarbejdere blev importeret");
    ASSERT_EQ(Koer(format), 1);
    EXPECT_EQ(Nu(kCpr).navn, "Fundet");
    EXPECT_EQ(Nu(kCpr2).navn, "Søren Ærø");
}

TEST_F(ImportKoerselTest, AFileInUtf8IsReadAsUtf8WithOrWithoutAByteOrderMark)
{
    Gem(Medarbejder(kCpr, m_jan));
    for (const char* bom : {"", "\xEF\xBB\xBF"})
    {
        SCOPED_TRACE(*bom ? "BOM" : "uden BOM");
        for (const bool ansi : {false, true})
        {
            auto format = Format({{0}, {1}, {24}});
            format.bAnsi = ansi;
            // The first line is an employee's: a mark left in the SE number would not match.
            std::ofstream(m_folder.File("import.txt"), std::ios::binary)
                << bom << "11111111;0101801235;Søren Æbelø Ågård\r\n";
            m_messages.Expect("1 medarbejdere blev importeret");
            ASSERT_EQ(Koer(format), 1);
            EXPECT_EQ(Nu(kCpr).navn, "Søren Æbelø Ågård");
        }
    }
}

TEST_F(ImportKoerselTest, AFullDiskIsNamedInsteadOfTheStatement)
{
    testsupport::CSmallDisk disk(m_folder.File("disk"), 4 * 1024 * 1024);
    if (!disk.Mounted())
        GTEST_SKIP() << "a file system of its own needs root";
    Gem(Medarbejder(kCpr, m_jan));
    FlytTil(disk);
    // The register's line is the write that meets the full disk.
    CGemImportTabel register_(&m_db);
    ASSERT_TRUE(register_.CreateTable() == 1 && register_.BringUpLinjer());
    FyldVed("GemImportLinje");
    auto format = Format({{0}, {1}, {8}, {11, 0}});
    Fil("11111111;0101801235;Bonus;100\n");
    disk.Fill();
    m_messages.Expect("Disken med databasen er fuld (mappen " + disk.Path().string() + ")",
                      platform::ui::Answer::No);
    EXPECT_FALSE(Koer(format));
    for (const std::string& shown : m_messages.Shown())
        EXPECT_EQ(shown.find("SQL"), std::string::npos) << shown;
    disk.Free();
    EXPECT_TRUE(Linjer(kCpr, m_jan).empty());
    EXPECT_EQ(Raekker("GemImport"), 0);
    m_db.CloseAll();
}

TEST_F(ImportKoerselTest, ANewEmployeeThatMeetsAFullDiskNamesTheDisk)
{
    testsupport::CSmallDisk disk(m_folder.File("disk"), 4 * 1024 * 1024);
    if (!disk.Mounted())
        GTEST_SKIP() << "a file system of its own needs root";
    Gem(Medarbejder(kCpr, m_jan));
    FlytTil(disk);
    // The new employee's row is the write that meets the full disk.
    FyldVed("Medarbejdere");
    auto format = Format({{0}, {1}, {8}, {11, 0}});
    Fil("11111111;0303803457;Bonus;100\n");
    disk.Fill();
    // The failed row with its cause, then the offer to run the import again.
    const std::string fuld = "Disken med databasen er fuld (mappen " + disk.Path().string() + ")";
    m_messages.Expect("Tabellen Medarbejdere kunne ikke skrives.\n\n" + fuld);
    m_messages.Expect("Importen blev afbrudt, og intet er importeret.\n\n" + fuld,
                      platform::ui::Answer::No);
    EXPECT_FALSE(Koer(format));
    for (const std::string& shown : m_messages.Shown())
        EXPECT_EQ(shown.find("Der opstod en fejl i databasen"), std::string::npos) << shown;
    disk.Free();
    EXPECT_EQ(Raekker("Medarbejdere", "cpr_nr = ?", {kCpr3}), 0);
    m_db.CloseAll();
}

TEST_F(ImportKoerselTest, AWriteThatFailsNamesItsCauseAndImportsNothing)
{
    Gem(Medarbejder(kCpr, m_jan));
    const double fastLoen = Nu(kCpr).fast_lon;
    struct Case
    {
        const char* hvor;
        int kode;
        /// A cause that meets every write is offered the run again; any other is named
        /// with the failure.
        bool igen;
        const char* aarsag;
    };
    const Case cases[] = {
        {"INSERT INTO", SQLITE_CORRUPT, false, "Databasefilen er beskadiget."},
        {"COMMIT", SQLITE_CORRUPT, false, "Databasefilen er beskadiget."},
        {"INSERT INTO", SQLITE_IOERR, true, "Disken med databasen meldte en fejl ved skrivning."},
        {"COMMIT", SQLITE_IOERR, true, "Disken med databasen meldte en fejl ved skrivning."},
        {"INSERT INTO", SQLITE_FULL, true, "Disken med databasen er fuld"},
        {"COMMIT", SQLITE_FULL, true, "Disken med databasen er fuld"},
        {"BEGIN", SQLITE_BUSY, true, "En anden arbejdsstation skriver i databasen"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.hvor) + " " + c.aarsag);
        auto format = Format({{0}, {1}, {8}, {11, 0}});
        Fil("11111111;0101801235;Bonus;100\n");
        const std::size_t foer = m_messages.Shown().size();
        if (c.igen)
            m_messages.Expect(std::string("Importen blev afbrudt, og intet er importeret.\n\n")
                                  + c.aarsag,
                              platform::ui::Answer::No);
        else
            m_messages.Expect(std::string("Der opstod en fejl og importen afbrydes!\n\n")
                              + c.aarsag);
        {
            platform::db::CPlannedStepFailure fejl({c.hvor, "", c.kode, 1, 1});
            EXPECT_FALSE(Koer(format));
            EXPECT_EQ(platform::db::FailedSteps(), 1);
        }
        EXPECT_TRUE(m_messages.AllShown());
        // Once, and never as done.
        std::size_t naevnt = 0;
        for (std::size_t i = foer; i < m_messages.Shown().size(); ++i)
        {
            const std::string& vist = m_messages.Shown()[i];
            naevnt += vist.find(c.aarsag) != std::string::npos ? 1 : 0;
            EXPECT_EQ(vist.find("blev importeret"), std::string::npos) << vist;
        }
        EXPECT_EQ(naevnt, 1u);
        EXPECT_TRUE(Linjer(kCpr, m_jan).empty());
        EXPECT_EQ(Nu(kCpr).fast_lon, fastLoen);
        EXPECT_EQ(Raekker("GemImport"), 0);
    }
}

TEST_F(ImportKoerselTest, NewPeriodIsAskedForPerGroupAndGivingUpUndoesEverything)
{
    Gem(Medarbejder(kCpr, m_jan));
    Gem(Medarbejder(kCpr2, m_jan));
    auto format = Format({{0}, {1}, {3, 3}, {4, 3}, {5, 3}, {8}, {11, 0}});
    const std::string feb = ";01-02-2024;29-02-2024;29-02-2024;";
    Fil("11111111;0303803457;01-01-2024;31-01-2024;31-01-2024;Ny;100\n"
        "11111111;0101801235" + feb + "Bonus;200\n"
        "11111111;0202802346" + feb + "Bonus;300\n");

    m_periode.svar = false;
    m_messages.Expect("Importen blev afbrudt");
    EXPECT_FALSE(Koer(format));
    ASSERT_EQ(m_periode.grupper.size(), 1u);
    EXPECT_EQ(m_periode.grupper[0], (std::vector<std::string>{kCpr, kCpr2}));
    // The question comes before anything is written, with no transaction open.
    EXPECT_EQ(m_periode.autocommit, std::vector<bool>{true});
    EXPECT_EQ(Raekker("Medarbejdere", "cpr_nr = ?", {kCpr3}), 0);
    EXPECT_EQ(Raekker("Tillaeg_fradrag"), 0);

    m_periode.svar = true;
    m_messages.Expect("3 medarbejdere blev importeret");
    ASSERT_EQ(Koer(format), 3);
    EXPECT_EQ(m_periode.autocommit, (std::vector<bool>{true, true}));
    EXPECT_EQ(Vis(Nu(kCpr).slutdato), "29-02-2024");
    const auto linjer = Linjer(kCpr, Periode(2024, 2, 1, 2024, 2, 29));
    ASSERT_EQ(linjer.size(), 1u);
    EXPECT_EQ(linjer[0].text, "Bonus");
}

TEST_F(ImportKoerselTest, LinesOfAnotherPeriodArePassedOverAndListed)
{
    Gem(Medarbejder(kCpr, m_jan));
    auto format = Format({{0}, {1}, {4, 3}, {8}, {11, 0}});
    Fil("11111111;0101801235;31-01-2024;Bonus;100\n"
        "11111111;0101801235;29-02-2024;Bonus;200\n"
        "11111111;0101801235;31-01-2024;Tillæg\\nto linjer;50\n");
    m_messages.Expect("ikke importeret: 2");
    ASSERT_EQ(Koer(format), 1);
    const auto linjer = Linjer(kCpr, m_jan);
    ASSERT_EQ(linjer.size(), 2u);
    EXPECT_EQ(linjer[1].text, "Tillæg\r\nto linjer");
}

TEST_F(ImportKoerselTest, FormatAndFileProblemsStopBeforeReading)
{
    auto utenNoegle = Format({{24}});
    m_messages.Expect("Importformatet skal indeholde CPR-nr/medarbejdernummer");
    EXPECT_FALSE(Koer(utenNoegle));

    auto utenSe = Format({{1}, {24}});
    Fil("0101801235;Navn\n");
    m_messages.Expect("Der mangler SE-nr. Angiv det nederst i vinduet");
    EXPECT_FALSE(Koer(utenSe));

    auto format = Format({{0}, {1}});
    format.sFil = m_folder.File("findes-ikke.txt").string();
    m_messages.Expect("Filen kunne ikke indlæses. Findes den?");
    EXPECT_FALSE(Koer(format));
}

} // namespace

#include "data/CMedarbejderTabeller.h"

namespace
{

TEST_F(ImportKoerselTest, DeletingAnEmployeeOrCompanyTakesItsLinesOutOfTheRegister)
{
    Gem(Medarbejder(kCpr, m_jan));
    Gem(Medarbejder(kCpr2, m_jan));
    auto format = Format({{0}, {1}, {8}, {11, 0}});
    Fil("11111111;0101801235;Bonus;100\n11111111;0202802346;Bonus;200\n");
    m_messages.Expect("2 medarbejdere blev importeret");
    ASSERT_EQ(Koer(format), 2);
    ASSERT_EQ(Raekker("GemImportLinje"), 2);

    app::RegistrerTabeller();
    ASSERT_TRUE(CSletMedarbejderTabeller(&m_db).DeleteMedarbejder(kCpr, kSeA));
    EXPECT_EQ(Raekker("GemImportLinje"), 1);
    ASSERT_TRUE(CSletVirksomhedTabeller(&m_db, nullptr).DeleteVirksomhed(kSeA));
    EXPECT_EQ(Raekker("GemImportLinje"), 0);
}

} // namespace
