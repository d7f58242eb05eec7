#pragma once

#include <string>
#include <string_view>

struct sqlite3;

/// The Jet SQL dialect on SQLite.
///
/// Statements keep the Jet form the program writes them in; TranslateJetSql turns one
/// into SQLite SQL:
/// - "..." and '...' are string constants; [name] is a name;
/// - #mm-dd-yyyy# (or #mm/dd/yyyy#, with an optional hh:mm[:ss]) is a date, stored
///   and compared as its day number from 30 December 1899;
/// - True and False are -1 and 0, as yes/no columns hold them;
/// - & joins texts; a LIKE pattern written in the statement uses * and ? as wildcards
///   (a bound pattern uses SQLite's % and _);
/// - SELECT [DISTINCT] TOP n ... becomes ... LIMIT n.
/// Functions (case-insensitive): Year, Month, Day, Weekday, Hour, Minute, Second over day
/// numbers, DateSerial, Nz, IIf (SQLite's own), Len, Left, Right, Mid, Trim, LTrim,
/// RTrim, UCase, LCase, Val, Int, Fix, and count, min, max, sum, avg.
/// Text columns compare without regard to case and sort in Danish order (æ, ø, å after
/// z), through the collation "DANISH".
namespace platform::db
{

/// Turns one Jet SQL statement into SQLite SQL. Throws CDaoException 3075 for an
/// unterminated string, name or date constant or an invalid date.
std::string TranslateJetSql(std::string_view jetSql);

/// Where a translated SELECT reads from one table only (no join, DISTINCT, grouping,
/// aggregate or compound), so that its rows can be changed: sets table to the table's
/// name and insertAt to the position right after SELECT. False otherwise.
bool FindSingleTableSelect(std::string_view sqliteSql, std::string& table,
                           std::size_t& insertAt);

/// Registers the collation "DANISH" and the Jet functions on a connection.
void RegisterJetExtensions(sqlite3* db);

/// Danish, case-insensitive comparison of two UTF-8 texts (<0, 0, >0): the collation's
/// order. Letters differing only in case compare equal.
int CompareDanish(std::string_view a, std::string_view b);

} // namespace platform::db
