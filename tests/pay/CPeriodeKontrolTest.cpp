/*
 * Exercises the life of a pay period: closing it for one employee or for many, starting new
 * periods by group, and removing the newest or only one. Tests store employees, pay lines and tax
 * cards, run the operation, and read the rows back to see which period is current and what was
 * carried forward. Dialogs are replaced by a recording fake, and messages are announced with
 * m_messages.Expect before the call that shows them. Many tests make a statement fail, by a
 * trigger or a planned read failure, and require that the employee's rows stay unchanged.
 */
#include "pay/CPeriodeKontrol.h"

#include "data/CMedarbejdereExtraTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "data/SkaermDato.h"
#include "employees/CTillaegFradragTabel.h"
#include "pay/LoenAdvarsler.h"
#include "pay/AfslutPeriode.h"
#include "pay/CPeriodeFjern.h"
#include "pay/PeriodeTestSupport.h"
#include "data/Numre.h"

#include "platform/db/StepFailure.h"
#include "common/TabelLaesefejl.h"
#include "employees/SkattekortTestSupport.h"

#include <sqlite3.h>

#include <functional>

#include <gtest/gtest.h>
#include "platform/db/Aendring.h"

using platform::CDateTime;
using platform::ui::Answer;
using testsupport::CountRows;
using testsupport::kCpr;
using testsupport::kSeA;
using testsupport::Periode;

namespace
{

// Stands in for the windows of a run over several employees: it records what it is asked to show
// and answers at once, so a test can check the order of employees and the grouping afterwards.
class CFakeDialoger : public IPeriodeDialoger
{
public:
    bool ShowAendringer(const CMedarbejderData& record, const CAendringsLinjer&, bool) override
    {
        aendringer.push_back(record.cpr_nr);
        // What the dialog shows of the employee.
        viste.push_back(record.cpr_nr + " " + record.navn + " " + SkaermDato(record.dispdato));
        // Compares after the push, so afbrydVed counts from 1: with 2, the first employee returns
        // true and the second returns false, which cancels the run.
        return static_cast<int>(aendringer.size()) != afbrydVed;
    }
    void ShowNyLoenperiode(const std::string&, const std::vector<std::string>& cprNumre,
                           const Loenperiode& current) override
    {
        grupper.push_back(cprNumre);
        perioder.push_back(current);
    }

    // The default of -1 never equals a count of recorded calls, so nothing is cancelled unless a
    // test sets it.
    int afbrydVed = -1;
    std::vector<std::string> aendringer;
    std::vector<std::string> viste;
    std::vector<std::vector<std::string>> grupper;
    std::vector<Loenperiode> perioder;
};

class PeriodeKontrolTest : public testsupport::PeriodeTest
{
protected:
    // Stores one pay line dated by the given period. A line with fast set is carried into the
    // coming period when this one is closed, others are not. The assertion only leaves this
    // helper, so a failed write does not stop the calling test.
    void Linje(const std::string& cpr, const Loenperiode& p, const char* text, bool fast,
               int kode = 1, double total = 1000)
    {
        CTillaegFradragData linje;
        linje.cpr_nr = cpr;
        linje.se_nr = kSeA;
        linje.kode = kode;
        linje.text = text;
        linje.total = total;
        linje.bFast = fast;
        linje.startdato = p.start;
        linje.slutdato = p.slut;
        ASSERT_TRUE(CTillaegFradragTabel(&m_db).WriteRow(linje, true));
    }
    /// January to March 2024 of the employee, March current; bset: each printed.
    void TreMaaneder(bool bset = true)
    {
        for (int month = 1; month <= 3; ++month)
        {
            // DaysInMonth gives the ends 31, 29 and 31, as 2024 is a leap year.
            CMedarbejderData m = Medarbejder(kCpr, Periode(2024, month, 1, 2024, month,
                                                           CDateTime::DaysInMonth(2024, month)));
            // Only March is marked current, since an employee must have exactly one such row.
            m.nyeste = month == 3;
            // Passing false clears the mark on all three months, while true keeps what Medarbejder
            // set.
            m.bset = m.bset && bset;
            Gem(m);
        }
    }
    // Reads the row marked as current from the database on each call, so it shows what was really
    // stored. If there is none, the test fails and the unfilled record is returned.
    CMedarbejderData Current(const std::string& cpr = kCpr)
    {
        CMedarbejderData m;
        EXPECT_TRUE(CMedarbejdereTabel(&m_db).ReadCurrent(kSeA, cpr, m));
        return m;
    }
    // Counts lines of all employees ending on the date, which is enough in tests where just one
    // employee has lines.
    long Linjer(const CDateTime& slut)
    {
        return CountRows(m_db, "Tillaeg_fradrag", "slutdato = ?", {slut});
    }

    const Loenperiode m_jan = Periode(2024, 1, 1, 2024, 1, 31);
};

TEST_F(PeriodeKontrolTest, CloseBooksThePeriodAndReopenTakesItBack)
{
    CMedarbejderData jan = Medarbejder(kCpr, m_jan);
    jan.bset = false;
    Gem(jan);
    Linje(kCpr, m_jan, "Fast tillæg", true);
    Linje(kCpr, m_jan, "Bonus", false);
    // An advance deducted after tax takes the payout to -150,00.
    Linje(kCpr, m_jan, "Forskud", false, 4, Current().udbetaling + 150);
    CPeriodeKontrol kontrol(&m_db, m_settings);
    ASSERT_EQ(kontrol.ClosePeriod(kCpr, kSeA, m_jan), CPeriodeKontrol::Lukning::Lukket);

    // Closing leaves two rows: January booked with nyeste 0, and a new current row with nyeste -1,
    // the stored form of true, for the coming period.
    EXPECT_EQ(CountRows(m_db, "Medarbejdere", "nyeste = -1"), 1);
    // Run on the spot so that the booked row can be const. It uses EXPECT_TRUE because an ASSERT
    // cannot return from a lambda that gives back a value.
    const CMedarbejderData booked = [&] {
        CMedarbejderData m;
        CMedarbejdereTabel tabel(&m_db);
        EXPECT_TRUE(tabel.ReadBySql(tabel.TableSql("select * from %s where nyeste = 0"), {}, m));
        return m;
    }();
    EXPECT_EQ(booked.slutdato, m_jan.slut);
    EXPECT_DOUBLE_EQ(booked.udbetaling, -150);
    const CMedarbejderData ny = Current();
    // A start date of 0 is how an employee between two periods is recognised: the current row
    // exists but has no dates yet.
    EXPECT_EQ(ny.startdato.GetOleDate(), 0);
    EXPECT_TRUE(ny.bset);
    // The coming period deducts the negative payout.
    EXPECT_DOUBLE_EQ(ny.negativ_lqn, 150);
    EXPECT_DOUBLE_EQ(ny.fradrag_efter_skat, 150);
    // The year's income so far is handed on from the booked row, and the check below that it is
    // above 0 keeps this from passing on two zeros.
    EXPECT_DOUBLE_EQ(ny.a_indkomst_til_dato_sidste_periode, booked.a_indkomst_til_dato);
    EXPECT_GT(booked.a_indkomst_til_dato, 0);
    // Of the three lines only the fixed one is copied to the open period; the bonus and the
    // advance stay behind in January.
    EXPECT_EQ(Linjer(CTillaegFradragTabel::OpenPeriodDate()), 1);
    EXPECT_EQ(CountRows(m_db, "MedarbejdereExtra", "nyeste = -1 and slutdato = 0"), 1);

    // Closing January again finds the employee between periods and writes nothing.
    ASSERT_EQ(kontrol.ClosePeriod(kCpr, kSeA, m_jan), CPeriodeKontrol::Lukning::AndenPeriode);
    EXPECT_EQ(CountRows(m_db, "Medarbejdere"), 2);

    // "Genåben periode": the closed period is current again and its carried lines go.
    std::string navn;
    // Viste is read again here because the close has changed which row is current, and the removal
    // compares with what was shown.
    ASSERT_EQ(CPeriodeFjern(&m_db).DropNewestPeriod(kSeA, kCpr, Viste(kCpr), navn),
              CPeriodeFjern::Udfald::Fjernet);
    EXPECT_EQ(navn, "Søren Ærø");
    EXPECT_EQ(CountRows(m_db, "Medarbejdere"), 1);
    EXPECT_EQ(Current().slutdato, m_jan.slut);
    EXPECT_EQ(Linjer(CTillaegFradragTabel::OpenPeriodDate()), 0);
    // All three January lines are still there, so the close copied the fixed line and did not move
    // it.
    EXPECT_EQ(Linjer(m_jan.slut), 3);
}

// The close inserts a new row in Medarbejdere, which the trigger refuses. The trigger has to be
// created after Gem, or the employee could not be stored either.
TEST_F(PeriodeKontrolTest, FailedCloseChangesNothing)
{
    Gem(Medarbejder(kCpr, m_jan));
    Linje(kCpr, m_jan, "Fast tillæg", true);
    {
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        m_db.GetDatabase().Execute("create trigger Fejl before insert on Medarbejdere "
                                   "begin select raise(abort, 'fejl'); end");
    }
    m_messages.Expect("kunne ikke afsluttes");
    EXPECT_EQ(CPeriodeKontrol(&m_db, m_settings).ClosePeriod(kCpr, kSeA, m_jan),
              CPeriodeKontrol::Lukning::Fejlet);
    EXPECT_EQ(CountRows(m_db, "Medarbejdere"), 1);
    EXPECT_EQ(Current().slutdato, m_jan.slut);
    EXPECT_EQ(Linjer(CTillaegFradragTabel::OpenPeriodDate()), 0);
}

TEST_F(PeriodeKontrolTest, RemovingTheNewestOfThreeMakesTheSecondCurrent)
{
    TreMaaneder(false);
    std::string navn;
    ASSERT_EQ(CPeriodeFjern(&m_db).DropNewestPeriod(kSeA, kCpr, Viste(kCpr), navn),
              CPeriodeFjern::Udfald::Fjernet);
    const CMedarbejderData feb = Current();
    EXPECT_EQ(feb.slutdato, CDateTime(2024, 2, 29));
    // February was stored with bset false, yet comes back as true: removing the newest period sets
    // the mark on the one that becomes current again.
    EXPECT_TRUE(feb.bset);
    // January is now the only row not current, so March is gone and February is no longer counted
    // among the earlier ones.
    EXPECT_EQ(CountRows(m_db, "Medarbejdere", "nyeste = 0"), 1);

    // The only period emptied keeps the pay settings and loses its dates and amounts.
    const std::string anden = "0202020202";
    CMedarbejderData m = Medarbejder(anden, m_jan);
    m.afdeling = 3;
    Gem(m);
    // With no earlier period to fall back on, the row is kept and emptied, so the employee still
    // has a current row.
    ASSERT_EQ(CPeriodeFjern(&m_db).EmptyOnlyPeriod(kSeA, anden, Viste(anden)),
              CPeriodeFjern::Udfald::Fjernet);
    const CMedarbejderData tom = Current(anden);
    EXPECT_EQ(tom.slutdato.GetOleDate(), 0);
    EXPECT_EQ(tom.afdeling, 3);
    EXPECT_EQ(tom.fast_lon, 0);
    EXPECT_EQ(tom.navn, "Søren Ærø");
}

TEST_F(PeriodeKontrolTest, RemovingTheNewestWhenTheOneBeforeCannotBeReadChangesNothing)
{
    TreMaaneder();
    // Taken for a missing row, the failed read of February left the employee with no
    // current period at all: March was deleted and nothing made current.
    m_messages.Expect("Tabellen Medarbejdere kunne ikke læses. Disken med databasen meldte");
    m_messages.Expect("kunne ikke fjernes. Intet er ændret.");
    std::string navn;
    // Read before the failure is planned, so that the failing read is met inside the removal and
    // not here.
    const VistePerioder vist = Viste(kCpr);
    {
        // Makes the read that looks for the period before the newest fail with an I/O error. The
        // block ends the planned failure before the rows are counted below.
        platform::db::CPlannedStepFailure fejl(
            {"order by slutdato desc", kCpr, SQLITE_IOERR, 1, 1});
        EXPECT_EQ(CPeriodeFjern(&m_db).DropNewestPeriod(kSeA, kCpr, vist, navn),
                  CPeriodeFjern::Udfald::Fejlet);
        // Proves that the planned failure was really met; without it the test could pass for
        // another reason.
        EXPECT_EQ(platform::db::FailedSteps(), 1);
    }
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_EQ(CountRows(m_db, "Medarbejdere", "cpr_nr = ?", {kCpr}), 3);
    EXPECT_EQ(Current().slutdato, CDateTime(2024, 3, 31));
}

TEST_F(PeriodeKontrolTest, RemovingAPeriodWhoseCurrentRowCannotBeReadFailsAndChangesNothing)
{
    // Another employee's only period beside them.
    TreMaaneder();
    const std::string anden = "0202020202";
    Gem(Medarbejder(anden, m_jan));
    // Each entry captures its shown periods when the array is built, before a failure is planned,
    // so only the removal's own reads can fail.
    const struct
    {
        const char* hvad;
        std::string cpr;
        std::function<bool()> fjern;
    } fjernelser[] = {
        {"the newest of three", kCpr,
         [this, vist = Viste(kCpr)] {
             // Starts with a text so that the check for an empty name shows that the removal
             // clears it even when it fails.
             std::string navn = "ikke sat";
             const bool ok = CPeriodeFjern(&m_db).DropNewestPeriod(kSeA, kCpr, vist, navn)
                             == CPeriodeFjern::Udfald::Fjernet;
             EXPECT_EQ(navn, "");
             return ok;
         }},
        {"the only one", anden,
         [this, anden, vist = Viste(anden)] {
             return CPeriodeFjern(&m_db).EmptyOnlyPeriod(kSeA, anden, vist)
                    == CPeriodeFjern::Udfald::Fjernet;
         }},
    };
    using Case = testsupport::TabelLaesefejl;
    // Two SQLite codes with different causes. Run against both removals they give four
    // combinations, each expecting the text that belongs to its code.
    const Case cases[] = {
        {"Medarbejdere", SQLITE_IOERR, "Disken med databasen meldte en fejl."},
        {"Medarbejdere", SQLITE_CORRUPT, "Databasefilen er beskadiget."},
    };
    for (const auto& f : fjernelser)
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(f.hvad) + ": " + c.cause);
            const CMedarbejderData foer = Current(f.cpr);
            // Told with its cause, and the CPR number as every message shows it.
            m_messages.Expect(std::string("Tabellen Medarbejdere kunne ikke læses. ") + c.cause);
            m_messages.Expect("Lønperioden for " + numre::FormatCprNr(f.cpr)
                              + " kunne ikke fjernes. Intet er ændret.");
            {
                // Aims at the read of the current row for this employee alone: the SQL text and
                // the bound CPR number must both match.
                platform::db::CPlannedStepFailure fejl(
                    {"from Medarbejdere where cpr_nr = ? and se_nr = ? and nyeste = -1", f.cpr,
                     c.code, 1, 1});
                EXPECT_FALSE(f.fjern());
                EXPECT_EQ(platform::db::FailedSteps(), 1);
            }
            EXPECT_TRUE(m_messages.AllShown());
            // The first employee has January to March, the other only January, hence 3 rows or 1.
            EXPECT_EQ(CountRows(m_db, "Medarbejdere", "cpr_nr = ?", {f.cpr}),
                      f.cpr == kCpr ? 3 : 1);
            EXPECT_EQ(Current(f.cpr).slutdato, foer.slutdato);
            EXPECT_EQ(Current(f.cpr).fast_lon, foer.fast_lon);
        }
}

TEST_F(PeriodeKontrolTest, RemovingAPeriodWhoseRowsCannotBeWrittenNamesTheCause)
{
    // A tax-free amount left that the tax cards (0) do not hold yet: removing a period
    // writes it back to the card.
    TreMaaneder();
    const std::string anden = "0202020202";
    Gem(Medarbejder(anden, m_jan));
    // Gives the second employee a current row in MedarbejdereExtra, since an update trigger fires
    // only when there is a row to update.
    CMedarbejdereExtraData extra;
    extra.se_nr = kSeA;
    extra.cpr_nr = anden;
    extra.nyeste = true;
    extra.slutdato = m_jan.slut;
    ASSERT_TRUE(CMedarbejdereExtraTabel(&m_db).Save(extra, true));
    {
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        // Sets the remaining amount on every row of both employees, so that each removal has
        // something to write to the tax card.
        m_db.GetDatabase().Execute("update Medarbejdere set frikort_rest_sidste_periode = 5000");
    }
    for (const std::string& cpr : {kCpr, anden})
        testsupport::GemSkattekort(&m_db, kSeA, cpr, CDateTime(2024, 1, 1));

    const auto drop = [this, vist = Viste(kCpr)] {
        std::string navn;
        return CPeriodeFjern(&m_db).DropNewestPeriod(kSeA, kCpr, vist, navn)
               == CPeriodeFjern::Udfald::Fjernet;
    };
    const auto empty = [this, anden, vist = Viste(anden)] {
        return CPeriodeFjern(&m_db).EmptyOnlyPeriod(kSeA, anden, vist)
               == CPeriodeFjern::Udfald::Fjernet;
    };
    // Each entry names the table whose update is made to fail, so emptying the only period is
    // stopped in turn at the tax card, the employee row and the extra row.
    const struct
    {
        std::string cpr;
        std::function<bool()> fjern;
        const char* tabel;
    } cases[] = {
        {kCpr, drop, "Skattekort"},
        {anden, empty, "Skattekort"},
        {anden, empty, "Medarbejdere"},
        {anden, empty, "MedarbejdereExtra"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.cpr + " " + c.tabel);
        const long raekker = CountRows(m_db, "Medarbejdere", "cpr_nr = ?", {c.cpr});
        const CMedarbejderData foer = Current(c.cpr);
        testsupport::FailOn(m_db, c.tabel, "UPDATE");
        m_messages.Expect("Lønperioden for " + numre::FormatCprNr(c.cpr)
                          + " kunne ikke fjernes. Intet er ændret.\n\nTabellen " + c.tabel
                          + " kunne ikke skrives.\n\nDatabasen meldte: låst.");
        EXPECT_FALSE(c.fjern());
        EXPECT_TRUE(m_messages.AllShown());
        {
            const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
            // The trigger must go before the next case, which would otherwise be stopped by it and
            // name the wrong table.
            m_db.GetDatabase().Execute(std::string("drop trigger fail_") + c.tabel + "_UPDATE");
        }
        EXPECT_EQ(CountRows(m_db, "Medarbejdere", "cpr_nr = ?", {c.cpr}), raekker);
        EXPECT_EQ(Current(c.cpr).slutdato, foer.slutdato);
        // Both cards still hold 0, so the 5000 was not left on a card by a removal that failed.
        EXPECT_EQ(CountRows(m_db, "Skattekort", "frikort = 0"), 2);
    }
}

TEST_F(PeriodeKontrolTest, CloseAllListsOpenPeriodsAndSkipsAnUnprintedNo)
{
    const Loenperiode halv = Periode(2024, 1, 1, 2024, 1, 14);
    Gem(Medarbejder("0101010001", m_jan));
    CMedarbejderData aendret = Medarbejder("0101010002", m_jan);
    aendret.bset = false;
    Gem(aendret);
    Gem(Medarbejder("0101010003", halv));
    // Has no period dates, so it is between periods and must not appear in the list of open ones.
    Gem(Medarbejder("0101010004", {}));
    // Gives the two January employees a tax card, so that the warning about missing cards does not
    // add a message of its own to the run.
    for (const char* cpr : {"0101010001", "0101010002"})
        Skattekort(cpr, m_jan.start);

    const auto perioder = afslutperiode::LaesAabnePerioder(&m_db, kSeA);
    // Employees with the same period are counted together: 0001 and 0002 share January, while 0003
    // stands alone with the period ending on the 14th.
    ASSERT_EQ(perioder.size(), 2u);
    EXPECT_EQ(perioder[0].periode.slut, m_jan.slut);
    EXPECT_EQ(perioder[0].antal, 2);
    EXPECT_EQ(perioder[1].antal, 1);

    CFakeDialoger dialoger;
    // Answering No skips only the employee asked about: 0001 is closed, 0002 stays in January, and
    // the result is 1.
    m_messages.Expect("01 01 01-0002 Søren Ærø\nDer er blevet foretaget ændringer siden "
                      "lønafregningen",
                      Answer::No);
    m_messages.Expect("1 medarbejder fik afsluttet perioden 01-01-2024 - 31-01-2024.");
    EXPECT_EQ(afslutperiode::Afslut(&m_db, m_settings, kSeA, perioder[0], dialoger), 1);
    EXPECT_EQ(Current("0101010001").startdato.GetOleDate(), 0);
    // A payout above 0 leaves nothing to deduct.
    EXPECT_DOUBLE_EQ(Current("0101010001").negativ_lqn, 0);
    EXPECT_EQ(Current("0101010002").slutdato, m_jan.slut);
}

TEST_F(PeriodeKontrolTest, NewPeriodsByGroupAndCancelStopsTheRun)
{
    const Loenperiode halv = Periode(2024, 1, 1, 2024, 1, 14);
    // The employee with the shorter period stands between the two with January, so the expected
    // groups show that equal periods are collected even when they are not next to each other.
    const std::vector<std::string> cprs = {"0101010001", "0101010003", "0101010002"};
    Gem(Medarbejder(cprs[0], m_jan));
    Gem(Medarbejder(cprs[1], halv));
    Gem(Medarbejder(cprs[2], m_jan));

    CPeriodeKontrol kontrol(&m_db, m_settings);
    CFakeDialoger alle;
    kontrol.NewPeriodForEmployees(cprs, true, kSeA, alle);
    ASSERT_EQ(alle.grupper.size(), 2u);
    EXPECT_EQ(alle.grupper[0], (std::vector<std::string>{cprs[0], cprs[2]}));
    EXPECT_TRUE(alle.perioder[0] == m_jan);
    EXPECT_TRUE(alle.perioder[1] == halv);

    CFakeDialoger afbrudt;
    // Cancels at the second of three employees. The third is then never shown, and no group is
    // offered a new period, not even the one already looked at.
    afbrudt.afbrydVed = 2;
    kontrol.NewPeriodForEmployees(cprs, true, kSeA, afbrudt);
    EXPECT_EQ(afbrudt.aendringer.size(), 2u);
    EXPECT_TRUE(afbrudt.grupper.empty());
    EXPECT_EQ(afbrudt.viste.front(), cprs[0] + " Søren Ærø 31-01-2024");
}

} // namespace

namespace
{

TEST_F(PeriodeKontrolTest, NewPeriodsKeepEachPayPeriodTypeInItsOwnGroup)
{
    // Two new employees without any period: a monthly and a 14-day one, then a second
    // monthly one.
    const std::vector<std::string> cprs = {"0101010001", "0101010002", "0101010003"};
    for (std::size_t i = 0; i < cprs.size(); ++i)
    {
        CMedarbejderData m = Medarbejder(cprs[i], {});
        // All three have the same empty period, so only afloen_periode can separate them: the
        // middle one gets 1, the others 0.
        m.afloen_periode = i == 1 ? 1 : 0;
        Gem(m);
    }
    CPeriodeKontrol kontrol(&m_db, m_settings);
    CFakeDialoger dialoger;
    kontrol.NewPeriodForEmployees(cprs, true, kSeA, dialoger);
    ASSERT_EQ(dialoger.grupper.size(), 2u);
    // Groups come in the order their first employee is met, and the employees keep their order
    // within each group.
    EXPECT_EQ(dialoger.grupper[0], (std::vector<std::string>{cprs[0], cprs[2]}));
    EXPECT_EQ(dialoger.grupper[1], (std::vector<std::string>{cprs[1]}));
}

} // namespace

TEST_F(PeriodeKontrolTest, CloseAllNamesTheEmployeesWithoutATaxCardForThePeriod)
{
    const Loenperiode dec = Periode(2026, 12, 1, 2026, 12, 31);
    // With A-income: one with a card from the period's start, one whose card holds only
    // from next year, one without any; without A-income nothing is missing.
    for (const char* cpr : {"0101010001", "0101010002", "0101010003", "0101010004"})
    {
        CMedarbejderData m = Medarbejder(cpr, dec);
        // Takes the last digit of the CPR number, so 0101010002 becomes "Ansat 2", and the digit 4
        // marks the one without a salary.
        m.navn = std::string("Ansat ") + cpr[9];
        m.fast_lon = cpr[9] == '4' ? 0.0 : 32000.0;
        m.atp_aud_timer = 160.33;
        Gem(m);
    }
    Skattekort("0101010001", dec.start);
    // Valid one day after the period ends on 31-12-2026, so for this period it counts as no card
    // at all.
    Skattekort("0101010002", CDateTime(2027, 1, 1));

    EXPECT_EQ(loenadvarsler::Linje(m_db, Current("0101010002")),
              "01 01 01-0002  Ansat 2: intet skattekort gyldigt pr. 31-12-2026");
    // An empty text means there is nothing to warn about.
    EXPECT_EQ(loenadvarsler::Linje(m_db, Current("0101010001")), "");

    const auto perioder = afslutperiode::LaesAabnePerioder(&m_db, kSeA);
    ASSERT_EQ(perioder.size(), 1u);
    CFakeDialoger dialoger;
    // The warning is asked once for the whole group and lists employees 2 and 3 only. Answering No
    // stops the close for everyone, so even employee 1, whose card is in order, stays in December.
    m_messages.Expect("mangler ATP, feriepenge eller skattekort, som reglerne kræver:\n\n"
                      "01 01 01-0002  Ansat 2: intet skattekort gyldigt pr. 31-12-2026\n"
                      "01 01 01-0003  Ansat 3: intet skattekort gyldigt pr. 31-12-2026\n\n"
                      "Kontrollér",
                      Answer::No);
    EXPECT_EQ(afslutperiode::Afslut(&m_db, m_settings, kSeA, perioder[0], dialoger), 0);
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_EQ(Current("0101010001").slutdato, dec.slut);
}

// A read that fails for one employee in the close of many: that employee is left as it was
// and named once with the cause, the others are closed, and the summary is no success.
TEST_F(PeriodeKontrolTest, CloseAllLeavesAnEmployeeWhoseRowsCannotBeReadAndNamesTheCause)
{
    using Case = testsupport::TabelLaesefejl;
    const Case cases[] = {
        {"Tillaeg_fradrag", SQLITE_IOERR, "Disken med databasen meldte en fejl."},
        {"MedarbejdereExtra", SQLITE_CORRUPT, "Databasefilen er beskadiget."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.table);
        // The failure is aimed at the middle employee, so closing the third shows that the run
        // goes on after it.
        const std::vector<std::string> cprs = {"0101010001", "0101010002", "0101010003"};
        for (const std::string& cpr : cprs)
        {
            Gem(Medarbejder(cpr, m_jan));
            Skattekort(cpr, m_jan.start);
            Linje(cpr, m_jan, "Fast tillæg", true);
        }
        const auto perioder = afslutperiode::LaesAabnePerioder(&m_db, kSeA);
        ASSERT_EQ(perioder.size(), 1u);
        CFakeDialoger dialoger;
        // Must be announced before the close runs. It holds both the number closed and the
        // employee left out, so one message tells the whole result.
        m_messages.Expect(std::string("2 medarbejdere fik afsluttet perioden 01-01-2024 - "
                                      "31-01-2024.\n\nIkke afsluttet på grund af en fejl (intet "
                                      "er ændret):\n01 01 01-0002  Søren Ærø\n\nÅrsag:\n")
                          + c.cause);
        {
            platform::db::CPlannedStepFailure fejl({c.table, "0101010002", c.code});
            EXPECT_EQ(afslutperiode::Afslut(&m_db, m_settings, kSeA, perioder[0], dialoger), 2);
            // Asks for at least one failed read and not an exact number, as the test does not
            // depend on how often the table is read for the employee.
            EXPECT_GT(platform::db::FailedSteps(), 0);
        }
        EXPECT_TRUE(m_messages.AllShown());
        EXPECT_EQ(Current("0101010001").startdato.GetOleDate(), 0);
        EXPECT_EQ(Current("0101010003").startdato.GetOleDate(), 0);
        // Unchanged: still in January, no booked row, no carried line.
        EXPECT_EQ(Current("0101010002").slutdato, m_jan.slut);
        EXPECT_EQ(CountRows(m_db, "Medarbejdere", "cpr_nr = ?", {"0101010002"}), 1);
        EXPECT_EQ(CountRows(m_db, "Tillaeg_fradrag", "cpr_nr = ? and slutdato = ?",
                            {"0101010002", CTillaegFradragTabel::OpenPeriodDate()}),
                  0);
        // The fixed line of a closed employee was carried over, which shows that the 0 for
        // employee 0002 is due to the failure.
        EXPECT_EQ(CountRows(m_db, "Tillaeg_fradrag", "cpr_nr = ? and slutdato = ?",
                            {"0101010001", CTillaegFradragTabel::OpenPeriodDate()}),
                  1);
        // Empties the tables so that the next case can store the same three employees again and
        // still find a single open period.
        for (const char* table : {"Medarbejdere", "MedarbejdereExtra", "Tillaeg_fradrag"})
            {
                const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
                m_db.GetDatabase().Execute(std::string("delete from ") + table);
            }
    }
}
