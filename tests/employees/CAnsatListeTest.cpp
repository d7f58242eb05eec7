/*
 * Tests the employee list and the checks of typed CPR and ID numbers. The fixture gives each list
 * test a database file with one company, kSeA, and a clock stopped at 1 June 2026. Tests put rows
 * in by direct SQL, read them through CAnsatListe and hand a shown row back to a command, which
 * answers with a VistUdfald. Another workstation is played by a second CLoenDatabase opened on the
 * same file, and its change must fall between the reading and the command for the conflict to
 * arise. Expected messages are registered with m_messages before the call that shows them. The
 * CprIndtastning tests work on text alone and use no database.
 */
#include "data/MedarbejdereTestSupport.h"

#include "data/CSettingsExtraTabel.h"
#include "app/Tabelregistrering.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereExtraData.h"
#include "data/CMedarbejdereExtraTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "employees/CAnsatListe.h"
#include "employees/CTillaegFradragTabel.h"
#include "employees/CprIndtastning.h"
#include "employees/CUdvaelgelse.h"

#include "platform/Clock.h"
#include "platform/db/Aendring.h"
#include "platform/db/CDaoRecordset.h"
#include "platform/db/StepFailure.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <utility>

using platform::CDateTime;
using testsupport::CountRows;
using testsupport::kSeA;
using testsupport::kSeB;

namespace
{

class AnsatListeTest : public testsupport::DatabaseTest
{
protected:
    // The checks here are EXPECT, so a table that fails to be created is reported but the test
    // body still runs, and later failures in the same test may only be consequences of it.
    AnsatListeTest()
    {
        app::RegistrerTabeller();
        // A fixed date keeps expectations that depend on today stable. The destructor resets it so
        // that the date does not carry over into tests run later in the same process.
        platform::clock::Set(CDateTime(2026, 6, 1));
        EXPECT_EQ(CMedarbejdereTabel(&m_db).CreateTable(), 1);
        EXPECT_EQ(CMedarbejdereExtraTabel(&m_db).CreateTable(), 1);
        EXPECT_EQ(CVirksomhedsdataTabel(&m_db).CreateTable(), 1);
        EXPECT_EQ(CTillaegFradragTabel(&m_db).CreateTable(), 1);
        CFirmaData firma;
        firma.se_nr = kSeA;
        // True adds the company as a new row; NewEmployeeGetsTheRowsOfTheDataModel later writes
        // the same se_nr with false to change it. Only kSeA gets a company row, so a test that
        // creates employees under kSeB must add that company first.
        EXPECT_EQ(CVirksomhedsdataTabel(&m_db).Write(firma, true), 1);
    }
    ~AnsatListeTest() override { platform::clock::Reset(); }

    // The defaults describe a current, active employee of kSeA, so a test states only what
    // deviates. The tests fill it by position: {"0505050005", "1", "Stoppet", true, true} sets
    // nyeste and then stoppet. A new field therefore belongs at the end, or the existing calls
    // shift their values.
    struct Ansat
    {
        std::string cpr;
        std::string medarbnr;
        std::string navn;
        // Marks the current row of an employee. Rows with false are closed periods, and one CPR
        // number may have both kinds at once.
        bool nyeste = true;
        bool stoppet = false;
        std::string se = kSeA;
        int afloenForm = 0;
    };
    void Add(const Ansat& a)
    {
        // The direct SQL of these tests runs inside a CAendring scope, which ends with the block.
        // Callers may already hold one when they call Add, so the scopes nest.
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        // Booleans are stored as -1 and 0, so conditions in the tests compare with -1; a row
        // written with 1 would be missed by "nyeste = -1". An ophoerdato of 0 means no termination
        // date, which TerminationDateWarningMoveAndPrintedCount relies on.
        m_db.GetDatabase().Execute(
            "insert into Medarbejdere (se_nr, cpr_nr, medarbnr, navn, nyeste, stoppet, "
            "afloen_form, ophoerdato) values (?, ?, ?, ?, ?, ?, ?, 0)",
            {a.se, a.cpr, a.medarbnr, a.navn, a.nyeste ? -1L : 0L, a.stoppet ? -1L : 0L,
             static_cast<long>(a.afloenForm)});
    }
    // Reduces the rows to their names in list order, so one comparison checks both which employees
    // are listed and how they are sorted.
    static std::vector<std::string> Names(const std::vector<AnsatRaekke>& rows)
    {
        std::vector<std::string> names;
        for (const auto& r : rows)
            names.push_back(r.navn);
        return names;
    }
    void FailOn(const std::string& table, const char* event)
    {
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        // The qualification is needed: inside the class the plain name finds this two-argument
        // member, which hides the function in testsupport.
        testsupport::FailOn(m_db, table, event);
    }
    using Texts = std::vector<std::string>;
};

} // namespace

TEST_F(AnsatListeTest, ListsActiveCurrentRowsInTheThreeSortOrders)
{
    Add({"0303030003", "10", "Cecilie"});
    Add({"0101010001", "9", "Bent"});
    Add({"0202020002", "abc", "Anna"});
    Add({"0404040004", "9", "Dorthe"});
    // This row and the next two each break one condition of the list: terminated, not the current
    // row, and another company. Each has number 1, so if one slipped through it would show up
    // between Anna and Bent in the sort by number.
    Add({"0505050005", "1", "Stoppet", true, true});
    Add({"0606060006", "1", "Lukket periode", false});
    Add({"0707070007", "1", "Andet firma", true, false, kSeB});

    CAnsatListe liste(&m_db, kSeA);
    // Column 0 sorts by CPR number, which is why Bent with 01 precedes Anna with 02 although he
    // was inserted after Cecilie. Column 2, tested next, sorts by name.
    EXPECT_EQ(Names(*liste.Hent(0)), (Texts{"Bent", "Anna", "Cecilie", "Dorthe"}));
    EXPECT_EQ(Names(*liste.Hent(2)), (Texts{"Anna", "Bent", "Cecilie", "Dorthe"}));
    // By number: no digits count 0; among equal numbers the row read later stands first.
    EXPECT_EQ(Names(*liste.Hent(1)), (Texts{"Anna", "Dorthe", "Bent", "Cecilie"}));
    // A sort column outside 0..2 lists by CPR number.
    EXPECT_EQ(Names(*liste.Hent(7)), Names(*liste.Hent(0)));

    EXPECT_EQ(liste.ReadSortColumn(), 0);
    // The stored 7 lies outside 0..2 and is read back as 0, so a bad setting gives the CPR order
    // instead of an error. Storing 2 afterwards replaces it.
    CSettingsExtraTabel(&m_db).SetValue("2", "7");
    EXPECT_EQ(liste.ReadSortColumn(), 0);
    liste.StoreSortColumn(2);
    EXPECT_EQ(liste.ReadSortColumn(), 2);
}

TEST_F(AnsatListeTest, GroupEntriesKeepTheirMeaningWithoutDepartments)
{
    // The entries are built with and without departments. Leaving departments out removes two
    // entries, 21 against 19, and so moves the positions of others. The group must follow from the
    // entry itself and not from its index.
    for (bool afdelinger : {true, false})
    {
        SCOPED_TRACE(afdelinger);
        const auto entries = CAnsatListe::GruppeEntries(afdelinger);
        EXPECT_EQ(entries.size(), afdelinger ? 21u : 19u);
        EXPECT_EQ(entries[0].tekst, "Tilvælg/fravælg gruppe:");
        // Looked up by text because its position may differ between the two lists.
        const auto akkord = std::find_if(entries.begin(), entries.end(), [](const auto& e) {
            return e.tekst == "Tilvælg akkordlønnede";
        });
        // Stops the test here when the entry is missing, since the next lines dereference the
        // iterator.
        ASSERT_NE(akkord, entries.end());
        EXPECT_EQ(akkord->gruppe, AnsatGruppe::Akkordloennede);
        EXPECT_TRUE(akkord->tilvaelg);
        EXPECT_EQ(entries.back().tekst, "Fravælg akkordlønnede");
        EXPECT_FALSE(entries.back().tilvaelg);
    }

    // Only the last value, the form of pay, separates this employee from the next: 0 stays outside
    // the piece-work group and 2 belongs to it.
    Add({"0101010001", "1", "Fast", true, false, kSeA, 0});
    Add({"0202020002", "2", "Akkord", true, false, kSeA, 2});
    Add({"0303030003", "3", "Akkord, stoppet", true, true, kSeA, 2});
    Add({"0404040004", "4", "Akkord, andet firma", true, false, kSeB, 2});
    // Terminated employees are matched too: the list passes them over as it has no row.
    EXPECT_EQ(CAnsatListe(&m_db, kSeA).CprNumreIGruppe(AnsatGruppe::Akkordloennede),
              (Texts{"0202020002", "0303030003"}));
}

TEST_F(AnsatListeTest, DateSelectionJudgesTheLatestPeriod)
{
    // Inserts one pay period with its dates as OLE date numbers. The last argument, brugdisp,
    // decides which date the selection by kEfterAfloening looks at: the disposition date when
    // true, the end date when false.
    const auto period = [this](const char* cpr, bool nyeste, CDateTime start, CDateTime slut,
                               CDateTime disp, bool brugdisp) {
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        m_db.GetDatabase().Execute(
            "insert into Medarbejdere (se_nr, cpr_nr, nyeste, stoppet, startdato, slutdato, "
            "dispdato, brugdisp) values (?, ?, ?, 0, ?, ?, ?, ?)",
            {kSeA, cpr, nyeste ? -1L : 0L, start.GetOleDate(), slut.GetOleDate(),
             disp.GetOleDate(), brugdisp ? -1L : 0L});
    };
    // Paid in arrears: dated by the disposition date in May.
    period("0101010001", true, CDateTime(2026, 4, 1), CDateTime(2026, 4, 30),
           CDateTime(2026, 5, 3), true);
    // Between periods: judged by the last closed period, which ends in May.
    period("0202020002", false, CDateTime(2026, 5, 1), CDateTime(2026, 5, 31),
           CDateTime(2026, 6, 2), false);
    // The current row has no dates yet. Judged by this row alone the employee would match no date
    // selection, so the closed row before it has to stand in.
    period("0202020002", true, CDateTime(), CDateTime(), CDateTime(), false);
    // Paid in advance, ending in April.
    period("0303030003", true, CDateTime(2026, 4, 1), CDateTime(2026, 4, 30),
           CDateTime(2026, 5, 3), false);

    CAnsatListe liste(&m_db, kSeA);
    // The selection is made among these candidates. 0909090009 has no row at all and drops out
    // without a message, unlike a row that exists but cannot be read, which is tested at the end.
    const Texts alle = {"0101010001", "0202020002", "0303030003", "0909090009"};
    CUdvaelgelse udvalg;
    udvalg.kind = CUdvaelgelse::kMaaned;
    udvalg.month = 5;
    udvalg.year = 2026;
    udvalg.dateColumn = CUdvaelgelse::kEfterAfloening;
    // May picks the first employee by disposition date 3 May and the second by end date 31 May.
    // The third has the same dates as the first but is judged by its end date, 30 April, and falls
    // outside.
    EXPECT_EQ(liste.CprNumreIDatoUdvalg(udvalg, alle), (Texts{"0101010001", "0202020002"}));
    udvalg.dateColumn = CUdvaelgelse::kDispdato;
    // With kDispdato the disposition date counts whatever brugdisp says: the third employee, with
    // 3 May, comes in, and the second, with 2 June, goes out.
    EXPECT_EQ(liste.CprNumreIDatoUdvalg(udvalg, alle), (Texts{"0101010001", "0303030003"}));

    // An interval includes both ends.
    udvalg.kind = CUdvaelgelse::kInterval;
    udvalg.dateColumn = CUdvaelgelse::kSlutdato;
    udvalg.fromDate = CDateTime(2026, 4, 30);
    udvalg.toDate = CDateTime(2026, 5, 31);
    // The first and third periods end on the lower limit, 30 April, and the second on the upper
    // limit, 31 May, so an exclusive comparison at either end would lose somebody.
    EXPECT_EQ(liste.CprNumreIDatoUdvalg(udvalg, alle),
              (Texts{"0101010001", "0202020002", "0303030003"}));
    udvalg.kind = CUdvaelgelse::kDatoer;
    udvalg.dates = {CDateTime(2026, 5, 31)};
    EXPECT_EQ(liste.CprNumreIDatoUdvalg(udvalg, alle), (Texts{"0202020002"}));

    // An employee whose row cannot be read is not chosen, nor silently left out.
    m_messages.Expect("Udvælgelsen er ikke fuldstændig.\n\nDisse medarbejdere kunne ikke læses "
                      "og er ikke valgt:\n02 02 02-0002\n\nÅrsag:\nDatabasefilen er beskadiget.");
    {
        // Makes reading the rows of 0202020002 fail as corrupt until the block ends. That employee
        // is the only one matching 31 May, so the result becomes empty and the message is what
        // tells this apart from a selection without matches.
        platform::db::CPlannedStepFailure fejl({"Medarbejdere", "0202020002", SQLITE_CORRUPT});
        EXPECT_EQ(liste.CprNumreIDatoUdvalg(udvalg, alle), Texts{});
    }
    EXPECT_TRUE(m_messages.AllShown());
}

TEST_F(AnsatListeTest, ButtonsFollowTheSelection)
{
    struct Case
    {
        // The number of selected rows. The cases cover none, one and several, since some buttons
        // need exactly one row and others at least one.
        int valgte;
        bool udland;
        bool medValgte, enValgt, skiftCpr;
    };
    // Changing the CPR number needs both exactly one selected row and a foreign employee: one
    // Danish employee gives false, and so do two rows with udland set.
    const Case cases[] = {{0, false, false, false, false},
                          {1, false, true, true, false},
                          {1, true, true, true, true},
                          {2, true, true, false, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.valgte);
        const AnsatKnapper k = CAnsatListe::Knapper(c.valgte, c.udland);
        EXPECT_EQ(k.medValgte, c.medValgte);
        EXPECT_EQ(k.enValgt, c.enValgt);
        EXPECT_EQ(k.skiftCpr, c.skiftCpr);
    }
}

TEST_F(AnsatListeTest, NewEmployeeGetsTheRowsOfTheDataModel)
{
    CVirksomhedsdataTabel firmaer(&m_db);
    CFirmaData firma;
    firma.se_nr = kSeA;
    firma.feriekort = true;
    firma.feriepengeUdbetaler = "12345678";
    // False changes the company row made by the fixture. The holiday card flag and the payer
    // number set here must reappear in the new employee: the flag in the main row, the payer in
    // the extra row.
    ASSERT_EQ(firmaer.Write(firma, false), 1);

    CAnsatListe liste(&m_db, kSeA);
    struct Case
    {
        std::string cpr;
        // Follows from the last digit: odd gives 1, as in 0103251235, and even gives 2, as in
        // 3112262222.
        int koen;
        // An empty date is expected for 3102801234, because 31 February does not exist. The
        // employee is created all the same, with a gender but without a birth date:
        // OpretMedarbejder does not refuse such a number, so form and date have to be judged
        // before it is called.
        CDateTime foedsel;
    };
    // The seventh digit gives the century: 1 the 1900s, 4 with year digits up to 36 the
    // 2000s.
    const Case cases[] = {{"0103251235", 1, CDateTime(1925, 3, 1)},
                          {"0103254235", 1, CDateTime(2025, 3, 1)},
                          {"3112262222", 2, CDateTime(1926, 12, 31)},
                          {"3102801234", 2, CDateTime()}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.cpr);
        ASSERT_TRUE(liste.OpretMedarbejder(c.cpr, false, CDateTime()));
        CMedarbejderData m;
        ASSERT_TRUE(CMedarbejdereTabel(&m_db).ReadCurrent(kSeA, c.cpr, m));
        EXPECT_EQ(m.navn, "Ny medarbejder");
        EXPECT_EQ(m.koen, c.koen);
        EXPECT_EQ(m.foedsel.GetOleDate(), c.foedsel.GetOleDate());
        EXPECT_EQ(m.landkode, "DK");
        EXPECT_EQ(m.antal_md_fradrag, 1);
        EXPECT_TRUE(m.feriekort);
        EXPECT_FALSE(m.udland);
        // No pay period is opened at creation; the start date stays 0 until one is entered.
        EXPECT_EQ(m.startdato.GetOleDate(), 0.0);
        CMedarbejdereExtraData extra;
        ASSERT_TRUE(CMedarbejdereExtraTabel(&m_db).ReadCurrent(kSeA, c.cpr, extra));
        EXPECT_EQ(extra.feriepengeUdbetaler, "12345678");
        // Creation writes exactly one row to each of the two tables. A missing extra row would
        // leave the employee half made.
        EXPECT_EQ(CountRows(m_db, "Medarbejdere", "cpr_nr = ?", {c.cpr}), 1);
        EXPECT_EQ(CountRows(m_db, "MedarbejdereExtra", "cpr_nr = ?", {c.cpr}), 1);
    }

    // A foreign employee: gender 1 and the birth date given, whatever the number says.
    ASSERT_TRUE(liste.OpretMedarbejder("12345", true, CDateTime(1990, 5, 17, 13, 5, 0)));
    CMedarbejderData m;
    ASSERT_TRUE(CMedarbejdereTabel(&m_db).ReadCurrent(kSeA, "12345", m));
    EXPECT_TRUE(m.udland);
    EXPECT_EQ(m.koen, 1);
    // The time of day, 13:05, is cut off, so only the date is stored.
    EXPECT_EQ(m.foedsel, CDateTime(1990, 5, 17));
    EXPECT_EQ(m.landkode, "DK");
}

TEST_F(AnsatListeTest, DuplicateTestAndTheCleanUpOfClosedRows)
{
    Add({"0101010001", "1", "Aktiv"});
    Add({"0202020002", "2", "Stoppet", true, true});
    // Has only a closed row, which is what separates the two kinds of look-up below.
    Add({"0303030003", "3", "Gammel periode", false});
    {
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        m_db.GetDatabase().Execute(
            "insert into Tillaeg_fradrag (se_nr, cpr_nr, text) values (?, ?, ?)",
            {kSeA, "0303030003", "gammel linje"});
    }
    CAnsatListe liste(&m_db, kSeA);
    // True looks at current rows only, and a terminated employee still has one, so 0202020002
    // counts as used. With false a closed row is enough: 0303030003 is free in the first sense and
    // used in the second. The look-up stays within the list's own company.
    EXPECT_EQ(liste.FindCpr("0101010001", true), CprOpslag::Brugt);
    EXPECT_EQ(liste.FindCpr("0202020002", true), CprOpslag::Brugt);
    EXPECT_EQ(liste.FindCpr("0303030003", true), CprOpslag::Fri);
    EXPECT_EQ(liste.FindCpr("0303030003", false), CprOpslag::Brugt);
    EXPECT_EQ(CAnsatListe(&m_db, kSeB).FindCpr("0101010001", true), CprOpslag::Fri);

    // Reusing a number that has only closed rows first clears out what is left of it. One row
    // remains, the new current one, and the old allowance line is gone, so it cannot turn up on
    // the new employee.
    ASSERT_TRUE(liste.OpretMedarbejder("0303030003", false, CDateTime()));
    EXPECT_EQ(CountRows(m_db, "Medarbejdere", "cpr_nr = ?", {"0303030003"}), 1);
    EXPECT_EQ(CountRows(m_db, "Tillaeg_fradrag", "cpr_nr = ?", {"0303030003"}), 0);
}

TEST_F(AnsatListeTest, ANumberTheOtherCopyTookAfterTheLookUpKeepsItsEmployee)
{
    // This copy found the number free; another copy on the same file then created the
    // employee and entered the pay.
    CLoenDatabase anden;
    // A second connection to the same file, with its own view of the data, plays the other
    // workstation.
    anden.Open(m_db.GetName(), false, "");
    CAnsatListe liste(&m_db, kSeA);
    // The answer holds only at the moment it is given. OpretMedarbejder therefore has to look
    // again itself, or the clean-up of old rows would remove the employee created in between.
    ASSERT_EQ(liste.FindCpr("0404040004", true), CprOpslag::Fri);
    ASSERT_TRUE(CAnsatListe(&anden, kSeA)
                    .OpretMedarbejder("0404040004", false, CDateTime(),
                                      [](CMedarbejderData& m) {
                                          // The function passed in fills in the employee before
                                          // the row is written, so the name and pay are stored
                                          // together with it. They replace the default name "Ny
                                          // medarbejder" and serve below as proof that the row was
                                          // not overwritten.
                                          m.navn = "Anna Anden";
                                          m.fast_lon = 31000;
                                      }));
    anden.CloseAll();

    m_messages.Expect("Cpr-nummeret er allerede brugt!");
    EXPECT_FALSE(liste.OpretMedarbejder("0404040004", false, CDateTime()));
    EXPECT_EQ(CountRows(m_db, "Medarbejdere", "cpr_nr = ?", {"0404040004"}), 1);
    EXPECT_EQ(CountRows(m_db, "MedarbejdereExtra", "cpr_nr = ?", {"0404040004"}), 1);
    CMedarbejderData m;
    ASSERT_TRUE(CMedarbejdereTabel(&m_db).ReadCurrent(kSeA, "0404040004", m));
    EXPECT_EQ(m.navn, "Anna Anden");
    EXPECT_EQ(m.fast_lon, 31000);
}

TEST_F(AnsatListeTest, NoEmployeeIsMadeUnderACompanyDeletedOrArchivedElsewhere)
{
    // A closed row that creation would normally clean up. It must still be there after both
    // refusals, which shows that nothing of an interrupted creation stays behind.
    Add({"0303030003", "3", "Gammel periode", false});
    CFirmaData firmaB;
    firmaB.se_nr = kSeB;
    ASSERT_EQ(CVirksomhedsdataTabel(&m_db).Write(firmaB, true), 1);
    {
        CLoenDatabase anden;
        anden.Open(m_db.GetName(), false, "");
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        // kSeA loses its row altogether while kSeB keeps its row marked as archived. The two
        // states give different messages, although neither allows a new employee.
        anden.GetDatabase().Execute("delete from Virksomhedsdata where se_nr = ?", {kSeA});
        anden.GetDatabase().Execute("update Virksomhedsdata set ophoert = -1 where se_nr = ?",
                                    {kSeB});
        anden.CloseAll();
    }
    const std::pair<std::string, const char*> tilfaelde[] = {
        {kSeA, "Virksomheden findes ikke længere (slettet fra en anden arbejdsstation). "
               "Medarbejderen er ikke oprettet."},
        {kSeB, "Virksomheden er flyttet til arkivet fra en anden arbejdsstation. Medarbejderen "
               "er ikke oprettet."}};
    for (const auto& [se, besked] : tilfaelde)
    {
        SCOPED_TRACE(se);
        m_messages.Expect(besked);
        EXPECT_FALSE(CAnsatListe(&m_db, se).OpretMedarbejder("0303030003", false, CDateTime()));
        EXPECT_TRUE(m_messages.AllShown());
    }
    EXPECT_EQ(CountRows(m_db, "Medarbejdere"), 1);
    EXPECT_EQ(CountRows(m_db, "MedarbejdereExtra"), 0);
}

TEST_F(AnsatListeTest, ACommandOnAnEmployeeGoneElsewhereChangesNothingAndIsNotCalledDone)
{
    using Kald = std::function<VistUdfald(CAnsatListe&, const AnsatRaekke&)>;
    // The three commands are run through the same signature, so each can be tried against each
    // kind of change from elsewhere. They get the row as the list showed it, through Vist(), and
    // not just a CPR number.
    const std::pair<const char*, Kald> kommandoer[] = {
        {"Slet",
         [](CAnsatListe& l, const AnsatRaekke& r) {
             return l.SletMedarbejder(r.Vist());
         }},
        {"Skift CPR-nummer",
         [](CAnsatListe& l, const AnsatRaekke& r) {
             return l.SkiftCpr(r.Vist(), "0505050005");
         }},
        {"Flyt til ophørte",
         [](CAnsatListe& l, const AnsatRaekke& r) {
             return l.FlytTilOphoerte(r.Vist());
         }},
    };
    // What another workstation did after this list read the employee, what the command
    // comes to and what it tells.
    struct Anden
    {
        const char* hvad;
        const char* sql;
        VistUdfald udfald;
        const char* besked;
    };
    const Anden andre[] = {
        {"slettet", "delete from Medarbejdere where cpr_nr = ? and nyeste = -1",
         VistUdfald::Borte, "Medarbejderen findes ikke længere og er fjernet fra listen"},
        {"flyttet til ophørte",
         "update Medarbejdere set stoppet = -1 where cpr_nr = ? and nyeste = -1",
         VistUdfald::Aendret, "Medarbejderen er ændret fra en anden arbejdsstation"},
    };
    const std::string cpr = "0101010001";
    // Counts, in order, the current rows, the closed rows, the terminated rows, the allowance
    // lines and the rows with the new CPR number. After the deletion elsewhere this gives 0, 1, 0,
    // 1, 0: the closed row and the line remain, and a command acting on the CPR number alone would
    // take them along.
    const auto raekker = [&] {
        return std::vector<long>{
            CountRows(m_db, "Medarbejdere", "cpr_nr = ? and nyeste = -1", {cpr}),
            CountRows(m_db, "Medarbejdere", "cpr_nr = ? and nyeste = 0", {cpr}),
            CountRows(m_db, "Medarbejdere", "stoppet = -1"),
            CountRows(m_db, "Tillaeg_fradrag", "cpr_nr = ?", {cpr}),
            CountRows(m_db, "Medarbejdere", "cpr_nr = ?", {"0505050005"})};
    };
    for (const auto& [kommando, kald] : kommandoer)
        for (const auto& [hvad, sql, udfald, besked] : andre)
        {
            SCOPED_TRACE(std::string(kommando) + ", " + hvad);
            {
                const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
                // Each round starts from the same rows, because the other workstation's change in
                // the round before has altered them.
                m_db.GetDatabase().Execute("delete from Medarbejdere");
                m_db.GetDatabase().Execute("delete from Tillaeg_fradrag");
                Add({cpr, "1", "Anna"});
                // A closed period of the same person. It keeps the CPR number present in the table
                // even when the current row is deleted, so the command must notice that the
                // current row is gone.
                Add({cpr, "1", "Anna", false});
                m_db.GetDatabase().Execute(
                    "insert into Tillaeg_fradrag (se_nr, cpr_nr, text) values (?, ?, ?)",
                    {kSeA, cpr, "linje"});
            }
            CAnsatListe liste(&m_db, kSeA);
            // Kept in a variable because the row must outlive the change made below; reading again
            // after it would hide the conflict being tested.
            const auto vist = liste.Hent(0);
            ASSERT_TRUE(vist && vist->size() == 1);
            {
                CLoenDatabase anden;
                anden.Open(m_db.GetName(), false, "");
                const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
                anden.GetDatabase().Execute(sql, {cpr});
                anden.CloseAll();
            }
            // Taken after the other workstation's change, so a later difference can only come from
            // the command itself.
            const auto foer = raekker();
            // Told by the command, naming the employee as the list showed him.
            // The CPR change finds him moved to "Ophørte" itself: gone from the list.
            const bool cprOphoert = std::string(kommando) == "Skift CPR-nummer"
                                    && udfald == VistUdfald::Aendret;
            m_messages.Expect(cprOphoert ? andre[0].besked : besked);
            EXPECT_EQ(kald(liste, vist->front()), cprOphoert ? VistUdfald::Borte : udfald);
            EXPECT_EQ(raekker(), foer);
            EXPECT_TRUE(m_messages.AllShown());
            // The message names the employee from the shown row, with the number formatted. After
            // a deletion there is no current row left to take the name from.
            EXPECT_NE(m_messages.Shown().back().find("01 01 01-0001  Anna"), std::string::npos);
        }
}

TEST_F(AnsatListeTest, ACommandActsOnlyOnTheEmployeeAsTheListShowedHim)
{
    using Kald = std::function<VistUdfald(CAnsatListe&, const AnsatRaekke&)>;
    struct Kommando
    {
        const char* navn;
        Kald kald;
        /// Acts on the whole employee: any field changed elsewhere stops it. The CPR change
        /// writes only the number and keeps the other fields as stored.
        bool heleRaekken;
    };
    const Kommando kommandoer[] = {
        {"Slet", [](CAnsatListe& l, const AnsatRaekke& r) { return l.SletMedarbejder(r.Vist()); },
         true},
        {"Flyt til ophørte",
         [](CAnsatListe& l, const AnsatRaekke& r) { return l.FlytTilOphoerte(r.Vist()); }, true},
        {"Skift CPR-nummer",
         [](CAnsatListe& l, const AnsatRaekke& r) { return l.SkiftCpr(r.Vist(), "0505050005"); },
         false},
    };
    const std::string anna = "0101010001";
    const std::string bent = "0202020002";
    // One change made elsewhere, together with the outcome it must lead to for each kind of
    // command.
    struct Anden
    {
        const char* hvad;
        /// Statements of another workstation after the list read Anna's row.
        std::vector<std::pair<std::string, platform::db::Params>> sql;
        VistUdfald udfald;
        /// For the CPR change, where it differs.
        VistUdfald skiftCpr;
    };
    const Anden andre[] = {
        {"nothing", {}, VistUdfald::Gjort, VistUdfald::Gjort},
        {"Anna's and Bent's numbers swapped",
         {{"update Medarbejdere set cpr_nr = '9' where cpr_nr = ?", {anna}},
          {"update Medarbejdere set cpr_nr = ? where cpr_nr = ?", {anna, bent}},
          {"update Medarbejdere set cpr_nr = ? where cpr_nr = '9'", {bent}}},
         VistUdfald::Aendret, VistUdfald::Aendret},
        {"Anna's pay changed", {{"update Medarbejdere set fast_lon = 100 where cpr_nr = ?", {anna}}},
         VistUdfald::Aendret, VistUdfald::Gjort},
        {"Anna removed and made again alike",
         {{"delete from Medarbejdere where cpr_nr = ? and nyeste = -1", {anna}},
          {"insert into Medarbejdere (se_nr, cpr_nr, medarbnr, navn, nyeste, stoppet, "
           "afloen_form, ophoerdato) values (?, ?, '1', 'Anna', -1, 0, 0, 0)",
           {kSeA, anna}}},
         VistUdfald::Borte, VistUdfald::Borte},
    };
    // Writes the employees out as one text with number, name, terminated flag and pay, followed by
    // the number of allowance lines. The inner query sorts by CPR number, so equal contents give
    // equal texts whatever order the rows are stored in.
    const auto indhold = [&] {
        platform::db::CDaoRecordset rs(&m_db.GetDatabase());
        rs.OpenSql("select group_concat(cpr_nr || navn || stoppet || fast_lon, ';') from "
                   "(select * from Medarbejdere order by cpr_nr)");
        return rs.GetFieldValue(0).AsText() + ";"
               + std::to_string(CountRows(m_db, "Tillaeg_fradrag"));
    };
    for (const Kommando& k : kommandoer)
        for (const Anden& a : andre)
        {
            SCOPED_TRACE(std::string(k.navn) + ", " + a.hvad);
            // Only the pay change separates the two columns. Deleting or moving Anna would act on
            // a pay the user has not seen, whereas changing her number leaves the pay as stored
            // and may go ahead.
            const VistUdfald udfald = k.heleRaekken ? a.udfald : a.skiftCpr;
            {
                const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
                m_db.GetDatabase().Execute("delete from Medarbejdere");
                m_db.GetDatabase().Execute("delete from Tillaeg_fradrag");
                Add({anna, "1", "Anna"});
                Add({bent, "2", "Bent"});
                m_db.GetDatabase().Execute(
                    "insert into Tillaeg_fradrag (se_nr, cpr_nr, text) values (?, ?, ?)",
                    {kSeA, anna, "Annas linje"});
            }
            CAnsatListe liste(&m_db, kSeA);
            const auto vist = liste.Hent(0);
            // Stops before front() is used on a list that is missing or has the wrong length.
            ASSERT_TRUE(vist && vist->size() == 2);
            ASSERT_EQ(vist->front().navn, "Anna");
            {
                CLoenDatabase anden;
                anden.Open(m_db.GetName(), false, "");
                const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
                // In the swap the number '9' holds Anna's place while Bent takes hers. Without it
                // both rows would have the same number after the first update, and the next one
                // would move both. Afterwards Anna's old number belongs to Bent, so a command
                // going by number alone would hit him. The row made again alike shows that equal
                // fields are not enough either: it is another row, and the answer is Borte.
                for (const auto& [sql, params] : a.sql)
                    anden.GetDatabase().Execute(sql, params);
                anden.CloseAll();
            }
            const std::string foer = indhold();
            // A refusal is told by the command, once.
            const std::size_t vistFoer = m_messages.Shown().size();
            if (udfald == VistUdfald::Borte)
                m_messages.Expect("Medarbejderen findes ikke længere og er fjernet fra listen");
            if (udfald == VistUdfald::Aendret)
                m_messages.Expect("Medarbejderen er ændret fra en anden arbejdsstation");
            EXPECT_EQ(k.kald(liste, vist->front()), udfald);
            EXPECT_TRUE(m_messages.AllShown());
            // Counts the messages too: a command that succeeds shows none, and a refusal shows
            // exactly one, so a caller need not tell the user again.
            EXPECT_EQ(m_messages.Shown().size(), vistFoer + (udfald == VistUdfald::Gjort ? 0 : 1));
            if (udfald != VistUdfald::Gjort)
            {
                // After a refusal the contents must be unchanged, and the checks for a completed
                // command do not apply.
                EXPECT_EQ(indhold(), foer);
                continue;
            }
            // Done on Anna alone; Bent keeps his rows.
            EXPECT_EQ(CountRows(m_db, "Medarbejdere", "cpr_nr = ? and stoppet = 0", {anna}), 0);
            EXPECT_EQ(CountRows(m_db, "Medarbejdere", "cpr_nr = ? and stoppet = 0", {bent}), 1);
        }
}

TEST(AnsatListe, TheMessageOfEmployeesChangedElsewhereNamesThemAsShown)
{
    // One name gives the singular wording and two give the plural. The second argument is the
    // participle that completes "og er ikke ...", so the caller passes just the words for what was
    // not done.
    const std::string en = AendredeAnsatteTekst({"01 01 01-0001  Anna"}, "slettet");
    EXPECT_NE(en.find("Medarbejderen er ændret fra en anden arbejdsstation"), std::string::npos);
    EXPECT_NE(en.find("og er ikke slettet."), std::string::npos);
    EXPECT_NE(en.find(":\n\n01 01 01-0001  Anna"), std::string::npos) << en;
    const std::string to = AendredeAnsatteTekst(
        {"01 01 01-0001  Anna", "02 02 02-0002  Bent"}, "flyttet til \"Ophørte medarbejdere\"");
    EXPECT_NE(to.find("Medarbejderne er ændret"), std::string::npos);
    EXPECT_NE(to.find("og er ikke flyttet til \"Ophørte medarbejdere\"."), std::string::npos);
    EXPECT_NE(to.find("\n01 01 01-0001  Anna\n02 02 02-0002  Bent"), std::string::npos) << to;
}

TEST_F(AnsatListeTest, AFailedNewEmployeeKeepsTheOldRows)
{
    Add({"0303030003", "3", "Gammel periode", false});
    // The insert into the extra table comes after the old rows are removed and the new main row is
    // written, so failing there shows whether these steps are undone together.
    FailOn("MedarbejdereExtra", "INSERT");
    m_messages.Expect("");
    EXPECT_FALSE(CAnsatListe(&m_db, kSeA).OpretMedarbejder("0303030003", false, CDateTime()));
    // Neither the clean-up nor the new current row stays.
    EXPECT_EQ(CountRows(m_db, "Medarbejdere", "cpr_nr = ? and nyeste = 0", {"0303030003"}), 1);
    // A current row left without its extra row would also make FindCpr report the number as used.
    EXPECT_EQ(CountRows(m_db, "Medarbejdere", "cpr_nr = ? and nyeste = -1", {"0303030003"}), 0);
}

TEST_F(AnsatListeTest, ANewEmployeeThatCannotBeWrittenNamesTheCause)
{
    Add({"0303030003", "3", "Gammel periode", false});
    struct Aarsag
    {
        // The statement at which the failure strikes, given as the start of its SQL text.
        const char* hvor;
        int kode;
        const char* tekst;
    };
    // The extra row, the commit, and another workstation's lock at the begin.
    const Aarsag aarsager[] = {
        {"INSERT INTO \"MedarbejdereExtra\"", SQLITE_IOERR,
         "Disken med databasen meldte en fejl ved skrivning."},
        {"INSERT INTO \"MedarbejdereExtra\"", SQLITE_FULL, "Disken med databasen er fuld (mappen "},
        {"INSERT INTO \"MedarbejdereExtra\"", SQLITE_CORRUPT, "Databasefilen er beskadiget."},
        {"COMMIT", SQLITE_IOERR, "Disken med databasen meldte en fejl ved skrivning."},
        {"COMMIT", SQLITE_FULL, "Disken med databasen er fuld (mappen "},
        {"COMMIT", SQLITE_CORRUPT, "Databasefilen er beskadiget."},
        {"BEGIN", SQLITE_BUSY, "En anden arbejdsstation skriver i databasen lige nu"},
    };
    // The old row is put in only once, before the loop. Each round must leave the database as it
    // found it, or the next round starts from the wrong rows.
    for (const Aarsag& a : aarsager)
    {
        SCOPED_TRACE(std::string(a.hvor) + " " + a.tekst);
        m_messages.Expect(std::string("Der opstod en fejl i databasen. Kommandoen er afbrudt.\n\n")
                          + a.tekst);
        {
            platform::db::CPlannedStepFailure fejl({a.hvor, "", a.kode, 1, 1});
            EXPECT_FALSE(
                CAnsatListe(&m_db, kSeA).OpretMedarbejder("0303030003", false, CDateTime()));
            // Read while the planned failure is still in force. It shows that the failure really
            // struck, and just once, so the refusal was not due to something else.
            EXPECT_EQ(platform::db::FailedSteps(), 1);
        }
        EXPECT_TRUE(m_messages.AllShown());
        // The old row stays whether the failure comes at the begin, at the extra row or as late as
        // the commit. It is the sign that the whole creation is one transaction.
        EXPECT_EQ(CountRows(m_db, "Medarbejdere", "cpr_nr = ? and nyeste = 0", {"0303030003"}), 1);
        EXPECT_EQ(CountRows(m_db, "Medarbejdere", "cpr_nr = ? and nyeste = -1", {"0303030003"}), 0);
        EXPECT_EQ(CountRows(m_db, "MedarbejdereExtra"), 0);
    }
}

TEST_F(AnsatListeTest, TerminationDateWarningMoveAndPrintedCount)
{
    Add({"0101010001", "1", "Uden ophør"});
    Add({"0202020002", "2", "Med ophør"});
    Add({"0303030003", "3", "Uden ophør, ikke valgt"});
    {
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        m_db.GetDatabase().Execute(
            "update Medarbejdere set ophoerdato = ?, startdato = ?, bset = 0 where cpr_nr = ?",
            {CDateTime(2026, 5, 31).GetOleDate(), CDateTime(2026, 5, 1).GetOleDate(),
             "0202020002"});
    }
    CAnsatListe liste(&m_db, kSeA);
    // Add stores 0 as the termination date, so the first employee is reported. The third lacks a
    // date as well but is not among the numbers asked about.
    EXPECT_EQ(*liste.UdenOphoersdato({"0101010001", "0202020002"}), (Texts{"0101010001"}));
    // Only the dated period with an unprinted payslip counts.
    EXPECT_EQ(liste.CountIkkeUdskrevne({"0101010001", "0202020002"}), 1);

    // The missing termination date does not stop the move: UdenOphoersdato only reports, and
    // asking the user is left to the caller. The front row by CPR number is 0101010001, the very
    // employee it reported.
    EXPECT_EQ(liste.FlytTilOphoerte(liste.Hent(0)->front().Vist()), VistUdfald::Gjort);
    EXPECT_EQ(CountRows(m_db, "Medarbejdere", "cpr_nr = ? and stoppet = -1", {"0101010001"}), 1);
    EXPECT_EQ(Names(*liste.Hent(0)), (Texts{"Med ophør", "Uden ophør, ikke valgt"}));
}

TEST(CprIndtastning, CprNumbersAreJudgedByFormDateThenModulus11)
{
    using cprindtastning::CprFejl;
    // This test runs without the fixture and so sets the clock itself. The destructor resets it
    // even when an assertion leaves the test early.
    struct Clock
    {
        Clock() { platform::clock::Set(CDateTime(2026, 6, 1, 14, 30, 0)); }
        ~Clock() { platform::clock::Reset(); }
    } clock;
    // The digits are weighted 4 3 2 7 6 5 4 3 2 1 and must add up to a multiple of 11: 0707614285
    // gives 154 = 14 x 11, while a final 6 gives 155. Numbers beginning 0101 pass regardless, as
    // 0101801235 does with 79. The century decides on 29 February: 2902003000 means 1900, which
    // was no leap year, while 2902004000 means 2000, so its date is valid and only the sum of 65
    // fails.
    const std::pair<const char*, CprFejl> cases[] = {
        {"0707614285", CprFejl::Ingen},       {"07 07 61-4285", CprFejl::Ingen},
        {" 070761-4285 ", CprFejl::Ingen},    {"0707614286", CprFejl::Modulus11},
        {"0101801235", CprFejl::Ingen},       {"3002901234", CprFejl::UgyldigDato},
        {"0113901234", CprFejl::UgyldigDato}, {"0000901234", CprFejl::UgyldigDato},
        {"2902003000", CprFejl::UgyldigDato}, {"2902004000", CprFejl::Modulus11},
        {"010180123", CprFejl::IkkeTiCifre},  {"1", CprFejl::IkkeTiCifre},
        {"", CprFejl::IkkeTiCifre},           {"0101-80-1235", CprFejl::AndreTegn},
        // Only digits, blanks and the one hyphen: trailing or inner text is refused.
        {"0101801235abc", CprFejl::AndreTegn}, {"0101a80b1235", CprFejl::AndreTegn},
        {"0101801235.", CprFejl::AndreTegn},  {"01018012345x", CprFejl::AndreTegn},
        // A birth date after today asks, with or without a passed modulus 11.
        {"0512316425", CprFejl::FremtidigFoedsel}, {"0206264004", CprFejl::FremtidigFoedsel},
        {"0206264000", CprFejl::FremtidigFoedsel}, {"0106264007", CprFejl::Ingen}};
    for (const auto& [tekst, fejl] : cases)
    {
        SCOPED_TRACE(tekst);
        // Other characters are judged before the number of digits: "01018012345x" holds eleven
        // digits but is reported for its letter. A future birth date takes precedence over modulus
        // 11, as 0206264000 shows. Born on the clock's own day, 0106264007 is accepted; one day
        // later is the future.
        const auto v = cprindtastning::VurderCprNummer(tekst);
        EXPECT_EQ(v.fejl, fejl);
        // These two faults are questions the user may answer yes to; the others refuse the number
        // outright.
        EXPECT_EQ(cprindtastning::SkalBekraeftes(v),
                  fejl == CprFejl::Modulus11 || fejl == CprFejl::FremtidigFoedsel);
        EXPECT_EQ(cprindtastning::CprFejlTekst(v).empty(), fejl == CprFejl::Ingen);
    }
    // The message says why; the question about the future names the date.
    const auto tekst = [](const char* cpr) {
        return cprindtastning::CprFejlTekst(cprindtastning::VurderCprNummer(cpr));
    };
    EXPECT_NE(tekst("3002901234").find("fødselsdato"), std::string::npos);
    EXPECT_NE(tekst("0707614286").find("modulus 11"), std::string::npos);
    EXPECT_NE(tekst("0512316425").find("fødselsdatoen 05-12-2031"), std::string::npos);
    // The sum of 0512316425 is 99 = 9 x 11, so its message speaks of the date alone. 0206264000
    // gives 106, which leaves 7, and its message must mention both, although the fault returned is
    // only the future birth date.
    EXPECT_EQ(tekst("0512316425").find("modulus 11"), std::string::npos);
    EXPECT_NE(tekst("0206264000").find("modulus 11"), std::string::npos);
}

TEST(CprIndtastning, NumbersTheDialogsAccept)
{
    using cprindtastning::IdFejl;
    struct CprCase
    {
        std::string tekst;
        // The ten bare digits when the number can be used, otherwise empty. A number that needs
        // confirming still comes back, as 0202801235 does with the sum 89 = 8 x 11 + 1, so the
        // caller has to ask the question itself.
        std::optional<std::string> want;
    };
    const CprCase cprCases[] = {
        {"01 01 80-1235", "0101801235"},  // blanks and a hyphen
        {"0101999999", "0101999999"},     // 0101 passes the check
        {"0101a80b1235", std::nullopt},   // letters refused
        {"010180123", std::nullopt},      // nine digits
        {"01018012355", std::nullopt},    // eleven
        {"0202801235", "0202801235"},     // fails modulus 11: the user confirms it
        {"3002801235", std::nullopt},     // 30 February
        {"0113801235", std::nullopt},     // month 13
    };
    for (const auto& c : cprCases)
    {
        SCOPED_TRACE(c.tekst);
        EXPECT_EQ(cprindtastning::LaesCprNummer(c.tekst), c.want);
    }

    struct IdCase
    {
        std::string tekst;
        IdFejl fejl;
        // Surrounding blanks are removed and the rest is cut to ten characters, so the eleven
        // digits of the first case lose their last one without an error. A blank inside is not
        // removed and makes the text no whole number.
        std::string nummer;
    };
    const IdCase idCases[] = {
        {"  12345678901  ", IdFejl::Ingen, "1234567890"},
        {"12 34", IdFejl::IkkeHeltal, "12 34"},
        {"   ", IdFejl::Tomt, ""},
        {"7", IdFejl::Ingen, "7"},
    };
    for (const auto& c : idCases)
    {
        SCOPED_TRACE(c.tekst);
        std::string nummer;
        EXPECT_EQ(cprindtastning::LaesIdNummer(c.tekst, nummer), c.fejl);
        // The number handed back is checked for accepted and empty input only; what it holds after
        // IkkeHeltal is left open here.
        if (c.fejl != IdFejl::IkkeHeltal)
        {
            EXPECT_EQ(nummer, c.nummer);
        }
    }
}
