#pragma once

#include "platform/DateTime.h"

#include <array>
#include <functional>
#include <set>
#include <string>
#include <vector>

class CSettings;

/// The 13 amounts of one contribution scheme: monthly paid at least 117, 78, 39 and under
/// 39 hours (0-3); 14-day paid at least 54, 36, 18 and under 18 (4-7); weekly paid at
/// least 27, 18, 9 and under 9 (8-11); casual workers per hour (12).
using CSatsTabel = std::array<double, 13>;

/// The rate tables kept as dated sets: ATP classes A to D (0 to 3) and DA-Barsel (4).
enum SatsOrdning
{
    kSatsAtpA = 0,
    kSatsAtpD = 3,
    kSatsDaBarsel = 4,
    kAntalSatsOrdninger = 5
};

/// One rate set: its scheme, the date from which it holds and the last year it is known to
/// hold, with where the amounts come from.
struct DateretSats
{
    int id = 0;
    int ordning = 0;
    platform::CDateTime fra;
    int kendtTil = 0;
    CSatsTabel satser{};
    std::string kilde;
};

/// Every rate set of ATP and DA-Barsel, each valid from its date. A lookup gives the set in
/// force at a date, the oldest for every earlier date; a newer cut-over never takes the
/// older set away from the periods before it.
class CSatsRegister
{
public:
    /// The sets the program ships.
    static std::vector<DateretSats> Leverede();

    bool Empty() const { return m_satser.empty(); }
    void Set(std::vector<DateretSats> satser);
    const std::vector<DateretSats>& Alle() const { return m_satser; }

    /// The set of the scheme in force at the date; nullptr when the scheme has none.
    const DateretSats* Find(int ordning, const platform::CDateTime& dato) const;
    /// The newest (0) and the one before it (1) of the scheme; nullptr when there is none.
    const DateretSats* Nyeste(int ordning, int trinTilbage = 0) const;
    /// The last year that the newest sets of ATP (atp true) or DA-Barsel are known to hold.
    int KendtTil(bool atp) const;

    /// True when the ATP rates of the year are known or the user has said which hold; asks
    /// through the hook when the year lies after the known years. Without a hook, true.
    bool BekraeftAtpAar(int year) const;
    void SetUkendtAarHook(std::function<bool(int)> hook) { m_ukendtAar = std::move(hook); }

    /// The settings' two tables of each scheme and their cut-over dates from the two newest
    /// sets (the layout "settings.dat" keeps).
    void TilSettings(CSettings& settings) const;

private:
    std::vector<DateretSats> m_satser;
    std::function<bool(int)> m_ukendtAar;
    /// The years the hook has asked about.
    mutable std::set<int> m_spurgteAar;
};
