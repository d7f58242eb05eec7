/*
 * Records imports in one table and, in a second, the ids of the lines each import wrote. Insert
 * stores the import first, because the id the database gives it is the key of its line rows;
 * ReadAll lists the imports with their line counts, and ReadLinjer gives the line ids of one.
 * Insert creates missing tables, while the reading methods take a missing table as empty.
 */
#include "payentry/CGemImportTabel.h"

#include "data/CLoenDatabase.h"
#include "data/TabelKolonner.h"
#include "data/TabelSkriv.h"

#include "platform/db/CDaoException.h"
#include "platform/db/Aendring.h"

#include <new>

using platform::db::CDaoRecordset;

namespace
{
namespace db = platform::db;
using G = CGemImportData;

// Creating, reading and writing the table all go by this list, so a column and its member are
// paired here alone.
const tabelkolonner::Kolonne<G> kKolonner[] = {
    {{"id", db::dbLong, 4, db::dbFixedField | db::dbAutoIncrField}, &G::id},
    {{"tid", db::dbDate, 8, db::dbFixedField}, &G::tid},
    {{"startid", db::dbLong, 4, db::dbFixedField}, &G::startid},
    {{"slutid", db::dbLong, 4, db::dbFixedField}, &G::slutid},
};
constexpr std::span<const tabelkolonner::Kolonne<G>> kSpan(kKolonner);

/// A line's row is written by statement: its columns name no record member.
struct GemImportLinje
{
};
const tabelkolonner::Kolonne<GemImportLinje> kLinjeKolonner[] = {
    {tabelkolonner::Long("import_id"), {}},
    {tabelkolonner::Long("tf_id"), {}},
};
constexpr std::span<const tabelkolonner::Kolonne<GemImportLinje>> kLinjeSpan(kLinjeKolonner);

/// "GemImportLinje": one row per line an import wrote.
class CGemImportLinjeTabel : public CTabel
{
public:
    using CTabel::CTabel;
    std::string GetTableName() const override { return CGemImportTabel::kLinjeTabel; }
    int CreateTable() override
    {
        return CreateTableWith([](CTabelDefinition& definition) {
            tabelkolonner::AddFields(definition, kLinjeSpan);
            // Serves the lookups by import_id in ReadAll and ReadLinjer.
            tabelskriv::AddIndex(definition, "import", {"import_id"}, false);
            tabelskriv::AddIndex(definition, "tf", {"tf_id"}, false);
        });
    }
};

/// The first column of the statement's first row as a number; -1 when it failed.
long ReadNumber(CTabel& tabel, const std::string& sql, const db::Params& params)
{
    long value = 0;
    CLaesning laes = tabel.Laes(tabel.TableSql(sql), params);
    const Laeseudfald udfald =
        laes.Foerste([&](CDaoRecordset& rs) { value = rs.GetFieldValue(0).AsLong(); });
    // No row counts as success and gives the initial 0; other failures give -1, which a count can
    // never be.
    return udfald == Laeseudfald::Ok || udfald == Laeseudfald::IngenRaekke ? value : -1;
}
} // namespace

CGemImportTabel::CGemImportTabel(CLoenDatabase* database) : CTabel(database) {}

CGemImportTabel::~CGemImportTabel() = default;

int CGemImportTabel::CreateTable()
{
    return CreateTableWith([](CTabelDefinition& definition) {
        tabelkolonner::AddFields(definition, kSpan);
        tabelskriv::AddIndex(definition, "autoid", {"id"}, true);
    });
}

// Made on first use and kept for later calls.
CTabel& CGemImportTabel::Linjer()
{
    if (!m_linjer)
        m_linjer = std::make_unique<CGemImportLinjeTabel>(m_database);
    return *m_linjer;
}

bool CGemImportTabel::BringUpLinjer()
{
    return Linjer().TableExists() || Linjer().CreateTable() == 1;
}

void CGemImportTabel::ReadCurrentRow(G& data, const CDaoRecordset& rs)
{
    tabelkolonner::Read(data, rs, kSpan);
}

// Gives the new import's id, or 0 on failure. Callers must go by the return value: data.id is set
// before the lines are written, so it is filled even when a line fails.
int CGemImportTabel::Insert(G& data, const std::vector<int>& tfIds)
{
    const platform::db::CAendring aendringsnavn("CGemImportTabel::Insert", platform::db::kDel);
    // Both tables must stand before the first write, so that an import row is not stored with
    // nowhere to put its lines.
    if ((!TableExists() && CreateTable() != 1) || !BringUpLinjer())
        return 0;
    int id = 0;
    if (!tabelskriv::WriteById(
            *this, 0, true,
            [&](CDaoRecordset& rs) { tabelkolonner::Write(data, rs, kSpan); }, &id)
        || id <= 0)
        return 0;
    data.id = id;
    CTabel& linjer = Linjer();
    const std::string sql = linjer.TableSql("insert into %s (import_id, tf_id) values (?, ?)");
    // A failure is the import's to tell, with its cause (a full disk, another workstation).
    try
    {
        // With no ids the loop writes nothing, and the import is stored without lines.
        for (int tfId : tfIds)
            m_database->GetDatabase().Execute(sql, {data.id, tfId});
    }
    catch (const platform::db::CDaoException&)
    {
        return 0;
    }
    catch (const std::bad_alloc&)
    {
        return 0;
    }
    return data.id;
}

// On false the list may still hold the imports that were read, so it is not to be taken as
// complete.
bool CGemImportTabel::ReadAll(std::vector<GemtImport>& imports)
{
    imports.clear();
    if (!TableExists())
        return true;
    const bool medLinjer = Linjer().TableExists();
    // Newest first; the id settles the order of imports with the same time.
    bool ok = Laes(TableSql("select * from %s order by tid desc, id desc"), {}, false)
                        .ForHver([&](CDaoRecordset& rs) {
                            GemtImport import;
                            ReadCurrentRow(import.data, rs);
                            imports.push_back(import);
                        })
                    == Laeseudfald::Ok;
    // The counts are fetched after the list has been read, one query for each import, so no count
    // runs inside the row callback.
    for (GemtImport& import : imports)
    {
        const long antal =
            medLinjer ? ReadNumber(Linjer(), "select count(*) from %s where import_id = ?",
                                   {import.data.id})
                      : 0;
        import.antal = static_cast<int>(antal < 0 ? 0 : antal);
        // A failed count shows as 0 in antal but makes the result false, and the remaining imports
        // are still counted.
        ok = ok && antal >= 0;
    }
    return ok;
}

// The ids come in ascending order. A failure part way leaves those already read in tfIds and gives
// false.
bool CGemImportTabel::ReadLinjer(int importId, std::vector<int>& tfIds)
{
    tfIds.clear();
    CTabel& linjer = Linjer();
    if (!linjer.TableExists())
        return true;
    return linjer
               .Laes(linjer.TableSql("select tf_id from %s where import_id = ? order by tf_id"),
                     {importId})
               .ForHver([&](CDaoRecordset& rs) {
                   tfIds.push_back(static_cast<int>(rs.GetFieldValue("tf_id").AsLong()));
               })
           == Laeseudfald::Ok;
}
