#include "bookkeeping/COekonomiskTabel.h"

#include "data/CTabelUpgrade.h"
#include "data/TabelRows.h"
#include "data/CVaerktoej.h"
#include "data/SegletTekst.h"
#include "data/TabelSkriv.h"
#include "platform/Text.h"
#include "platform/db/CDaoException.h"

#include <vector>

using namespace platform::db;

namespace
{

constexpr const char* kBrugertype = "brugertype";
constexpr const char* kAftalenr = "aftalenr";
constexpr const char* kBrugerid = "brugerid";
constexpr const char* kKodeord = "kodeord";
constexpr const char* kKundenr = "kundenr";
constexpr const char* kKladdenr = "kladdenr";
constexpr const char* kKladdenavn = "kladdenavn";
constexpr const char* kToken = "token";

// The columns in order; the last came later and is added to older tables. The sealed
// password and access id need room for a nonce and a tag besides the value.
const CTabelUpgrade::Field kFields[] = {
    {kBrugertype, dbInteger, 2, dbFixedField},
    {kAftalenr, dbLong, 4, dbFixedField},
    {kBrugerid, dbText, 30, dbVariableField},
    {kKodeord, dbText, 100, dbVariableField},
    {kKundenr, dbText, 30, dbVariableField},
    {kKladdenr, dbLong, 4, dbFixedField},
    {kKladdenavn, dbText, 200, dbVariableField},
    {kToken, dbText, 255, dbVariableField},
};

std::string SealOrEmpty(const std::string& plain, bool& ok)
{
    if (plain.empty())
        return {};
    const auto sealed = seglettekst::Seal(plain);
    ok = ok && sealed.has_value();
    return sealed.value_or("");
}

std::string OpenOrEmpty(const std::string& stored)
{
    // A value sealed by another installation's key reads as empty: the user types it again.
    if (stored.empty())
        return {};
    return seglettekst::Open(stored).value_or("");
}

} // namespace

COekonomiskTabel::COekonomiskTabel(CLoenDatabase* database) : CTabel(database)
{
    static const std::vector<CTabelUpgrade::Group> groups = {{{kFields[7]}}};
    CTabelUpgrade upgrade(*this, groups, {});
    if (upgrade.Plan())
        upgrade.Apply();
}

std::string COekonomiskTabel::GetTableName() const
{
    return "oekonomisk";
}

int COekonomiskTabel::CreateTable()
{
    return CreateTableWith([](CTabelDefinition& def) { tabelskriv::AddFields(def, kFields); });
}

bool COekonomiskTabel::Load(COekonomiskData& data)
{
    // Read into a copy, so that a failure half-way leaves data as it was.
    return tabelrows::ReadFirst(*this, TableSql("select * from %s"), {},
                                [&]
                                {
                                    COekonomiskData read = data;
                                    ReadRow(read);
                                    data = read;
                                },
                                false);
}

void COekonomiskTabel::ReadRow(COekonomiskData& data)
{
    CTabelRecordset& rs = Recordset();
    CVaerktoej v;
    data.brugertype = static_cast<int>(rs.GetFieldValue(kBrugertype).AsLong());
    data.aftalenr = rs.GetFieldValue(kAftalenr).AsLong();
    data.brugerid = v.DecodeBase64(CVaerktoej::VariantToString(rs.GetFieldValue(kBrugerid)));
    data.kodeord = OpenOrEmpty(CVaerktoej::VariantToString(rs.GetFieldValue(kKodeord)));
    data.kundenr = CVaerktoej::VariantToString(rs.GetFieldValue(kKundenr));
    data.kladdenr = rs.GetFieldValue(kKladdenr).AsLong();
    data.kladdenavn = CVaerktoej::VariantToString(rs.GetFieldValue(kKladdenavn));
    // A row written before the column existed holds NULL: no access id.
    data.token = OpenOrEmpty(CVaerktoej::VariantToString(rs.GetFieldValue(kToken)));
}

bool COekonomiskTabel::Save(const COekonomiskData& data)
{
    using platform::text::Length;
    if (Length(data.brugerid) > kMaxBrugerid || Length(data.kodeord) > kMaxKodeord ||
        Length(data.token) > kMaxToken)
        return false;
    bool sealedOk = true;
    const std::string kodeord = SealOrEmpty(data.kodeord, sealedOk);
    const std::string token = SealOrEmpty(data.token, sealedOk);
    if (!sealedOk)
        return false;

    CheckSingleRow();
    bool saved = false;
    try
    {
        if (OpenSql(TableSql("select * from %s"), true) == 1)
        {
            CTabelRecordset& rs = Recordset();
            if (HasRows())
                rs.Edit();
            else
                rs.AddNew();
            CVaerktoej v;
            rs.SetFieldValue(kBrugertype, static_cast<long>(data.brugertype));
            rs.SetFieldValue(kAftalenr, data.aftalenr);
            rs.SetFieldValue(kBrugerid, v.EncodeBase64(data.brugerid));
            rs.SetFieldValue(kKodeord, kodeord);
            rs.SetFieldValue(kKundenr, data.kundenr);
            rs.SetFieldValue(kKladdenr, data.kladdenr);
            rs.SetFieldValue(kKladdenavn, data.kladdenavn);
            rs.SetFieldValue(kToken, token);
            rs.Update();
            saved = true;
        }
    }
    catch (const CDaoException&)
    {
        saved = false;
    }
    Close();
    return saved;
}
