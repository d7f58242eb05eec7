#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class CLoenDatabase;
class CTabel;

/// The tables that hold rows of one employee or one company, as each subsystem registers
/// them at start-up. The operations on a whole employee or company (a changed CPR or SE
/// number, deleting an employee or a company) walk this list, so that a subsystem's tables
/// take part by being registered once.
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

/// One table and what each operation does to it. A statement has "%s" for the table name;
/// nullptr means the operation leaves the table alone.
struct Tabel
{
    std::string navn = {};
    /// Constructs the table's own class, which brings the table up to date; empty when the
    /// operations reach the table by its name only.
    Lav lav = {};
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

/// The registered tables, in the order they were first registered.
const std::vector<Tabel>& Tabeller();

/// The registration of the name, or nullptr.
const Tabel* Find(const std::string& navn);

/// The names of the registered tables for which the statement of the member is set.
std::vector<std::string> Navne(const char* Tabel::*statement);
/// The names of the registered tables for which any of the statements is set.
std::vector<std::string> Navne(std::initializer_list<const char* Tabel::*> statements);

/// Registers the employee tables of data/.
void RegistrerTabeller();

} // namespace data::tabelregister
