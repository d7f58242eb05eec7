/*
 * Brings the stored spells of a statistics run into line with the employees' pay rows and
 * attribute rows. RefreshRun opens the transaction and starts CRefresh, which deletes spells
 * outside the period and then, for each employee from RunEmployees, compares the result of
 * DeriveSpells with what is stored. Spells with the same dates stay, other stored ones are deleted
 * and new ones inserted. CStatPeriode supplies the SQL condition for the period and the parameters
 * that fill its placeholders. A failed read or write travels back as false or an empty optional
 * and ends the run.
 */
#include "statistics/CStatRefresh.h"

#include "data/CMedarbejdereTabel.h"
#include "data/Datoer.h"
#include "data/SkriveFejl.h"
#include "data/TabelRows.h"

#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "platform/db/CDaoDatabase.h"
#include "platform/db/CDaoException.h"
#include "platform/db/Aendring.h"

#include <algorithm>
#include <optional>
#include <set>

using platform::CDateTime;
using platform::CDateTimeSpan;
namespace db = platform::db;

namespace
{

/// The values of one employee's pay rows that the spells are derived from.
struct PayRow
{
    CDateTime startdato;
    CDateTime slutdato;
    // Either of these two can be unset, so DeriveSpells puts them through IsSet before it looks at
    // their year.
    CDateTime ansatdato;
    CDateTime ophoerdato;
    int afloen_form = 0;
};

// An OLE date of 0 is 30 December 1899 and counts as valid, so the validity test alone would take
// an empty date for a real one.
bool IsSet(const CDateTime& date)
{
    return date.IsValid() && date.GetOleDate() != 0.0;
}

// Yields 1, 2 or 4. CStatistikKoder::ErTimeloen takes 1 and 2 as hourly, so an unknown code, or 0,
// ends in the general list.
int AflForm(int afloenForm)
{
    // Hourly pay is "Timeløn", piece work "Timeløn, præstationsbaseret"; fixed salary and
    // directors without holiday are fixed pay without overtime.
    switch (afloenForm)
    {
    case 1: return 1;
    case 2: return 2;
    default: return 4;
    }
}

/// True when the pay rows asked for were all read. A failure half-way is told here; an
/// open that failed has told the user itself.
bool LaestHelt(Laeseudfald udfald)
{
    if (udfald == Laeseudfald::Laesefejl)
        platform::ui::Warning(CMedarbejdereTabel::kLaesefejl);
    // Finding no rows is a whole read too: the caller then works with an empty result instead of
    // stopping.
    return udfald == Laeseudfald::Ok || udfald == Laeseudfald::IngenRaekke;
}

/// The pay rows of the statement; nothing when they could not all be read.
std::optional<std::vector<PayRow>> ReadPayRows(CMedarbejdereTabel& tabel, const std::string& sql,
                                               const db::Params& params, bool firstOnly)
{
    std::vector<PayRow> rows;
    CLaesning laes = tabel.Laes(tabel.TableSql(sql), params);
    const Laeseudfald udfald = laes.ForHver([&](CTabelRecordset& rs) {
        PayRow row;
        row.startdato = rs.GetFieldValue("startdato").AsDate();
        row.slutdato = rs.GetFieldValue("slutdato").AsDate();
        row.ansatdato = rs.GetFieldValue("ansatdato").AsDate();
        row.ophoerdato = rs.GetFieldValue("ophoerdato").AsDate();
        row.afloen_form = static_cast<int>(rs.GetFieldValue("afloen_form").AsLong());
        rows.push_back(row);
        // False ends the reading, so with firstOnly the vector holds at most one row: the first in
        // the statement's order.
        return !firstOnly;
    });
    if (!LaestHelt(udfald))
        return std::nullopt;
    return rows;
}

/// Every row of the statement; nothing when they could not all be read (told to the user).
template <class R>
std::optional<std::vector<R>> ReadWhole(CStatTabel<R>& tabel, const std::string& sqlFormat,
                                        const db::Params& params)
{
    // An empty vector could mean no rows or a failed read; this flag tells the two apart.
    bool helt = false;
    std::vector<R> rows = tabel.ReadAll(sqlFormat, params, &helt);
    if (!helt)
        return std::nullopt;
    return rows;
}

// Spells include both their end days, so one must end the day before the next begins: a start on 1
// April gives 31 March.
CDateTime DayBefore(const CDateTime& date)
{
    return date - CDateTimeSpan(1.0);
}

/// The spells of one employee as the pay rows and attribute rows give them.
std::vector<CStatcprData> DeriveSpells(const CStatinfoData& run, const CStatPeriode& periode,
                                       const std::string& cprNr, const std::vector<PayRow>& pay,
                                       const std::vector<CStatistikData>& attributes,
                                       const CDateTime& firstAnsatdato)
{
    std::vector<CStatcprData> spells;
    // Guards front() and back() below. The empty result also has an effect in RefreshEmployee: no
    // stored spell matches it, so those the employee has are deleted.
    if (pay.empty())
        return spells;
    CDateTime firstStart = pay.front().startdato;
    CDateTime lastStart = pay.front().startdato;
    CDateTime inYearAnsat;
    CDateTime inYearOphoer;
    bool hasAnsat = false;
    bool hasOphoer = false;
    for (const PayRow& row : pay)
    {
        firstStart = std::min(firstStart, row.startdato);
        lastStart = std::max(lastStart, row.startdato);
        // Among hirings in the run's year the earliest wins: 10 March beats 1 August. hasAnsat
        // lets the first one in, as inYearAnsat has nothing to compare with yet.
        if (IsSet(row.ansatdato) && row.ansatdato.GetYear() == run.aar
            && (!hasAnsat || row.ansatdato < inYearAnsat))
        {
            inYearAnsat = row.ansatdato;
            hasAnsat = true;
        }
        // Here the latest wins, so an employee who left on 30 April, came back and left on 31
        // October counts as leaving on 31 October.
        if (IsSet(row.ophoerdato) && row.ophoerdato.GetYear() == run.aar
            && (!hasOphoer || row.ophoerdato > inYearOphoer))
        {
            inYearOphoer = row.ophoerdato;
            hasOphoer = true;
        }
    }
    // RefreshEmployee reads the rows ordered by slutdato, so back() is the one that ends last. Its
    // salary form and ansatdato are used for all the spells; another order would pick them from
    // the wrong row.
    const CDateTime lastEnd = pay.back().slutdato;
    const int aflform = AflForm(pay.back().afloen_form);
    const CDateTime codeDate = pay.back().ansatdato;

    auto add = [&](const CDateTime& from, const CDateTime& to) {
        CStatcprData spell;
        spell.statid = run.id;
        spell.cpr_nr = cprNr;
        spell.startopr = from;
        spell.slutopr = to;
        spells.push_back(spell);
    };
    // Needs the attribute rows in ascending date order, since each spell is later cut by its
    // successor. Example: first start 1 January 2024, last start 1 December, rows dated 1 April
    // and 1 September. The loop adds 1 January to 31 March, 1 April to 31 December and 1 September
    // to 31 December.
    if (!periode.konjunktur)
        for (const CStatistikData& row : attributes)
        {
            // A row cuts the employment when it is dated within the paid periods' starts.
            if (row.dato < firstStart || row.dato > lastStart)
                continue;
            // The time before the first cutting row needs a spell of its own, or the pay from
            // firstStart up to that row would belong to none.
            if (spells.empty() && row.dato > firstStart)
                add(firstStart, DayBefore(row.dato));
            // A provisional end. The loop further down replaces it for each spell but the last.
            add(row.dato, CDateTime(row.dato.GetYear(), 12, 31));
        }
    // No attribute row cut the employment. A Konjunktur run then takes the dates of its one pay
    // row, a year run the whole calendar year.
    if (spells.empty())
    {
        if (periode.konjunktur)
            add(firstStart, lastEnd);
        else
            add(CDateTime(run.aar, 1, 1), CDateTime(run.aar, 12, 31));
    }
    // Closes the overlaps: in the example above the second spell now ends on 31 August. With a
    // single spell the loop does nothing.
    for (std::size_t i = 0; i + 1 < spells.size(); ++i)
        spells[i].slutopr = DayBefore(spells[i + 1].startopr);
    for (CStatcprData& spell : spells)
    {
        // From here there are two pairs of dates. startopr and slutopr are what SameDates
        // recognises a stored spell by; start and slut begin as copies and are adjusted below.
        spell.start = spell.startopr;
        spell.slut = spell.slutopr;
        // The first employment date in the company is preferred; the date of the last pay row
        // stands in when none was found.
        spell.ansatdato = IsSet(firstAnsatdato) ? firstAnsatdato : codeDate;
        spell.aflform = aflform;
        // The default for the three code dates; in a year run a change found in the attribute rows
        // overwrites it.
        spell.dato200 = spell.dato300 = spell.dato400 = codeDate;
    }
    if (!periode.konjunktur)
    {
        CStatcprData& first = spells.front();
        // Without a hiring in the year the spell counts from 1 January. Otherwise start can only
        // move back: startopr 1 May with hiring on 20 April gives 20 April, while hiring on 10 May
        // leaves 1 May. startopr is not touched, so the spell is still recognised.
        if (!hasAnsat)
            first.start = CDateTime(run.aar, 1, 1);
        else if (inYearAnsat < first.start)
            first.start = inYearAnsat;
        // Moving start can pass the end. In a 2024 run, pay from 16 December 2023 and an attribute
        // row of 20 December give a first spell ending 19 December 2023; start becomes 1 January
        // 2024, so slut is set to 31 December 2024.
        if (first.slut < first.start)
            first.slut = CDateTime(first.start.GetYear(), 12, 31);
        CStatcprData& last = spells.back();
        // Shortens slutopr as well, unlike the changes to the first spell. A leaving date entered
        // after an earlier refresh therefore makes the stored spell differ, and it is replaced
        // along with its values.
        if (hasOphoer && inYearOphoer < last.slut)
            last.slut = last.slutopr = inYearOphoer;

        // The dates at which the codes were attained: the latest change on or before each
        // spell's derived start.
        for (std::size_t i = 1; i < attributes.size(); ++i)
        {
            const CStatistikData& now = attributes[i];
            const CStatistikData& before = attributes[i - 1];
            // A code counts as changed only when both rows have one, so filling in an empty code
            // is no change. The older code is compared up to 2009 and disco08 from 2010; a pair
            // with before in 2009 and now in 2010 meets neither year test.
            const bool disco = (now.disco != before.disco && !now.disco.empty()
                                && !before.disco.empty() && now.dato.GetYear() <= 2009)
                               || (now.disco08 != before.disco08 && !now.disco08.empty()
                                   && !before.disco08.empty() && before.dato.GetYear() >= 2010);
            for (CStatcprData& spell : spells)
            {
                // Later changes overwrite earlier ones, which again relies on ascending dates.
                // With vilkaar changed on 1 March and 1 June, a spell from 1 April gets 1 March
                // and one from 1 July gets 1 June.
                if (spell.startopr < now.dato)
                    continue;
                if (now.vilkaar != before.vilkaar)
                    spell.dato200 = now.dato;
                if (disco)
                    spell.dato300 = now.dato;
                if (now.jobstatus != before.jobstatus)
                    spell.dato400 = now.dato;
            }
        }
    }
    return spells;
}

// The identity of a spell across refreshes. Status is compared beside the value, so an invalid
// date does not match a valid one. Other fields are left out: a stored spell with equal dates is
// kept as it is, even if its salary form would now come out differently.
bool SameDates(const CStatcprData& a, const CStatcprData& b)
{
    return a.startopr == b.startopr && a.startopr.GetStatus() == b.startopr.GetStatus()
           && a.slutopr == b.slutopr && a.slutopr.GetStatus() == b.slutopr.GetStatus();
}

// Made for a single Run: m_losers gathers employees during the deletions and is used at the end.
// It refers to the run data without copying it, so the CStatinfoData must outlive the object.
class CRefresh
{
public:
    CRefresh(CLoenDatabase* database, const CStatinfoData& run)
        : m_run(run), m_periode(run), m_medarbejdere(database), m_statistik(database),
          m_statcpr(database), m_statrec(database), m_statudtr(database)
    {
    }

    // Every read of the run is whole or the run stops: spells derived from rows read in
    // part would replace the stored ones, with the user's edits and values.
    bool Run()
    {
        // Comes before the deletions because it also checks the period: a Konjunktur run whose
        // week was not found stops here, before mandag and soendag are used to delete.
        const std::optional<std::vector<std::string>> employees =
            RunEmployees(m_medarbejdere, m_run);
        if (!employees)
            return false;
        // Both years must differ for a spell to go. In a 2024 run, 16 December 2023 to 31 March
        // 2024 stays, while a spell wholly in 2023 is deleted.
        if (!DeleteSpells("Year(startopr) <> ? and Year(slutopr) <> ?", {m_periode.aar,
                                                                          m_periode.aar}))
            return false;
        // Removes spells that miss the reference week entirely; sharing one day with it is enough
        // to stay.
        if (m_periode.konjunktur
            && !DeleteSpells("(startopr > ? or slutopr < ?)", {m_periode.soendag,
                                                               m_periode.mandag}))
            return false;
        for (const std::string& cprNr : *employees)
            if (!RefreshEmployee(cprNr))
                return false;
        // Has to be last: an employee who lost a spell may have got a new one in the loop above,
        // and then keeps the extracts.
        return DeleteOrphanedExtracts();
    }

private:
    /// Deletes the run's spells that meet the condition, with their values.
    bool DeleteSpells(const std::string& condition, db::Params params)
    {
        // The run's id goes first because statid holds the first placeholder; the condition's own
        // parameters follow in their order.
        db::Params all{m_run.id};
        all.insert(all.end(), params.begin(), params.end());
        // Read first instead of deleted in one statement, since the value rows hang on each
        // spell's id and DeleteSpell needs the cpr_nr.
        const std::optional<std::vector<CStatcprData>> spells =
            ReadWhole(m_statcpr, "select * from %s where statid = ? and " + condition, all);
        if (!spells)
            return false;
        for (const CStatcprData& spell : *spells)
            if (!DeleteSpell(spell))
                return false;
        return true;
    }

    bool DeleteSpell(const CStatcprData& spell)
    {
        const platform::db::CAendring aendringsnavn("CRefresh::DeleteSpell", platform::db::kDel);
        m_losers.insert(spell.cpr_nr);
        // Values go before the spell they belong to, and if that fails the spell is not touched.
        // -1 means failure; deleting zero value rows is fine.
        return m_statrec.ExecuteSql(m_statrec.TableSql("delete from %s where statcprid = ?"),
                                    {spell.id})
                   != -1
               && m_statcpr.ExecuteSql(m_statcpr.TableSql("delete from %s where id = ?"),
                                       {spell.id})
                      != -1;
    }

    /// An employee's own extract definitions go with the employee's last spell of the run.
    bool DeleteOrphanedExtracts()
    {
        const platform::db::CAendring aendringsnavn("CRefresh::DeleteOrphanedExtracts", platform::db::kDel);
        for (const std::string& cprNr : m_losers)
        {
            const std::optional<std::vector<CStatcprData>> spells = ReadWhole(
                m_statcpr, "select * from %s where statid = ? and cpr_nr = ?", {m_run.id, cprNr});
            if (!spells)
                return false;
            // A spell is left, so the employee's extract definitions are still in use.
            if (!spells->empty())
                continue;
            if (m_statudtr.ExecuteSql(
                    m_statudtr.TableSql("delete from %s where statid = ? and cprnr = ?"),
                    {m_run.id, cprNr})
                == -1)
                return false;
        }
        return true;
    }

    bool RefreshEmployee(const std::string& cprNr)
    {
        // The order must follow the placeholders in the statement: se_nr, cpr_nr, then the one or
        // two of the period's condition.
        db::Params params{m_run.se_nr, cprNr};
        const db::Params periode = m_periode.Parametre();
        params.insert(params.end(), periode.begin(), periode.end());
        const std::optional<std::vector<PayRow>> pay = ReadPayRows(
            m_medarbejdere,
            "select startdato, slutdato, ansatdato, ophoerdato, afloen_form from %s where "
            "se_nr = ? and cpr_nr = ? and "
                + m_periode.Betingelse() + " order by slutdato",
            params, m_periode.konjunktur);
        if (!pay)
            return false;
        std::vector<CStatistikData> attributes;
        // Starts as true because a Konjunktur run skips the attribute read and must not be stopped
        // by it.
        bool helt = true;
        if (!m_periode.konjunktur)
            attributes = m_statistik.ReadAllRows(m_run.se_nr, cprNr, &helt);
        const std::optional<CDateTime> ansat = FirstAnsatdato(cprNr);
        if (!helt || !ansat)
            return false;
        const std::vector<CStatcprData> derived =
            DeriveSpells(m_run, m_periode, cprNr, *pay, attributes, *ansat);

        const std::optional<std::vector<CStatcprData>> read = ReadWhole(
            m_statcpr, "select * from %s where statid = ? and cpr_nr = ? order by slutopr",
            {m_run.id, cprNr});
        if (!read)
            return false;
        const std::vector<CStatcprData>& stored = *read;
        // Stored spells that are no longer derived go first, values included.
        for (const CStatcprData& spell : stored)
            if (std::none_of(derived.begin(), derived.end(),
                             [&](const CStatcprData& d) { return SameDates(d, spell); })
                && !DeleteSpell(spell))
                return false;
        // Only spells with new dates are inserted. A match keeps its row and id, and with the id
        // the values stored under it.
        for (const CStatcprData& spell : derived)
        {
            if (std::any_of(stored.begin(), stored.end(),
                            [&](const CStatcprData& s) { return SameDates(s, spell); }))
                continue;
            const skrivefejl::CSkrivning skrivning(m_statcpr.GetLoenDatabase()->GetDatabase());
            if (m_statcpr.Save(spell, true) == -1)
            {
                platform::ui::Warning(
                    skrivefejl::TabelTekst(skrivning, CStatcprTabel::kTableName));
                return false;
            }
        }
        return true;
    }

    /// The earliest employment date of all the employee's pay rows in the company;
    /// nothing when it could not be read.
    std::optional<CDateTime> FirstAnsatdato(const std::string& cprNr)
    {
        // Keeps its default when no date is found; DeriveSpells catches that with IsSet.
        CDateTime first;
        const Laeseudfald udfald =
            m_medarbejdere
                .Laes(m_medarbejdere.TableSql("select min(ansatdato) as a from %s where "
                                              "se_nr = ? and cpr_nr = ? and ansatdato <> 0"),
                      {m_run.se_nr, cprNr})
                .Foerste([&](CTabelRecordset& rs) {
                    // min() over no rows still returns one row, holding null, hence the test. The
                    // statement leaves out zero dates, as one of them would otherwise be the
                    // minimum.
                    const db::CVariant value = rs.GetFieldValue("a");
                    if (!value.IsNull())
                        first = value.AsDate();
                });
        if (!LaestHelt(udfald))
            return std::nullopt;
        return first;
    }

    const CStatinfoData& m_run;
    CStatPeriode m_periode;
    CMedarbejdereTabel m_medarbejdere;
    CStatistikTabel m_statistik;
    CStatcprTabel m_statcpr;
    CStatrecTabel m_statrec;
    CStatudtrTabel m_statudtr;
    // Employees who lost at least one spell in this run, each held once however many they lost.
    std::set<std::string> m_losers;
};

} // namespace

CStatPeriode::CStatPeriode(const CStatinfoData& run)
    : konjunktur(run.type == 1), aar(run.aar)
{
    static constexpr int kUger[] = {7, 20, 33, 46};
    // kvt counts from 0, so 2 picks week 33. The range test must stand before the lookup: && stops
    // there, and a kvt of 4 never reaches past the array.
    if (konjunktur)
        gyldig = run.kvt >= 0 && run.kvt <= 3
                 && datoer::GetUgeDatoer(run.aar, kUger[run.kvt], mandag, soendag);
    m_brugdato = run.brugdato;
}

std::string CStatPeriode::Betingelse() const
{
    // The usual overlap test. For Monday 12 to Sunday 18 August 2024, pay for 1 to 31 August
    // qualifies and pay ending 11 August does not.
    if (konjunktur)
        return "slutdato >= ? and startdato <= ?";
    switch (m_brugdato)
    {
    case 1: return "Year(slutdato) = ?";
    case 2: return "Year(dispdato) = ?";
    default:
        // Pay in advance counts in the year it starts, pay in arrears in the year it is
        // paid out.
        return "((brugdisp = 0 and Year(startdato) = ?) or (brugdisp = -1 and Year(dispdato) = ?))";
    }
}

// Must give exactly as many values as Betingelse has placeholders, in the same order. Change the
// two together.
db::Params CStatPeriode::Parametre() const
{
    if (konjunktur)
        return {mandag, soendag};
    if (m_brugdato == 1 || m_brugdato == 2)
        return {aar};
    // The combined condition asks for the year twice, once for each date column.
    return {aar, aar};
}

// Gives each employee once, however many pay rows lie in the period. An empty list means nobody
// was paid in it; no value means the period or the read failed, and the reason has been told.
std::optional<std::vector<std::string>> RunEmployees(CMedarbejdereTabel& tabel,
                                                     const CStatinfoData& run)
{
    const CStatPeriode periode(run);
    // Without its week a Konjunktur run would take the rows without dates, and its refresh
    // would delete every spell.
    if (!periode.gyldig)
    {
        platform::ui::Warning(platform::text::Format(
            "Referenceugen for %d. kvartal %d kunne ikke findes. Ret årstallet.", run.kvt + 1,
            run.aar));
        return std::nullopt;
    }
    db::Params params{run.se_nr};
    const db::Params more = periode.Parametre();
    params.insert(params.end(), more.begin(), more.end());
    std::vector<std::string> cprs;
    const std::string sql = "select distinct cpr_nr from %s where se_nr = ? and "
                            + periode.Betingelse();
    CLaesning laes = tabel.Laes(tabel.TableSql(sql), params);
    if (!LaestHelt(laes.ForHver(
            [&](CTabelRecordset& rs) { cprs.push_back(rs.GetFieldValue("cpr_nr").AsText()); })))
        return std::nullopt;
    return cprs;
}

bool RefreshRun(CLoenDatabase* database, const CStatinfoData& run)
{
    // A run over every employee of the run: its look is taken when it begins.
    const platform::db::CAendring aendringsnavn("RefreshRun", platform::db::kUdenSkaerm);
    // The run is read again under the write lock: one another workstation deleted since it
    // was chosen gets no spells of its own again.
    bool borte = false;
    const bool gjort = tabelrows::InTransaction(database, CStatcprTabel::kTableName, [&] {
        // Stands before FindById to notice a read error there, as the false it returns does not
        // say why.
        const laesefejl::CFejlTaeller laesning(database->GetDatabase());
        CStatinfoData nu;
        if (!CStatinfoTabel(database).FindById(run.id, nu))
        {
            // Gone only if the lookup ran without error; after a failed read nothing is known
            // about the run, so it must not be reported as deleted.
            borte = !laesning.Fejlet();
            return false;
        }
        return CRefresh(database, run).Run();
    });
    // Told after InTransaction has returned, so this message does not hold the write lock while
    // the user reads it.
    if (borte)
        platform::ui::Warning("Statistikken findes ikke længere (slettet fra en anden "
                              "arbejdsstation). Intet er opdateret.");
    return gjort;
}
