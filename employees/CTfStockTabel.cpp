#include "employees/CTfStockTabel.h"

#include "data/TabelSkriv.h"

#include "data/TabelRows.h"

#include "platform/db/CDaoException.h"
#include "platform/db/CDaoTableDef.h"

#include <cstdint>

using platform::db::CDaoRecordset;

namespace
{
namespace db = platform::db;

const CTabelUpgrade::Field kFields[] = {
    {"id", db::dbLong, 4, db::dbFixedField | db::dbAutoIncrField},
    {"persgrp", db::dbInteger, 2, db::dbFixedField},
    {"key", db::dbText, 20, db::dbVariableField},
    {"kode", db::dbInteger, 2, db::dbFixedField},
    {"se_nr", db::dbText, 8, db::dbVariableField},
    {"text", db::dbText, 255, db::dbVariableField},
    {"antal", db::dbDouble, 8, db::dbFixedField},
    {"sats", db::dbDouble, 8, db::dbFixedField},
    {"total", db::dbDouble, 8, db::dbFixedField},
    {"bKunTotal", db::dbBoolean, 1, db::dbFixedField},
    {"bFerie", db::dbBoolean, 1, db::dbFixedField},
    {"bSH", db::dbBoolean, 1, db::dbFixedField},
    {"bPens", db::dbBoolean, 1, db::dbFixedField},
    {"bAmbi", db::dbBoolean, 1, db::dbFixedField},
    {"bSygedagp", db::dbBoolean, 1, db::dbFixedField},
    {"bATP", db::dbBoolean, 1, db::dbFixedField},
    {"bFritvalg", db::dbBoolean, 1, db::dbFixedField},
};

const std::vector<CTabelUpgrade::Group>& UpgradeGroups()
{
    static const std::vector<CTabelUpgrade::Group> groups = {{{kFields[16]}}};
    return groups;
}

int AsInteger16(int value)
{
    return static_cast<std::int16_t>(value);
}
} // namespace

bool CTfStockData::Equals(const CTfStockData& o) const
{
    return id == o.id && persgrp == o.persgrp && key == o.key && kode == o.kode &&
           se_nr == o.se_nr && text == o.text && antal == o.antal && sats == o.sats &&
           total == o.total && bKunTotal == o.bKunTotal && bFerie == o.bFerie && bSH == o.bSH &&
           bPens == o.bPens && bAmbi == o.bAmbi && bSygedagp == o.bSygedagp &&
           bATP == o.bATP && bFritvalg == o.bFritvalg;
}

CTfStockTabel::CTfStockTabel(CLoenDatabase* database) : CTabel(database)
{
    Upgrade();
}

CTfStockTabel::~CTfStockTabel() = default;

void CTfStockTabel::Upgrade()
{
    CTabelUpgrade upgrade(*this, UpgradeGroups(), {});
    if (upgrade.Plan())
        upgrade.Apply();
}

int CTfStockTabel::CreateTable()
{
    return CreateTableWith([](CTabelDefinition& definition) {
        tabelskriv::AddFields(definition, kFields);
        tabelskriv::AddIndex(definition, "autoid", {"id"}, true);
        tabelskriv::AddIndex(definition, "key", {"key"}, false);
    });
}

bool CTfStockTabel::ReadByKey(const std::string& key, int persgrp, const std::string& seNr,
                              CTfStockData& line)
{
    return tabelrows::ReadFirst(
        *this, TableSql("select * from %s where key = ? and se_nr = ? and persgrp = ?"),
        {key, seNr, persgrp}, [&] { ReadRow(line, Recordset()); });
}

bool CTfStockTabel::ReadById(int id, CTfStockData& line)
{
    return tabelrows::ReadFirst(*this, TableSql("select * from %s where id = ?"), {id},
                                [&] { ReadRow(line, Recordset()); });
}

std::vector<CTfStockData> CTfStockTabel::ReadForCompany(const std::string& seNr)
{
    std::vector<CTfStockData> lines;
    tabelrows::ReadAll(*this, TableSql("select * from %s where se_nr = ? order by key, persgrp"),
                       {seNr}, [&](CTabelRecordset& rs) {
                           CTfStockData line;
                           ReadRow(line, rs);
                           lines.push_back(std::move(line));
                       });
    return lines;
}

void CTfStockTabel::ReadRow(CTfStockData& l, const CDaoRecordset& rs)
{
    l.id = static_cast<int>(rs.GetFieldValue("id").AsLong());
    l.persgrp = static_cast<std::int16_t>(rs.GetFieldValue("persgrp").AsLong());
    l.key = rs.GetFieldValue("key").AsText();
    l.kode = static_cast<std::int16_t>(rs.GetFieldValue("kode").AsLong());
    l.se_nr = rs.GetFieldValue("se_nr").AsText();
    l.text = rs.GetFieldValue("text").AsText();
    l.antal = rs.GetFieldValue("antal").AsDouble();
    l.sats = rs.GetFieldValue("sats").AsDouble();
    l.total = rs.GetFieldValue("total").AsDouble();
    l.bKunTotal = rs.GetFieldValue("bKunTotal").AsBool();
    l.bFerie = rs.GetFieldValue("bFerie").AsBool();
    l.bSH = rs.GetFieldValue("bSH").AsBool();
    l.bPens = rs.GetFieldValue("bPens").AsBool();
    l.bAmbi = rs.GetFieldValue("bAmbi").AsBool();
    l.bSygedagp = rs.GetFieldValue("bSygedagp").AsBool();
    l.bATP = rs.GetFieldValue("bATP").AsBool();
    l.bFritvalg = rs.GetFieldValue("bFritvalg").AsBool();
}

void CTfStockTabel::WriteFields(const CTfStockData& l, CDaoRecordset& rs)
{
    rs.SetFieldValue("persgrp", AsInteger16(l.persgrp));
    rs.SetFieldValue("key", l.key);
    rs.SetFieldValue("kode", AsInteger16(l.kode));
    rs.SetFieldValue("se_nr", l.se_nr);
    rs.SetFieldValue("text", l.text);
    rs.SetFieldValue("antal", l.antal);
    rs.SetFieldValue("sats", l.sats);
    rs.SetFieldValue("total", l.total);
    rs.SetFieldValue("bKunTotal", l.bKunTotal);
    rs.SetFieldValue("bFerie", l.bFerie);
    rs.SetFieldValue("bSH", l.bSH);
    rs.SetFieldValue("bPens", l.bPens);
    rs.SetFieldValue("bAmbi", l.bAmbi);
    rs.SetFieldValue("bSygedagp", l.bSygedagp);
    rs.SetFieldValue("bATP", l.bATP);
    rs.SetFieldValue("bFritvalg", l.bFritvalg);
}

bool CTfStockTabel::WriteRow(const CTfStockData& line, bool insert)
{
    return tabelskriv::WriteById(*this, line.id, insert,
                                 [&](CDaoRecordset& rs) { WriteFields(line, rs); });
}

int CTfStockTabel::Insert(const CTfStockData& line)
{
    int id = -1;
    try
    {
        if (OpenTable() == -1)
            return -1;
        CTabelRecordset& rs = Recordset();
        rs.AddNew();
        WriteFields(line, rs);
        rs.Update();
        id = static_cast<int>(rs.GetLastAddedId());
    }
    catch (const platform::db::CDaoException&)
    {
        id = -1;
    }
    Close();
    return id;
}

bool CTfStockTabel::Delete(int id)
{
    return ExecuteSql(TableSql("delete from %s where id = ?"), {id}) == 1;
}
