#pragma once

#include "statistics/CStatTabeller.h"

#include "platform/DateTime.h"
#include "platform/db/CVariant.h"

#include <optional>
#include <string>
#include <vector>

class CMedarbejdereTabel;

/// What selects the pay rows of a run: a Konjunktur run's reference week, or a Struktur
/// run's year by its date basis.
struct CStatPeriode
{
    explicit CStatPeriode(const CStatinfoData& run);

    bool konjunktur = false;
    int aar = 0;
    /// Monday and Sunday of a Konjunktur run's week (weeks 7, 20, 33, 46 for the quarters);
    /// both zero when the week cannot be found.
    platform::CDateTime mandag;
    platform::CDateTime soendag;
    /// False for a Konjunktur run whose week cannot be found (a quarter outside 0 to 3, a
    /// year outside the calendar): the run then has no period, and nothing is read for it.
    bool gyldig = true;

    /// The condition on "Medarbejdere" (after "where se_nr = ?") and its values.
    std::string Betingelse() const;
    platform::db::Params Parametre() const;

private:
    int m_brugdato = 0;
};

/// The distinct CPR numbers of the run's employees, in the order the database gives them;
/// nothing when they could not all be read, or the run has no period (told to the user).
std::optional<std::vector<std::string>> RunEmployees(CMedarbejdereTabel& tabel,
                                                     const CStatinfoData& run);

/// Brings the run's employment spells up to date with the pay rows and the statistics
/// attributes: new spells are added, spells still derived stay exactly as stored (with the
/// user's edits and values), spells no longer derived go with their values; an employee's
/// own extract definitions go when the employee has no spell left in the run. All in one
/// transaction: false when it failed (told to the user) and nothing changed.
bool RefreshRun(CLoenDatabase* database, const CStatinfoData& run);
