/*
 * Keeps the post code table filled and answers which town a code has. At start-up a missing table
 * is created and loaded from the text file, an empty one is loaded, and one of a certain size has
 * its town names corrected. Lookups go the other way: LookupBy turns typed text into a code,
 * SeekPostnr finds it and ReadPostnr delivers the row, with the fixed codes 1000-1999 answered
 * without the table. The table must be open before a lookup, and the seek must come before the
 * read because they share the recordset's position.
 */
#include "companies/CPostnrTabel.h"

#include "data/TabelKolonner.h"

#include "platform/MessageHook.h"
#include "platform/ProgramFolder.h"
#include "platform/db/CDaoException.h"

#include "platform/FileIo.h"
#include "platform/TekstFil.h"
#include "platform/Text.h"
#include "platform/db/CDaoDatabase.h"
#include "platform/db/Aendring.h"

#include <set>
#include <string>
#include <vector>

using platform::db::CDaoException;
using platform::db::CVariant;
namespace db = platform::db;

namespace
{

// SeekPostnr selects the index by this name, so a table created under another index name could not
// be searched.
constexpr const char* kIndex = "postix";
// Serves both as the column's size and as the limit the import checks, so a town that is too long
// is skipped before it reaches the engine.
constexpr std::size_t kMaxBy = 100;

using P = CPostnrData;
const tabelkolonner::Kolonne<P> kKolonner[] = {
    {{"postnr", db::dbLong, 4, db::dbFixedField}, &P::postnr},
    {{"by", db::dbText, kMaxBy, db::dbVariableField}, &P::by},
    {{"land", db::dbLong, 4, db::dbFixedField}, &P::land},
};
constexpr std::span<const tabelkolonner::Kolonne<P>> kSpan(kKolonner);

} // namespace

CPostnrTabel::CPostnrTabel(CLoenDatabase* database) : CTabel(database) {}

CPostnrTabel::~CPostnrTabel() = default;

std::string CPostnrTabel::GetTableName() const
{
    return "Postnr";
}

// The fields must be in the definition before the index that refers to one of them, and the table
// must be appended before rows can be loaded. The result tells only about the table: it is 1 even
// when the import loaded nothing.
int CPostnrTabel::CreateTable()
{
    if (CTabel::CreateTable() == -1)
    {
        return -1;
    }
    try
    {
        tabelkolonner::AddFields(*m_definition, kSpan);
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
    // Creating the table loads the file once already.
    const bool created = !TableExists() && CreateTable() == 1;
    const long count = m_definition->GetRecordCount(GetTableName());
    // A table created just above is not loaded again when it is still empty, or an unreadable file
    // would be reported twice. A filled table with 1 to 100 or more than 745 rows is left as it
    // is.
    if (count < 1 && !created)
    {
        ImportPostnrTxt();
    }
    else if (count >= 101 && count <= 745)
    {
        FixTownNames();
    }
}

CPostnrTabel::ImportResult CPostnrTabel::ImportPostnrTxt()
{
    const platform::db::CAendring aendringsnavn("CPostnrTabel::ImportPostnrTxt", platform::db::kUdenSkaerm);
    ImportResult result;
    const auto path = platform::ProgramFile("postnr.txt");
    const auto bytes = platform::file::ReadAll(path);
    if (!bytes)
    {
        // Without the file there is nothing to load; one that is there but cannot be read
        // is told about.
        std::error_code ec;
        if (std::filesystem::exists(std::filesystem::symlink_status(path, ec)))
            platform::ui::Warning(
                "Filen postnr.txt kunne ikke læses; postnumrene er ikke indlæst.");
        return result;
    }
    // The file is Windows-1252 as shipped; one saved by an editor in UTF-8 is read as such.
    const std::string tekst =
        platform::text::LaesTekstFil(*bytes, platform::text::TegnTabel::Windows1252);
    std::vector<CPostnrData> rows;
    // A code enters this set only after its line has parsed and its town has fitted, because the
    // checks below stop at the first failure. A bad line therefore does not block a later good
    // line with the same code.
    std::set<std::int32_t> seen;
    std::size_t start = 0;
    while (start < tekst.size())
    {
        std::size_t end = tekst.find('\n', start);
        // The last line may lack its line end; start then moves past the end of the text and the
        // loop stops.
        if (end == std::string::npos)
            end = tekst.size();
        const std::string_view line(tekst.data() + start, end - start);
        start = end + 1;
        // Blank lines are passed over without counting as skipped, so a trailing empty line gives
        // the user no warning.
        if (line.find_first_not_of(" \t\r") == std::string_view::npos)
            continue;
        // The text has already been decoded as a whole; true keeps ParseLine from converting the
        // town a second time.
        const auto row = postnr::ParseLine(line, true);
        // A duplicate keeps the first line; a line that does not parse or whose town does
        // not fit the column is left out.
        if (!row || platform::text::Length(row->by) > kMaxBy || !seen.insert(row->postnr).second)
        {
            ++result.skipped;
            continue;
        }
        rows.push_back(*row);
    }
    try
    {
        platform::db::CTransaction transaction(GetLoenDatabase()->GetDatabase());
        if (OpenTable() != 1)
            return result;
        for (const CPostnrData& row : rows)
        {
            Recordset().AddNew();
            WriteRow(row, Recordset());
            Recordset().Update();
        }
        Close();
        transaction.Commit();
        // Set only after the commit, so that an import that failed on the way reports 0 loaded
        // rows.
        result.loaded = rows.size();
    }
    catch (const CDaoException&)
    {
        // Nothing is loaded; the next start tries again.
        Close();
        platform::ui::Warning("Postnumrene kunne ikke indlæses fra postnr.txt.");
        return result;
    }
    if (result.skipped > 0)
        platform::ui::Warning(platform::text::Format(
            "%zu linje(r) i postnr.txt kunne ikke indlæses og blev sprunget over.",
            result.skipped));
    return result;
}

// Reads which of the ten codes the table holds, then renames the four in the first list where
// present and adds the six in the second where missing. Running it again does no harm: a rename
// sets the same name and a code already added is found.
void CPostnrTabel::FixTownNames()
{
    const platform::db::CAendring aendringsnavn("CPostnrTabel::FixTownNames", platform::db::kUdenSkaerm);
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
    // Each code followed by a blank, so "4030 " is not found inside "14030 ".
    std::string fundne;
    // A fix-up cut short is done again at the next start; the names stay usable.
    if (Laes("select postnr from Postnr where postnr=4640 or postnr=4654 or "
             "postnr=4684 or postnr=8900 or postnr=2870 or postnr=4030 or "
             "postnr=8920 or postnr=8930 or postnr=8940 or postnr=8960")
            .ForHver([&](CTabelRecordset& rs) {
                fundne += std::to_string(rs.GetFieldValue("postnr").AsLong()) + " ";
            })
        != Laeseudfald::Ok)
        return;
    try
    {
        const auto found = [&fundne](int code) {
            const std::string key = std::to_string(code) + " ";
            return fundne.find(key) != std::string::npos;
        };
        for (const auto& r : kOmdoeb)
        {
            // The table has told the user; the rest of the update waits for the next start.
            if (found(r.postnr)
                && ExecuteSql("update Postnr set [by]=? where postnr=?",
                              {CVariant(r.by), CVariant(r.postnr)})
                       != 1)
                return;
        }
        if (OpenTable() != 1)
        {
            return;
        }
        for (const auto& r : kTilfoej)
        {
            // The index on the code is unique, so adding a code that is already there would fail
            // and end the remaining additions.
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
        // A fix-up cut short is done again at the next start; the names stay usable.
    }
    Close();
}

// For a code from 1000 to 1999 this returns true without moving the recordset, so its current row
// says nothing about that code. A missing recordset and an engine failure both come back as false,
// just like an unknown code.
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

// "8000 Aarhus C" is looked up as 8000, and "1650" gives "København V" without a search in the
// table. Text without leading digits becomes 0 and is sought like any other code.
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

// Tests the fixed range again because SeekPostnr leaves the recordset alone for those codes. For
// other codes it reads whatever row is current and does not compare it with postnr, so call it
// only after SeekPostnr returned true for the same code.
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
    tabelkolonner::Read(row, rs, kSpan);
}

// Only sets the fields; the caller must have started the row with AddNew and must store it with
// Update.
void CPostnrTabel::WriteRow(const CPostnrData& row, CTabelRecordset& rs)
{
    tabelkolonner::Write(row, rs, kSpan);
}
