#include "employees/CTillaegFradragTabel.h"

#include "data/TabelSkriv.h"

#include "data/CTabelUpgrade.h"
#include "data/TabelRows.h"

#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "platform/db/CDaoException.h"
#include "platform/db/CDaoTableDef.h"

#include <cstdint>

using platform::CDateTime;
using platform::db::CDaoException;
using platform::db::CDaoRecordset;

namespace
{
namespace db = platform::db;

// A period's lines are read for every employee of a pay run: the lookup must not walk
// the company's lines.
constexpr const char* kPeriodeIndex = "periode";
constexpr const char* kSelectPeriod =
    "select * from %s where cpr_nr = ? and se_nr = ? and slutdato = ? order by kode, id";
constexpr const char* kSelectById = "select * from %s where id=?";
constexpr const char* kNotFound = "Tabellen %s er låst eller den søgte record findes ikke!";

const CTabelUpgrade::Field kFields[] = {
    {"kode", db::dbInteger, 2, db::dbFixedField},
    {"cpr_nr", db::dbText, 10, db::dbVariableField},
    {"se_nr", db::dbText, 8, db::dbVariableField},
    {"startdato", db::dbDate, 8, db::dbFixedField},
    {"slutdato", db::dbDate, 8, db::dbFixedField},
    {"id", db::dbLong, 4, db::dbFixedField | db::dbAutoIncrField},
    {"text", db::dbText, 255, db::dbVariableField},
    {"antal", db::dbDouble, 8, db::dbFixedField},
    {"sats", db::dbDouble, 8, db::dbFixedField},
    {"total", db::dbDouble, 8, db::dbFixedField},
    {"bKunTotal", db::dbBoolean, 1, db::dbFixedField},
    {"bFerie", db::dbBoolean, 1, db::dbFixedField},
    {"bSH", db::dbBoolean, 1, db::dbFixedField},
    {"bPens", db::dbBoolean, 1, db::dbFixedField},
    {"bAmbi", db::dbBoolean, 1, db::dbFixedField},
    {"bFast", db::dbBoolean, 1, db::dbFixedField},
    {"bSygedagp", db::dbBoolean, 1, db::dbFixedField},
    {"bATP", db::dbBoolean, 1, db::dbFixedField},
    {"bFritvalg", db::dbBoolean, 1, db::dbFixedField},
    {"bFerieberettiget", db::dbBoolean, 1, db::dbFixedField},
};

// Flag columns later versions appended, each on its own.
const std::vector<CTabelUpgrade::Group>& UpgradeGroups()
{
    static const std::vector<CTabelUpgrade::Group> groups = {
        {{kFields[15]}}, {{kFields[16]}}, {{kFields[17]}}, {{kFields[18]}}, {{kFields[19]}}};
    return groups;
}

bool IsOpenPeriodDate(const CDateTime& date)
{
    return date.IsValid() && date.GetOleDate() == CTillaegFradragTabel::OpenPeriodDate().GetOleDate();
}

CDateTime StoredSlutdato(const CDateTime& slutdato)
{
    return slutdato.GetOleDate() == 0.0 ? CTillaegFradragTabel::OpenPeriodDate() : slutdato;
}
} // namespace

CTillaegFradragTabel::CTillaegFradragTabel(CLoenDatabase* database) : CTabel(database)
{
    Upgrade();
}

CTillaegFradragTabel::~CTillaegFradragTabel() = default;

CDateTime CTillaegFradragTabel::OpenPeriodDate()
{
    return CDateTime(1950, 1, 1);
}

void CTillaegFradragTabel::Upgrade()
{
    CTabelUpgrade upgrade(*this, UpgradeGroups(), {"cpr_nr", "se_nr"});
    upgrade.AddIndex(kPeriodeIndex, {"cpr_nr", "se_nr", "slutdato"});
    if (upgrade.Plan())
        upgrade.Apply();
}

int CTillaegFradragTabel::CreateTable()
{
    return CreateTableWith([](CTabelDefinition& definition) {
        tabelskriv::AddFields(definition, kFields);
        tabelskriv::AddIndex(definition, "autoid", {"id"}, true);
        tabelskriv::AddIndex(definition, "tekst", {"text"}, false);
        tabelskriv::AddIndex(definition, kPeriodeIndex, {"cpr_nr", "se_nr", "slutdato"}, false);
    });
}

bool CTillaegFradragTabel::OpenPeriod(const std::string& cprNr, const std::string& seNr,
                                      const CDateTime& slutdato)
{
    if (OpenSql(TableSql(kSelectPeriod), {cprNr, seNr, StoredSlutdato(slutdato)}, true) == -1)
    {
        platform::ui::Warning(platform::text::Format(kNotFound, kTableName));
        return false;
    }
    return true;
}

bool CTillaegFradragTabel::ReadPeriod(const std::string& cprNr, const std::string& seNr,
                                      const CDateTime& slutdato,
                                      std::vector<CTillaegFradragData>& lines)
{
    if (!OpenPeriod(cprNr, seNr, slutdato))
        return false;
    CTillaegFradragData line;
    bool read = ReadCurrent(line);
    while (read)
    {
        lines.push_back(line);
        read = ReadNext(line);
    }
    Close();
    return true;
}

bool CTillaegFradragTabel::MoveFirst()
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

bool CTillaegFradragTabel::ReadCurrent(CTillaegFradragData& line)
{
    if (!HasRows())
        return false;
    return ReadNext(line);
}

bool CTillaegFradragTabel::ReadNext(CTillaegFradragData& line)
{
    CTabelRecordset* rs = GetDefinition()->GetRecordset();
    if (!rs || !rs->IsOpen() || rs->IsEOF())
        return false;
    try
    {
        ReadRow(line, *rs);
        rs->MoveNext();
        return true;
    }
    catch (const CDaoException&)
    {
        return false;
    }
}

bool CTillaegFradragTabel::ReadById(int id, CTillaegFradragData& line)
{
    return tabelrows::ReadFirst(*this, TableSql(kSelectById), {id},
                                [&] { ReadRow(line, Recordset()); });
}

bool CTillaegFradragTabel::WriteRow(const CTillaegFradragData& line, bool insert)
{
    return tabelskriv::WriteById(*this, line.id, insert,
                                 [&](CDaoRecordset& rs) { WriteFields(line, rs); });
}

int CTillaegFradragTabel::InsertRow(const CTillaegFradragData& line)
{
    int id = 0;
    if (!tabelskriv::WriteById(*this, 0, true, [&](CDaoRecordset& rs) { WriteFields(line, rs); },
                               &id))
        return 0;
    return id;
}

void CTillaegFradragTabel::ReadRow(CTillaegFradragData& line, const CDaoRecordset& rs)
{
    line.kode = static_cast<std::int16_t>(rs.GetFieldValue("kode").AsLong());
    line.cpr_nr = rs.GetFieldValue("cpr_nr").AsText();
    line.se_nr = rs.GetFieldValue("se_nr").AsText();
    line.startdato = rs.GetFieldValue("startdato").AsDate();
    line.slutdato = rs.GetFieldValue("slutdato").AsDate();
    line.id = static_cast<int>(rs.GetFieldValue("id").AsLong());
    line.text = rs.GetFieldValue("text").AsText();
    line.antal = rs.GetFieldValue("antal").AsDouble();
    line.sats = rs.GetFieldValue("sats").AsDouble();
    line.total = rs.GetFieldValue("total").AsDouble();
    // A null flag (a column added after the row was stored) reads as false.
    line.bKunTotal = rs.GetFieldValue("bKunTotal").AsBool();
    line.bFerie = rs.GetFieldValue("bFerie").AsBool();
    line.bSH = rs.GetFieldValue("bSH").AsBool();
    line.bPens = rs.GetFieldValue("bPens").AsBool();
    line.bAmbi = rs.GetFieldValue("bAmbi").AsBool();
    line.bFast = rs.GetFieldValue("bFast").AsBool();
    line.bSygedagp = rs.GetFieldValue("bSygedagp").AsBool();
    line.bATP = rs.GetFieldValue("bATP").AsBool();
    line.bFritvalg = rs.GetFieldValue("bFritvalg").AsBool();
    line.bFerieberettiget = rs.GetFieldValue("bFerieberettiget").AsBool();
    if (IsOpenPeriodDate(line.startdato) || IsOpenPeriodDate(line.slutdato))
    {
        line.startdato = CDateTime(0.0);
        line.slutdato = CDateTime(0.0);
    }
}

void CTillaegFradragTabel::WriteFields(const CTillaegFradragData& line, CDaoRecordset& rs)
{
    CDateTime startdato = line.startdato;
    CDateTime slutdato = line.slutdato;
    if (startdato.GetOleDate() == 0.0 || slutdato.GetOleDate() == 0.0)
        startdato = slutdato = OpenPeriodDate();
    rs.SetFieldValue("kode", static_cast<int>(static_cast<std::int16_t>(line.kode)));
    rs.SetFieldValue("cpr_nr", line.cpr_nr);
    rs.SetFieldValue("se_nr", line.se_nr);
    rs.SetFieldValue("startdato", startdato);
    rs.SetFieldValue("slutdato", slutdato);
    rs.SetFieldValue("text", line.text);
    rs.SetFieldValue("antal", line.antal);
    rs.SetFieldValue("sats", line.sats);
    rs.SetFieldValue("total", line.total);
    rs.SetFieldValue("bKunTotal", line.bKunTotal);
    rs.SetFieldValue("bFerie", line.bFerie);
    rs.SetFieldValue("bSH", line.bSH);
    rs.SetFieldValue("bPens", line.bPens);
    rs.SetFieldValue("bAmbi", line.bAmbi);
    rs.SetFieldValue("bFast", line.bFast);
    rs.SetFieldValue("bSygedagp", line.bSygedagp);
    rs.SetFieldValue("bATP", line.bATP);
    rs.SetFieldValue("bFritvalg", line.bFritvalg);
    rs.SetFieldValue("bFerieberettiget", line.bFerieberettiget);
}
