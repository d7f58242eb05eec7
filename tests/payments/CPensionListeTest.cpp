/*
 * Checks how the pension list words its period, prints its rows and writes its export files,
 * against a database that the fixture fills with one company and that each test extends with pay
 * rows. Expected messages are registered before the call that shows them. An export runs from the
 * dialog's answers, through storing the customer number and agreement code on the company, to the
 * file dialog and the file, and the tests read back both the company row and the file's bytes. The
 * failure tests make one chosen database statement or row fail, then require a message and no
 * file.
 */
#include "payments/CPensionListe.h"

#include "data/CFirmaSettings.h"
#include "common/DbTest.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "data/MedarbejdereTestSupport.h"
#include "employees/CTillaegFradragTabel.h"
#include "print/CUdskrift.h"

#include "platform/FileIo.h"
#include "platform/db/StepFailure.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sstream>

using platform::CDateTime;
using platform::ui::Answer;

namespace
{

// The company row, the pay rows and the lists share this number; the printout groups it in pairs
// as "12 34 56 78".
const std::string kSe = "12345678";

// Reads the whole file in binary mode, so "\r\n" and Latin-1 bytes compare exactly as written. A
// file that cannot be opened gives an empty string, so absence is tested with exists instead.
std::string Laes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

/// Answers dialog 157 and the file dialog as a user would.
class CSvar : public CPensionListe::IDialoger
{
public:
    // An empty nyKode or nytKundenr leaves the value the export offered untouched, like a user who
    // just accepts it. The form number is kept for the test to check which dialog was asked for.
    bool Eksport(int f, std::string& kundenr, std::string& ovkode) override
    {
        form = f;
        if (!nyKode.empty())
            ovkode = nyKode;
        if (!nytKundenr.empty())
            kundenr = nytKundenr;
        return svar;
    }
    // Records the proposed name before answering, so navn shows both that the file dialog was
    // reached and what it offered. An unset fil answers as a cancelled dialog.
    std::optional<std::filesystem::path> Fil(const std::string& standardNavn) override
    {
        navn = standardNavn;
        if (!fil)
            return std::nullopt;
        return fil;
    }

    bool svar = true;
    // Stays -1 until the export dialog has been asked.
    int form = -1;
    std::string nyKode, nytKundenr, navn;
    std::optional<std::filesystem::path> fil;
};

// Gives each test the three tables and one company, Bageriet, but no pay rows; the tests add those
// through Gem. adresse2 and the customer number are left empty.
class PensionListeTest : public testsupport::DbTest
{
protected:
    // The base SetUp must run first, since the tables are created in the database it prepares.
    // ASSERT stops the set-up at the first failure.
    void SetUp() override
    {
        DbTest::SetUp();
        ASSERT_EQ(CMedarbejdereTabel(&m_db).CreateTable(), 1);
        ASSERT_EQ(CTillaegFradragTabel(&m_db).CreateTable(), 1);
        CVirksomhedsdataTabel firmaer(&m_db, "");
        ASSERT_EQ(firmaer.CreateTable(), 1);
        CFirmaData firma;
        firma.se_nr = kSe;
        firma.navn = "Bageriet";
        firma.adresse1 = "Bagergade 1";
        firma.postnr_by = "8000 Aarhus C";
        firma.regnr = "1234";
        firma.konto = "0001234567";
        // The stored agreement code that an export starts from, so a changed value afterwards
        // comes from the dialog's answer.
        firma.hts_ovkode = "42";
        ASSERT_EQ(firmaer.Write(firma, true), 1);
    }

    // The row covers day 1 to 28, which exists in every month, and dispdato equals slutdato, so
    // both date columns place it in the same month. nyeste marks the row as the employee's current
    // one; amounts are left for the caller to set.
    CMedarbejderData Raekke(const std::string& cpr, const std::string& navn, int month,
                            bool nyeste)
    {
        CMedarbejderData r;
        r.se_nr = kSe;
        r.cpr_nr = cpr;
        r.navn = navn;
        r.startdato = CDateTime(2024, month, 1);
        r.slutdato = CDateTime(2024, month, 28);
        r.dispdato = r.slutdato;
        r.nyeste = nyeste;
        return r;
    }
    // A failed ASSERT here leaves only this helper, not the calling test, which then goes on
    // without the row.
    void Gem(const CMedarbejderData& r)
    {
        ASSERT_TRUE(CMedarbejdereTabel(&m_db).Save(r, true));
    }
    /// A current March row with 1.000 kr. of pension reported to PensionDanmark.
    void GemPensionDanmark(const std::string& cpr, const std::string& navn)
    {
        CMedarbejderData r = Raekke(cpr, navn, 3, true);
        r.pens = 1000;
        r.pens_indberet_format = 1;
        Gem(r);
    }

    // Each call builds a fresh list for March 2024, so nothing carries over between exports in one
    // test except what is stored in the database. The list has no company settings.
    CPensionListe Marts(int dateColumn = CUdvaelgelse::kSlutdato)
    {
        CPensionListe liste(&m_db, kSe, nullptr);
        liste.udvaelgelse.kind = CUdvaelgelse::kMaaned;
        liste.udvaelgelse.month = 3;
        liste.udvaelgelse.year = 2024;
        liste.udvaelgelse.dateColumn = dateColumn;
        return liste;
    }
};

TEST_F(PensionListeTest, PeriodText)
{
    CFirmaSettings firma(kSe);
    CPensionListe liste(&m_db, kSe, &firma);
    CUdvaelgelse& u = liste.udvaelgelse;
    u.kind = CUdvaelgelse::kMaaned;
    u.month = 3;
    u.year = 2024;
    u.dateColumn = CUdvaelgelse::kEfterAfloening;
    EXPECT_EQ(liste.PeriodeTekst(), "Pensionslisten er baseret på lønafregninger i marts 2024");
    u.dateColumn = CUdvaelgelse::kSlutdato;
    EXPECT_EQ(liste.PeriodeTekst(),
              "Pensionslisten er baseret på lønafregninger med slutdato i marts 2024");
    u.kind = CUdvaelgelse::kDatoer;
    u.dateColumn = CUdvaelgelse::kDispdato;
    // Listed dates are written with two digits for day and month, while the interval below drops
    // the leading zeros: 01/03 2024 against 1/3 2024.
    u.dates = {CDateTime(2024, 3, 1), CDateTime(2024, 4, 1)};
    EXPECT_EQ(liste.PeriodeTekst(), "Pensionslisten er baseret på lønafregninger hvor "
                                    "dispositionsdatoen er en af følgende: 01/03 2024, "
                                    "01/04 2024");
    u.kind = CUdvaelgelse::kInterval;
    u.dateColumn = CUdvaelgelse::kEfterAfloening;
    u.fromDate = CDateTime(2024, 3, 1);
    u.toDate = CDateTime(2024, 12, 31);
    u.useDepartments = true;
    // Nothing is printed for department 7, so the expected text ends in the blank after "er".
    u.departments = {7};
    EXPECT_EQ(liste.PeriodeTekst(), "Pensionslisten er baseret på lønafregninger mellem 1/3 "
                                    "2024 og 31/12 2024 og hvor afdelingen er ");
}

TEST_F(PensionListeTest, PrintedListWithTransferNotesAndYearTotals)
{
    CMedarbejderData a = Raekke("0101801111", "Anna", 3, false);
    a.pens = 1500;
    a.pens_bank = "Danica";
    a.pens_reg_nr = "1111";
    a.pens_bankkonti = "0000222222";
    // Scheme 3 ties the transfer to pens, so 250 is shown in brackets after that amount as
    // "1.500,00 (250,00)". The amp amount must stay without brackets, which is checked below.
    a.fv_til_pens_ordning = 3;
    a.fv_til_pens_periode = 250;
    a.amp = -100; // a negative amount gets its block, a zero one none
    Gem(a);
    // Anna's later row of the year carries the year's sums, whether or not it has pension.
    CMedarbejderData a2 = Raekke("0101801111", "Anna", 5, true);
    a2.pens_til_dato_sidste_periode = 4000;
    a2.amp_til_dato_sidste_periode = 700;
    Gem(a2);
    CMedarbejderData b = Raekke("0202802222", "Bent", 2, true);
    b.kapitalpension = 50;
    Gem(b); // February: not in the list, but in the year totals
    std::vector<CMedarbejderData> rows;
    CPensionListe liste = Marts();
    // Only Anna's March row falls in the period; her May row and Bent's February row count in the
    // year totals alone.
    ASSERT_TRUE(liste.LaesRaekker(rows));
    ASSERT_EQ(rows.size(), 1u);

    std::ostringstream text;
    CUdskrift writer(nullptr, false, 100);
    writer.SetTextFile(&text);
    int page = 1;
    // The year's sums come from the current rows: 4000 and 700 carried on Anna's May row and
    // Bent's 50 make 4.750,00. Anna's March amounts are not added again, as the carried sums stand
    // for her earlier periods.
    const std::optional<std::array<double, 3>> aar = liste.AarsTotaler();
    ASSERT_TRUE(aar);
    liste.Skriv(writer, page, 1, rows, *aar);
    const std::string s = text.str();
    for (const char* want : {"Firma: Bageriet      SE-nr: 12 34 56 78", "Bagergade 1",
                             "Reg.nr.: 1234         Kontonummer: 0001234567", "01.01.80",
                             "1.500,00 (250,00)", "-100,00", "Anden pension", "Danica", "1111",
                             "4.000,00", "700,00", "4.750,00", "50,00"})
        EXPECT_NE(s.find(want), std::string::npos) << want << "\n" << s;
    EXPECT_EQ(s.find("-100,00 ("), std::string::npos);
    EXPECT_EQ(s.find("\n\n\n8000"), std::string::npos); // no empty adresse2 line

    // A year's row that cannot be read stops the printout instead of printing totals too
    // small.
    {
        // The failure is planned only for this block, so the empty-month check below reads
        // normally.
        platform::db::CPlannedStepFailure fejl({"slutdato desc", "", SQLITE_IOERR, 2});
        m_messages.Expect("Årets lønrækker kunne ikke læses, så pensionslisten kan ikke "
                          "udskrives.\n\nDisken med databasen meldte en fejl.");
        EXPECT_FALSE(liste.AarsTotaler());
        // Proves that the planned failure really struck, so the empty result has the cause the
        // test intends.
        EXPECT_GT(platform::db::FailedSteps(), 0);
    }
    EXPECT_TRUE(m_messages.AllShown());

    // An empty month: the message, and nothing to print.
    CPensionListe tom = Marts();
    tom.udvaelgelse.month = 7;
    m_messages.Expect("Pensionslisten er tom! Er perioden angivet korrekt?");
    EXPECT_FALSE(tom.LaesRaekker(rows));
}

TEST_F(PensionListeTest, PensionDanmarkExportKeepsTheAgreementCode)
{
    CMedarbejderData a = Raekke("0101801111", "Hans \"Bager\" Jensen", 3, true);
    a.pens = 1250.50;
    a.pens_indberet_format = 1;
    a.pens_egen_pct = 8;
    a.pens_firma_pct = 4;
    // The transfer is part of pens and is split out in the file: 1250,50 less 250,50 gives 1000,00
    // in the amount column and 250,50 as extra. The percentages 8 and 4 are added to 12,00.
    a.sh_til_pens_ordning = 3;
    a.sh_til_pens_periode = 250.50;
    Gem(a);
    CMedarbejderData d = Raekke("0202802222", "Danica-Dorte", 3, true);
    d.amp = 300;
    // Format 2 belongs to another pension company, so this row must not appear in the
    // PensionDanmark file.
    d.amp_indberet_format = 2;
    Gem(d);

    CSvar svar;
    svar.nyKode = "00077";
    svar.fil = m_folder.File("PSS00000.csv");
    m_messages.Expect("Filen til PensionDanmark er dannet.");
    ASSERT_TRUE(Marts().Eksporter(0, svar, CDateTime(2024, 4, 2, 10, 0, 0)));
    EXPECT_EQ(svar.form, 3);
    EXPECT_EQ(svar.navn, "PSS00000.csv");
    // The file is Latin-1 with "\r\n" after the last record too. Quotes inside a name are doubled,
    // and the code loses its leading zeros in the file, 00077 becoming 77, while the company keeps
    // it as typed. The literal is split after \xF8 because the following b would otherwise be read
    // as a hex digit.
    const std::string want =
        "\"CPR\";\"Navn\";\"Startdato\";\"Slutdato\";\"Bel\xF8" "b\";\"Ekstra\";\"Procent\";"
        "\"Kode\";\"Fleksjob\"\r\n"
        "\"0101801111\";\"Hans \"\"Bager\"\" Jensen\";\"20240301\";\"20240328\";\"1000,00\";"
        "\"250,50\";\"12,00\";\"77\";\"\"\r\n";
    EXPECT_EQ(Laes(*svar.fil), want);
    CFirmaData firma;
    ASSERT_TRUE(CVirksomhedsdataTabel(&m_db, "").ReadBySeNr(kSe, &firma));
    EXPECT_EQ(firma.hts_ovkode, "00077");

    // Afbryd in the file dialog: no file, but the code typed is kept.
    svar.nyKode = "55";
    svar.fil.reset();
    // The code is stored before the file dialog opens, which is why cancelling there does not undo
    // it.
    EXPECT_FALSE(Marts().Eksporter(0, svar, CDateTime(2024, 4, 2)));
    ASSERT_TRUE(CVirksomhedsdataTabel(&m_db, "").ReadBySeNr(kSe, &firma));
    EXPECT_EQ(firma.hts_ovkode, "55");

    // A code that cannot be stored is told with the cause, and the export makes nothing:
    // the next one would offer another code than this file carries.
    testsupport::FailOn(m_db.GetDatabase(), "Virksomhedsdata", "UPDATE");
    svar.nyKode = "66";
    svar.fil = m_folder.File("PSS66.csv");
    // Cleared so that an empty navn afterwards proves the file dialog was never reached.
    svar.navn.clear();
    m_messages.Expect("Kundenummeret kunne ikke gemmes i databasen.\n\n");
    EXPECT_FALSE(Marts().Eksporter(0, svar, CDateTime(2024, 4, 2)));
    EXPECT_EQ(svar.navn, "");
    EXPECT_FALSE(std::filesystem::exists(*svar.fil));
    ASSERT_TRUE(CVirksomhedsdataTabel(&m_db, "").ReadBySeNr(kSe, &firma));
    EXPECT_EQ(firma.hts_ovkode, "55");
}

TEST_F(PensionListeTest, AReadErrorMidwayWritesNoFileAndSaysSo)
{
    for (const char* cpr : {"0101801111", "0202802222"})
        GemPensionDanmark(cpr, "Anna\r\nBent\x01");
    CSvar svar;
    svar.fil = m_folder.File("PSS00000.csv");
    {
        // Names with control characters stay on their record's line.
        m_messages.Expect("Filen til PensionDanmark er dannet.");
        ASSERT_TRUE(Marts().Eksporter(0, svar, CDateTime(2024, 4, 2)));
        const std::string fil = Laes(*svar.fil);
        // Three line ends: the header and one for each of the two employees.
        EXPECT_EQ(std::count(fil.begin(), fil.end(), '\n'), 3) << fil;
        EXPECT_EQ(fil.find('\x01'), std::string::npos);
        // The file must go before the failing run, or the check that none exists would find this
        // one.
        std::filesystem::remove(*svar.fil);
    }
    // Strikes at the second employee, so the first has been saved as a readable row and a partial
    // file would be possible.
    testsupport::CLaesefejlFor fejl("0202802222");
    m_messages.Expect("Lønrækkerne kunne ikke læses.");
    EXPECT_FALSE(Marts().Eksporter(0, svar, CDateTime(2024, 4, 2)));
    EXPECT_FALSE(std::filesystem::exists(*svar.fil));
}

TEST_F(PensionListeTest, TheExportsOwnQueryFailingNamesTheCauseAndThatNoFileWasMade)
{
    GemPensionDanmark("0101801111", "Anna");
    CSvar svar;
    svar.fil = m_folder.File("PSS00000.csv");
    testsupport::CFejlendeSql fejl(m_db.GetDatabase().Handle(), "kapitalpension <> 0 OR amp");
    // The text stops before the database's own wording, which is not fixed here.
    m_messages.Expect("Lønrækkerne kunne ikke læses. Der er ikke dannet nogen fil.\n\n"
                      "Årsag:\nDatabasen meldte: ");
    EXPECT_FALSE(Marts().Eksporter(0, svar, CDateTime(2024, 4, 2)));
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_EQ(m_messages.Shown().size(), 1u);
    // The failing statement was tried exactly once, so the message stems from the export's own
    // query and not from another one.
    EXPECT_EQ(fejl.Seen(), 1);
    EXPECT_FALSE(std::filesystem::exists(*svar.fil));
}

TEST_F(PensionListeTest, AFormatWithoutAnyOfThePeriodsPensionsWritesNoFile)
{
    // Only a PensionDanmark scheme: nothing for any other company, nothing at all in May.
    GemPensionDanmark("0101801111", "Anna");
    CSvar svar;
    svar.fil = m_folder.File("pension.txt");
    const struct
    {
        // The export choice passed to Eksporter; 0 is PensionDanmark, the one choice with pension
        // in March, and is left out of the table.
        int index;
        const char* besked;
    } tilfaelde[] = {{1, "Der er ingen pension til Danica Pension i perioden."},
                     {2, "Der er ingen pension til Industriens Pension i perioden."},
                     {3, "Der er ingen pension til Nordea Liv & Pension i perioden."},
                     {4, "Der er ingen pension til HTS i perioden."}};
    for (const auto& t : tilfaelde)
    {
        SCOPED_TRACE(t.index);
        // HTS first tells that only its own pension is included, so two messages are expected, in
        // this order.
        if (t.index == 4)
            m_messages.Expect("Kun pension til HTS bliver medtaget.");
        m_messages.Expect(std::string(t.besked) + " Der er ikke dannet nogen fil.");
        EXPECT_FALSE(Marts().Eksporter(t.index, svar, CDateTime(2024, 4, 2)));
        EXPECT_TRUE(m_messages.AllShown());
        EXPECT_FALSE(std::filesystem::exists(*svar.fil));
    }
    CPensionListe maj = Marts();
    maj.udvaelgelse.month = 5;
    m_messages.Expect("Pensionslisten er tom! Er perioden angivet korrekt? Der er ikke dannet "
                      "nogen fil.");
    EXPECT_FALSE(maj.Eksporter(0, svar, CDateTime(2024, 6, 2)));
    EXPECT_TRUE(m_messages.AllShown());
}

TEST_F(PensionListeTest, IndustriensPensionWithTransfersMakesTwoFiles)
{
    // A control character in the name becomes a blank inside the fixed-width record.
    CMedarbejderData a = Raekke("0101801111", "Anna\r\n\x01", 3, true);
    a.kapitalpension = 1000;
    a.kapital_indberet_format = 3;
    // Scheme 1 ties the transfer to kapitalpension, where scheme 3 in the tests above ties it to
    // pens.
    a.fv_til_pens_ordning = 1;
    a.fv_til_pens_periode = 100;
    Gem(a);
    CSvar svar;
    svar.nytKundenr = "12";
    svar.fil = m_folder.File("IP.txt");
    m_messages.Expect("To filer blev dannet.");
    ASSERT_TRUE(Marts().Eksporter(2, svar, CDateTime(2024, 4, 2)));
    EXPECT_EQ(svar.form, 2);
    EXPECT_EQ(svar.navn, "IP00012"); // the name carries the number typed
    const std::string fil = Laes(*svar.fil);
    const std::string frivillig = Laes(m_folder.File("IP.txt_frivillig"));
    // 124 characters and a line feed. The search below finds its first hit at position 124, so the
    // line feed in the name did not reach the record.
    ASSERT_EQ(fil.size(), 125u);
    EXPECT_EQ(fil.find_first_of("\n\x01"), 124u);
    EXPECT_EQ(fil.substr(0, 10), "IP 0199999"); // "99999" whatever was typed
    // Amounts are eight digits in øre followed by the sign: 1000 less the transferred 100 is
    // 900,00, written 00090000+. The transferred 100,00 goes to the second file as 00010000+.
    EXPECT_EQ(fil.substr(86, 12), "00090000+OBL");
    ASSERT_EQ(frivillig.size(), 125u);
    EXPECT_EQ(frivillig.substr(86, 16), "00010000+EPB0000");
}

} // namespace
