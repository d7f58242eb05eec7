#pragma once

#include "data/CSatsRegister.h"

#include <functional>

class CLoenDatabase;
class CSettings;

/// Adding one rate set from below the rates' own subsystem (the DOS import's ATP amounts).
namespace satsregister
{

/// Writes the set inside the caller's write transaction, as the rates dialog stores an
/// edited set: over the amounts of the stored set of the same scheme and date, else as a
/// new set. Once that transaction commits, the register and the settings' tables hold
/// every set as stored; on a rollback nothing of it stays. False when it could not be
/// written. The rates' table installs it with its registration.
using Tilfoej = std::function<bool(CLoenDatabase&, CSettings&, const DateretSats&)>;

/// Installs the writer; returns the one it replaces.
Tilfoej SetTilfoej(Tilfoej tilfoej);
/// Runs the installed writer; a programming error (data::Programfejl) when none is.
[[nodiscard]] bool TilfoejSats(CLoenDatabase& database, CSettings& settings,
                               const DateretSats& sats);

} // namespace satsregister
