#pragma once

// The other workstation's moves, made alike for every race: what the user's write changes
// is learnt from a run without the other workstation (the rows it inserts, updates and
// deletes, by row id), and the other workstation then changes those very rows by SQL
// between the user's look and the write.

#include "app/Aendringer.h"

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace aendringer::traek
{

/// One stored value as the engine holds it.
struct Vaerdi
{
    int type = 5; // SQLITE_NULL
    long long heltal = 0;
    double tal = 0;
    std::string tekst;
    bool operator==(const Vaerdi& other) const;
    std::string Vis() const;
};

struct Tabelbillede
{
    std::vector<std::string> kolonner;
    /// The declared types (YESNO, LONG, TEXT(50), ...).
    std::vector<std::string> typer;
    /// The column that is the row id itself (an INTEGER PRIMARY KEY), or -1.
    int rowidKolonne = -1;
    std::map<long long, std::vector<Vaerdi>> raekker;
    int Kolonne(const std::string& navn) const;
};

/// Every row of every table of the file, by table and row id, read on a connection of its
/// own.
using Billede = std::map<std::string, Tabelbillede>;
Billede Tag(const std::filesystem::path& fil);

/// What a write did to the tables: the rows it inserted, deleted and updated (with the
/// columns that changed).
struct Spor
{
    std::map<std::string, std::map<long long, std::set<int>>> opdateret;
    std::map<std::string, std::set<long long>> slettet;
    std::map<std::string, std::set<long long>> indsat;
    bool Tomt() const { return opdateret.empty() && slettet.empty() && indsat.empty(); }
    /// The tables whose rows the write updated, deleted or inserted, each once.
    std::set<std::string> Tabeller() const;
};
Spor Forskel(const Billede& foer, const Billede& efter);

/// A value the other workstation stored and where it may go.
struct BSkrift
{
    std::string tabel;
    long long rowid = 0;
    /// The row as the other workstation left it.
    std::vector<Vaerdi> raekke;
    /// Columns the user's change may write over (those it changes in this row).
    std::set<int> fri;
    /// A field the user's change writes too: only a refusal keeps both.
    bool afvises = false;
    /// A row the user never saw: the change must leave it whole.
    bool uroert = false;
    /// What the other workstation did, for a finding's text.
    std::string hvad;
};

/// A move applied: what to check after the user's write.
struct Anvendt
{
    std::vector<BSkrift> skrifter;
    /// A key moved to another row: the user's change adds no row under the old key.
    std::string noegleKolonne;
    std::string gammelNoegle;
    /// The move could not be made on this race's rows (nothing to check).
    bool tom() const { return skrifter.empty(); }
};

/// The moves for a race whose write the dry run recorded (spor, with the rows before it,
/// foer): each move is a kind and the table it acts on (for the moved key, the column).
struct Plan
{
    Traek traek;
    std::string tabel;
    /// For a row added under the employee or the company: the keys the change acts on.
    std::string se = {};
    std::string cpr = {};
};
std::vector<Plan> Planer(const Spor& spor, const Billede& foer, const Billede& efter);

/// Makes the move on B; empty when the rows give no such move. foer and efter are the dry
/// run's rows before and after the user's write.
Anvendt Anvend(CToStationer& to, const Plan& plan, const Spor& spor, const Billede& foer,
               const Billede& efter);

/// What went wrong, one line per lost value; "" when every value B wrote is kept, or the
/// user's change was refused and told.
std::string Tjek(const Anvendt& anvendt, const Billede& foerA, const Billede& efter, bool gjort,
                 bool fortalt);

const char* Navn(Traek traek);

} // namespace aendringer::traek
