/*
 * Carries the general options and rates between the stored settings and plain structs that can be
 * edited apart from them. Options come from two places, the settings object and two text keys in
 * the extra table; rates come from the settings object alone. The reads fill a struct, the
 * comparisons hold it against the settings, and the stores write it back. A comparison must run
 * before its store, which overwrites what it compares with.
 */
#include "app/Opsaetning.h"

#include "data/Blik.h"
#include "data/CSettings.h"
#include "data/CLoenDatabase.h"
#include "data/CSettingsExtraTabel.h"
#include "data/Laesefejl.h"
#include "platform/Text.h"

namespace opsaetning
{

namespace
{

/// The rate members in the dialog's order (const or not, as the settings are).
template <class TSettings>
auto RateMembers(TSettings& s)
{
    // The order must match the enum Sats, because the loops below use its values as indexes: index
    // 3, kSatsF20, is sats_f_20. The pointers let one list serve both reading and writing.
    return std::array{&s.feriepenge_pct, &s.sh_pct,       &s.amb_pct,
                      &s.sats_f_20,      &s.sats_e_20,    &s.sats_EU,
                      &s.sats_f_20_gl,   &s.sats_e_20_gl, &s.sats_EU_gl};
}

bool SameDay(const platform::CDateTime& a, const platform::CDateTime& b)
{
    return a.GetYear() == b.GetYear() && a.GetMonth() == b.GetMonth() &&
           a.GetDay() == b.GetDay();
}

} // namespace

Options ReadOptions(const CSettings& settings, CSettingsExtraTabel& extra)
{
    Options o;
    // Taken before the keys are read, so that a change made by another workstation in between
    // counts as later than this look.
    o.blik = blik::Laes(extra.GetLoenDatabase()->GetDatabase());
    o.advarEfterDisp = settings.bAdvarEfterDisp;
    o.opgoerPaaEnDato = settings.bOpgoerPaaEnDato;
    o.spoergGem = settings.bSpoergGem;
    o.pensAfFritvalg = settings.bPensAfFritvalg;
    // A value that is missing gives its default; one that cannot be read is told, with
    // the cause, so that the box shown is not taken for the stored choice.
    bool fejlet = false;
    const auto laes = [&](const char* key) {
        std::string value;
        if (!extra.GetValue(key, value) && extra.ReadFailed())
            fejlet = true;
        return value;
    };
    // The two tests are opposite so that an empty value gives each default: it is not "1", hence
    // false, and not "0", hence true.
    o.ingenDatovaelger = laes(CSettingsExtraTabel::kNoDatePicker) == "1";
    o.tilbagetraekning210211 = laes(CSettingsExtraTabel::kWithdraw210211) != "0";
    if (fejlet)
        laesefejl::Meld(extra.GetLoenDatabase()->GetDatabase(), extra.GetTableName());
    return o;
}

OptionsChange CompareOptions(const CSettings& settings, const Options& o)
{
    OptionsChange change;
    // The two extra keys take no part in this comparison; StoreOptions finds their changes itself.
    change.closeWorkViews = o.opgoerPaaEnDato != settings.bOpgoerPaaEnDato ||
                            o.spoergGem != settings.bSpoergGem;
    change.settings = change.closeWorkViews || o.advarEfterDisp != settings.bAdvarEfterDisp ||
                      o.pensAfFritvalg != settings.bPensAfFritvalg;
    return change;
}

bool StoreOptions(CSettings& settings, CSettingsExtraTabel& extra, const Options& shown,
                  const Options& o)
{
    std::vector<std::pair<std::string, std::string>> keys;
    if (o.ingenDatovaelger != shown.ingenDatovaelger)
        keys.emplace_back(CSettingsExtraTabel::kNoDatePicker, o.ingenDatovaelger ? "1" : "0");
    if (o.tilbagetraekning210211 != shown.tilbagetraekning210211)
        keys.emplace_back(CSettingsExtraTabel::kWithdraw210211,
                          o.tilbagetraekning210211 ? "1" : "0");
    // The keys go first because they can fail; returning here leaves the settings object
    // untouched.
    if (!extra.SetValues(keys, shown.blik))
        return false;
    settings.bAdvarEfterDisp = o.advarEfterDisp;
    settings.bOpgoerPaaEnDato = o.opgoerPaaEnDato;
    settings.bSpoergGem = o.spoergGem;
    settings.bPensAfFritvalg = o.pensAfFritvalg;
    return true;
}

CFeltArt SatsArt(Sats sats)
{
    if (sats == kFeriepengePct || sats == kShPct || sats == kAmbPct)
        return CFeltArt::Procent();
    return CFeltArt::Beloeb(0, kMaxBeloeb);
}

Rates ReadRates(const CSettings& settings)
{
    Rates r;
    const auto members = RateMembers(settings);
    for (int i = 0; i < kSatsCount; ++i)
        r.satser[i] = *members[i];
    r.satserFra = settings.satser_fra;
    return r;
}

bool RatesChanged(const CSettings& settings, const Rates& rates)
{
    // The time of day is left out of the comparison, since StoreRates keeps only the date.
    const Rates stored = ReadRates(settings);
    // Exact comparison: any change of a rate is stored.
    return stored.satser != rates.satser || !SameDay(stored.satserFra, rates.satserFra);
}

void StoreRates(CSettings& settings, const Rates& rates)
{
    auto members = RateMembers(settings);
    for (int i = 0; i < kSatsCount; ++i)
        *members[i] = rates.satser[i];
    settings.satser_fra = platform::CDateTime(rates.satserFra.GetYear(),
                                              rates.satserFra.GetMonth(),
                                              rates.satserFra.GetDay());
}

} // namespace opsaetning
