#pragma once

#include "platform/db/VisteRaekker.h"

#include <string>
#include <vector>

class CLoenDatabase;

/// The rows of a table that a condition selected when a screen read them, as shown: a
/// command that deletes what its user saw checks, inside its write transaction, that the
/// condition still selects those very rows, unchanged, and nothing more.
struct VistUdvalg
{
    std::string tabel;
    std::string betingelse;
    platform::db::Params params;
    std::vector<platform::db::VistRaekke> viste;
    /// Where the record of changes stood when they were read.
    platform::db::Stand stand = {};
};

/// The rows the condition selects now, as shown. Throws the engine's CDaoException.
VistUdvalg LaesVistUdvalg(CLoenDatabase* database, const std::string& tabel,
                          const std::string& betingelse, const platform::db::Params& params);

/// Inside the caller's write transaction, for a command that deletes the rows shown: Som
/// when every row the condition selects is one shown, unchanged (this connection's own
/// stores taken as shown), and Aendret when another workstation changed, added or moved
/// one. A row shown that is gone meanwhile is no change: it is gone as the user asked.
/// Throws the engine's CDaoException.
platform::db::Syn TjekTilSletning(CLoenDatabase* database, const VistUdvalg& udvalg);
/// Each in turn; the first that is not Som.
platform::db::Syn TjekTilSletning(CLoenDatabase* database,
                                  const std::vector<VistUdvalg>& udvalg);
