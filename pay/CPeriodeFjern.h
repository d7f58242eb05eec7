#pragma once

#include "pay/Loenperiode.h"

#include <string>

class CLoenDatabase;

/// Takes an employee's newest pay period back: the period's rows go from every table and
/// the previous period becomes current again ("Fjern ny lønperiode", "Genåben periode"),
/// or the only period is emptied. Each runs in one transaction, on the periods the user was
/// shown: inside it the current row must still have the dates shown and the newest closed
/// row the end date shown, else nothing is removed.
class CPeriodeFjern
{
public:
    explicit CPeriodeFjern(CLoenDatabase* database);

    enum class Udfald
    {
        Fjernet,
        /// Another copy of the program changed the employee's periods since they were shown
        /// (closed, started, removed or re-dated one): nothing changed; told.
        AndenPeriode,
        /// Another copy added, changed or removed a row that goes with the period (a line,
        /// a counter value, statistics, the extra row) since it was shown: nothing changed;
        /// told.
        RaekkerAendret,
        /// The employee has no current row (deleted by another copy): nothing changed; told.
        Borte,
        /// Nothing changed; told with the cause, a failed read included.
        Fejlet
    };

    /// Removes the current row's period and makes the newest closed row current and
    /// printed; restoredName is the name of the row made current. vist names the closed
    /// period to go back to; without one nothing is removed (the only period is emptied
    /// with EmptyOnlyPeriod).
    [[nodiscard]] Udfald DropNewestPeriod(const std::string& seNr, const std::string& cprNr,
                                          const VistePerioder& vist, std::string& restoredName);
    /// Empties the employee's only period: its rows go, the row keeps the master data
    /// and the pay settings without dates and amounts.
    [[nodiscard]] Udfald EmptyOnlyPeriod(const std::string& seNr, const std::string& cprNr,
                                         const VistePerioder& vist);

private:
    CLoenDatabase* m_database;
};
