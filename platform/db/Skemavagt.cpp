#include "platform/db/Skemavagt.h"

#include <sqlite3.h>

#include <atomic>
#include <memory>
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

std::unordered_map<sqlite3*, std::unique_ptr<CSkemavagt>>& Vagter()
{
    static std::unordered_map<sqlite3*, std::unique_ptr<CSkemavagt>> vagter;
    return vagter;
}

/// How many watches hold a change of the schema made outside the layer: most commits find
/// none and ask nothing more.
std::atomic<int> s_aendrede{0};
} // namespace

CSkemavagt* CSkemavagt::Opret(sqlite3* db)
{
    auto vagt = std::make_unique<CSkemavagt>(db);
    CSkemavagt* const ny = vagt.get();
    const std::lock_guard laas(VagterLaas());
    Vagter()[db] = std::move(vagt);
    return ny;
}

CSkemavagt* CSkemavagt::Find(sqlite3* db)
{
    const std::lock_guard laas(VagterLaas());
    const auto i = Vagter().find(db);
    return i == Vagter().end() ? nullptr : i->second.get();
}

void CSkemavagt::Glem(sqlite3* db)
{
    std::unique_ptr<CSkemavagt> vagt;
    const std::lock_guard laas(VagterLaas());
    if (const auto i = Vagter().find(db); i != Vagter().end())
    {
        vagt = std::move(i->second);
        Vagter().erase(i);
    }
}

CSkemavagt::CSkemavagt(sqlite3* db) : m_db(db) {}

CSkemavagt::~CSkemavagt()
{
    Saet(false);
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
    CSkemavagt* const vagt = CSkemavagt::Find(db);
    return vagt && vagt->VedCommit();
}

} // namespace platform::db
