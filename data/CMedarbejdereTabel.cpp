#include "data/CMedarbejdereTabel.h"

#include "data/CMedarbejderData.h"
#include "data/Laesefejl.h"
#include "data/MedarbejdereColumns.h"
#include "data/Numre.h"
#include "data/RollTilDato.h"
#include "data/SkriveFejl.h"
#include "data/TabelRows.h"

#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "platform/db/CDaoDatabase.h"
#include "platform/db/CDaoException.h"
#include "platform/db/Aendring.h"
#include "platform/db/VisteRaekker.h"

#include <algorithm>
#include <map>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <utility>

using platform::CDateTime;
using platform::db::CDaoException;
using platform::db::Params;

namespace
{
// An employee's current row and newest closed row, as "select <columns>" and the rest, so
// that a run which needs few columns names them.
constexpr const char* kCurrent = " from %s where cpr_nr = ? and se_nr = ? and nyeste = -1";
constexpr const char* kNewestClosed =
    " from %s where cpr_nr = ? and se_nr = ? and nyeste = 0 order by slutdato desc";
const std::string kSelectCurrent = std::string("select *") + kCurrent;
constexpr const char* kCurrentRowIndex = CMedarbejdereTabel::kAktuelIndeks;
// The key of an employee's row in a company.
std::string RowKey(const std::string& seNr, const std::string& cprNr)
{
    return seNr + '\n' + cprNr;
}

// The employees a statement reads the current rows of, when a column read takes them whole.
constexpr std::size_t kCurrentChunk = 250;

// Every current row of one company's kCurrentChunk employees.
const std::string& CurrentChunkSql()
{
    static const std::string sql = [] {
        std::string text = "select * from %s where se_nr = ? and nyeste = -1 and cpr_nr in (?";
        for (std::size_t k = 1; k < kCurrentChunk; ++k)
            text += ", ?";
        return text + ")";
    }();
    return sql;
}

// The lookups that take the first row only read one: every row read is 247 columns.
const std::string kSelectNewestClosed = std::string("select top 1 *") + kNewestClosed;
constexpr const char* kSelectCompanyCurrent = "select * from %s where se_nr = ? and nyeste = -1";
constexpr const char* kSelectInPeriod =
    "select top 1 * from %s where cpr_nr = ? and se_nr = ? and slutdato >= ? and "
    "slutdato <= ? order by slutdato desc";
// A row marked already is left as it is: writing the same value again would rewrite the
// whole 247-column row and run its yes/no trigger for nothing.
constexpr const char* kMarkPrinted = "update %s set bset = -1 where se_nr=? and cpr_nr=? and "
                                     "nyeste = -1 and (bset = 0 or bset is null)";

// The current row, or between two periods the newest closed period; the undated row of a
// new employee (the current row as read) is kept when there is no closed one. False when
// either read fails (readFailed, set by the reads, then tells it from a missing row).
template <class ReadCurrentRow, class ReadClosedRow>
bool Latest(CMedarbejderData& record, const bool& readFailed, ReadCurrentRow readCurrent,
            ReadClosedRow readClosed)
{
    if (!readCurrent(record))
        return false;
    if (record.startdato.GetOleDate() != 0.0)
        return true;
    CMedarbejderData closed;
    if (readClosed(closed))
        record = std::move(closed);
    return !readFailed;
}
} // namespace

CMedarbejdereTabel::CMedarbejdereTabel(CLoenDatabase* database) : CTabel(database)
{
    const bool lateAppendFailed = Upgrade();
    if (lateAppendFailed)
        TellUpgradeFailed();
}

CMedarbejdereTabel::~CMedarbejdereTabel() = default;

int CMedarbejdereTabel::CreateTable()
{
    return CreateTableWith([](CTabelDefinition& definition) {
        tabelkolonner::AddFields<CMedarbejderData>(definition, medarbejdere::kColumns);
        CreateIndexes(definition);
        CreateCurrentRowIndex(definition);
    });
}

void CMedarbejdereTabel::CreateCurrentRowIndex(CTabelDefinition& definition)
{
    // The rows every reader takes as an employee's current one: a writer that adds one
    // demotes or removes the old one first, in the same transaction.
    definition.BeginIndex(kCurrentRowIndex, 2, false, true, false, true, false, false);
    definition.AddIndexField("se_nr", false);
    definition.AddIndexField("cpr_nr", false);
    definition.SetIndexCondition("nyeste = -1");
    definition.CreateIndex();
}

void CMedarbejdereTabel::AddCurrentRowIndex()
{
    const platform::db::CAendring aendringsnavn("CMedarbejdereTabel::AddCurrentRowIndex", platform::db::kUdenSkaerm);
    CTabelCloser closer(*this);
    if (OpenTableDef() == -1 || GetDefinition()->HasIndex(kCurrentRowIndex))
        return;
    try
    {
        platform::db::CTransaction transaction(m_database->GetDatabase());
        CreateCurrentRowIndex(*GetDefinition());
        transaction.Commit();
    }
    catch (const CDaoException&)
    {
        // Two current rows under one number (the engine refuses the index), or another
        // workstation holding the write lock: the table is used as it is, and the
        // program's own checks keep the numbers apart until the next start tries again.
    }
}

void CMedarbejdereTabel::CreateIndexes(CTabelDefinition& definition)
{
    definition.BeginIndex("alder", 2, false, false, false, true, false, false);
    definition.AddIndexField("nyeste", true);
    definition.AddIndexField("cpr_nr", false);
    definition.CreateIndex();
    definition.BeginIndex("se_cpr", 2, false, false, false, true, false, false);
    definition.AddIndexField("se_nr", false);
    definition.AddIndexField("cpr_nr", false);
    definition.CreateIndex();
}

bool CMedarbejdereTabel::ReadBySql(const std::string& sql, const Params& params,
                                   CMedarbejderData& record, CTFCache* cache)
{
    return tabelrows::ReadFirst(*this, sql, params, [&] { ReadRow(record, cache); }, true,
                                &m_readFailed);
}

bool CMedarbejdereTabel::ReadBySql3(const std::string& sql, const Params& params,
                                    CMedarbejderData& record1, CMedarbejderData& record2,
                                    CMedarbejderData& record3)
{
    return tabelrows::ReadFirst(
        *this, sql, params,
        [&] {
            ReadRow(record1, nullptr);
            ReadRow(record2, nullptr);
            ReadRow(record3, nullptr);
        },
        true, &m_readFailed);
}

bool CMedarbejdereTabel::ReadCurrent(const std::string& seNr, const std::string& cprNr,
                                     CMedarbejderData& record, CTFCache* cache)
{
    return ReadBySql(TableSql(kSelectCurrent), {cprNr, seNr}, record, cache);
}

bool CMedarbejdereTabel::ReadLatest(const std::string& seNr, const std::string& cprNr,
                                    CMedarbejderData& record, CTFCache* cache)
{
    return ReadLatest(seNr, cprNr, record, cache, nullptr);
}

bool CMedarbejdereTabel::ReadLatest(const std::string& seNr, const std::string& cprNr,
                                    CMedarbejderData& record, CMedarbejderData& current)
{
    return ReadLatest(seNr, cprNr, record, nullptr, &current);
}

bool CMedarbejdereTabel::ReadLatest(const std::string& seNr, const std::string& cprNr,
                                    CMedarbejderData& record, CTFCache* cache,
                                    CMedarbejderData* current)
{
    return Latest(
        record, m_readFailed,
        [&](CMedarbejderData& row) {
            if (!ReadCurrent(seNr, cprNr, row, cache))
                return false;
            if (current != nullptr)
                *current = row;
            return true;
        },
        [&](CMedarbejderData& closed) {
            return ReadBySql(TableSql(kSelectNewestClosed), {cprNr, seNr}, closed, cache);
        });
}

bool CMedarbejdereTabel::ReadCurrentStored(const std::string& seNr, const std::string& cprNr,
                                           const std::vector<std::string>& columns,
                                           CMedarbejderData& record)
{
    return ReadFirstStored("select ", kCurrent, seNr, cprNr, columns, record);
}

bool CMedarbejdereTabel::ReadLatestStored(const std::string& seNr, const std::string& cprNr,
                                          const std::vector<std::string>& columns,
                                          CMedarbejderData& record)
{
    return Latest(
        record, m_readFailed,
        [&](CMedarbejderData& row) { return ReadCurrentStored(seNr, cprNr, columns, row); },
        [&](CMedarbejderData& closed) {
            return ReadFirstStored("select top 1 ", kNewestClosed, seNr, cprNr, columns, closed);
        });
}

std::vector<const CMedarbejdereTabel::Kolonne*> CMedarbejdereTabel::ChooseColumns(
    const std::vector<std::string>& columns, std::string& list)
{
    std::vector<const Kolonne*> chosen;
    list.clear();
    const auto choose = [&](const std::string& name) {
        const Kolonne* column = medarbejdere::FindColumn(name);
        if (column == nullptr)
            throw std::invalid_argument("Medarbejdere has no column " + name);
        for (const Kolonne* c : chosen)
            if (c == column)
                return;
        chosen.push_back(column);
        list += (list.empty() ? "" : ", ") + std::string(column->field.name);
    };
    // What tells a row, and finds it again.
    for (const char* name : {"cpr_nr", "se_nr", "nyeste"})
        choose(name);
    for (const std::string& name : columns)
        choose(name);
    return chosen;
}

bool CMedarbejdereTabel::ReadFirstStored(const char* select, const char* rest,
                                         const std::string& seNr,
                                         const std::string& cprNr,
                                         const std::vector<std::string>& columns,
                                         CMedarbejderData& record)
{
    std::vector<std::string> named = columns;
    named.emplace_back("startdato");
    std::string list;
    const std::vector<const Kolonne*> chosen = ChooseColumns(named, list);
    return tabelrows::ReadFirst(*this, TableSql(select + list + rest), {cprNr, seNr},
                                [&] { ReadStoredColumns(record, chosen); }, true,
                                &m_readFailed);
}

bool CMedarbejdereTabel::ReadFirstCurrent(CMedarbejderData& record, const std::string& seNr,
                                          CTFCache* cache)
{
    m_readFailed = OpenSql(TableSql(kSelectCompanyCurrent), {seNr}, true) == -1;
    if (m_readFailed || !HasRows())
        return false;
    return ReadNext(record, cache);
}

bool CMedarbejdereTabel::ReadNext(CMedarbejderData& record, CTFCache* cache)
{
    m_readFailed = false;
    CTabelRecordset* recordset = m_definition->GetRecordset();
    if (recordset == nullptr || !recordset->IsOpen() || recordset->IsEOF())
        return false;
    try
    {
        ReadRow(record, cache);
        recordset->MoveNext();
        return true;
    }
    catch (const CDaoException&)
    {
        m_readFailed = true;
        return false;
    }
}

bool CMedarbejdereTabel::ReadAll(const std::string& sql, const Params& params,
                                 std::vector<CMedarbejderData>& rows, CTFCache* cache)
{
    return ReadWhole(sql, params, rows, cache, true);
}

bool CMedarbejdereTabel::ReadWhole(const std::string& sql, const Params& params,
                                   std::vector<CMedarbejderData>& rows, CTFCache* cache,
                                   bool showMessage)
{
    CLaesning laes = Laes(sql, params, showMessage);
    if (!laes.Aabnet())
        return false;
    // A record is large: each is read where it stays, not copied there. Only an empty
    // list is sized ahead: a list read into again and again grows by the vector's steps.
    const bool sized = !rows.empty();
    bool rowWhole = true;
    const Laeseudfald udfald = laes.ForHver([&](CTabelRecordset& rs) {
        if (!sized && rows.empty())
            rows.reserve(static_cast<std::size_t>(rs.GetRecordCount()));
        rows.emplace_back();
        rowWhole = false;
        ReadRow(rows.back(), cache);
        rowWhole = true;
    });
    // A row the engine failed in the middle of is not kept.
    if (!rowWhole)
        rows.pop_back();
    m_readFailed = udfald == Laeseudfald::Laesefejl;
    return !m_readFailed;
}

bool CMedarbejdereTabel::ReadColumnsAll(const std::vector<std::string>& columns,
                                        const std::string& rest, const Params& params,
                                        std::vector<CMedarbejderData>& rows,
                                        const ColumnRowSeen& seen, CTFCache* cache,
                                        bool showMessage)
{
    const std::size_t first = rows.size();
    const std::optional<std::size_t> count = ReadColumnsEach(
        columns, rest, params,
        [&](std::size_t index, CMedarbejderData& record, ColumnRowKind kind) {
            // A record is large: the list is sized once, and a row read whole is moved.
            if (index == 0 && kind == ColumnRowKind::Columns)
                rows.reserve(first + static_cast<std::size_t>(Recordset().GetRecordCount()));
            if (first + index == rows.size())
                rows.emplace_back();
            if (kind == ColumnRowKind::Columns)
                rows[first + index] = record;
            else
                rows[first + index] = std::move(record);
            if (seen)
                seen(index, kind);
        },
        cache, showMessage);
    rows.resize(count ? first + *count : first);
    return count.has_value();
}

std::optional<std::size_t> CMedarbejdereTabel::ReadColumnsEach(
    const std::vector<std::string>& columns, const std::string& rest, const Params& params,
    const ColumnRowSink& sink, CTFCache* cache, bool showMessage)
{
    std::string list;
    const std::vector<const Kolonne*> chosen = ChooseColumns(columns, list);

    // A current row is recalculated when read: the set's current rows are read again whole
    // below, so here only where each is and whose it is.
    std::unordered_map<std::string, std::size_t> aktuelle;
    std::map<std::string, std::vector<std::string>> perFirma;
    std::size_t count = 0;
    // One record for every row: a fresh record each time would cost more than the read.
    CMedarbejderData record;
    m_readFailed =
        Laes(TableSql("select " + list + " from %s " + rest), params, showMessage)
            .ForHver([&](CTabelRecordset&) {
                ReadStoredColumns(record, chosen);
                if (record.nyeste
                    && aktuelle.emplace(RowKey(record.se_nr, record.cpr_nr), count).second)
                    perFirma[record.se_nr].push_back(record.cpr_nr);
                sink(count, record, ColumnRowKind::Columns);
                ++count;
            }) != Laeseudfald::Ok;
    if (m_readFailed)
        return std::nullopt;

    // The current rows again whole, each recalculated once, a few hundred employees a
    // statement (all at once would hold every whole row in memory at the same time).
    bool hver = true;
    for (auto firma = perFirma.begin(); hver && firma != perFirma.end(); ++firma)
    {
        const std::vector<std::string>& cprNumre = firma->second;
        for (std::size_t start = 0; hver && start < cprNumre.size(); start += kCurrentChunk)
        {
            // Always kCurrentChunk numbers, the last repeated: one statement to prepare.
            Params chunk = {firma->first};
            for (std::size_t k = 0; k < kCurrentChunk; ++k)
                chunk.emplace_back(cprNumre[std::min(start + k, cprNumre.size() - 1)]);
            m_readFailed =
                Laes(TableSql(CurrentChunkSql()), chunk, showMessage)
                    .ForHver([&](CTabelRecordset& recordset) {
                        const auto it =
                            aktuelle.find(RowKey(recordset.GetFieldValue("se_nr").AsText(),
                                                 recordset.GetFieldValue("cpr_nr").AsText()));
                        // A second current row of an employee finds its key taken.
                        hver = it != aktuelle.end();
                        if (hver)
                        {
                            CMedarbejderData whole;
                            ReadRow(whole, cache);
                            sink(it->second, whole, ColumnRowKind::OnlyCurrent);
                            aktuelle.erase(it);
                        }
                        return hver;
                    }) != Laeseudfald::Ok;
            if (m_readFailed)
                return std::nullopt;
        }
    }
    if (hver && aktuelle.empty())
        return count;

    // Each current row of the set once: otherwise an employee has not one current row, and
    // every row is read whole, as it stands.
    CLaesning hele = Laes(TableSql("select * from %s " + rest), params, showMessage);
    if (!hele.Aabnet())
        return std::nullopt;
    count = 0;
    const Laeseudfald udfald = hele.ForHver([&](CTabelRecordset&) {
        CMedarbejderData whole;
        ReadRow(whole, cache);
        sink(count++, whole, ColumnRowKind::Whole);
    });
    m_readFailed = udfald == Laeseudfald::Laesefejl;
    return m_readFailed ? std::nullopt : std::optional(count);
}

bool CMedarbejdereTabel::ReadStoredById(std::int64_t id, CMedarbejderData& record)
{
    return tabelrows::ReadFirst(*this, TableSql("select * from %s where rowid = ?"), {id},
                                [&] { ReadRowAsStored(record); }, false, &m_readFailed);
}

bool CMedarbejdereTabel::ReadLatestInFerieAar(const std::string& seNr, const std::string& cprNr,
                                              const CDateTime& date, CMedarbejderData& record)
{
    auto regler = data::services::MakeFerieAarRegler();
    CDateTime first;
    CDateTime last;
    regler->GetOptjeningsperiode(regler->GetAfholdelsesaar(date), first, last);
    return tabelrows::ReadFirst(
        *this, TableSql(kSelectInPeriod), {cprNr, seNr, first, last},
        [&] { ReadRow(record, nullptr); }, false, &m_readFailed);
}

bool CMedarbejdereTabel::Save(const CMedarbejderData& record, bool addNew)
{
    const platform::db::CAendring aendringsnavn("CMedarbejdereTabel::Save", platform::db::kDel);
    m_saveError.clear();
    m_saveConflict = false;
    // The very row read, by its id: a row another workstation made current since (a period
    // closed or started) may hold the same values. The fields of that row another workstation
    // changed are the layer's to judge, under the look of the change storing it.
    const bool check = !addNew && record.laestId != 0;
    const auto unchanged = [&](const CTabelRecordset* current) {
        m_saveConflict = current == nullptr || current->GetRowId() != record.laestId;
        return !m_saveConflict;
    };
    std::int64_t skrevetId = 0;
    bool saved = false;
    bool readFailed = false;
    const skrivefejl::CSkrivning skrivning(m_database->GetDatabase());
    const unsigned long refused = m_database->GetDatabase().DuplicateKeyCount();
    try
    {
        // The check and the write in one write transaction, so that no other copy of the
        // program writes the row between them.
        platform::db::CTransaction transaktion(m_database->GetDatabase());
        saved = tabelrows::Save(
            *this, addNew, TableSql(kSelectCurrent), {record.cpr_nr, record.se_nr},
            [&](CTabelRecordset& rs) {
                skrevetId = addNew ? 0 : rs.GetRowId();
                return WriteRow(record, rs, m_saveError);
            },
            check ? std::function<bool(const CTabelRecordset*)>(unchanged) : nullptr,
            &readFailed);
        // A row added is known by the id the engine gave it, read in the same transaction.
        if (saved && skrevetId == 0 && record.nyeste)
        {
            const auto ny = platform::db::LaesViste(m_database->GetDatabase(), kTableName,
                                                    "cpr_nr = ? and se_nr = ? and nyeste = -1",
                                                    {record.cpr_nr, record.se_nr});
            skrevetId = ny.empty() ? 0 : ny.front().id;
        }
        if (saved)
            transaktion.Commit();
    }
    catch (const CDaoException&)
    {
        saved = false;
    }
    if (saved)
    {
        record.laestId = record.nyeste ? skrevetId : 0;
        return true;
    }
    // Refused at the commit: another workstation changed a field this store writes.
    m_saveConflict = m_saveConflict || skrivning.Afvist();
    if (m_saveConflict)
        m_saveError = ConflictMessage(record);
    else if (m_database->GetDatabase().DuplicateKeyCount() != refused)
        m_saveError = kCprBrugt;
    else if (readFailed)
        m_saveError = laesefejl::TabelTekst(m_database->GetDatabase(), kTableName);
    else if (m_saveError.empty())
        m_saveError = skrivefejl::TabelTekst(skrivning, kTableName);
    return false;
}

std::string CMedarbejdereTabel::ConflictMessage(const CMedarbejderData& record)
{
    return platform::text::Format(
        "%s (%s) er blevet ændret fra en anden arbejdsstation, efter at data blev hentet frem "
        "her.\nÆndringerne herfra er ikke gemt, så de ikke overskriver den andens.",
        record.navn.c_str(), numre::FormatCprNr(record.cpr_nr).c_str());
}

int CMedarbejdereTabel::MarkPrinted(const std::string& seNr, const std::string& cprNr)
{
    const platform::db::CAendring aendringsnavn("CMedarbejdereTabel::MarkPrinted", platform::db::kDel);
    return ExecuteSql(TableSql(kMarkPrinted), {seNr, cprNr});
}

int CMedarbejdereTabel::MarkPrintedPeriod(const std::string& seNr, const std::string& cprNr,
                                          const platform::CDateTime& slutdato)
{
    const platform::db::CAendring aendringsnavn("CMedarbejdereTabel::MarkPrintedPeriod", platform::db::kDel);
    return ExecuteSql(TableSql("update %s set bset = -1 where se_nr = ? and cpr_nr = ? and "
                               "slutdato = ? and (bset = 0 or bset is null)"),
                      {seNr, cprNr, slutdato});
}

void CMedarbejdereTabel::ClearRecord(CMedarbejderData& record)
{
    record.Clear();
}

void CMedarbejdereTabel::ResetTilDato(CMedarbejderData& record)
{
    record.ResetTilDato();
}

void CMedarbejdereTabel::RollTilDato(CMedarbejderData& record)
{
    ::RollTilDato(record);
}
