#include "taxreport/CLetloenTabeller.h"

#include "data/CTabelUpgrade.h"
#include "data/TabelRows.h"
#include "data/TabelSkriv.h"

#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "platform/db/CDaoDatabase.h"
#include "platform/db/CDaoException.h"
#include "platform/db/CDaoTableDef.h"

#include <cstdint>

using platform::db::CDaoException;
using platform::db::CDaoRecordset;
using platform::db::CVariant;

namespace
{
namespace db = platform::db;

// "refid" is a Long: a 16-bit column wraps after 32767 reports and would link a reversal
// to the wrong report.
const CTabelUpgrade::Field kLetloendataFields[] = {
    {"id", db::dbLong, 4, db::dbFixedField | db::dbAutoIncrField},
    {"hovedident", db::dbText, 16, db::dbVariableField},
    {"type", db::dbInteger, 2, db::dbFixedField},
    {"refid", db::dbLong, 4, db::dbFixedField},
    {"opretdato", db::dbDate, 8, db::dbFixedField},
    {"datosend", db::dbDate, 8, db::dbFixedField},
    {"start", db::dbDate, 8, db::dbFixedField},
    {"slut", db::dbDate, 8, db::dbFixedField},
    {"filnavn", db::dbText, 255, db::dbVariableField},
    {"a_indkomst", db::dbDouble, 8, db::dbFixedField},
    {"a_skat", db::dbDouble, 8, db::dbFixedField},
    {"ambi", db::dbDouble, 8, db::dbFixedField},
    {"mp", db::dbDouble, 8, db::dbFixedField},
    {"atp", db::dbDouble, 8, db::dbFixedField},
    {"feriep", db::dbDouble, 8, db::dbFixedField},
    {"feriedage", db::dbDouble, 8, db::dbFixedField},
    {"lonindhold", db::dbDouble, 8, db::dbFixedField},
    {"bSlut", db::dbBoolean, 1, db::dbFixedField},
    {"brugdato", db::dbInteger, 2, db::dbFixedField},
    {"bLet", db::dbBoolean, 1, db::dbFixedField},
    {"datosend_start", db::dbDate, 8, db::dbFixedField},
    {"datosend_slut", db::dbDate, 8, db::dbFixedField},
    {"indberetHovedIdent", db::dbText, 16, db::dbVariableField},
};

enum LetloendataGroup
{
    kGroupBSlut,
    kGroupBrugdato,
    kGroupBLet,
    kGroupDatosend,
    kGroupHovedIdent
};

const std::vector<CTabelUpgrade::Group>& LetloendataGroups()
{
    static const std::vector<CTabelUpgrade::Group> groups = {
        {{kLetloendataFields[17]}},
        {{kLetloendataFields[18]}},
        {{kLetloendataFields[19]}},
        {{kLetloendataFields[20], kLetloendataFields[21]}},
        {{kLetloendataFields[22]}}};
    return groups;
}

const CTabelUpgrade::Field kSEdataFields[] = {
    {"refid", db::dbLong, 4, db::dbFixedField},
    {"senr", db::dbText, 8, db::dbVariableField},
    {"ident", db::dbText, 20, db::dbVariableField},
};

const std::vector<CTabelUpgrade::Group>& SEdataGroups()
{
    static const std::vector<CTabelUpgrade::Group> groups = {{{kSEdataFields[2]}}};
    return groups;
}

const CTabelUpgrade::Field kCPRdataFields[] = {
    {"refid", db::dbLong, 4, db::dbFixedField},
    {"senr", db::dbText, 8, db::dbVariableField},
    {"cpr", db::dbText, 10, db::dbVariableField},
    {"skattekort", db::dbInteger, 2, db::dbFixedField},
    {"anvendfra", db::dbDate, 8, db::dbFixedField},
};

int Integer16(const CVariant& value)
{
    return static_cast<std::int16_t>(value.AsLong());
}

bool NonZero(const CVariant& value)
{
    return !value.IsNull() && value.AsLong() != 0;
}

void RunUpgrade(CTabel& tabel, CTabelUpgrade& upgrade, CLoenDatabase* database,
                const std::function<void()>& fixUps)
{
    if (!upgrade.Plan())
        return;
    try
    {
        platform::db::CTransaction transaction(database->GetDatabase());
        upgrade.Apply();
        tabel.Close();
        fixUps();
        transaction.Commit();
    }
    catch (const CDaoException&)
    {
    }
    tabel.Close();
}

/// Every row of the statement, read by read; what was read before an error stays.
template <class TRecord>
std::vector<TRecord> ReadAll(CTabel& tabel, const std::string& sql,
                             const platform::db::Params& params,
                             void (*read)(TRecord&, const CDaoRecordset&))
{
    std::vector<TRecord> rows;
    if (tabel.OpenSql(sql, params, true) == -1)
        return rows;
    try
    {
        for (CTabelRecordset& rs = tabel.Recordset(); !rs.IsEOF(); rs.MoveNext())
        {
            TRecord row;
            read(row, rs);
            rows.push_back(row);
        }
    }
    catch (const CDaoException&)
    {
    }
    tabel.Close();
    return rows;
}

void WarnNotFound(const char* table)
{
    platform::ui::Warning(platform::text::Format(
        "Tabellen %s er låst eller den søgte record findes ikke!", table));
}
} // namespace

// ---------------------------------------------------------------- Letloendata

CLetloendataTabel::CLetloendataTabel(CLoenDatabase* database) : CTabel(database)
{
    Upgrade();
}

CLetloendataTabel::~CLetloendataTabel() = default;

void CLetloendataTabel::Upgrade()
{
    CTabelUpgrade upgrade(*this, LetloendataGroups(), {});
    RunUpgrade(*this, upgrade, m_database, [&] {
        // Reports from before the date basis were all made by end date, and all for
        // LetLøn.
        if (upgrade.IsNewGroup(kGroupBSlut))
            ExecuteSql(TableSql("update %s set bSlut = -1"));
        if (upgrade.IsNewGroup(kGroupBrugdato))
        {
            ExecuteSql(TableSql("update %s set brugdato = ? where bSlut = -1"), {1});
            ExecuteSql(TableSql("update %s set brugdato = ? where bSlut = 0"), {2});
        }
        if (upgrade.IsNewGroup(kGroupBLet))
            ExecuteSql(TableSql("update %s set bLet = -1"));
    });
}

int CLetloendataTabel::CreateTable()
{
    return CreateTableWith([](CTabelDefinition& definition) {
        tabelskriv::AddFields(definition, kLetloendataFields);
        tabelskriv::AddIndex(definition, "autoid", {"id"}, true);
        tabelskriv::AddIndex(definition, "hovedident", {"hovedident"}, false);
    });
}

void CLetloendataTabel::ReadRow(CLetloendataData& r, const CDaoRecordset& rs)
{
    r.id = static_cast<int>(rs.GetFieldValue("id").AsLong());
    r.hovedident = rs.GetFieldValue("hovedident").AsText();
    r.type = Integer16(rs.GetFieldValue("type"));
    r.refid = static_cast<int>(rs.GetFieldValue("refid").AsLong());
    r.opretdato = rs.GetFieldValue("opretdato").AsDate();
    r.datosend = rs.GetFieldValue("datosend").AsDate();
    r.start = rs.GetFieldValue("start").AsDate();
    r.slut = rs.GetFieldValue("slut").AsDate();
    r.bSlut = NonZero(rs.GetFieldValue("bSlut"));
    r.brugdato = Integer16(rs.GetFieldValue("brugdato"));
    r.filnavn = rs.GetFieldValue("filnavn").AsText();
    r.a_indkomst = rs.GetFieldValue("a_indkomst").AsDouble();
    r.a_skat = rs.GetFieldValue("a_skat").AsDouble();
    r.ambi = rs.GetFieldValue("ambi").AsDouble();
    r.mp = rs.GetFieldValue("mp").AsDouble();
    r.atp = rs.GetFieldValue("atp").AsDouble();
    r.feriep = rs.GetFieldValue("feriep").AsDouble();
    r.feriedage = rs.GetFieldValue("feriedage").AsDouble();
    r.lonindhold = rs.GetFieldValue("lonindhold").AsDouble();
    const CVariant bLet = rs.GetFieldValue("bLet");
    r.bLet = bLet.IsNull() || bLet.AsLong() != 0;
    r.datosend_start = rs.GetFieldValue("datosend_start").AsDate();
    r.datosend_slut = rs.GetFieldValue("datosend_slut").AsDate();
    r.indberetHovedIdent = rs.GetFieldValue("indberetHovedIdent").AsText();
}

void CLetloendataTabel::WriteRow(const CLetloendataData& r, CDaoRecordset& rs)
{
    rs.SetFieldValue("hovedident", r.hovedident);
    rs.SetFieldValue("type", r.type);
    rs.SetFieldValue("refid", r.refid);
    rs.SetFieldValue("opretdato", r.opretdato);
    rs.SetFieldValue("datosend", r.datosend);
    rs.SetFieldValue("start", r.start);
    rs.SetFieldValue("slut", r.slut);
    rs.SetFieldValue("filnavn", r.filnavn);
    rs.SetFieldValue("a_indkomst", r.a_indkomst);
    rs.SetFieldValue("a_skat", r.a_skat);
    rs.SetFieldValue("ambi", r.ambi);
    rs.SetFieldValue("mp", r.mp);
    rs.SetFieldValue("atp", r.atp);
    rs.SetFieldValue("feriep", r.feriep);
    rs.SetFieldValue("feriedage", r.feriedage);
    rs.SetFieldValue("lonindhold", r.lonindhold);
    rs.SetFieldValue("bSlut", r.bSlut);
    rs.SetFieldValue("brugdato", r.brugdato);
    rs.SetFieldValue("bLet", r.bLet);
    rs.SetFieldValue("datosend_start", r.datosend_start);
    rs.SetFieldValue("datosend_slut", r.datosend_slut);
    rs.SetFieldValue("indberetHovedIdent", r.indberetHovedIdent);
}

bool CLetloendataTabel::ReadById(int id, CLetloendataData& record)
{
    if (OpenSql(TableSql("select * from %s where id = ?"), {id}, true) == -1)
    {
        WarnNotFound(kTableName);
        return false;
    }
    bool found = false;
    try
    {
        if (HasRows())
        {
            ReadRow(record, Recordset());
            found = true;
        }
    }
    catch (const CDaoException&)
    {
        found = false;
    }
    Close();
    return found;
}

bool CLetloendataTabel::Save(const CLetloendataData& record, bool addNew)
{
    return tabelskriv::WriteById(*this, record.id, addNew,
                                 [&](CDaoRecordset& rs) { WriteRow(record, rs); });
}

std::vector<CLetloendataData> CLetloendataTabel::ReadMode(bool bLet)
{
    return ReadAll<CLetloendataData>(
        *this, TableSql("select * from %s where bLet = ? order by id asc"), {bLet}, &ReadRow);
}

long CLetloendataTabel::CountHovedident(const std::string& hovedident)
{
    long count = -1;
    if (OpenSql(TableSql("select count(*) from %s where hovedident = ?"), {hovedident}, true) ==
        -1)
        return -1;
    try
    {
        count = HasRows() ? Recordset().GetFieldValue(0).AsLong() : 0;
    }
    catch (const CDaoException&)
    {
        count = -1;
    }
    Close();
    return count;
}

// ---------------------------------------------------------------- LetloenSEdata

CLetloenSEdataTabel::CLetloenSEdataTabel(CLoenDatabase* database) : CTabel(database)
{
    Upgrade();
}

CLetloenSEdataTabel::~CLetloenSEdataTabel() = default;

void CLetloenSEdataTabel::Upgrade()
{
    CTabelUpgrade upgrade(*this, SEdataGroups(), {});
    RunUpgrade(*this, upgrade, m_database, [] {});
}

int CLetloenSEdataTabel::CreateTable()
{
    return CreateTableWith([](CTabelDefinition& definition) {
        tabelskriv::AddFields(definition, kSEdataFields);
        definition.BeginIndex("refid_senr", 2, false, false, false, true, false, false);
        definition.AddIndexField("refid", false);
        definition.AddIndexField("senr", false);
        definition.CreateIndex();
    });
}

void CLetloenSEdataTabel::ReadRow(CLetloenSEdataData& r, const CDaoRecordset& rs)
{
    r.refid = static_cast<int>(rs.GetFieldValue("refid").AsLong());
    r.senr = rs.GetFieldValue("senr").AsText();
    r.ident = rs.GetFieldValue("ident").AsText();
}

void CLetloenSEdataTabel::WriteRow(const CLetloenSEdataData& r, CDaoRecordset& rs)
{
    rs.SetFieldValue("refid", r.refid);
    rs.SetFieldValue("senr", r.senr);
    rs.SetFieldValue("ident", r.ident);
}

bool CLetloenSEdataTabel::Save(const CLetloenSEdataData& record, bool addNew)
{
    const int opened =
        addNew ? OpenTable()
               : OpenSql(TableSql("select * from %s where refid = ? and senr = ?"),
                         {record.refid, record.senr}, false);
    if (opened == -1)
        return false;
    bool written = false;
    try
    {
        CTabelRecordset& rs = Recordset();
        if (addNew)
            rs.AddNew();
        else if (HasRows())
            rs.Edit();
        if (addNew || HasRows())
        {
            WriteRow(record, rs);
            rs.Update();
            written = true;
        }
    }
    catch (const CDaoException&)
    {
        written = false;
    }
    Close();
    return written;
}

std::vector<CLetloenSEdataData> CLetloenSEdataTabel::ReadReport(int refid)
{
    return ReadAll<CLetloenSEdataData>(
        *this, TableSql("select * from %s where refid = ? order by senr asc"), {refid}, &ReadRow);
}

// ---------------------------------------------------------------- LetloenCPRdata

CLetloenCPRdataTabel::CLetloenCPRdataTabel(CLoenDatabase* database) : CTabel(database) {}

CLetloenCPRdataTabel::~CLetloenCPRdataTabel() = default;

int CLetloenCPRdataTabel::CreateTable()
{
    return CreateTableWith([](CTabelDefinition& definition) {
        tabelskriv::AddFields(definition, kCPRdataFields);
        definition.BeginIndex("refid", 1, false, false, false, true, false, false);
        definition.AddIndexField("refid", false);
        definition.CreateIndex();
    });
}

void CLetloenCPRdataTabel::ReadRow(CLetloenCPRdataData& r, const CDaoRecordset& rs)
{
    r.refid = static_cast<int>(rs.GetFieldValue("refid").AsLong());
    r.senr = rs.GetFieldValue("senr").AsText();
    r.cpr = rs.GetFieldValue("cpr").AsText();
    r.skattekort = Integer16(rs.GetFieldValue("skattekort"));
    r.anvendfra = rs.GetFieldValue("anvendfra").AsDate();
}

void CLetloenCPRdataTabel::WriteRow(const CLetloenCPRdataData& r, CDaoRecordset& rs)
{
    rs.SetFieldValue("refid", r.refid);
    rs.SetFieldValue("senr", r.senr);
    rs.SetFieldValue("cpr", r.cpr);
    rs.SetFieldValue("skattekort", r.skattekort);
    rs.SetFieldValue("anvendfra", r.anvendfra);
}

bool CLetloenCPRdataTabel::Save(const CLetloenCPRdataData& record, bool addNew)
{
    if (addNew)
        return tabelskriv::WriteById(*this, 0, true,
                                     [&](CDaoRecordset& rs) { WriteRow(record, rs); });
    return tabelrows::Save(*this, false,
                           TableSql("select * from %s where refid = ? and senr = ? and cpr = ?"),
                           {record.refid, record.senr, record.cpr}, [&](CTabelRecordset& rs) {
                               WriteRow(record, rs);
                               return true;
                           });
}

bool CLetloenCPRdataTabel::IsReleased(int refid, const std::string& seNr)
{
    bool released = false;
    const bool read = tabelrows::ReadFirst(
        *this,
        TableSql("select * from %s where refid = ? and senr = ? and cpr = ? and skattekort = ?"),
        {refid, seNr, CLetloenCPRdataData::kAlle, -1}, [&] { released = true; }, true);
    return read && released;
}

std::vector<CLetloenCPRdataData> CLetloenCPRdataTabel::ReadCompany(int refid,
                                                                    const std::string& seNr)
{
    return ReadAll<CLetloenCPRdataData>(
        *this, TableSql("select * from %s where refid = ? and senr = ?"), {refid, seNr},
        &ReadRow);
}
