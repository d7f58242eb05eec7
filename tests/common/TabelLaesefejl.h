#pragma once

#include <sqlite3.h>

namespace testsupport
{

/// A read failure a test plans on one table's statements, with the engine's result code and
/// the cause the program names for it.
struct TabelLaesefejl
{
    const char* table;
    int code;
    const char* cause;
};

/// The reads of an employee's pay period failing: its extra row, and the pay row itself.
inline constexpr TabelLaesefejl kPeriodensLaesefejl[] = {
    {"MedarbejdereExtra", SQLITE_IOERR, "Disken med databasen meldte en fejl."},
    {"Medarbejdere", SQLITE_CORRUPT, "Databasefilen er beskadiget."},
};

} // namespace testsupport
