/*
 * Describes the columns of the four statistics tables and runs the queries on them. Each column
 * list ties a database column to a record member, and the shared base class uses it to create,
 * read and write rows. A run owns its spells, values and extract definitions through statid, and
 * the values also point to their spell. The finders return single rows or ordered lists, while
 * DeleteRun removes a run with everything under it in one transaction and tells the user why when
 * it was refused.
 */
#include "statistics/CStatTabeller.h"

#include "data/RaekkeBeskeder.h"
#include "data/TabelRows.h"

#include "platform/Clock.h"
#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "platform/db/CDaoDatabase.h"
#include "platform/db/CDaoException.h"
#include "platform/db/Aendring.h"

namespace
{
namespace db = platform::db;
using tabelkolonner::Kolonne;

using tabelkolonner::Date;
using tabelkolonner::Double;
using tabelkolonner::Integer;
using tabelkolonner::Long;
using tabelkolonner::Text;
using tabelkolonner::YesNo;
constexpr CTabelUpgrade::Field kId = tabelkolonner::AutoId();

using I = CStatinfoData;
// The base class keeps only a span of such a list, so the lists must outlive every table object;
// at namespace scope they do.
const Kolonne<I> kStatinfo[] = {
    {kId, &I::id},
    {Text("se_nr", 8), &I::se_nr},
    {Integer("type"), &I::type},
    {Integer("aar"), &I::aar},
    {Integer("kvt"), &I::kvt},
    {Integer("modtager"), &I::modtager},
    {{"bemaerk", db::dbMemo, 0, db::dbVariableField}, &I::bemaerk},
    {Integer("brugdato"), &I::brugdato},
};

using C = CStatcprData;
const Kolonne<C> kStatcpr[] = {
    {kId, &C::id},
    {Long("statid"), &C::statid},
    {Text("cpr_nr", 10), &C::cpr_nr},
    {Date("startopr"), &C::startopr},
    {Date("slutopr"), &C::slutopr},
    {Date("start"), &C::start},
    {Date("slut"), &C::slut},
    {YesNo("ansatpaatid"), &C::ansatpaatid},
    {Date("ansatdato"), &C::ansatdato},
    {Integer("aflform"), &C::aflform},
    {Date("dato200"), &C::dato200},
    {Date("dato300"), &C::dato300},
    {Date("dato400"), &C::dato400},
};

using R = CStatrecData;
const Kolonne<R> kStatrec[] = {
    {kId, &R::id},
    {Long("statid"), &R::statid},
    {Long("statcprid"), &R::statcprid},
    {Integer("felt"), &R::felt},
    {YesNo("beloeb"), &R::beloeb},
    {Double("udtr"), &R::udtr},
    {Double("korr"), &R::korr},
    {Double("ialt"), &R::ialt},
};

using U = CStatudtrData;
const Kolonne<U> kStatudtr[] = {
    {kId, &U::id},
    {Long("statid"), &U::statid},
    {Text("cprnr", 10), &U::cprnr},
    {Integer("felt"), &U::felt},
    {Integer("type"), &U::type},
    {Long("taeldefid"), &U::taeldefid},
    {Text("tekst", 255), &U::tekst},
    {YesNo("udtrbeloeb"), &U::udtrbeloeb},
};
} // namespace

CStatinfoData::CStatinfoData() : aar(platform::clock::Today().GetYear() - 1) {}

// Compares every member, id included. A member added to CStatcprData must be added here too, or a
// change to it goes unnoticed.
bool CStatcprData::IsEqual(const CStatcprData& o) const
{
    return id == o.id && statid == o.statid && cpr_nr == o.cpr_nr && startopr == o.startopr
           && slutopr == o.slutopr && start == o.start && slut == o.slut
           && ansatpaatid == o.ansatpaatid && ansatdato == o.ansatdato && aflform == o.aflform
           && dato200 == o.dato200 && dato300 == o.dato300 && dato400 == o.dato400;
}

CStatinfoTabel::CStatinfoTabel(CLoenDatabase* database)
    : CStatTabel(database, kTableName, kStatinfo)
{
}

bool CStatinfoTabel::FindById(int id, CStatinfoData& run)
{
    return tabelrows::ReadFirst(*this, TableSql("select * from %s where id = ?"), {id},
                                [&] { ReadRow(run, Recordset()); });
}

std::vector<CStatinfoData> CStatinfoTabel::ReadBySeNr(const std::string& seNr)
{
    // Runs of the same year and quarter come with the highest id first.
    return ReadAll("select * from %s where se_nr = ? order by aar desc, kvt desc, id desc",
                   {seNr});
}

// The transaction body only sets flags; the messages wait until it has ended, so no dialog is open
// while it runs.
bool CStatinfoTabel::DeleteRun(int id, bool medRegistreringer, const platform::db::Stand& blik,
                               bool* laesIgen)
{
    // Under the list's look: the layer refuses the commit when another workstation wrote a
    // row this deletes after the list read the run.
    const platform::db::CAendring aendringsnavn("CStatinfoTabel::DeleteRun", blik);
    // Set in the body: the first when registrations stop the delete, the second when the run is
    // gone. afvist is filled by InTransaction instead, as a refusal can come as late as the
    // commit.
    bool nyeRegistreringer = false;
    bool borte = false;
    bool afvist = false;
    // Children first, all in one transaction: a failure leaves no orphans and no half run.
    const bool slettet = tabelrows::InTransaction(
        m_database, kTableName,
        [&] {
            // A run deleted elsewhere leaves no row for the layer to judge: told as gone.
            bool fejlet = false;
            // fejlet tells a failed read from a missing row; only the missing row is reported as a
            // deleted run.
            if (!tabelrows::ReadFirst(*this, TableSql("select id from %s where id = ?"), {id},
                                      [] {}, true, &fejlet))
            {
                borte = !fejlet;
                return false;
            }
            CStatrecTabel statrec(m_database);
            CStatudtrTabel statudtr(m_database);
            CStatcprTabel statcpr(m_database);
            // Skipped when the caller already accepts that registrations are lost, or when the
            // value table has not been created yet, as there is then nothing to count.
            if (!medRegistreringer && statrec.TableExists())
            {
                // A count that cannot be read counts as registrations that exist.
                long antal = 1;
                (void)tabelrows::ReadFirst(
                    statrec, statrec.TableSql("select count(*) as n from %s where statid = ?"),
                    {id}, [&] { antal = statrec.Recordset().GetFieldValue("n").AsLong(); }, true,
                    &fejlet);
                // A failed count ends the delete without the message about new registrations,
                // which would give the user a wrong reason.
                if (fejlet)
                    return false;
                if (antal > 0)
                {
                    nyeRegistreringer = true;
                    return false;
                }
            }
            // A table not created yet is passed over. The first delete that fails returns false,
            // which undoes those before it.
            for (CTabel* tabel : std::initializer_list<CTabel*>{&statrec, &statudtr, &statcpr})
                if (tabel->TableExists()
                    && tabel->ExecuteSql(tabel->TableSql("delete from %s where statid = ?"), {id})
                           == -1)
                    return false;
            // The run's own row goes last, after all rows that refer to it.
            return ExecuteSql(TableSql("delete from %s where id = ?"), {id}) != -1;
        },
        &afvist);
    if (nyeRegistreringer)
        platform::ui::Warning("Der er foretaget registreringer på medarbejderne i statistikken "
                              "fra en anden arbejdsstation, efter at den blev valgt. Intet er "
                              "slettet; vælg \"Slet\" igen for at slette den alligevel.");
    else if (borte)
        platform::ui::Warning("Statistikken findes ikke længere i databasen (slettet fra en "
                              "anden arbejdsstation).");
    else if (afvist)
        platform::ui::Warning(platform::text::Format(
            "Statistikken er ændret fra en anden arbejdsstation (%s), efter at den blev vist "
            "her. Intet er slettet; den vises nu, som den er gemt.",
            AndresAendringerTekst(m_database->GetDatabase().LastRefusal()).c_str()));
    // New registrations alone do not ask for a new read: the run is still there, and the user may
    // choose to delete it anyway.
    if (laesIgen != nullptr)
        *laesIgen = borte || afvist;
    return slettet;
}

CStatcprTabel::CStatcprTabel(CLoenDatabase* database) : CStatTabel(database, kTableName, kStatcpr)
{
}

bool CStatcprTabel::FindLatestByCprNr(const std::string& cprNr, CStatcprData& spell)
{
    // The id is an auto-increment number, so the highest is the spell added last, whatever its
    // dates are.
    return tabelrows::ReadFirst(*this,
                                TableSql("select * from %s where cpr_nr = ? order by id desc"),
                                {cprNr}, [&] { ReadRow(spell, Recordset()); });
}

bool CStatcprTabel::FindLatestInCompany(const std::string& seNr, const std::string& cprNr,
                                        CStatcprData& spell)
{
    // TableSql puts in this table's own name, so the name of the run table is joined on
    // afterwards. The parameters follow the question marks: CPR number first, then the company.
    const std::string sql = TableSql("select * from %s where cpr_nr = ? and statid in (select "
                                     "id from ") +
                            CStatinfoTabel::kTableName + " where se_nr = ?) order by id desc";
    return tabelrows::ReadFirst(*this, sql, {cprNr, seNr},
                                [&] { ReadRow(spell, Recordset()); });
}

std::vector<CStatcprData> CStatcprTabel::ReadByRun(int statid)
{
    // The id comes last to give spells of one employee with the same start a fixed order.
    return ReadAll("select * from %s where statid = ? order by cpr_nr, startopr, id", {statid});
}

CStatrecTabel::CStatrecTabel(CLoenDatabase* database) : CStatTabel(database, kTableName, kStatrec)
{
}

std::vector<CStatrecData> CStatrecTabel::ReadBySpell(int statcprid)
{
    // Sorting by beloeb within felt keeps the amount and the count of a field next to each other.
    return ReadAll("select * from %s where statcprid = ? order by felt, beloeb, id", {statcprid});
}

CStatudtrTabel::CStatudtrTabel(CLoenDatabase* database)
    : CStatTabel(database, kTableName, kStatudtr)
{
}

std::vector<CStatudtrData> CStatudtrTabel::ReadByRun(int statid)
{
    // Run-wide and employee definitions come mixed within a field; the caller tells them apart by
    // cprnr.
    return ReadAll("select * from %s where statid = ? order by felt, id", {statid});
}
