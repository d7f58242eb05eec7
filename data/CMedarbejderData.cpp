/*
 * Gives an employee's pay record its defaults, its year-to-date sums, some figures derived from
 * the period, and the comparison that tells whether it was edited. Clearing and comparing both
 * walk medarbejdere::kColumns and then lists of members that have no plain column of their own, so
 * a new member of that kind must be added to its list or both will miss it. ComputeTilDato builds
 * the sums from the period amounts and the _sidste_periode members, which must be filled in before
 * it is called.
 */
#include "data/CMedarbejderData.h"

#include "data/CBeloebFormat.h"
#include "data/Datoer.h"
#include "data/MedarbejderPacking.h"
#include "data/MedarbejdereColumns.h"
#include "data/Tekster.h"

#include <algorithm>
#include <array>
#include <type_traits>
#include <variant>

namespace
{

using D = CMedarbejderData;

// The amounts that are not stored: the year-to-date sums and atp_kvartal.
constexpr std::array<double D::*, 36> kNotStored = {&D::udbetaling_til_dato,
    &D::ferie_lon_til_dato, &D::a_indkomst_til_dato, &D::a_skat_til_dato,
    &D::b_indkomst_til_dato, &D::atp_til_dato, &D::feriepenge_til_dato, &D::sh_til_dato,
    &D::sh_beskat_til_dato, &D::tillaeg_efter_skat_til_dato, &D::koersel_til_dato,
    &D::kilometer_til_dato, &D::fradrag_efter_skat_til_dato, &D::kapitalpension_til_dato,
    &D::pens_til_dato, &D::timer_til_dato, &D::jubigrat_til_dato,
    &D::fratraed_godtg_til_dato, &D::ambi_til_dato, &D::amp_til_dato,
    &D::saerlig_indkomst_til_dato, &D::kostlogi_til_dato, &D::bestyr_til_dato,
    &D::ejambi_til_dato, &D::feriepes_til_dato, &D::mp_til_dato, &D::mpf_til_dato,
    &D::mpsyg_til_dato, &D::fribil_til_dato, &D::lonindhold_til_dato, &D::fv_til_dato,
    &D::fv_beskat_til_dato, &D::fritlf_til_dato, &D::multimedie_til_dato,
    &D::sundhed_til_dato, &D::atp_kvartal};

// The integer members unpacked from the packed columns.
constexpr std::array<int D::*, 6> kUnpackedInts = {&D::pens_indberet_format,
    &D::kapital_indberet_format, &D::amp_indberet_format, &D::fv_til_pens_ordning,
    &D::sh_til_pens_ordning, &D::indkomsttype};

// The amounts unpacked from fv_til_pens, sh_til_pens and sammensat_felt1.
constexpr std::array<double D::*, 16> kUnpackedAmounts = {&D::fv_til_pens_pct,
    &D::fv_saldo_til_pens_beloeb, &D::fv_til_pens_periode, &D::sh_til_pens_pct,
    &D::sh_saldo_til_pens_beloeb, &D::sh_til_pens_periode, &D::feriefridageOpsparPct,
    &D::feriefridagePrAar, &D::feriefridageSaldoDage, &D::feriefridageSaldoBeloeb,
    &D::feriefridageOpskrivDage, &D::feriefridageOpskrivBeloeb,
    &D::feriefridageAfholdDage, &D::feriefridageAfholdSats, &D::feriefridageUdbetalDage,
    &D::feriefridageUdbetalSats};

// Wraps the pointer in the same variant type the column holds. Variants compare equal only when
// both the alternative and the value match, so a bool member can be tested against a double column
// and simply gives false.
template <typename T>
bool IsMember(const tabelkolonner::Member<CMedarbejderData>& member, T D::*pointer)
{
    return member == tabelkolonner::Member<CMedarbejderData>(pointer);
}

// Compares the split parts, not the raw texts, so two spellings that split into the same number
// and town count as equal.
bool SamePostnrBy(const std::string& a, const std::string& b)
{
    std::string postnrA, byA, postnrB, byB;
    tekster::SplitPostnrBy(a, postnrA, byA);
    tekster::SplitPostnrBy(b, postnrB, byB);
    return postnrA == postnrB && byA == byB;
}

} // namespace

CMedarbejderData::CMedarbejderData()
{
    Clear();
    ResetTilDato();
    ResetAtpTilDato();
    ResetFeriepengeTilDato();
    // Clear leaves texts alone, so the zero bank numbers are set here. A later Clear on a filled
    // record therefore keeps the account numbers it holds.
    reg_nr = pens_reg_nr = kapital_reg_nr = amp_reg_nr = "0000";
    bankkonti = pens_bankkonti = kapital_bankkonti = amp_bankkonti = "0000000000";
}

void CMedarbejderData::Clear()
{
    for (const tabelkolonner::Kolonne<CMedarbejderData>& column : medarbejdere::kColumns)
    {
        std::visit(
            [this](auto pointer) {
                using P = decltype(pointer);
                // Only these four member types are reset. Texts, dates and columns without a
                // member match no branch and are left as they are.
                if constexpr (std::is_same_v<P, bool D::*> || std::is_same_v<P, int D::*> ||
                              std::is_same_v<P, std::uint8_t D::*> ||
                              std::is_same_v<P, double D::*>)
                    this->*pointer = {};
            },
            column.member);
    }
    // The column walk does not reach the members in these three lists, so they are zeroed
    // separately.
    for (double D::*sum : kNotStored)
        this->*sum = 0;
    for (int D::*value : kUnpackedInts)
        this->*value = 0;
    for (double D::*value : kUnpackedAmounts)
        this->*value = 0;

    // The defaults that are not zero must come after the zeroing above, which would wipe them:
    // fv_til_pens_ordning, for one, is set to 0 by the kUnpackedInts loop and ends as 2.
    dagptxt = "Dagpenge 1. - 3. ledighedsdag";
    landkode = "DK";
    afdeling = -1;
    persgrp = -1;
    skattekorttype = -1;
    koen = 1;
    bset = true;
    brugdisp = true;
    for (bool D::*flag : kFritlfSundhedFlags)
        this->*flag = true;
    for (bool D::*flag : kKostlogiFribilFlags)
        this->*flag = true;
    fv_til_pens_ordning = 2;
    sh_til_pens_ordning = 2;
    feriefridageBeregnFerieShFv = true;
}

// Each sum is zeroed together with its _sidste_periode partner. Zeroing the sum alone would not
// last, because the next ComputeTilDato would bring the old total back from the partner.
void CMedarbejderData::ResetTilDato()
{
    udbetaling_til_dato = udbetaling_til_dato_sidste_periode = 0;
    ferie_lon_til_dato = ferie_lon_til_dato_sidste_periode = 0;
    a_indkomst_til_dato = a_indkomst_til_dato_sidste_periode = 0;
    a_skat_til_dato = a_skat_til_dato_sidste_periode = 0;
    b_indkomst_til_dato = b_indkomst_til_dato_sidste_periode = 0;
    timer_til_dato = timer_til_dato_sidste_periode = 0;
    tillaeg_efter_skat_til_dato = tillaeg_efter_skat_til_dato_sidste_periode = 0;
    koersel_til_dato = koersel_til_dato_sidste_periode = 0;
    kilometer_til_dato = kilometer_til_dato_sidste_periode = 0;
    fradrag_efter_skat_til_dato = fradrag_efter_skat_til_dato_sidste_periode = 0;
    kapitalpension_til_dato = kapitalpension_til_dato_sidste_periode = 0;
    pens_til_dato = pens_til_dato_sidste_periode = 0;
    jubigrat_til_dato = jubigrat_til_dato_sidste_periode = 0;
    fratraed_godtg_til_dato = fratraed_godtg_til_dato_sidste_periode = 0;
    amp_til_dato = amp_til_dato_sidste_periode = 0;
    ambi_til_dato = ambi_til_dato_sidste_periode = 0;
    saerlig_indkomst_til_dato = saerlig_indkomst_til_dato_sidste_periode = 0;
    kostlogi_til_dato = kostlogi_til_dato_sidste_periode = 0;
    bestyr_til_dato = bestyr_til_dato_sidste_periode = 0;
    ejambi_til_dato = ejambi_til_dato_sidste_periode = 0;
    mp_til_dato = mp_til_dato_sidste_periode = 0;
    mpf_til_dato = mpf_til_dato_sidste_periode = 0;
    mpsyg_til_dato = mpsyg_til_dato_sidste_periode = 0;
    fribil_til_dato = fribil_til_dato_sidste_periode = 0;
    lonindhold_til_dato = lonindhold_til_dato_sidste_periode = 0;
    b_indk_ejam_til_dato = b_indk_ejam_til_dato_sidste_periode = 0;
    fritlf_til_dato = fritlf_til_dato_sidste_periode = 0;
    multimedie_til_dato = multimedie_til_dato_sidste_periode = 0;
    sundhed_til_dato = sundhed_til_dato_sidste_periode = 0;
    // The free-card rest and the counters below are not rebuilt by ComputeTilDato, so after this
    // they stay zero until something else sets them.
    frikort_rest = frikort_rest_sidste_periode = 0;
    dagpenge = 0;
    ndagp_til_dato = 0;
    ndagp = 0;
    mpsyg_grund = 0;
}

void CMedarbejderData::ResetAtpTilDato()
{
    atp_til_dato = atp_til_dato_sidste_periode = 0;
}

// Covers two sums that ComputeTilDato feeds from different amounts: feriepenge_til_dato from
// feriepenge and feriepes_til_dato from bogf_ferie.
void CMedarbejderData::ResetFeriepengeTilDato()
{
    feriepenge_til_dato = feriepenge_til_dato_sidste_periode = 0;
    feriepes_til_dato = feriepes_til_dato_sidste_periode = 0;
}

// Each sum is assigned afresh from its partner and the period amounts and never from its own old
// value, so calling this twice gives the same result. The SH and free-choice sums and atp_kvartal
// are not touched here.
void CMedarbejderData::ComputeTilDato()
{
    // The terms are added in this order so that the sums match the stored ones to the bit.
    ferie_lon_til_dato = ferie_lon_til_dato_sidste_periode + ferie_lon;
    // The order matters because floating-point addition is not associative: (0.1 + 0.2) + 0.3
    // gives 0.6000000000000001, while 0.1 + (0.2 + 0.3) gives 0.6. Note that feriepenge counts
    // here as well as in its own sum further down.
    a_indkomst_til_dato = fv_til_beskat + fv_ubeskat_til_beskat + sh_til_beskat +
                          sh_ubeskat_til_beskat + a_indkomst_til_dato_sidste_periode +
                          a_indkomst + feriepenge;
    a_skat_til_dato = fv_beskat_a_skat + fv_ubeskat_a_skat + bogf_ferie_a_skat +
                      sh_beskat_a_skat + sh_ubeskat_a_skat + a_skat_til_dato_sidste_periode +
                      a_skat;
    ambi_til_dato = fv_beskat_ambi + fv_ubeskat_ambi + bogf_ambi_ferie +
                    ambi_til_dato_sidste_periode + ambi + sh_beskat_ambi + sh_ubeskat_ambi;
    atp_til_dato = atp_til_dato_sidste_periode + atp;
    tillaeg_efter_skat_til_dato = tillaeg_efter_skat + tillaeg_efter_skat_til_dato_sidste_periode;
    // Two period amounts, koersel and rejse, share this one sum.
    koersel_til_dato = koersel_til_dato_sidste_periode + koersel + rejse;
    kilometer_til_dato = kilometer_til_dato_sidste_periode + kilometer;
    fradrag_efter_skat_til_dato = fradrag_efter_skat + fradrag_efter_skat_til_dato_sidste_periode;
    kapitalpension_til_dato = kapitalpension_til_dato_sidste_periode + kapitalpension;
    pens_til_dato = pens_til_dato_sidste_periode + pens;
    b_indkomst_til_dato = b_indkomst_til_dato_sidste_periode + b_indkomst;
    feriepenge_til_dato = feriepenge_til_dato_sidste_periode + feriepenge;
    jubigrat_til_dato = jubigrat_til_dato_sidste_periode + jubigrat;
    fratraed_godtg_til_dato = fratraed_godtg_til_dato_sidste_periode + fratraed_godtg;
    amp_til_dato = amp_til_dato_sidste_periode + amp;
    saerlig_indkomst_til_dato = saerlig_indkomst_til_dato_sidste_periode + saerlig_indkomst;
    kostlogi_til_dato = kostlogi_til_dato_sidste_periode + kostlogi;
    bestyr_til_dato = bestyr_til_dato_sidste_periode + bestyr;
    timer_til_dato = lontimer + timer_til_dato_sidste_periode;
    udbetaling_til_dato = udbetaling_til_dato_sidste_periode + udbetaling;
    ejambi_til_dato = ejambi_til_dato_sidste_periode + ejambi;
    feriepes_til_dato = feriepes_til_dato_sidste_periode + bogf_ferie;
    mp_til_dato = mp_til_dato_sidste_periode + mp;
    mpf_til_dato = mpf_til_dato_sidste_periode + mpf;
    mpsyg_til_dato = mpsyg_til_dato_sidste_periode + mpsyg;
    fribil_til_dato = fribil_til_dato_sidste_periode + fribil;
    lonindhold_til_dato = lonindhold_til_dato_sidste_periode + lonindhold;
    b_indk_ejam_til_dato = b_indk_ejam_til_dato_sidste_periode + b_indk_ejam;
    fritlf_til_dato = fritlf_til_dato_sidste_periode + fritlf;
    multimedie_til_dato = multimedie_til_dato_sidste_periode + multimedie;
    sundhed_til_dato = sundhed_til_dato_sidste_periode + sundhed;
}

platform::CDateTime CMedarbejderData::GetDispSlutDato() const
{
    return brugdisp ? dispdato : slutdato;
}

// An OLE date of 0 stands for an empty start date and gives false. The year is taken from the
// disposition date when that is in use: a period ending 5 January 2009 with dispdato 30 December
// 2008 gives true when brugdisp is set and false when it is not.
bool CMedarbejderData::HarLoenindeholdelse() const
{
    return startdato.GetOleDate() != 0.0 && GetDispSlutDato().GetYear() <= 2008;
}

bool CMedarbejderData::PaysAmbi() const
{
    return indkomsttype == 0;
}

// Whoever pays AM-bidrag also pays A-tax, but type 2 pays A-tax alone, and types 1 and 3 pay
// neither.
bool CMedarbejderData::PaysASkat() const
{
    return indkomsttype == 0 || indkomsttype == 2;
}

// Opening balance plus days added, less days taken and days paid out: 2 added to 3, with 1 taken
// and none paid out, leaves 4. Nothing stops the result from going below zero.
double CMedarbejderData::GetFeriefridageNySaldoDage() const
{
    return RoundBeloeb((feriefridageOpskrivDage + feriefridageSaldoDage) -
                       feriefridageAfholdDage - feriefridageUdbetalDage);
}

double CMedarbejderData::GetFeriefridageNySaldoBeloeb() const
{
    // Each product is rounded before it is subtracted. With a balance of 100 and two products of
    // 10.004, each becomes 10.00 and 80.00 is left; rounding only at the end would give 79.99.
    const double afholdt = RoundBeloeb(feriefridageAfholdSats * feriefridageAfholdDage);
    const double udbetalt = RoundBeloeb(feriefridageUdbetalSats * feriefridageUdbetalDage);
    return RoundBeloeb((feriefridageOpskrivBeloeb + feriefridageSaldoBeloeb) - afholdt -
                       udbetalt);
}

double CMedarbejderData::GetOptjenteFeriedagePeriode() const
{
    if (startdato.GetOleDate() == 0)
        return 0;
    int days = datoer::GetAnsatDageIPeriode(ansatdato, ophoerdato, startdato, slutdato);
    // A day count entered by hand replaces the computed one, but an entry of 0 or less is ignored
    // even when the flag is set.
    if (bangivdage && iangivdage > 0)
        days = iangivdage;
    // A whole month of employment earns the full 2.08 days, whatever its length.
    if (days == slutdato.GetDay() && days > 27)
        return 2.08;
    // Other periods earn 0.07 a day up to the same ceiling: 10 days give 0.70, and 30 days would
    // give 2.10 but are cut to 2.08. Without the whole-month rule above, a 28-day February would
    // give only 1.96. Its test for more than 27 days keeps a period of 14 days ending on the 14th
    // out, which earns 0.98.
    return std::min(days * 0.07, 2.08);
}

bool CMedarbejderData::IsEqual(const CMedarbejderData& other) const
{
    // Rounding both sides keeps tiny floating-point differences from counting as edits.
    const auto sameAmount = [](double a, double b) { return RoundBeloeb(a) == RoundBeloeb(b); };

    for (const tabelkolonner::Kolonne<CMedarbejderData>& column : medarbejdere::kColumns)
    {
        const tabelkolonner::Member<CMedarbejderData>& member = column.member;
        // The printed mark, the DA-Barsel scheme and the stopped flag are written by their
        // own update statements, not by editing the pay data, so they never count as edits.
        if (IsMember(member, &D::bset) || IsMember(member, &D::dabarsel) ||
            IsMember(member, &D::stoppet))
            continue;
        if (IsMember(member, &D::postnr_by))
        {
            if (!SamePostnrBy(postnr_by, other.postnr_by))
                return false;
            continue;
        }
        // Compared exactly and not through sameAmount, so even a difference that rounding would
        // hide counts as an edit.
        if (IsMember(member, &D::stBedBeloeb))
        {
            if (stBedBeloeb != other.stBedBeloeb)
                return false;
            continue;
        }
        const bool equal = std::visit(
            [this, &other, &sameAmount](auto pointer) {
                using P = decltype(pointer);
                // A column without a member has nothing to compare here. The values of the packed
                // columns are compared through the lists of unpacked members below.
                if constexpr (std::is_same_v<P, std::monostate>)
                    return true;
                else if constexpr (std::is_same_v<P, double D::*>)
                    return sameAmount(this->*pointer, other.*pointer);
                else
                    return this->*pointer == other.*pointer;
            },
            member);
        if (!equal)
            return false;
    }

    // The sums are compared although they are not stored, so both records should have had
    // ComputeTilDato run on the same footing; otherwise equal pay data can come out as different.
    for (double D::*sum : kNotStored)
        if (!sameAmount(this->*sum, other.*sum))
            return false;
    for (int D::*value : kUnpackedInts)
        if (this->*value != other.*value)
            return false;
    // Unlike the sums, the unpacked amounts are compared without rounding.
    for (double D::*value : kUnpackedAmounts)
        if (this->*value != other.*value)
            return false;
    for (bool D::*flag : kFritlfSundhedFlags)
        if (this->*flag != other.*flag)
            return false;
    for (bool D::*flag : kKostlogiFribilFlags)
        if (this->*flag != other.*flag)
            return false;
    return feriefridageBeregnFerieShFv == other.feriefridageBeregnFerieShFv;
}
