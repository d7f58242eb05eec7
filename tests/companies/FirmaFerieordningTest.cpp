/*
 * Runs the company dialog's logic against a database with one company and three employees, and
 * checks what a new holiday pay scheme does to both. A test loads a CFirmaOplysninger, changes the
 * copy of its fields from GetFelter and hands it to Ok, with the questions and messages it expects
 * queued in m_messages beforehand. The outcome is then read back from the tables and not from the
 * dialog. The rule under test is that the company row, the employees' extra rows and their
 * feriekort flag change together or stay as they were.
 */
#include "data/CSettings.h"
#include "companies/CFirmaOplysninger.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "companies/CompanyDbTest.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereExtraTabel.h"
#include "data/CMedarbejdereTabel.h"

#include "platform/db/CDaoRecordset.h"
#include "platform/db/StepFailure.h"

#include <sqlite3.h>

class FirmaFerieordningTest : public CompanyDbTest
{
protected:
    void SetUp() override
    {
        CompanyDbTest::SetUp();
        CVirksomhedsdataTabel firmaer(&m_db);
        CFirmaData f;
        // No scheme is given here. The tests find the company with "33088566", which the dialog
        // shows as ordning 0.
        f.se_nr = f.cvr_nr = kSe;
        f.navn = "Bager";
        EXPECT_EQ(firmaer.Write(f, true), 1);
        ASSERT_EQ(CMedarbejdereTabel(&m_db).CreateTable(), 1);
        ASSERT_EQ(CMedarbejdereExtraTabel(&m_db).CreateTable(), 1);
        // A has FerieKonto, B has stopped and has no extra row, C has holiday cards.
        AddEmployee("0101010001", false, "33088566");
        AddEmployee("0101010002", true, "");
        AddEmployee("0101010003", false, "egen");
    }
    // An empty ordning leaves the employee without any extra row, which is not the same as a row
    // with an empty scheme: the tests count rows to see that a refused change did not make one.
    void AddEmployee(const std::string& cpr, bool stoppet, const std::string& ordning)
    {
        CMedarbejdereTabel tabel(&m_db);
        CMedarbejderData m;
        m.Clear();
        m.cpr_nr = cpr;
        m.se_nr = kSe;
        m.nyeste = true;
        m.stoppet = stoppet;
        ASSERT_TRUE(tabel.Save(m, true));
        if (!ordning.empty())
        {
            CMedarbejdereExtraTabel extra(&m_db);
            CMedarbejdereExtraData e;
            e.SetFromMedarbejder(m);
            e.feriepengeUdbetaler = ordning;
            ASSERT_TRUE(extra.Save(e, true));
        }
    }
    // An employee without an extra row reads as "" and still counts as a successful read, so the
    // EXPECT_TRUE fails for a real read error and not for B.
    std::string Ordning(const std::string& cpr)
    {
        std::string udbetaler;
        EXPECT_TRUE(CMedarbejdereExtraTabel(&m_db).GetFeriepengeUdbetaler(kSe, cpr, udbetaler));
        return udbetaler;
    }

    static inline const std::string kSe = "12345678";
    CSettings m_settings;
};

// Follows a changed scheme all the way through with "Ja", then repeats it when nobody is left to
// change.
TEST_F(FirmaFerieordningTest, ANewSchemeIsOfferedToEveryCurrentEmployee)
{
    CFirmaOplysninger core(&m_db, &m_settings, nullptr, kSe);
    ASSERT_TRUE(core.Load());
    FirmaFelter f = core.GetFelter();
    EXPECT_EQ(f.ordning, 0);
    f.ordning = 1;
    // Going to "egen", A's "33088566" differs, C has "egen" already and B is not counted, which
    // gives 1. The answer still updates everyone, B included.
    m_messages.Expect("1 medarbejder har en anden feriepenge-ordning end den angivne\n\n\n"
                      "Skal alle medarbejdere opdateres med den valgte feriepenge-ordning?",
                      platform::ui::Answer::Yes);
    m_messages.Expect("Medarbejderne blev opdateret med den valgte feriepenge-ordning");
    ASSERT_TRUE(core.Ok(f));
    EXPECT_TRUE(m_messages.AllShown());

    CFirmaData firma;
    ASSERT_TRUE(CVirksomhedsdataTabel(&m_db).ReadBySeNr(kSe, &firma));
    EXPECT_EQ(firma.feriepengeUdbetaler, "egen");
    EXPECT_TRUE(firma.feriekort);
    for (const char* cpr : {"0101010001", "0101010002", "0101010003"})
    {
        SCOPED_TRACE(cpr);
        // B began without an extra row, so reading "egen" for B shows that the update made one.
        EXPECT_EQ(Ordning(cpr), "egen");
    }
    // A true flag is stored as -1, and all three rows have it, the stopped employee's too.
    EXPECT_EQ(Count("Medarbejdere", "feriekort", "-1"), 3);

    // Everyone has the scheme: a company that takes it again asks nothing.
    Exec("update Virksomhedsdata set feriepengeUdbetaler = ?, feriekort = 0", {"33088566"});
    // The row was changed behind the dialog's back by plain SQL, so the dialog must load again to
    // see scheme 0 and take ordning 1 as a change.
    ASSERT_TRUE(core.Load());
    f = core.GetFelter();
    EXPECT_EQ(f.ordning, 0);
    f.ordning = 1;
    ASSERT_TRUE(core.Ok(f));
    // Still the two messages of the first Ok: the second one asked and reported nothing.
    EXPECT_EQ(m_messages.Shown().size(), 2u);
    ASSERT_TRUE(CVirksomhedsdataTabel(&m_db).ReadBySeNr(kSe, &firma));
    EXPECT_EQ(firma.feriepengeUdbetaler, "egen");
}

TEST_F(FirmaFerieordningTest, NoLeavesTheEmployeesAsTheyAre)
{
    CFirmaOplysninger core(&m_db, &m_settings, nullptr, kSe);
    ASSERT_TRUE(core.Load());
    FirmaFelter f = core.GetFelter();
    f.ordning = 2; // the first holiday fund
    // A ("33088566") and C ("egen") both differ from the fund chosen here, so this time the count
    // is 2.
    m_messages.Expect("2 medarbejdere har en anden feriepenge-ordning", platform::ui::Answer::No);
    // "Nej" is an answer and not a cancellation: Ok succeeds and stores the company's scheme,
    // while the employees keep theirs. Cancel makes Ok return false, as the next test shows.
    ASSERT_TRUE(core.Ok(f));
    EXPECT_EQ(Ordning("0101010001"), "33088566");
    EXPECT_EQ(Ordning("0101010002"), "");
    CFirmaData firma;
    ASSERT_TRUE(CVirksomhedsdataTabel(&m_db).ReadBySeNr(kSe, &firma));
    EXPECT_EQ(firma.feriepengeUdbetaler, "31378028");
}

TEST_F(FirmaFerieordningTest, TheCompanyAndItsEmployeesTakeANewSchemeTogetherOrNotAtAll)
{
    // The application's side: what the open screens did, in order.
    struct Skaerme : IFirmaNotifikation
    {
        void SaveSettings() override {}
        void OnCompanySeNrChanged(const std::string&, const std::string&) override {}
        void OnCompanyChanged(const std::string&) override {}
        // The return value decides whether Ok goes on: false stops it before anything is written.
        bool StoreOpenEdits(const std::string& seNr) override
        {
            skridt.push_back("gem " + seNr);
            return gemmer;
        }
        void OnEmployeesChanged(const std::string& seNr) override
        {
            skridt.push_back("vis " + seNr);
        }
        bool gemmer = false;
        std::vector<std::string> skridt;
    } skaerme;
    CFirmaOplysninger core(&m_db, &m_settings, &skaerme, kSe);
    ASSERT_TRUE(core.Load());
    FirmaFelter f = core.GetFelter();
    f.ordning = 1;
    // An ordinary field changed along with the scheme shows that a stop holds back the whole
    // company row and not just the scheme.
    f.telefon = "11223344";
    // Checks that nothing was stored, in the company row or for the employees. The count of 0 for
    // B catches an extra row made too early, which reading the scheme alone could miss.
    const auto somFoer = [&] {
        CFirmaData firma;
        ASSERT_TRUE(CVirksomhedsdataTabel(&m_db).ReadBySeNr(kSe, &firma));
        EXPECT_EQ(firma.feriepengeUdbetaler, "33088566");
        EXPECT_EQ(firma.telefon, "");
        EXPECT_EQ(Ordning("0101010001"), "33088566");
        EXPECT_EQ(Count("MedarbejdereExtra", "cpr_nr", "0101010002"), 0);
    };

    // "Annuller" to the employees' question, or an open screen left unstored (it said
    // why, or its user chose "Annuller"): nothing is stored, the dialog stays with the
    // user's edits. The screens are asked only after the employees' question.
    struct Stop
    {
        const char* hvor;
        platform::ui::Answer svar;
        std::vector<std::string> skridt;
    };
    // The same f is used in both rounds and again in the final Ok, as a stopped Ok must leave the
    // dialog usable. An empty skridt means the screens were never asked.
    for (const Stop& stop : {Stop{"employees' question", platform::ui::Answer::Cancel, {}},
                             Stop{"open screens", platform::ui::Answer::Yes, {"gem " + kSe}}})
    {
        SCOPED_TRACE(stop.hvor);
        skaerme.skridt.clear();
        m_messages.Expect("Skal alle medarbejdere opdateres", stop.svar);
        EXPECT_FALSE(core.Ok(f));
        EXPECT_TRUE(m_messages.AllShown());
        EXPECT_EQ(skaerme.skridt, stop.skridt);
        somFoer();
    }

    // "Ja" with the screens stored: the company and every employee take the scheme.
    skaerme.gemmer = true;
    skaerme.skridt.clear();
    m_messages.Expect("Skal alle medarbejdere opdateres", platform::ui::Answer::Yes);
    m_messages.Expect("Medarbejderne blev opdateret");
    ASSERT_TRUE(core.Ok(f));
    // The order matters: open edits are stored before the employees are rewritten, and the screens
    // show them again afterwards.
    EXPECT_EQ(skaerme.skridt, (std::vector<std::string>{"gem " + kSe, "vis " + kSe}));
    CFirmaData firma;
    ASSERT_TRUE(CVirksomhedsdataTabel(&m_db).ReadBySeNr(kSe, &firma));
    EXPECT_EQ(firma.feriepengeUdbetaler, "egen");
    EXPECT_EQ(firma.telefon, "11223344");
    for (const char* cpr : {"0101010001", "0101010002", "0101010003"})
        EXPECT_EQ(Ordning(cpr), "egen") << cpr;
    EXPECT_TRUE(m_messages.AllShown());
}

TEST_F(FirmaFerieordningTest, AnExtraRowThatCannotBeReadChangesNoEmployee)
{
    CFirmaOplysninger core(&m_db, &m_settings, nullptr, kSe);
    ASSERT_TRUE(core.Load());
    FirmaFelter f = core.GetFelter();
    f.ordning = 1;
    // A's extra row cannot be read by the count, or by the update once the user has said
    // yes. Taken for a missing row, the failure was counted as "no scheme", and the update
    // gave A a second row. Nothing is stored, the company's scheme neither.
    const platform::db::StepFailure fejl{"MedarbejdereExtra", "0101010001", SQLITE_IOERR, 1, 1};
    for (const bool iOptaellingen : {true, false})
    {
        SCOPED_TRACE(iOptaellingen ? "count" : "update");
        if (iOptaellingen)
        {
            // Planned before Ok, the failure meets the count, so the user is never asked.
            platform::db::PlanStepFailure(fejl);
            m_messages.Expect("Medarbejdernes feriepenge-ordninger kunne ikke læses. Intet er "
                              "gemt.\n\nÅrsag:\nDisken med databasen meldte en fejl.");
        }
        else
        {
            // The failure is planned from within the answer, when the count has already read A's
            // row. Planned any earlier, it would hit the count and the update would never be
            // reached.
            m_messages.Expect("Skal alle medarbejdere opdateres", platform::ui::Answer::Yes,
                              [&] { platform::db::PlanStepFailure(fejl); });
            m_messages.Expect("Tabellen MedarbejdereExtra kunne ikke læses. Disken med "
                              "databasen meldte en fejl.");
            m_messages.Expect("Medarbejderne kunne ikke opdateres med den valgte "
                              "feriepenge-ordning.");
        }
        EXPECT_FALSE(core.Ok(f));
        // Proves that the planned failure really happened; otherwise the checks below could pass
        // without testing anything.
        EXPECT_EQ(platform::db::FailedSteps(), 1);
        // The plan is cleared before the checks, which read the same table themselves.
        platform::db::PlanStepFailure(std::nullopt);
        EXPECT_TRUE(m_messages.AllShown());
        EXPECT_EQ(Count("MedarbejdereExtra", "cpr_nr", "0101010001"), 1);
        EXPECT_EQ(Ordning("0101010001"), "33088566");
        EXPECT_EQ(Count("MedarbejdereExtra", "cpr_nr", "0101010002"), 0);
        EXPECT_EQ(Count("Medarbejdere", "feriekort", "-1"), 0);
        EXPECT_EQ(Count("Virksomhedsdata", "feriepengeUdbetaler", "egen"), 0);
    }
}

TEST_F(FirmaFerieordningTest, AFailedWriteOfANewNumberOrSchemeChangesNothingAndNamesTheCause)
{
    // Each step failure at the first write and at the commit, of a new SE number (with a
    // changed name) and of a new scheme that the employees take: what was stored is as
    // before, and one message names the cause; no success text is shown.
    struct Aarsag
    {
        int kode;
        const char* tekst;
    };
    const Aarsag aarsager[] = {
        {SQLITE_IOERR, "Disken med databasen meldte en fejl"},
        {SQLITE_FULL, "Disken med databasen er fuld"},
        {SQLITE_BUSY, "låst"},
        {SQLITE_CORRUPT, "Databasefilen er beskadiget"},
    };
    struct Aendring
    {
        // sted is a piece of the statement that is to fail, besked the start of the message
        // expected, and nytNummer chooses whether the run changes the number and name or the
        // scheme.
        const char* navn;
        const char* sted;
        const char* besked;
        bool nytNummer;
    };
    const Aendring aendringer[] = {
        {"number, its first write", "set se_nr", "Tabellen Virksomhedsdata", true},
        {"number, the company row", "UPDATE \"Virksomhedsdata\"",
         "Virksomhedens oplysninger kunne ikke gemmes i databasen.", true},
        {"number, commit", "COMMIT", "Virksomhedens oplysninger kunne ikke gemmes i databasen.",
         true},
        {"scheme, the company row", "UPDATE \"Virksomhedsdata\"",
         "Virksomhedens oplysninger kunne ikke gemmes i databasen.", false},
        {"scheme, the employees' first write", "UPDATE \"MedarbejdereExtra\"",
         "Medarbejderne kunne ikke opdateres med den valgte feriepenge-ordning.", false},
        {"scheme, commit", "COMMIT", "Virksomhedens oplysninger kunne ikke gemmes i databasen.",
         false},
    };
    // Gives one text per row of the three tables, sorted, so two states can be compared as plain
    // lists whatever order the engine returns the rows in.
    const auto tilstand = [&] {
        std::vector<std::string> rows;
        for (const char* sql : {"select se_nr || navn || feriepengeUdbetaler from Virksomhedsdata",
                                "select se_nr || cpr_nr || feriekort from Medarbejdere",
                                "select se_nr || cpr_nr || feriepengeUdbetaler from "
                                "MedarbejdereExtra"})
        {
            platform::db::CDaoRecordset rs(&m_db.GetDatabase());
            rs.OpenSql(std::string(sql) + " order by 1", {});
            for (; !rs.IsEOF(); rs.MoveNext())
                rows.push_back(rs.GetFieldValue(0).AsText());
        }
        return rows;
    };
    // Taken once for all 24 runs (six changes by four causes): each run must leave this state, and
    // so is also the next one's starting point.
    const auto foer = tilstand();
    for (const Aendring& aendring : aendringer)
        for (const Aarsag& aarsag : aarsager)
        {
            SCOPED_TRACE(std::string(aendring.navn) + ", " + aarsag.tekst);
            CFirmaOplysninger core(&m_db, &m_settings, nullptr, kSe);
            ASSERT_TRUE(core.Load());
            FirmaFelter f = core.GetFelter();
            if (aendring.nytNummer)
            {
                f.seNr = "23456788";
                f.navn = "Bager og Konditor";
            }
            else
            {
                f.ordning = 1;
                m_messages.Expect("Skal alle medarbejdere opdateres", platform::ui::Answer::Yes);
            }
            m_messages.Expect(aendring.besked);
            {
                // The plan lives for this block alone, so the reads that follow run without it.
                platform::db::CPlannedStepFailure plan({aendring.sted, "", aarsag.kode, 1, 1});
                EXPECT_FALSE(core.Ok(f));
                EXPECT_EQ(platform::db::FailedSteps(), 1);
            }
            // An ASSERT, as the next check takes the last message shown and needs one to be there.
            ASSERT_TRUE(m_messages.AllShown());
            EXPECT_NE(m_messages.Shown().back().find(aarsag.tekst), std::string::npos)
                << m_messages.Shown().back();
            EXPECT_EQ(tilstand(), foer);
        }
}
