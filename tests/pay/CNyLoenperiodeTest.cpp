/*
 * Runs the start of a new pay period against a test database and reads the tables back to see what
 * it wrote. Each test stores employee rows and pay lines first, then calls CNyLoenperiode::Start
 * with the current and the new period. A dated row is booked as it stands and followed by a new
 * row that carries balances and fixed lines on, while an undated row is given its dates in place.
 * The base fixture supplies the database, the settings and the message recorder, and a message
 * must be announced with Expect before the call that shows it. The later tests cover employees
 * that fail in the middle of a run and the choices made for a first period.
 */
#include "pay/CNyLoenperiode.h"

#include "data/CMedarbejdereExtraTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "employees/CSkattekortTabel.h"
#include "employees/CTillaegFradragTabel.h"
#include "employees/CFerieAar.h"
#include "holiday/CFerieSaldo.h"
#include "holiday/CFerieVaerktoej.h"
#include "holiday/CGemtFerieregnskabTabel.h"
#include "pay/PeriodeTestSupport.h"

#include "platform/db/StepFailure.h"
#include "common/TabelLaesefejl.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include "platform/db/Aendring.h"

using platform::CDateTime;
using testsupport::CountRows;
using testsupport::kCpr;
using testsupport::kSeA;
using testsupport::Periode;
using testsupport::Vis;

namespace
{

// Adds to the base fixture the writing and reading of lines, row lookup by SQL and a one-call
// start. The helpers check themselves with EXPECT, so a failed read or write marks the test as
// failed but lets it run on with whatever the helper returns.
class NyLoenperiodeTest : public testsupport::PeriodeTest
{
protected:
    // The line takes its dates from p, so an empty period gives a line that belongs to no period
    // yet. The returned struct is the one handed to WriteRow, which lets a test compare its id
    // with that of a carried copy.
    CTillaegFradragData Linje(const std::string& cprNr, const Loenperiode& p, const char* text,
                              double total, bool fast, int kode = 1)
    {
        CTillaegFradragData linje;
        linje.cpr_nr = cprNr;
        linje.se_nr = kSeA;
        linje.kode = kode;
        linje.text = text;
        linje.total = total;
        linje.bFast = fast;
        linje.startdato = p.start;
        linje.slutdato = p.slut;
        EXPECT_TRUE(CTillaegFradragTabel(&m_db).WriteRow(linje, true));
        return linje;
    }
    // The end date alone picks the period; CDateTime(0.0) asks for the lines not yet dated.
    std::vector<CTillaegFradragData> Linjer(const std::string& cprNr, const CDateTime& slut)
    {
        std::vector<CTillaegFradragData> linjer;
        EXPECT_TRUE(CTillaegFradragTabel(&m_db).ReadPeriod(cprNr, kSeA, slut, linjer));
        return linjer;
    }
    // The sql keeps %s where the table name goes and ? for each value in params. Several tests
    // have two rows per employee, so the condition must single one out by nyeste or slutdato.
    CMedarbejderData Laes(const std::string& sql, const platform::db::Params& params)
    {
        CMedarbejderData m;
        CMedarbejdereTabel tabel(&m_db);
        EXPECT_TRUE(tabel.ReadBySql(tabel.TableSql(sql), params, m));
        return m;
    }
    // Uses a new CNyLoenperiode for each call, so nothing is left from an earlier start. Tests
    // that look at GetResultat create the object themselves, since this one is gone on return.
    bool Start(const std::vector<std::string>& cprNumre, const Loenperiode& current,
               const Loenperiode& ny)
    {
        CNyLoenperiode start(&m_db, m_settings);
        return start.Start(kSeA, cprNumre, current, ny);
    }

    const Loenperiode m_jan = Periode(2024, 1, 1, 2024, 1, 31);
    // 2024 is a leap year, hence the 29th.
    const Loenperiode m_feb = Periode(2024, 2, 1, 2024, 2, 29);
};

// Follows one employee through two starts, January to February and February to March, to see both
// what is carried on and what stops being carried.
TEST_F(NyLoenperiodeTest, DatedPeriodIsBookedAndFollowedByANewRow)
{
    Gem(Medarbejder(kCpr, m_jan));
    const CTillaegFradragData fast = Linje(kCpr, m_jan, "Fast tillæg", 1000, true);
    // Not fixed, so it counts in January's pay but must not turn up in February.
    Linje(kCpr, m_jan, "Bonus", 500, false);
    // A card that becomes valid with the new period brings its own free amount.
    CSkattekortData kort;
    kort.cpr_nr = kCpr;
    kort.se_nr = kSeA;
    kort.dato = CDateTime(2024, 2, 1);
    kort.type = 3;
    kort.frikort = 40000;
    ASSERT_TRUE(CSkattekortTabel(&m_db).WriteCard(kort, true));
    // An advance deducted after tax takes January's payout to -150,00.
    const double netto = Laes("select * from %s where cpr_nr = ?", {kCpr}).udbetaling;
    // The amount is built on the payout just read, so the result does not depend on the tax: netto
    // - (netto + 150) = -150. Reading netto after this line was written would spoil the sum.
    Linje(kCpr, m_jan, "Forskud", netto + 150, false, 4);

    ASSERT_TRUE(Start({kCpr}, m_jan, m_feb));

    // The stored flag is 0 for a booked row and -1 for the employee's latest one, so these two
    // conditions tell January from February.
    const CMedarbejderData booked =
        Laes("select * from %s where cpr_nr = ? and nyeste = 0", {kCpr});
    EXPECT_EQ(booked.slutdato, m_jan.slut);
    // Pay 20,000 plus 1,500 of additions.
    EXPECT_DOUBLE_EQ(booked.a_indkomst, 21500);
    EXPECT_DOUBLE_EQ(booked.udbetaling, -150);

    const CMedarbejderData ny = Laes("select * from %s where cpr_nr = ? and nyeste = -1", {kCpr});
    EXPECT_EQ(ny.startdato, m_feb.start);
    EXPECT_EQ(ny.slutdato, m_feb.slut);
    EXPECT_TRUE(ny.bset);
    // January is the employee's first stored period, so the income carried to date is January's
    // own 21,500.
    EXPECT_DOUBLE_EQ(ny.a_indkomst_til_dato_sidste_periode, booked.a_indkomst);
    EXPECT_DOUBLE_EQ(ny.frikort_rest_sidste_periode, 40000);
    // The negative payout is deducted from February's.
    EXPECT_DOUBLE_EQ(ny.negativ_lqn, 150);
    // The only line carried into February is an addition, so the whole 150 comes from the negative
    // payout.
    EXPECT_DOUBLE_EQ(ny.fradrag_efter_skat, 150);
    EXPECT_EQ(CountRows(m_db, "Medarbejdere"), 2);
    // The employee had no extra row: the new period gets one, the booked one none.
    EXPECT_EQ(CountRows(m_db, "MedarbejdereExtra", "nyeste = -1 and slutdato = ?", {m_feb.slut}),
              1);
    EXPECT_EQ(CountRows(m_db, "MedarbejdereExtra"), 1);

    const auto feb = Linjer(kCpr, m_feb.slut);
    ASSERT_EQ(feb.size(), 1u);
    EXPECT_EQ(feb[0].text, "Fast tillæg");
    EXPECT_EQ(feb[0].startdato, m_feb.start);
    // The fixed line is copied, not moved: the copy has its own id, and January still holds its
    // three lines, the fixed one, the bonus and the advance.
    EXPECT_NE(feb[0].id, fast.id);
    EXPECT_EQ(Linjer(kCpr, m_jan.slut).size(), 3u);

    // February's payout is positive: nothing is carried into March.
    const Loenperiode mar = Periode(2024, 3, 1, 2024, 3, 31);
    ASSERT_TRUE(Start({kCpr}, m_feb, mar));
    EXPECT_GT(Laes("select * from %s where cpr_nr = ? and slutdato = ?", {kCpr, m_feb.slut})
                  .udbetaling,
              0);
    // After the second start the latest row is March's. A 150 here would mean the January debt was
    // deducted twice.
    EXPECT_DOUBLE_EQ(Laes("select * from %s where cpr_nr = ? and nyeste = -1", {kCpr}).negativ_lqn,
                     0);
}

// The balance saved for the booked period must equal the one computed from the stored row just
// before the start.
TEST_F(NyLoenperiodeTest, TheBookedPeriodKeepsTheHolidayBalanceOfItsLatestRow)
{
    CMedarbejderData m = Medarbejder(kCpr, m_jan);
    m.ferieregnskab_paa_loenafr = true;
    m.feriepes_til_dato_sidste_periode = 1234.5;
    Gem(m);
    // What the period's balance is, computed from the stored row before the new period.
    CMedarbejderData seneste;
    // Read back from the table instead of using m, so that the expected balance rests on the same
    // stored values that the start finds.
    ASSERT_TRUE(CMedarbejdereTabel(&m_db).ReadLatest(kSeA, kCpr, seneste));
    CFerieSaldo saldo(&m_db);
    // The balance is handed the address of seneste, which therefore has to stay alive until
    // ComputeCurrent is done.
    saldo.SetMedarbejder(&seneste);
    CFerieSaldoArray forventet;
    ASSERT_TRUE(saldo.ComputeCurrent(forventet));
    // Two empty lists would compare equal below and prove nothing. The check for a positive godtg
    // at the end guards likewise against a balance of nothing but zeros.
    ASSERT_FALSE(forventet.empty());

    ASSERT_TRUE(Start({kCpr}, m_jan, m_feb));

    CFerieSaldoArray gemt;
    ASSERT_TRUE(CGemtFerieregnskabTabel(&m_db).SelectPeriode(kSeA, kCpr, m_jan.slut, gemt));
    ASSERT_EQ(gemt.size(), forventet.size());
    for (std::size_t i = 0; i < gemt.size(); ++i)
    {
        EXPECT_EQ(gemt[i].aar, forventet[i].aar);
        EXPECT_DOUBLE_EQ(gemt[i].godtg, forventet[i].godtg);
        EXPECT_DOUBLE_EQ(gemt[i].dage, forventet[i].dage);
        EXPECT_DOUBLE_EQ(gemt[i].saldo_godtg, forventet[i].saldo_godtg);
    }
    EXPECT_GT(gemt.back().godtg, 0.0);
}

// Three employees cross from 2024 to 2025: one with cards for both years, one with no card and one
// with a card for 2024 only. The last two must share a single message.
TEST_F(NyLoenperiodeTest, ANewYearWithoutItsTaxCardIsToldOnceNamingTheEmployees)
{
    const Loenperiode dec = Periode(2024, 12, 1, 2024, 12, 31);
    const Loenperiode jan = Periode(2025, 1, 1, 2025, 1, 31);
    const std::string medKort = "0101801235", udenKort = "0202802346", gammelt = "0303803457";
    for (const std::string& cpr : {medKort, udenKort, gammelt})
    {
        CMedarbejderData m = Medarbejder(cpr, dec);
        m.navn = "Ansat " + cpr.substr(0, 2);
        Gem(m);
    }
    // An ASSERT inside a lambda leaves only the lambda, so a card that fails to be written marks
    // the test as failed without ending it.
    const auto kort = [this](const std::string& cpr, int aar) {
        CSkattekortData k;
        k.cpr_nr = cpr;
        k.se_nr = kSeA;
        k.dato = CDateTime(aar, 1, 1);
        k.type = 3;
        ASSERT_TRUE(CSkattekortTabel(&m_db).WriteCard(k, true));
    };
    kort(medKort, 2024);
    kort(medKort, 2025);
    kort(gammelt, 2024);

    m_messages.Expect("Følgende medarbejdere har intet skattekort for 2025.");
    ASSERT_TRUE(Start({medKort, udenKort, gammelt}, dec, jan));
    ASSERT_EQ(m_messages.Shown().size(), 1u);
    const std::string& besked = m_messages.Shown()[0];
    EXPECT_NE(besked.find("02 02 80-2346  Ansat 02"), std::string::npos);
    EXPECT_NE(besked.find("03 03 80-3457  Ansat 03"), std::string::npos);
    // The employee with a 2025 card must not be named.
    EXPECT_EQ(besked.find("Ansat 01"), std::string::npos);
    EXPECT_NE(besked.find("\"Hent skattekort\""), std::string::npos);

    // Within the year nothing is said.
    ASSERT_TRUE(Start({udenKort}, jan, Periode(2025, 2, 1, 2025, 2, 28)));
    // Shown keeps the earlier message, so a count still at one means that this start was silent.
    // The employee still has no card; only the change of year brings the message.
    EXPECT_EQ(m_messages.Shown().size(), 1u);
}

// The employee has a closed January row and an undated latest row, as between two periods. The
// start dates the latter instead of adding a third row.
TEST_F(NyLoenperiodeTest, BetweenPeriodsTheRowAndItsOpenLinesAreDated)
{
    CMedarbejderData closed = Medarbejder(kCpr, m_jan);
    closed.nyeste = false;
    Gem(closed);
    Gem(Medarbejder(kCpr, {}));
    Linje(kCpr, {}, "Kommende tillæg", 300, false);

    ASSERT_TRUE(Start({kCpr}, m_jan, m_feb));
    EXPECT_EQ(CountRows(m_db, "Medarbejdere"), 2);
    const CMedarbejderData ny = Laes("select * from %s where cpr_nr = ? and nyeste = -1", {kCpr});
    EXPECT_EQ(ny.slutdato, m_feb.slut);
    // The open line is moved, not copied: none is left undated and February has exactly one. It
    // follows although it is not fixed, because it was waiting for the next period.
    EXPECT_TRUE(Linjer(kCpr, CDateTime(0.0)).empty());
    ASSERT_EQ(Linjer(kCpr, m_feb.slut).size(), 1u);
}

// In the second case the old period, August 2020, is still inside the transition year and only the
// new one is outside, so the expected false shows that the new period's dates decide.
TEST_F(NyLoenperiodeTest, CarriedSalaryLinesEarnHolidayInTheTransitionYear)
{
    struct Case
    {
        Loenperiode gammel, ny;
        bool want;
    };
    const Case cases[] = {{Periode(2019, 9, 1, 2019, 9, 30), Periode(2019, 10, 1, 2019, 10, 31), true},
                          {Periode(2020, 8, 1, 2020, 8, 31), Periode(2020, 9, 1, 2020, 9, 30), false}};
    int n = 0;
    for (const Case& c : cases)
    {
        // Each case gets its own CPR number, 0101801230 and then 0101801231, so the rows of one do
        // not disturb the other. The single digit has room for ten cases.
        const std::string cpr = "010180123" + std::to_string(n++);
        Gem(Medarbejder(cpr, c.gammel));
        Linje(cpr, c.gammel, "Fast tillæg", 1000, true);
        ASSERT_TRUE(Start({cpr}, c.gammel, c.ny));
        const auto linjer = Linjer(cpr, c.ny.slut);
        ASSERT_EQ(linjer.size(), 1u);
        EXPECT_EQ(linjer[0].bFerieberettiget, c.want) << Vis(c.ny.slut);
    }
}

// One employee of three fails; the other two must still be started, and running the same start
// again must finish the third without touching them twice.
TEST_F(NyLoenperiodeTest, FailingEmployeeIsRolledBackAndARepeatAddsNoDuplicates)
{
    const std::vector<std::string> cprs = {"0101801231", "0101801232", "0101801233"};
    for (const std::string& cpr : cprs)
    {
        Gem(Medarbejder(cpr, m_jan));
        Linje(cpr, m_jan, "Fast tillæg", 1000, true);
    }
    {
        // The trigger is made after the January rows are stored, or it would refuse the third
        // employee's own row. In SQLite raise(abort) undoes only the failing statement, so
        // whatever was written earlier for that employee has to be rolled back by the start
        // itself.
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        m_db.GetDatabase().Execute(
            "create trigger Fejl before insert on Medarbejdere when new.cpr_nr = '0101801233' "
            "begin select raise(abort, 'fejl'); end");
    }

    m_messages.Expect("Ny lønperiode er startet for 2 medarbejdere.");
    CNyLoenperiode start(&m_db, m_settings);
    // Start returns true although one employee failed; the failures are found in GetResultat.
    ASSERT_TRUE(start.Start(kSeA, cprs, m_jan, m_feb));
    EXPECT_EQ(start.GetResultat().startet.size(), 2u);
    ASSERT_EQ(start.GetResultat().fejlet.size(), 1u);
    for (const std::string& cpr : cprs)
    {
        SCOPED_TRACE(cpr);
        const bool ok = cpr != cprs[2];
        EXPECT_EQ(CountRows(m_db, "Medarbejdere", "cpr_nr = ?", {cpr}), ok ? 2 : 1);
        // Started or not, an employee has exactly one latest row. For the third it is still
        // January's.
        EXPECT_EQ(CountRows(m_db, "Medarbejdere", "cpr_nr = ? and nyeste = -1", {cpr}), 1);
        EXPECT_EQ(Linjer(cpr, m_feb.slut).size(), ok ? 1u : 0u);
        EXPECT_EQ(CountRows(m_db, "MedarbejdereExtra", "cpr_nr = ?", {cpr}), ok ? 1 : 0);
    }

    {
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        m_db.GetDatabase().Execute("drop trigger Fejl");
    }
    m_messages.Expect("Ny lønperiode er startet for 1 medarbejder.");
    CNyLoenperiode igen(&m_db, m_settings);
    ASSERT_TRUE(igen.Start(kSeA, cprs, m_jan, m_feb));
    // The two already in February count as flyttet and get neither a second row nor a second line.
    // Only the third is started, hence the singular in the message.
    EXPECT_EQ(igen.GetResultat().flyttet.size(), 2u);
    for (const std::string& cpr : cprs)
    {
        EXPECT_EQ(CountRows(m_db, "Medarbejdere", "cpr_nr = ?", {cpr}), 2);
        EXPECT_EQ(Linjer(cpr, m_feb.slut).size(), 1u);
    }
}

// Lets reads fail for the middle employee in one table at a time and checks that the neighbours
// before and after are started as usual.
TEST_F(NyLoenperiodeTest, AnEmployeeWhoseRowsCannotBeReadIsLeftUnchangedAndNamedWithTheCause)
{
    using Case = testsupport::TabelLaesefejl;
    const Case cases[] = {
        {"Tillaeg_fradrag", SQLITE_IOERR, "Disken med databasen meldte en fejl."},
        {"MedarbejdereExtra", SQLITE_CORRUPT, "Databasefilen er beskadiget."},
        {"Skattekort", SQLITE_IOERR, "Disken med databasen meldte en fejl."},
        {"Medarbejdere", SQLITE_CORRUPT, "Databasefilen er beskadiget."},
    };
    const std::vector<std::string> cprs = {"0101010001", "0101010002", "0101010003"};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.table);
        for (const std::string& cpr : cprs)
        {
            Gem(Medarbejder(cpr, m_jan));
            Linje(cpr, m_jan, "Fast tillæg", 1000, true);
        }
        // The employee's row itself unread leaves only the CPR number to name.
        const std::string hvem =
            std::string(c.table) == "Medarbejdere" ? "01 01 01-0002" : "01 01 01-0002  Søren Ærø";
        m_messages.Expect("Ny lønperiode er startet for 2 medarbejdere.\n\nIkke startet på grund "
                          "af en fejl (intet er ændret):\n"
                          + hvem + "\n\nÅrsag:\n" + c.cause);
        CNyLoenperiode start(&m_db, m_settings);
        {
            // The planned failure lasts only for this block, so the row counts below read the
            // tables undisturbed.
            platform::db::CPlannedStepFailure fejl({c.table, "0101010002", c.code});
            ASSERT_TRUE(start.Start(kSeA, cprs, m_jan, m_feb));
            // Shows that the failure was really met, so the case cannot pass on a table that was
            // never read.
            EXPECT_GT(platform::db::FailedSteps(), 0);
        }
        EXPECT_TRUE(m_messages.AllShown());
        // The first and the last find agree only if the cause stands once in the message.
        EXPECT_EQ(m_messages.Shown().back().find(c.cause), m_messages.Shown().back().rfind(c.cause));
        EXPECT_EQ(start.GetResultat().startet.size(), 2u);
        EXPECT_EQ(start.GetResultat().fejlet, std::vector<std::string>{"0101010002"});
        for (const std::string& cpr : cprs)
        {
            SCOPED_TRACE(cpr);
            const bool ok = cpr != "0101010002";
            // Unchanged: still in January, no booked row, no carried line, no extra row.
            EXPECT_EQ(CountRows(m_db, "Medarbejdere", "cpr_nr = ?", {cpr}), ok ? 2 : 1);
            EXPECT_EQ(CountRows(m_db, "Medarbejdere", "cpr_nr = ? and nyeste = -1 and slutdato = ?",
                                {cpr, ok ? m_feb.slut : m_jan.slut}),
                      1);
            EXPECT_EQ(Linjer(cpr, m_feb.slut).size(), ok ? 1u : 0u);
            EXPECT_EQ(CountRows(m_db, "MedarbejdereExtra", "cpr_nr = ?", {cpr}), ok ? 1 : 0);
        }
        // Emptied so that the next case can store the same three CPR numbers from the start.
        for (const char* table : {"Medarbejdere", "MedarbejdereExtra", "Tillaeg_fradrag"})
            {
                const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
                m_db.GetDatabase().Execute(std::string("delete from ") + table);
            }
    }
}

TEST_F(NyLoenperiodeTest, FirstPeriodIsDatedInPlace)
{
    // The 2 is weekly pay, which the period of 1-7 January matches with one week in
    // antal_uge_fradrag.
    CMedarbejderData m = Medarbejder(kCpr, {}, 2);
    m.antal_md_fradrag = 0;
    Gem(m);
    const Loenperiode uge = Periode(2024, 1, 1, 2024, 1, 7);
    ASSERT_TRUE(Start({kCpr}, {}, uge));
    const CMedarbejderData r = Laes("select * from %s where cpr_nr = ?", {kCpr});
    EXPECT_EQ(r.slutdato, uge.slut);
    EXPECT_EQ(r.antal_uge_fradrag, 1);
    EXPECT_TRUE(r.bset);
    // There was no earlier period to book, so the row count stays at one.
    EXPECT_EQ(CountRows(m_db, "Medarbejdere"), 1);
    EXPECT_EQ(CountRows(m_db, "MedarbejdereExtra", "slutdato = ?", {uge.slut}), 1);
}

} // namespace

namespace
{

TEST_F(NyLoenperiodeTest, TheFirstPeriodTakesThePayTypesChoices)
{
    // Made salaried and monthly, then made hourly every fourteen days while the pay page
    // could not be edited: its choices are those of the first pay type.
    CMedarbejderData time = Medarbejder(kCpr, {}, 1);
    time.afloen_form = 1;
    time.atp_aud_timer = 160.33;
    // Both choices are stored as false, against what hourly pay calls for, so the true values read
    // back below must come from the start.
    time.brugtimer = false;
    time.ferie_af_time = false;
    Gem(time);
    // Salaried every fourteen days with the monthly full-time hours; and one whose hours
    // were never given, which stay none for the warning to name.
    CMedarbejderData fast = Medarbejder("0202802346", {}, 1);
    fast.atp_aud_timer = 160.33;
    Gem(fast);
    CMedarbejderData ingen = Medarbejder("0303803457", {}, 1);
    ingen.atp_aud_timer = 0;
    Gem(ingen);
    ASSERT_TRUE(Start({kCpr, "0202802346", "0303803457"}, {}, Periode(2026, 12, 15, 2026, 12, 28)));
    // No condition on nyeste is needed: a first period is dated in place, so each employee has one
    // row.
    const auto laes = [this](const std::string& cpr) {
        return Laes("select * from %s where cpr_nr = ?", {cpr});
    };
    EXPECT_TRUE(laes(kCpr).brugtimer);
    EXPECT_TRUE(laes(kCpr).ferie_af_time);
    EXPECT_FALSE(laes("0202802346").brugtimer);
    // Exactly 74 is expected. Scaling the monthly figure, 160.33 * 12 / 52 * 2, gives about
    // 73.998, which EXPECT_DOUBLE_EQ would refuse.
    EXPECT_DOUBLE_EQ(laes("0202802346").atp_aud_timer, 74.0);
    EXPECT_DOUBLE_EQ(laes("0303803457").atp_aud_timer, 0.0);
}

TEST_F(NyLoenperiodeTest, HolidayDaysOfAFirstFourteenDayPeriodAgreeEverywhere)
{
    // An hourly employee without an employment date, first paid for 1-14 April 2026.
    CMedarbejderData m = Medarbejder(kCpr, {}, 1);
    m.afloen_form = 1;
    Gem(m);
    ASSERT_TRUE(Start({kCpr}, {}, Periode(2026, 4, 1, 2026, 4, 14)));
    const CMedarbejderData r = Laes("select * from %s where cpr_nr = ? and nyeste = -1", {kCpr});
    // The missing employment date is filled with the period's first day, and the three counts
    // below rest on it.
    EXPECT_EQ(Vis(r.ansatdato), "01-04-2026");

    // 2,08 days a month, 0,07 a day for part of a month: 14 days earn 0,98 days. The income
    // report counts the period, the holiday-pay report the quarter so far and the holiday
    // ledger the accrual year so far; all three begin with the employment.
    const int aar = CFerieAar::GetOptjeningsaar(r.slutdato);
    CDateTime first, last;
    CFerieAar::GetOptjeningsperiode(aar, first, last);
    EXPECT_NEAR(r.GetOptjenteFeriedagePeriode(), 0.98, 1e-9);
    CFerieVaerktoej ferie(&m_db);
    // The second quarter also begins on 1 April, so here the quarter and the employment start on
    // the same day.
    EXPECT_NEAR(ferie.GetOptjenteFeriedageKvartal(r, false, 2026, 2), 0.98, 1e-9);
    // The accrual year began before April, so counting from first instead of the employment date
    // would give more than 0.98.
    EXPECT_NEAR(ferie.GetOptjenteFeriedage(r, aar, first, r.slutdato), 0.98, 1e-9);
}

} // namespace
