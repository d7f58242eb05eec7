/*
 * Drives the holiday ledger window without its screens: CFerieData works on a test database while
 * a scripted object answers its dialogs. A test writes employees and ledger rows, calls Load,
 * picks an employee and a year, and then calls the button handlers. Results are checked both in
 * what CFerieData shows and in rows read back from the tables. Years such as 2021 keep write-downs
 * in a table of their own, while old-act years such as 2018 keep them as further ledger rows.
 * Several tests plant database failures to show that a write-down and its payout line change
 * together or not at all.
 */
#include "holiday/CFerieData.h"
#include "platform/db/Aendring.h"

#include "holiday/CFerienedskrivTabel.h"
#include "holiday/CFerieregnskabTabel.h"
#include "holiday/CNedskrivFerie.h"

#include "employees/CTillaegFradragTabel.h"
#include "print/CUdskrift.h"

#include "data/CMedarbejdereExtraData.h"
#include "data/CMedarbejdereExtraTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "data/MedarbejdereTestSupport.h"

#include "platform/db/StepFailure.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <regex>
#include <sstream>

using platform::CDateTime;
using testsupport::kCpr;
using testsupport::kSeA;
using platform::ui::Answer;

namespace
{

/// Dialog answers scripted by the test; a dialog not scripted fails.
class CScriptedDialoger : public IFerieDataDialoger
{
public:
    // Without a script the test is marked failed but runs on, and the false returned reads as a
    // cancelled dialog. The check before the call also matters because calling an empty
    // std::function throws.
    bool AskNytAar(int& aar) override
    {
        if (!nytAar)
            ADD_FAILURE() << "unexpected year dialog";
        return nytAar && nytAar(aar);
    }
    bool EditOpgoerelse(CFerieopgoerelse& o, const std::string& title) override
    {
        // Recorded before the script is checked, so the title is kept for an unexpected dialog
        // too.
        titles.push_back(title);
        if (!opgoerelse)
            ADD_FAILURE() << "unexpected statement dialog";
        return opgoerelse && opgoerelse(o);
    }
    bool EditNedskrivning(CNedskrivFerie& n) override
    {
        if (!nedskrivning)
            ADD_FAILURE() << "unexpected write-down dialog";
        return nedskrivning && nedskrivning(n);
    }
    bool DoClosePayView() override
    {
        // Counted so tests can tell which actions close the pay view. The answer is true each
        // time, so no test here covers a pay view that refuses to close.
        ++payViewClosed;
        return true;
    }

    // An empty function means that the dialog must not appear. Tests replace these between calls,
    // and a script stays in force until it is replaced.
    std::function<bool(int&)> nytAar;
    std::function<bool(CFerieopgoerelse&)> opgoerelse;
    std::function<bool(CNedskrivFerie&)> nedskrivning;
    std::vector<std::string> titles;
    int payViewClosed = 0;
};

// Creates the five tables and holds the dialog script and the helpers. The helpers read the tables
// directly, so what they return does not depend on what CFerieData has in memory.
class FerieDataTest : public testsupport::DatabaseTest
{
protected:
    FerieDataTest()
        : m_medarbejdere(&m_db), m_extra(&m_db), m_regnskab(&m_db), m_nedskriv(&m_db),
          m_tillaeg(&m_db)
    {
        m_medarbejdere.CreateTable();
        m_extra.CreateTable();
        m_regnskab.CreateTable();
        m_nedskriv.CreateTable();
        m_tillaeg.CreateTable();
    }

    /// The employee's current row: October 2022, accrual year 2022.
    void AddEmployee(const std::string& cpr, const std::string& navn,
                     const std::string& medarbnr = {}, const std::string& ordning = "egen")
    {
        CMedarbejderData m = testsupport::MakeMedarbejder(kSeA, cpr, true, kSlut);
        m.navn = navn;
        m.medarbnr = medarbnr;
        m.adresse1 = "Vestergade 1";
        m.postnr_by = "8000 Aarhus C";
        ASSERT_TRUE(m_medarbejdere.Save(m, true));
        CMedarbejdereExtraData extra;
        extra.cpr_nr = cpr;
        extra.se_nr = kSeA;
        extra.feriepengeUdbetaler = ordning;
        ASSERT_TRUE(m_extra.Save(extra, true));
    }

    // Adds one more row to the year at each call. In an old-act year several rows are a series of
    // balances, the later ones being what is left after a write-down.
    void AddLedger(int aar, double godtg, double dage, const std::string& cpr = kCpr,
                   const std::string& memo = {})
    {
        CFerieregnskabData r;
        r.cpr_nr = cpr;
        r.se_nr = kSeA;
        r.aar = aar;
        r.godtg = godtg;
        r.dage = dage;
        r.memo = memo;
        // Each row is dated one day after the one before, from 1 May 2020, which gives the rows of
        // a year a definite order. The day comes from a counter, so a test has room for 31 rows.
        r.tid = CDateTime(2020, 5, 1 + static_cast<int>(m_rows++));
        ASSERT_EQ(m_regnskab.WriteRow(r, true), 1);
    }

    // Sees only lines of the period ending at kSlut; a payout placed in any other period would
    // look like no line at all.
    std::vector<CTillaegFradragData> Lines(const std::string& cpr = kCpr)
    {
        std::vector<CTillaegFradragData> lines;
        EXPECT_TRUE(m_tillaeg.ReadPeriod(cpr, kSeA, kSlut, lines));
        return lines;
    }

    // Reads the write-down table. Old-act years have theirs in the ledger, so use m_regnskab for
    // those.
    CFerienedskrivArray WriteDowns(int aar, const std::string& cpr = kCpr)
    {
        CFerienedskrivArray rows;
        EXPECT_TRUE(m_nedskriv.SelectAar(cpr, kSeA, aar, rows));
        return rows;
    }

    // Finds the position by a plain search, because the list is not in numeric order: 9999 stands
    // between 2019 and 2021. A missing year fails the test but leaves only this helper, with the
    // earlier year still selected.
    static void SelectYear(CFerieData& data, int aar)
    {
        const auto& years = data.AarListe();
        const auto it = std::find(years.begin(), years.end(), aar);
        ASSERT_NE(it, years.end());
        data.SelectAar(static_cast<int>(it - years.begin()));
    }

    /// A write-down of days at the balance's rate, paid out or not.
    static std::function<bool(CNedskrivFerie&)> Write(const std::string& dage, bool udbetal)
    {
        // The days are captured by value, since the function is stored and called after Write has
        // returned. Udregn works from dageTil, so the days have to be set first; 3 days of a
        // balance of 5.000,00 for 25 days become 600,00.
        return [dage, udbetal](CNedskrivFerie& n) {
            n.dageTil = dage;
            n.Udregn();
            n.udbetal = udbetal;
            return true;
        };
    }

    // End of the current pay period. AddEmployee puts the pay row here and Lines looks here, so
    // the two have to share it.
    const CDateTime kSlut{2022, 10, 31};
    CMedarbejdereTabel m_medarbejdere;
    CMedarbejdereExtraTabel m_extra;
    CFerieregnskabTabel m_regnskab;
    CFerienedskrivTabel m_nedskriv;
    CTillaegFradragTabel m_tillaeg;
    CScriptedDialoger m_dialoger;
    int m_rows = 0;
};

TEST_F(FerieDataTest, EmployeesSortAndYearsPutTheFreezeYearAfter2019)
{
    AddEmployee("0202802345", "Anne Hansen");
    AddEmployee(kCpr, "Anne Hansen");
    AddEmployee("0303803456", "Bo Berg", "7");
    // Written out of order on purpose, so the order checked below comes from CFerieData and not
    // from the inserts.
    for (int aar : {2021, 9999, 2018, 2019})
        AddLedger(aar, 1000, 10);
    AddLedger(9999, 500, 5, "0202802345");

    CFerieData data(&m_db, m_dialoger);
    ASSERT_TRUE(data.Load(kSeA));
    ASSERT_EQ(data.Medarbejdere().size(), 3u);
    EXPECT_EQ(data.Medarbejdere()[0], "01 01 80-1235  Anne Hansen");
    // Two employees have the same name, so the CPR number decides: 0101 comes before 0202,
    // although it was added last.
    EXPECT_EQ(data.CprAt(0), kCpr);
    EXPECT_EQ(data.CprAt(1), "0202802345");
    EXPECT_EQ(data.Medarbejdere()[2], "7  03 03 80-3456  Bo Berg");
    EXPECT_EQ(data.GetNavn(), "Anne Hansen");

    // The current accrual year 2022 is added and chosen.
    EXPECT_EQ(data.AarListe(), (std::vector<int>{2018, 2019, 9999, 2021, 2022}));
    EXPECT_EQ(data.GetAar(), 2022);
    data.SelectMedarbejder(1);
    // The list is built again for the employee chosen. This one has a ledger row for 9999 only,
    // and 2022 is added here as well.
    EXPECT_EQ(data.AarListe(), (std::vector<int>{9999, 2022}));

    // The freeze year: an old-act year that cannot be written down.
    SelectYear(data, 9999);
    EXPECT_FALSE(data.GetKnapper().nedskriv);
    EXPECT_TRUE(data.GetKnapper().rediger);
    EXPECT_EQ(data.GetKnapper().redigerTekst, "Rediger feriedata");
    EXPECT_FALSE(data.GetKnapper().slet);
}

TEST_F(FerieDataTest, NoEmployeesLeavesEveryButtonOff)
{
    CFerieData data(&m_db, m_dialoger);
    ASSERT_TRUE(data.Load(kSeA));
    // Loading an employer without employees still succeeds. The selection is -1, and with every
    // button off there is no action to start without an employee.
    EXPECT_EQ(data.SelectedMedarbejder(), -1);
    const auto& k = data.GetKnapper();
    EXPECT_FALSE(k.nytAar || k.fjernAar || k.nedskriv || k.slet || k.rediger || k.vis ||
                 k.udskriv);
}

TEST_F(FerieDataTest, NewYearIsAddedOnlyOnceAndNeverForTheRunningYear)
{
    AddEmployee(kCpr, "Anne Hansen");
    CFerieData data(&m_db, m_dialoger);
    ASSERT_TRUE(data.Load(kSeA));
    // 1994 is refused, 2022 is there already, 2021 is added and the second 2021 is a duplicate.
    // Four answers therefore leave one ledger row.
    for (int aar : {1994, 2022, 2021, 2021})
    {
        m_dialoger.nytAar = [aar](int& a) {
            a = aar;
            return true;
        };
        data.OnNytAar();
    }
    // A year just added stands last, after 2022, whereas Load lists 2021 before 2022.
    EXPECT_EQ(data.AarListe(), (std::vector<int>{2022, 2021}));
    EXPECT_EQ(testsupport::CountRows(m_db, "Ferieregnskab"), 1);
    EXPECT_EQ(data.GetAar(), 2021);
    // No pay rows in the year: nothing earned; the scheme "egen" makes it gross.
    ASSERT_EQ(data.Raekker().size(), 1u);
    EXPECT_EQ(data.Raekker()[0].beloeb, "0,00");
    EXPECT_EQ(data.Raekker()[0].type, "Brutto");
    EXPECT_TRUE(data.GetKnapper().fjernAar);
    EXPECT_FALSE(data.GetKnapper().rediger);
}

TEST_F(FerieDataTest, RemovingYears)
{
    AddEmployee(kCpr, "Anne Hansen");
    AddLedger(2018, 6000, 25);
    AddLedger(2018, 4800, 20);
    AddLedger(2021, 5000, 25);
    CFerieData data(&m_db, m_dialoger);
    ASSERT_TRUE(data.Load(kSeA));

    // Messages are announced before the call that shows them. The running year is refused
    // outright, without a question.
    m_messages.Expect("Det aktuelle optjeningsår kan ikke fjernes");
    data.OnFjernAar();
    EXPECT_FALSE(data.GetKnapper().fjernAar);

    SelectYear(data, 2021);
    // Adds an empty write-down without opening a dialog. Even this one, with no days taken, is
    // enough to keep the year from being removed.
    data.OnNedskrivFerie();
    m_messages.Expect("Året kan ikke fjernes da det indeholder nedskrivninger af ferie");
    data.OnFjernAar();

    // An old-act year goes whole, write-downs included, after the question.
    SelectYear(data, 2018);
    // The same question is answered twice: No must leave both rows of 2018, Yes must take both.
    m_messages.Expect("Fjern opsparet ferie for Anne Hansen for året 2018 ?", Answer::No);
    data.OnFjernAar();
    EXPECT_EQ(testsupport::CountRows(m_db, "Ferieregnskab", "aar = 2018"), 2);
    m_messages.Expect("Fjern opsparet ferie for Anne Hansen for året 2018 ?", Answer::Yes);
    data.OnFjernAar();
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_EQ(testsupport::CountRows(m_db, "Ferieregnskab", "aar = 2018"), 0);
    EXPECT_EQ(data.AarListe(), (std::vector<int>{2021, 2022}));
    // The selected year is gone, so the selection falls back to the running year.
    EXPECT_EQ(data.GetAar(), 2022);
}

TEST_F(FerieDataTest, PayoutLineFollowsTheWriteDown)
{
    AddEmployee(kCpr, "Anne Hansen");
    AddLedger(2021, 5000, 25);
    CFerieData data(&m_db, m_dialoger);
    ASSERT_TRUE(data.Load(kSeA));
    SelectYear(data, 2021);
    // The button only creates an empty write-down, which gives the second row. The days and the
    // payout come with OnRedigerNedskrivning.
    data.OnNedskrivFerie();
    ASSERT_EQ(data.Raekker().size(), 2u);
    // The ledger line has no time; the new write-down is dated today.
    EXPECT_EQ(data.Raekker()[0].tid, "");
    EXPECT_TRUE(std::regex_match(data.Raekker()[1].tid, std::regex(R"(\d\d-\d\d-\d{4})")))
        << data.Raekker()[1].tid;
    EXPECT_EQ(data.GetKnapper().redigerTekst, "Rediger nedskrivning");
    CTillaegFradragTabel tillaeg(&m_db);
    ASSERT_TRUE(tillaeg.TableExists() || tillaeg.CreateTable() == 1);
    testsupport::ShadowInserts(m_db, "Tillaeg_fradrag");

    // 3 days at 5.000,00 / 25 = 200,00 a day, paid out in the October period.
    m_dialoger.nedskrivning = [](CNedskrivFerie& n) {
        EXPECT_EQ(n.PayoutCaption(), "Udbetal i nuværende periode, slutdato: 31/10 2022");
        EXPECT_FALSE(n.udbetal);
        return Write("3", true)(n);
    };
    data.OnRedigerNedskrivning();
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    // A copy: the edits below read the lines again into the same vector.
    const CTillaegFradragData line = lines[0];
    EXPECT_EQ(line.kode, 1);
    EXPECT_EQ(line.text, "Udbetaling af optjent ferie, 3 feriedage");
    EXPECT_DOUBLE_EQ(line.total, 600.0);
    // The line carries only a total and counts for bAmbi. The flags listed as false must stay so,
    // or the payout would enter those other calculations as well.
    EXPECT_TRUE(line.bKunTotal && line.bAmbi);
    EXPECT_FALSE(line.bFerie || line.bSH || line.bPens || line.bFast || line.bSygedagp ||
                 line.bATP || line.bFritvalg || line.bFerieberettiget);
    auto w = WriteDowns(2021);
    ASSERT_EQ(w.size(), 1u);
    // The write-down is tied to its pay line by two values, the period's end date and the line's
    // id. Later edits and deletions find the line through them.
    EXPECT_EQ(w[0].slutdato, kSlut);
    EXPECT_EQ(w[0].tfid, line.id);
    EXPECT_TRUE(w[0].brutto);
    // The balance left is 5.000,00 - 600,00 = 4.400,00.
    EXPECT_EQ(data.Raekker().back().beloeb, "4.400,00");
    EXPECT_EQ(m_dialoger.payViewClosed, 1);

    // Edits rewrite the same line; half a day is singular.
    for (const auto& [dage, text, total] :
         {std::tuple{"2", "Udbetaling af optjent ferie, 2 feriedage", 400.0},
          std::tuple{"0,5", "Udbetaling af optjent ferie, 0,5 feriedag", 100.0}})
    {
        // The text is copied into a std::string owned by the lambda, so the stored script does not
        // depend on the loop variables. The box is now ticked at the start, because the write-down
        // has its line.
        m_dialoger.nedskrivning = [dage = std::string(dage)](CNedskrivFerie& n) {
            EXPECT_TRUE(n.udbetal);
            return Write(dage, true)(n);
        };
        data.OnRedigerNedskrivning();
        lines = Lines();
        ASSERT_EQ(lines.size(), 1u);
        // The id must not change: an edit that deleted the line and inserted a new one would give
        // the right total but break the link.
        EXPECT_EQ(lines[0].id, line.id);
        EXPECT_EQ(lines[0].text, text);
        EXPECT_DOUBLE_EQ(lines[0].total, total);
    }

    // Clearing the box takes the line away and unbinds the write-down.
    m_dialoger.nedskrivning = Write("0,5", false);
    data.OnRedigerNedskrivning();
    EXPECT_TRUE(Lines().empty());
    w = WriteDowns(2021);
    EXPECT_EQ(w[0].slutdato.GetOleDate(), 0.0);
    EXPECT_EQ(w[0].tfid, 0);
    EXPECT_DOUBLE_EQ(w[0].godtg, 100.0);
}

// Three employees go through the same steps and only the middle one meets the failure. The third
// shows that the failure leaves nothing behind that stops the next write-down.
TEST_F(FerieDataTest, AWriteDownFromABalanceThatCannotBeReadChangesNothingAndSaysWhyOnce)
{
    const std::string cprs[] = {kCpr, "0202802345", "0303803456"};
    const std::string navne[] = {"Anne Hansen", "Bent Berg", "Carl Dahl"};
    // The write-downs are read again in the write transaction, after the dialog; what
    // decides the payout before it.
    struct Case
    {
        const char* statement;
        int code;
        const char* cause;
        bool iSkrivningen;
    };
    const Case cases[] = {
        {"from \"Ferienedskriv\"", SQLITE_IOERR, "Disken med databasen meldte en fejl.", true},
        {"from MedarbejdereExtra", SQLITE_CORRUPT, "Databasefilen er beskadiget.", false},
    };
    // Each case fills the tables afresh and uses a new CFerieData, so the first failure cannot
    // colour the second.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.statement);
        for (int i = 0; i < 3; ++i)
        {
            AddEmployee(cprs[i], navne[i]);
            AddLedger(2021, 5000, 25, cprs[i]);
        }
        CFerieData data(&m_db, m_dialoger);
        ASSERT_TRUE(data.Load(kSeA));
        for (int i = 0; i < 3; ++i)
        {
            SCOPED_TRACE(navne[i]);
            data.SelectMedarbejder(i);
            ASSERT_EQ(data.GetCprNr(), cprs[i]);
            SelectYear(data, 2021);
            // Made before the failure is planted, so all three employees have an empty write-down
            // to edit.
            data.OnNedskrivFerie();
            // The second employee's rows fail while the write-down is made.
            platform::db::CPlannedStepFailure fejl({c.statement, cprs[1], c.code});
            m_dialoger.nedskrivning = Write("3", true);
            if (i == 1 && c.iSkrivningen)
            {
                // Shown again with the user's edits after the failure, and cancelled.
                m_dialoger.nedskrivning = [vist = 0](CNedskrivFerie& n) mutable {
                    return ++vist == 1 && Write("3", true)(n);
                };
                m_messages.Expect("Nedskrivningen kunne ikke gemmes. Intet er ændret.");
            }
            else if (i == 1)
            {
                // Here the reading fails before the dialog is due. With the script removed, a
                // dialog that opens anyway fails the test.
                m_dialoger.nedskrivning = nullptr;
                m_messages.Expect("Ferieregnskabet for 2021 for Bent Berg kunne ikke læses fra "
                                  "databasen. Der nedskrives og ændres intet for året.\n\n"
                                  "Årsag:\n" +
                                  std::string(c.cause));
            }
            // Counting the messages catches a second one for the same failure, and any message at
            // all for the other two employees.
            const std::size_t shown = m_messages.Shown().size();
            data.OnRedigerNedskrivning();
            EXPECT_TRUE(m_messages.AllShown());
            EXPECT_EQ(m_messages.Shown().size(), shown + (i == 1 ? 1u : 0u));
            EXPECT_TRUE(data.GetKnapper().nedskriv);
        }
        // The planted failures ended with the loop above, so these reads see what is really
        // stored. 3 days at 200,00 give 600,00 and one pay line; the middle employee has neither.
        for (int i = 0; i < 3; ++i)
        {
            SCOPED_TRACE(navne[i]);
            const auto w = WriteDowns(2021, cprs[i]);
            ASSERT_EQ(w.size(), 1u);
            // The failed one keeps the empty write-down it had: nothing taken, nothing paid.
            EXPECT_DOUBLE_EQ(w[0].dage, i == 1 ? 0.0 : 3.0);
            EXPECT_DOUBLE_EQ(w[0].godtg, i == 1 ? 0.0 : 600.0);
            EXPECT_EQ(Lines(cprs[i]).size(), i == 1 ? 0u : 1u);
        }
        // The pay view closes before each write, also the one that failed.
        EXPECT_EQ(m_dialoger.payViewClosed, c.iSkrivningen ? 3 : 2);
        // The dialog object is shared by both cases, so its count has to start again for the next
        // one.
        m_dialoger.payViewClosed = 0;
        {
            // The next case adds the same three employees, so their rows have to go first, pay
            // lines and write-downs included.
            const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
            for (const char* table : {"Medarbejdere", "MedarbejdereExtra", "Ferieregnskab",
                                      "Ferienedskriv", "Tillaeg_fradrag"})
                m_db.GetDatabase().Execute(std::string("delete from ") + table);
        }
    }
}

// Guards against judging the payout by the balance after the write-down. That balance is 0 here,
// and an edit of the memo alone would then lose the pay line.
TEST_F(FerieDataTest, WriteDownThatTookTheWholeBalanceKeepsItsLine)
{
    AddEmployee(kCpr, "Anne Hansen");
    AddLedger(2021, 5000, 25);
    CFerieData data(&m_db, m_dialoger);
    ASSERT_TRUE(data.Load(kSeA));
    SelectYear(data, 2021);
    data.OnNedskrivFerie();
    m_dialoger.nedskrivning = Write("25", true);
    data.OnRedigerNedskrivning();
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(data.Saldo().godtg, 0.0);

    // The balance before this write-down is still 5.000,00: payout stays offered.
    m_dialoger.nedskrivning = [](CNedskrivFerie& n) {
        EXPECT_TRUE(n.IsPayoutShown());
        n.memo = "Uge 30-34";
        return true;
    };
    data.OnRedigerNedskrivning();
    ASSERT_EQ(Lines().size(), 1u);
    // Still the same link: the edit changed the memo and kept the line.
    const auto w = WriteDowns(2021);
    EXPECT_EQ(w[0].tfid, Lines()[0].id);
    EXPECT_EQ(w[0].memo, "Uge 30-34");
}

// The scheme decides, not the tick box: the script asks for a payout even though none is offered,
// and still no line is made. The 3 days are written down all the same.
TEST_F(FerieDataTest, FerieKontoEmployeeGetsNoPayout)
{
    AddEmployee(kCpr, "Anne Hansen", {}, "33088566");
    AddLedger(2021, 5000, 25);
    CFerieData data(&m_db, m_dialoger);
    ASSERT_TRUE(data.Load(kSeA));
    SelectYear(data, 2021);
    data.OnNedskrivFerie();
    m_dialoger.nedskrivning = [](CNedskrivFerie& n) {
        EXPECT_FALSE(n.IsPayoutShown());
        return Write("3", true)(n);
    };
    data.OnRedigerNedskrivning();
    EXPECT_TRUE(Lines().empty());
    const auto w = WriteDowns(2021);
    EXPECT_DOUBLE_EQ(w[0].dage, 3.0);
    EXPECT_FALSE(w[0].brutto);
    // No pay line is touched, so the pay view can stay open.
    EXPECT_EQ(m_dialoger.payViewClosed, 0);
}

TEST_F(FerieDataTest, DeletingWriteDowns)
{
    AddEmployee(kCpr, "Anne Hansen");
    AddLedger(2021, 5000, 25);
    CFerieData data(&m_db, m_dialoger);
    ASSERT_TRUE(data.Load(kSeA));
    SelectYear(data, 2021);
    data.OnNedskrivFerie();
    m_dialoger.nedskrivning = Write("3", true);
    data.OnRedigerNedskrivning();

    // The payout line removed on the pay page: deletion is refused until an edit clears
    // the stale link.
    const int tfid = WriteDowns(2021)[0].tfid;
    {
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        m_db.GetDatabase().Execute("delete from Tillaeg_fradrag where id = ?", {tfid});
    }
    // The user confirms first and is refused afterwards, so two messages are expected in this
    // order.
    m_messages.Expect("Fjern nyeste nedskrivning", Answer::Yes);
    m_messages.Expect("knyttet til en tidligere lønperiode");
    data.OnSletNedskrivning();
    EXPECT_EQ(WriteDowns(2021).size(), 1u);
    // With its line gone the write-down opens with the box unticked. Confirming it unchanged is
    // enough to save it without a link, so tfid becomes 0.
    m_dialoger.nedskrivning = [](CNedskrivFerie& n) {
        EXPECT_FALSE(n.udbetal);
        return true;
    };
    data.OnRedigerNedskrivning();
    EXPECT_EQ(WriteDowns(2021)[0].tfid, 0);

    // A paid-out write-down goes with its line.
    m_dialoger.nedskrivning = Write("3", true);
    data.OnRedigerNedskrivning();
    ASSERT_EQ(Lines().size(), 1u);
    m_messages.Expect("Fjern nyeste nedskrivning", Answer::Yes);
    data.OnSletNedskrivning();
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_TRUE(Lines().empty());
    EXPECT_TRUE(WriteDowns(2021).empty());
    // Only the ledger's own row is left in the list.
    EXPECT_EQ(data.Raekker().size(), 1u);
    EXPECT_GE(m_dialoger.payViewClosed, 3);
}

// A payout from a closed period must stay as it was paid, so the write-down can neither be edited
// nor deleted.
TEST_F(FerieDataTest, WriteDownBoundToAnEarlierPeriodIsFixed)
{
    AddEmployee(kCpr, "Anne Hansen");
    AddLedger(2021, 5000, 25);
    // Written straight to the table, since the dialog binds a payout to the current period. The
    // end date is one month before kSlut.
    CFerienedskrivData w;
    w.cpr_nr = kCpr;
    w.se_nr = kSeA;
    w.aar = 2021;
    w.godtg = 600;
    w.dage = 3;
    w.slutdato = CDateTime(2022, 9, 30);
    w.tfid = 77;
    ASSERT_EQ(m_nedskriv.WriteRow(w, true), 1);
    CFerieData data(&m_db, m_dialoger);
    ASSERT_TRUE(data.Load(kSeA));
    SelectYear(data, 2021);
    EXPECT_TRUE(data.IsTidligerePeriode());
    EXPECT_FALSE(data.GetKnapper().slet);
    data.OnRedigerNedskrivning(); // no dialog expected
    m_messages.Expect("Fjern nyeste nedskrivning", Answer::Yes);
    m_messages.Expect("knyttet til en tidligere lønperiode");
    // Called although the button is off: the handler has to refuse by itself, even after the user
    // says Yes, and leave the row.
    data.OnSletNedskrivning();
    EXPECT_EQ(WriteDowns(2021).size(), 1u);
}

// An old-act write-down has no row of its own kind. It is a new ledger row with the balance left,
// and the days and amount taken are the difference from the row before.
TEST_F(FerieDataTest, OldActWriteDownStartsAsACopyOfTheBalance)
{
    AddEmployee(kCpr, "Anne Hansen");
    AddLedger(2018, 6000, 25);
    CFerieData data(&m_db, m_dialoger);
    ASSERT_TRUE(data.Load(kSeA));
    SelectYear(data, 2018);

    // One row: the statement dialog.
    m_dialoger.opgoerelse = [](CFerieopgoerelse& o) {
        EXPECT_EQ(o.beloeb, "6.000,00");
        o.dage = "24,5";
        return true;
    };
    data.OnRedigerNedskrivning();
    ASSERT_EQ(m_dialoger.titles.size(), 1u);
    EXPECT_EQ(m_dialoger.titles[0], "Ferieopgørelse for 2018 for Anne Hansen");
    EXPECT_EQ(data.Raekker()[0].dage, "24,50");

    data.OnNedskrivFerie();
    ASSERT_EQ(data.Raekker().size(), 2u);
    EXPECT_EQ(data.Raekker()[1].beloeb, "6.000,00");
    // Nothing is taken at first, as the new row equals the one before. The script sets days and
    // amount itself and does not call Udregn, so the amount typed is the one that counts; the
    // point in 1.200 separates thousands.
    m_dialoger.nedskrivning = [](CNedskrivFerie& n) {
        EXPECT_EQ(n.dageTil, "0,00");
        EXPECT_EQ(n.beloebFoer, "6.000,00");
        n.dageTil = "5";
        n.beloebTil = "1.200";
        n.memo = std::string(300, 'x');
        return true;
    };
    data.OnRedigerNedskrivning();
    CFerieregnskabArray rows;
    EXPECT_TRUE(m_regnskab.SelectAar(kCpr, kSeA, 2018, rows));
    ASSERT_EQ(rows.size(), 2u);
    // The row stores what is left: 24,5 - 5 = 19,5 days and 6.000 - 1.200 = 4.800. The memo of 300
    // characters is cut to 255.
    EXPECT_DOUBLE_EQ(rows[1].dage, 19.5);
    EXPECT_DOUBLE_EQ(rows[1].godtg, 4800.0);
    EXPECT_EQ(rows[1].memo.size(), 255u);

    m_messages.Expect("Fjern nyeste nedskrivning af ferie for Anne Hansen for året 2018 ?",
                      Answer::Yes);
    data.OnSletNedskrivning();
    // Reads into the vector that still holds two rows. A size of 1 shows both that the newest row
    // is gone and that the vector is filled afresh.
    EXPECT_TRUE(m_regnskab.SelectAar(kCpr, kSeA, 2018, rows));
    EXPECT_EQ(rows.size(), 1u);
}

TEST_F(FerieDataTest, HolidayCardOfAnOldActYear)
{
    // Three balances make two write-downs: 25 to 20 days and 20 to 18 days. The memo belongs to
    // the first of them.
    AddEmployee(kCpr, "Anne Hansen");
    AddLedger(2018, 6000, 25);
    AddLedger(2018, 4800, 20, kCpr, "Uge 28");
    AddLedger(2018, 4320, 18);
    CFerieData data(&m_db, m_dialoger);
    ASSERT_TRUE(data.Load(kSeA));
    SelectYear(data, 2018);
    const CFeriekortTal k = data.GetFeriekortTal();
    // First balance less the last: 25 - 18 = 7 days and 6.000 - 4.320 = 1.680.
    EXPECT_DOUBLE_EQ(k.tal[1], 7.0);
    EXPECT_DOUBLE_EQ(k.tal[4], 1680.0);

    std::ostringstream text;
    CUdskrift writer(nullptr, false, 80);
    writer.SetTextFile(&text);
    int page = 1;
    data.DrawFeriekort(writer, page, 1);
    const std::string out = text.str();
    // The steps are printed as negative differences, -5,00 with -1.200,00 and -2,00 with -480,00.
    // They add up to the 7,00 and 1.680,00 printed as taken.
    for (const char* want : {"Anne Hansen", "Vestergade 1", "8000 Aarhus C", "01.01.80",
                             "11 11 11 11", "Optjeningsår: 2018", "Afholdte feriedage",
                             "7,00", "1.680,00", "4.320,00", "Evt. bemærkning",
                             "-5,00", "-1.200,00", "-2,00", "-480,00", "Uge 28"})
        EXPECT_NE(out.find(want), std::string::npos) << want << "\n" << out;
}

// Tests the dialog's figures alone, without a database.
TEST(CNedskrivFerie, FiguresFollowTheEnteredDaysAndAmount)
{
    CFerieregnskabData saldo;
    saldo.dage = 10;
    saldo.godtg = 2500;
    CFerienedskrivData w;
    CNedskrivFerie n(saldo, w, CDateTime(2025, 1, 31));
    EXPECT_EQ(n.dageFoer, "10,00");
    EXPECT_EQ(n.beloebFoer, "2.500,00");
    EXPECT_EQ(n.PayoutCaption(), "Udbetal i nuværende periode, slutdato: 31/1 2025");
    // 2.500 for 10 days is 250 a day, so 3 days take 750 and leave 7 days and 1.750. The texts
    // change when Udregn is called, not when a field is set.
    n.dageTil = "3";
    n.Udregn();
    EXPECT_EQ(n.beloebTil, "750,00");
    EXPECT_EQ(n.dageEfter, "7,00");
    EXPECT_EQ(n.beloebEfter, "1.750,00");

    // An empty balance has no days to divide by. The amount must then be 0,00 whatever number of
    // days is entered, and no payout is offered.
    CFerieregnskabData none;
    CNedskrivFerie zero(none, w, CDateTime());
    zero.dageTil = "4";
    zero.Udregn();
    EXPECT_EQ(zero.beloebTil, "0,00");
    EXPECT_FALSE(zero.IsPayoutShown());

    // Digits at the start are read and the rest is ignored; text that does not start with a digit
    // gives 0.
    EXPECT_EQ(ParseOptjeningsaar("2021abc"), 2021);
    EXPECT_EQ(ParseOptjeningsaar("x2021"), 0);
}

} // namespace

namespace
{

// Starts from a stored payout of 2 days and 400,00, then tries to raise it to 3 days. After each
// failure the write-down and its line must both still show the old figures.
TEST_F(FerieDataTest, AWriteDownWithPayoutThatCannotBeStoredIsToldAndAgreesWithItsLine)
{
    AddEmployee(kCpr, "Anne Hansen");
    AddLedger(2021, 5000, 25);
    CFerieData data(&m_db, m_dialoger);
    ASSERT_TRUE(data.Load(kSeA));
    SelectYear(data, 2021);
    data.OnNedskrivFerie();
    m_dialoger.nedskrivning = Write("2", true);
    data.OnRedigerNedskrivning();
    ASSERT_EQ(Lines().size(), 1u);
    ASSERT_DOUBLE_EQ(Lines()[0].total, 400.0);

    // One failure hits while the line is being rewritten, the other when everything is ready to be
    // committed. Both have to undo the write-down and the line.
    struct Case
    {
        const char* hvad;
        platform::db::StepFailure fejl;
        const char* aarsag;
    };
    // The payout line read again as it is rewritten (its first read decides the dialog),
    // and the commit of the write-down with its line on a full disk.
    const Case cases[] = {
        {"line", {"from Tillaeg_fradrag where id", "", SQLITE_IOERR, 3, 1},
         "Disken med databasen meldte en fejl."},
        {"commit", {"COMMIT", "", SQLITE_FULL, 1, 1}, "Disken med databasen er fuld"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.hvad);
        // After the message the dialog comes again with the edits; the user cancels it.
        int vist = 0;
        // Counts through a reference to a variable of this round of the loop, so the script must
        // be replaced before the dialog is used again, as the next round and the last edit do.
        m_dialoger.nedskrivning = [&vist](CNedskrivFerie& n) {
            if (++vist == 1)
                return Write("3", true)(n);
            // The dialog comes back with the user's entry, now written as 3,00, and not with the
            // stored 2 days.
            EXPECT_EQ(n.dageTil, "3,00");
            EXPECT_TRUE(n.udbetal);
            return false;
        };
        m_messages.Expect(std::string("Nedskrivningen kunne ikke gemmes. Intet er ændret.\n\n")
                          + c.aarsag);
        {
            // The failure is limited to this block, so the checks below can read the tables.
            platform::db::CPlannedStepFailure fejl(c.fejl);
            data.OnRedigerNedskrivning();
            // Makes sure the planned failure really struck; without it the test could pass on a
            // save that was never disturbed.
            EXPECT_EQ(platform::db::FailedSteps(), 1);
        }
        EXPECT_TRUE(m_messages.AllShown());
        EXPECT_EQ(vist, 2);
        const auto w = WriteDowns(2021);
        ASSERT_EQ(w.size(), 1u);
        EXPECT_DOUBLE_EQ(w[0].dage, 2.0);
        EXPECT_DOUBLE_EQ(w[0].godtg, 400.0);
        const auto lines = Lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].id, w[0].tfid);
        EXPECT_DOUBLE_EQ(lines[0].total, 400.0);
        // The list shows what is stored.
        EXPECT_EQ(data.Raekker().back().beloeb, "4.600,00");
    }
    // Both change together once they can.
    m_dialoger.nedskrivning = Write("3", true);
    data.OnRedigerNedskrivning();
    EXPECT_DOUBLE_EQ(WriteDowns(2021)[0].dage, 3.0);
    EXPECT_DOUBLE_EQ(Lines()[0].total, 600.0);
}

TEST_F(FerieDataTest, TheFirstWriteDownOnAFullDiskNamesTheCause)
{
    AddEmployee(kCpr, "Anne Hansen");
    AddLedger(2021, 5000, 25);
    AddLedger(2019, 5000, 25);
    CFerieData data(&m_db, m_dialoger);
    ASSERT_TRUE(data.Load(kSeA));
    // The new act's table and the old act's ledger.
    for (int aar : {2021, 2019})
    {
        SCOPED_TRACE(aar);
        SelectYear(data, aar);
        // Counted before the attempt, so a row shown in the list without being stored is caught.
        const std::size_t raekker = data.Raekker().size();
        m_messages.Expect("Nedskrivningen kunne ikke gemmes. Intet er ændret.\n\n"
                          "Disken med databasen er fuld");
        {
            platform::db::CPlannedStepFailure fuld({"insert", "", SQLITE_FULL});
            data.OnNedskrivFerie();
        }
        EXPECT_TRUE(m_messages.AllShown());
        EXPECT_EQ(data.Raekker().size(), raekker);
    }
    EXPECT_TRUE(WriteDowns(2021).empty());

    // Written, the year's rows cannot be read back: the new row is not kept behind a
    // message that says nothing changed.
    SelectYear(data, 2021);
    // Two messages follow from one failure: the write-down is not kept, and the year cannot be
    // shown again, as that takes the same read.
    m_messages.Expect("Nedskrivningen kunne ikke gemmes. Intet er ændret.\n\n"
                      "Disken med databasen meldte en fejl.");
    m_messages.Expect("Ferieregnskabet for 2021 for Anne Hansen kunne ikke læses");
    {
        platform::db::CPlannedStepFailure fejl({"from Ferienedskriv", kCpr, SQLITE_IOERR});
        data.OnNedskrivFerie();
    }
    EXPECT_TRUE(m_messages.AllShown());
    // Read after the planned failure has ended. The insert itself had worked, so an empty result
    // shows that it was undone.
    EXPECT_TRUE(WriteDowns(2021).empty());
}

} // namespace
