#include "data/CSettingsExtraTabel.h"

#include "data/CBeloebFormat.h"
#include "data/SkriveFejl.h"
#include "data/TabelKolonner.h"

#include "platform/MessageHook.h"
#include "platform/db/CDaoDatabase.h"
#include "platform/db/CDaoException.h"
#include "platform/db/Aendring.h"

#include <cstdlib>

using namespace platform::db;

namespace
{

using S = CSettingsExtraData;
using tabelkolonner::Text;

// The short value column is the table's own: a row is written with it empty and its value
// in value255, which later versions added; a row an earlier version wrote is read from it.
const tabelkolonner::Kolonne<S> kKolonner[] = {
    {Text("key", 100), &S::key},
    {Text("value", 100), {}},
    {Text("value255", 255), &S::value},
};
constexpr std::span<const tabelkolonner::Kolonne<S>> kSpan(kKolonner);
const CTabelUpgrade::Field& kKey = kKolonner[0].field;
const CTabelUpgrade::Field& kShortValue = kKolonner[1].field;
const CTabelUpgrade::Field& kValue255 = kKolonner[2].field;
constexpr const char* kKeyIndex = "keyix";

} // namespace

CSettingsExtraTabel::CSettingsExtraTabel(CLoenDatabase* database) : CTabel(database)
{
    // A table of an earlier version has only key and value.
    if (OpenTableDef() == 1)
    {
        const CDaoTableDef* def = m_definition->GetTableDef();
        if (def && def->GetFieldCount() > 0)
            AddMissingField(kValue255.name, kValue255.type, kValue255.size,
                            kValue255.attributes);
    }
    Close();
}

std::string CSettingsExtraTabel::GetTableName() const
{
    return "SettingsExtra";
}

int CSettingsExtraTabel::CreateTable()
{
    return CreateTableWith([](CTabelDefinition& def) {
        tabelkolonner::AddFields(def, kSpan);
        def.BeginIndex(kKeyIndex, 1, true, true, false, true, false, false);
        def.AddIndexField(kKey.name, false);
        def.CreateIndex();
    });
}

bool CSettingsExtraTabel::GetValue(const std::string& key, std::string& value)
{
    // A key that cannot be read counts as missing: its default is used.
    CSettingsExtraData data;
    const Laeseudfald udfald = Laes(TableSql("select * from %s where key = ?"), {key}, false)
                                   .Foerste([&](CTabelRecordset&) { ReadRow(data); });
    const bool found = udfald == Laeseudfald::Ok;
    m_readFailed = udfald == Laeseudfald::IkkeAabnet || udfald == Laeseudfald::Laesefejl;
    value = found ? data.value : std::string();
    return found;
}

bool CSettingsExtraTabel::SetValue(const std::string& key, const std::string& value)
{
    return SetValues({{key, value}}, platform::db::Stand());
}

bool CSettingsExtraTabel::SetValues(
    const std::vector<std::pair<std::string, std::string>>& values, const platform::db::Stand& blik)
{
    const platform::db::CAendring aendringsnavn("CSettingsExtraTabel::SetValues", blik);
    if (values.empty())
        return true;
    const skrivefejl::CSkrivning skrivning(m_database->GetDatabase());
    bool stored = false;
    try
    {
        platform::db::CTransaction transaction(m_database->GetDatabase());
        {
            // The recordset is closed before the transaction ends, also on a failure.
            CTabelCloser closer(*this);
            for (const auto& [key, value] : values)
                WriteValue(key, value);
        }
        transaction.Commit();
        stored = true;
    }
    catch (const CDaoException&)
    {
        // Rolled back whole: every key keeps what it had.
    }
    Close();
    if (!stored)
        platform::ui::Warning(skrivning.Tekst(values.size() == 1
                                                  ? "Indstillingen kunne ikke gemmes i databasen."
                                                  : "Indstillingerne kunne ikke gemmes i "
                                                    "databasen."));
    return stored;
}

void CSettingsExtraTabel::WriteValue(const std::string& key, const std::string& value)
{
    const platform::db::CAendring aendringsnavn("CSettingsExtraTabel::WriteValue", platform::db::kDel);
    OpenTable();
    CTabelRecordset* rs = m_definition->GetRecordset();
    if (!rs || !rs->IsOpen())
    {
        m_definition->OpenRecordset();
        m_definition->Recordset().AddNew();
    }
    else
    {
        rs->SetCurrentIndex(kKeyIndex);
        if (rs->Seek("=", key) && rs->GetFieldValue(kKey.name).AsText() == key)
            rs->Edit();
        else
            rs->AddNew();
    }
    WriteRow({key, value});
    Recordset().Update();
}

void CSettingsExtraTabel::ReadRow(CSettingsExtraData& data)
{
    CTabelRecordset& rs = Recordset();
    tabelkolonner::Read(data, rs, kSpan);
    // Rows that earlier versions wrote and that were not written since keep their
    // value in the short column.
    if (data.value.empty())
        data.value = rs.GetFieldValue(kShortValue.name).AsText();
}

void CSettingsExtraTabel::WriteRow(const CSettingsExtraData& data)
{
    CTabelRecordset& rs = Recordset();
    tabelkolonner::Write(data, rs, kSpan);
    rs.SetFieldValue(kShortValue.name, std::string());
}

std::string CSettingsExtraTabel::ValueOr(const std::string& key, const std::string& fallback)
{
    std::string value;
    return GetValue(key, value) && !value.empty() ? value : fallback;
}

bool CSettingsExtraTabel::UseDatePickers()
{
    // Only the look of the date fields: a value that is missing or cannot be read gives
    // the pickers.
    std::string value;
    return !GetValue(kNoDatePicker, value) || value != "1";
}

std::optional<bool> CSettingsExtraTabel::IncludeWithdrawal210211()
{
    std::string value;
    if (!GetValue(kWithdraw210211, value) && m_readFailed)
        return std::nullopt;
    return value != "0";
}

std::string CSettingsExtraTabel::GetPdfPath()
{
    return ValueOr(kPdfPath, "");
}

std::string CSettingsExtraTabel::GetPdfPathProtect()
{
    return ValueOr(kPdfPathProtect, "");
}

std::string CSettingsExtraTabel::GetPdfFontName()
{
    return ValueOr(kPdfFontName, "TIMES_ROMAN");
}

double CSettingsExtraTabel::GetPdfFontSize()
{
    // Stored as an amount text ("10,50").
    const double size = CBeloebFormat().Parse(ValueOr(kPdfFontSize, "12"));
    return size > 0 ? size : 12.0;
}

namespace
{

int ListDefault(const std::string& key)
{
    return key == CSettingsExtraTabel::kFirmaListeSortering ? 1 : 0;
}

} // namespace

int CSettingsExtraTabel::GetListSortering(const std::string& key)
{
    return std::atoi(ValueOr(key, std::to_string(ListDefault(key))).c_str());
}

void CSettingsExtraTabel::SetListSortering(const std::string& key, int column)
{
    SetValue(key, std::to_string(column >= 0 && column <= 2 ? column : ListDefault(key)));
}
