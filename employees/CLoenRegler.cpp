/*
 * Turns an employee's period into the texts and check boxes of the pay page and back, by rules
 * that depend on the period's year. Load stores the year flags in the object, and Save uses them
 * to decide which fields are read and which are zeroed, so Load or SetFlag must come before Save.
 * The same flags pick the free-phone values that are shown and recognised. The proposals derive
 * ATP hours and holiday-pay choices from the pay type. The last two functions store and build the
 * holiday-supplement line, which is written only while its period is still current.
 */
#include "employees/CLoenRegler.h"

#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "data/CMedarbejderTabeller.h"
#include "data/SkriveFejl.h"
#include "data/TabelRows.h"
#include "employees/CTillaegFradragTabel.h"
#include "platform/MessageHook.h"
#include "platform/db/Aendring.h"
#include "employees/CTillaegFradragData.h"
#include "platform/Clock.h"

#include <cstdio>

using platform::CDateTime;

namespace
{

// The last year before each flag turns on, in the order of Aarsflag. The positions are used as
// fixed indexes elsewhere, such as 0 for "from 2010" and 1 for "from 2012".
constexpr int kTaerskler[] = {2009, 2011, 2013, 2015, 2017, 2019, 2020, 2022, 2023, 2024};

/// The free-phone values per band, newest band first; the flag index of each band.
struct Baand
{
    int flag;
    std::array<double, 3> vaerdier;
};
// The order matters: Band takes the first entry whose flag is set, and a late year has the earlier
// flags set too. For 2023 the flags 0 to 7 are set, so the entry with flag 7 and 258.33 is chosen.
const Baand kBaand[] = {
    {9, {275.00, 126.92, 63.46}}, {8, {266.67, 123.08, 61.54}}, {7, {258.33, 119.23, 59.62}},
    {6, {250.00, 115.38, 57.69}}, {5, {241.67, 111.54, 55.77}}, {4, {233.33, 107.69, 53.85}},
    {3, {225.00, 103.85, 51.92}}, {2, {216.67, 100.00, 50.00}}, {1, {208.33, 96.15, 48.08}},
    {0, {250.00, 115.00, 58.00}},
};

// The order must match LoenFelter::beregn, since Load and Save pair the two by index: four choices
// for each of free phone, health insurance, board and lodging, and free car.
constexpr std::array<bool CMedarbejderData::*, 16> kBeregn = {
    &CMedarbejderData::ferie_af_fritelefon, &CMedarbejderData::sh_af_fritelefon,
    &CMedarbejderData::fv_af_fritelefon,    &CMedarbejderData::pension_af_fritelefon,
    &CMedarbejderData::ferie_af_sundhed,    &CMedarbejderData::sh_af_sundhed,
    &CMedarbejderData::fv_af_sundhed,       &CMedarbejderData::pension_af_sundhed,
    &CMedarbejderData::ferie_af_kostlogi,   &CMedarbejderData::sh_af_kostlogi,
    &CMedarbejderData::fv_af_kostlogi,      &CMedarbejderData::pension_af_kostlogi,
    &CMedarbejderData::ferie_af_fribil,     &CMedarbejderData::sh_af_fribil,
    &CMedarbejderData::fv_af_fribil,        &CMedarbejderData::pension_af_fribil};

const CFeltArt kAntal = CFeltArt::Antal(-999999.99, 999999.99);

/// The labels of the amount controls of the pay rows.
const std::map<int, const char*>& Labels()
{
    using R = CLoenRegler;
    static const std::map<int, const char*> labels = {
        {R::ID_FAST_LON, "Fast l&øn"},
        {R::ID_ANTAL_TIMER, "Antal t&imer"},
        {R::ID_TIME_SATS, "* Ti&mesats"},
        {R::ID_AKKORD, "Akk&ordløn"},
        {R::ID_A_CONTO, "A-conto løn"},
        {R::ID_FRADRAG_A_CONTO, "Fradrag af tidl. udbetalt a-conto løn"},
        {R::ID_B_INDKOMST, "B-indkomst"},
        {R::ID_B_UDEN_AM, "B-indkomst uden AM"},
        {R::ID_SAERLIG, "Særlig indkomst"},
        {R::ID_BESTYR, "Best&yrelseshonorar"},
        {R::ID_FRIBIL, "V&ærdi af fri bil"},
        {R::ID_KOSTLOGI, "K&ost og logi"},
        {R::ID_SUNDHED, "Sundhedsforsikring (arb.giv. betalt)"},
        {R::ID_KILOMETER, "K&ørte kilometer"},
        {R::ID_EUKM, "Kørte km på cykel, EU-knallert"},
        {R::ID_REJSE, "Anden skattefri godtgørelse (rejse)"},
        {R::ID_JUBIGRAT, "&Jubilæumsgratiale"},
        {R::ID_FRATRAED, "Fratr&ædelsesgodtgørelse"},
    };
    return labels;
}

// An invalid date counts as no date, just like a zero one.
bool IsZero(const CDateTime& date)
{
    return !date.IsValid() || date.GetOleDate() == 0.0;
}

} // namespace

// The flags are cumulative: 2012 is above 2009 and 2011 but not 2013, so it sets the first two and
// leaves the rest clear.
CLoenRegler::Aarsflag CLoenRegler::FlagFor(int year)
{
    Aarsflag flag{};
    for (std::size_t i = 0; i < flag.size(); ++i)
        flag[i] = year > kTaerskler[i];
    return flag;
}

CLoenRegler::Aarsflag CLoenRegler::FlagFor(const CMedarbejderData& record,
                                           CMedarbejdereTabel* tabel)
{
    if (!IsZero(record.slutdato))
        return FlagFor(record.GetDispSlutDato().GetYear());
    // Today is only the fallback. A latest stored period with an end date replaces it, even when
    // that date lies in an earlier year.
    int year = platform::clock::Today().GetYear();
    CMedarbejderData latest;
    if (tabel != nullptr && tabel->ReadLatest(record.se_nr, record.cpr_nr, latest) &&
        !IsZero(latest.slutdato))
        year = latest.GetDispSlutDato().GetYear();
    Aarsflag flag = FlagFor(year);
    // The first four thresholds end at 2015, so setting their flags gives an open period at least
    // the rules of 2016. A latest end in 2014 would set just three by itself.
    for (int i = 0; i < 4; ++i)
        flag[static_cast<std::size_t>(i)] = true;
    return flag;
}

// Load and Save walk this table. Free phone, multimedia and health insurance are left out because
// they depend on the year, and are handled separately there.
const std::map<int, double CMedarbejderData::*>& CLoenRegler::BeloebFelter()
{
    static const std::map<int, double CMedarbejderData::*> felter = {
        {ID_FAST_LON, &CMedarbejderData::fast_lon},
        {ID_ANTAL_TIMER, &CMedarbejderData::antal_timer},
        {ID_TIME_SATS, &CMedarbejderData::time_sats},
        {ID_AKKORD, &CMedarbejderData::akkord_lon},
        {ID_A_CONTO, &CMedarbejderData::a_conto},
        {ID_FRADRAG_A_CONTO, &CMedarbejderData::fradrag_a_conto},
        {ID_B_INDKOMST, &CMedarbejderData::b_indkomst},
        {ID_B_UDEN_AM, &CMedarbejderData::b_indk_ejam},
        {ID_SAERLIG, &CMedarbejderData::saerlig_indkomst},
        {ID_KOSTLOGI, &CMedarbejderData::kostlogi},
        {ID_BESTYR, &CMedarbejderData::bestyr},
        {ID_KILOMETER, &CMedarbejderData::kilometer},
        {ID_REJSE, &CMedarbejderData::rejse},
        {ID_JUBIGRAT, &CMedarbejderData::jubigrat},
        {ID_FRATRAED, &CMedarbejderData::fratraed_godtg},
        {ID_FRIBIL, &CMedarbejderData::fribil},
        {ID_EUKM, &CMedarbejderData::eukm},
    };
    return felter;
}

SkaermFelt CLoenRegler::Felt(int id)
{
    const auto label = Labels().find(id);
    const bool antal = id == ID_ANTAL_TIMER || id == ID_KILOMETER || id == ID_EUKM;
    return {label != Labels().end() ? label->second : nullptr,
            antal ? kAntal : CFeltArt::Beloeb()};
}

SkaermFelt CLoenRegler::AtpTimerFelt()
{
    return {"ATP timer", kAntal};
}

std::optional<SkaermFelt> CLoenRegler::FeltFor(double CMedarbejderData::*member)
{
    if (member == &CMedarbejderData::atp_aud_timer)
        return AtpTimerFelt();
    // Member pointers can be compared for equality but have no order, so the table is searched
    // from end to end.
    for (const auto& [id, m] : BeloebFelter())
        if (m == member)
            return Felt(id);
    return std::nullopt;
}

const std::map<int, bool CMedarbejderData::*>& CLoenRegler::ValgFelter()
{
    static const std::map<int, bool CMedarbejderData::*> felter = {
        {ID_SH_FAST, &CMedarbejderData::sh_af_fast},
        {ID_FERIE_FAST, &CMedarbejderData::ferie_af_fast},
        {ID_SH_TIME, &CMedarbejderData::sh_af_time},
        {ID_FERIE_TIME, &CMedarbejderData::ferie_af_time},
        {ID_SH_AKKORD, &CMedarbejderData::sh_af_akkord},
        {ID_FERIE_AKKORD, &CMedarbejderData::ferie_af_akkord},
    };
    return felter;
}

// Besides filling the controls, this remembers the period's keys, dates and year flags in the
// object, where the getters, Band and Save find them.
LoenFelter CLoenRegler::Load(const CMedarbejderData& r, bool editable, double tfAtpTimer,
                             CMedarbejdereTabel* tabel)
{
    LoenFelter f;
    f.editable = editable;
    m_seNr = r.se_nr;
    m_cprNr = r.cpr_nr;
    m_startdato = r.startdato;
    m_slutdato = r.slutdato;
    for (const auto& [id, member] : BeloebFelter())
        f.beloeb[id] = m_format.Format(r.*member);
    for (const auto& [id, member] : ValgFelter())
        f.valg[id] = r.*member;
    f.brugtimer = r.brugtimer;
    f.egneAtpTimer = m_format.FormatTrimDecimals(r.atp_aud_timer);
    // A stored code outside 0 to 3 is shown as 0, and Save applies the same limit on the way back.
    f.atpsats = r.atpsats >= 0 && r.atpsats <= 3 ? r.atpsats : 0;
    m_flag = FlagFor(r, tabel);
    // The sum is filled in even when the hours are typed by hand, so both texts are ready
    // whichever choice the page shows.
    f.sumAtpTimer = m_format.FormatTrimDecimals(r.antal_timer + tfAtpTimer);
    f.fra2012 = m_flag[1];
    f.foer2010 = !m_flag[0];
    f.fritlfLabel = m_flag[1]   ? "Værdi af fri telefon m.m."
                    : m_flag[0] ? "Værdi af multimedie"
                                : "Værdi af fri telefon";
    f.atplivslang = r.atplivslang;
    f.beloeb[ID_FRITLF] = m_format.Format(r.fritlf);
    f.beloeb[ID_MULTIMEDIE] = m_format.Format(r.multimedie);
    f.beloeb[ID_SUNDHED] = m_format.Format(r.sundhed);
    // The period type is not stored but recognised from the amount. For 2025, 126.92 matches the
    // second value and gives type 2; an amount that matches none leaves 0.
    if (const auto* band = Band())
        for (int i = 0; i < 3; ++i)
            if (m_format.IsEqual((*band)[static_cast<std::size_t>(i)], r.multimedie))
            {
                f.periodeType = i + 1;
                break;
            }
    for (std::size_t i = 0; i < kBeregn.size(); ++i)
        f.beregn[i] = r.*kBeregn[i];
    return f;
}

void CLoenRegler::Save(const LoenFelter& f, CMedarbejderData& r, double tfAtpTimer)
{
    // Each text is read by its field's kind: one the page refused keeps the stored value.
    auto parse = [&](int id, double& target) {
        const auto it = f.beloeb.find(id);
        // A control missing from the map sets the amount to zero, unlike a refused text, which
        // keeps the stored amount.
        if (it == f.beloeb.end())
            target = 0.0;
        else
            target = Felt(id).art.Tal(it->second).value_or(target);
    };
    for (const auto& [id, member] : BeloebFelter())
        parse(id, r.*member);
    for (const auto& [id, member] : ValgFelter())
    {
        const auto it = f.valg.find(id);
        r.*member = it != f.valg.end() && it->second;
    }
    // The flags come from the last Load or SetFlag, not from the record passed in. They decide
    // which of free phone and multimedia is read; the other is zeroed, so the two are not stored
    // together.
    const bool fra2010 = m_flag[0];
    if (fra2010)
        r.fritlf = 0.0;
    else
        parse(ID_FRITLF, r.fritlf);
    r.brugtimer = f.brugtimer;
    // This needs antal_timer already parsed by the loop above. With 100 hours typed and 5 from the
    // lines, 105 is stored.
    if (f.brugtimer)
        r.atp_aud_timer = tfAtpTimer + r.antal_timer;
    else
        r.atp_aud_timer = AtpTimerFelt().art.Tal(f.egneAtpTimer).value_or(r.atp_aud_timer);
    r.atpsats = f.atpsats >= 0 && f.atpsats <= 3 ? f.atpsats : 0;
    // From 2010 the stored choice is left as it was, because the page shows the box only for
    // earlier years.
    if (!fra2010)
        r.atplivslang = f.atplivslang;
    if (fra2010)
        parse(ID_MULTIMEDIE, r.multimedie);
    else
        r.multimedie = 0.0;
    if (m_flag[1])
        parse(ID_SUNDHED, r.sundhed);
    else
        r.sundhed = 0.0;
    for (std::size_t i = 0; i < kBeregn.size(); ++i)
        r.*kBeregn[i] = f.beregn[i];
}

double CLoenRegler::GetAtpTimer(bool brugtimer, const std::string& antalTimer,
                                const std::string& egneTimer, double tfAtpTimer)
{
    // Hours the field refuses count as none rather than as another number.
    if (!brugtimer)
        return AtpTimerFelt().art.Tal(egneTimer).value_or(0.0);
    // Only the typed hours fall back to zero here; the hours of the lines are still added.
    return Felt(ID_ANTAL_TIMER).art.Tal(antalTimer).value_or(0.0) + tfAtpTimer;
}

std::string CLoenRegler::SumAtpTimer(const std::string& antalTimer, double tfAtpTimer)
{
    return m_format.FormatTrimDecimals(GetAtpTimer(true, antalTimer, {}, tfAtpTimer));
}

// Returns a pointer into the static table, so it stays valid after the flags change. With the
// flags of a year before 2010 there is no entry and the result is null.
const std::array<double, 3>* CLoenRegler::Band() const
{
    for (const Baand& baand : kBaand)
        if (m_flag[static_cast<std::size_t>(baand.flag)])
            return &baand.vaerdier;
    return nullptr;
}

std::string CLoenRegler::BandTekst(int periodeType) const
{
    const auto* band = Band();
    if (band == nullptr || periodeType < 1 || periodeType > 3)
        return {};
    // A local formatter is used because the method is const and m_format is a member.
    CBeloebFormat format;
    return format.Format((*band)[static_cast<std::size_t>(periodeType - 1)]);
}

int CLoenRegler::PeriodeTypeForText(const std::string& text) const
{
    // Texts are compared, not numbers, so an amount written with other separators or decimals than
    // BandTekst gives is not recognised.
    for (int i = 1; i <= 3; ++i)
        if (!BandTekst(i).empty() && BandTekst(i) == text)
            return i;
    return 0;
}

double CLoenRegler::FuldtidsTimer(int afloenPeriode)
{
    // 37 hours a week; a month is 52 / 12 weeks.
    switch (afloenPeriode)
    {
    // 37 times 52 is 1924 hours a year; divided by 12 and rounded this gives 160.33.
    case 0: return RoundBeloeb(37.0 * 52.0 / 12.0);
    case 1: return 74.0;
    case 2: return 37.0;
    default: return 0.0;
    }
}

namespace
{

bool ErFuldtidsTimer(double timer)
{
    // Period type 3 yields 0 hours, which is how a record without hours is also counted as one to
    // fill in.
    for (int periode = 0; periode <= 3; ++periode)
        if (CBeloebFormat().IsEqual(timer, CLoenRegler::FuldtidsTimer(periode)))
            return true;
    return false;
}

} // namespace

// The holiday-pay choices are only switched on here: going back to a salaried type clears
// brugtimer but leaves them set. Hourly and piece-work pay return early with atp_aud_timer
// untouched.
void CLoenRegler::ForeslaaValg(CMedarbejderData& r)
{
    if (r.afloen_form == 1 || r.afloen_form == 2)
    {
        r.brugtimer = true;
        r.ferie_af_time = true;
        if (r.afloen_form == 2)
            r.ferie_af_akkord = true;
        return;
    }
    // Hours typed by the user stay; none, or the full-time hours of another period type,
    // become this period type's full-time hours.
    r.brugtimer = false;
    // Going from fourteen days to a month turns 74 into 160.33, while 100 stays. A typed 37 looks
    // the same as a proposed one and is replaced as well.
    if (ErFuldtidsTimer(r.atp_aud_timer))
        r.atp_aud_timer = FuldtidsTimer(r.afloen_periode);
}

void CLoenRegler::ForeslaaVedFoerstePeriode(CMedarbejderData& r)
{
    // The hours are kept first because ForeslaaValg would turn 0 into full-time hours. Hours above
    // zero keep whatever the proposal made of them.
    const double timer = r.atp_aud_timer;
    ForeslaaValg(r);
    if (!r.brugtimer && timer <= 0.0)
        r.atp_aud_timer = timer;
}

void CLoenRegler::ForeslaaValg(LoenFelter& f, int afloenForm, int afloenPeriode) const
{
    // The controls are copied to a scratch record so that the page and the stored record follow
    // one set of rules.
    CMedarbejderData r;
    r.afloen_form = afloenForm;
    r.afloen_periode = afloenPeriode;
    r.brugtimer = f.brugtimer;
    r.ferie_af_time = f.valg[ID_FERIE_TIME];
    r.ferie_af_akkord = f.valg[ID_FERIE_AKKORD];
    // Hours that cannot be read become -1, which is no full-time figure, so the proposal leaves it
    // alone and the check below keeps the user's text. An unreadable text must not become 0 here,
    // or it would be overwritten.
    r.atp_aud_timer = AtpTimerFelt().art.Tal(f.egneAtpTimer).value_or(-1.0);
    ForeslaaValg(r);
    f.brugtimer = r.brugtimer;
    f.valg[ID_FERIE_TIME] = r.ferie_af_time;
    f.valg[ID_FERIE_AKKORD] = r.ferie_af_akkord;
    if (r.atp_aud_timer >= 0.0)
        f.egneAtpTimer = CBeloebFormat().FormatTrimDecimals(r.atp_aud_timer);
}

Raekkeudfald CLoenRegler::GemFerietillaeg(CLoenDatabase* database,
                                         const platform::db::Stand& blik,
                                         CTillaegFradragTabel& tabel,
                                         const CTillaegFradragData& line)
{
    const platform::db::CAendring aendringsnavn("CLoenRegler::GemFerietillaeg", blik);
    const skrivefejl::CSkrivning skrivning(database->GetDatabase());
    // Set inside the callback and read after it, these tell a period that has moved on from a
    // failed write, as the callback itself can only answer true or false.
    bool flyttet = false;
    bool skrivefejl = false;
    const AnsatUdfald udfald = AendrAnsat(database, line.se_nr, line.cpr_nr, [&] {
        // The line belongs to the period shown: the current row must still be it.
        CMedarbejdereTabel medarbejdere(database);
        bool fejlet = false;
        // Only the existence of the row matters, so the row callback is empty. The values must
        // follow the order of the question marks in the query.
        const bool fundet = tabelrows::ReadFirst(
            medarbejdere,
            medarbejdere.TableSql("select cpr_nr from %s where se_nr = ? and cpr_nr = ? and "
                                  "nyeste = -1 and startdato = ? and slutdato = ?"),
            {line.se_nr, line.cpr_nr, line.startdato, line.slutdato}, [] {}, true, &fejlet);
        // A failed read also finds no row, but must not be taken as a period that is no longer
        // current.
        flyttet = !fundet && !fejlet;
        if (!fundet)
            return false;
        skrivefejl = !tabel.WriteRow(line, true);
        return !skrivefejl;
    });
    if (udfald == AnsatUdfald::Gjort)
        return udfald;
    // Nothing is told in this case; the caller has to act on Borte.
    if (flyttet || udfald == AnsatUdfald::Borte)
        return AnsatUdfald::Borte;
    // Only a failed WriteRow is told from here, with the cause taken from skrivning, which was set
    // up before the write began.
    if (skrivefejl)
        platform::ui::Warning(skrivning.Tekst("Ferietillægget kunne ikke gemmes."));
    return AnsatUdfald::Fejlet;
}

CTillaegFradragData CLoenRegler::FerietillaegLinje(const CMedarbejderData& scratch,
                                                   double grundlag, double pct, int fraMaaned,
                                                   int fraAar, int tilMaaned, int tilAar)
{
    CBeloebFormat format;
    CTillaegFradragData line;
    line.kode = 1;
    line.cpr_nr = scratch.cpr_nr;
    line.se_nr = scratch.se_nr;
    line.startdato = scratch.startdato;
    line.slutdato = scratch.slutdato;
    // The percentage is given as a whole number: 1 percent of 20000 gives 200.
    line.total = RoundBeloeb(grundlag * pct * 0.01);
    char text[256];
    // Months are padded to two digits, so May 2024 reads 05.2024. The size argument cuts a longer
    // text instead of overrunning the buffer.
    std::snprintf(text, sizeof text, "Ferietillæg %.2d.%d - %.2d.%d (%s%% af %s)", fraMaaned,
                  fraAar, tilMaaned, tilAar, format.Format(pct).c_str(),
                  format.Format(grundlag).c_str());
    line.text = text;
    line.bKunTotal = true;
    line.bAmbi = true;
    return line;
}
