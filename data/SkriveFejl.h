#pragma once

#include "platform/db/CDaoDatabase.h"

#include <functional>
#include <string>

class CLoenDatabase;

/// Failed writes whose cause is not the row being written: another copy of the program
/// holding the write lock, a full disk, a read-only file. A run over many employees stops
/// at the first of them instead of failing once per employee.
namespace skrivefejl
{

/// The cause in Danish, with what to do; "" for None.
std::string Aarsag(platform::db::CDaoDatabase::WriteBlock block);

enum class Valg
{
    /// The failure was about this row: tell it and go on with the next.
    IkkeBlokeret,
    ProevIgen,
    Stop
};

/// After a failed write (fejl says what failed and that nothing changed): when the
/// database's last failure blocks every write, tells the cause once and asks whether to
/// try again. Tells nothing when it does not.
Valg SpoergVedBlokering(CLoenDatabase& database, const std::string& fejl);

/// Forgets the last block; called before each attempt.
void Nulstil(CLoenDatabase& database);

enum class Udfald
{
    Gjort,
    /// Failed for a reason of its own; nothing has been told.
    Fejlet,
    /// Failed for a cause that meets every write; told, and the user chose to stop.
    Afbrudt
};

/// Runs one write (forsoeg: true when it went through), and again while it fails for a
/// cause that meets every write and the user, told it with fejl, chooses to try again.
Udfald ForsoegIgen(CLoenDatabase& database, const std::string& fejl,
                   const std::function<bool()>& forsoeg);

} // namespace skrivefejl
