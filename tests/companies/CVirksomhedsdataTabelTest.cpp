/*
 * Checks how company rows are stored, read with defaults, upgraded from older tables and kept
 * whole when two workstations store at the same time. Constructing a CVirksomhedsdataTabel
 * upgrades the table it finds, so an old table is made before it. The tests of concurrent changes
 * read the row together with a VistFirma, change it through a second connection to the same
 * database, and then store through GemAendring or GemRettet, which work on the row as it then
 * stands. Direct SQL plays the other workstation and also checks what the columns hold.
 */
#include "companies/CVirksomhedsdataTabel.h"
#include "companies/CompanyDbTest.h"
#include "payments/CBankOverfoersel.h"
#include "data/CSettings.h"
#include "data/TabelRegister.h"
#include "platform/db/CDaoException.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <sqlite3.h>
#include <string_view>
#include <thread>
#include <vector>

using platform::db::CVariant;
namespace db = platform::db;

namespace
{

// The CVR number is set to the SE number, the same value a read fills in for a row without one, so
// a company written from here compares equal when read back.
CFirmaData Firma(const std::string& se, const std::string& navn)
{
    CFirmaData f;
    f.se_nr = se;
    f.cvr_nr = se;
    f.navn = navn;
    return f;
}

/// The columns of a table written by an old version, plus the later columns named.
std::vector<CTestTabel::Felt> OldColumns(const std::vector<std::string>& extra = {})
{
    std::vector<CTestTabel::Felt> felter = {
        {"navn", db::dbText, 50},       {"adresse1", db::dbText, 50},
        {"adresse2", db::dbText, 50},   {"postnr_by", db::dbText, 50},
        {"telefon", db::dbText, 8},     {"se_nr", db::dbText, 8},
        {"bank", db::dbText, 50},       {"bank_vej", db::dbText, 50},
        {"bank_by", db::dbText, 50},    {"regnr", db::dbText, 4},
        {"konto", db::dbText, 10},      {"feriekundenr", db::dbText, 6},
        {"feriekort", db::dbBoolean, 1}};
    const std::vector<std::string> flags = {"bankpens", "bankansitegn", "pbs", "pbsdata",
                                            "ophoert", "ejpensionafferie", "visaltidtimer"};
    // A name in flags becomes a Boolean of size 1, bankeksport an integer of size 2, and any other
    // name a text of 100. A new flag column must be entered in flags, or it is made as text.
    for (const auto& name : extra)
    {
        const bool flag = std::find(flags.begin(), flags.end(), name) != flags.end();
        if (name == "bankeksport")
        {
            felter.push_back({name, db::dbInteger, 2});
        }
        else
        {
            felter.push_back({name, flag ? db::dbBoolean : db::dbText, flag ? 1L : 100L});
        }
    }
    return felter;
}

} // namespace

// Adds nothing to its base, but TEST_F needs a fixture of this name, and GemAendringTest builds on
// it.
class CVirksomhedsdataTabelTest : public CompanyDbTest
{
};

TEST_F(CVirksomhedsdataTabelTest, WriteReadExistsCount)
{
    CVirksomhedsdataTabel tabel(&m_db);
    ASSERT_EQ(tabel.CreateTable(), 1);
    CFirmaData a = Firma("12345678", "Ærø Smed");
    a.pensionAfFerie = false;
    a.bankeksport = 7;
    a.feriepengeUdbetaler = "egen";
    a.feriekort = true;
    // Quotes, a semicolon and a comment sign would break a statement that had the value pasted
    // into it, so reading it back unchanged shows that it is stored as plain data.
    a.mailadr = "a\"b'c;--";
    EXPECT_EQ(tabel.Write(a, true), 1);
    CFirmaData b = Firma("87654321", "Arkiv");
    b.ophoert = true;
    EXPECT_EQ(tabel.Write(b, true), 1);

    CFirmaData read;
    ASSERT_TRUE(tabel.ReadBySeNr("12345678", &read));
    EXPECT_TRUE(read.IsEqual(a));
    EXPECT_EQ(read.bankeksport, 7);
    EXPECT_FALSE(read.pensionAfFerie);
    // The column holds the negation of the field: pensionAfFerie false is stored as true, and true
    // is -1 in this database.
    EXPECT_EQ(Count("Virksomhedsdata", "ejpensionafferie", "-1"), 1);

    EXPECT_TRUE(tabel.Exists("12345678"));
    EXPECT_FALSE(tabel.Exists("11111111"));
    EXPECT_FALSE(tabel.ReadBySeNr("11111111", &read));
    // Two companies are stored, but b is marked ophoert and does not count.
    EXPECT_EQ(tabel.CountActive(), 1);
    EXPECT_EQ(tabel.GetVisningsnavn("12345678"), "12 34 56 78   Ærø Smed");
    EXPECT_EQ(tabel.GetVisningsnavn("11111111"), "");

    a.navn = "Nyt navn";
    // With false as second argument Write changes the existing row. The count of 1 further down
    // shows that no second row was made for the number.
    EXPECT_EQ(tabel.Write(a, false), 1);
    ASSERT_TRUE(tabel.ReadBySeNr("12345678", &read));
    EXPECT_EQ(read.navn, "Nyt navn");
    EXPECT_EQ(Count("Virksomhedsdata", "se_nr", "12345678"), 1);
    EXPECT_TRUE(m_messages.Shown().empty());
}

TEST_F(CVirksomhedsdataTabelTest, WritingOnePlaceholderCompanyLeavesTheOther)
{
    CVirksomhedsdataTabel tabel(&m_db);
    EXPECT_EQ(tabel.Write(Firma(kPlaceholderSeNr, "Nyt firma 1"), true), 1);
    EXPECT_EQ(tabel.Write(Firma(kPlaceholderSeNr, "Nyt firma 2"), true), 1);
    CFirmaData f = Firma(kPlaceholderSeNr, "Nyt firma 2");
    f.adresse1 = "Vejen 1";
    // The two companies share their number, so the name must help to find the row. Only the second
    // gets the address; going by the number alone would have given it to both, or renamed the
    // first.
    EXPECT_EQ(tabel.Write(f, false), 1);
    EXPECT_EQ(Count("Virksomhedsdata", "adresse1", "Vejen 1"), 1);
    EXPECT_EQ(Count("Virksomhedsdata", "navn", "Nyt firma 1"), 1);
}

TEST_F(CVirksomhedsdataTabelTest, OldRowsReadWithTheirDefaults)
{
    MakeTable("Virksomhedsdata", OldColumns());
    Exec("insert into Virksomhedsdata (navn, se_nr, feriekort) values (?, ?, ?)",
         {"Gammel", "11111111", false});
    Exec("insert into Virksomhedsdata (navn, se_nr, feriekort) values (?, ?, ?)",
         {"Feriekort", "22222222", true});
    // The old table lacks columns such as cvr_nr and feriepengeUdbetaler. Constructing the table
    // object adds them, and the two rows then hold null there until a read puts defaults in their
    // place.
    CVirksomhedsdataTabel tabel(&m_db);

    CFirmaData f;
    ASSERT_TRUE(tabel.ReadBySeNr("11111111", &f));
    EXPECT_TRUE(f.pensionAfFerie);
    // The default payer follows the old feriekort flag: false gives this number, true gives "egen"
    // as for the next company.
    EXPECT_EQ(f.feriepengeUdbetaler, "33088566");
    EXPECT_EQ(f.cvr_nr, "11111111");
    EXPECT_FALSE(f.bankansitegn);
    EXPECT_EQ(f.bankeksport, 0);
    ASSERT_TRUE(tabel.ReadBySeNr("22222222", &f));
    EXPECT_EQ(f.feriepengeUdbetaler, "egen");
    EXPECT_TRUE(f.feriekort);

    struct Case
    {
        std::string payer;
        bool feriekort;
        std::string cvr;
        bool wantFeriekort;
        std::string wantCvr;
    };
    // Once a payer is stored it decides the flag, and not the other way round. The first row
    // stores feriekort as false, but its payer "egen" makes the read give true. The second shows
    // that a stored CVR number is kept and not replaced by the SE number 33333333.
    const Case cases[] = {{"egen", false, "", true, "33333333"},
                          {"31378028", false, "44444444", true, "44444444"},
                          {"", false, "", false, "33333333"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.payer);
        // The cases share one number, so the row of the case before must go first, or the read
        // could find that one.
        Exec("delete from Virksomhedsdata where se_nr = ?", {"33333333"});
        Exec("insert into Virksomhedsdata (navn, se_nr, feriekort, feriepengeUdbetaler, "
             "cvr_nr) values (?, ?, ?, ?, ?)",
             {"X", "33333333", c.feriekort, c.payer, c.cvr});
        ASSERT_TRUE(tabel.ReadBySeNr("33333333", &f));
        EXPECT_EQ(f.feriekort, c.wantFeriekort);
        EXPECT_EQ(f.feriepengeUdbetaler, c.payer);
        EXPECT_EQ(f.cvr_nr, c.wantCvr);
    }
}

TEST_F(CVirksomhedsdataTabelTest, UpgradeOfAnOlderTable)
{
    std::vector<std::string> later = {"underskrift", "hts_kundenr", "bankpens", "bankeksport",
                                      "bankansitegn", "pbs", "pbsdata", "ds_kode", "da_kode",
                                      "ophoert", "cvr_nr", "mo_kode", "eferiekort_filnavn",
                                      "feriepengeUdbetaler", "ejpensionafferie",
                                      "feriebetalingslinje", "mailadr"};
    // hts_ovkode is missing, but its group's probe column hts_kundenr is there.
    MakeTable("Virksomhedsdata", OldColumns(later));
    Exec("insert into Virksomhedsdata (navn, se_nr) values (?, ?)", {"A", "11111111"});
    // The constructor does the upgrade, so this object must exist before probe opens the table and
    // counts its columns.
    CVirksomhedsdataTabel tabel(&m_db);
    CTestTabel probe(&m_db, "Virksomhedsdata");
    ASSERT_EQ(probe.OpenTableDef(), 1);
    // 13 old columns and the 17 named above make 30, and the upgrade adds one, visaltidtimer. A
    // group of columns is added only when its probe column is missing, so hts_ovkode stays out.
    EXPECT_EQ(probe.GetDefinition()->GetTableDef()->GetFieldCount(),
              static_cast<int>(OldColumns(later).size()) + 1);
    EXPECT_TRUE(probe.FieldExists("visaltidtimer"));
    EXPECT_FALSE(probe.FieldExists("hts_ovkode"));
    probe.Close();
}

TEST_F(CVirksomhedsdataTabelTest, UpgradeCopiesTheOldSignature)
{
    MakeTable("Virksomhedsdata", OldColumns());
    Exec("insert into Virksomhedsdata (navn, se_nr) values (?, ?)", {"A", "11111111"});
    Exec("insert into Virksomhedsdata (navn, se_nr) values (?, ?)", {"B", "22222222"});
    // The second argument is the signature kept elsewhere until now. It goes into every existing
    // row at the moment the underskrift column is added.
    CVirksomhedsdataTabel tabel(&m_db, "Søren Sørensen");
    EXPECT_EQ(Count("Virksomhedsdata", "underskrift", "Søren Sørensen"), 2);
    CFirmaData f;
    ASSERT_TRUE(tabel.ReadBySeNr("22222222", &f));
    EXPECT_EQ(f.underskrift, "Søren Sørensen");
    EXPECT_TRUE(f.pensionAfFerie);

    // Once the column is there, a later construction copies nothing.
    Exec("update Virksomhedsdata set underskrift = ?", {"Anden"});
    CVirksomhedsdataTabel again(&m_db, "Søren Sørensen");
    EXPECT_EQ(Count("Virksomhedsdata", "underskrift", "Anden"), 2);
}

namespace
{

const std::string kSe = "12345678";

/// A bank choice as the bank tab stores it.
bool SaetBankKonto(CFirmaData& f)
{
    f.regnr = "1234";
    f.konto = "0001234567";
    return true;
}

} // namespace

class GemAendringTest : public CVirksomhedsdataTabelTest
{
protected:
    void SetUp() override
    {
        CVirksomhedsdataTabelTest::SetUp();
        // CreateTable makes the table with its present columns, so nothing is upgraded later and
        // the columns left out of the insert below stay null.
        ASSERT_EQ(CVirksomhedsdataTabel(&m_db).CreateTable(), 1);
        // A row as an older version left it: no CVR number, payer or pension flag, which
        // reading fills in with their defaults.
        Exec("insert into Virksomhedsdata (navn, se_nr, adresse1, feriekort) "
             "values (?, ?, ?, 0)",
             {"Bageriet", kSe, "Gammel vej 1"});
    }
    /// The company row as a screen reads it on db.
    static VistFirma Vist(CLoenDatabase& db)
    {
        CFirmaData firma;
        VistFirma vist;
        EXPECT_TRUE(CVirksomhedsdataTabel(&db).ReadBySeNr(kSe, &firma, &vist));
        return vist;
    }
    /// Rows of the company that hold what the query asks.
    long Rows(const std::string& where, const platform::db::Params& params = {})
    {
        CTestTabel t(&m_db, "Virksomhedsdata");
        long n = -1;
        if (t.OpenSql("select count(*) from Virksomhedsdata where se_nr = '" + kSe + "' and "
                          + where,
                      params, false)
            == 1)
            n = t.Recordset().GetFieldValue(0).AsLong();
        t.Close();
        return n;
    }
};

TEST_F(GemAendringTest, WritesOnlyTheColumnsItChangedOverWhatAnotherWorkstationStored)
{
    CVirksomhedsdataTabel tabel(&m_db);
    CFirmaData laest;
    VistFirma vist;
    ASSERT_TRUE(tabel.ReadBySeNr(kSe, &laest, &vist));
    EXPECT_EQ(vist.seNr, kSe);
    EXPECT_EQ(vist.navn, "Bageriet");

    // Between the screen's read and its store another workstation changes the address.
    {
        // A second connection to the same database stands for the other workstation. It is closed
        // before this screen stores, while vist still holds what was read earlier.
        CLoenDatabase anden;
        anden.Open(m_db.GetName(), false, "");
        EXPECT_EQ(CVirksomhedsdataTabel(&anden).GemAendring(
                      Vist(anden),
                      [](CFirmaData& f) {
                          f.adresse1 = "Ny vej 2";
                          return true;
                      },
                      "Adressen kunne ikke gemmes."),
                  Raekkeudfald::Gjort);
        anden.CloseAll();
    }
    CFirmaData nu;
    // The change runs on the row as it is now and not on laest. That is why nu holds both the
    // address from the other connection and the account set here.
    EXPECT_EQ(tabel.GemAendring(vist, SaetBankKonto, "Bankoplysningerne kunne ikke gemmes.", &nu),
              Raekkeudfald::Gjort);
    EXPECT_EQ(nu.adresse1, "Ny vej 2");
    EXPECT_EQ(nu.regnr, "1234");
    EXPECT_EQ(Rows("adresse1 = ? and regnr = ? and konto = ?", {"Ny vej 2", "1234", "0001234567"}),
              1);
    // The defaults read in for columns no change touched are never written.
    EXPECT_EQ(Rows("cvr_nr is null and feriepengeUdbetaler is null and ejpensionafferie is null"),
              1);
    EXPECT_TRUE(m_messages.Shown().empty());

    // A change of the pension flag writes its stored negation alone.
    EXPECT_EQ(tabel.GemAendring(
                  vist,
                  [](CFirmaData& f) {
                      f.pensionAfFerie = false;
                      return true;
                  },
                  "fejl"),
              Raekkeudfald::Gjort);
    // Reading filled in a CVR number for the change to work on, but the column is still null,
    // since the change did not touch it.
    EXPECT_EQ(Rows("ejpensionafferie = -1 and cvr_nr is null"), 1);

    // A company deleted meanwhile keeps nothing, gets no row and is said to be gone.
    Exec("delete from Virksomhedsdata");
    EXPECT_EQ(tabel.GemAendring(vist, SaetBankKonto, "fejl"), Raekkeudfald::Borte);
    EXPECT_EQ(Count("Virksomhedsdata", "se_nr", kSe), 0);
}

TEST_F(GemAendringTest, WritesTheRowTheScreenReadOrNothingWhenItsNumberMoved)
{
    struct Case
    {
        const char* navn;
        /// A placeholder company (several share its number) instead of Bageriet.
        bool nyt;
        /// What another workstation does after the screen read the company.
        std::vector<std::string> andetSted;
        Raekkeudfald udfald;
        /// The company that then holds the account typed, by name; "" for none.
        const char* konto;
    };
    const std::string ny = kPlaceholderSeNr;
    const Case cases[] = {
        {"the number swapped with Slagteren's", false,
         {"update Virksomhedsdata set se_nr = '1' where navn = 'Slagteren'",
          "update Virksomhedsdata set se_nr = '87654321' where navn = 'Bageriet'",
          "update Virksomhedsdata set se_nr = '" + kSe + "' where navn = 'Slagteren'"},
         Raekkeudfald::Borte, ""},
        {"another number", false, {"update Virksomhedsdata set se_nr = '11111111' where navn = "
                                   "'Bageriet'"},
         Raekkeudfald::Borte, ""},
        {"deleted, and another made under the number", false,
         {"delete from Virksomhedsdata where navn = 'Bageriet'",
          "insert into Virksomhedsdata (navn, se_nr) values ('Bageren', '" + kSe + "')"},
         Raekkeudfald::Borte, ""},
        // A field the user did not change: the store goes on.
        {"renamed", false, {"update Virksomhedsdata set navn = 'Bageren' where navn = 'Bageriet'"},
         Raekkeudfald::Gjort, "Bageren"},
        {"a new company, untouched", true, {}, Raekkeudfald::Gjort, "Nyt firma 1"},
        // New companies are told apart by their names alone.
        {"a new company, renamed", true,
         {"update Virksomhedsdata set navn = 'Nyt firma 3' where navn = 'Nyt firma 1'"},
         Raekkeudfald::Borte, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.navn);
        Exec("delete from Virksomhedsdata");
        Exec("insert into Virksomhedsdata (navn, se_nr) values (?, ?)",
             {c.nyt ? "Nyt firma 1" : "Bageriet", c.nyt ? ny : kSe});
        // Inserted second, this row has the higher rowid. When Bageriet is deleted, SQLite gives
        // the next new row a number above this one and does not reuse the freed one.
        Exec("insert into Virksomhedsdata (navn, se_nr) values (?, ?)",
             {c.nyt ? "Nyt firma 2" : "Slagteren", c.nyt ? ny : "87654321"});
        CVirksomhedsdataTabel tabel(&m_db);
        CFirmaData laest;
        VistFirma vist;
        // Placeholder companies share their number, so the name is passed as well; otherwise
        // either of the two could be read.
        ASSERT_TRUE(c.nyt ? tabel.ReadFirma(ny, "Nyt firma 1", &laest, nullptr, &vist)
                          : tabel.ReadBySeNr(kSe, &laest, &vist));
        {
            CLoenDatabase anden;
            anden.Open(m_db.GetName(), false, "");
            const platform::db::CAendring andenStation("den anden arbejdsstation", platform::db::kUdenSkaerm);
            for (const std::string& sql : c.andetSted)
                anden.GetDatabase().Execute(sql, {});
            anden.CloseAll();
        }
        EXPECT_EQ(tabel.GemAendring(vist, SaetBankKonto, "fejl"), c.udfald);
        CTestTabel t(&m_db, "Virksomhedsdata");
        std::string medKonto;
        // group_concat joins the names of the companies that hold the account. Had the store hit
        // both, the result would be two names with a comma between them and match no case.
        if (t.OpenSql("select group_concat(navn) from Virksomhedsdata where regnr = '1234'", {},
                      false)
            == 1)
            medKonto = t.Recordset().GetFieldValue(0).AsText();
        t.Close();
        EXPECT_EQ(medKonto, c.konto);
    }
    EXPECT_TRUE(m_messages.Shown().empty());
}

TEST_F(GemAendringTest, AnotherWorkstationsStoreDuringTheChangeWaitsAndIsKept)
{
    // The thread gets a connection of its own, opened before it starts. Sharing m_db would put its
    // update inside the change being tested instead of beside it.
    platform::db::CDaoDatabase anden;
    anden.Open(m_db.GetName(), false, "");
    std::thread arbejdsstation;
    std::atomic<bool> skrevet = false;
    std::string fejl;
    const Raekkeudfald udfald = CVirksomhedsdataTabel(&m_db).GemAendring(
        Vist(m_db),
        [&](CFirmaData& f) {
            // Started from within the change, so the other store begins while this one is under
            // way. An exception that left the thread function would end the whole program, so it
            // is caught and its text kept for the check below.
            arbejdsstation = std::thread([&] {
                try
                {
                    const platform::db::CAendring andenStation("den anden arbejdsstation", platform::db::kUdenSkaerm);
                    anden.Execute("update Virksomhedsdata set adresse1 = ? where se_nr = ?",
                                  {"Ny vej 2", kSe});
                    skrevet = true;
                }
                catch (const std::exception& e)
                {
                    fejl = e.what();
                }
            });
            // Time enough for the other store, were it not held until this one is done.
            for (int i = 0; i < 50 && !skrevet; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            return SaetBankKonto(f);
        },
        "Bankoplysningerne kunne ikke gemmes.");
    // The join comes before fejl and the row are looked at: fejl is an ordinary string, and the
    // other store may finish only after GemAendring has returned.
    arbejdsstation.join();
    EXPECT_EQ(udfald, Raekkeudfald::Gjort);
    EXPECT_TRUE(skrevet) << fejl;
    // Both changes are in the row. Had the first store written whole rows, or the second not
    // waited, one of them could have been lost.
    EXPECT_EQ(Rows("adresse1 = ? and regnr = ?", {"Ny vej 2", "1234"}), 1);
    anden.Close();
}

TEST_F(GemAendringTest, AFailedWriteIsToldWithItsCauseAndChangesNothing)
{
    {
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        // The trigger makes each update of the table fail, while reads still work, so Vist can
        // fetch the company and the failure comes in the write itself.
        ASSERT_EQ(sqlite3_exec(m_db.GetDatabase().Handle(),
                               "CREATE TRIGGER fail_update BEFORE UPDATE ON Virksomhedsdata "
                               "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
    }
    // The message is announced before the call that shows it; AllShown then tells whether it came.
    m_messages.Expect("Bankoplysningerne kunne ikke gemmes.");
    EXPECT_EQ(CVirksomhedsdataTabel(&m_db).GemAendring(Vist(m_db), SaetBankKonto,
                                                       "Bankoplysningerne kunne ikke gemmes."),
              Raekkeudfald::Fejlet);
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_EQ(Rows("regnr is null and adresse1 = ?", {"Gammel vej 1"}), 1);
}

TEST_F(GemAendringTest, AnAccountIsWrittenWholeOrRefusedWhenAnotherWorkstationChangedIt)
{
    struct Case
    {
        const char* navn;
        /// What another workstation stores after this screen read the company.
        const char* andetSted;
        bool afvist;
        const char* bank;
        const char* regnr;
        const char* konto;
        const char* underskrift;
    };
    // This screen, showing 1111 / 0000111111, corrects the account alone to 0000333333.
    const Case cases[] = {
        {"reg.nr. og konto", "regnr = '2222', konto = '0000222222'", true, "Bank A", "2222",
         "0000222222", ""},
        {"reg.nr.", "regnr = '2222'", true, "Bank A", "2222", "0000111111", ""},
        {"bankens navn", "bank = 'Bank B'", true, "Bank B", "1111", "0000111111", ""},
        {"samme konto", "konto = '0000333333'", false, "Bank A", "1111", "0000333333", ""},
        {"underskriften", "underskrift = 'Bo'", false, "Bank A", "1111", "0000333333", "Bo"},
        {"intet", nullptr, false, "Bank A", "1111", "0000333333", ""},
    };
    CVirksomhedsdataTabel tabel(&m_db);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.navn);
        // Each case starts from the same account, since the one before left its own values in the
        // row.
        Exec("update Virksomhedsdata set bank = 'Bank A', regnr = '1111', konto = '0000111111', "
             "underskrift = ''");
        CFirmaData laest;
        VistFirma vistFirma;
        ASSERT_TRUE(tabel.ReadBySeNr(kSe, &laest, &vistFirma));
        if (c.andetSted != nullptr)
        {
            CLoenDatabase anden;
            anden.Open(m_db.GetName(), false, "");
            const platform::db::CAendring andenStation("den anden arbejdsstation", platform::db::kUdenSkaerm);
            anden.GetDatabase().Execute(std::string("update Virksomhedsdata set ") + c.andetSted,
                                        {});
            anden.CloseAll();
        }
        // The company dialog's merge over the row as it now stands, with the columns the
        // other changed, gives the same answer.
        CFirmaData rettet = laest;
        rettet.konto = "0000333333";
        CFirmaData nu;
        ASSERT_TRUE(tabel.ReadBySeNr(kSe, &nu));
        std::vector<std::string> andres;
        // Takes the column names out of the SQL text: "regnr = '2222', konto = '0000222222'" gives
        // regnr up to the first space, then continues after ", " and gives konto. This holds as
        // long as no value in the cases contains a comma followed by a space.
        for (std::string_view rest = c.andetSted != nullptr ? c.andetSted : ""; !rest.empty();)
        {
            andres.emplace_back(rest.substr(0, rest.find(' ')));
            const std::size_t komma = rest.find(", ");
            rest = komma == std::string_view::npos ? "" : rest.substr(komma + 2);
        }
        // The merge must report a conflict in just those cases where the store below is refused,
        // so the dialog and the bank tab cannot give different answers.
        EXPECT_EQ(CVirksomhedsdataTabel::FletFelter(laest, laest, rettet, nu, andres)
                      .modstrider.empty(),
                  !c.afvist);

        // The bank tab's store, by the same merge: refused and told, or the account stored.
        const BankValg vist = BankValgAf(laest);
        BankValg valg = vist;
        valg.konto = "0000333333";
        if (c.afvist)
            m_messages.Expect("Bankens navn, adresse, reg.nr. og kontonummer er ændret fra en "
                              "anden arbejdsstation");
        EXPECT_EQ(tabel.GemRettet(vistFirma, laest,
                                  [&](CFirmaData& f) { RetBankValg(vist, valg, f); },
                                  {"fejl", "", ""}),
                  c.afvist ? FirmaGemning::Afvist : FirmaGemning::Gemt);
        EXPECT_TRUE(m_messages.AllShown());
        // A refused store leaves the other workstation's values, an accepted one has 0000333333
        // beside them. The four columns are checked in one query, so a mixture of the two gives 0.
        EXPECT_EQ(Rows("bank = ? and regnr = ? and konto = ? and underskrift = ?",
                       {c.bank, c.regnr, c.konto, c.underskrift}),
                  1);
        // laest is the row as it now stands: storing again is the user's own choice.
        EXPECT_EQ(laest.regnr, c.regnr);
    }
}

TEST_F(CVirksomhedsdataTabelTest, TheDatabaseKeepsOneCompanyPerNumberOutsideThePlaceholder)
{
    // An older file with two companies under one number: start-up goes on, keeps both rows
    // and leaves the index out; once one of them is gone, the next start adds it. A new
    // table has it from the start.
    MakeTable("Virksomhedsdata", OldColumns());
    for (const char* se : {"11111111", "11111111", "00000000", "00000000"})
        Exec("insert into Virksomhedsdata (navn, se_nr) values ('A', ?)", {se});
    const auto* tabel = data::tabelregister::Find("Virksomhedsdata");
    // The lambdas below use the pointer without looking, so the test stops here if the table is
    // not registered.
    ASSERT_NE(tabel, nullptr);
    CSettings settings;
    const auto start = [&] { EXPECT_NE(tabel->opstart(&m_db, settings), nullptr); };
    // A new probe reads the table definition on each call; one kept open could still show the
    // indexes from before a start.
    const auto harIndex = [&] {
        CTestTabel probe(&m_db, "Virksomhedsdata");
        EXPECT_EQ(probe.OpenTableDef(), 1);
        const bool har = probe.GetDefinition()->HasIndex("unik_se_nr");
        probe.Close();
        return har;
    };
    start();
    EXPECT_FALSE(harIndex());
    EXPECT_EQ(Count("Virksomhedsdata", "se_nr", "11111111"), 2);
    EXPECT_TRUE(m_messages.Shown().empty());

    // Removes the later of the two rows under 11111111. The placeholder rows remain doubled, and
    // the index must still be added.
    Exec("delete from Virksomhedsdata where rowid = (select max(rowid) from Virksomhedsdata "
         "where se_nr = '11111111')");
    start();
    EXPECT_TRUE(harIndex());
    // The insert goes straight to the database, so the refusal comes from the index and not from a
    // check in the table class.
    const auto refuses = [&](const char* se) {
        EXPECT_THROW(Exec("insert into Virksomhedsdata (navn, se_nr) values ('B', ?)", {se}),
                     db::CDaoException)
            << se;
    };
    refuses("11111111");
    // Placeholder companies share their number.
    Exec("insert into Virksomhedsdata (navn, se_nr) values ('B', '00000000')");
    // Two placeholder rows from the beginning and the one just added make three.
    EXPECT_EQ(Count("Virksomhedsdata", "se_nr", "00000000"), 3);

    // The first part added the index to an existing table. With the table gone, CreateTable has to
    // make it by itself, without a start in between.
    Exec("drop table Virksomhedsdata");
    ASSERT_EQ(CVirksomhedsdataTabel(&m_db).CreateTable(), 1);
    EXPECT_TRUE(harIndex());
    Exec("insert into Virksomhedsdata (navn, se_nr) values ('A', '11111111')");
    refuses("11111111");
    // Two rows are needed, as the first could not clash with anything. A refusal would throw and
    // fail the test.
    for (int i = 0; i < 2; ++i)
        Exec("insert into Virksomhedsdata (navn, se_nr) values ('B', '00000000')");
}
