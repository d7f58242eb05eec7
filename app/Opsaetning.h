#pragma once

#include "data/FeltArt.h"
#include "platform/DateTime.h"
#include "platform/db/Stand.h"

#include <array>
#include <string>

class CSettings;
class CSettingsExtraTabel;

/// The values of the general options and the general rates, apart from their dialogs.
namespace opsaetning
{

/// The six general options.
struct Options
{
    bool advarEfterDisp = false;
    bool spoergGem = false;
    bool opgoerPaaEnDato = false;
    bool pensAfFritvalg = false;
    /// "EXTRA_NO_DATEPICKER" is "1".
    bool ingenDatovaelger = false;
    /// "EXTRA_WITHDRAW_210_211" is not "0".
    bool tilbagetraekning210211 = true;
    /// The look the keys were read under: a store changes only what another workstation
    /// has not changed since.
    platform::db::Stand blik;
};

Options ReadOptions(const CSettings& settings, CSettingsExtraTabel& extra);

/// What OK with these options changes in the settings file.
struct OptionsChange
{
    /// One of the four options of the settings file changed: store and save them.
    bool settings = false;
    /// A change that the open work views must start afresh with.
    bool closeWorkViews = false;
};
OptionsChange CompareOptions(const CSettings& settings, const Options& options);

/// Stores the options: the keys whose box the user changed from what was shown, in one
/// transaction (the others keep what any workstation stored), then the four settings-file
/// options. False, with the failure told once and nothing stored, when the keys could not
/// be written.
[[nodiscard]] bool StoreOptions(CSettings& settings, CSettingsExtraTabel& extra,
                                const Options& shown, const Options& options);

/// The nine general rates in the dialog's order.
enum Sats
{
    kFeriepengePct,
    kShPct,
    kAmbPct,
    kSatsF20,
    kSatsE20,
    kSatsEU,
    kSatsF20Gl,
    kSatsE20Gl,
    kSatsEUGl,
    kSatsCount
};

/// What a rate field takes typed: a percentage one of 0 to 100, as the import from Kestrup
/// takes it, a mileage rate any amount from 0.
CFeltArt SatsArt(Sats sats);

struct Rates
{
    std::array<double, kSatsCount> satser{};
    platform::CDateTime satserFra;
};

Rates ReadRates(const CSettings& settings);
/// True when a rate differs at all, or the date's year, month or day does.
bool RatesChanged(const CSettings& settings, const Rates& rates);
/// Stores the rates, and the date at midnight.
void StoreRates(CSettings& settings, const Rates& rates);

} // namespace opsaetning
