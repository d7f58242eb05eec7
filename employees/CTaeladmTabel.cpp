#include "employees/CTaeladmTabel.h"

#include "data/TabelSkriv.h"

#include "data/TabelRows.h"

#include "platform/db/CDaoTableDef.h"

#include <cstdint>

using platform::CDateTime;
using platform::db::CDaoRecordset;

namespace
{
namespace db = platform::db;

const CTabelUpgrade::Field kFields[] = {
    {"id", db::dbLong, 4, db::dbFixedField | db::dbAutoIncrField},
    {"refid", db::dbInteger, 2, db::dbFixedField},
    {"se_nr", db::dbText, 8, db::dbVariableField},
    {"cpr_nr", db::dbText, 10, db::dbVariableField},
    {"ophoer", db::dbDate, 8, db::dbFixedField},
};
} // namespace

CTaeladmTabel::CTaeladmTabel(CLoenDatabase* database) : CTabel(database) {}

CTaeladmTabel::~CTaeladmTabel() = default;

int CTaeladmTabel::CreateTable()
{
    return CreateTableWith([](CTabelDefinition& definition) {
        tabelskriv::AddFields(definition, kFields);
        tabelskriv::AddIndex(definition, "autoid", {"id"}, true);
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
    return !stopped || mark.ophoer > slut;
}

bool CTaeladmTabel::DeleteByRefid(int refid)
{
    return ExecuteSql(TableSql("delete from %s where refid = ?"), {refid}) == 1;
}

void CTaeladmTabel::ReadRow(CTaeladmData& m, const CDaoRecordset& rs)
{
    m.id = static_cast<int>(rs.GetFieldValue("id").AsLong());
    m.refid = static_cast<std::int16_t>(rs.GetFieldValue("refid").AsLong());
    m.se_nr = rs.GetFieldValue("se_nr").AsText();
    m.cpr_nr = rs.GetFieldValue("cpr_nr").AsText();
    m.ophoer = rs.GetFieldValue("ophoer").AsDate();
}

void CTaeladmTabel::WriteFields(const CTaeladmData& m, CDaoRecordset& rs)
{
    rs.SetFieldValue("refid", static_cast<int>(static_cast<std::int16_t>(m.refid)));
    rs.SetFieldValue("se_nr", m.se_nr);
    rs.SetFieldValue("cpr_nr", m.cpr_nr);
    rs.SetFieldValue("ophoer", m.ophoer);
}

bool CTaeladmTabel::WriteRow(const CTaeladmData& mark, bool insert)
{
    return tabelskriv::WriteById(*this, mark.id, insert,
                                 [&](CDaoRecordset& rs) { WriteFields(mark, rs); });
}
