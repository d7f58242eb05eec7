#include "holiday/CFerieSaldo.h"

#include "employees/CFerieAar.h"
#include "holiday/CFerienedskrivTabel.h"
#include "holiday/CFerieregnskabTabel.h"
#include "holiday/CGemtFerieregnskabTabel.h"

#include "data/CMedarbejdereExtraData.h"
#include "data/CMedarbejdereExtraTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "data/Laesefejl.h"
#include "data/MedarbejdereTestSupport.h"
#include "platform/db/StepFailure.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

using platform::CDateTime;
using testsupport::kCpr;
using testsupport::kSeA;

namespace
{

class FerieSaldoTest : public testsupport::DatabaseTest
{
protected:
    FerieSaldoTest()
        : m_medarbejdere(&m_db), m_extra(&m_db), m_regnskab(&m_db), m_nedskriv(&m_db),
          m_gemt(&m_db)
    {
        m_medarbejdere.CreateTable();
        m_extra.CreateTable();
        m_regnskab.CreateTable();
        m_nedskriv.CreateTable();
        m_gemt.CreateTable();
    }

    /// Saves the employee's current row ending on the date: 5 000,00 gross and 4 500,00
    /// net holiday pay to date (as earlier periods' values), shown on the payslip.
    CMedarbejderData SaveCurrent(const CDateTime& slutdato)
    {
        CMedarbejderData m = testsupport::MakeMedarbejder(kSeA, kCpr, true, slutdato);
        m.feriepenge_til_dato_sidste_periode = 5000.0;
        m.feriepes_til_dato_sidste_periode = 4500.0;
        m.ferieregnskab_paa_loenafr = true;
        EXPECT_TRUE(m_medarbejdere.Save(m, false));
        EXPECT_TRUE(m_medarbejdere.ReadCurrent(kSeA, kCpr, m));
        return m;
    }

    void SetOrdning(const std::string& kode)
    {
        CMedarbejdereExtraData extra;
        extra.cpr_nr = kCpr;
        extra.se_nr = kSeA;
        extra.feriepengeUdbetaler = kode;
        ASSERT_TRUE(m_extra.Save(extra, false));
    }

    void AddNedskriv(int aar, double godtg, double dage)
    {
        CFerienedskrivData n;
        n.cpr_nr = kCpr;
        n.se_nr = kSeA;
        n.aar = aar;
        n.godtg = godtg;
        n.dage = dage;
        ASSERT_EQ(m_nedskriv.WriteRow(n, true), 1);
    }

    void AddLedger(int aar, double godtg, double dage, bool brutto = false)
    {
        CFerieregnskabData r;
        r.cpr_nr = kCpr;
        r.se_nr = kSeA;
        r.aar = aar;
        r.godtg = godtg;
        r.dage = dage;
        r.brutto = brutto;
        ASSERT_EQ(m_regnskab.WriteRow(r, true), 1);
    }

    /// A saved balance line of the period ending on the date, for the year.
    void AddSnapshotLine(const CDateTime& slutdato, int aar)
    {
        CFerieSaldoLinje line;
        line.cprnr = kCpr;
        line.senr = kSeA;
        line.slutdato = slutdato;
        line.aar = aar;
        ASSERT_TRUE(m_gemt.WriteLine(line, true));
    }

    void ComputeSaldo(int aar, CFerieregnskabData& optjent, CFerienedskrivArray& nedskriv,
                      CFerieregnskabData& saldo)
    {
        EXPECT_TRUE(m_regnskab.ComputeSaldo(kCpr, kSeA, aar, m_medarbejdere, m_extra, m_nedskriv, optjent,
                                nedskriv, saldo));
    }

    static std::vector<int> Years(const CFerieSaldoArray& lines)
    {
        std::vector<int> years;
        for (const auto& line : lines)
            years.push_back(line.aar);
        return years;
    }

    CMedarbejdereTabel m_medarbejdere;
    CMedarbejdereExtraTabel m_extra;
    CFerieregnskabTabel m_regnskab;
    CFerienedskrivTabel m_nedskriv;
    CGemtFerieregnskabTabel m_gemt;
};

TEST_F(FerieSaldoTest, RunningYearIsEarnedToDateLessTheWriteDowns)
{
    // Nine whole months of 2,08 days from 1 September 2021 to 31 May 2022 earn 18,72 days.
    SaveCurrent(CDateTime(2022, 5, 31));
    SetOrdning("33088566");
    AddNedskriv(2021, 1000.0, 4.0);
    AddNedskriv(2021, 500.0, 2.5);
    AddNedskriv(2020, 99.0, 1.0);

    CFerieregnskabData optjent, saldo;
    CFerienedskrivArray nedskriv(3);
    ComputeSaldo(2021, optjent, nedskriv, saldo);
    EXPECT_EQ(optjent.cpr_nr, kCpr);
    EXPECT_EQ(optjent.aar, 2021);
    EXPECT_DOUBLE_EQ(optjent.godtg, 4500.0);
    EXPECT_DOUBLE_EQ(optjent.dage, 18.72);
    EXPECT_FALSE(optjent.brutto);
    ASSERT_EQ(nedskriv.size(), 2u);
    EXPECT_DOUBLE_EQ(nedskriv[0].godtg, 1000.0);
    EXPECT_DOUBLE_EQ(saldo.godtg, 3000.0);
    EXPECT_DOUBLE_EQ(saldo.dage, 12.22);
    EXPECT_FALSE(saldo.brutto);

    // The employer's own holiday cards hold the gross holiday pay.
    SetOrdning("egen");
    ComputeSaldo(2021, optjent, nedskriv, saldo);
    EXPECT_DOUBLE_EQ(optjent.godtg, 5000.0);
    EXPECT_TRUE(optjent.brutto);
    EXPECT_DOUBLE_EQ(saldo.godtg, 3500.0);
    EXPECT_TRUE(saldo.brutto);
}

TEST_F(FerieSaldoTest, EndedYearsComeFromTheLedgerAndMayGoNegative)
{
    SaveCurrent(CDateTime(2022, 5, 31));
    SetOrdning("egen");

    // No ledger row and no write-down: nothing earned, gross as the scheme says.
    CFerieregnskabData optjent, saldo;
    CFerienedskrivArray nedskriv;
    ComputeSaldo(2020, optjent, nedskriv, saldo);
    EXPECT_EQ(optjent.id, 0);
    EXPECT_EQ(optjent.aar, 2020);
    EXPECT_EQ(optjent.godtg, 0.0);
    EXPECT_TRUE(optjent.brutto);
    EXPECT_EQ(saldo.godtg, 0.0);
    EXPECT_TRUE(nedskriv.empty());

    // The ledger row's own figures and flag count; write-downs above them are not clipped.
    AddLedger(2020, 2000.0, 25.0, false);
    AddNedskriv(2020, 1500.0, 20.0);
    AddNedskriv(2020, 1000.0, 10.0);
    ComputeSaldo(2020, optjent, nedskriv, saldo);
    EXPECT_NE(optjent.id, 0);
    EXPECT_DOUBLE_EQ(optjent.godtg, 2000.0);
    EXPECT_FALSE(saldo.brutto);
    EXPECT_DOUBLE_EQ(saldo.godtg, -500.0);
    EXPECT_DOUBLE_EQ(saldo.dage, -5.0);

    // Old-act years and the freeze year are no business of the balance.
    nedskriv.resize(2);
    CFerieregnskabData untouched;
    untouched.godtg = 7.0;
    ComputeSaldo(9999, untouched, nedskriv, saldo);
    EXPECT_TRUE(nedskriv.empty());
    EXPECT_EQ(untouched.godtg, 7.0);
}

TEST_F(FerieSaldoTest, CurrentRowShowsTheOpenYearsOnBothSidesOfEachBoundary)
{
    SetOrdning("33088566");
    const struct
    {
        CDateTime slut;
        std::vector<int> years;
    } cases[] = {
        {CDateTime(2020, 8, 31), {2019, 9999}}, {CDateTime(2020, 9, 1), {2020}},
        {CDateTime(2021, 8, 31), {2020}},       {CDateTime(2021, 9, 1), {2020, 2021}},
        {CDateTime(2021, 10, 15), {2020, 2021}}, {CDateTime(2021, 12, 31), {2020, 2021}},
        {CDateTime(2022, 1, 1), {2021}},        {CDateTime(2022, 1, 15), {2021}},
    };
    CFerieSaldo saldo(&m_db);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.slut.GetOleDate());
        CMedarbejderData m = SaveCurrent(c.slut);
        saldo.SetMedarbejder(&m);
        CFerieSaldoArray lines(1);
        EXPECT_TRUE(saldo.ComputeSaldi(lines));
        // An old-act year without ledger rows gives no line; every new-act year does.
        if (c.years.front() == 2019)
            EXPECT_EQ(Years(lines), std::vector<int>{9999});
        else
            EXPECT_EQ(Years(lines), c.years);
        for (const auto& line : lines)
        {
            EXPECT_EQ(line.slutdato, c.slut);
            EXPECT_EQ(line.senr, kSeA);
        }
    }
}

TEST_F(FerieSaldoTest, FreezeYearPeriodTakesOldYearsFromTheirNewestRow)
{
    AddLedger(2018, 10000.0, 25.0);
    AddLedger(2018, 6000.0, 15.0);
    AddLedger(2019, 3000.0, 16.64, true);
    SetOrdning("egen");
    CMedarbejderData m = SaveCurrent(CDateTime(2020, 1, 31));

    CFerieSaldo saldo(&m_db);
    saldo.SetMedarbejder(&m);
    CFerieSaldoArray lines;
    EXPECT_TRUE(saldo.ComputeSaldi(lines));
    ASSERT_EQ(Years(lines), (std::vector<int>{2018, 2019, 9999}));
    EXPECT_DOUBLE_EQ(lines[0].godtg, 6000.0);
    EXPECT_DOUBLE_EQ(lines[0].dage, 15.0);
    EXPECT_TRUE(lines[1].brutto);
    // September 2019 to January 2020: five months of 2,08 days; the scheme is "egen" after
    // 1 September 2019, so the gross amount.
    EXPECT_NEAR(lines[2].dage, 10.4, 1e-9);
    EXPECT_DOUBLE_EQ(lines[2].godtg, 5000.0);
    EXPECT_TRUE(lines[2].brutto);
    for (const auto& line : lines)
    {
        EXPECT_EQ(line.saldo_godtg, 0.0);
        EXPECT_EQ(line.saldo_dage, 0.0);
    }

    // Before 1 September 2019 even "egen" shows the net amount.
    m = SaveCurrent(CDateTime(2019, 6, 30));
    EXPECT_TRUE(saldo.ComputeSaldi(lines));
    ASSERT_EQ(Years(lines), (std::vector<int>{2018, 2019}));
    EXPECT_DOUBLE_EQ(lines[1].godtg, 4500.0);
    EXPECT_FALSE(lines[1].brutto);
}

TEST_F(FerieSaldoTest, SnapshotIsSavedForShownLedgersAndReadForClosedPeriods)
{
    SetOrdning("33088566");
    const CDateTime slut(2021, 10, 31);
    CMedarbejderData m = SaveCurrent(slut);
    CFerieSaldoLinje stale;
    stale.cprnr = kCpr;
    stale.senr = kSeA;
    stale.slutdato = slut;
    stale.aar = 2019;
    ASSERT_TRUE(m_gemt.WriteLine(stale, true));
    CFerieSaldoLinje otherPeriod = stale;
    otherPeriod.slutdato = CDateTime(2021, 9, 30);
    ASSERT_TRUE(m_gemt.WriteLine(otherPeriod, true));

    CFerieSaldo saldo(&m_db);
    saldo.SetMedarbejder(&m);

    // Off: nothing written and nothing deleted.
    m.ferieregnskab_paa_loenafr = false;
    EXPECT_TRUE(saldo.SaveSnapshot());
    CFerieSaldoArray lines;
    ASSERT_TRUE(m_gemt.SelectPeriode(kSeA, kCpr, slut, lines));
    EXPECT_EQ(Years(lines), std::vector<int>{2019});

    // On: the period's lines are replaced by the computed ones.
    m.ferieregnskab_paa_loenafr = true;
    AddNedskriv(2020, 250.0, 1.0);
    EXPECT_TRUE(saldo.SaveSnapshot());
    CFerieSaldoArray computed;
    ASSERT_TRUE(saldo.ComputeCurrent(computed));

    // Read back as a closed period: exactly the saved lines, in year order.
    m.nyeste = false;
    EXPECT_TRUE(saldo.ComputeSaldi(lines));
    ASSERT_EQ(Years(lines), (std::vector<int>{2020, 2021}));
    EXPECT_DOUBLE_EQ(lines[0].saldo_godtg, -250.0);
    EXPECT_DOUBLE_EQ(lines[1].godtg, computed[1].godtg);
    EXPECT_DOUBLE_EQ(lines[1].saldo_dage, computed[1].saldo_dage);
    EXPECT_TRUE(m_gemt.SelectPeriode(kSeA, kCpr, otherPeriod.slutdato, lines));

    // A closed row saved without a snapshot has no lines; a closed row never saves.
    m.slutdato = CDateTime(2021, 8, 31);
    EXPECT_TRUE(saldo.ComputeSaldi(lines));
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(saldo.SaveSnapshot());
    ASSERT_TRUE(m_gemt.SelectPeriode(kSeA, kCpr, m.slutdato, lines));
    EXPECT_TRUE(lines.empty());
}

TEST_F(FerieSaldoTest, ALedgerOrSchemeThatCannotBeReadLeavesItsLineOutAndARunNamesItOnce)
{
    // A freeze-year period: 2018 and 2019 from the ledger, the running year gross or net
    // as the scheme says.
    AddLedger(2018, 6000.0, 15.0);
    AddLedger(2019, 3000.0, 16.64, true);
    SetOrdning("egen");
    CMedarbejderData m = SaveCurrent(CDateTime(2020, 1, 31));
    AddSnapshotLine(m.slutdato, 2017);
    CFerieSaldo saldo(&m_db);
    saldo.SetMedarbejder(&m);

    const struct
    {
        const char* statement;
        std::vector<int> years;
    } cases[] = {
        {"from Ferieregnskab", {9999}},
        // Not taken for no scheme, which would show the running year net.
        {"from MedarbejdereExtra", {2018, 2019}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.statement);
        platform::db::CPlannedStepFailure fejl({c.statement, kCpr, SQLITE_IOERR});
        {
            // In a run: no message, the cause kept for the run's summary.
            laesefejl::CKoersel koersel(m_db.GetDatabase());
            koersel.NaesteMedarbejder();
            CFerieSaldoArray lines;
            EXPECT_FALSE(saldo.ComputeSaldi(lines));
            EXPECT_EQ(Years(lines), c.years);
            EXPECT_TRUE(koersel.Fejlet());
            ASSERT_EQ(koersel.Aarsager().size(), 1u);
            EXPECT_EQ(koersel.Aarsager()[0].rfind("Disken med databasen meldte en fejl.", 0), 0u);
            // The period's saved balance stays as it was.
            EXPECT_FALSE(saldo.SaveSnapshot());
            CFerieSaldoArray stored;
            platform::db::PlanStepFailure(std::nullopt);
            ASSERT_TRUE(m_gemt.SelectPeriode(kSeA, kCpr, m.slutdato, stored));
            EXPECT_EQ(Years(stored), std::vector<int>{2017});
        }
        EXPECT_TRUE(m_messages.Shown().empty());
    }

    // On a screen the lines read are shown and the failure is told with its cause.
    platform::db::CPlannedStepFailure fejl({"from Ferieregnskab", kCpr, SQLITE_CORRUPT, 1, 1});
    m_messages.Expect("Tabellen Ferieregnskab kunne ikke læses. Databasefilen er beskadiget.");
    CFerieSaldoArray lines;
    EXPECT_FALSE(saldo.ComputeSaldi(lines));
    EXPECT_EQ(Years(lines), (std::vector<int>{2019, 9999}));
    EXPECT_TRUE(m_messages.AllShown());
}

TEST_F(FerieSaldoTest, AClosedPeriodsSnapshotThatCannotBeReadIsNotTakenForNone)
{
    CMedarbejderData m = testsupport::MakeMedarbejder(kSeA, kCpr, false, CDateTime(2021, 10, 31));
    AddSnapshotLine(m.slutdato, 2020);
    CFerieSaldo saldo(&m_db);
    saldo.SetMedarbejder(&m);
    CFerieSaldoArray lines;
    ASSERT_TRUE(saldo.ComputeSaldi(lines));
    EXPECT_EQ(Years(lines), std::vector<int>{2020});

    m_messages.Expect("Tabellen GemtFerieregnskab kunne ikke læses. Disken med databasen "
                      "meldte en fejl.");
    {
        platform::db::CPlannedStepFailure fejl({"from GemtFerieregnskab", kCpr, SQLITE_IOERR});
        EXPECT_FALSE(saldo.ComputeSaldi(lines));
        EXPECT_GT(platform::db::FailedSteps(), 0);
    }
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_TRUE(lines.empty());

    // A period without a snapshot reads as none.
    m.slutdato = CDateTime(2021, 9, 30);
    ASSERT_TRUE(saldo.ComputeSaldi(lines));
    EXPECT_TRUE(lines.empty());
}

} // namespace
