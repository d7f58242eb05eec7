#include "employees/CTaellevaerkTabel.h"

#include "data/TabelSkriv.h"

#include "data/TabelRows.h"

#include "platform/db/CDaoException.h"
#include "platform/db/CDaoTableDef.h"

#include <cstdint>

using platform::db::CDaoException;
using platform::db::CDaoRecordset;

namespace
{
namespace db = platform::db;

const CTabelUpgrade::Field kFields[] = {
    {"id", db::dbLong, 4, db::dbFixedField | db::dbAutoIncrField},
    {"se_nr", db::dbText, 8, db::dbVariableField},
    {"navn", db::dbText, 200, db::dbVariableField},
    {"type", db::dbInteger, 2, db::dbFixedField},
    {"tfkode", db::dbInteger, 2, db::dbFixedField},
    {"beting", db::dbInteger, 2, db::dbFixedField},
    {"txt", db::dbText, 255, db::dbVariableField},
    {"felt", db::dbInteger, 2, db::dbFixedField},
    {"plus", db::dbBoolean, 1, db::dbFixedField},
    {"udper", db::dbBoolean, 1, db::dbFixedField},
    {"udpertxt", db::dbText, 200, db::dbVariableField},
    {"udialt", db::dbBoolean, 1, db::dbFixedField},
    {"udialttxt", db::dbText, 200, db::dbVariableField},
};

int Integer16(const CDaoRecordset& rs, const char* name)
{
    return static_cast<std::int16_t>(rs.GetFieldValue(name).AsLong());
}

int AsInteger16(int value)
{
    return static_cast<std::int16_t>(value);
}
} // namespace

bool CTaellevaerkData::Equals(const CTaellevaerkData& other) const
{
    return id == other.id && se_nr == other.se_nr && navn == other.navn && type == other.type &&
           tfkode == other.tfkode && beting == other.beting && txt == other.txt &&
           felt == other.felt && plus == other.plus && udper == other.udper &&
           udpertxt == other.udpertxt && udialt == other.udialt && udialttxt == other.udialttxt;
}

CTaellevaerkTabel::CTaellevaerkTabel(CLoenDatabase* database) : CTabel(database) {}

CTaellevaerkTabel::~CTaellevaerkTabel() = default;

int CTaellevaerkTabel::CreateTable()
{
    return CreateTableWith([](CTabelDefinition& definition) {
        tabelskriv::AddFields(definition, kFields);
        tabelskriv::AddIndex(definition, "autoid", {"id"}, true);
    });
}

bool CTaellevaerkTabel::ReadForCompany(const std::string& seNr,
                                       std::vector<CTaellevaerkData>& definitions)
{
    return tabelrows::ReadAll(*this,
                              TableSql("select * from %s where se_nr = \"\" or se_nr = ? "
                                       "order by navn"),
                              {seNr}, [&](CTabelRecordset& rs) {
                                  CTaellevaerkData d;
                                  ReadRow(d, rs);
                                  definitions.push_back(std::move(d));
                              });
}

bool CTaellevaerkTabel::ReadById(int id, CTaellevaerkData& definition)
{
    return tabelrows::ReadFirst(*this, TableSql("select * from %s where id = ?"), {id},
                                [&] { ReadRow(definition, Recordset()); });
}

bool CTaellevaerkTabel::DeleteById(int id)
{
    return ExecuteSql(TableSql("delete from %s where id = ?"), {id}) == 1;
}

bool CTaellevaerkTabel::MoveFirst()
{
    CTabelRecordset* rs = GetDefinition()->GetRecordset();
    if (!rs || !rs->IsOpen())
        return false;
    try
    {
        rs->MoveFirst();
        return true;
    }
    catch (const CDaoException&)
    {
        return false;
    }
}

void CTaellevaerkTabel::ReadRow(CTaellevaerkData& d, const CDaoRecordset& rs)
{
    d.id = static_cast<int>(rs.GetFieldValue("id").AsLong());
    d.se_nr = rs.GetFieldValue("se_nr").AsText();
    d.navn = rs.GetFieldValue("navn").AsText();
    d.type = Integer16(rs, "type");
    d.tfkode = Integer16(rs, "tfkode");
    d.beting = Integer16(rs, "beting");
    d.txt = rs.GetFieldValue("txt").AsText();
    d.felt = Integer16(rs, "felt");
    d.plus = rs.GetFieldValue("plus").AsBool();
    d.udper = rs.GetFieldValue("udper").AsBool();
    d.udpertxt = rs.GetFieldValue("udpertxt").AsText();
    d.udialt = rs.GetFieldValue("udialt").AsBool();
    d.udialttxt = rs.GetFieldValue("udialttxt").AsText();
}

void CTaellevaerkTabel::WriteFields(const CTaellevaerkData& d, CDaoRecordset& rs)
{
    rs.SetFieldValue("se_nr", d.se_nr);
    rs.SetFieldValue("navn", d.navn);
    rs.SetFieldValue("type", AsInteger16(d.type));
    rs.SetFieldValue("tfkode", AsInteger16(d.tfkode));
    rs.SetFieldValue("beting", AsInteger16(d.beting));
    rs.SetFieldValue("txt", d.txt);
    rs.SetFieldValue("felt", AsInteger16(d.felt));
    rs.SetFieldValue("plus", d.plus);
    rs.SetFieldValue("udper", d.udper);
    rs.SetFieldValue("udpertxt", d.udpertxt);
    rs.SetFieldValue("udialt", d.udialt);
    rs.SetFieldValue("udialttxt", d.udialttxt);
}

bool CTaellevaerkTabel::WriteRow(const CTaellevaerkData& definition, bool insert)
{
    return tabelskriv::WriteById(*this, definition.id, insert,
                                 [&](CDaoRecordset& rs) { WriteFields(definition, rs); });
}

int CTaellevaerkTabel::InsertRow(const CTaellevaerkData& definition)
{
    int id = 0;
    if (!tabelskriv::WriteById(*this, 0, true,
                               [&](CDaoRecordset& rs) { WriteFields(definition, rs); }, &id))
        return 0;
    return id;
}
