#include "employees/CTaelTabel.h"

#include "data/TabelSkriv.h"

#include "platform/db/CDaoException.h"
#include "platform/db/CDaoTableDef.h"

#include <cstdint>

using platform::CDateTime;
using platform::db::CDaoException;
using platform::db::CDaoRecordset;

namespace
{
namespace db = platform::db;

const CTabelUpgrade::Field kFields[] = {
    {"id", db::dbLong, 4, db::dbFixedField | db::dbAutoIncrField},
    {"refid", db::dbInteger, 2, db::dbFixedField},
    {"se_nr", db::dbText, 8, db::dbVariableField},
    {"cpr_nr", db::dbText, 10, db::dbVariableField},
    {"slut", db::dbDate, 8, db::dbFixedField},
    {"periode", db::dbDouble, 8, db::dbFixedField},
    {"opned", db::dbDouble, 8, db::dbFixedField},
    {"ialt", db::dbDouble, 8, db::dbFixedField},
    {"kommentar", db::dbText, 200, db::dbVariableField},
    {"txt", db::dbText, 200, db::dbVariableField},
};

// The counter values are looked up per employee during every store of a pay period.
constexpr const char* kMedarbejderIndex = "medarbejder";
constexpr const char* kSelectValues =
    "select * from %s where refid = ? and se_nr = ? and cpr_nr = ? order by slut desc";
} // namespace

CTaelTabel::CTaelTabel(CLoenDatabase* database) : CTabel(database)
{
    static const std::vector<CTabelUpgrade::Group> kIngenGrupper;
    CTabelUpgrade upgrade(*this, kIngenGrupper, {});
    upgrade.AddIndex(kMedarbejderIndex, {"cpr_nr", "se_nr", "refid"});
    if (upgrade.Plan())
        upgrade.Apply();
}

CTaelTabel::~CTaelTabel() = default;

int CTaelTabel::CreateTable()
{
    return CreateTableWith([](CTabelDefinition& definition) {
        tabelskriv::AddFields(definition, kFields);
        tabelskriv::AddIndex(definition, "autoid", {"id"}, true);
        tabelskriv::AddIndex(definition, kMedarbejderIndex, {"cpr_nr", "se_nr", "refid"},
                             false);
    });
}

int CTaelTabel::FindValueForPeriod(int refid, const std::string& seNr, const std::string& cprNr,
                                   const CDateTime& slut, CTaelData& value)
{
    int result = 2;
    if (OpenSql(TableSql(kSelectValues), {refid, seNr, cprNr}, true) == 1)
    {
        try
        {
            CTabelRecordset& rs = Recordset();
            for (; result == 2 && !rs.IsEOF(); rs.MoveNext())
            {
                ReadRow(value, rs);
                if (value.slut.GetStatus() == slut.GetStatus() &&
                    value.slut.GetOleDate() == slut.GetOleDate())
                    result = 0;
                else if (value.slut < slut)
                    result = 1;
            }
        }
        catch (const CDaoException&)
        {
        }
        Close();
    }
    if (result == 2)
    {
        value = CTaelData();
        value.id = -1;
        value.slut = slut;
    }
    return result;
}

bool CTaelTabel::DeleteByRefid(int refid)
{
    return ExecuteSql(TableSql("delete from %s where refid = ?"), {refid}) == 1;
}

void CTaelTabel::ReadRow(CTaelData& v, const CDaoRecordset& rs)
{
    v.id = static_cast<int>(rs.GetFieldValue("id").AsLong());
    v.refid = static_cast<std::int16_t>(rs.GetFieldValue("refid").AsLong());
    v.se_nr = rs.GetFieldValue("se_nr").AsText();
    v.cpr_nr = rs.GetFieldValue("cpr_nr").AsText();
    v.slut = rs.GetFieldValue("slut").AsDate();
    v.periode = rs.GetFieldValue("periode").AsDouble();
    v.opned = rs.GetFieldValue("opned").AsDouble();
    v.ialt = rs.GetFieldValue("ialt").AsDouble();
    v.kommentar = rs.GetFieldValue("kommentar").AsText();
    v.txt = rs.GetFieldValue("txt").AsText();
}

void CTaelTabel::WriteFields(const CTaelData& v, CDaoRecordset& rs)
{
    rs.SetFieldValue("refid", static_cast<int>(static_cast<std::int16_t>(v.refid)));
    rs.SetFieldValue("se_nr", v.se_nr);
    rs.SetFieldValue("cpr_nr", v.cpr_nr);
    rs.SetFieldValue("slut", v.slut);
    rs.SetFieldValue("periode", v.periode);
    rs.SetFieldValue("opned", v.opned);
    rs.SetFieldValue("ialt", v.ialt);
    rs.SetFieldValue("kommentar", v.kommentar);
    rs.SetFieldValue("txt", v.txt);
}

bool CTaelTabel::WriteRow(const CTaelData& value, bool insert)
{
    return tabelskriv::WriteById(*this, value.id, insert,
                                 [&](CDaoRecordset& rs) { WriteFields(value, rs); });
}
