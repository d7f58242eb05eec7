#include "print/CSmtpSettingsTabel.h"

#include "data/CTabelUpgrade.h"
#include "data/TabelRows.h"
#include "data/CVaerktoej.h"
#include "data/SegletTekst.h"
#include "data/TabelSkriv.h"
#include "platform/Text.h"
#include "platform/db/CDaoException.h"

#include <cstdint>
#include <vector>

using namespace platform::db;

namespace
{

constexpr const char* kBruges = "bruges";
constexpr const char* kFrommail = "frommail";
constexpr const char* kBcc = "bcc";
constexpr const char* kHostaddress = "hostaddress";
constexpr const char* kHostport = "hostport";
constexpr const char* kBrugernavn = "brugernavn";
constexpr const char* kInitsekvens = "initsekvens";
constexpr const char* kUkrypteret = "tilladUkrypteret";

// The columns in order; the last came later and is added to older tables.
const CTabelUpgrade::Field kFields[] = {
    {kBruges, dbBoolean, 1, dbFixedField},
    {kFrommail, dbText, 100, dbVariableField},
    {kBcc, dbText, 100, dbVariableField},
    {kHostaddress, dbText, 100, dbVariableField},
    {kHostport, dbInteger, 2, dbFixedField},
    {kBrugernavn, dbText, 100, dbVariableField},
    // The sealed password needs room for its nonce and tag besides the text.
    {kInitsekvens, dbText, 255, dbVariableField},
    {kUkrypteret, dbBoolean, 1, dbFixedField},
};

} // namespace

CSmtpSettingsTabel::CSmtpSettingsTabel(CLoenDatabase* database) : CTabel(database)
{
    // The upgrade keeps a reference to its groups.
    static const std::vector<CTabelUpgrade::Group> groups = {{{kFields[7]}}};
    CTabelUpgrade upgrade(*this, groups, {});
    if (upgrade.Plan())
        upgrade.Apply();
}

std::string CSmtpSettingsTabel::GetTableName() const
{
    return "SMTPSettings";
}

int CSmtpSettingsTabel::CreateTable()
{
    return CreateTableWith([](CTabelDefinition& def) { tabelskriv::AddFields(def, kFields); });
}

bool CSmtpSettingsTabel::Load(CMailData& data)
{
    // Read into a copy, so that a failure half-way leaves data as it was.
    return tabelrows::ReadFirst(*this, TableSql("select * from %s"), {},
                                [&]
                                {
                                    CMailData read = data;
                                    ReadRow(read);
                                    data = read;
                                },
                                false);
}

bool CSmtpSettingsTabel::Save(const CMailData& data)
{
    if (platform::text::Length(data.kodeord) > kMaxKodeord)
        return false;
    const auto sealed = seglettekst::Seal(data.kodeord);
    if (!sealed)
        return false;

    CheckSingleRow();
    bool saved = false;
    try
    {
        if (OpenSql(TableSql("select * from %s"), false) == 1)
        {
            if (HasRows())
                Recordset().Edit();
            else
                Recordset().AddNew();
            WriteRow(data, *sealed);
            Recordset().Update();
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

void CSmtpSettingsTabel::ReadRow(CMailData& data)
{
    CTabelRecordset& rs = Recordset();
    data.bruges = rs.GetFieldValue(kBruges).AsBool();
    data.frommail = CVaerktoej::VariantToString(rs.GetFieldValue(kFrommail));
    data.bcc = CVaerktoej::VariantToString(rs.GetFieldValue(kBcc));
    data.hostaddress = CVaerktoej::VariantToString(rs.GetFieldValue(kHostaddress));
    // Ports above 32767 are stored as their 16-bit pattern and read back unsigned.
    data.hostport = static_cast<std::uint16_t>(rs.GetFieldValue(kHostport).AsLong());
    data.brugernavn = CVaerktoej::VariantToString(rs.GetFieldValue(kBrugernavn));
    const CVariant ukrypteret = rs.GetFieldValue(kUkrypteret);
    data.tilladUkrypteret = !ukrypteret.IsNull() && ukrypteret.AsBool();
    const std::string stored = CVaerktoej::VariantToString(rs.GetFieldValue(kInitsekvens));
    // A password that cannot be unsealed (another installation's key) reads as empty,
    // so the user is asked to type it again rather than a wrong one being sent.
    const auto plain = seglettekst::Open(stored);
    data.kodeord = plain ? *plain : std::string();
}

void CSmtpSettingsTabel::WriteRow(const CMailData& data, const std::string& sealed)
{
    CTabelRecordset& rs = Recordset();
    rs.SetFieldValue(kBruges, data.bruges);
    rs.SetFieldValue(kFrommail, data.frommail);
    rs.SetFieldValue(kBcc, data.bcc);
    rs.SetFieldValue(kHostaddress, data.hostaddress);
    rs.SetFieldValue(kHostport, static_cast<long>(static_cast<std::int16_t>(data.hostport)));
    rs.SetFieldValue(kBrugernavn, data.brugernavn);
    rs.SetFieldValue(kUkrypteret, data.tilladUkrypteret);
    rs.SetFieldValue(kInitsekvens, sealed);
}
