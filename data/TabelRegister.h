#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class CLoenDatabase;
class CSettings;
class CTabel;

/// Every table of the program, as each subsystem registers its own at start-up. Start-up
/// brings the tables up to date by walking this list, and the operations on a whole
/// employee or company (a changed CPR or SE number, deleting an employee or a company)
/// walk it too, so that a subsystem's table takes part by being registered once.
///
/// Order: the register keeps the order in which the tables were first registered, which
/// follows the order in which app::RegistrerTabeller() calls the subsystems. The operations
/// walk the tables marked `foerst` first, then the others, each group in that order
/// (Raekkefoelge()). Start-up brings the tables up by their `plads` (Opstartsorden()).
namespace data::tabelregister
{

/// The usual statements, for tables keyed by cpr_nr and se_nr.
inline constexpr const char* kSkiftCpr = "update %s set cpr_nr = ? where cpr_nr = ? and se_nr = ?";
inline constexpr const char* kSletCpr = "delete from %s where cpr_nr = ? and se_nr = ?";
inline constexpr const char* kSkiftSe = "update %s set se_nr = ? where se_nr = ?";
inline constexpr const char* kSletSe = "delete from %s where se_nr = ?";

using Lav = std::function<std::unique_ptr<CTabel>(CLoenDatabase*)>;

/// Constructs the table class T.
template <class T>
Lav Klasse()
{
    return [](CLoenDatabase* db) -> std::unique_ptr<CTabel> { return std::make_unique<T>(db); };
}

/// Brings a table up at start-up: constructs its class (which upgrades an existing table),
/// creates the table when it is missing and does what else the table needs. The object
/// returned lives until every table is up.
using Opstart = std::function<std::unique_ptr<CTabel>(CLoenDatabase*, CSettings&)>;

/// Brings up the table class T: constructs it, creates its table when missing, then runs
/// `efter` on it when given.
template <class T>
Opstart Opret(std::function<void(T&)> efter = {})
{
    return [efter = std::move(efter)](CLoenDatabase* db, CSettings&) -> std::unique_ptr<CTabel> {
        auto tabel = std::make_unique<T>(db);
        if (!tabel->TableExists())
        {
            tabel->CreateTable();
            // A table made now is brought up to date as one found is: the construction's
            // upgrade adds what the creation leaves to it (the indexes of later versions),
            // here rather than at a screen's first use of the table.
            tabel = std::make_unique<T>(db);
        }
        if (efter)
            efter(*tabel);
        return tabel;
    };
}

/// Places in start-up's order. The tables older versions created have the places of the
/// fixed order in which those versions created them (1, 2, ...); a new table comes after
/// them, and the rate sets, which fill the settings, come after every other table.
inline constexpr int kNyTabel = 100;
inline constexpr int kEfterAlle = 1000;

/// One table and what each operation does to it. A statement has "%s" for the table name;
/// nullptr means the operation leaves the table alone.
struct Tabel
{
    std::string navn = {};
    /// What the user calls the table's rows, as a refusal names what another workstation
    /// changed ("tillæg og fradrag", "satserne").
    const char* brugernavn = nullptr;
    /// Constructs the table's own class, which brings the table up to date; empty when the
    /// operations reach the table by its name only.
    Lav lav = {};
    /// Brings the table up at start-up; empty when start-up leaves it alone.
    Opstart opstart = {};
    /// The table's place in start-up's order; tables of equal place come in the order of
    /// registration.
    int plads = kNyTabel;
    /// The table refers to rows of other tables by id: it goes first, while they exist.
    bool foerst = false;
    /// Values: the new CPR number, the old one, the SE number.
    const char* skiftCpr = nullptr;
    /// Values: the CPR number, the SE number.
    const char* sletMedarbejder = nullptr;
    /// Values: the new SE number, the old one.
    const char* skiftSe = nullptr;
    /// Values: the SE number.
    const char* sletVirksomhed = nullptr;
    /// The table lists a company's runs (statistics): selects their ids by the SE number.
    const char* koersler = nullptr;
    /// In each run of the company. Values: the new CPR number, the old one, the run's id.
    const char* skiftCprIKoersel = nullptr;
    /// Each run of a deleted company. Values: the run's id.
    const char* sletKoersel = nullptr;
    /// Deleting old payslips, in every company: the rows of closed periods that ended
    /// before the cut-off. Values: the cut-off date.
    const char* sletLoensedlerFoer = nullptr;
    /// Moving the dates of an employee's current period, when its start moves. Values: the
    /// new start, the old one, the CPR number, the SE number.
    const char* flytStart = nullptr;
    /// The same when its start or end moves. Values: the new start and end, the old start
    /// and end, the CPR number, the SE number.
    const char* flytPeriode = nullptr;
    /// The same when its end moves. Values: the new end, the old one, the CPR number, the
    /// SE number.
    const char* flytSlut = nullptr;
};

/// A table keyed by cpr_nr and se_nr that every operation on an employee or a company
/// touches.
Tabel MedarbejderTabel(std::string navn, Lav lav = {});

/// Adds the table at the end of the list, or replaces an earlier registration of its name
/// in place.
void Registrer(Tabel tabel);

/// Takes the name out of the list; nothing when it is not registered.
void Afregistrer(const std::string& navn);

/// The registered tables, in the order they were first registered. An empty register is a
/// programming error (app::RegistrerTabeller() was not called): it stops the program.
const std::vector<Tabel>& Tabeller();

/// The registered tables in the order the operations walk them: the tables marked
/// `foerst` (they refer to rows of others by id, so they go while those rows exist), then
/// the rest, each group in the order of registration.
std::vector<const Tabel*> Raekkefoelge();

/// The registered tables that start-up brings up, in the order it brings them up: by
/// place, equal places in the order of registration.
std::vector<const Tabel*> Opstartsorden();

/// The registration of the name, or nullptr.
const Tabel* Find(const std::string& navn);

/// The names of the registered tables for which the statement of the member is set.
std::vector<std::string> Navne(const char* Tabel::*statement);
/// The names of the registered tables for which any of the statements is set.
std::vector<std::string> Navne(std::initializer_list<const char* Tabel::*> statements);

/// Registers the tables of data/.
void RegistrerTabeller();

} // namespace data::tabelregister
