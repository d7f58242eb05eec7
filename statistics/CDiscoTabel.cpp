#include "statistics/CDiscoTabel.h"

#include "statistics/CStatistikTabel.h"

#include "data/CSettingsExtraTabel.h"
#include "data/TabelRows.h"
#include "data/TabelSkriv.h"

#include "platform/FileIo.h"
#include "platform/ProgramFolder.h"
#include "platform/TekstFil.h"
#include "platform/Text.h"
#include "platform/db/CDaoDatabase.h"
#include "platform/db/CDaoException.h"

#include <map>

namespace db = platform::db;

std::optional<std::pair<std::string, std::string>> SplitDiscoLinje(const std::string& line)
{
    const std::string trimmed = platform::text::Trim(line);
    const std::size_t semi = trimmed.find(';');
    if (semi == std::string::npos || semi == 0)
        return std::nullopt;
    return std::pair{trimmed.substr(0, semi), trimmed.substr(semi + 1)};
}

CDiscoTabel::CDiscoTabel(CLoenDatabase* database) : CTabel(database) {}

int CDiscoTabel::CreateTable()
{
    const int created = CreateTableWith([](CTabelDefinition& definition) {
        const CTabelUpgrade::Field fields[] = {{"disco", db::dbText, 10, db::dbVariableField},
                                               {"txt", db::dbText, 255, db::dbVariableField}};
        tabelskriv::AddFields(definition, fields);
        tabelskriv::AddIndex(definition, "disco", {"disco"}, false);
    });
    if (created == 1)
        ImportCsv();
    return created;
}

void CDiscoTabel::FillWhenEmpty()
{
    bool empty = false;
    tabelrows::ReadFirst(*this, TableSql("select count(*) as n from %s"), {}, [&] {
        empty = Recordset().GetFieldValue("n").AsLong() == 0;
    }, false);
    if (empty)
        ImportCsv();
}

void CDiscoTabel::ImportCsv()
{
    ImportPairs("disco", "txt");
}

void CDiscoTabel::ImportPairs(const char* first, const char* second)
{
    const std::optional<std::string> bytes =
        platform::file::ReadAll(platform::ProgramFile(GetCsvName()));
    if (!bytes)
        return;
    // Windows-1252 as shipped; a list saved in UTF-8 is read as such.
    const std::string content =
        platform::text::LaesTekstFil(*bytes, platform::text::TegnTabel::Windows1252);
    try
    {
        // One transaction keeps the filling fast; what was added before a refused row
        // stays.
        db::CTransaction transaction(m_database->GetDatabase());
        if (OpenTable() == -1)
        {
            Close();
            return;
        }
        try
        {
            CTabelRecordset& rs = Recordset();
            std::size_t start = 0;
            while (start < content.size())
            {
                std::size_t end = content.find('\n', start);
                if (end == std::string::npos)
                    end = content.size();
                const auto pair = SplitDiscoLinje(content.substr(start, end - start));
                start = end + 1;
                if (!pair)
                    continue;
                rs.AddNew();
                rs.SetFieldValue(first, pair->first);
                rs.SetFieldValue(second, pair->second);
                rs.Update();
            }
        }
        catch (const db::CDaoException&)
        {
            // A refused row ends the fill; the codes added before it stay, as said above.
        }
        Close();
        transaction.Commit();
    }
    catch (const db::CDaoException&)
    {
        Close();
    }
}

std::vector<CDiscoData> CDiscoTabel::ReadCodes()
{
    std::vector<CDiscoData> codes;
    tabelrows::ReadAll(*this, TableSql("select * from %s order by disco"), {},
                       [&](CTabelRecordset& rs) {
                           codes.push_back({rs.GetFieldValue("disco").AsText(),
                                            rs.GetFieldValue("txt").AsText()});
                       });
    return codes;
}

std::string CDiscoTabel::GetText(const std::string& code)
{
    std::string txt;
    tabelrows::ReadFirst(*this, TableSql("select * from %s where disco = ?"), {code},
                         [&] { txt = Recordset().GetFieldValue("txt").AsText(); }, false);
    return txt;
}

int CDiscoKonvTabel::CreateTable()
{
    const int created = CreateTableWith([](CTabelDefinition& definition) {
        const CTabelUpgrade::Field fields[] = {{"Disco04", db::dbText, 10, db::dbVariableField},
                                               {"Disco08", db::dbText, 10, db::dbVariableField}};
        tabelskriv::AddFields(definition, fields);
        tabelskriv::AddIndex(definition, "Disco04", {"Disco04"}, false);
    });
    if (created == 1)
        ImportCsv();
    return created;
}

void CDiscoKonvTabel::ImportCsv()
{
    ImportPairs("Disco04", "Disco08");
    ConvertStatistik();
}

std::string CDiscoKonvTabel::FindDisco08(const std::string& oldCode)
{
    std::string code;
    tabelrows::ReadFirst(*this, TableSql("select * from %s where Disco04 = ?"), {oldCode},
                         [&] { code = Recordset().GetFieldValue("Disco08").AsText(); }, false);
    return code;
}

void CDiscoKonvTabel::ConvertStatistik()
{
    std::map<std::string, std::string> pairs;
    tabelrows::ReadAll(*this, TableSql("select Disco04, Disco08 from %s"), {},
                       [&](CTabelRecordset& rs) {
                           // The last of equal pairs wins.
                           pairs[rs.GetFieldValue("Disco04").AsText()] =
                               rs.GetFieldValue("Disco08").AsText();
                       });
    if (pairs.empty())
        return;
    CSettingsExtraTabel settings(m_database);
    std::string mark;
    if (settings.GetValue(kKonverteretKey, mark) && mark == "1")
        return;

    CStatistikTabel statistik(m_database);
    std::vector<std::pair<int, std::string>> changes;
    tabelrows::ReadAll(statistik,
                       statistik.TableSql("select id, disco, disco08 from %s"), {},
                       [&](CTabelRecordset& rs) {
                           if (!rs.GetFieldValue("disco08").AsText().empty())
                               return;
                           // Exact, case-sensitive comparison: the map's own.
                           const auto it = pairs.find(rs.GetFieldValue("disco").AsText());
                           if (it != pairs.end() && !it->second.empty())
                               changes.emplace_back(
                                   static_cast<int>(rs.GetFieldValue("id").AsLong()), it->second);
                       });
    try
    {
        db::CTransaction transaction(m_database->GetDatabase());
        for (const auto& [id, code] : changes)
            if (statistik.ExecuteSql(statistik.TableSql("update %s set disco08 = ? where id = ?"),
                                     {code, id})
                == -1)
                return;
        settings.SetValue(kKonverteretKey, "1");
        transaction.Commit();
    }
    catch (const db::CDaoException&)
    {
        // Rolled back whole, without the mark: the conversion is done at the next start.
    }
}
