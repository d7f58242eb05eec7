/*
 * Fills small code tables from semicolon-separated text files in the program folder and looks
 * codes up in them. One import loop, ImportPairs, serves the whole class family; a derived table
 * varies it through the virtual GetTableName, GetCsvName and WritePair. A table that has just been
 * created is filled at once. The conversion table goes a step further: after its fill it copies
 * the new codes into the statistics rows, guarded by a stored mark so that this happens once.
 */
#include "statistics/CDiscoTabel.h"

#include "statistics/CStatistikTabel.h"

#include "data/CSettingsExtraTabel.h"
#include "data/Laesefejl.h"
#include "data/TabelKolonner.h"
#include "data/TabelRows.h"
#include "data/TabelSkriv.h"

#include "platform/FileIo.h"
#include "platform/ProgramFolder.h"
#include "platform/TekstFil.h"
#include "platform/Text.h"
#include "platform/db/CDaoDatabase.h"
#include "platform/db/CDaoException.h"
#include "platform/db/Aendring.h"

#include <functional>
#include <map>

namespace db = platform::db;

namespace
{
using tabelkolonner::Text;

// The same list drives creating, reading and writing the table. The queries below spell out the
// column names themselves, so a renamed column must be changed there too.
const tabelkolonner::Kolonne<CDiscoData> kDiscoKolonner[] = {
    {Text("disco", 10), &CDiscoData::disco},
    {Text("txt", 255), &CDiscoData::txt},
};
constexpr std::span<const tabelkolonner::Kolonne<CDiscoData>> kDisco(kDiscoKolonner);

const tabelkolonner::Kolonne<CDiscoKonvData> kKonvKolonner[] = {
    {Text("Disco04", 10), &CDiscoKonvData::Disco04},
    {Text("Disco08", 10), &CDiscoKonvData::Disco08},
};
constexpr std::span<const tabelkolonner::Kolonne<CDiscoKonvData>> kKonv(kKonvKolonner);

// The code column is the first; its index is named after it.
template <class R>
void AddFieldsAndIndex(CTabelDefinition& definition,
                       std::span<const tabelkolonner::Kolonne<R>> kolonner)
{
    tabelkolonner::AddFields(definition, kolonner);
    // front() needs at least one column; calling it on an empty span is undefined behaviour.
    const char* code = kolonner.front().field.name;
    tabelskriv::AddIndex(definition, code, {code}, false);
}

// Reads the row of one code; no row leaves the record as it was, and a failed read is told
// with its cause and does the same.
void LaesOpslag(CTabel& tabel, const std::string& sql, const std::string& kode,
                const std::function<void()>& read)
{
    // ReadFirst returns false both for an unknown code and for a failed read; the flag tells them
    // apart, so only the failure is reported.
    bool fejl = false;
    if (!tabelrows::ReadFirst(tabel, sql, {kode}, read, false, &fejl) && fejl)
        laesefejl::Meld(tabel.GetLoenDatabase()->GetDatabase(), tabel.GetTableName());
}

} // namespace

std::optional<std::pair<std::string, std::string>> SplitDiscoLinje(const std::string& line)
{
    const std::string trimmed = platform::text::Trim(line);
    const std::size_t semi = trimmed.find(';');
    // A blank line has no ';' and is dropped here as well, and a ';' in first place would give an
    // empty code.
    if (semi == std::string::npos || semi == 0)
        return std::nullopt;
    // "12;a;b" gives "12" and "a;b". When the ';' is the last character, substr starts exactly at
    // the string's size, which is allowed and yields an empty text.
    return std::pair{trimmed.substr(0, semi), trimmed.substr(semi + 1)};
}

CDiscoTabel::CDiscoTabel(CLoenDatabase* database) : CTabel(database) {}

int CDiscoTabel::CreateTable()
{
    const int created = CreateTableWith(
        [](CTabelDefinition& definition) { AddFieldsAndIndex(definition, kDisco); });
    // Other results leave the rows alone. The call is virtual, so a derived table that overrides
    // ImportCsv gets its own import.
    if (created == 1)
        ImportCsv();
    return created;
}

void CDiscoTabel::FillWhenEmpty()
{
    bool empty = false;
    // A table that cannot be counted is not filled: its rows may be there.
    if (tabelrows::ReadFirst(*this, TableSql("select count(*) as n from %s"), {}, [&] {
            empty = Recordset().GetFieldValue("n").AsLong() == 0;
        }, false)
        && empty)
        ImportCsv();
}

void CDiscoTabel::ImportCsv()
{
    ImportPairs();
}

void CDiscoTabel::WritePair(CTabelRecordset& rs, std::pair<std::string, std::string> pair)
{
    // The braces fill the record in member order, so swapping the members of CDiscoData would put
    // codes and texts in each other's columns.
    tabelkolonner::Write(CDiscoData{std::move(pair.first), std::move(pair.second)}, rs, kDisco);
}

void CDiscoTabel::ImportPairs()
{
    const platform::db::CAendring aendringsnavn("CDiscoTabel::ImportPairs", platform::db::kUdenSkaerm);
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
        // The inner try lets a refused row fall through to Commit. With the outer one alone the
        // exception would jump past the commit, and the rows already added would be lost.
        try
        {
            CTabelRecordset& rs = Recordset();
            std::size_t start = 0;
            while (start < content.size())
            {
                std::size_t end = content.find('\n', start);
                // The last line may lack a newline: in "a;b\nc;d" the second search finds nothing,
                // end becomes 7, start becomes 8 and the loop stops.
                if (end == std::string::npos)
                    end = content.size();
                auto pair = SplitDiscoLinje(content.substr(start, end - start));
                start = end + 1;
                if (!pair)
                    continue;
                rs.AddNew();
                WritePair(rs, std::move(*pair));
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
        // Reached when the transaction, the opening, the closing or the commit throws; the import
        // then ends quietly without telling the caller.
        Close();
    }
}

std::vector<CDiscoData> CDiscoTabel::ReadCodes()
{
    std::vector<CDiscoData> codes;
    if (Laes(TableSql("select * from %s order by disco"), {}, true)
            .ForHver([&](CTabelRecordset& rs) {
                // The record is appended first and then filled in place, which saves a copy.
                tabelkolonner::Read(codes.emplace_back(), rs, kDisco);
            })
        == Laeseudfald::Laesefejl)
        laesefejl::Meld(m_database->GetDatabase(), GetTableName());
    return codes;
}

std::string CDiscoTabel::GetText(const std::string& code)
{
    CDiscoData row;
    LaesOpslag(*this, TableSql("select * from %s where disco = ?"), code,
               [&] { tabelkolonner::Read(row, Recordset(), kDisco); });
    return row.txt;
}

int CDiscoKonvTabel::CreateTable()
{
    const int created = CreateTableWith(
        [](CTabelDefinition& definition) { AddFieldsAndIndex(definition, kKonv); });
    if (created == 1)
        ImportCsv();
    return created;
}

void CDiscoKonvTabel::ImportCsv()
{
    // The pairs must be in the table before the conversion starts, because ConvertStatistik reads
    // them back from there and not from the file.
    ImportPairs();
    ConvertStatistik();
}

void CDiscoKonvTabel::WritePair(CTabelRecordset& rs, std::pair<std::string, std::string> pair)
{
    tabelkolonner::Write(CDiscoKonvData{std::move(pair.first), std::move(pair.second)}, rs,
                         kKonv);
}

std::string CDiscoKonvTabel::FindDisco08(const std::string& oldCode)
{
    CDiscoKonvData pair;
    LaesOpslag(*this, TableSql("select * from %s where Disco04 = ?"), oldCode,
               [&] { tabelkolonner::Read(pair, Recordset(), kKonv); });
    return pair.Disco08;
}

// Works in three stages: the pairs go into a map, the rows to change are collected in a list, and
// the list is then written in one transaction. Nothing is updated while the statistics rows are
// still being read.
void CDiscoKonvTabel::ConvertStatistik()
{
    const platform::db::CAendring aendringsnavn("CDiscoKonvTabel::ConvertStatistik", platform::db::kUdenSkaerm);
    // Runs once: pairs or codes that could not all be read leave it to the next start,
    // without the mark.
    std::map<std::string, std::string> pairs;
    if (!tabelrows::ReadAll(*this, TableSql("select Disco04, Disco08 from %s"), {},
                            [&](CTabelRecordset& rs) {
                                CDiscoKonvData pair;
                                tabelkolonner::Read(pair, rs, kKonv);
                                // The last of equal pairs wins.
                                pairs[pair.Disco04] = pair.Disco08;
                            }))
        return;
    // No mark is set here, so a database without pairs can still be converted once they have been
    // imported.
    if (pairs.empty())
        return;
    CSettingsExtraTabel settings(m_database);
    std::string mark;
    if (settings.GetValue(kKonverteretKey, mark) && mark == "1")
        return;

    CStatistikTabel statistik(m_database);
    std::vector<std::pair<int, std::string>> changes;
    if (!tabelrows::ReadAll(
            statistik, statistik.TableSql("select id, disco, disco08 from %s"), {},
            [&](CTabelRecordset& rs) {
                // A row that already has a new code is left alone.
                if (!rs.GetFieldValue("disco08").AsText().empty())
                    return;
                // Exact, case-sensitive comparison: the map's own.
                const auto it = pairs.find(rs.GetFieldValue("disco").AsText());
                // A pair whose new code is empty is passed over, since it would only write an
                // empty text.
                if (it != pairs.end() && !it->second.empty())
                    changes.emplace_back(static_cast<int>(rs.GetFieldValue("id").AsLong()),
                                         it->second);
            }))
        return;
    try
    {
        db::CTransaction transaction(m_database->GetDatabase());
        // Leaving at the first failed update skips Commit, so the earlier updates of this run are
        // not kept either.
        for (const auto& [id, code] : changes)
            if (statistik.ExecuteSql(statistik.TableSql("update %s set disco08 = ? where id = ?"),
                                     {code, id})
                == -1)
                return;
        // The mark belongs to the same transaction as the updates, so both are stored or neither
        // is. It is also set when there was nothing to change.
        settings.SetValue(kKonverteretKey, "1");
        transaction.Commit();
    }
    catch (const db::CDaoException&)
    {
        // Rolled back whole, without the mark: the conversion is done at the next start.
    }
}
