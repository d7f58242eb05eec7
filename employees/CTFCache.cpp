/*
 * Joins the line table to a caller's selection of employee periods, reads the result in one pass
 * and sorts it by se_nr, cpr_nr and period end. Seek finds a period's lines by binary search and
 * leaves their first and last index as shared state for GetRun. Load has to come first; after a
 * failed one, Seek goes through SeekFallback, which appends the period's lines to the same array.
 */
#include "employees/CTFCache.h"

#include "employees/CTillaegFradragTabel.h"

#include "platform/db/CDaoException.h"

#include <algorithm>
#include <new>
#include <tuple>

using platform::CDateTime;
using platform::db::CDaoException;
using platform::db::Params;

namespace
{
// Large runs grow the array rarely.
constexpr std::size_t kGrowth = 5000;

// Lines of the open period carry 1 January 1950 in the table and belong to the row that
// has no end date yet.
constexpr const char* kJoinHead = "select tf.* from %s tf inner join (";
// The caller's query becomes m, so it has to give cpr_nr, se_nr and slutdato, and nyeste too when
// only the newest rows are wanted. A period selected twice would give its lines twice.
constexpr const char* kJoinTail =
    ") as m on m.cpr_nr=tf.cpr_nr and m.se_nr=tf.se_nr and (m.slutdato=tf.slutdato OR "
    "(m.slutdato=0 AND tf.slutdato=#01-01-1950#))";
constexpr const char* kOnlyNewest = " where m.nyeste=-1";
constexpr const char* kOrder = " order by tf.se_nr, tf.cpr_nr, tf.slutdato, tf.kode, tf.id";

// make_tuple turns the cref wrappers into plain references, so no text is copied while sorting; a
// key must not outlive its line.
auto Key(const CTillaegFradragData& line)
{
    return std::make_tuple(std::cref(line.se_nr), std::cref(line.cpr_nr),
                           line.slutdato.GetOleDate());
}
} // namespace

CTFCache::CTFCache() = default;

CTFCache::CTFCache(CLoenDatabase* database, const std::string& query, const Params& params,
                   bool onlyNewest)
{
    Load(database, query, params, onlyNewest);
}

CTFCache::~CTFCache() = default;

void CTFCache::Append(std::unique_ptr<CTillaegFradragData> line)
{
    if (m_lines.size() == m_lines.capacity())
        m_lines.reserve(m_lines.size() + kGrowth);
    m_lines.push_back(std::move(line));
}

void CTFCache::Load(CLoenDatabase* database, const std::string& query, const Params& params,
                    bool onlyNewest)
{
    m_lines.clear();
    m_first = m_last = -1;
    // Kept before the read, since the fallback needs the database just when the read fails.
    m_database = database;
    m_loaded = true;
    CTillaegFradragTabel tabel(database);
    std::string sql = tabel.TableSql(kJoinHead) + query + kJoinTail;
    if (onlyNewest)
        sql += kOnlyNewest;
    sql += kOrder;
    try
    {
        m_loaded = tabel.Laes(sql, params, false).ForHver([&](CTabelRecordset& rs) {
            auto line = std::make_unique<CTillaegFradragData>();
            CTillaegFradragTabel::ReadRow(*line, rs);
            Append(std::move(line));
        }) == Laeseudfald::Ok;
    }
    catch (const std::bad_alloc&)
    {
        m_loaded = false;
    }
    // The search compares bytes; the database sorted texts by its collation. Within a
    // run the kode and id order stays.
    std::stable_sort(m_lines.begin(), m_lines.end(), [](const auto& a, const auto& b) {
        return Key(*a) < Key(*b);
    });
}

bool CTFCache::Seek(const std::string& seNr, const std::string& cprNr,
                    const CDateTime& slutdato)
{
    m_first = m_last = -1;
    if (!m_loaded)
        return SeekFallback(seNr, cprNr, slutdato);
    m_keyCprNr = cprNr;
    m_keySlutdato = slutdato.GetOleDate();
    const auto key = std::make_tuple(std::cref(seNr), std::cref(cprNr), m_keySlutdato);
    // equal_range calls the comparator with the line on either side; the type of the first
    // argument tells which side has to be turned into a key.
    const auto [from, to] = std::equal_range(
        m_lines.begin(), m_lines.end(), key,
        [](const auto& a, const auto& b) {
            using Line = std::unique_ptr<CTillaegFradragData>;
            if constexpr (std::is_same_v<std::decay_t<decltype(a)>, Line>)
                return Key(*a) < b;
            else
                return a < Key(*b);
        });
    if (from == to)
        return false;
    m_first = static_cast<int>(from - m_lines.begin());
    // The end iterator points past the run while m_last is inclusive: from 3 and to 5 give first 3
    // and last 4.
    m_last = static_cast<int>(to - m_lines.begin()) - 1;
    return true;
}

bool CTFCache::SeekFallback(const std::string& seNr, const std::string& cprNr,
                            const CDateTime& slutdato)
{
    if (!m_database)
        return false;
    std::vector<CTillaegFradragData> lines;
    {
        CTillaegFradragTabel tabel(m_database);
        if (!tabel.ReadPeriod(cprNr, seNr, slutdato, lines))
            return false;
    }
    if (lines.empty())
        return false;
    // The run goes behind what is there, unsorted, so indexes from earlier calls keep their lines
    // until the next Load.
    const int oldSize = GetSize();
    for (CTillaegFradragData& line : lines)
        Append(std::make_unique<CTillaegFradragData>(std::move(line)));
    m_first = oldSize;
    m_last = GetSize() - 1;
    return true;
}

std::vector<CTillaegFradragData> CTFCache::GetRun() const
{
    std::vector<CTillaegFradragData> run;
    // After a Seek without a hit m_first is -1 and the loop ends at once, giving an empty run.
    for (int i = m_first; i >= 0 && i <= m_last; ++i)
        run.push_back(*m_lines[static_cast<std::size_t>(i)]);
    return run;
}
