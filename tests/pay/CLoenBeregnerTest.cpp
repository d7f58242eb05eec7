#include "pay/CLoenBeregner.h"

#include "app/Tabelregistrering.h"
#include "data/CSettings.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereExtraTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "data/MedarbejdereTestSupport.h"
#include "employees/CAnsatListe.h"
#include "employees/CLoenRegler.h"
#include "employees/CTillaegFradragData.h"
#include "employees/CTillaegFradragTabel.h"
#include "pay/LoenAdvarsler.h"

#include "platform/Clock.h"
#include "platform/db/CDaoRecordset.h"
#include "platform/db/StepFailure.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

using platform::CDateTime;

namespace
{

using Flag = bool CTillaegFradragData::*;

CTillaegFradragData Linje(int kode, double total, std::initializer_list<Flag> flags = {})
{
    CTillaegFradragData linje;
    linje.kode = kode;
    linje.cpr_nr = testsupport::kCpr;
    linje.se_nr = testsupport::kSeA;
    linje.total = total;
    for (Flag flag : flags)
        linje.*flag = true;
    return linje;
}

/// The three pension schemes, which share their rules.
struct Ordning
{
    using D = CMedarbejderData;
    const char* name;
    double D::*egenPct;
    double D::*firmaPct;
    double D::*firmaBeloeb;
    double D::*egen;
    double D::*firma;
    double D::*ialt;
};
const Ordning kOrdninger[] = {
    {"capital pension", &CMedarbejderData::kapital_egen_pct,
     &CMedarbejderData::kapital_firma_pct, &CMedarbejderData::kapital_firma_beloeb,
     &CMedarbejderData::kapital_egen, &CMedarbejderData::kapital_firma,
     &CMedarbejderData::kapitalpension},
    {"labour-market pension", &CMedarbejderData::amp_egen_pct, &CMedarbejderData::amp_firma_pct,
     &CMedarbejderData::amp_firma_beloeb, &CMedarbejderData::amp_egen,
     &CMedarbejderData::amp_firma, &CMedarbejderData::amp},
    {"other pension", &CMedarbejderData::pens_egen_pct, &CMedarbejderData::pens_firma_pct,
     &CMedarbejderData::pens_firma_beloeb, &CMedarbejderData::pens_egen,
     &CMedarbejderData::pens_firma, &CMedarbejderData::pens},
};

class LoenBeregnerTest : public testsupport::DatabaseTest
{
protected:
    LoenBeregnerTest()
    {
        // As at start-up: the operations on an employee's period walk the table register.
        app::RegistrerTabeller();
        m_settings.amb_pct = 8.0;
        m_settings.feriepenge_pct = 12.5;
        m_settings.sh_pct = 3.5;
        m_settings.sats_f_20 = 3.81;
        m_settings.sats_e_20 = 2.23;
        m_settings.sats_EU = 0.63;
        m_settings.sats_f_20_gl = 3.0;
        m_settings.sats_e_20_gl = 2.0;
        m_settings.sats_EU_gl = 0.5;
        m_settings.satser_fra = CDateTime(2020, 1, 1);
        m_settings.atp_fra = CDateTime(2020, 1, 1);
        m_settings.atp_satser[kAtpA] = {99, 66, 33, 11, 46, 31, 15, 5, 23, 15, 8, 3, 0.6};
        m_settings.atp_satser[kAtpB] = {50, 40, 30, 20, 25, 20, 15, 10, 12, 10, 8, 6, 0.3};
        m_settings.atp_satser_gl[kAtpA] = {90, 60, 30, 10, 45, 30, 14, 4, 22, 14, 7, 2, 0.5};
    }

    /// A monthly-paid employee in January 2024: 30,000 kr fixed pay, 160.33 ATP hours,
    /// tax card 38 % with a monthly deduction of 4,000 kr.
    static CMedarbejderData Medarbejder()
    {
        CMedarbejderData m;
        m.cpr_nr = testsupport::kCpr;
        m.se_nr = testsupport::kSeA;
        m.nyeste = true;
        m.startdato = CDateTime(2024, 1, 1);
        m.slutdato = CDateTime(2024, 1, 31);
        m.dispdato = CDateTime(2024, 1, 31);
        m.afloen_periode = 0;
        m.afloen_form = 0;
        m.atp_beret = true;
        m.mp_beret = 1;
        m.atp_aud_timer = 160.33;
        m.fast_lon = 30000;
        m.traekprocent = 38;
        m.md_fradrag = 4000;
        m.antal_md_fradrag = 1;
        m.indkomsttype = 0;
        return m;
    }

    void Beregn(CMedarbejderData& m, const std::vector<CTillaegFradragData>& linjer = {})
    {
        EXPECT_TRUE(m_beregner.Compute(m, &linjer, nullptr));
    }

    void SetExtra(const std::string& udbetaler, int storeBededag = 0, double grundlag = 0)
    {
        CMedarbejdereExtraTabel tabel(&m_db);
        CMedarbejdereExtraData extra;
        extra.cpr_nr = testsupport::kCpr;
        extra.se_nr = testsupport::kSeA;
        extra.feriepengeUdbetaler = udbetaler;
        extra.storeBededag = storeBededag;
        extra.stBedGrundlag = grundlag;
        ASSERT_TRUE(tabel.Save(extra, false));
    }

    CSettings m_settings;
    CTillaegFradragTabel m_tfTabel{&m_db};
    CLoenBeregner m_beregner{&m_tfTabel, &m_db, m_settings};
};

TEST_F(LoenBeregnerTest, ASkatByTaxCardAndIncomeType)
{
    struct Case
    {
        const char* name;
        int indkomsttype;
        double traekprocent;
        int hoejtraek;
        std::uint8_t antalMd;
        double frikort;
        double ambi, traekgrundlag, aSkat, frikortRest, udbetaling;
    };
    // Pay 30,000 less ATP 99 gives A-income 29,901 and AM contribution 2,392 (8 %).
    const Case cases[] = {
        {"main card", 0, 38, 0, 1, 0, 2392, 23500, 8930, 0, 18579},
        {"secondary card", 0, 38, 0, 0, 0, 2392, 27500, 10450, 0, 17059},
        {"extra withholding", 0, 38, 2, 1, 0, 2392, 23500, 9400, 0, 18109},
        {"allowance used up", 0, 60, 0, 0, 10000, 2392, 17500, 10500, 0, 17009},
        {"allowance left", 0, 60, 0, 0, 40000, 2392, 0, 0, 12491, 27509},
        {"A-tax free", 1, 38, 0, 1, 500, 0, 25901, 0, 500, 29901},
        {"AM free", 2, 38, 0, 1, 0, 0, 25900, 9842, 0, 20059},
        {"AM and A-tax free", 3, 38, 0, 1, 0, 0, 25901, 0, 0, 29901},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CMedarbejderData m = Medarbejder();
        m.indkomsttype = c.indkomsttype;
        m.traekprocent = c.traekprocent;
        m.hoejtraekpct = c.hoejtraek;
        m.antal_md_fradrag = c.antalMd;
        m.frikort_rest_sidste_periode = c.frikort;
        Beregn(m);
        EXPECT_DOUBLE_EQ(m.atp, 99);
        EXPECT_DOUBLE_EQ(m.a_indkomst, 29901);
        EXPECT_DOUBLE_EQ(m.ambi, c.ambi);
        EXPECT_DOUBLE_EQ(m.traekgrundlag, c.traekgrundlag);
        EXPECT_DOUBLE_EQ(m.a_skat, c.aSkat);
        EXPECT_DOUBLE_EQ(m.frikort_rest, c.frikortRest);
        EXPECT_DOUBLE_EQ(m.udbetaling, c.udbetaling);
        EXPECT_DOUBLE_EQ(m.a_skat_til_dato, c.aSkat);
    }
}

TEST_F(LoenBeregnerTest, ASkatRoundsTheBaseToTensAndTheTaxUp)
{
    struct Case
    {
        double pay, pct, traekgrundlag, aSkat;
    };
    // (B x p) x 0.01: 1000 x 37.7 x 0.01 is exactly 377, the other grouping would give 378.
    const Case cases[] = {{12345.67, 38, 12340, 4690}, {1000, 37.7, 1000, 377},
                          {1009.99, 41, 1000, 410}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pay);
        CMedarbejderData m = Medarbejder();
        m.indkomsttype = 2;
        m.atp_beret = false;
        m.antal_md_fradrag = 0;
        m.fast_lon = c.pay;
        m.traekprocent = c.pct;
        Beregn(m);
        EXPECT_DOUBLE_EQ(m.traekgrundlag, c.traekgrundlag);
        EXPECT_DOUBLE_EQ(m.a_skat, c.aSkat);
    }
}

TEST_F(LoenBeregnerTest, ASkatDeductionForEveryPeriodTypeAndMixedCounts)
{
    // Each card amount differs from the others and from any multiple of them that a case
    // uses, so a count multiplied by another period's amount changes the result.
    struct Case
    {
        const char* name;
        int afloenPeriode;
        std::uint8_t md, fjorten, uge, dag;
        double grundfradrag, traekgrundlag, aSkat;
    };
    // A-income 30,000 (no ATP, no AM contribution); tax base = 30,000 - deduction, in whole
    // tens; A-tax = ceil(base x 38 x 0.01).
    const Case cases[] = {
        // 30,000 - 4,321.40 = 25,678.60 -> 25,670; x 0.38 = 9,754.60 -> 9,755.
        {"month", 0, 1, 0, 0, 0, 4321.40, 25670, 9755},
        // 30,000 - 1,987.30 = 28,012.70 -> 28,010; x 0.38 = 10,643.80 -> 10,644.
        {"14 days", 1, 0, 1, 0, 0, 1987.30, 28010, 10644},
        // 30,000 - 993.70 = 29,006.30 -> 29,000; x 0.38 = 11,020.
        {"week", 2, 0, 0, 1, 0, 993.70, 29000, 11020},
        // 30,000 - 142.90 = 29,857.10 -> 29,850; x 0.38 = 11,343.
        {"day", 3, 0, 0, 0, 1, 142.90, 29850, 11343},
        // 2 x 1,987.30 = 3,974.60; 30,000 - 3,974.60 = 26,025.40 -> 26,020 -> 9,887.60 -> 9,888.
        {"two 14-day", 1, 0, 2, 0, 0, 3974.60, 26020, 9888},
        // 2 x 993.70 + 3 x 142.90 = 1,987.40 + 428.70 = 2,416.10; 27,583.90 -> 27,580;
        // x 0.38 = 10,480.40 -> 10,481.
        {"weeks and days", 2, 0, 0, 2, 3, 2416.10, 27580, 10481},
        // 4,321.40 + 1,987.30 + 993.70 + 142.90 = 7,445.30; 22,554.70 -> 22,550 -> 8,569.
        {"one of each", 0, 1, 1, 1, 1, 7445.30, 22550, 8569},
        // 5 x 142.90 = 714.50; 29,285.50 -> 29,280; x 0.38 = 11,126.40 -> 11,127.
        {"five days", 3, 0, 0, 0, 5, 714.50, 29280, 11127},
        // No count: the whole income is taxed; 30,000 x 0.38 = 11,400.
        {"no deduction", 0, 0, 0, 0, 0, 0, 30000, 11400},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CMedarbejderData m = Medarbejder();
        m.indkomsttype = 2;
        m.atp_beret = false;
        m.afloen_periode = c.afloenPeriode;
        m.md_fradrag = 4321.40;
        m._14dage_fradrag = 1987.30;
        m.uge_fradrag = 993.70;
        m.dag_fradrag = 142.90;
        m.antal_md_fradrag = c.md;
        m.antal_14dage_fradrag = c.fjorten;
        m.antal_uge_fradrag = c.uge;
        m.antal_dag_fradrag = c.dag;
        Beregn(m);
        EXPECT_DOUBLE_EQ(m.a_indkomst, 30000);
        EXPECT_NEAR(m.grundfradrag, c.grundfradrag, 0.001);
        EXPECT_DOUBLE_EQ(m.traekgrundlag, c.traekgrundlag);
        EXPECT_DOUBLE_EQ(m.a_skat, c.aSkat);
        EXPECT_DOUBLE_EQ(m.udbetaling, 30000 - c.aSkat);
    }
}

TEST_F(LoenBeregnerTest, RoundingOnBothSidesOfEveryBoundary)
{
    // AM contribution and SP half up to whole kroner, the tax base down to whole tens and
    // the A-tax up to whole kroner: each boundary with a case just below and one on it or
    // just above. No ATP, so the AM base is the pay.
    struct Case
    {
        const char* name;
        int indkomsttype;
        CDateTime start, slut;
        double pay, pct;
        double ambi, mp, traekgrundlag, aSkat;
    };
    const CDateTime jan(2024, 1, 1), jan31(2024, 1, 31);
    // SP is paid in periods before June 2004.
    const CDateTime jan04(2004, 1, 1), jan04end(2004, 1, 31);
    const Case cases[] = {
        // 8 % of 10,006.24 = 800.4992 -> 800; of 10,006.25 = 800.50 -> 801; of 10,006.38 =
        // 800.5104 -> 801. Tax base 10,006.24 - 800 = 9,206.24 -> 9,200, x 0.38 = 3,496.
        {"AM below a half", 0, jan, jan31, 10006.24, 38, 800, 0, 9200, 3496},
        // 10,006.25 - 801 = 9,205.25 -> 9,200.
        {"AM at a half", 0, jan, jan31, 10006.25, 38, 801, 0, 9200, 3496},
        {"AM above a half", 0, jan, jan31, 10006.38, 38, 801, 0, 9200, 3496},
        // AM 803.9992 -> 804 for 10,049.99: SP 1 % = 100.4999 -> 100; for 10,050.00:
        // AM 804, SP 100.50 -> 101. Tax bases 10,049.99 - 804 - 100 = 9,145.99 -> 9,140 and
        // 10,050 - 804 - 101 = 9,145 -> 9,140; x 0.38 = 3,473.20 -> 3,474.
        {"SP below a half", 0, jan04, jan04end, 10049.99, 38, 804, 100, 9140, 3474},
        {"SP at a half", 0, jan04, jan04end, 10050.00, 38, 804, 101, 9140, 3474},
        // Without AM contribution: 10,009.99 -> 10,000 and 10,010.00 -> 10,010; 10,000 x 38 %
        // is exactly 3,800 and stays; 10,010 x 38 % = 3,803.80 -> 3,804.
        {"tens below", 2, jan, jan31, 10009.99, 38, 0, 0, 10000, 3800},
        {"tens on", 2, jan, jan31, 10010.00, 38, 0, 0, 10010, 3804},
        // 10,000 x 38.01 % = 3,801 exactly; 10,000 x 38.011 % = 3,801.10 -> 3,802.
        {"whole tax", 2, jan, jan31, 10000, 38.01, 0, 0, 10000, 3801},
        {"tax just above", 2, jan, jan31, 10000, 38.011, 0, 0, 10000, 3802},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CMedarbejderData m = Medarbejder();
        m.indkomsttype = c.indkomsttype;
        m.startdato = c.start;
        m.slutdato = c.slut;
        m.dispdato = c.slut;
        m.atp_beret = false;
        m.antal_md_fradrag = 0;
        m.fast_lon = c.pay;
        m.traekprocent = c.pct;
        Beregn(m);
        EXPECT_DOUBLE_EQ(m.ambi, c.ambi);
        EXPECT_DOUBLE_EQ(m.mp, c.mp);
        EXPECT_DOUBLE_EQ(m.traekgrundlag, c.traekgrundlag);
        EXPECT_DOUBLE_EQ(m.a_skat, c.aSkat);
    }
}

TEST_F(LoenBeregnerTest, AmBidragTakesTheBoardFeeAndLeavesOutNonAmAdditionsAndDailyBenefits)
{
    CMedarbejderData m = Medarbejder();
    m.dagpenge = 1000;
    m.bestyr = 1500;
    Beregn(m, {Linje(1, 2000, {&CTillaegFradragData::bPens}),
               Linje(1, 1000, {&CTillaegFradragData::bAmbi}), Linje(2, 500)});
    EXPECT_DOUBLE_EQ(m.ferie_lon, 33500);
    EXPECT_DOUBLE_EQ(m.ejambi, 3000);
    // 33,500 + 1,500 board fee - 1,000 daily benefits - 99 ATP - 2,000 = 31,901;
    // 8 % = 2,552.08.
    EXPECT_DOUBLE_EQ(m.ambi, 2552);
    EXPECT_DOUBLE_EQ(m.ambi_til_dato, 2552);
}

TEST_F(LoenBeregnerTest, AtpByBandRateSetAndDate)
{
    struct Case
    {
        int periode;
        double timer;
        int atpsats;
        bool beret;
        CDateTime start;
        double atp;
    };
    const CDateTime jan(2024, 1, 1);
    const Case cases[] = {
        {0, 117, 0, true, jan, 99},   {0, 116.5, 0, true, jan, 66},
        {0, 39, 0, true, jan, 33},    {0, 38.99, 0, true, jan, 11},
        {1, 54, 0, true, jan, 46},    {1, 17, 0, true, jan, 5},
        {2, 27, 0, true, jan, 23},    {2, 9, 0, true, jan, 8},
        {3, 10, 0, true, jan, 6},     {3, 500, 0, true, jan, 99},
        {0, 117, 1, true, jan, 50},   {0, 117, 7, true, jan, 99},
        {0, 117, 0, false, jan, 0},   {0, 117, 0, true, CDateTime(2019, 12, 1), 90},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.periode << " " << c.timer << " " << c.atpsats);
        CMedarbejderData m = Medarbejder();
        m.afloen_periode = c.periode;
        m.atp_aud_timer = c.timer;
        m.atpsats = c.atpsats;
        m.atp_beret = c.beret;
        m.startdato = c.start;
        Beregn(m);
        EXPECT_DOUBLE_EQ(m.atp, c.atp);
    }
}

TEST_F(LoenBeregnerTest, AtpOfEveryPayPeriodAtEveryBandLimit)
{
    // Thirteen different amounts, new and old, so that a band taken for another, a limit
    // moved or the old set taken for the new one gives another amount.
    m_settings.atp_satser[kAtpC] = {101, 102, 103, 104, 54.4, 36.3, 18.2, 4.1,
                                    27.7, 18.8, 9.9, 2.6, 0.7};
    m_settings.atp_satser_gl[kAtpC] = {201, 202, 203, 204, 54.3, 36.2, 18.1, 4.2,
                                       27.6, 18.7, 9.8, 2.5, 0.8};
    struct Case
    {
        int periode;
        double timer;
        bool gamle;
        double atp;
    };
    const Case cases[] = {
        // A month: at least 117, 78 and 39 hours, and below 39.
        {0, 160, false, 101},   {0, 117, false, 101},   {0, 116.99, false, 102},
        {0, 78, false, 102},    {0, 77.99, false, 103}, {0, 39, false, 103},
        {0, 38.99, false, 104}, {0, 0, false, 104},
        // 14 days: at least 54, 36 and 18 hours, and below 18.
        {1, 80, false, 54.4},   {1, 54, false, 54.4},   {1, 53.99, false, 36.3},
        {1, 36, false, 36.3},   {1, 35.99, false, 18.2}, {1, 18, false, 18.2},
        {1, 17.99, false, 4.1}, {1, 0, false, 4.1},
        // A week: at least 27, 18 and 9 hours, and below 9.
        {2, 40, false, 27.7},   {2, 27, false, 27.7},   {2, 26.99, false, 18.8},
        {2, 18, false, 18.8},   {2, 17.99, false, 9.9}, {2, 9, false, 9.9},
        {2, 8.99, false, 2.6},  {2, 0, false, 2.6},
        // Before the rates' date the old set, band by band.
        {0, 117, true, 201},    {0, 78, true, 202},     {0, 39, true, 203},
        {0, 38.99, true, 204},  {1, 54, true, 54.3},    {1, 36, true, 36.2},    {1, 18, true, 18.1},
        {1, 17.99, true, 4.2},  {2, 27, true, 27.6},    {2, 18, true, 18.7},
        {2, 9, true, 9.8},      {2, 8.99, true, 2.5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.periode << " " << c.timer << " " << c.gamle);
        CMedarbejderData m = Medarbejder();
        m.afloen_periode = c.periode;
        m.atp_aud_timer = c.timer;
        m.atpsats = kAtpC;
        m.startdato = !c.gamle ? CDateTime(2024, 1, 1)
                      : c.periode == 0 ? CDateTime(2019, 12, 1)
                                       : CDateTime(2019, 12, 16);
        // December and January have 31 days.
        m.slutdato = m.startdato + platform::CDateTimeSpan(c.periode == 0   ? 30.0
                                                           : c.periode == 1 ? 13.0
                                                                            : 6.0);
        m.dispdato = m.slutdato;
        Beregn(m);
        EXPECT_DOUBLE_EQ(m.atp, c.atp);
    }
}

TEST_F(LoenBeregnerTest, AtpOfTheShippedRatesForFortnightlyAndWeeklyPay)
{
    // The dated rate sets the program ships, as start-up installs them.
    m_settings.satsRegister.Set(CSatsRegister::Leverede());
    struct Case
    {
        int periode;
        double timer;
        int atpsats;
        CDateTime start;
        double atp;
    };
    const CDateTime y2024(2024, 3, 4), y2023(2023, 3, 6);
    const Case cases[] = {
        {1, 54, kAtpA, y2024, 52.20},    {1, 53.5, kAtpA, y2024, 34.80},
        {1, 36, kAtpA, y2024, 34.80},    {1, 35.5, kAtpA, y2024, 17.40},
        {1, 18, kAtpA, y2024, 17.40},    {1, 17.5, kAtpA, y2024, 0},
        {2, 27, kAtpA, y2024, 26.10},    {2, 26.5, kAtpA, y2024, 17.40},
        {2, 18, kAtpA, y2024, 17.40},    {2, 17.5, kAtpA, y2024, 8.70},
        {2, 9, kAtpA, y2024, 8.70},      {2, 8.5, kAtpA, y2024, 0},
        {1, 36, kAtpC, y2024, 23.40},    {2, 9, kAtpD, y2024, 5},
        {1, 54, kAtpA, y2023, 49.80},    {1, 18, kAtpA, y2023, 16.60},
        {2, 18, kAtpA, y2023, 16.60},    {2, 9, kAtpA, y2023, 8.30},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.periode << " " << c.timer << " " << c.atpsats << " "
                                        << c.start.GetYear());
        CMedarbejderData m = Medarbejder();
        m.afloen_periode = c.periode;
        m.atp_aud_timer = c.timer;
        m.atpsats = c.atpsats;
        m.startdato = c.start;
        m.slutdato = c.start + platform::CDateTimeSpan(c.periode == 1 ? 13.0 : 6.0);
        m.dispdato = m.slutdato;
        Beregn(m);
        EXPECT_DOUBLE_EQ(m.atp, c.atp);
    }
}

TEST_F(LoenBeregnerTest, AtpHoursFromHoursAndLines)
{
    struct Case
    {
        const char* name;
        int periode;
        bool brugtimer;
        bool atpLinje;
        double antalTimer, indtastet, linjeAntal, timer, atp;
    };
    const Case cases[] = {
        // Summed hours: 100 pay hours + the ATP line's 17 = 117, the first monthly band.
        {"summed hours", 0, true, true, 100, 0, 17, 117, 99},
        // A line not marked for ATP (20 pieces) adds nothing: 100 hours stay in the band
        // from 78 hours (66); its count added they would be 120, the first band (99).
        {"line without ATP", 0, true, false, 100, 0, 20, 100, 66},
        // Typed hours stand as typed: the line's count does not add to them, so 20 weekly
        // hours stay in the band from 18 hours (15) at every calculation; with the count
        // added they would be 30, 40, 50 hours in the band from 27 (23).
        {"typed hours", 2, false, true, 0, 20, 10, 20, 15},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CMedarbejderData m = Medarbejder();
        m.afloen_periode = c.periode;
        if (c.periode == 2)
            m.slutdato = m.dispdato = CDateTime(2024, 1, 7);
        m.brugtimer = c.brugtimer;
        m.antal_timer = c.antalTimer;
        m.atp_aud_timer = c.indtastet;
        CTillaegFradragData overtid = Linje(1, 500);
        overtid.bATP = c.atpLinje;
        overtid.antal = c.linjeAntal;
        // The stored record is calculated again at every change and save: the hours must
        // not grow.
        for (int gang = 1; gang <= 3; ++gang)
        {
            SCOPED_TRACE(gang);
            Beregn(m, {overtid});
            EXPECT_DOUBLE_EQ(m.atp_aud_timer, c.timer);
            EXPECT_DOUBLE_EQ(m.lontimer, c.timer);
            EXPECT_DOUBLE_EQ(m.atp, c.atp);
        }
    }
}

TEST_F(LoenBeregnerTest, PensionOwnAndCompanyParts)
{
    // The three schemes share the rules: each case is run for each of them, so that a scheme
    // whose own part the AM base or the A-income leaves in shows.
    struct Case
    {
        double pay, dagpenge, egenPct, firmaPct, firmaBeloeb, stored, egen, firma, ambi;
    };
    // The AM base is the gross pay less daily benefits, ATP 99 and the own part, and the
    // contribution 8 % of it, half up.
    const Case cases[] = {
        // 3 % of 30,000.17 rounds to 900.01; the company's 6 % is twice that.
        // AM: 30,000.17 - 99 - 900.01 = 29,001.16; 8 % = 2,320.09.
        {30000.17, 0, 3, 6, 0, 0, 900.01, 1800.02, 2320},
        {30000.17, 0, 3, 6.5, 0, 0, 900.01, 1950.01, 2320},
        // AM: 30,000 - 99 = 29,901; 8 % = 2,392.08.
        {30000, 0, 0, 0, 1000.01, 1000.00, 0, 1000.00, 2392},
        {30000, 0, 0, 0, 1000.02, 1000.00, 0, 1000.02, 2392},
        // Daily benefits are in the gross pay (30,000) but not in the pension basis: 4 % and
        // 8 % of 26,000 are 1,040 and 2,080 (of 30,000 they would be 1,200 and 2,400).
        // AM: 30,000 - 4,000 - 99 - 1,040 = 24,861; 8 % = 1,988.88.
        {26000, 4000, 4, 8, 0, 0, 1040, 2080, 1989},
        // The own part is outside the AM base: 5 % of 30,000 = 1,500, company 10 % = 3,000.
        // AM: 30,000 - 99 - 1,500 = 28,401; 8 % = 2,272.08 (of 29,901 it would be 2,392).
        {30000, 0, 5, 10, 0, 0, 1500, 3000, 2272},
    };
    for (const Ordning& o : kOrdninger)
        for (const Case& c : cases)
        {
            SCOPED_TRACE(testing::Message() << o.name << " " << c.pay << " " << c.dagpenge
                                            << " " << c.firmaPct << " " << c.firmaBeloeb);
            CMedarbejderData m = Medarbejder();
            m.fast_lon = c.pay;
            m.dagpenge = c.dagpenge;
            m.*o.egenPct = c.egenPct;
            m.*o.firmaPct = c.firmaPct;
            m.*o.firmaBeloeb = c.firmaBeloeb;
            m.*o.firma = c.stored;
            Beregn(m);
            EXPECT_DOUBLE_EQ(m.*o.egen, c.egen);
            EXPECT_DOUBLE_EQ(m.*o.firma, c.firma);
            EXPECT_DOUBLE_EQ(m.*o.ialt, c.egen + c.firma);
            EXPECT_DOUBLE_EQ(m.ambi, c.ambi);
            EXPECT_DOUBLE_EQ(m.a_indkomst, RoundBeloeb(c.pay + c.dagpenge - 99 - c.egen));
        }
}

TEST_F(LoenBeregnerTest, AWholeMultipleOfTheOwnShareIsOneHoweverThePercentagesWereStored)
{
    // 1,23 % is three times 0,41 %: the company part is three times the rounded own part,
    // 3 x 1,65 = 4,95 of a basis of 403 (1,23 % of it would be 4,96). 0,41 stands in a
    // double as 0,41 or, computed, as 0,41000000000000003, whose quotient 2,999... must not
    // be cut to 2.
    for (const Ordning& o : kOrdninger)
        for (const double egenPct : {0.41, 41 * 0.01})
        {
            SCOPED_TRACE(testing::Message() << o.name << " " << egenPct);
            CMedarbejderData m = Medarbejder();
            m.fast_lon = 403;
            m.*o.egenPct = egenPct;
            m.*o.firmaPct = 1.23;
            Beregn(m);
            EXPECT_DOUBLE_EQ(m.*o.egen, 1.65);
            EXPECT_DOUBLE_EQ(m.*o.firma, 4.95);
        }
}

TEST_F(LoenBeregnerTest, PensionBasisLeavesOutNonPensionableAndHolidayPayWhenTheCompanySays)
{
    CMedarbejderData m = Medarbejder();
    m.pens_egen_pct = 10;
    m.ferie_af_fast = true;
    m.fribil = 5000;
    m.pension_af_fribil = false;
    Beregn(m, {Linje(1, 1000, {&CTillaegFradragData::bAmbi})});
    // 36,000 gross + 4,375 holiday pay (of the car too) - 5,000 car - 1,000 not pensionable.
    EXPECT_DOUBLE_EQ(m.pens_egen, 3437.5);

    CFirmaData firma;
    firma.se_nr = testsupport::kSeA;
    firma.navn = "Firma";
    firma.pensionAfFerie = false;
    EXPECT_EQ(CVirksomhedsdataTabel(&m_db).Write(firma, true), 1);
    Beregn(m, {Linje(1, 1000, {&CTillaegFradragData::bAmbi})});
    EXPECT_DOUBLE_EQ(m.pens_egen, 3000);
}

TEST_F(LoenBeregnerTest, PensionBasisBelowZeroGivesNoPension)
{
    // No pay but an addition of 1,000 that is not pensionable and a deduction before tax of
    // 1,000: the basis 0 - 1,000 counts as 0. Of -1,000 the own 5 % would be -50.00 and the
    // company's 10 % -100.00; on top of the pay, of -1,000 / 0.95 = -1,052.63, -52.63 and
    // -105.26.
    for (const Ordning& o : kOrdninger)
        for (bool oveni : {false, true})
        {
            if (oveni && o.egen != &CMedarbejderData::amp_egen)
                continue;
            SCOPED_TRACE(testing::Message() << o.name << (oveni ? " on top of the pay" : ""));
            CMedarbejderData m = Medarbejder();
            m.fast_lon = 0;
            m.bampplusegen = oveni;
            m.*o.egenPct = 5;
            m.*o.firmaPct = 10;
            Beregn(m, {Linje(1, 1000), Linje(2, 1000)});
            EXPECT_DOUBLE_EQ(m.ferie_lon, 0);
            EXPECT_DOUBLE_EQ(m.*o.egen, 0);
            EXPECT_DOUBLE_EQ(m.*o.firma, 0);
            EXPECT_DOUBLE_EQ(m.*o.ialt, 0);
        }
}

TEST_F(LoenBeregnerTest, HolidayPayAndItsBooking)
{
    struct Case
    {
        const char* name;
        bool afTime, afFritelefon;
        int afloenForm;
        double linjeFerie, feriepenge;
    };
    const Case cases[] = {
        // 12.5 % of 10,000 hourly pay, 1,000 on account and 300 free phone.
        {"hourly pay flag", true, true, 0, 0, 1412.5},
        // Without a pay flag neither the account nor the benefits count.
        {"only lines", false, true, 0, 2000, 250},
        {"director", true, true, 3, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CMedarbejderData m = Medarbejder();
        m.fast_lon = 0;
        m.antal_timer = 100;
        m.time_sats = 100;
        m.a_conto = 1000;
        m.multimedie = 300;
        m.ferie_af_time = c.afTime;
        m.ferie_af_fritelefon = c.afFritelefon;
        m.afloen_form = c.afloenForm;
        std::vector<CTillaegFradragData> linjer;
        if (c.linjeFerie != 0)
            linjer.push_back(Linje(1, c.linjeFerie, {&CTillaegFradragData::bFerie}));
        Beregn(m, linjer);
        EXPECT_DOUBLE_EQ(m.feriepenge, c.feriepenge);
        EXPECT_DOUBLE_EQ(m.bogf_optj_ferie, c.feriepenge);
    }

    // Booked for the fund: AM 113, then 38 % of 1,290 rounded up.
    CMedarbejderData m = Medarbejder();
    m.fast_lon = 0;
    m.antal_timer = 100;
    m.time_sats = 100;
    m.a_conto = 1000;
    m.multimedie = 300;
    m.ferie_af_time = true;
    m.ferie_af_fritelefon = true;
    Beregn(m);
    EXPECT_DOUBLE_EQ(m.bogf_ambi_ferie, 113);
    EXPECT_DOUBLE_EQ(m.bogf_ferie_a_skat, 491);
    EXPECT_DOUBLE_EQ(m.bogf_ferie, 808.5);
    EXPECT_DOUBLE_EQ(m.ambi_til_dato, m.ambi + 113);
}

TEST_F(LoenBeregnerTest, LinesBeforeTaxMoveTheHolidayAndShBasesTheirFlagsName)
{
    // 100 h x 100,00 = 10.000,00 hourly pay, 12.5 % holiday pay and 3.5 % S&H of it, and a
    // line of 1.000,00 flagged for the bases it names.
    using F = CTillaegFradragData;
    const struct
    {
        const char* name;
        int kode;
        std::initializer_list<Flag> flags;
        double feriepenge, sh;
    } cases[] = {
        // An addition (kode 1) raises both bases to 11.000,00: 1.375,00 and 385,00.
        {"addition", 1, {&F::bFerie, &F::bSH}, 1375, 385},
        // A deduction before tax (kode 2) lowers both to 9.000,00: 1.125,00 and 315,00.
        {"deduction before tax", 2, {&F::bFerie, &F::bSH}, 1125, 315},
        // Only the base its flag names: 1.125,00 and 3.5 % of 10.000,00 = 350,00.
        {"deduction for holiday pay only", 2, {&F::bFerie}, 1125, 350},
        // A deduction after tax (kode 4) moves neither: 1.250,00 and 350,00.
        {"deduction after tax", 4, {&F::bFerie, &F::bSH}, 1250, 350},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CMedarbejderData m = Medarbejder();
        m.fast_lon = 0;
        m.antal_timer = 100;
        m.time_sats = 100;
        m.ferie_af_time = true;
        m.sh_af_time = true;
        Beregn(m, {Linje(c.kode, 1000, c.flags)});
        EXPECT_DOUBLE_EQ(m.feriepenge, c.feriepenge);
        EXPECT_DOUBLE_EQ(m.sh, c.sh);
    }
}

TEST_F(LoenBeregnerTest, OwnHolidayAndShPercentagesEachServeTheirOwnAccrual)
{
    // The settings give 12.5 % holiday pay and 3.5 % S&H; each employee percentage that is
    // not 0 replaces only its own.
    struct Case
    {
        double egenFerie, egenSh, feriepenge, sh;
    };
    const Case cases[] = {
        {0, 0, 3750.06, 1050.02},
        // 10.2 % and 2.05 % of 30,000.50.
        {10.2, 0, 3060.05, 1050.02},
        {0, 2.05, 3750.06, 615.01},
        {11, 4.5, 3300.06, 1350.02},
        {4.5, 11, 1350.02, 3300.06},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.egenFerie << " " << c.egenSh);
        CMedarbejderData m = Medarbejder();
        m.fast_lon = 30000.50;
        m.ferie_af_fast = true;
        m.sh_af_fast = true;
        m.egen_ferie_pct = c.egenFerie;
        m.egen_sh_pct = c.egenSh;
        m.sh_til_dato_sidste_periode = 400;
        m.sh_til_pens_pct = 20;
        Beregn(m);
        EXPECT_DOUBLE_EQ(m.feriepenge, c.feriepenge);
        EXPECT_DOUBLE_EQ(m.bogf_optj_ferie, c.feriepenge);
        EXPECT_DOUBLE_EQ(m.sh, c.sh);
        // A fifth of the period's S&H goes to pension; the rest adds to the balance.
        EXPECT_DOUBLE_EQ(m.sh_til_pens_periode, RoundBeloeb(0.2 * c.sh));
        EXPECT_DOUBLE_EQ(m.sh_til_dato, RoundBeloeb(400 + c.sh - RoundBeloeb(0.2 * c.sh)));
    }
}

TEST_F(LoenBeregnerTest, OwnHolidayPayerIsNotWithheldFromSeptember2019)
{
    SetExtra("egen");
    struct Case
    {
        CDateTime slut;
        double bogfFerie;
    };
    // 3,750 holiday pay of 30,000: AM 300, and 38 % of 3,750 - 300 - the basic deduction
    // of 3.25 x 200 = 2,800 in 2019.
    const Case cases[] = {{CDateTime(2019, 8, 31), 2386}, {CDateTime(2019, 9, 1), 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.slut.Format("%d-%m-%Y"));
        CMedarbejderData m = Medarbejder();
        m.ferie_af_fast = true;
        m.dag_fradrag = 200;
        m.startdato = CDateTime(c.slut.GetYear(), c.slut.GetMonth(), 1);
        m.slutdato = c.slut;
        Beregn(m);
        EXPECT_DOUBLE_EQ(m.feriepenge, 3750);
        EXPECT_DOUBLE_EQ(m.bogf_optj_ferie, 3750);
        EXPECT_DOUBLE_EQ(m.bogf_ferie, c.bogfFerie);
    }
}

TEST_F(LoenBeregnerTest, HolidayBasicDeduction)
{
    struct Case
    {
        const char* name;
        CDateTime start, slut, ansat;
        bool angivDage;
        int dage;
        double fradrag;
    };
    const CDateTime jan1(2020, 1, 1), jan31(2020, 1, 31), none;
    const Case cases[] = {
        {"whole month", jan1, jan31, none, false, 0, 650},
        {"12 of 31 days", jan1, jan31, CDateTime(2020, 1, 20), false, 0, 150},
        {"two weeks", jan1, CDateTime(2020, 1, 14), none, false, 0, 300},
        {"one week", jan1, CDateTime(2020, 1, 7), none, false, 0, 150},
        {"days given", jan1, jan31, none, true, 15, 300},
        {"20 days given", jan1, jan31, none, true, 20, 650},
        {"new holiday act", CDateTime(2020, 9, 1), CDateTime(2020, 9, 30), none, false, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CMedarbejderData m = Medarbejder();
        m.startdato = c.start;
        m.slutdato = c.slut;
        m.ansatdato = c.ansat;
        m.ferie_af_fast = true;
        m.dag_fradrag = 200;
        m.bangivdage = c.angivDage;
        m.dageferiefradrag = c.angivDage;
        m.iangivdage = c.dage;
        Beregn(m);
        EXPECT_DOUBLE_EQ(m.ferie_grundfradrag, c.fradrag);
    }
}

TEST_F(LoenBeregnerTest, ShCapsAndTransfers)
{
    struct Case
    {
        const char* name;
        double fast, sidste, tilBeskat, tilPensPct;
        bool opsp;
        double sh, tilBeskatEfter, tilDato, tilPens;
    };
    const Case cases[] = {
        {"capped to balance", 0, 3000.004, 5000, 0, false, 0, 3000.004, 0, 0},
        {"tiny balance", 0, 0.009, 5000, 0, false, 0, 0, 0.01, 0},
        {"all to pension", 10000, 0, 0, 100, false, 350, 0, 0, 350},
        {"over 100 % moves nothing", 10000, 0, 0, 100.5, false, 350, 0, 350, 0},
        {"taxed into savings", 10000, 1000, 0, 50, true, 350, 1350, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CMedarbejderData m = Medarbejder();
        m.fast_lon = c.fast;
        m.sh_af_fast = true;
        m.sh_til_dato_sidste_periode = c.sidste;
        m.sh_til_beskat = c.tilBeskat;
        m.sh_til_pens_pct = c.tilPensPct;
        m.sh2opsp = c.opsp;
        Beregn(m);
        EXPECT_DOUBLE_EQ(m.sh, c.sh);
        EXPECT_DOUBLE_EQ(m.sh_til_beskat, c.tilBeskatEfter);
        EXPECT_DOUBLE_EQ(m.sh_til_dato, c.tilDato);
        EXPECT_DOUBLE_EQ(m.sh_til_pens_periode, c.tilPens);
    }
}

TEST_F(LoenBeregnerTest, ShPayoutsAreWithheldAndCleared)
{
    CMedarbejderData m = Medarbejder();
    m.fast_lon = 10000;
    m.antal_md_fradrag = 0;
    m.sh_til_dato_sidste_periode = 2000;
    m.sh_ubeskat_til_beskat = 1350;
    Beregn(m);
    // AM 108, then ceil(1,240 x (38 x 0.01)) = 472.
    EXPECT_DOUBLE_EQ(m.sh_ubeskat_ambi, 108);
    EXPECT_DOUBLE_EQ(m.sh_ubeskat_a_skat, 472);
    EXPECT_DOUBLE_EQ(m.sh_ubeskat_til_udbetaling, 770);
    EXPECT_DOUBLE_EQ(m.sh_til_dato, 650);
    const double medUdbetaling = m.udbetaling;

    // Cleared again, the payout must not stay on the payslip.
    m.sh_ubeskat_til_beskat = 0;
    Beregn(m);
    EXPECT_DOUBLE_EQ(m.sh_ubeskat_til_udbetaling, 0);
    EXPECT_DOUBLE_EQ(m.sh_ubeskat_a_skat, 0);
    EXPECT_DOUBLE_EQ(m.udbetaling, medUdbetaling - 770);
}

TEST_F(LoenBeregnerTest, AmOfEveryPayoutIsRoundedToWholeKroner)
{
    // The five amounts withheld as a payout, each at two amounts: 8 % of 1,356.30 is
    // 108.504, half up 109; 8 % of 1,355.00 is 108.40, half up 108. The tax is of the
    // rounded rest: 1,356.30 - 109 = 1,247.30 and 1,355 - 108 = 1,247, both 1,240 in
    // tens, and 38 % of 1,240 is 471.20, up 472.
    using M = CMedarbejderData;
    struct Member
    {
        const char* name;
        void (*set)(M&, double);
        double M::*ambi;
        double M::*skat;
        double M::*netto;
    };
    const Member members[] = {
        {"holiday booking",
         [](M& m, double v) {
             m.fast_lon = v * 8; // 12.5 % holiday pay of it
             m.ferie_af_fast = true;
         },
         &M::bogf_ambi_ferie, &M::bogf_ferie_a_skat, &M::bogf_ferie},
        {"S&H paid out untaxed",
         [](M& m, double v) {
             m.sh_til_dato_sidste_periode = 5000;
             m.sh_ubeskat_til_beskat = v;
         },
         &M::sh_ubeskat_ambi, &M::sh_ubeskat_a_skat, &M::sh_ubeskat_til_udbetaling},
        {"S&H taxed into savings",
         [](M& m, double v) {
             m.sh_til_dato_sidste_periode = 5000;
             m.sh_til_beskat = v;
         },
         &M::sh_beskat_ambi, &M::sh_beskat_a_skat, &M::sh_beskat},
        {"free choice paid out untaxed",
         [](M& m, double v) {
             m.fv_til_dato_sidste_periode = 5000;
             m.fv_ubeskat_til_beskat = v;
         },
         &M::fv_ubeskat_ambi, &M::fv_ubeskat_a_skat, &M::fv_ubeskat_til_udbetaling},
        {"free choice taxed into savings",
         [](M& m, double v) {
             m.fv_til_dato_sidste_periode = 5000;
             m.fv_til_beskat = v;
         },
         &M::fv_beskat_ambi, &M::fv_beskat_a_skat, &M::fv_beskat},
    };
    struct Amount
    {
        double v, ambi, skat, netto;
    };
    const Amount amounts[] = {{1356.30, 109, 472, 775.30}, {1355.00, 108, 472, 775}};
    for (const Member& member : members)
        for (const Amount& a : amounts)
        {
            SCOPED_TRACE(testing::Message() << member.name << " " << a.v);
            CMedarbejderData m = Medarbejder();
            member.set(m, a.v);
            Beregn(m);
            EXPECT_DOUBLE_EQ(m.*member.ambi, a.ambi);
            EXPECT_DOUBLE_EQ(m.*member.skat, a.skat);
            EXPECT_NEAR(m.*member.netto, a.netto, 1e-9);
        }
}

TEST_F(LoenBeregnerTest, FreeChoiceWithholdingGroupings)
{
    CMedarbejderData m = Medarbejder();
    m.indkomsttype = 2;
    m.traekprocent = 41;
    m.fritvalg_pct = 4;
    m.fv_til_dato_sidste_periode = 5000;
    m.fv_ubeskat_til_beskat = 1000;
    m.fv_til_beskat = 1000;
    m.fv_beskat_til_dato_sidste_periode = 300;
    m.fv_beskat_til_udbetaling = 2000;
    Beregn(m);
    EXPECT_DOUBLE_EQ(m.fv, 1200);
    // 1000 x (41 x 0.01) lies just above 410 in doubles; (1000 x 41) x 0.01 does not.
    EXPECT_DOUBLE_EQ(m.fv_ubeskat_a_skat, 411);
    EXPECT_DOUBLE_EQ(m.fv_beskat_a_skat, 410);
    EXPECT_DOUBLE_EQ(m.fv_ubeskat_til_udbetaling, 589);
    EXPECT_DOUBLE_EQ(m.fv_beskat, 590);
    EXPECT_DOUBLE_EQ(m.fv_til_dato, 4200);
    // The payout from taxed savings is capped by what they hold.
    EXPECT_DOUBLE_EQ(m.fv_beskat_til_udbetaling, 890);
    EXPECT_DOUBLE_EQ(m.fv_beskat_til_dato, 0);
}

TEST_F(LoenBeregnerTest, TaxFreeAllowanceServesHolidayPayFirst)
{
    // 600 holiday pay booked of a pay of 4,800, with a pay base of 4,800 - 3,300 = 1,500;
    // no AM contribution.
    struct Case
    {
        const char* name;
        double frikort;
        double bogfSkat, traekgrundlag, aSkat, frikortRest;
    };
    const Case cases[] = {
        // The booking is tax-free, 400 of the pay too; 1,100 is taxed at 38 %.
        {"allowance left for the pay", 1000, 0, 1100, 418, 0},
        // The booking uses up the allowance: 150 of it is taxed (57), and only the 450 that
        // was left counts as used, so the pay is taxed on its 1,500 and no more.
        {"booking uses the allowance up", 450, 57, 1500, 570, 0},
        // Both tax-free: 2,500 - 600 - 1,500 is left.
        {"allowance covers both", 2500, 0, 0, 0, 400},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CMedarbejderData m = Medarbejder();
        m.indkomsttype = 2;
        m.atp_beret = false;
        m.fast_lon = 4800;
        m.ferie_af_fast = true;
        m.md_fradrag = 3300;
        m.frikort_rest_sidste_periode = c.frikort;
        Beregn(m);
        EXPECT_DOUBLE_EQ(m.feriepenge, 600);
        EXPECT_DOUBLE_EQ(m.bogf_ferie_a_skat, c.bogfSkat);
        EXPECT_DOUBLE_EQ(m.traekgrundlag, c.traekgrundlag);
        EXPECT_DOUBLE_EQ(m.a_skat, c.aSkat);
        EXPECT_DOUBLE_EQ(m.frikort_rest, c.frikortRest);
    }
}

TEST_F(LoenBeregnerTest, GreatPrayerDaySupplement)
{
    struct Case
    {
        const char* name;
        int ordning, afloenForm;
        CDateTime slut;
        double beloeb;
        double kapitalFirma = 0;
    };
    const Case cases[] = {
        {"every period", 1, 0, CDateTime(2024, 6, 30), 135},
        // The employer's capital pension is in the base: 0.45 % of 30,000 + 2,000 = 144.
        {"with company capital pension", 1, 0, CDateTime(2024, 6, 30), 144, 2000},
        {"May and August, June", 2, 0, CDateTime(2024, 6, 30), 0},
        {"May and August, May", 2, 0, CDateTime(2024, 5, 31), 405},
        // August pays June and July with its own month: 0.45 % of 60,000 + 30,000.
        {"May and August, August", 2, 0, CDateTime(2024, 8, 31), 405},
        {"May and August, July", 2, 0, CDateTime(2024, 7, 31), 0},
        {"before 2024", 1, 0, CDateTime(2023, 5, 31), 0},
        {"director", 1, 3, CDateTime(2024, 5, 31), 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetExtra(CMedarbejdereExtraData::kStandardUdbetaler, c.ordning, 60000);
        CMedarbejderData m = Medarbejder();
        m.afloen_form = c.afloenForm;
        m.kapital_firma_beloeb = c.kapitalFirma;
        m.startdato = CDateTime(c.slut.GetYear(), c.slut.GetMonth(), 1);
        m.slutdato = c.slut;
        Beregn(m);
        EXPECT_DOUBLE_EQ(m.stBedBeloeb, c.beloeb);
        EXPECT_DOUBLE_EQ(m.ferie_lon, 30000 + c.beloeb);
    }
}

// A correction period of negative pay has no AM base: no AM contribution is paid back.
TEST_F(LoenBeregnerTest, NegativePayHasNoAmBase)
{
    SetExtra(CMedarbejdereExtraData::kStandardUdbetaler);
    CMedarbejderData m = Medarbejder();
    m.fast_lon = -5000;
    Beregn(m);
    EXPECT_DOUBLE_EQ(m.ambi, 0);
    EXPECT_DOUBLE_EQ(m.mp, 0);
}

TEST_F(LoenBeregnerTest, MileageAcrossTheYearlyLimit)
{
    struct Case
    {
        double km, tidligere, eukm;
        CDateTime slut;
        double koersel;
        double egenFoer = 0, egenEfter = 0;
        /// The period's first day; unset, the first of the end date's month.
        CDateTime start = {};
    };
    const CDateTime jan(2024, 1, 31), dec2019(2019, 12, 31);
    const Case cases[] = {
        {300, 19900, 0, jan, 827},        {300, 0, 0, jan, 1143},
        {300, 20000.5, 0, jan, 669},      {0, 0, 10, jan, 6.3},
        {100, 0, -5, jan, 381},           {100, 0, 0, dec2019, 300},
        // The employee's own rates replace the settings' rate of their band only:
        // 100 km at 4.10 before and 200 km at 1.95 after 20,000 km.
        {300, 19900, 0, jan, 800, 4.10, 1.95},
        {300, 0, 0, jan, 1230, 4.10, 1.95},
        {300, 20000.5, 0, jan, 585, 4.10, 1.95},
        // Only the own rate before: 100 x 4.10 + 200 x 2.23.
        {300, 19900, 0, jan, 856, 4.10, 0},
        // Only the own rate after: 100 x 3.81 + 200 x 1.95.
        {300, 19900, 0, jan, 771, 0, 1.95},
        // Own rates hold before the settings' new rates too; the bicycle rate stays.
        {300, 19900, 0, dec2019, 800, 4.10, 1.95},
        {0, 0, 10, jan, 6.3, 4.10, 1.95},
        // A month from 16 December 2019 to 15 January 2020 takes the rates in force at its
        // end, the new ones from 1 January 2020: 100 x 3.81 and 10 km x 0.63 on a bicycle,
        // 387.30; by its start it would be 100 x 3.00 + 10 x 0.50 = 305.
        {100, 0, 10, CDateTime(2020, 1, 15), 387.3, 0, 0, CDateTime(2019, 12, 16)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.km << " " << c.tidligere << " " << c.eukm << " "
                                        << c.egenFoer << " " << c.egenEfter);
        CMedarbejderData m = Medarbejder();
        m.startdato = c.start.GetOleDate() != 0.0
                          ? c.start
                          : CDateTime(c.slut.GetYear(), c.slut.GetMonth(), 1);
        m.slutdato = c.slut;
        m.kilometer_til_dato_sidste_periode = c.tidligere;
        m.egen_inden20k = c.egenFoer;
        m.egen_efter20k = c.egenEfter;
        CMedarbejderData uden = m;
        m.kilometer = c.km;
        m.eukm = c.eukm;
        Beregn(m);
        Beregn(uden);
        EXPECT_DOUBLE_EQ(m.koersel, c.koersel);
        EXPECT_DOUBLE_EQ(m.udbetaling, RoundBeloeb(uden.udbetaling + c.koersel));
    }
}

TEST_F(LoenBeregnerTest, PayoutWithAfterTaxItemsBenefitsAndNegativePay)
{
    using D = CMedarbejderData;
    struct Case
    {
        const char* name;
        double D::*gode;
        bool D::*ferieAf;
        bool D::*shAf;
        bool D::*fvAf;
        double beloeb, feriepenge, sh, fv;
    };
    // The four benefits in kind, 5,605 together, raise the A-income and are deducted after
    // tax. The one whose flags alone are set earns 12.5 % holiday pay, 3.5 % S&H and 4 % free
    // choice of its own value on top of those of the 30,000 pay (3,750, 1,050 and 1,200).
    const Case cases[] = {
        {"board and lodging", &D::kostlogi, &D::ferie_af_kostlogi, &D::sh_af_kostlogi,
         &D::fv_af_kostlogi, 1000, 3875, 1085, 1240},
        {"free car", &D::fribil, &D::ferie_af_fribil, &D::sh_af_fribil, &D::fv_af_fribil, 4200,
         4275, 1197, 1368},
        {"free phone", &D::multimedie, &D::ferie_af_fritelefon, &D::sh_af_fritelefon,
         &D::fv_af_fritelefon, 275, 3784.38, 1059.63, 1211},
        {"health insurance", &D::sundhed, &D::ferie_af_sundhed, &D::sh_af_sundhed,
         &D::fv_af_sundhed, 130, 3766.25, 1054.55, 1205.2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CMedarbejderData m = Medarbejder();
        m.negativ_lqn = 150;
        m.b_indkomst = 500;
        m.ferie_af_fast = true;
        m.sh_af_fast = true;
        m.fritvalg_pct = 4;
        for (const Case& gode : cases)
        {
            m.*gode.gode = gode.beloeb;
            m.*gode.ferieAf = m.*gode.shAf = m.*gode.fvAf = gode.gode == c.gode;
        }
        Beregn(m, {Linje(3, 200), Linje(4, 300)});
        EXPECT_DOUBLE_EQ(m.a_indkomst, 35506);
        EXPECT_DOUBLE_EQ(m.feriepenge, c.feriepenge);
        EXPECT_DOUBLE_EQ(m.sh, c.sh);
        EXPECT_DOUBLE_EQ(m.fv, c.fv);
        EXPECT_DOUBLE_EQ(m.tillaeg_efter_skat, 700);
        EXPECT_DOUBLE_EQ(m.fradrag_efter_skat, 6055);
        EXPECT_DOUBLE_EQ(m.udbetaling, 35506 - m.ambi - m.a_skat + 200 - 300 - 150 - 5605 + 500);
    }
}

TEST_F(LoenBeregnerTest, WageGarnishmentUpTo2008)
{
    struct Case
    {
        int aar;
        bool nedskriv;
        double restFoer, lonindhold, rest, pct;
    };
    // A payout of 18,583 kr in 2008; 10 % of it is kept back.
    const Case cases[] = {{2008, true, 500, 500, 0, 10},
                          {2008, true, 5000, 1858.3, 3141.7, 10},
                          {2008, false, 5000, 1858.3, 5000, 10},
                          {2009, true, 5000, 0, 77, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.aar << " " << c.nedskriv << " " << c.restFoer);
        CMedarbejderData m = Medarbejder();
        m.startdato = CDateTime(c.aar, 1, 1);
        m.slutdato = m.dispdato = CDateTime(c.aar, 1, 31);
        m.lonindhold_pct = 10;
        m.nedskriv_offrest = c.nedskriv;
        m.off_rest_sidste_periode = c.restFoer;
        m.off_rest = 77;
        CMedarbejderData uden = m;
        uden.lonindhold_pct = 0;
        Beregn(m);
        Beregn(uden);
        EXPECT_DOUBLE_EQ(m.lonindhold, c.lonindhold);
        EXPECT_DOUBLE_EQ(m.off_rest, c.rest);
        EXPECT_DOUBLE_EQ(m.lonindhold_pct, c.pct);
        EXPECT_DOUBLE_EQ(m.udbetaling, uden.udbetaling - c.lonindhold);
    }
}

TEST_F(LoenBeregnerTest, LabourMarketPensionOnTopOfThePay)
{
    CMedarbejderData m = Medarbejder();
    m.amp_egen_pct = 10;
    m.amp_firma_pct = 5;
    m.bampplusegen = true;
    Beregn(m);
    // 10 % of 30,000 grossed up: 3,000 / 0.9 on top of the pay.
    EXPECT_DOUBLE_EQ(m.amp_egen, 3333.33);
    EXPECT_DOUBLE_EQ(m.amp_firma, 1666.67);
    EXPECT_DOUBLE_EQ(m.amp, 5000);
}

TEST_F(LoenBeregnerTest, SpContributionBeforeJune2004)
{
    struct Case
    {
        CDateTime start, slut;
        bool sp;
    };
    // 17 days before 1 June against 13 after; 12 against 18.
    const Case cases[] = {{CDateTime(2004, 5, 15), CDateTime(2004, 6, 14), true},
                          {CDateTime(2004, 5, 20), CDateTime(2004, 6, 19), false},
                          {CDateTime(2004, 1, 1), CDateTime(2004, 1, 31), true},
                          {CDateTime(2004, 6, 1), CDateTime(2004, 6, 30), false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.start.Format("%d-%m-%Y"));
        CMedarbejderData m = Medarbejder();
        m.startdato = c.start;
        m.slutdato = c.slut;
        m.dispdato = c.slut;
        Beregn(m);
        // 1 % of the AM base 29,901.
        EXPECT_DOUBLE_EQ(m.mp, c.sp ? 299 : 0);
    }
}

TEST_F(LoenBeregnerTest, PeriodFromTodayWhenTheRecordHasNoDates)
{
    platform::clock::Set(CDateTime(2026, 3, 10));
    CMedarbejderData m = Medarbejder();
    m.startdato = m.slutdato = m.dispdato = CDateTime();
    m.afloen_periode = 1;
    Beregn(m);
    EXPECT_EQ(m_beregner.GetPeriodeStart(), CDateTime(2026, 3, 1));
    EXPECT_EQ(m_beregner.GetPeriodeSlut(), CDateTime(2026, 3, 14));
    EXPECT_EQ(m_beregner.GetDispDato(), CDateTime(2026, 3, 14));
    EXPECT_EQ(m.startdato.GetOleDate(), 0);
    platform::clock::Reset();
}

TEST_F(LoenBeregnerTest, ADatedPeriodWithoutAnEndDateOrBefore2004IsNotComputedAndIsTold)
{
    // Read as dates of 1899, such a period would pay the SP contribution and the old tax.
    struct Case
    {
        const char* name;
        CDateTime start, slut;
        const char* besked;
    };
    const Case cases[] = {
        {"no end date", CDateTime(2026, 11, 1), CDateTime(),
         "Lønperioden 01-11-2026 - (ingen slutdato) for Anna (CPR-nr 01 01 80-1235) kan ikke "
         "beregnes, da perioden har ingen slutdato. Beløbene er ikke ændret; ret periodens "
         "datoer."},
        {"before 2004", CDateTime(2003, 12, 1), CDateTime(2003, 12, 31),
         "Lønperioden 01-12-2003 - 31-12-2003 for Anna (CPR-nr 01 01 80-1235) kan ikke beregnes, "
         "da programmet beregner kun løn for perioder fra 1. januar 2004 og frem."},
        {"ends before 2004", CDateTime(2003, 12, 20), CDateTime(2004, 1, 2),
         "Lønperioden 20-12-2003 - 02-01-2004"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CMedarbejderData m = Medarbejder();
        m.navn = "Anna";
        m.startdato = c.start;
        m.slutdato = c.slut;
        m.dispdato = c.slut;
        m.a_skat = 1234;
        m.mp = 55;
        m_messages.Expect(c.besked);
        const std::vector<CTillaegFradragData> ingen;
        EXPECT_FALSE(m_beregner.Compute(m, &ingen, nullptr));
        // Told once: a list computes the row again at every read.
        EXPECT_FALSE(m_beregner.Compute(m, &ingen, nullptr));
        EXPECT_TRUE(m_messages.AllShown());
        EXPECT_DOUBLE_EQ(m.a_skat, 1234);
        EXPECT_DOUBLE_EQ(m.mp, 55);
    }
}

TEST_F(LoenBeregnerTest, LinesFromTheTableAndTwiceTheSameResult)
{
    CMedarbejderData m = Medarbejder();
    m.ferie_af_fast = true;
    m.sh_af_fast = true;
    m.fritvalg_pct = 2;
    m.amp_egen_pct = 4;
    m.amp_firma_pct = 8;
    const std::vector<CTillaegFradragData> linjer = {
        Linje(1, 1234.565, {&CTillaegFradragData::bAmbi, &CTillaegFradragData::bFerie}),
        Linje(2, 100, {&CTillaegFradragData::bSH}), Linje(4, 50)};
    for (CTillaegFradragData linje : linjer)
    {
        linje.startdato = m.startdato;
        linje.slutdato = m.slutdato;
        EXPECT_TRUE(m_tfTabel.WriteRow(linje, true));
    }
    CMedarbejderData fraListe = m;
    Beregn(fraListe, linjer);
    CMedarbejderData fraTabel = m;
    EXPECT_TRUE(m_beregner.Compute(fraTabel, nullptr, nullptr));
    EXPECT_TRUE(fraTabel.IsEqual(fraListe));
    EXPECT_DOUBLE_EQ(fraTabel.udbetaling, fraListe.udbetaling);
    EXPECT_DOUBLE_EQ(fraListe.ferie_lon, 31134.57);

    CMedarbejderData igen = fraListe;
    Beregn(igen, linjer);
    EXPECT_TRUE(igen.IsEqual(fraListe));
    EXPECT_DOUBLE_EQ(igen.udbetaling, fraListe.udbetaling);
}

TEST_F(LoenBeregnerTest, RecordWithoutDatesCountsTheOpenPeriodsLines)
{
    CMedarbejderData m = Medarbejder();
    m.startdato = CDateTime();
    m.slutdato = CDateTime();
    m.dispdato = CDateTime();
    m.fast_lon = 25000;
    m.ferie_af_fast = true;
    // Stored with both dates 0, i.e. under 1 January 1950.
    EXPECT_TRUE(m_tfTabel.WriteRow(Linje(1, 2500, {&CTillaegFradragData::bFerie}), true));
    EXPECT_TRUE(m_beregner.Compute(m, nullptr, nullptr));
    // 25,000 fixed pay + 2,500 holiday-entitled addition.
    EXPECT_DOUBLE_EQ(m.ferie_lon, 27500);
}

TEST_F(LoenBeregnerTest, AgeFlags)
{
    struct Case
    {
        CDateTime foedsel, slut;
        bool livslang;
        bool atp;
        int mp, aar;
    };
    const Case cases[] = {
        {CDateTime(2000, 3, 15), CDateTime(2016, 3, 14), false, false, 0, 16},
        {CDateTime(2000, 3, 15), CDateTime(2016, 3, 15), false, true, 0, 16},
        {CDateTime(1990, 1, 1), CDateTime(2007, 1, 31), false, true, 1, 17},
        {CDateTime(1940, 5, 1), CDateTime(2007, 4, 30), false, true, 0, 67},
        {CDateTime(1940, 5, 1), CDateTime(2007, 5, 1), false, false, 0, 67},
        {CDateTime(1942, 5, 1), CDateTime(2007, 5, 1), true, false, 1, 65},
        {CDateTime(1940, 5, 1), CDateTime(2012, 5, 1), false, true, 0, 72},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.slut.Format("%d-%m-%Y"));
        CMedarbejderData m = Medarbejder();
        m.foedsel = c.foedsel;
        m.slutdato = m.dispdato = c.slut;
        m.atplivslang = c.livslang;
        EXPECT_EQ(m_beregner.SetAgeFlags(m), c.aar);
        EXPECT_EQ(m.atp_beret, c.atp);
        EXPECT_EQ(m.mp_beret, c.mp);
    }
}

TEST_F(LoenBeregnerTest, SpOfSickPayInTheSpPeriod)
{
    struct Case
    {
        const char* name;
        int aar;
        double fast, mpsyg;
    };
    // 1 % of the sick pay 5,000; when the sick pay is the whole gross pay, 1 % of it less
    // ATP (the old A rate 90 before 2020): 1 % of 4,910. None after May 2004.
    const Case cases[] = {{"beside pay", 2004, 30000, 50},
                          {"whole gross pay", 2004, 0, 49.1},
                          {"after the SP years", 2024, 30000, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CMedarbejderData m = Medarbejder();
        m.startdato = CDateTime(c.aar, 1, 1);
        m.slutdato = m.dispdato = CDateTime(c.aar, 1, 31);
        m.fast_lon = c.fast;
        CMedarbejderData uden = m;
        Beregn(m, {Linje(1, 5000, {&CTillaegFradragData::bSygedagp})});
        Beregn(uden, {Linje(1, 5000)});
        EXPECT_DOUBLE_EQ(m.mpsyg_grund, 5000);
        EXPECT_DOUBLE_EQ(m.mpsyg, c.mpsyg);
        EXPECT_DOUBLE_EQ(uden.mpsyg, 0);
        // The contribution is withheld from the pay.
        EXPECT_NEAR(m.traekgrundlag, uden.traekgrundlag - c.mpsyg, 10);
        if (c.mpsyg > 0)
            EXPECT_LT(m.udbetaling, uden.udbetaling);
        else
            EXPECT_DOUBLE_EQ(m.udbetaling, uden.udbetaling);
    }
}

TEST_F(LoenBeregnerTest, GratuitiesTravelAllowanceAndBIncomeReachThePayout)
{
    struct Case
    {
        const char* name;
        double jubigrat, fratraed, foer, rejse, bUdenAm;
        double aIndkomst, ambi, aSkat, tillaegEfterSkat, udbetaling;
    };
    // 8,000 kr of the gratuities of a year are tax-free. A-income 29,901 without them;
    // AM 8 % of the A-income; tax 38 % of the A-income less AM and the 4,000 deduction, in
    // whole tens, rounded up. Without anything beside the pay the payout is
    // 29,901 - 2,392 - 8,930 = 18,579 (see the tax card cases).
    const Case cases[] = {
        // 2,000 taxable: A 31,901, AM 2,552.08; tax of 25,340 is 9,629.20;
        // payout 31,901 - 2,552 - 9,630 + 8,000 tax-free.
        {"first gratuity", 10000, 0, 0, 0, 0, 31901, 2552, 9630, 8000, 27719},
        // 10,000 + 5,000 before - 8,000 = 7,000 taxable: A 36,901, AM 2,952.08; tax of
        // 29,940 is 11,377.20; payout 36,901 - 2,952 - 11,378 + 3,000 tax-free.
        {"two kinds, part used before", 4000, 6000, 5000, 0, 0, 36901, 2952, 11378, 3000,
         25571},
        // All 3,000 taxable: A 32,901, AM 2,632.08; tax of 26,260 is 9,978.80;
        // payout 32,901 - 2,632 - 9,979.
        {"allowance used up before", 0, 3000, 9000, 0, 0, 32901, 2632, 9979, 0, 20290},
        // All 5,000 tax-free: 18,579 + 5,000.
        {"within the allowance", 0, 5000, 0, 0, 0, 29901, 2392, 8930, 5000, 23579},
        // The tax-free travel allowance is paid beside the pay, on a line of its own:
        // 18,579 + 1,000.
        {"travel allowance", 0, 0, 0, 1000, 0, 29901, 2392, 8930, 0, 19579},
        // B-income without AM is paid after tax as an addition: 18,579 + 2,000.
        {"B-income without AM", 0, 0, 0, 0, 2000, 29901, 2392, 8930, 2000, 20579},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CMedarbejderData m = Medarbejder();
        m.jubigrat = c.jubigrat;
        m.fratraed_godtg = c.fratraed;
        m.fratraed_godtg_til_dato_sidste_periode = c.foer;
        m.rejse = c.rejse;
        m.b_indk_ejam = c.bUdenAm;
        Beregn(m);
        EXPECT_DOUBLE_EQ(m.a_indkomst, c.aIndkomst);
        EXPECT_DOUBLE_EQ(m.ambi, c.ambi);
        EXPECT_DOUBLE_EQ(m.a_skat, c.aSkat);
        EXPECT_DOUBLE_EQ(m.tillaeg_efter_skat, c.tillaegEfterSkat);
        // What the bank is sent.
        EXPECT_DOUBLE_EQ(m.udbetaling, c.udbetaling);
    }
}

TEST_F(LoenBeregnerTest, ExtraHolidayDaysInGrossPayAndTheAccruals)
{
    struct Case
    {
        const char* name;
        bool beregn;
        double feriepenge, sh, fv;
    };
    // Gross pay 30,000 + 2 x 1,000 paid out + Round(1 x 1,000.005) taken = 33,000.01.
    // With the box set the 3,000.01 also earn 12.5 % holiday pay, 3.5 % S&H, 4 % free
    // choice: 3,750 + 375.00 = 4,125.00; 1,050 + 105.00 = 1,155.00; 1,200 + 120.00 = 1,320.00.
    const Case cases[] = {{"without the box", false, 3750, 1050, 1200},
                          {"with the box", true, 4125, 1155, 1320}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CMedarbejderData m = Medarbejder();
        m.ferie_af_fast = true;
        m.sh_af_fast = true;
        m.fritvalg_pct = 4;
        m.feriefridageUdbetalDage = 2;
        m.feriefridageUdbetalSats = 1000;
        m.feriefridageAfholdDage = 1;
        m.feriefridageAfholdSats = 1000.005;
        m.feriefridageBeregnFerieShFv = c.beregn;
        Beregn(m);
        EXPECT_DOUBLE_EQ(m.ferie_lon, 33000.01);
        EXPECT_DOUBLE_EQ(m.feriepenge, c.feriepenge);
        EXPECT_DOUBLE_EQ(m.sh, c.sh);
        EXPECT_DOUBLE_EQ(m.fv, c.fv);
        EXPECT_DOUBLE_EQ(m.a_indkomst, 33000.01 - 99);
    }
}

TEST_F(LoenBeregnerTest, ShAndFreeChoiceMovedIntoTheChosenPension)
{
    struct Case
    {
        const char* name;
        double fvPct;
        int fvOrdning, shOrdning;
        double kapital, amp, pens, fvTilPens, fvTilDato;
    };
    // Free choice 4 % of 30,000 = 1,200, half of it to pension plus 100 of the balance of
    // 1,000: 700. S&H 3.5 % = 1,050, all of it to pension.
    const Case cases[] = {
        {"both to capital pension", 50, 1, 1, 1750, 0, 0, 600, 1500},
        {"labour-market and other pension", 50, 2, 3, 0, 700, 1050, 600, 1500},
        {"no scheme chosen", 50, 0, 0, 0, 0, 0, 600, 1500},
        // All of the period's free choice, 1,200, and the 100 of the balance.
        {"all free choice to other pension", 100, 3, 1, 1050, 0, 1300, 1200, 900},
        {"over 100 % moves only the balance amount", 100.5, 2, 0, 0, 100, 0, 0, 2100},
    };
    double udbetaling = -1;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CMedarbejderData m = Medarbejder();
        m.fritvalg_pct = 4;
        m.fv_til_dato_sidste_periode = 1000;
        m.fv_til_pens_pct = c.fvPct;
        m.fv_saldo_til_pens_beloeb = 100;
        m.fv_til_pens_ordning = c.fvOrdning;
        m.sh_af_fast = true;
        m.sh_til_pens_pct = 100;
        m.sh_til_pens_ordning = c.shOrdning;
        Beregn(m);
        EXPECT_DOUBLE_EQ(m.fv_til_pens_periode, c.fvTilPens);
        EXPECT_DOUBLE_EQ(m.sh_til_pens_periode, 1050);
        EXPECT_DOUBLE_EQ(m.fv_til_dato, c.fvTilDato);
        EXPECT_DOUBLE_EQ(m.sh_til_dato, 0);
        EXPECT_DOUBLE_EQ(m.kapital_egen, c.kapital);
        EXPECT_DOUBLE_EQ(m.kapitalpension, c.kapital);
        EXPECT_DOUBLE_EQ(m.amp_egen, c.amp);
        EXPECT_DOUBLE_EQ(m.amp, c.amp);
        EXPECT_DOUBLE_EQ(m.pens_egen, c.pens);
        EXPECT_DOUBLE_EQ(m.pens, c.pens);
        // The transfers come after the A-income and leave it and the payout alone.
        EXPECT_DOUBLE_EQ(m.a_indkomst, 29901);
        if (udbetaling >= 0)
        {
            EXPECT_DOUBLE_EQ(m.udbetaling, udbetaling);
        }
        udbetaling = m.udbetaling;
    }
}

} // namespace

namespace
{

TEST_F(LoenBeregnerTest, NewEmployeesArePaidRightWithTheDefaults)
{
    // A company on FerieKonto.
    CVirksomhedsdataTabel firmaer(&m_db);
    CFirmaData firma;
    firma.se_nr = testsupport::kSeA;
    firma.feriepengeUdbetaler = "33088566";
    ASSERT_EQ(firmaer.Write(firma, true), 1);
    CMedarbejdereTabel medarbejdere(&m_db);
    const auto ny = [&](const std::string& cpr) {
        EXPECT_TRUE(CAnsatListe(&m_db, testsupport::kSeA).OpretMedarbejder(cpr, false, {}));
        CMedarbejderData m;
        EXPECT_TRUE(medarbejdere.ReadCurrent(testsupport::kSeA, cpr, m));
        m.startdato = CDateTime(2024, 1, 1);
        m.slutdato = m.dispdato = CDateTime(2024, 1, 31);
        m.traekprocent = 38;
        m_beregner.SetAgeFlags(m);
        return m;
    };

    // Salaried, monthly, 37 hours a week: 160,33 ATP hours give the full A rate (99).
    CMedarbejderData fast = ny("0101801235");
    fast.fast_lon = 30000;
    Beregn(fast);
    EXPECT_FALSE(fast.brugtimer);
    EXPECT_DOUBLE_EQ(fast.atp_aud_timer, 160.33);
    EXPECT_DOUBLE_EQ(fast.atp, 99);
    EXPECT_EQ(loenadvarsler::Mangler(fast), "");

    // Hourly, as the master-data page makes it: 150 hours at 200 kr earn 12,5 % holiday
    // pay, and ATP from the summed hours.
    CMedarbejderData time = ny("0202802346");
    time.afloen_form = 1;
    CLoenRegler::ForeslaaValg(time);
    time.antal_timer = 150;
    time.time_sats = 200;
    Beregn(time);
    EXPECT_TRUE(time.ferie_af_time);
    EXPECT_DOUBLE_EQ(time.feriepenge, 3750);
    EXPECT_DOUBLE_EQ(time.atp, 99);
    EXPECT_EQ(loenadvarsler::Mangler(time), "");

    // Without the proposals the periods lack ATP and holiday pay, and the warning says so.
    fast.atp_aud_timer = 0;
    Beregn(fast);
    EXPECT_EQ(loenadvarsler::Mangler(fast), "intet ATP (ingen ATP-timer)");
    time.ferie_af_time = false;
    Beregn(time);
    EXPECT_EQ(loenadvarsler::Mangler(time), "ingen feriepenge af time-/akkordløn");
    time.navn = "Timo";
    EXPECT_NE(loenadvarsler::Besked({loenadvarsler::Linje(time)}).find(
                  "02 02 80-2346  Timo: ingen feriepenge"),
              std::string::npos);

    // A change of period type moves untouched full-time hours along; typed hours stay.
    fast.atp_aud_timer = 160.33;
    fast.afloen_periode = 1;
    CLoenRegler::ForeslaaValg(fast);
    EXPECT_DOUBLE_EQ(fast.atp_aud_timer, 74);
    fast.atp_aud_timer = 60;
    CLoenRegler::ForeslaaValg(fast);
    EXPECT_DOUBLE_EQ(fast.atp_aud_timer, 60);
}

} // namespace

// The rows the calculation reads besides the record: one that cannot be read is not taken
// for an absent one, and the calculation says so.
TEST_F(LoenBeregnerTest, ARowThatCannotBeReadIsNotTakenForAnAbsentOne)
{
    CMedarbejderData m = Medarbejder();
    CTillaegFradragData linje = Linje(1, 1000);
    linje.startdato = m.startdato;
    linje.slutdato = m.slutdato;
    EXPECT_TRUE(m_tfTabel.WriteRow(linje, true));
    CMedarbejderData fejlfri = m;
    ASSERT_TRUE(m_beregner.Compute(fejlfri, nullptr, nullptr));
    for (const char* table : {"Tillaeg_fradrag", "MedarbejdereExtra", "Virksomhedsdata"})
    {
        SCOPED_TRACE(table);
        m_messages.Expect(std::string("Tabellen ") + table
                          + " kunne ikke læses. Disken med databasen meldte en fejl.");
        CMedarbejderData r = m;
        platform::db::CPlannedStepFailure fejl({table, "", SQLITE_IOERR});
        EXPECT_FALSE(m_beregner.Compute(r, nullptr, nullptr));
        EXPECT_TRUE(m_messages.AllShown());
    }
}

TEST_F(LoenBeregnerTest, TypedPayHoursAreReportedAsTypedAtEveryCalculation)
{
    // "Angiv selv løntimer" with 80,00 hours: the ATP hours (160,33) take their place only
    // when the hours are not typed, whether the row is calculated or read again.
    CMedarbejdereTabel tabel(&m_db);
    for (const bool angivSelv : {true, false})
    {
        SCOPED_TRACE(angivSelv);
        CMedarbejderData m = Medarbejder();
        m.cpr_nr = angivSelv ? "0101801235" : "0202802222";
        m.bangivlontimer = angivSelv;
        m.lontimer = 80;
        const double want = angivSelv ? 80.0 : 160.33;
        Beregn(m);
        EXPECT_DOUBLE_EQ(m.lontimer, want);
        Beregn(m);
        EXPECT_DOUBLE_EQ(m.lontimer, want);
        ASSERT_TRUE(tabel.Save(m, true)) << tabel.GetSaveError();
        CMedarbejderData laest;
        ASSERT_TRUE(tabel.ReadCurrent(m.se_nr, m.cpr_nr, laest));
        EXPECT_DOUBLE_EQ(laest.lontimer, want);
        EXPECT_DOUBLE_EQ(laest.timer_til_dato, want);
    }
}

TEST_F(LoenBeregnerTest, APeriodEndingOnTheDayTheNewMileageRatesStartTakesThem)
{
    // The rates from 1 January 2025: 3,81 per km, before it 3,79. A period ending on the
    // first day of the new rates is paid at them; one ending the day before at the old.
    m_settings.satser_fra = CDateTime(2025, 1, 1);
    m_settings.sats_f_20 = 3.81;
    m_settings.sats_f_20_gl = 3.79;
    const struct
    {
        CDateTime start, slut;
        double koersel;
    } cases[] = {{CDateTime(2024, 12, 2), CDateTime(2025, 1, 1), 381.0},
                 {CDateTime(2024, 12, 1), CDateTime(2024, 12, 31), 379.0},
                 {CDateTime(2025, 1, 1), CDateTime(2025, 1, 31), 381.0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.slut.Format("%d-%m-%Y"));
        CMedarbejderData m = Medarbejder();
        m.startdato = c.start;
        m.slutdato = m.dispdato = c.slut;
        m.kilometer = 100;
        Beregn(m);
        EXPECT_DOUBLE_EQ(m.koersel, c.koersel);
    }
}

TEST_F(LoenBeregnerTest, HourlyPayIsStoredRoundedToTheOere)
{
    // 37,5 hours at 187,33 are 7.024,875: the hourly pay is 7.024,88, as the vouchers, the
    // Excel export and the statistics sums take it from the stored row.
    CMedarbejderData m = Medarbejder();
    m.afloen_form = 1;
    m.fast_lon = 0;
    m.antal_timer = 37.5;
    m.time_sats = 187.33;
    Beregn(m);
    EXPECT_DOUBLE_EQ(m.time_lon, 7024.88);
    EXPECT_DOUBLE_EQ(m.ferie_lon, 7024.88);
    CMedarbejdereTabel tabel(&m_db);
    ASSERT_TRUE(tabel.Save(m, true)) << tabel.GetSaveError();
    platform::db::CDaoRecordset rs(&m_db.GetDatabase());
    rs.OpenSql("select time_lon from Medarbejdere");
    ASSERT_FALSE(rs.IsEOF());
    EXPECT_DOUBLE_EQ(rs.GetFieldValue("time_lon").AsDouble(), 7024.88);
}
