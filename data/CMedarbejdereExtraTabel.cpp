#include "data/CMedarbejdereExtraTabel.h"

#include "data/CMedarbejdereTabel.h"
#include "data/CTabelUpgrade.h"
#include "data/SegletTekst.h"
#include "data/TabelRows.h"

#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "platform/db/CDaoException.h"
#include "platform/db/CDaoTableDef.h"

#include <cstdint>

using platform::CDateTime;
using platform::db::CDaoException;
using platform::db::CVariant;
using platform::db::Params;

namespace
{
namespace db = platform::db;

constexpr const char* kSelectCurrent =
    "select * from %s where cpr_nr = ? and se_nr = ? and nyeste = -1";
constexpr const char* kSelectBySlutdato =
    "select * from %s where cpr_nr = ? and se_nr = ? and slutdato = ?";
constexpr const char* kSelectUdbetaler =
    "select feriepengeUdbetaler from %s where cpr_nr = ? and se_nr = ? and nyeste = -1";

const CTabelUpgrade::Field kFields[] = {
    {"cpr_nr", db::dbText, 10, db::dbVariableField},
    {"se_nr", db::dbText, 8, db::dbVariableField},
    {"nyeste", db::dbBoolean, 1, db::dbVariableField},
    {"startdato", db::dbDate, 8, db::dbFixedField},
    {"slutdato", db::dbDate, 8, db::dbFixedField},
    {"dispdato", db::dbDate, 8, db::dbFixedField},
    {"feriepengeUdbetaler", db::dbText, 10, db::dbVariableField},
    {"mailFormat", db::dbInteger, 2, db::dbFixedField},
    {"mailKodeord", db::dbText, 50, db::dbVariableField},
    {"ingenForholdTimerLoen", db::dbBoolean, 1, db::dbVariableField},
    {"betalteFerieDage", db::dbDouble, 8, db::dbFixedField},
    {"tin", db::dbText, 27, db::dbVariableField},
    {"storeBededag", db::dbInteger, 2, db::dbFixedField},
    {"stBedGrundlag", db::dbDouble, 8, db::dbFixedField},
    // An own PDF password, sealed with the installation key; mailKodeord then stays empty.
    {"mailKodeordSeglet", db::dbText, 255, db::dbVariableField},
};

// The columns later versions appended, in the order of their introduction.
const std::vector<CTabelUpgrade::Group>& UpgradeGroups()
{
    static const std::vector<CTabelUpgrade::Group> groups = {
        {{kFields[7]}}, {{kFields[8]}}, {{kFields[9]}}, {{kFields[10]}}, {{kFields[11]}},
        {{kFields[12], kFields[13]}}, {{kFields[14]}}};
    return groups;
}

/// A password of the user's own choice, not one of the CPR-number rules.
bool IsOwnPassword(const std::string& kodeord)
{
    return !kodeord.empty() && kodeord != "CPRNR" && kodeord != "CPRNR6" && kodeord != "CPRNR4";
}

int Integer16(const CVariant& value)
{
    return static_cast<std::int16_t>(value.AsLong());
}
} // namespace

CMedarbejdereExtraTabel::CMedarbejdereExtraTabel(CLoenDatabase* database) : CTabel(database)
{
    Upgrade();
}

CMedarbejdereExtraTabel::~CMedarbejdereExtraTabel() = default;

void CMedarbejdereExtraTabel::Upgrade()
{
    CTabelUpgrade upgrade(*this, UpgradeGroups(), {"cpr_nr", "se_nr", "nyeste"});
    if (!upgrade.Plan())
        return;
    try
    {
        platform::db::CTransaction transaction(m_database->GetDatabase());
        upgrade.Apply();
        transaction.Commit();
    }
    catch (const CDaoException&)
    {
    }
    Close();
}

int CMedarbejdereExtraTabel::CreateTable()
{
    return CreateTableWith([](CTabelDefinition& definition) {
        int ordinal = 0;
        for (const CTabelUpgrade::Field& field : kFields)
            definition.AddField(ordinal++, field.name, field.type, field.size,
                                field.attributes);
        CMedarbejdereTabel::CreateIndexes(definition);
    });
}

bool CMedarbejdereExtraTabel::ReadCurrent(const std::string& seNr, const std::string& cprNr,
                                          CMedarbejdereExtraData& record)
{
    record.cpr_nr.clear();
    record.se_nr.clear();
    return ReadBySql(TableSql(kSelectCurrent), {cprNr, seNr}, record);
}

bool CMedarbejdereExtraTabel::ReadBySlutdato(const std::string& seNr, const std::string& cprNr,
                                             const CDateTime& slutdato,
                                             CMedarbejdereExtraData& record)
{
    record.cpr_nr.clear();
    record.se_nr.clear();
    return ReadBySql(TableSql(kSelectBySlutdato), {cprNr, seNr, slutdato}, record);
}

bool CMedarbejdereExtraTabel::ReadBySql(const std::string& sql, const Params& params,
                                        CMedarbejdereExtraData& record)
{
    return tabelrows::ReadFirst(*this, sql, params, [&] { ReadRow(record); });
}

std::string CMedarbejdereExtraTabel::GetFeriepengeUdbetaler(const std::string& seNr,
                                                            const std::string& cprNr)
{
    std::string udbetaler;
    tabelrows::ReadFirst(*this, TableSql(kSelectUdbetaler), {cprNr, seNr}, [&] {
        udbetaler = Recordset().GetFieldValue("feriepengeUdbetaler").AsText();
    });
    return udbetaler;
}

bool CMedarbejdereExtraTabel::Save(const CMedarbejdereExtraData& record, bool addNew)
{
    if (record.cpr_nr.empty() || record.se_nr.empty())
        return true;
    if (IsOwnPassword(record.mailKodeord) && !seglettekst::Seal(record.mailKodeord))
        return false;
    return tabelrows::Save(*this, addNew, TableSql(kSelectCurrent), {record.cpr_nr, record.se_nr},
                           [&](CTabelRecordset& rs) {
                               WriteRow(record, rs);
                               return true;
                           });
}

void CMedarbejdereExtraTabel::ReadRow(CMedarbejdereExtraData& record)
{
    const CTabelRecordset& rs = Recordset();
    record.cpr_nr = rs.GetFieldValue("cpr_nr").AsText();
    record.se_nr = rs.GetFieldValue("se_nr").AsText();
    record.nyeste = rs.GetFieldValue("nyeste").AsBool();
    record.startdato = rs.GetFieldValue("startdato").AsDate();
    record.slutdato = rs.GetFieldValue("slutdato").AsDate();
    record.dispdato = rs.GetFieldValue("dispdato").AsDate();
    record.feriepengeUdbetaler = rs.GetFieldValue("feriepengeUdbetaler").AsText();
    record.mailFormat = Integer16(rs.GetFieldValue("mailFormat"));
    record.mailKodeord = rs.GetFieldValue("mailKodeord").AsText();
    const std::string sealed = rs.GetFieldValue("mailKodeordSeglet").AsText();
    if (!sealed.empty())
    {
        // Another installation's key cannot open it: the password must be typed again.
        const auto plain = seglettekst::Open(sealed);
        record.mailKodeord = plain ? *plain : std::string();
    }
    record.ingenForholdTimerLoen = rs.GetFieldValue("ingenForholdTimerLoen").AsBool();
    record.betalteFerieDage =
        m_beloebFormat.Rounded(rs.GetFieldValue("betalteFerieDage").AsDouble());
    record.tin = rs.GetFieldValue("tin").AsText();
    record.storeBededag = Integer16(rs.GetFieldValue("storeBededag"));
    record.stBedGrundlag = m_beloebFormat.Rounded(rs.GetFieldValue("stBedGrundlag").AsDouble());
}

void CMedarbejdereExtraTabel::WriteRow(const CMedarbejdereExtraData& record,
                                       CTabelRecordset& rs)
{
    rs.SetFieldValue("cpr_nr", record.cpr_nr);
    rs.SetFieldValue("se_nr", record.se_nr);
    rs.SetFieldValue("nyeste", record.nyeste);
    rs.SetFieldValue("startdato", record.startdato);
    rs.SetFieldValue("slutdato", record.slutdato);
    rs.SetFieldValue("dispdato", record.dispdato);
    rs.SetFieldValue("feriepengeUdbetaler", record.feriepengeUdbetaler);
    rs.SetFieldValue("mailFormat", static_cast<int>(static_cast<std::int16_t>(record.mailFormat)));
    if (IsOwnPassword(record.mailKodeord))
    {
        const auto sealed = seglettekst::Seal(record.mailKodeord);
        rs.SetFieldValue("mailKodeord", std::string());
        rs.SetFieldValue("mailKodeordSeglet", sealed ? *sealed : std::string());
    }
    else
    {
        rs.SetFieldValue("mailKodeord", record.mailKodeord);
        rs.SetFieldValue("mailKodeordSeglet", std::string());
    }
    rs.SetFieldValue("ingenForholdTimerLoen", record.ingenForholdTimerLoen);
    rs.SetFieldValue("betalteFerieDage", record.betalteFerieDage);
    rs.SetFieldValue("tin", record.tin);
    rs.SetFieldValue("storeBededag",
                     static_cast<int>(static_cast<std::int16_t>(record.storeBededag)));
    rs.SetFieldValue("stBedGrundlag", record.stBedGrundlag);
}
