/*
 * Checks the step that carries an employee record into its next period. Each sum to date is first
 * copied to its "sidste_periode" partner and then increased by the period's amounts, after which
 * values that belong to one period are cleared. The tests fill a plain record in memory, roll it
 * and read the same object back.
 */
#include "data/RollTilDato.h"

#include "data/CMedarbejderData.h"

#include <gtest/gtest.h>

TEST(RollTilDato, PartnersTakeTheSumsAndTheSumsAddThePeriod)
{
    CMedarbejderData d;
    d.a_skat_til_dato_sidste_periode = 1000;
    d.a_skat = 300;
    // Must follow the two assignments above, from which the sum 1000 + 300 = 1300 comes. The roll
    // moves 1300 to the partner and adds 300 again, giving 1600.
    d.ComputeTilDato();
    d.koersel_til_dato = 50;
    d.koersel = 10;
    // Travel counts towards the same sum as driving: 50 + 10 + 5 = 65.
    d.rejse = 5;
    d.timer_til_dato = 160;
    d.antal_timer = 37;
    // Set to show that it stays out of the hours: 160 + 37 = 197.
    d.lontimer = 20;
    d.sh_til_dato = 70;
    d.sh = 7;
    d.feriepes_til_dato = 9;
    d.bogf_ferie = 1;

    RollTilDato(d);
    EXPECT_EQ(d.a_skat_til_dato_sidste_periode, 1300.0);
    EXPECT_EQ(d.a_skat_til_dato, 1600.0);
    EXPECT_EQ(d.koersel_til_dato_sidste_periode, 50.0);
    EXPECT_EQ(d.koersel_til_dato, 65.0);
    EXPECT_EQ(d.timer_til_dato_sidste_periode, 160.0);
    EXPECT_EQ(d.timer_til_dato, 197.0);
    EXPECT_EQ(d.sh_til_dato_sidste_periode, 70.0);
    EXPECT_EQ(d.sh_til_dato, 77.0);
    EXPECT_EQ(d.feriepes_til_dato_sidste_periode, 9.0);
    EXPECT_EQ(d.feriepes_til_dato, 10.0);
}

TEST(RollTilDato, RemaindersAndOnePeriodValues)
{
    CMedarbejderData d;
    d.frikort_rest = 4321;
    d.ndagp_til_dato = 2;
    // The days must be added before they are cleared: 2 + 3 = 5, then 0.
    d.ndagp = 3;
    d.dagpenge = d.mpsyg_grund = d.jubigrat = d.fratraed_godtg = 1;
    d.kilometer = d.rejse = d.eukm = d.ekstraferieindkomst = 1;
    d.a_skat = 5;

    RollTilDato(d);
    EXPECT_EQ(d.frikort_rest_sidste_periode, 4321.0);
    EXPECT_EQ(d.ndagp_til_dato, 5);
    EXPECT_EQ(d.ndagp, 0);
    EXPECT_EQ(d.dagpenge + d.mpsyg_grund + d.jubigrat + d.fratraed_godtg, 0.0);
    EXPECT_EQ(d.kilometer + d.rejse + d.eukm + d.ekstraferieindkomst, 0.0);
    // Tax is not a one-period value, so the amount stays for the next period.
    EXPECT_EQ(d.a_skat, 5.0);

    // A remainder of 0.01 or less, negative ones included, carries over as 0; from 0.02 it is
    // kept. The same record is rolled again in each round.
    const std::pair<double, double> offRest[] = {{0.01, 0}, {0.02, 0.02}, {-3, 0}, {500, 500}};
    for (const auto& [rest, want] : offRest)
    {
        SCOPED_TRACE(rest);
        d.off_rest = rest;
        RollTilDato(d);
        EXPECT_EQ(d.off_rest_sidste_periode, want);
    }
}

TEST(RollTilDato, OldDailyBenefitTextBecomesTheNewOne)
{
    // Case is ignored when the old text is recognised, but spacing is not: without the space after
    // the plus sign the text stays as it is.
    const std::pair<const char*, const char*> cases[] = {
        {"DAGPENGE 1.+ 2. LEDIGHEDSDAG", "Dagpenge 1. - 3. ledighedsdag"},
        {"Dagpenge 1.+ 2. ledighedsdag", "Dagpenge 1. - 3. ledighedsdag"},
        {"Dagpenge 1.+2. ledighedsdag", "Dagpenge 1.+2. ledighedsdag"},
        {"Egen tekst", "Egen tekst"},
    };
    for (const auto& [text, want] : cases)
    {
        SCOPED_TRACE(text);
        CMedarbejderData d;
        d.dagptxt = text;
        RollTilDato(d);
        EXPECT_EQ(d.dagptxt, want);
    }
}

TEST(RollTilDato, ExtraHolidayBalanceCarriesOver)
{
    CMedarbejderData d;
    d.feriefridageSaldoDage = 5;
    d.feriefridageSaldoBeloeb = 5000;
    d.feriefridageOpskrivDage = 2;
    d.feriefridageOpskrivBeloeb = 2000;
    d.feriefridageAfholdDage = 1;
    d.feriefridageAfholdSats = 1000;
    d.feriefridageUdbetalDage = 1;
    d.feriefridageUdbetalSats = 900;
    d.feriefridageOpsparPct = 2.5;
    d.feriefridagePrAar = 5;

    // Days: 5 + 2 - 1 - 1 = 5. Amount: 5000 + 2000 - 1 * 1000 - 1 * 900 = 5100.
    RollTilDato(d);
    EXPECT_DOUBLE_EQ(d.feriefridageSaldoDage, 5);
    EXPECT_DOUBLE_EQ(d.feriefridageSaldoBeloeb, 5100);
    EXPECT_EQ(d.feriefridageOpskrivDage + d.feriefridageOpskrivBeloeb, 0.0);
    EXPECT_EQ(d.feriefridageAfholdDage + d.feriefridageUdbetalDage, 0.0);
    // Only the movements are cleared; rates, percentage and yearly days are settings that the next
    // period uses again.
    EXPECT_EQ(d.feriefridageAfholdSats, 1000.0);
    EXPECT_EQ(d.feriefridageUdbetalSats, 900.0);
    EXPECT_EQ(d.feriefridageOpsparPct, 2.5);
    EXPECT_EQ(d.feriefridagePrAar, 5.0);
}
