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

    enum class Udfald
    {
        Flyttet,
        /// The new dates were refused, or a statement failed: nothing changed; told.
        Afvist,
        /// The current row no longer has the dates shown (another copy of the program closed,
        /// started, removed or re-dated the period): nothing changed; told.
        AndenPeriode,
        /// The employee has no current row (deleted by another copy): nothing changed, and
        /// nothing told here; the screen tells it as it reads the employee again.
        Borte
    };

    /// vist: the periods as shown; under the write lock the current row must still be the
    /// very row shown, unchanged, with the dates shown.
    [[nodiscard]] Udfald Change(const std::string& seNr, const std::string& cprNr,
                                const VistePerioder& vist, const Loenperiode& ny);

private:
    /// The period before the current one; three zero dates when there is none, nullopt
    /// when the periods could not be read.
    std::optional<Loenperiode> ForrigePeriode(const std::string& seNr, const std::string& cprNr,
                               const Loenperiode& current);

    CLoenDatabase* m_database;
    const CSettings& m_settings;
};
