#pragma once

#include "platform/db/Aendringslog.h"
#include "platform/db/CVariant.h"

#include <string>
#include <vector>

namespace platform::db
{

class CDaoDatabase;

/// A row as a screen showed it, known by identity: its table, the engine's row id and every
/// stored field. A command on rows its user saw keeps these from its look and checks them
/// with Tjek inside its write transaction: the same row id with the same fields is the very
/// row shown, unchanged; a row removed and made again (even with the same key and dates)
/// differs in its id or in a field another workstation stored.
struct VistRaekke
{
    std::string tabel;
    long long id = 0;
    /// Every field, each as its type and its bytes.
    std::string felter;
    /// Where the record of changes stood when the row was read.
    Stand stand = {};

    /// The same row with the same fields, whenever each was read.
    bool operator==(const VistRaekke& a) const
    {
        return tabel == a.tabel && id == a.id && felter == a.felter;
    }
};

/// Where the record stood when the oldest of the rows was read; before every entry when
/// there is none.
Stand StandAf(const std::vector<VistRaekke>& viste);

/// The rows of a table that a condition (SQLite SQL with "?" parameters, "" for every row)
/// selects, as VistRaekke, in the order of their ids.
std::vector<VistRaekke> LaesViste(CDaoDatabase& db, const std::string& tabel,
                                  const std::string& betingelse, const Params& params = {});

/// What became of rows shown, read again (inside the caller's write transaction).
enum class Syn
{
    /// Every row is there, unchanged.
    Som,
    /// A row is gone.
    Borte,
    /// A row is there but another workstation changed it.
    Aendret
};

/// Inside the caller's write transaction: Borte when a shown row is gone, Aendret when one
/// differs from the row shown and another running program changed it since the look it was
/// read under (AndreFelter), else Som. This program's own stores, from any connection, are
/// the row shown.
Syn Tjek(CDaoDatabase& db, const std::vector<VistRaekke>& viste);

/// Inside the caller's write transaction, for a change that writes only the named columns
/// of a row shown: Som when the row is there and no other running program changed any of
/// them since the look (what another workstation stored in the other columns is kept, and
/// this program's own stores never refuse); Borte when it is gone; Aendret when another
/// workstation changed one of the columns since. A screen that goes on showing the row after
/// its own store keeps the row as stored, with its new look (SomSkrevet).
Syn TjekFelter(CDaoDatabase& db, const VistRaekke& vist, const std::vector<std::string>& kolonner);

/// Inside the caller's write transaction, after its own write of a row shown: the row as it
/// now stands, with where the record of changes stands, for the screen to keep in place of
/// vist once the transaction is committed. vist itself when the row is gone.
VistRaekke SomSkrevet(CDaoDatabase& db, const VistRaekke& vist);

/// Inside the caller's write transaction: Som when the rows a condition selects are still
/// the rows shown (viste, read by LaesViste with the same condition), else Aendret: a row
/// added, gone or changed by another workstation. This connection's own writes since are
/// taken as shown.
Syn TjekAlle(CDaoDatabase& db, const std::string& tabel, const std::string& betingelse,
             const Params& params, const std::vector<VistRaekke>& viste, Stand stand);

} // namespace platform::db
