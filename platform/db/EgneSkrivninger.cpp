// The engine declares its hook before a row changes only when asked to; the library the
// program links is built with it.
#define SQLITE_ENABLE_PREUPDATE_HOOK 1

#include "platform/db/EgneSkrivninger.h"

#include "platform/db/CDaoDatabase.h"
#include "platform/db/CDaoException.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace platform::db
{
namespace
{
/// How many committed transitions of one row are kept: a screen reads its rows again long
/// before a row is written that often.
constexpr std::size_t kOvergangePrRaekke = 16;

template <class T>
void FoejBytes(std::string& felter, T vaerdi)
{
    char bytes[sizeof vaerdi];
    std::memcpy(bytes, &vaerdi, sizeof vaerdi);
    felter.append(bytes, sizeof bytes);
}

/// The fields of the row before (old) or after the change the engine is about to make;
/// "?" (never the fields of a row read) when the engine cannot give them.
std::string Felter(sqlite3* db, int (*hent)(sqlite3*, int, sqlite3_value**))
{
    std::string felter;
    const int n = sqlite3_preupdate_count(db);
    for (int i = 0; i < n; ++i)
    {
        sqlite3_value* felt = nullptr;
        if (hent(db, i, &felt) != SQLITE_OK || felt == nullptr)
            return "?";
        FoejFelt(felter, felt);
    }
    return felter;
}

/// The own writes of each open connection: the connection's handle has no room of its own
/// for them.
std::mutex g_egneLaas;
std::unordered_map<sqlite3*, std::unique_ptr<CEgneSkrivninger>>& AlleEgne()
{
    static std::unordered_map<sqlite3*, std::unique_ptr<CEgneSkrivninger>> alle;
    return alle;
}
} // namespace

void FoejFelt(std::string& felter, sqlite3_value* felt)
{
    int type = sqlite3_value_type(felt);
    if (type == SQLITE_FLOAT)
    {
        // The engine stores a whole REAL as an integer and hands it over either way.
        const double d = sqlite3_value_double(felt);
        if (std::trunc(d) == d && d >= -9.2e18 && d <= 9.2e18)
        {
            felter += static_cast<char>('0' + SQLITE_INTEGER);
            FoejBytes(felter, static_cast<sqlite3_int64>(d));
            return;
        }
        felter += static_cast<char>('0' + SQLITE_FLOAT);
        FoejBytes(felter, d);
        return;
    }
    felter += static_cast<char>('0' + type);
    if (type == SQLITE_NULL)
        return;
    if (type == SQLITE_INTEGER)
    {
        FoejBytes(felter, sqlite3_value_int64(felt));
        return;
    }
    const auto* data = static_cast<const char*>(sqlite3_value_blob(felt));
    const int bytes = sqlite3_value_bytes(felt);
    felter += std::to_string(bytes) + ":";
    if (data)
        felter.append(data, static_cast<std::size_t>(bytes));
}

std::uint64_t CEgneSkrivninger::AftrykAf(std::string_view felter)
{
    return std::hash<std::string_view>{}(felter);
}

void CEgneSkrivninger::Foelg(const std::string& tabel)
{
    if (m_fulgte.find(tabel) == m_fulgte.end())
        m_fulgte.insert(tabel);
}

void CEgneSkrivninger::TilbageTil(std::size_t maerke)
{
    if (maerke < m_loebende.size())
        m_loebende.resize(maerke);
}

void CEgneSkrivninger::SavepointSlippet()
{
    if (!m_savepoints.empty())
        m_savepoints.pop_back();
}

void CEgneSkrivninger::SavepointRulletTilbage()
{
    if (m_savepoints.empty())
        return;
    TilbageTil(m_savepoints.back());
    m_savepoints.pop_back();
}

CEgneSkrivninger::Aftryk CEgneSkrivninger::Efter(const std::string& tabel, long long id,
                                                 Aftryk fra) const
{
    const auto raekke = m_begaaede.find({tabel, id});
    if (raekke == m_begaaede.end())
        return fra;
    // Every state the own writes led to from the one shown, in their order: a screen that
    // read the row between two of them starts from the state between.
    std::vector<Aftryk> naaet{fra};
    for (const Overgang& o : raekke->second)
        if (std::find(naaet.begin(), naaet.end(), o.foer) != naaet.end())
            naaet.push_back(o.efter);
    return naaet.back();
}

void CEgneSkrivninger::Aabn(sqlite3* db)
{
    Giv(db, std::make_unique<CEgneSkrivninger>());
}

void CEgneSkrivninger::Giv(sqlite3* db, std::unique_ptr<CEgneSkrivninger> egne)
{
    sqlite3_preupdate_hook(db, &CEgneSkrivninger::FoerSkrivning, egne.get());
    sqlite3_commit_hook(db, &CEgneSkrivninger::Begaaet, egne.get());
    sqlite3_rollback_hook(db, &CEgneSkrivninger::RulletTilbage, egne.get());
    const std::lock_guard laas(g_egneLaas);
    AlleEgne()[db] = std::move(egne);
}

std::unique_ptr<CEgneSkrivninger> CEgneSkrivninger::Tag(sqlite3* db)
{
    if (db == nullptr)
        return nullptr;
    sqlite3_preupdate_hook(db, nullptr, nullptr);
    sqlite3_commit_hook(db, nullptr, nullptr);
    sqlite3_rollback_hook(db, nullptr, nullptr);
    const std::lock_guard laas(g_egneLaas);
    const auto egne = AlleEgne().find(db);
    if (egne == AlleEgne().end())
        return nullptr;
    std::unique_ptr<CEgneSkrivninger> taget = std::move(egne->second);
    AlleEgne().erase(egne);
    return taget;
}

void CEgneSkrivninger::Luk(sqlite3* db)
{
    if (db == nullptr)
        return;
    sqlite3_preupdate_hook(db, nullptr, nullptr);
    sqlite3_commit_hook(db, nullptr, nullptr);
    sqlite3_rollback_hook(db, nullptr, nullptr);
    const std::lock_guard laas(g_egneLaas);
    AlleEgne().erase(db);
}

CEgneSkrivninger* CEgneSkrivninger::Af(sqlite3* db)
{
    const std::lock_guard laas(g_egneLaas);
    const auto egne = AlleEgne().find(db);
    return egne == AlleEgne().end() ? nullptr : egne->second.get();
}

CEgneSkrivninger& EgneSkrivninger(CDaoDatabase& db)
{
    CEgneSkrivninger* egne = CEgneSkrivninger::Af(db.Handle());
    if (egne == nullptr)
        throw CDaoException(jet::kGeneral, "The database is not open");
    return *egne;
}

std::unique_ptr<CEgneSkrivninger> TagEgneSkrivninger(CDaoDatabase& db)
{
    return CEgneSkrivninger::Tag(db.Handle());
}

void GivEgneSkrivninger(CDaoDatabase& db, std::unique_ptr<CEgneSkrivninger> egne)
{
    if (egne && db.Handle() != nullptr)
        CEgneSkrivninger::Giv(db.Handle(), std::move(egne));
}

void CEgneSkrivninger::FoerSkrivning(void* egne, sqlite3* db, int op, const char*,
                                     const char* tabel, long long id, long long nytId)
{
    auto& self = *static_cast<CEgneSkrivninger*>(egne);
    if (tabel == nullptr || self.m_fulgte.find(std::string_view(tabel)) == self.m_fulgte.end())
        return;
    const Aftryk foer =
        op == SQLITE_INSERT ? Aftryk() : Aftryk(AftrykAf(Felter(db, &sqlite3_preupdate_old)));
    const Aftryk efter =
        op == SQLITE_DELETE ? Aftryk() : Aftryk(AftrykAf(Felter(db, &sqlite3_preupdate_new)));
    if (op == SQLITE_UPDATE && nytId != id)
    {
        // A new row id: the row left one id and came to another.
        self.m_loebende.push_back({tabel, id, foer, std::nullopt});
        self.m_loebende.push_back({tabel, nytId, std::nullopt, efter});
        return;
    }
    self.m_loebende.push_back({tabel, id, foer, efter});
}

int CEgneSkrivninger::Begaaet(void* egne)
{
    auto& self = *static_cast<CEgneSkrivninger*>(egne);
    // Each row from the state the transaction found to the state it leaves.
    std::map<Noegle, Overgang> samlet;
    for (Skrivning& s : self.m_loebende)
    {
        const auto [plads, ny] =
            samlet.try_emplace({std::move(s.tabel), s.id}, Overgang{s.foer, s.efter});
        if (!ny)
            plads->second.efter = s.efter;
    }
    self.m_loebende.clear();
    for (auto& [noegle, overgang] : samlet)
    {
        if (overgang.foer == overgang.efter)
            continue;
        std::deque<Overgang>& overgange = self.m_begaaede[noegle];
        overgange.push_back(overgang);
        if (overgange.size() > kOvergangePrRaekke)
            overgange.pop_front();
    }
    return 0;
}

void CEgneSkrivninger::RulletTilbage(void* egne)
{
    // The whole transaction: the savepoints in it are undone with it.
    static_cast<CEgneSkrivninger*>(egne)->m_loebende.clear();
}

} // namespace platform::db
