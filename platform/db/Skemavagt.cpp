#include "platform/db/Skemavagt.h"

#include "platform/db/CDaoDatabase.h"

#include <sqlite3.h>

#include <atomic>
#include <mutex>
#include <unordered_map>

namespace platform::db
{
namespace
{
/// The watch of every open connection, for the commit hook, which knows only the handle.
std::mutex& VagterLaas()
{
    static std::mutex laas;
    return laas;
}

std::unordered_map<sqlite3*, CSkemavagt*>& Vagter()
{
    static std::unordered_map<sqlite3*, CSkemavagt*> vagter;
    return vagter;
}

/// How many watches hold a change of the schema made outside the layer: most commits find
/// none and ask nothing more.
std::atomic<int> s_aendrede{0};
} // namespace

CSkemavagt::CSkemavagt(sqlite3* db) : m_db(db)
{
    const std::lock_guard laas(VagterLaas());
    Vagter()[db] = this;
}

CSkemavagt::~CSkemavagt()
{
    Saet(false);
    const std::lock_guard laas(VagterLaas());
    if (const auto i = Vagter().find(m_db); i != Vagter().end() && i->second == this)
        Vagter().erase(i);
}

void CSkemavagt::Saet(bool aendret) noexcept
{
    if (aendret != m_aendret)
        s_aendrede.fetch_add(aendret ? 1 : -1);
    m_aendret = aendret;
}

void CSkemavagt::LagetsTransaktion(bool koerer) noexcept
{
    m_lag = koerer;
    Saet(false);
}

void CSkemavagt::Forberedes() noexcept
{
    if (m_aendret && m_iTransaktion && sqlite3_get_autocommit(m_db))
        Saet(false);
}

void CSkemavagt::SkemaAendres() noexcept
{
    if (m_lag)
        return;
    // A statement committing alone keeps it until its commit.
    m_iTransaktion = !sqlite3_get_autocommit(m_db) && (m_iTransaktion || !m_aendret);
    Saet(true);
}

bool CSkemavagt::VedCommit() noexcept
{
    const bool udenfor = m_aendret && !m_lag;
    Saet(false);
    return udenfor;
}

bool SkemaAendretUdenforLaget(sqlite3* db) noexcept
{
    if (s_aendrede.load() == 0)
        return false;
    CSkemavagt* vagt = nullptr;
    {
        const std::lock_guard laas(VagterLaas());
        if (const auto i = Vagter().find(db); i != Vagter().end())
            vagt = i->second;
    }
    return vagt && vagt->VedCommit();
}

} // namespace platform::db
