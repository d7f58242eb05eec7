/*
 * Checks the voucher's header text, account parsing and PDF output, and the one-row table that
 * holds the e-conomic login. The text tests feed hand-written cases to free functions, while the
 * PDF test writes a file and searches the text read back from it. The table tests save and load
 * through COekonomiskTabel, then read the columns with plain SQL to see what was really stored.
 * Those tests share the table their fixture creates, and some change it behind the class's back to
 * play another workstation or an older database.
 */
#include "bookkeeping/CBogfUdskrift.h"
#include "bookkeeping/COekonomiskTabel.h"

#include "data/CBase64.h"
#include "data/CFirmaSettings.h"
#include "data/MedarbejdereTestSupport.h"
#include "data/SegletTekst.h"
#include "platform/db/CDaoRecordset.h"
#include "platform/db/Aendring.h"

#include "bookkeeping/BogfTestSupport.h"

#include <gtest/gtest.h>

using platform::CDateTime;

namespace
{


TEST(BogfUdskrift, HeaderTextBySelectionAndBasis)
{
    CFirmaSettings firma("12345678");
    // The ids 1 and 2 are what the cases list as departments; the header must show the names
    // instead, so {1, 2} becomes "Lager, Butik".
    firma.afdelinger.push_back(std::make_unique<CAfdSettings>(1, "Lager"));
    firma.afdelinger.push_back(std::make_unique<CAfdSettings>(2, "Butik"));
    struct Case
    {
        int kind;
        int basis;
        std::vector<int> departments;
        std::string want;
    };
    // With kEfterAfloening the text names no date column, while the other two bases put the
    // disposition or end date into the sentence. An empty department list must leave out the whole
    // "og hvor afdelingen" part.
    const Case cases[] = {
        {CUdvaelgelse::kMaaned, CUdvaelgelse::kDispdato, {},
         "Bogføringsbilag for lønafregninger med dispositionsdato i marts 2024"},
        {CUdvaelgelse::kMaaned, CUdvaelgelse::kEfterAfloening, {},
         "Bogføringsbilag for lønafregninger i marts 2024"},
        {CUdvaelgelse::kInterval, CUdvaelgelse::kSlutdato, {1},
         "Bogføringsbilag for lønafregninger med slutdato mellem 1/2 2024 og 9/3 2024 og hvor "
         "afdelingen er Lager"},
        {CUdvaelgelse::kDatoer, CUdvaelgelse::kEfterAfloening, {1, 2},
         "Bogføringsbilag for lønafregninger fra disse datoer: 5/3-24, 28/3-24 og hvor "
         "afdelingen er en af følgende: Lager, Butik"},
        {CUdvaelgelse::kDatoer, CUdvaelgelse::kDispdato, {},
         "Bogføringsbilag for lønafregninger hvor dispositionsdatoen er en af følgende: "
         "5/3-24, 28/3-24"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.want);
        CUdvaelgelse u;
        u.kind = c.kind;
        u.dateColumn = c.basis;
        // Month, interval and date list are filled in for every case, so only kind can decide
        // which of them reaches the text. The month case must ignore the dates of 5 and 28 March,
        // for example.
        u.month = 3;
        u.year = 2024;
        u.fromDate = CDateTime(2024, 2, 1);
        u.toDate = CDateTime(2024, 3, 9);
        u.dates = {CDateTime(2024, 3, 5), CDateTime(2024, 3, 28)};
        // The filter flag follows the list, so no case has the filter on with nothing chosen.
        u.useDepartments = !c.departments.empty();
        u.departments = c.departments;
        EXPECT_EQ(bogfudskrift::HeaderText(u, &firma, true), c.want);
    }
}

TEST(BogfUdskrift, AccountFromFieldText)
{
    // Leading blanks must not count as the blank that ends the account: "  1010  " gives "1010",
    // not an empty text. In "1010 Bank" the blank at index 4 ends the account.
    const std::pair<std::string, std::string> cases[] = {
        {"1010 Bank", "1010"},
        {"  1010  ", "1010"},
        {"1010", "1010"},
        // A first blank at position 20 or later: the whole text without outer blanks.
        {" 12345678901234567890 Konto ", "12345678901234567890 Konto"},
        {"", ""},
    };
    for (const auto& [in, want] : cases)
        EXPECT_EQ(bogfudskrift::KontoFraTekst(in), want) << in;
}

// Adds nothing of its own; the test needs the base only for m_folder, where the files are written.
class BogfPdfTest : public testsupport::ProgramFolderTest
{
};

TEST_F(BogfPdfTest, PdfHoldsLinesAndTotals)
{
    bogfudskrift::Data data;
    data.header = "Bogføringsbilag for lønafregninger i marts 2025";
    data.firmaFundet = true;
    data.firmanavn = "Bageren ApS";
    data.seNr = "12345678";
    data.afdelingsfilter = true;
    data.afdelinger = {"Lager"};
    // The flag before the amount is true for a debit line and false for a credit line.
    CBogfLinie fast = Linie("Fast løn", "fast_lon", "1010", true, 38500.0);
    CBogfLinie skat = Linie("A-skat", "a_skat", "7200", false, 12345.5);
    data.linjer = {fast, skat};
    const auto path = m_folder.File("bilag.pdf");
    // Fatal on failure, because the text extraction below needs the file to exist.
    ASSERT_TRUE(bogfudskrift::GemPdf(path, data));
    const std::string text = testsupport::PdfToText(path);
    // The expected texts are in printed form: the SE number in pairs of digits, and 12345.5 as
    // "12.345,50" with Danish separators and two decimals. Only presence is checked, not position,
    // and a miss prints the whole extracted text.
    for (const char* want : {"Bogføringsbilag for lønafregninger i marts 2025", "Bageren ApS",
                             "SE-nr: 12 34 56 78", "Afdeling: Lager", "Fast løn", "1010",
                             "38.500,00", "12.345,50", "Ialt", "Kredit"})
        EXPECT_NE(text.find(want), std::string::npos) << want << "\n" << text;

    // A missing company: no file.
    data.firmaFundet = false;
    // The rest of the data is unchanged and produced a PDF a moment ago, so the company flag alone
    // must cause the refusal.
    EXPECT_FALSE(bogfudskrift::GemPdf(m_folder.File("ingen.pdf"), data));
    EXPECT_FALSE(std::filesystem::exists(m_folder.File("ingen.pdf")));
}

// Gives each test a database with an empty oekonomisk table, one table object and a way to read a
// stored column directly.
class OekonomiskTabelTest : public testsupport::DatabaseTest
{
protected:
    // The base class is constructed first, so m_db exists when the table object takes its address.
    OekonomiskTabelTest() : m_tabel(&m_db) { m_tabel.CreateTable(); }
    /// A column of the row as the table holds it.
    std::string Gemt(const std::string& kolonne)
    {
        // Going round COekonomiskTabel shows the sealed or encoded text that Load would turn back.
        // Field 0 is read without looking for a row, so a row must have been saved first.
        platform::db::CDaoRecordset rs(&m_db.GetDatabase());
        rs.OpenSql("select " + kolonne + " from oekonomisk");
        return rs.GetFieldValue(0).AsText();
    }
    COekonomiskTabel m_tabel;
};

TEST_F(OekonomiskTabelTest, RoundTripKeepsSecretsSealed)
{
    // Loading from an empty table must return false and leave the caller's data alone; the marker
    // text in kladdenavn would reveal an overwrite.
    COekonomiskData read;
    read.kladdenavn = "uændret";
    EXPECT_FALSE(m_tabel.Load(read));
    EXPECT_EQ(read.kladdenavn, "uændret");

    COekonomiskData d;
    d.brugertype = 1;
    d.aftalenr = 123456;
    d.brugerid = "bruger";
    d.kodeord = "hemmeligt-kodeord";
    d.kundenr = "42";
    d.kladdenr = 7;
    d.kladdenavn = "Lønkladde";
    d.token = std::string(149, 'T');
    ASSERT_TRUE(m_tabel.Save(d));
    ASSERT_TRUE(m_tabel.Load(read));
    EXPECT_EQ(read, d);

    // Neither the password nor the access id stands readably (or as mere Base64) in a row.
    platform::db::CDaoRecordset rs(&m_db.GetDatabase());
    // Plain SQL returns the columns as they stand in the row, before Load has opened or decoded
    // them.
    rs.OpenSql("select kodeord, token, brugerid from oekonomisk");
    const std::string kodeord = rs.GetFieldValue(0).AsText();
    const std::string token = rs.GetFieldValue(1).AsText();
    const std::string brugerid = rs.GetFieldValue(2).AsText();
    rs.Close();
    EXPECT_EQ(kodeord.find("hemmelig"), std::string::npos);
    EXPECT_NE(kodeord, CBase64::EncodeBase64(d.kodeord));
    // A seal that cannot be opened becomes an empty text here, which differs from the token and
    // fails the check. The user id, by contrast, is only Base64-encoded, not sealed.
    EXPECT_EQ(seglettekst::Open(token).value_or(""), d.token);
    EXPECT_EQ(brugerid, CBase64::EncodeBase64("bruger"));

    // Too long: refused, the row stays.
    COekonomiskData lang = d;
    // The 17 characters of the password saved above fit, while 22 must be refused before the row
    // is touched.
    lang.kodeord = std::string(22, 'x');
    EXPECT_FALSE(m_tabel.Save(lang));
    ASSERT_TRUE(m_tabel.Load(read));
    EXPECT_EQ(read.kodeord, d.kodeord);

    // Empty secrets stay empty.
    COekonomiskData tom;
    ASSERT_TRUE(m_tabel.Save(tom));
    ASSERT_TRUE(m_tabel.Load(read));
    EXPECT_EQ(read, tom);
    // The column must hold an empty text itself, not the seal of one; the count of 1 also shows
    // that the row was replaced rather than added to.
    EXPECT_EQ(testsupport::CountRows(m_db, "oekonomisk", "kodeord = ''"), 1);
}

// The window's store compares the login as the table holds it: a password another copy
// sealed with a key this one cannot open reads as empty, like none, yet is its store and is
// not written over; the store's own earlier writes, and a seal nobody changed, stay as read.
TEST_F(OekonomiskTabelTest, TheWindowsStoreComparesTheLoginAsStored)
{
    COekonomiskData d;
    d.brugerid = "bruger";
    d.kladdenr = 1;
    ASSERT_TRUE(m_tabel.Save(d));
    fletning::Laest<COekonomiskData> laest;
    ASSERT_TRUE(m_tabel.Load(laest));

    // Stored twice in a row from the window: neither is taken for another copy's change.
    COekonomiskData data = laest.raekke;
    // laest serves for all the stores below with no new Load between them, so the second store
    // must recognise the seal written by the first as its own.
    data.kodeord = "hemmeligt";
    ASSERT_EQ(m_tabel.GemForbindelse(laest, data), fletning::Udfald::Gemt);
    const std::string seglet = Gemt("kodeord");
    // Only the journal number changes, so the password should not be sealed anew.
    data.kladdenr = 2;
    ASSERT_EQ(m_tabel.GemForbindelse(laest, data), fletning::Udfald::Gemt);
    // The password nobody changed keeps its seal.
    EXPECT_EQ(Gemt("kodeord"), seglet);

    {
        // A second connection to the same database plays the other workstation, and is gone again
        // when the block ends.
        CLoenDatabase anden;
        anden.Open(m_db.GetName(), false, "");
        // Kept in scope round the direct write, as in the other tests here that call Execute
        // themselves.
        const platform::db::CAendring opsaetning("den anden arbejdsstation", platform::db::kUdenSkaerm);
        anden.GetDatabase().Execute("update oekonomisk set kodeord = 'fremmed-segl'", {});
    }
    // The window changes only the user id, yet the store must be refused because the password
    // column differs from what was last read or written.
    data.brugerid = "ny";
    testsupport::CScriptedMessages beskeder;
    beskeder.Expect("ændret fra en anden arbejdsstation");
    EXPECT_EQ(m_tabel.GemForbindelse(laest, data), fletning::Udfald::Modstrid);
    EXPECT_TRUE(beskeder.AllShown());
    // The refusal covers the whole row: the foreign seal stays, and so does the old user id,
    // although that column had no conflict.
    EXPECT_EQ(Gemt("kodeord"), "fremmed-segl");
    EXPECT_EQ(Gemt("brugerid"),
              CBase64::EncodeBase64("bruger"));
}

TEST_F(OekonomiskTabelTest, SaveReducesSeveralRowsToOne)
{
    COekonomiskData d;
    d.kladdenr = 1;
    ASSERT_TRUE(m_tabel.Save(d));
    {
        // A second row, as an older copy could leave it.
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        m_db.GetDatabase().Execute("insert into oekonomisk (brugertype, kladdenr) values (1, 2)",
                                   {});
    }
    // Rows with journals 1 and 2 now stand in the table. Save must leave a single row with 3,
    // since otherwise Load could meet either of the old ones.
    d.kladdenr = 3;
    ASSERT_TRUE(m_tabel.Save(d));
    EXPECT_EQ(testsupport::CountRows(m_db, "oekonomisk"), 1);
    COekonomiskData read;
    ASSERT_TRUE(m_tabel.Load(read));
    EXPECT_EQ(read.kladdenr, 3);
}

TEST_F(OekonomiskTabelTest, OlderTableGetsTheTokenColumn)
{
    {
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        // The fixture's constructor has already made a current table, so it must go before the one
        // without a token column can take its name.
        m_db.GetDatabase().Execute("drop table oekonomisk", {});
        testsupport::CreateFixtureTable(
            m_db, "oekonomisk",
            {{"brugertype", platform::db::dbInteger, 2, platform::db::dbFixedField},
             {"aftalenr", platform::db::dbLong, 4, platform::db::dbFixedField},
             {"brugerid", platform::db::dbText, 30, platform::db::dbVariableField},
             {"kodeord", platform::db::dbText, 100, platform::db::dbVariableField},
             {"kundenr", platform::db::dbText, 30, platform::db::dbVariableField},
             {"kladdenr", platform::db::dbLong, 4, platform::db::dbFixedField},
             {"kladdenavn", platform::db::dbText, 200, platform::db::dbVariableField}});
        m_db.GetDatabase().Execute(
            "insert into oekonomisk (brugertype, aftalenr, kladdenr) values (1, 9, 4)", {});
    }
    // No CreateTable is called on this object; the missing column has to be handled by
    // constructing it or by Load. The row inserted before must survive with its agreement number
    // 9, and its token reads as empty.
    COekonomiskTabel upgraded(&m_db);
    COekonomiskData read;
    ASSERT_TRUE(upgraded.Load(read));
    EXPECT_EQ(read.aftalenr, 9);
    EXPECT_EQ(read.token, "");
}

} // namespace
