/*
 * Runs the holiday card calculation and its table against a test database. The tests write pay
 * rows, ledger rows, allowance lines and a scheme through the table classes, then let the
 * calculator read them back for one person, employer and year. The calculator needs its key before
 * Load or Compute. The expected figures are worked out by hand from the rows each test writes, so
 * a change in a row means a change in the figures below it.
 */
#include "holiday/CEFeriekortBeregner.h"
#include "platform/db/Aendring.h"
#include "holiday/CEFeriekortTabel.h"

#include "holiday/CFerieregnskabTabel.h"

#include "data/CSettings.h"
#include "employees/CTillaegFradragTabel.h"

#include "data/CMedarbejdereExtraData.h"
#include "data/CMedarbejdereExtraTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "data/MedarbejdereTestSupport.h"

#include "platform/db/CDaoTableDef.h"

#include <gtest/gtest.h>

using platform::CDateTime;
using testsupport::kCpr;
using testsupport::kSeA;

namespace
{

// Holds one table object per table the calculation reads, all on the same m_db, so what a test
// writes through them is what the calculator finds.
class EFeriekortTest : public testsupport::DatabaseTest
{
protected:
    EFeriekortTest()
        : m_kort(&m_db), m_medarbejdere(&m_db), m_extra(&m_db), m_tillaeg(&m_db),
          m_regnskab(&m_db)
    {
        m_kort.CreateTable();
        m_medarbejdere.CreateTable();
        m_extra.CreateTable();
        m_tillaeg.CreateTable();
        m_regnskab.CreateTable();
        m_settings.SetDefaults();
    }

    // Has to succeed on an empty table and again over the row it made, since one test switches
    // scheme halfway. A failing ASSERT_TRUE only leaves this helper; the calling test goes on.
    void SetOrdning(const std::string& kode)
    {
        CMedarbejdereExtraData extra;
        extra.cpr_nr = kCpr;
        extra.se_nr = kSeA;
        extra.feriepengeUdbetaler = kode;
        ASSERT_TRUE(m_extra.Save(extra, false));
    }

    // The line runs from the first of the month slut falls in, so 30 June 2019 gives a line from 1
    // June. The year of slut is what the tests vary.
    void AddLine(int kode, const std::string& text, double total, const CDateTime& slut)
    {
        CTillaegFradragData line;
        line.kode = kode;
        line.cpr_nr = kCpr;
        line.se_nr = kSeA;
        line.startdato = CDateTime(slut.GetYear(), slut.GetMonth(), 1);
        line.slutdato = slut;
        line.text = text;
        line.total = total;
        ASSERT_TRUE(m_tillaeg.WriteRow(line, true));
    }

    // Builds a new calculator for each call, so rows added since the last call are read. EXPECT is
    // used because ASSERT cannot stand in a function that returns a value.
    CEFeriekortData Compute(int aar)
    {
        CEFeriekortBeregner beregner(&m_db, m_settings);
        beregner.SetKey(kCpr, kSeA, aar);
        CEFeriekortData card;
        // A card not stored yet is only keyed; none is stored here.
        EXPECT_FALSE(beregner.Load(card));
        EXPECT_FALSE(beregner.Laesefejl());
        beregner.Compute(card);
        return card;
    }

    CEFeriekortTabel m_kort;
    CMedarbejdereTabel m_medarbejdere;
    CMedarbejdereExtraTabel m_extra;
    CTillaegFradragTabel m_tillaeg;
    CFerieregnskabTabel m_regnskab;
    CSettings m_settings;
};

TEST_F(EFeriekortTest, TableHasTwentyColumnsAndSavesOnlyExistingRowsOnUpdate)
{
    platform::db::CDaoTableDef def(&m_db.GetDatabase());
    def.Open("EFeriekort");
    ASSERT_EQ(def.GetFieldCount(), 20);
    EXPECT_EQ(def.GetFieldInfo(4).name, "Ferieberettiget_loen_beloeb");
    EXPECT_EQ(def.GetFieldInfo(19).name, "Netto_til_ferie_ialt_beloeb");
    ASSERT_EQ(def.GetIndexCount(), 2);
    EXPECT_EQ(def.GetIndexInfo(0).name, "autoid");
    EXPECT_EQ(def.GetIndexInfo(1).name, "se_cpr");

    CEFeriekortData card;
    card.cpr_nr = kCpr;
    card.se_nr = kSeA;
    card.aar = 2018;
    card.id = 77;
    card.Feriedage_ialt = 25;
    ASSERT_TRUE(m_kort.Save(card, true));
    CEFeriekortData found;
    ASSERT_TRUE(m_kort.Find(kCpr, kSeA, 2018, found));
    // Find goes by person, employer and year; the 77 set before the insert is not the id the row
    // was given.
    EXPECT_NE(found.id, 77);
    EXPECT_EQ(found.Feriedage_ialt, 25.0);
    EXPECT_FALSE(m_kort.Find(kCpr, kSeA, 2017, found));

    found.Netto_feriepenge_beloeb = 1000;
    EXPECT_TRUE(m_kort.Save(found, false));
    {
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        m_db.GetDatabase().Execute("delete from EFeriekort");
    }
    // With the row gone, an update must fail and leave the table empty rather than insert the card
    // again.
    EXPECT_FALSE(m_kort.Save(found, false));
    EXPECT_EQ(testsupport::CountRows(m_db, "EFeriekort"), 0);
    // Clear empties the amounts but leaves the key, here the year 2018.
    found.Clear();
    EXPECT_EQ(found.Netto_feriepenge_beloeb, 0.0);
    EXPECT_EQ(found.aar, 2018);
}

TEST_F(EFeriekortTest, AcfCardFromLedgerPayRowsAndAllowanceLine)
{
    SetOrdning("acf");
    CFerieregnskabData ledger;
    ledger.cpr_nr = kCpr;
    ledger.se_nr = kSeA;
    ledger.aar = 2018;
    ledger.godtg = 9000;
    ledger.dage = 0;
    ASSERT_EQ(m_regnskab.WriteRow(ledger, true), 1);
    CMedarbejderData m = testsupport::MakeMedarbejder(kSeA, kCpr, false, CDateTime(2018, 12, 31));
    m.brugdisp = false;
    m.egen_ferie_pct = 15;
    m.feriepenge_til_dato_sidste_periode = 1500;
    m.bogf_ambi_ferie = 120;
    m.bogf_ferie_a_skat = 300;
    // Taxed S&H and free choice saved: a surplus of 200,00 + 50,00 paid with the holiday.
    m.sh_beskat = 200;
    m.fv_beskat = 50;
    ASSERT_TRUE(m_medarbejdere.Save(m, true));

    CEFeriekortData card = Compute(2018);
    // The ledger gives no days: the newest pay row's whole year does (12 × 2,08).
    EXPECT_NEAR(card.Feriedage_ialt, 24.96, 1e-9);
    // 9.000 comes from the ledger and 9.250 adds the surplus of 250. The entitled pay is 1.500 /
    // 15 % = 10.000, and the tax basis is 9.000 + 120 + 300 = 9.420.
    EXPECT_EQ(card.Netto_feriepenge_beloeb, 9000.0);
    EXPECT_EQ(card.SH_Fritvalgoverskud_netto_beloeb, 250.0);
    EXPECT_EQ(card.Netto_til_ferie_ialt_beloeb, 9250.0);
    EXPECT_EQ(card.Feriegodtgoerelse_procent, 15.0);
    EXPECT_DOUBLE_EQ(card.Ferieberettiget_loen_beloeb, 10000.0);
    EXPECT_DOUBLE_EQ(card.Skattegrundlag_Feriegodtgoerelse_beloeb, 9420.0);

    // A gross allowance line dated a year after, with its figures in the parenthesis.
    AddLine(1, "Feriegodtgørelse for 2018 (12,5% af 123.456,78, 25 dage)", 15432.10,
            CDateTime(2019, 6, 30));
    // Dated two years after the card's year. Its 99 % must not reach the card, although its text
    // also names 2018.
    AddLine(1, "Feriegodtgørelse for 2018 (99% af 1,00)", 1, CDateTime(2020, 6, 30));
    card = Compute(2018);
    // The line's 12,5 % replaces the 15 % of the pay row, and its 123.456,78 the calculated
    // 10.000. The daily amount is divided by the 24,96 days found before, not by the 25 in the
    // text: 15.432,10 / 24,96 = 618,27.
    EXPECT_EQ(card.Feriegodtgoerelse_procent, 12.5);
    EXPECT_DOUBLE_EQ(card.Ferieberettiget_loen_beloeb, 123456.78);
    EXPECT_DOUBLE_EQ(card.Feriegodtgoerelse_ialt_beloeb, 15432.10);
    EXPECT_DOUBLE_EQ(card.Feriepenge_pr_dag_beloeb, RoundBeloeb(15432.10 / 24.96));

    // Any other scheme, "ACF" in capitals included, keeps only the surplus amounts.
    SetOrdning("ACF");
    card = Compute(2018);
    EXPECT_EQ(card.Netto_feriepenge_beloeb, 0.0);
    EXPECT_EQ(card.Feriedage_ialt, 0.0);
    EXPECT_EQ(card.Feriepenge_pr_dag_beloeb, 0.0);
    EXPECT_EQ(card.Netto_til_ferie_ialt_beloeb, 250.0);
}

TEST_F(EFeriekortTest, ZeroPercentagesGiveNoEntitledPayAndAWarning)
{
    SetOrdning("acf");
    m_settings.feriepenge_pct = 0;
    CMedarbejderData m = testsupport::MakeMedarbejder(kSeA, kCpr, false, CDateTime(2018, 6, 30));
    m.brugdisp = false;
    m.feriepenge_til_dato_sidste_periode = 1500;
    ASSERT_TRUE(m_medarbejdere.Save(m, true));
    CEFeriekortBeregner beregner(&m_db, m_settings);
    beregner.SetKey(kCpr, kSeA, 2018);
    CEFeriekortData card;
    // Has to be announced before Compute, which shows the message. With no percentage to divide
    // the 1.500 by, Compute returns false and leaves the entitled pay at 0.
    m_messages.Expect("Feriepengeprocenten er 0");
    EXPECT_FALSE(beregner.Compute(card));
    EXPECT_EQ(card.Ferieberettiget_loen_beloeb, 0.0);
    EXPECT_EQ(card.Feriepenge_pr_dag_beloeb, 0.0);

    // A new card is saved and loaded back with its id.
    EXPECT_FALSE(beregner.Load(card));
    ASSERT_TRUE(beregner.Save(card, true));
    EXPECT_TRUE(beregner.Load(card));
    EXPECT_GT(card.id, 0);
}

} // namespace
