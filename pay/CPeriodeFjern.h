#pragma once

#include <string>

class CLoenDatabase;

/// Takes an employee's newest pay period back: the period's rows go from every table and
/// the previous period becomes current again ("Fjern ny lønperiode", "Genåben periode"),
/// or the only period is emptied. Each runs in one transaction.
class CPeriodeFjern
{
public:
    explicit CPeriodeFjern(CLoenDatabase* database);

    /// Removes the current row's period and makes the latest remaining row current and
    /// printed. False, after a message, when it failed, a failed read included (nothing
    /// changed); restoredName is the name of the row made current ("" when none).
    [[nodiscard]] bool DropNewestPeriod(const std::string& seNr, const std::string& cprNr,
                                        std::string& restoredName);
    /// Empties the employee's only period: its rows go, the row keeps the master data
    /// and the pay settings without dates and amounts. False after a message on failure,
    /// a failed read included (nothing changed).
    [[nodiscard]] bool EmptyOnlyPeriod(const std::string& seNr, const std::string& cprNr);

private:
    CLoenDatabase* m_database;
};
