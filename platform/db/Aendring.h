#pragma once

#include "platform/db/Stand.h"

#include <functional>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

/// Which change a write of the database belongs to. Every function that changes stored data
/// names itself for as long as it runs with a CAendring; the database layer tells each write,
/// known by what the engine says of the statement (not by its spelling: whether it reads only,
/// what its authorizer tells when it is prepared, and each row its update hook sees), together
/// with the changes running on the writing thread, to the observer set with SetSkriveIagttager.
/// The
/// product sets none, so a write always goes through; the test build sets one that fails a
/// test writing outside a named change or under a name the list of changes does not hold, and
/// records which change wrote which tables.
namespace platform::db
{

/// A change with no screen behind it (start-up, an import, a run over every employee): it
/// takes its look when its transaction begins, under the write lock.
struct UdenSkaerm
{
};
inline constexpr UdenSkaerm kUdenSkaerm{};

/// A building block: it runs under the look of the change around it.
struct Del
{
};
inline constexpr Del kDel{};

/// Names a change for its lifetime on this thread: "<source file> <function>", the source
/// file as the list of changes names it (relative to the source tree) and the function as
/// given, "CFirmaListe::Slet". Nests: a building block run inside a change names itself too,
/// and a write is told with every name running, outermost first. A change states its look
/// by its type: there is no default.
class CAendring
{
public:
    /// A change stored from a screen, begun with the screen's look: at its commit the layer
    /// refuses it when a field it changes (or a row it deletes, or names as one it depends
    /// on) was written by another running program after blik.
    CAendring(std::string_view funktion, const Stand& blik,
              std::source_location sted = std::source_location::current());
    /// A change with no screen behind it: its look is taken when its transaction begins (or
    /// is the look of a change around it).
    CAendring(std::string_view funktion, UdenSkaerm,
              std::source_location sted = std::source_location::current());
    /// A building block: runs under the look of the change around it.
    CAendring(std::string_view funktion, Del,
              std::source_location sted = std::source_location::current());
    ~CAendring();
    CAendring(const CAendring&) = delete;
    CAendring& operator=(const CAendring&) = delete;

private:
    void Begynd(std::string_view funktion, const std::source_location& sted, long long blik);
};

/// The changes running on this thread, outermost first.
const std::vector<std::string>& AktuelleAendringer();

/// The look the innermost change that gave one runs under; Stand::kVedSkrivning when none
/// did.
long long AktueltBlik();

/// One write as the layer saw it.
struct Skrivning
{
    /// The changes running on the writing thread, outermost first (empty: none named).
    const std::vector<std::string>& aendringer;
    /// The statement's SQL ("" when the layer did not run it itself).
    std::string_view sql;
    /// The table a row of which the statement changed, or the table art names; "" when the
    /// statement as a whole is told, before it runs (every statement that writes, a change
    /// of the schema included).
    std::string_view tabel;
    /// What the engine told of the statement when it was prepared, with the table it names:
    /// "insert", "update", "delete" (also one without a where, which changes rows the update
    /// hook never sees), "create table", "drop table", "alter table", "create index", "drop
    /// index", "create view", "create trigger" (and their drops), "reindex", "analyze", or
    /// "pragma <name>" for a pragma that changes what the file stores. "" for a row, and for
    /// the statement as a whole.
    std::string_view art = {};
    /// The database written, as the engine names it: "main", "temp" or an attached file's
    /// name; "" when not known.
    std::string_view fil = {};
};

/// Told of every write on every connection (replacing the observer set before; an empty
/// function sets none). Called on the writing thread before a statement that writes runs,
/// and after each row that a statement (or anything else on the connection) inserted,
/// updated or deleted.
/// Gives the observer set before.
std::function<void(const Skrivning&)>
SetSkriveIagttager(std::function<void(const Skrivning&)> iagttager);

/// Inside the layer: tells the observer of a write.
void FortaelSkrivning(std::string_view sql, std::string_view tabel, std::string_view art = {},
                      std::string_view fil = {});
/// Inside the layer: true while an observer is set (so that the work of telling is skipped
/// when none is).
bool HarSkriveIagttager();

} // namespace platform::db
