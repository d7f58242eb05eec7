#pragma once

#include "pay/Loenperiode.h"

#include <optional>
#include <string>

class CLoenDatabase;
class CSettings;

/// Moves one employee's current pay period to new dates in every table that keys its
/// rows by the period's dates, then calculates the period again. All in one transaction.
class CPeriodeDatoer
{
public:
    CPeriodeDatoer(CLoenDatabase* database, const CSettings& settings);

    /// current: the period's dates now. True when the period was moved; false, after a
    /// message, when the new dates are refused or a statement failed (nothing changed).
    bool Change(const std::string& seNr, const std::string& cprNr, const Loenperiode& current,
                const Loenperiode& ny);

private:
    /// The period before the current one; three zero dates when there is none, nullopt
    /// when the periods could not be read.
    std::optional<Loenperiode> ForrigePeriode(const std::string& seNr, const std::string& cprNr,
                               const Loenperiode& current);

    CLoenDatabase* m_database;
    const CSettings& m_settings;
};
