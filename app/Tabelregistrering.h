#pragma once

class CLoenDatabase;
class CSettings;

namespace app
{

/// Registers every subsystem's tables, for start-up's bring-up and for the operations on a
/// whole employee or company: the program at start-up and the tests call this one list.
/// Registration is an explicit call, not a side effect of linking.
void RegistrerTabeller();

/// Start-up's bring-up of the database: the reference files made sure of, the tables
/// registered, and every registered table that start-up brings up created, upgraded and
/// filled in start-up's order. Runs inside the caller's change (start-up's own).
void BringUpTables(CLoenDatabase* db, CSettings& settings);

} // namespace app
