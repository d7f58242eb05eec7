/*
 * Keeps the lines of one employee period in two forms: the entries the user edits, each with a
 * state, and a snapshot of the lines as read. Edits touch memory alone; comparing an entry with
 * the snapshot by id shows what changed. Write first reads the changed and deleted lines again,
 * merges or refuses them, and stores only when none is refused; Save puts a transaction around it.
 * After a commit the lines are loaded again, after a refusal Behold lays the user's changes over
 * the present rows.
 */
#include "employees/CTFLinjeListe.h"
#include "data/Fletning.h"

#include "employees/CTaellevaerkTabel.h"
#include "employees/CTillaegFradragTabel.h"

#include "data/Blik.h"
#include "data/CMedarbejderData.h"
#include "data/Laesefejl.h"
#include "data/SkriveFejl.h"
#include "employees/TaellerVaerdi.h"

#include "platform/MessageHook.h"
#include "platform/db/Aendring.h"
#include "platform/db/Aendringslog.h"
#include "platform/db/CDaoDatabase.h"
#include "platform/db/CDaoException.h"

#include <algorithm>
#include <optional>

namespace
{
constexpr const char* kIkkeGemt =
    "Tillæg og fradrag kunne ikke gemmes. Intet er gemt, og linierne står som før.";

using Afvisning = tflinjefletning::Afvisning;
} // namespace

CTFLinjeListe::CTFLinjeListe(CLoenDatabase* database, const CMedarbejderData& record)
    : m_tabel(std::make_unique<CTillaegFradragTabel>(database)), m_seNr(record.se_nr),
      m_cprNr(record.cpr_nr), m_slutdato(record.slutdato)
{
    Load();
}

CTFLinjeListe::~CTFLinjeListe() = default;

void CTFLinjeListe::Load()
{
    m_entries.clear();
    m_snapshot.clear();
    std::vector<CTillaegFradragData> lines;
    // The look before the read: what is read after it can only be newer.
    m_blik = blik::Laes(m_tabel->GetLoenDatabase()->GetDatabase());
    // The lines read are shown; the table has told the cause of the rest.
    m_laest = m_tabel->ReadPeriod(m_cprNr, m_seNr, m_slutdato, lines);
    for (const CTillaegFradragData& line : lines)
        m_entries.push_back({line, kStored});
    m_snapshot = lines;
}

std::size_t CTFLinjeListe::Position(int index) const
{
    int visible = 0;
    const int wanted = std::max(index, 0);
    for (std::size_t i = 0; i < m_entries.size(); ++i)
    {
        // Deleted entries take up a place in the array but no index: with stored, deleted, stored,
        // index 1 gives position 2. A negative index counts as 0, and one past the last gives the
        // array size, which callers test for or insert at.
        if (m_entries[i].state == kDeleted)
            continue;
        if (visible == wanted)
            return i;
        ++visible;
    }
    return m_entries.size();
}

int CTFLinjeListe::GetCount() const
{
    return static_cast<int>(std::count_if(m_entries.begin(), m_entries.end(),
                                          [](const Entry& e) { return e.state != kDeleted; }));
}

CTillaegFradragData CTFLinjeListe::GetAt(int index) const
{
    const std::size_t pos = Position(index);
    return pos < m_entries.size() ? m_entries[pos].line : CTillaegFradragData();
}

void CTFLinjeListe::SetAt(int index, const CTillaegFradragData& line)
{
    const std::size_t pos = Position(index);
    if (pos >= m_entries.size())
        return;
    CTillaegFradragData& target = m_entries[pos].line;
    // The id ties the entry to its snapshot and its row, so the caller's id is dropped. The state
    // stays as it is; Changed finds the edit by comparison.
    const int id = target.id;
    target = line;
    target.id = id;
    // A total of 500 with antal and sats both 0 sets the flag; antal 2 and sats 250 clear it.
    target.bKunTotal = m_format.IsEqual(line.antal, 0.0) && m_format.IsEqual(line.sats, 0.0) &&
                       !m_format.IsEqual(line.total, 0.0);
}

int CTFLinjeListe::NextTemporaryId() const
{
    int lowest = 0;
    for (const Entry& e : m_entries)
        lowest = std::min(lowest, e.line.id);
    // With no negative id the result is -2, with -2 present it is -3; -1 is skipped. Deleted
    // entries count too, so their ids are not reused.
    return lowest > -2 ? -2 : lowest - 1;
}

void CTFLinjeListe::InsertAt(int index, const CTillaegFradragData& line)
{
    Entry entry{line, kNew};
    entry.line.id = NextTemporaryId();
    m_entries.insert(m_entries.begin() + static_cast<std::ptrdiff_t>(Position(index)), entry);
}

void CTFLinjeListe::RemoveAt(int index)
{
    const std::size_t pos = Position(index);
    if (pos >= m_entries.size())
        return;
    // A new line has no row to delete. A stored one stays in the array so that Write can delete
    // its row.
    if (m_entries[pos].state == kNew)
        m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(pos));
    else
        m_entries[pos].state = kDeleted;
}

void CTFLinjeListe::Move(int from, int to)
{
    const std::size_t pos = Position(from);
    if (pos >= m_entries.size())
        return;
    // The target index is counted after the line is taken out: in A, B, C moving 0 to 2 gives B,
    // C, A. The state goes along, and a move alone is no change to HasChanges.
    const Entry entry = m_entries[pos];
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(pos));
    m_entries.insert(m_entries.begin() + static_cast<std::ptrdiff_t>(Position(to)), entry);
}

const std::vector<CTillaegFradragData>& CTFLinjeListe::GetLines()
{
    // The returned reference is to a member that the next call fills anew.
    m_result.clear();
    for (const Entry& e : m_entries)
        if (e.state != kDeleted)
            m_result.push_back(e.line);
    return m_result;
}

const CTillaegFradragData* CTFLinjeListe::Snapshot(int id) const
{
    for (const CTillaegFradragData& line : m_snapshot)
        if (line.id == id)
            return &line;
    return nullptr;
}

bool CTFLinjeListe::Changed(const CTillaegFradragData& line) const
{
    const CTillaegFradragData* stored = Snapshot(line.id);
    // A line without a snapshot counts as unchanged here; new lines are known by their state
    // instead.
    return stored != nullptr && (!stored->Equals(line) || stored->bFast != line.bFast);
}

bool CTFLinjeListe::HasChanges() const
{
    return std::any_of(m_entries.begin(), m_entries.end(), [this](const Entry& e) {
        return e.state != kStored || Changed(e.line);
    });
}

bool CTFLinjeListe::Write(bool& written)
{
    // Under the look of the lines' read: a line another workstation wrote since is never
    // deleted from here, nor written over but field by field.
    const platform::db::CAendring aendringsnavn("CTFLinjeListe::Write", m_blik);
    written = false;
    m_aendret = false;
    m_afvisninger.clear();
    // Sums and a "delete all" over a list that lacks lines would be written as whole.
    if (!m_laest)
        return false;
    platform::db::CDaoDatabase& db = m_tabel->GetLoenDatabase()->GetDatabase();
    const std::string tabel = m_tabel->GetTableName();
    try
    {
        // Each stored line to change or delete as it stands now: nothing is written while
        // any of them is refused. A changed line takes the fields the user changed over
        // what is stored; a field another workstation changed too is refused.
        std::vector<std::optional<CTillaegFradragData>> flettet(m_entries.size());
        // flettet runs parallel to m_entries; a place left empty tells the second loop that a
        // stored line needs no write, also when the merge gave just what is stored.
        for (std::size_t i = 0; i < m_entries.size(); ++i)
        {
            const Entry& e = m_entries[i];
            const bool slet = e.state == kDeleted;
            const CTillaegFradragData* read = Snapshot(e.line.id);
            if (e.state == kNew || (!slet && !Changed(e.line)) || read == nullptr)
                continue;
            const laesefejl::CFejlTaeller laesefejl(db);
            CTillaegFradragData nu;
            if (!m_tabel->ReadById(e.line.id, nu))
            {
                // ReadById gives false both for a missing row and for a failed read; the error
                // counter, set up before the call, tells them apart.
                if (laesefejl.Fejlet())
                    return false;
                // A line the user deleted is gone as asked.
                if (!slet)
                    m_afvisninger.push_back(
                        {tflinjefletning::Navn(*read), Afvisning::Art::Borte,
                         !platform::db::AndreFelter(db, m_blik, tabel, e.line.id).empty(), {}});
                continue;
            }
            // Only what another workstation changed since the look can refuse the line; this
            // workstation's own stores of it from another screen never do.
            const std::vector<std::string> andre =
                platform::db::AndreFelter(db, m_blik, tabel, e.line.id);
            if (slet)
            {
                if (!andre.empty())
                    m_afvisninger.push_back(
                        {tflinjefletning::Navn(*read), Afvisning::Art::AendretSlettet, true, {}});
                continue;
            }
            tflinjefletning::Resultat r =
                tflinjefletning::Flet(tflinjefletning::Skaerm::Side, *read, e.line, nu, andre);
            if (!r.modstrider.empty())
            {
                m_afvisninger.push_back({tflinjefletning::Navn(*read), Afvisning::Art::Aendret,
                                         true, std::move(r.modstrider)});
                continue;
            }
            if (!r.raekke.IsEqual(nu))
                flettet[i] = std::move(r.raekke);
        }
        if (!m_afvisninger.empty())
        {
            m_aendret = true;
            return false;
        }
        for (std::size_t i = 0; i < m_entries.size(); ++i)
        {
            const Entry& e = m_entries[i];
            bool ok = true;
            if (e.state == kNew)
                ok = m_tabel->WriteRow(e.line, true);
            else if (e.state == kDeleted)
                ok = m_tabel->ExecuteSql(m_tabel->TableSql("delete from %s where id = ?"),
                                         {e.line.id}) != -1;
            else if (flettet[i])
                ok = m_tabel->WriteRow(*flettet[i], false);
            else
                continue;
            // Earlier lines may already be written at this point, and written may be true; the
            // caller has to let its transaction roll back.
            if (!ok)
                return false;
            written = true;
        }
    }
    catch (const platform::db::CDaoException&)
    {
        return false;
    }
    return true;
}

void CTFLinjeListe::Behold()
{
    // Taken before the read and kept local: the members are replaced only after a whole read, so a
    // failed one leaves the entries and the old look standing.
    platform::db::Stand stand = blik::Laes(m_tabel->GetLoenDatabase()->GetDatabase());
    std::vector<CTillaegFradragData> nu;
    // A read that fails is told by the table; the list is then not saved until read whole.
    m_laest = m_tabel->ReadPeriod(m_cprNr, m_seNr, m_slutdato, nu);
    if (!m_laest)
        return;
    const auto gemt = [&nu](int id) -> const CTillaegFradragData* {
        for (const CTillaegFradragData& line : nu)
            if (line.id == id)
                return &line;
        return nullptr;
    };
    std::vector<Entry> entries;
    for (const Entry& e : m_entries)
    {
        // New lines carry temporary ids and are not looked up. A deleted entry is kept, which also
        // stops the loop below from listing its row again.
        const CTillaegFradragData* stored = e.state == kNew ? nullptr : gemt(e.line.id);
        if (e.state == kNew)
            entries.push_back(e);
        else if (stored == nullptr)
            continue;
        else if (e.state == kDeleted)
            entries.push_back({*stored, kDeleted});
        else if (const CTillaegFradragData* read = Snapshot(e.line.id))
            entries.push_back({tflinjefletning::LagtOver(*read, e.line, *stored), kStored});
        else
            entries.push_back({*stored, kStored});
    }
    // Lines stored since are listed after the last line of their kind or a lower one.
    for (const CTillaegFradragData& line : nu)
    {
        if (std::any_of(entries.begin(), entries.end(),
                        [&line](const Entry& e) { return e.line.id == line.id; }))
            continue;
        auto at = entries.begin();
        // The last match wins: a line of kind 2 among kinds 1, 2, 2, 4 goes to position 3. With no
        // kind as low it goes first.
        for (auto it = entries.begin(); it != entries.end(); ++it)
            if (it->line.kode <= line.kode)
                at = it + 1;
        entries.insert(at, {line, kStored});
    }
    m_entries = std::move(entries);
    // The present rows become the base of comparison: if 100 was read, the user typed 120 and
    // another workstation stored 150, the entry's 120 now differs from 150, and with the new look
    // the next Write can store it.
    m_snapshot = std::move(nu);
    m_blik = std::move(stand);
}

bool CTFLinjeListe::Save()
{
    const platform::db::CAendring aendringsnavn("CTFLinjeListe::Save", m_blik);
    bool written = false;
    bool failed = false;
    const skrivefejl::CSkrivning skrivning(m_tabel->GetLoenDatabase()->GetDatabase());
    try
    {
        // Without a Commit the writes are undone when the scope ends, which is before a message is
        // shown or Behold reads.
        platform::db::CTransaction transaction(m_tabel->GetLoenDatabase()->GetDatabase());
        failed = !Write(written);
        if (!failed && written)
            transaction.Commit();
    }
    catch (const platform::db::CDaoException&)
    {
        failed = true;
    }
    if (failed && m_aendret)
    {
        // Told line by line; the user's changes stay, over the lines as they now stand.
        platform::ui::Warning(tflinjefletning::Tekst(m_afvisninger));
        Behold();
        return false;
    }
    if (failed)
    {
        // The transaction has undone every write: the list still holds the changes.
        platform::ui::Warning(skrivning.Tekst(kIkkeGemt));
        return false;
    }
    // Reading again gives new lines their table ids in place of the temporary ones and renews the
    // snapshot and the look.
    if (written)
        Load();
    // False also when there was nothing to write, so it does not by itself mean a failure.
    return written;
}

double CTFLinjeListe::SumAtpTimer(int excludedId) const
{
    double sum = 0.0;
    // An excludedId of -1 matches no temporary id. With two such lines of 37 and 10, excluding the
    // second gives 37.
    for (const Entry& e : m_entries)
        if (e.state != kDeleted && e.line.kode == 1 && e.line.bATP && e.line.id != excludedId)
            sum += e.line.antal;
    return sum;
}

double CTFLinjeListe::SumTaellerVaerdi(const CTaellevaerkData& taeller, int excludedId) const
{
    double sum = 0.0;
    // The kind is not tested here; GetTaellerTfVaerdi decides what a line gives the counter.
    for (const Entry& e : m_entries)
        if (e.state != kDeleted && e.line.id != excludedId)
            sum += taeller::GetTaellerTfVaerdi(e.line, taeller);
    return sum;
}
