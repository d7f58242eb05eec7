/*
 * Finds an employee's current pay row and newest closed one, and tells a command whether they are
 * still the rows a screen showed. LaesRaekker fetches the rows themselves and LaesIder their ids
 * alone, both by the same conditions. Tjek reads the ids afresh and holds them against a
 * VistePerioder, which VisteAnsatte::Find can also rebuild from the ids kept for a run. Opdater
 * lets a screen refresh its copy of the current row without taking over a different one.
 */
#include "pay/Loenperiode.h"

#include "data/CLoenDatabase.h"
#include "data/CMedarbejdereExtraTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "employees/CTillaegFradragTabel.h"

#include "platform/db/CDaoDatabase.h"
#include "platform/db/CDaoRecordset.h"

namespace visteperioder
{

using platform::db::Syn;
using platform::db::VistRaekke;

namespace
{
// Taken by value so that the first row can be moved out of the list; an empty list becomes
// nullopt, as front() needs at least one row.
std::optional<VistRaekke> Foerste(std::vector<VistRaekke> raekker)
{
    if (raekker.empty())
        return std::nullopt;
    return std::move(raekker.front());
}

const char* const kAktuel = "se_nr = ? and cpr_nr = ? and nyeste = -1";
// The leading space matters, as the text is joined straight onto the table name. Latest end date
// first with a limit of one gives the newest closed row.
const char* const kForrige = " where se_nr = ? and cpr_nr = ? and nyeste = 0 order by slutdato desc limit 1";
} // namespace

std::vector<PeriodensTabel> PeriodensRaekker(const std::string& seNr, const std::string& cprNr,
                                             const platform::CDateTime& linjeSlut,
                                             const platform::CDateTime& slut,
                                             const platform::CDateTime& start)
{
    return {{CTillaegFradragTabel::kTableName, "se_nr = ? and cpr_nr = ? and slutdato = ?",
             {seNr, cprNr, linjeSlut}},
            {"Tael", "se_nr = ? and cpr_nr = ? and slut = ?", {seNr, cprNr, slut}},
            {"Taeladm", "se_nr = ? and cpr_nr = ? and ophoer = ?", {seNr, cprNr, slut}},
            {"Statistik", "se_nr = ? and cpr_nr = ? and dato = ?", {seNr, cprNr, start}}};
}

platform::CDateTime LinjeSlut(const Loenperiode& periode)
{
    // The start date alone decides: a period with start 0 gets the open date even when its end
    // date is set.
    return periode.start.GetOleDate() == 0 ? CTillaegFradragTabel::OpenPeriodDate()
                                           : periode.slut;
}

void LaesRaekker(CLoenDatabase& database, const std::string& seNr, const std::string& cprNr,
                 std::optional<VistRaekke>& aktuel, std::optional<VistRaekke>& forrige)
{
    platform::db::CDaoDatabase& db = database.GetDatabase();
    const std::string tabel = CMedarbejdereTabel::kTableName;
    aktuel = Foerste(platform::db::LaesViste(db, tabel, kAktuel, {seNr, cprNr}));
    // The inner select settles which row is the newest closed one. Without such a row it yields
    // null, which no rowid equals, so forrige ends up as nullopt.
    forrige = Foerste(platform::db::LaesViste(
        db, tabel, "rowid = (select rowid from " + tabel + kForrige + ")", {seNr, cprNr}));
}

std::pair<long long, long long> LaesIder(CLoenDatabase& database, const std::string& seNr,
                                         const std::string& cprNr)
{
    const std::string tabel = CMedarbejdereTabel::kTableName;
    // Read as a set: its statement is prepared once and kept, which a run over thousands of
    // employees needs.
    const auto id = [&](const std::string& sql) {
        platform::db::CDaoRecordset rs(&database.GetDatabase());
        rs.OpenSql(sql, {seNr, cprNr});
        // 0 stands for "no such row"; both samme in Tjek and VisteAnsatte::Find read it that way.
        const long long fundet = rs.IsEOF() ? 0 : rs.GetFieldValue("rowid").AsLong();
        rs.Close();
        return fundet;
    };
    // The first row of the order is the newest.
    return {id("select rowid from " + tabel + " where " + kAktuel),
            id("select top 1 rowid from " + tabel
               + " where se_nr = ? and cpr_nr = ? and nyeste = 0 order by slutdato desc")};
}

Syn Tjek(CLoenDatabase& database, const std::string& seNr, const std::string& cprNr,
         const VistePerioder& vist)
{
    if (!vist.aktuelRaekke)
        return Syn::Aendret;
    platform::db::CDaoDatabase& db = database.GetDatabase();
    const auto [aktuel, forrige] = LaesIder(database, seNr, cprNr);
    // A row shown that is still one of the two is there: only another is looked for.
    const auto borte = [&db](const std::optional<VistRaekke>& vistRaekke, long long nu) {
        // The lookup by id runs only when the id has changed. If row 12 was shown as current and
        // row 15 is current now, row 12 may have been closed rather than removed: when it is still
        // found it is not Borte, and samme below reports Aendret instead.
        return vistRaekke
               && !(vistRaekke->tabel == CMedarbejdereTabel::kTableName && nu == vistRaekke->id)
               && platform::db::LaesViste(db, vistRaekke->tabel, "rowid = ?", {vistRaekke->id})
                      .empty();
    };
    // Asked before the record of changes, so that a removed row is answered with Borte and not
    // with the more general Aendret.
    if (borte(vist.aktuelRaekke, aktuel) || borte(vist.forrigeRaekke, forrige))
        return Syn::Borte;
    if (platform::db::AndreHarAendret(db, vist.stand, {platform::db::Omfang::Ansat(seNr, cprNr)}))
        return Syn::Aendret;
    // A row started or closed since, or another row given the number, stands where a row
    // shown stood: another row id.
    const auto samme = [](long long nu, const std::optional<VistRaekke>& set) {
        // Where no row was shown, only id 0 matches: a closed row 7 that has appeared since counts
        // as a change.
        return set ? nu == set->id : nu == 0;
    };
    return samme(aktuel, vist.aktuelRaekke) && samme(forrige, vist.forrigeRaekke) ? Syn::Som
                                                                                  : Syn::Aendret;
}

void Opdater(VistePerioder& vist, const std::optional<VistRaekke>& aktuel)
{
    // With another id or table, or either row absent, vist is left as it was, so a later Tjek
    // still compares with the row first shown.
    if (vist.aktuelRaekke && aktuel && aktuel->tabel == vist.aktuelRaekke->tabel
        && aktuel->id == vist.aktuelRaekke->id)
        vist.aktuelRaekke = aktuel;
}

} // namespace visteperioder

std::optional<VistePerioder> VisteAnsatte::Find(const std::string& cprNr) const
{
    const auto it = ider.find(cprNr);
    if (it == ider.end())
        return std::nullopt;
    const auto raekke = [](long long id) -> std::optional<platform::db::VistRaekke> {
        if (id == 0)
            return std::nullopt;
        // Only table and id are filled in, which is all that Tjek uses of a row.
        return platform::db::VistRaekke{CMedarbejdereTabel::kTableName, id, {}};
    };
    VistePerioder vist;
    vist.aktuel = aktuel;
    vist.aktuelRaekke = raekke(it->second.first);
    vist.forrigeRaekke = raekke(it->second.second);
    vist.stand = stand;
    return vist;
}
