/*
 * Checks the employee record by setting its public members directly and reading back what its
 * methods make of them. The cases follow a record through its life: the defaults, what Clear and
 * the narrower resets wipe or keep, and how ComputeTilDato builds each tested year-to-date sum
 * from a previous-period partner and the period's amounts. After that come the holiday
 * calculations and the differences that IsEqual counts. The tests share no state, but within a
 * test the order of calls can matter, since later checks build on values that earlier resets left
 * alone.
 */
#include "data/CMedarbejderData.h"

#include "data/MedarbejdereColumns.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <variant>

namespace
{

using platform::CDateTime;

// Fills every pay-data member with a non-default value.
void FillPayData(CMedarbejderData& d)
{
    // Clear keeps these four texts, so the values given here must still be there afterwards.
    d.cpr_nr = "0101901234";
    d.navn = "Søren Ærø";
    d.besked = "Hej";
    d.bankkonti = "1234567890";
    // Unlike the texts above, these two go back to their defaults in Clear, so they need values
    // other than "DK" and the standard daily-allowance text.
    d.landkode = "SE";
    d.dagptxt = "Andet";
    // Both dates outlive Clear as well; the start of the period is not treated as pay data to be
    // wiped.
    d.ansatdato = CDateTime(2020, 1, 1);
    d.startdato = CDateTime(2024, 6, 1);
    d.nyeste = true;
    d.a_skat = 100;
    d.afloen_periode = 2;
    d.antal_md_fradrag = 3;
    // The default is 1, not 0, so 2 is what shows that a reset took place.
    d.koen = 2;
    d.afdeling = 7;
    d.stoppet = true;
    d.a_skat_til_dato = 10;
    d.atp_kvartal = 3;
    d.indkomsttype = 2;
    d.pens_indberet_format = 3;
    d.fv_til_pens_ordning = 1;
    d.feriefridageSaldoDage = 4;
    // Flags like these start as true; only false can reveal whether Clear sets them back.
    d.ferie_af_sundhed = false;
    d.feriefridageBeregnFerieShFv = false;
}

} // namespace

TEST(CMedarbejderData, NewRecordHasTheDefaults)
{
    const CMedarbejderData d;
    EXPECT_FALSE(d.nyeste);
    EXPECT_EQ(d.cpr_nr, "");
    EXPECT_EQ(d.navn, "");
    // Bank numbers start as zero-filled text, four digits for the first group and ten for the
    // second, never as empty strings. Collecting pointers lets one loop check all the members of a
    // group.
    for (const std::string* reg : {&d.reg_nr, &d.pens_reg_nr, &d.kapital_reg_nr, &d.amp_reg_nr})
        EXPECT_EQ(*reg, "0000");
    for (const std::string* konto :
         {&d.bankkonti, &d.pens_bankkonti, &d.kapital_bankkonti, &d.amp_bankkonti})
        EXPECT_EQ(*konto, "0000000000");
    EXPECT_EQ(d.dagptxt, "Dagpenge 1. - 3. ledighedsdag");
    EXPECT_EQ(d.landkode, "DK");
    EXPECT_EQ(d.koen, 1);
    // These three start at -1 while other whole numbers, such as indkomsttype after Clear, are 0.
    // Code that tests for an unset value must not treat the two alike.
    EXPECT_EQ(d.afdeling, -1);
    EXPECT_EQ(d.persgrp, -1);
    EXPECT_EQ(d.skattekorttype, -1);
    EXPECT_TRUE(d.bset);
    EXPECT_TRUE(d.brugdisp);
    EXPECT_TRUE(d.ferie_af_fritelefon && d.pension_af_sundhed && d.sh_af_kostlogi &&
                d.pension_af_fribil);
    EXPECT_EQ(d.fv_til_pens_ordning, 2);
    EXPECT_EQ(d.sh_til_pens_ordning, 2);
    EXPECT_TRUE(d.feriefridageBeregnFerieShFv);
    // A date that was never set equals a default CDateTime, whose OLE value is 0.0. The holiday
    // calculation further down relies on this to recognise a missing start date.
    EXPECT_EQ(d.startdato, CDateTime());
    EXPECT_EQ(d.startdato.GetOleDate(), 0.0);
    EXPECT_EQ(d.a_skat, 0.0);
}

TEST(CMedarbejderData, ClearResetsPayDataAndKeepsMasterData)
{
    CMedarbejderData d;
    FillPayData(d);
    d.Clear();

    // From here to startdato, the values of FillPayData must come through untouched; landkode and
    // dagptxt, which follow, must not.
    EXPECT_EQ(d.cpr_nr, "0101901234");
    EXPECT_EQ(d.navn, "Søren Ærø");
    EXPECT_EQ(d.besked, "Hej");
    EXPECT_EQ(d.bankkonti, "1234567890");
    EXPECT_EQ(d.ansatdato, CDateTime(2020, 1, 1));
    EXPECT_EQ(d.startdato, CDateTime(2024, 6, 1));
    EXPECT_EQ(d.landkode, "DK");
    EXPECT_EQ(d.dagptxt, "Dagpenge 1. - 3. ledighedsdag");

    EXPECT_FALSE(d.nyeste);
    EXPECT_FALSE(d.stoppet);
    EXPECT_EQ(d.a_skat, 0.0);
    EXPECT_EQ(d.afloen_periode, 0);
    EXPECT_EQ(d.antal_md_fradrag, 0);
    // Clearing means returning to the defaults of a new record, which are not all zero: koen
    // becomes 1, afdeling -1, fv_til_pens_ordning 2, and the holiday flags true.
    EXPECT_EQ(d.koen, 1);
    EXPECT_EQ(d.afdeling, -1);
    EXPECT_EQ(d.a_skat_til_dato, 0.0);
    EXPECT_EQ(d.atp_kvartal, 0.0);
    EXPECT_EQ(d.indkomsttype, 0);
    EXPECT_EQ(d.pens_indberet_format, 0);
    EXPECT_EQ(d.fv_til_pens_ordning, 2);
    EXPECT_EQ(d.feriefridageSaldoDage, 0.0);
    EXPECT_TRUE(d.ferie_af_sundhed);
    EXPECT_TRUE(d.feriefridageBeregnFerieShFv);
}

TEST(CMedarbejderData, ResetsZeroTheirOwnTotals)
{
    CMedarbejderData d;
    // Each total is set together with its previous-period partner, because a reset that left the
    // partner would let the old amount return at the next ComputeTilDato.
    d.a_skat_til_dato = d.a_skat_til_dato_sidste_periode = 1;
    d.b_indk_ejam_til_dato = d.b_indk_ejam_til_dato_sidste_periode = 1;
    d.frikort_rest = d.frikort_rest_sidste_periode = 1;
    d.ndagp_til_dato = d.ndagp = 1;
    d.dagpenge = d.mpsyg_grund = 1;
    // The groups from here on are given values of their own, 2 to 5, so that the checks after
    // ResetTilDato can tell that they were left alone.
    d.atp_til_dato = d.atp_til_dato_sidste_periode = 2;
    d.feriepenge_til_dato = d.feriepes_til_dato_sidste_periode = 3;
    d.sh_til_dato_sidste_periode = d.fv_til_dato_sidste_periode = 4;
    d.off_rest = d.off_rest_sidste_periode = 5;

    d.ResetTilDato();
    // No value here is negative, so the sum of a pair is zero only when both members were zeroed.
    EXPECT_EQ(d.a_skat_til_dato + d.a_skat_til_dato_sidste_periode, 0.0);
    EXPECT_EQ(d.b_indk_ejam_til_dato + d.b_indk_ejam_til_dato_sidste_periode, 0.0);
    EXPECT_EQ(d.frikort_rest + d.frikort_rest_sidste_periode, 0.0);
    EXPECT_EQ(d.ndagp_til_dato + d.ndagp, 0);
    EXPECT_EQ(d.dagpenge + d.mpsyg_grund, 0.0);
    // ATP and holiday pay have resets of their own and must survive this one. So must the sh, fv
    // and off_rest values: 4 + 4 = 8 and 5 + 5 = 10.
    EXPECT_EQ(d.atp_til_dato, 2.0);
    EXPECT_EQ(d.feriepenge_til_dato, 3.0);
    EXPECT_EQ(d.sh_til_dato_sidste_periode + d.fv_til_dato_sidste_periode, 8.0);
    EXPECT_EQ(d.off_rest + d.off_rest_sidste_periode, 10.0);

    // Run on the same record on purpose: the holiday pay must still be 3 after the ATP reset, and
    // goes only with the call made for it.
    d.ResetAtpTilDato();
    EXPECT_EQ(d.atp_til_dato + d.atp_til_dato_sidste_periode, 0.0);
    EXPECT_EQ(d.feriepenge_til_dato, 3.0);
    d.ResetFeriepengeTilDato();
    EXPECT_EQ(d.feriepenge_til_dato + d.feriepes_til_dato_sidste_periode, 0.0);
}

TEST(CMedarbejderData, ComputeTilDatoRecomputesFromPartnersAndPeriod)
{
    CMedarbejderData d;
    d.a_indkomst_til_dato_sidste_periode = 1000;
    d.a_indkomst = 200;
    d.feriepenge = 20;
    d.fv_til_beskat = 1;
    d.sh_ubeskat_til_beskat = 2;
    d.koersel_til_dato_sidste_periode = 10;
    d.koersel = 5;
    d.rejse = 3;
    d.timer_til_dato_sidste_periode = 100;
    d.lontimer = 37;
    // Must not count: the hours total takes lontimer, giving 100 + 37 = 137, and 99 would show at
    // once if it were added or used instead.
    d.antal_timer = 99;
    d.feriepes_til_dato_sidste_periode = 7;
    d.bogf_ferie = 8;
    d.b_indk_ejam_til_dato_sidste_periode = 4;
    d.b_indk_ejam = 1;
    // A total that ComputeTilDato does not touch, so 55 has to stand after both passes.
    d.sh_til_dato = 55;

    // The second pass shows that the sums are computed afresh and not added to. If the old total
    // were carried along, a_indkomst_til_dato would grow from 1223 to 1446.
    for (int pass = 0; pass < 2; ++pass)
    {
        d.ComputeTilDato();
        // 1000 from the previous periods + 200 + 20 holiday pay + 1 + 2 from the taxable payouts =
        // 1223.
        EXPECT_EQ(d.a_indkomst_til_dato, 1223.0);
        EXPECT_EQ(d.koersel_til_dato, 18.0);
        EXPECT_EQ(d.timer_til_dato, 137.0);
        // 7 + 8: the amount comes from bogf_ferie, not from feriepenge, which is 20 here and would
        // give 27.
        EXPECT_EQ(d.feriepes_til_dato, 15.0);
        EXPECT_EQ(d.b_indk_ejam_til_dato, 5.0);
        EXPECT_EQ(d.sh_til_dato, 55.0);
    }
}

TEST(CMedarbejderData, ComputeTilDatoTakesEachTermOnce)
{
    using D = CMedarbejderData;
    // Pointers to members let one loop fill the inputs of every row and another check its sum, so
    // a further simple total needs only a further row.
    struct Par
    {
        double D::*sum;
        double D::*partner;
        double D::*amount;
    };
    // Each sum of one partner and one period amount; every value differs from every other,
    // so a term taken from another column, dropped or doubled gives another sum.
    const Par par[] = {
        {&D::ferie_lon_til_dato, &D::ferie_lon_til_dato_sidste_periode, &D::ferie_lon},
        {&D::atp_til_dato, &D::atp_til_dato_sidste_periode, &D::atp},
        {&D::tillaeg_efter_skat_til_dato, &D::tillaeg_efter_skat_til_dato_sidste_periode,
         &D::tillaeg_efter_skat},
        {&D::kilometer_til_dato, &D::kilometer_til_dato_sidste_periode, &D::kilometer},
        {&D::fradrag_efter_skat_til_dato, &D::fradrag_efter_skat_til_dato_sidste_periode,
         &D::fradrag_efter_skat},
        {&D::kapitalpension_til_dato, &D::kapitalpension_til_dato_sidste_periode,
         &D::kapitalpension},
        {&D::pens_til_dato, &D::pens_til_dato_sidste_periode, &D::pens},
        {&D::b_indkomst_til_dato, &D::b_indkomst_til_dato_sidste_periode, &D::b_indkomst},
        {&D::feriepenge_til_dato, &D::feriepenge_til_dato_sidste_periode, &D::feriepenge},
        {&D::jubigrat_til_dato, &D::jubigrat_til_dato_sidste_periode, &D::jubigrat},
        {&D::fratraed_godtg_til_dato, &D::fratraed_godtg_til_dato_sidste_periode,
         &D::fratraed_godtg},
        {&D::amp_til_dato, &D::amp_til_dato_sidste_periode, &D::amp},
        {&D::saerlig_indkomst_til_dato, &D::saerlig_indkomst_til_dato_sidste_periode,
         &D::saerlig_indkomst},
        {&D::kostlogi_til_dato, &D::kostlogi_til_dato_sidste_periode, &D::kostlogi},
        {&D::bestyr_til_dato, &D::bestyr_til_dato_sidste_periode, &D::bestyr},
        {&D::udbetaling_til_dato, &D::udbetaling_til_dato_sidste_periode, &D::udbetaling},
        {&D::ejambi_til_dato, &D::ejambi_til_dato_sidste_periode, &D::ejambi},
        {&D::feriepes_til_dato, &D::feriepes_til_dato_sidste_periode, &D::bogf_ferie},
        {&D::mp_til_dato, &D::mp_til_dato_sidste_periode, &D::mp},
        {&D::mpf_til_dato, &D::mpf_til_dato_sidste_periode, &D::mpf},
        {&D::mpsyg_til_dato, &D::mpsyg_til_dato_sidste_periode, &D::mpsyg},
        {&D::fribil_til_dato, &D::fribil_til_dato_sidste_periode, &D::fribil},
        {&D::lonindhold_til_dato, &D::lonindhold_til_dato_sidste_periode, &D::lonindhold},
        {&D::b_indk_ejam_til_dato, &D::b_indk_ejam_til_dato_sidste_periode, &D::b_indk_ejam},
        {&D::fritlf_til_dato, &D::fritlf_til_dato_sidste_periode, &D::fritlf},
        {&D::multimedie_til_dato, &D::multimedie_til_dato_sidste_periode, &D::multimedie},
        {&D::sundhed_til_dato, &D::sundhed_til_dato_sidste_periode, &D::sundhed},
        {&D::timer_til_dato, &D::timer_til_dato_sidste_periode, &D::lontimer},
    };
    CMedarbejderData d;
    double v = 0;
    for (const Par& p : par)
    {
        // v is raised inside this statement, so the amount below already uses the new value. The
        // first row gets 10100 and 100.25 and must sum to 10200.25; the second gets 10200 and
        // 200.25. The quarter is exact in binary and keeps amounts apart from partners.
        d.*p.partner = 10000 + (v += 100);
        d.*p.amount = v + 0.25;
    }
    // Present only to be noticed if it slipped into timer_til_dato, whose row expects the partner
    // plus lontimer and nothing else.
    d.antal_timer = 3.5;
    // The A-income, A-tax and AM sums take what the payouts of holiday pay, S&H and free
    // choice added, each term a power of two.
    d.fv_til_beskat = 1;
    d.fv_ubeskat_til_beskat = 2;
    d.sh_til_beskat = 4;
    d.sh_ubeskat_til_beskat = 8;
    d.a_indkomst_til_dato_sidste_periode = 16;
    d.a_indkomst = 32;
    d.fv_beskat_a_skat = 64;
    d.fv_ubeskat_a_skat = 128;
    d.bogf_ferie_a_skat = 256;
    d.sh_beskat_a_skat = 512;
    d.sh_ubeskat_a_skat = 1024;
    d.a_skat_til_dato_sidste_periode = 2048;
    d.a_skat = 4096;
    d.fv_beskat_ambi = 8192;
    d.fv_ubeskat_ambi = 16384;
    d.bogf_ambi_ferie = 32768;
    d.ambi_til_dato_sidste_periode = 65536;
    d.ambi = 131072;
    d.sh_beskat_ambi = 262144;
    d.sh_ubeskat_ambi = 524288;
    d.koersel_til_dato_sidste_periode = 1048576;
    d.koersel = 2097152;
    d.rejse = 4194304;

    d.ComputeTilDato();
    // The amount is printed on failure because it is different in each row and so identifies the
    // row that failed.
    for (const Par& p : par)
        EXPECT_DOUBLE_EQ(d.*p.sum, d.*p.partner + d.*p.amount) << d.*p.amount;
    // feriepenge still holds its amount from the table, 900.25 in the ninth row, so the total is
    // 63 + 900.25 = 963.25.
    EXPECT_DOUBLE_EQ(d.a_indkomst_til_dato, 1 + 2 + 4 + 8 + 16 + 32 + d.feriepenge);
    // The full sum is 8128. With powers of two the deviation points to the term: a result of 7616
    // is 512 short, so sh_beskat_a_skat was left out.
    EXPECT_DOUBLE_EQ(d.a_skat_til_dato, 64 + 128 + 256 + 512 + 1024 + 2048 + 4096);
    EXPECT_DOUBLE_EQ(d.ambi_til_dato, 8192 + 16384 + 32768 + 65536 + 131072 + 262144 + 524288);
    EXPECT_DOUBLE_EQ(d.koersel_til_dato, 1048576 + 2097152 + 4194304);
}

TEST(CMedarbejderData, DispSlutDatoAndIncomeTypes)
{
    CMedarbejderData d;
    // brugdisp is true in a new record, so dispdato wins until the flag is turned off below; then
    // slutdato is returned even though dispdato is still set.
    d.slutdato = CDateTime(2024, 6, 30);
    d.dispdato = CDateTime(2024, 6, 28);
    EXPECT_EQ(d.GetDispSlutDato(), d.dispdato);
    d.brugdisp = false;
    EXPECT_EQ(d.GetDispSlutDato(), d.slutdato);

    // Type 0 pays both contributions, type 2 only A-tax, and types 1 and 3 neither. PaysAmbi and
    // PaysASkat therefore cannot be derived from one another.
    const struct
    {
        int type;
        bool ambi, aSkat;
    } cases[] = {{0, true, true}, {1, false, false}, {2, false, true}, {3, false, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.type);
        d.indkomsttype = c.type;
        EXPECT_EQ(d.PaysAmbi(), c.ambi);
        EXPECT_EQ(d.PaysASkat(), c.aSkat);
    }
}

TEST(CMedarbejderData, ExtraHolidayBalances)
{
    CMedarbejderData d;
    // Old balance plus days added, less days taken and days paid out: 5 + 2 - 1 - 1 = 5.
    d.feriefridageSaldoDage = 5;
    d.feriefridageOpskrivDage = 2;
    d.feriefridageAfholdDage = 1;
    d.feriefridageUdbetalDage = 1;
    EXPECT_DOUBLE_EQ(d.GetFeriefridageNySaldoDage(), 5.0);

    // Each product is rounded by itself: 3 x 333.335 = 1000.005 counts as 1000.01.
    d.feriefridageSaldoBeloeb = 2000;
    d.feriefridageOpskrivBeloeb = 0.01;
    d.feriefridageAfholdDage = 3;
    d.feriefridageAfholdSats = 333.335;
    d.feriefridageUdbetalDage = 0;
    // 2000 + 0.01 - 1000.01 = 1000.00. Without rounding the product first, 1000.005 would remain,
    // so moving the rounding to the final balance changes the result.
    EXPECT_DOUBLE_EQ(d.GetFeriefridageNySaldoBeloeb(), 1000.0);
}

TEST(CMedarbejderData, HolidayDaysOfAPeriod)
{
    // A day earns 0.07, both end dates counted, and a period at most 2.08. A whole month earns
    // 2.08 whatever its length: February's 28 days would otherwise give 1.96. Starting on 2 July
    // leaves 30 days, 2.10 before the cap; starting on 11 June leaves 20 days, 1.40. Entered days
    // replace the counted ones, 10 giving 0.70, but without a start date the result is 0 even
    // then.
    const struct
    {
        const char* name;
        CDateTime start, slut, ansat;
        bool angiv;
        int angivDage;
        double want;
    } cases[] = {
        {"whole June", {2024, 6, 1}, {2024, 6, 30}, {}, false, 0, 2.08},
        {"half June", {2024, 6, 1}, {2024, 6, 15}, {}, false, 0, 15 * 0.07},
        {"whole February", {2023, 2, 1}, {2023, 2, 28}, {}, false, 0, 2.08},
        {"30 of 31 days: the cap", {2024, 7, 1}, {2024, 7, 31}, {2024, 7, 2}, false, 0, 2.08},
        {"20 of 30 days", {2024, 6, 1}, {2024, 6, 30}, {2024, 6, 11}, false, 0, 20 * 0.07},
        {"entered days", {2024, 6, 1}, {2024, 6, 30}, {}, true, 10, 10 * 0.07},
        {"entered days, no start", {}, {2024, 6, 30}, {}, true, 10, 0},
        {"no start", {}, {2024, 6, 30}, {}, false, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CMedarbejderData d;
        d.startdato = c.start;
        d.slutdato = c.slut;
        // An employment date inside the period moves the start of the count; the rows with an
        // empty date here count from the start of the period.
        d.ansatdato = c.ansat;
        d.bangivdage = c.angiv;
        d.iangivdage = c.angivDage;
        EXPECT_DOUBLE_EQ(d.GetOptjenteFeriedagePeriode(), c.want);
    }
}

TEST(CMedarbejderData, IsEqualComparesEveryColumnButThree)
{
    // Changing any one column member must make the records differ, except the three
    // that are never edits of the pay data.
    for (const tabelkolonner::Kolonne<CMedarbejderData>& column : medarbejdere::kColumns)
    {
        SCOPED_TRACE(column.field.name);
        CMedarbejderData a;
        a.postnr_by = "2800 Lyngby";
        CMedarbejderData b = a;
        // The copy must be equal before the change, otherwise a difference found below could not
        // be put down to the one member changed.
        ASSERT_TRUE(a.IsEqual(b));
        std::visit(
            [&b](auto pointer) {
                using P = decltype(pointer);
                // The change depends on the member's type. A bool has to be flipped, since adding
                // 1 to true leaves it true, and adding a whole 1 to a number is too much to vanish
                // in rounding to the øre. A column holding monostate has no member to change, so b
                // stays as it was.
                if constexpr (std::is_same_v<P, std::string CMedarbejderData::*>)
                    b.*pointer += "x";
                else if constexpr (std::is_same_v<P, CDateTime CMedarbejderData::*>)
                    b.*pointer = CDateTime(2024, 1, 1);
                else if constexpr (std::is_same_v<P, bool CMedarbejderData::*>)
                    b.*pointer = !(b.*pointer);
                else if constexpr (!std::is_same_v<P, std::monostate>)
                    b.*pointer += 1;
            },
            column.member);
        const std::string name = column.field.name;
        // Columns without a member are expected to be equal simply because nothing was changed for
        // them; the three names are the real exceptions. A new column in kColumns is tested
        // without further work, and fails here if IsEqual overlooks it.
        const bool ignored = name == "bset" || name == "dabarsel" || name == "stoppet" ||
                             std::holds_alternative<std::monostate>(column.member);
        EXPECT_EQ(a.IsEqual(b), ignored);
    }
}

TEST(CMedarbejderData, IsEqualRulesForAmountsTextsAndUnpackedMembers)
{
    // Pay amounts and their totals are compared after rounding to the øre: 100.001 and 100.002
    // both become 100.00, while 100.004 and 100.006 become 100.00 and 100.01 and so differ. Days,
    // percentages and stBedBeloeb are compared unrounded, so 0.001 is a difference. Extra blanks
    // in postnr_by are ignored but letter case is not, and an invalid date is not the same as no
    // date.
    const struct
    {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; their auto
        // parameters take the type given here.
        void (*change)(CMedarbejderData&, CMedarbejderData&);
        bool equal;
    } cases[] = {
        {"a_skat rounds to the same øre",
            [](auto& a, auto& b) { a.a_skat = 100.001; b.a_skat = 100.002; }, true},
        {"a_skat differs by an øre",
            [](auto& a, auto& b) { a.a_skat = 100.00; b.a_skat = 100.01; }, false},
        {"a_skat rounds apart",
            [](auto& a, auto& b) { a.a_skat = 100.004; b.a_skat = 100.006; }, false},
        {"year-to-date sum rounds to the same øre",
            [](auto& a, auto& b) { a.atp_til_dato = 5.001; b.atp_til_dato = 5.0; }, true},
        {"year-to-date sum differs",
            [](auto& a, auto& b) { a.atp_til_dato = 5.01; b.atp_til_dato = 5.0; }, false},
        {"atp_kvartal differs", [](auto&, auto& b) { b.atp_kvartal = 0.01; }, false},
        {"stBedBeloeb compared exactly", [](auto&, auto& b) { b.stBedBeloeb = 0.001; }, false},
        {"extra-holiday days compared exactly",
            [](auto&, auto& b) { b.feriefridageSaldoDage = 0.001; }, false},
        {"fv_til_pens_pct compared exactly",
            [](auto&, auto& b) { b.fv_til_pens_pct = 0.001; }, false},
        {"income type", [](auto&, auto& b) { b.indkomsttype = 2; }, false},
        {"pension company code", [](auto&, auto& b) { b.amp_indberet_format = 1; }, false},
        {"a flag of a flag set", [](auto&, auto& b) { b.sh_af_fribil = false; }, false},
        {"extra-holiday flag", [](auto&, auto& b) { b.feriefridageBeregnFerieShFv = false; },
            false},
        {"postnr_by with other blanks",
            [](auto& a, auto& b) { a.postnr_by = "2800 Lyngby"; b.postnr_by = " 2800   Lyngby"; },
            true},
        {"postnr_by town in other letter case",
            [](auto& a, auto& b) { a.postnr_by = "2800 Lyngby"; b.postnr_by = "2800 LYNGBY"; },
            false},
        {"name in other letter case", [](auto& a, auto& b) { a.navn = "Ib"; b.navn = "IB"; },
            false},
        {"an invalid date against no date",
            [](auto&, auto& b) { b.slutdato = CDateTime::Invalid(); }, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // New records for each case, so the defaults agree and only what change does can make them
        // differ.
        CMedarbejderData a, b;
        c.change(a, b);
        EXPECT_EQ(a.IsEqual(b), c.equal);
        // Asked both ways round, since the answer must not depend on which record holds the
        // changed value.
        EXPECT_EQ(b.IsEqual(a), c.equal);
    }
}
