/*
 * Records from which pay period a counter stops for a single employee; a counter without such a
 * mark is running. Stopping therefore adds a row and starting again deletes it, while the
 * counter's definition and values stay untouched. One column list serves creation, reading and
 * writing.
 */
#include "employees/CTaeladmTabel.h"

#include "data/TabelSkriv.h"

#include "data/TabelKolonner.h"
#include "data/TabelRows.h"

#include "platform/db/CDaoTableDef.h"
#include "platform/db/Aendring.h"

using platform::CDateTime;
using platform::db::CDaoRecordset;

namespace
{
namespace db = platform::db;

using D = CTaeladmData;

const tabelkolonner::Kolonne<D> kKolonner[] = {
    {{"id", db::dbLong, 4, db::dbFixedField | db::dbAutoIncrField}, &D::id},
    {{"refid", db::dbInteger, 2, db::dbFixedField}, &D::refid},
    {{"se_nr", db::dbText, 8, db::dbVariableField}, &D::se_nr},
    {{"cpr_nr", db::dbText, 10, db::dbVariableField}, &D::cpr_nr},
    {{"ophoer", db::dbDate, 8, db::dbFixedField}, &D::ophoer},
};
constexpr std::span<const tabelkolonner::Kolonne<D>> kSpan(kKolonner);
} // namespace

CTaeladmTabel::CTaeladmTabel(CLoenDatabase* database) : CTabel(database) {}

CTaeladmTabel::~CTaeladmTabel() = default;

int CTaeladmTabel::CreateTable()
{
    return CreateTableWith([](CTabelDefinition& definition) {
        tabelkolonner::AddFields(definition, kSpan);
        tabelskriv::AddIndex(definition, "autoid", {"id"}, true);
        // Not unique, so the table itself does not prevent several marks for the same counter and
        // employee.
        tabelskriv::AddIndex(definition, "kombi", {"refid", "se_nr", "cpr_nr"}, false);
    });
}

bool CTaeladmTabel::IsAttachedAt(int refid, const std::string& seNr, const std::string& cprNr,
                                 const CDateTime& slut)
{
    CTaeladmData mark;
    const bool stopped = tabelrows::ReadFirst(
        *this, TableSql("select * from %s where refid = ? and se_nr = ? and cpr_nr = ?"),
        {refid, seNr, cprNr}, [&] { ReadRow(mark, Recordset()); }, false);
    // The mark's date is looked at only when a row was read. With ophoer 31 March, the period
    // ending 28 February still runs, but the one ending 31 March does not, since an equal date is
    // not later.
    return !stopped || mark.ophoer > slut;
}

// Removes the marks of all employees in all companies, as fits deleting the counter itself;
// CTaellevaerkSide::Start clears one employee's marks with its own statement.
bool CTaeladmTabel::DeleteByRefid(int refid)
{
    const platform::db::CAendring aendringsnavn("CTaeladmTabel::DeleteByRefid", platform::db::kDel);
    return ExecuteSql(TableSql("delete from %s where refid = ?"), {refid}) == 1;
}

void CTaeladmTabel::ReadRow(CTaeladmData& mark, const CDaoRecordset& rs)
{
    tabelkolonner::Read(mark, rs, kSpan);
}

void CTaeladmTabel::WriteFields(const CTaeladmData& mark, CDaoRecordset& rs)
{
    tabelkolonner::Write(mark, rs, kSpan);
}

// CTaellevaerkSide::Stop adds its mark with id still 0; the id column is auto-incremented.
bool CTaeladmTabel::WriteRow(const CTaeladmData& mark, bool insert)
{
    return tabelskriv::WriteById(*this, mark.id, insert,
                                 [&](CDaoRecordset& rs) { WriteFields(mark, rs); });
}
