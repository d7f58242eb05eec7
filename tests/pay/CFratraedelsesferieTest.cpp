/*
 * Checks the holiday allowance settled when an employee leaves: the lines and ledger rows that
 * CFratraedelsesferie::Run writes for an accrual year, and the outcome it reports. SetUp stores a
 * pay period for March 2024; a test then stores the payer scheme and, where it matters, days
 * earned and taken, before it calls Run. Results are read back from the tables with Lines and
 * Nedskrivninger. Traek runs the pay calculation on the same period, which gives a second way to
 * the net amount.
 */
#include "common/DbTest.h"

#include "common/StandardSettings.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereExtraData.h"
#include "data/CMedarbejdereExtraTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "pay/CFratraedelsesferie.h"
#include "employees/CTillaegFradragTabel.h"
#include "holiday/CFerienedskrivTabel.h"
#include "holiday/CFerieregnskabTabel.h"
#include "pay/CLoenBeregner.h"
#include "platform/db/StepFailure.h"

#include <sqlite3.h>

namespace
{

using platform::CDateTime;
using Udfald = CFratraedelsesferie::Udfald;

class FratraedelsesferieTest : public testsupport::DbTest
{
protected:
    void SetUp() override
    {
        // Has to come first, as the Save below already uses the database of the base class.
        DbTest::SetUp();
        m_periode.se_nr = "12345678";
        m_periode.cpr_nr = "0101801235";
        m_periode.nyeste = true;
        m_periode.startdato = CDateTime(2024, 3, 1);
        m_periode.slutdato = CDateTime(2024, 3, 31);
        m_periode.dispdato = CDateTime(2024, 3, 28);
        m_periode.fast_lon = 30000.0;
        m_periode.traekprocent = 38.0;
        ASSERT_TRUE(CMedarbejdereTabel(&m_db).Save(m_periode, true));
    }

    // Run is given the scheme as an argument too. The tests pass the same value in both places, so
    // the stored row and the call agree.
    void SetOrdning(const std::string& ordning)
    {
        CMedarbejdereExtraData extra;
        extra.SetFromMedarbejder(m_periode);
        extra.feriepengeUdbetaler = ordning;
        ASSERT_TRUE(CMedarbejdereExtraTabel(&m_db).Save(extra, true));
    }

    std::vector<CTillaegFradragData> Lines()
    {
        std::vector<CTillaegFradragData> lines;
        // EXPECT and not ASSERT, which cannot be used in a function that returns a value. Lines
        // are found by the period's end, 31 March, not by the pay date of the 28th.
        EXPECT_TRUE(CTillaegFradragTabel(&m_db).ReadPeriod(m_periode.cpr_nr, m_periode.se_nr,
                                               m_periode.slutdato, lines));
        return lines;
    }

    // Days taken and the amounts Run writes down share this table, so the row from
    // Earn2021Take15Days is counted here as well.
    CFerienedskrivArray Nedskrivninger(int aar)
    {
        CFerienedskrivArray rows;
        EXPECT_TRUE(CFerienedskrivTabel(&m_db).SelectAar(m_periode.cpr_nr, m_periode.se_nr, aar, rows));
        return rows;
    }

    /// Accrual year 2021: 25 days and 20.000,00 earned, 15 days taken.
    void Earn2021Take15Days()
    {
        CFerieregnskabData optjent;
        optjent.cpr_nr = m_periode.cpr_nr;
        optjent.se_nr = m_periode.se_nr;
        optjent.aar = 2021;
        optjent.dage = 25.0;
        optjent.godtg = 20000.0;
        ASSERT_EQ(CFerieregnskabTabel(&m_db).WriteRow(optjent, true), 1);
        CFerienedskrivData afholdt;
        // Copies the base part only: employee, company and year are kept, while days and amount
        // are replaced below. 15 of 25 days are 12,000 of the 20,000.
        static_cast<CFerieregnskabData&>(afholdt) = optjent;
        afholdt.dage = 15.0;
        afholdt.godtg = 12000.0;
        ASSERT_EQ(CFerienedskrivTabel(&m_db).WriteRow(afholdt, true), 1);
    }

    /// The withholdings of the period with the given lines.
    double Traek(const std::vector<CTillaegFradragData>& lines)
    {
        CTillaegFradragTabel tf(&m_db);
        CLoenBeregner beregner(&tf, &m_db, m_settings);
        // Compute writes its results into the record, so it gets a copy and m_periode stays the
        // same for the next call.
        CMedarbejderData m = m_periode;
        // The lines are handed over because a null pointer would make Compute read the table,
        // where those written by Run already stand.
        EXPECT_TRUE(beregner.Compute(m, &lines, nullptr));
        // Tax and AM contribution of the holiday booking, S&H and free choice are included, so a
        // line that moved one of those would show in the difference too.
        return m.a_skat + m.ambi + m.mp + m.mpf + m.bogf_ferie_a_skat + m.bogf_ambi_ferie +
               m.sh_ubeskat_ambi + m.sh_ubeskat_a_skat + m.sh_beskat_ambi +
               m.sh_beskat_a_skat + m.fv_ubeskat_ambi + m.fv_ubeskat_a_skat +
               m.fv_beskat_ambi + m.fv_beskat_a_skat;
    }

    testsupport::CStandardSettings m_settings;
    CMedarbejderData m_periode;
};

TEST_F(FratraedelsesferieTest, OldActYearGivesTheAllowanceAndItsNetAmountAndTheLedgerRow)
{
    SetOrdning("33088566");
    CFratraedelsesferie ferie(&m_db, m_settings);
    const auto resultat = ferie.Run(m_periode, "33088566", 2018, 100000.0, 12.5);
    ASSERT_EQ(resultat.udfald, Udfald::Linjer);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].kode, 1);
    // No earned days are stored for 2018 and none are needed: under the old act the allowance is
    // the full 12.5 % of 100,000.
    EXPECT_DOUBLE_EQ(lines[0].total, 12500.0);
    EXPECT_EQ(lines[0].text, "Feriegodtgørelse for 2018 (12,50% af 100.000,00)");
    EXPECT_TRUE(lines[0].bKunTotal && lines[0].bAmbi && !lines[0].bPens);
    // A deduction after tax takes the net amount out again, so the payout is unchanged: 12,500 -
    // 1,000 - 4,370 - 7,130 = 0.
    EXPECT_EQ(lines[1].kode, 4);
    // What is withheld with the allowance less what is withheld without it is the part that the
    // allowance itself causes.
    const double ekstra = Traek({lines[0]}) - Traek({});
    EXPECT_GT(ekstra, 0.0);
    EXPECT_NEAR(lines[1].total, 12500.0 - ekstra, 0.005);
    // The allowance's AM contribution, 8 % = 1,000, and the tax on the rest, 38 % of
    // 11,500 = 4,370, come off it.
    EXPECT_DOUBLE_EQ(lines[1].total, 7130.0);
    EXPECT_NE(resultat.besked.find("Der er oprettet et tillæg og et fradrag."), std::string::npos);

    CFerieregnskabArray rows;
    EXPECT_TRUE(CFerieregnskabTabel(&m_db).SelectAar(m_periode.cpr_nr, m_periode.se_nr, 2018, rows));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_DOUBLE_EQ(rows[0].godtg, lines[1].total);
}

TEST_F(FratraedelsesferieTest, NewActYearScalesByDaysLeftAndASecondRunReplacesTheFirst)
{
    SetOrdning("33088566");
    Earn2021Take15Days();

    CFratraedelsesferie ferie(&m_db, m_settings);
    // The second pass finds the lines and the write-down of the first. The counts of two below
    // would grow if Run added to them instead of replacing them.
    for (int run = 0; run < 2; ++run)
    {
        SCOPED_TRACE(run);
        const auto resultat = ferie.Run(m_periode, "33088566", 2021, 100000.0, 12.5);
        ASSERT_EQ(resultat.udfald, Udfald::Linjer);
        const auto lines = Lines();
        ASSERT_EQ(lines.size(), 2u);
        // 12.5 % of 100,000 is 12,500 for 25 days; 25 - 15 = 10 days are left, and 12,500 x 10 /
        // 25 = 5,000.
        EXPECT_DOUBLE_EQ(lines[0].total, 5000.0);
        EXPECT_EQ(lines[0].text, "Feriegodtgørelse for 2021/22 (12,50% af 100.000,00, 10 dage)");
        EXPECT_EQ(lines[1].text, "Netto-feriegodtgørelse for 2021/22");
        // 5,000 less AM 400 and 38 % of 4,600 = 1,748.
        EXPECT_DOUBLE_EQ(lines[1].total, 2852.0);
        const auto rows = Nedskrivninger(2021);
        // The 15 days taken and the row written by Run, which comes second.
        ASSERT_EQ(rows.size(), 2u);
        // The net amount is written with a minus sign, unlike the positive amount stored for the
        // days taken.
        EXPECT_DOUBLE_EQ(rows[1].godtg, -lines[1].total);
        EXPECT_EQ(rows[1].memo, CFratraedelsesferie::kMemo);
    }
}

TEST_F(FratraedelsesferieTest, OwnHolidayCardSchemeWritesOnlyTheGrossWriteDown)
{
    SetOrdning("egen");
    CFratraedelsesferie ferie(&m_db, m_settings);
    m_messages.Expect("indefrysningsåret fra 1.9.2019 - 31.8.2020");
    // 9999 is the year value for the frozen period named in the message; Run stops there before
    // writing anything.
    EXPECT_EQ(ferie.Run(m_periode, "egen", 9999, 100000.0, 12.5).udfald, Udfald::Stoppet);
    EXPECT_TRUE(Nedskrivninger(9999).empty());

    // From the first accrual year of the new act on: not taxed in the last pay, so no
    // lines, and the year is written down by the gross allowance.
    for (const int aar : {2020, 2021})
    {
        SCOPED_TRACE(aar);
        CFerieregnskabData optjent;
        optjent.cpr_nr = m_periode.cpr_nr;
        optjent.se_nr = m_periode.se_nr;
        optjent.aar = aar;
        // None of the 25 days are taken, so the allowance is not scaled and the write-down is the
        // whole 12,500.
        optjent.dage = 25.0;
        ASSERT_EQ(CFerieregnskabTabel(&m_db).WriteRow(optjent, true), 1);

        const auto resultat = ferie.Run(m_periode, "egen", aar, 100000.0, 12.5);
        EXPECT_EQ(resultat.udfald, Udfald::KunNedskrivning);
        EXPECT_TRUE(Lines().empty());
        const auto rows = Nedskrivninger(aar);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_DOUBLE_EQ(rows[0].godtg, -12500.0);
        EXPECT_TRUE(rows[0].brutto);
    }
}

TEST_F(FratraedelsesferieTest, ABalanceThatCannotBeReadWritesNothing)
{
    SetOrdning("33088566");
    Earn2021Take15Days();

    // Write-downs taken for none would pay the allowance of all 25 days.
    const struct
    {
        const char* statement;
        int code;
        const char* cause;
    } cases[] = {
        {"from Ferienedskriv", SQLITE_IOERR, "Disken med databasen meldte en fejl."},
        {"from Ferieregnskab", SQLITE_CORRUPT, "Databasefilen er beskadiget."},
        {"from MedarbejdereExtra", SQLITE_IOERR, "Disken med databasen meldte en fejl."},
    };
    for (const auto& [statement, code, cause] : cases)
    {
        SCOPED_TRACE(statement);
        CFratraedelsesferie ferie(&m_db, m_settings);
        // Messages pile up over the cases, so the number before the call is kept to check that
        // each failure is told exactly once.
        const std::size_t shown = m_messages.Shown().size();
        m_messages.Expect("Feriegodtgørelsen kunne ikke beregnes, da ferieregnskabet ikke kunne "
                          "læses. Intet er ændret.\n\nÅrsag:\n" +
                          std::string(cause));
        {
            // The planned failure ends with this block; the checks after it read the same tables
            // and need them to work again.
            platform::db::CPlannedStepFailure fejl({statement, m_periode.cpr_nr, code});
            EXPECT_EQ(ferie.Run(m_periode, "33088566", 2021, 100000.0, 12.5).udfald,
                      Udfald::Fejl);
        }
        EXPECT_TRUE(m_messages.AllShown());
        EXPECT_EQ(m_messages.Shown().size(), shown + 1);
        EXPECT_TRUE(Lines().empty());
        // Only the row of the 15 days taken, stored before the loop, is left.
        EXPECT_EQ(Nedskrivninger(2021).size(), 1u);
    }
}

TEST_F(FratraedelsesferieTest, NoDaysLeftWritesNothing)
{
    SetOrdning("33088566");
    CFratraedelsesferie ferie(&m_db, m_settings);
    m_messages.Expect("Da rest-feriedage er 0 eller negativ");
    // Nothing is earned for 2021, so 0 days are left. The reads succeed, which makes the outcome
    // Stoppet and not Fejl.
    EXPECT_EQ(ferie.Run(m_periode, "33088566", 2021, 100000.0, 12.5).udfald, Udfald::Stoppet);
    EXPECT_TRUE(Lines().empty());
}

} // namespace
