#pragma once

#include "platform/DateTime.h"

#include <string>

class CLoenDatabase;

/// What the data-files dialog shows and runs: where the data files lie, compaction and
/// repair of the database on the user's word.
namespace datafiler
{

inline constexpr const char* kDatabaseFil = "loendb.mdb";
inline constexpr const char* kSettingsFil = "settings.dat";

/// The program folder and its two data files as the user sees them.
struct Stier
{
    std::string mappe;
    std::string database;
    std::string settings;
};

/// The display paths of a program folder (with or without its trailing '/').
Stier GetStier(const std::string& programMappe);

/// The first day of the month six years before today, at midnight.
platform::CDateTime StandardSkaeringsdato(const platform::CDateTime& today);

/// Opens the program folder in the file manager; tells the user when it could not.
bool AabnMappe(const std::string& programMappe);

/// Asks first; on Yes compacts "loendb.mdb" of the program folder (with the trailing '/'),
/// which tells the user the outcome. True when it was compacted.
bool Komprimer(CLoenDatabase& database, const std::string& programMappe,
               const std::string& password);
/// Runs the database's repair, which tells the user that there is none (false).
bool Reparer(CLoenDatabase& database, const std::string& programMappe,
             const std::string& password);

} // namespace datafiler
