#pragma once

#include "platform/DateTime.h"

#include <functional>

class CLoenDatabase;

/// Deletes the payslips that ended before a cut-off date, in every company, after asking
/// the user twice. Each employee's newest payslip stays, unless it too ended before the
/// cut-off: such an employee is deleted from every table, and the questions say how many
/// are. Everything is deleted in one transaction, or nothing.
class CSletLoensedler
{
public:
    explicit CSletLoensedler(CLoenDatabase* database);

    struct Antal
    {
        /// Payslips that ended before the cut-off (0 when the table cannot be opened, -1
        /// when the engine fails while counting; so for each count).
        long foer = 0;
        /// All payslips.
        long ialt = 0;
        /// Employees whose newest payslip ended before the cut-off: they are deleted whole.
        long heleMedarbejdere = 0;
    };
    Antal Count(const platform::CDateTime& skaeringsdato);

    /// Counts, asks and deletes, telling the user each step. closeWorkViews runs after
    /// the user has said yes and before anything is deleted. True when rows were deleted.
    bool Run(const platform::CDateTime& skaeringsdato,
             const std::function<bool()>& closeWorkViews);

private:
    CLoenDatabase* m_database;
};
