#include "companies/CPostnrTabel.h"

#include "platform/MessageHook.h"
#include "platform/ProgramFolder.h"
#include "platform/db/CDaoException.h"

#include <fstream>
#include <string>

using platform::db::CDaoException;
using platform::db::CVariant;
namespace db = platform::db;

namespace
{

constexpr const char* kIndex = "postix";

} // namespace

CPostnrTabel::CPostnrTabel(CLoenDatabase* database) : CTabel(database) {}

CPostnrTabel::~CPostnrTabel() = default;

std::string CPostnrTabel::GetTableName() const
{
    return "Postnr";
}

int CPostnrTabel::CreateTable()
{
    if (CTabel::CreateTable() == -1)
    {
        return -1;
    }
    try
    {
        m_definition->AddField(0, "postnr", db::dbLong, 4, db::dbFixedField);
        m_definition->AddField(1, "by", db::dbText, 100, db::dbVariableField);
        m_definition->AddField(2, "land", db::dbLong, 4, db::dbFixedField);
        m_definition->BeginIndex(kIndex, 1, true, true, false, true, false, false);
        m_definition->AddIndexField("postnr", false);
        m_definition->CreateIndex();
        m_definition->AppendTableDef();
    }
    catch (const std::exception&)
    {
        platform::ui::Message("Couldn't create fields in new table!");
        return -1;
    }
    ImportPostnrTxt();
    return 1;
}

void CPostnrTabel::LoadAtStartup()
{
    if (!TableExists())
    {
        CreateTable();
    }
    const long count = m_definition->GetRecordCount(GetTableName());
    if (count < 1)
    {
        ImportPostnrTxt();
    }
    else if (count >= 101 && count <= 745)
    {
        FixTownNames();
    }
}

void CPostnrTabel::ImportPostnrTxt()
{
    if (OpenTable() != 1)
    {
        return;
    }
    std::ifstream file(platform::ProgramFile("postnr.txt"), std::ios::binary);
    try
    {
        std::string line;
        while (file && std::getline(file, line))
        {
            if (const auto row = postnr::ParseLine(line))
            {
                Recordset().AddNew();
                WriteRow(*row, Recordset());
                Recordset().Update();
            }
        }
    }
    catch (const CDaoException&)
    {
        // A duplicate code or a lock ends the load; the rows so far stay.
    }
    Close();
}

void CPostnrTabel::FixTownNames()
{
    struct Rettelse
    {
        int postnr;
        const char* by;
    };
    static constexpr Rettelse kOmdoeb[] = {
        {4640, "Faxe"}, {4654, "Faxe Ladeplads"}, {4684, "Holmegaard"}, {8900, "Randers C"}};
    static constexpr Rettelse kTilfoej[] = {{2870, "Dyssegård"},  {4030, "Tune"},
                                            {8920, "Randers NV"}, {8930, "Randers NØ"},
                                            {8940, "Randers SV"}, {8960, "Randers SØ"}};
    try
    {
        std::string fundne;
        if (OpenSql("select postnr from Postnr where postnr=4640 or postnr=4654 or "
                    "postnr=4684 or postnr=8900 or postnr=2870 or postnr=4030 or "
                    "postnr=8920 or postnr=8930 or postnr=8940 or postnr=8960",
                    true)
            != 1)
        {
            return;
        }
        // Each code followed by a blank, so "4030 " is not found inside "14030 ".
        for (; !Recordset().IsEOF(); Recordset().MoveNext())
        {
            fundne += std::to_string(Recordset().GetFieldValue("postnr").AsLong()) + " ";
        }
        Close();
        const auto found = [&fundne](int code) {
            const std::string key = std::to_string(code) + " ";
            return fundne.find(key) != std::string::npos;
        };
        for (const auto& r : kOmdoeb)
        {
            if (found(r.postnr))
            {
                ExecuteSql("update Postnr set [by]=? where postnr=?",
                           {CVariant(r.by), CVariant(r.postnr)});
            }
        }
        if (OpenTable() != 1)
        {
            return;
        }
        for (const auto& r : kTilfoej)
        {
            if (!found(r.postnr))
            {
                Recordset().AddNew();
                WriteRow(CPostnrData{r.postnr, 1, r.by}, Recordset());
                Recordset().Update();
            }
        }
    }
    catch (const CDaoException&)
    {
    }
    Close();
}

bool CPostnrTabel::SeekPostnr(int postnr)
{
    if (postnr::FixedTown(postnr))
    {
        return true;
    }
    try
    {
        CTabelRecordset* rs = m_definition->GetRecordset();
        if (rs == nullptr)
        {
            return false;
        }
        rs->SetCurrentIndex(kIndex);
        return rs->Seek("=", CVariant(postnr));
    }
    catch (const CDaoException&)
    {
        return false;
    }
}

std::optional<std::string> CPostnrTabel::LookupBy(std::string_view postnrTekst)
{
    const int code = postnr::LeadingInt(postnrTekst);
    if (!SeekPostnr(code))
    {
        return std::nullopt;
    }
    CPostnrData row;
    ReadPostnr(code, row);
    return row.by;
}

void CPostnrTabel::ReadPostnr(int postnr, CPostnrData& row)
{
    if (const auto by = postnr::FixedTown(postnr))
    {
        row = CPostnrData{postnr, 1, *by};
        return;
    }
    ReadRow(row, Recordset());
}

void CPostnrTabel::ReadRow(CPostnrData& row, CTabelRecordset& rs)
{
    row.postnr = static_cast<std::int32_t>(rs.GetFieldValue("postnr").AsLong());
    const CVariant by = rs.GetFieldValue("by");
    row.by = by.IsNull() ? std::string() : by.AsText();
    row.land = static_cast<std::int32_t>(rs.GetFieldValue("land").AsLong());
}

void CPostnrTabel::WriteRow(const CPostnrData& row, CTabelRecordset& rs)
{
    rs.SetFieldValue("postnr", CVariant(static_cast<int>(row.postnr)));
    rs.SetFieldValue("by", CVariant(row.by));
    rs.SetFieldValue("land", CVariant(static_cast<int>(row.land)));
}
