/*
 * Keeps two thread-local stacks in step, the names of the running changes and their looks, pushed
 * when a CAendring is made and popped when it ends. A write is told with its thread's whole stack
 * of names, while the look comes from one entry. The observer is shared by every thread and
 * guarded by a mutex.
 */
#include "platform/db/Aendring.h"

#include <atomic>
#include <limits>
#include <mutex>

namespace platform::db
{
namespace
{
thread_local std::vector<std::string> t_aendringer;
/// Each running change's look, kIngen where it gave none.
constexpr long long kIngen = std::numeric_limits<long long>::min();
thread_local std::vector<long long> t_blikke;

std::mutex g_mutex;
std::function<void(const Skrivning&)> g_iagttager;
// Mirrors whether g_iagttager is set, so a write with no observer takes no lock.
std::atomic<bool> g_har{false};

/// The source file as the list of changes names it: relative to the source tree.
std::string_view Kildefil(std::string_view fil)
{
    constexpr std::string_view rod = MV_SOURCE_ROOT "/";
    if (fil.starts_with(rod))
        return fil.substr(rod.size());
    // Strips leading steps one at a time: "../../platform/db/X.cpp" becomes "platform/db/X.cpp".
    while (fil.starts_with("../") || fil.starts_with("./"))
        fil.remove_prefix(fil.starts_with("./") ? 2 : 3);
    return fil;
}
} // namespace

void CAendring::Begynd(std::string_view funktion, const std::source_location& sted,
                       long long blik)
{
    t_aendringer.push_back(std::string(Kildefil(sted.file_name())) + " " + std::string(funktion));
    t_blikke.push_back(blik);
}

CAendring::CAendring(std::string_view funktion, const Stand& blik, std::source_location sted)
{
    Begynd(funktion, sted, blik.pos);
}

CAendring::CAendring(std::string_view funktion, UdenSkaerm, std::source_location sted)
{
    Begynd(funktion, sted, kIngen);
}

CAendring::CAendring(std::string_view funktion, Del, std::source_location sted)
{
    Begynd(funktion, sted, kIngen);
}

CAendring::~CAendring()
{
    // Pops the top entry unchecked, so changes must end in reverse order on the thread that began
    // them.
    t_aendringer.pop_back();
    t_blikke.pop_back();
}

long long AktueltBlik()
{
    // Innermost first, passing over kIngen: looks 40, kIngen give 40.
    for (auto b = t_blikke.rbegin(); b != t_blikke.rend(); ++b)
        if (*b != kIngen)
            return *b;
    return Stand::kVedSkrivning;
}

const std::vector<std::string>& AktuelleAendringer()
{
    return t_aendringer;
}

std::function<void(const Skrivning&)>
SetSkriveIagttager(std::function<void(const Skrivning&)> iagttager)
{
    std::lock_guard lock(g_mutex);
    std::swap(g_iagttager, iagttager);
    g_har = static_cast<bool>(g_iagttager);
    return iagttager;
}

bool HarSkriveIagttager()
{
    return g_har.load(std::memory_order_relaxed);
}

void FortaelSkrivning(std::string_view sql, std::string_view tabel, std::string_view art,
                      std::string_view fil)
{
    if (!HarSkriveIagttager())
        return;
    std::function<void(const Skrivning&)> iagttager;
    {
        // Only the copy is made under the lock, so the observer may itself call SetSkriveIagttager
        // without deadlock.
        std::lock_guard lock(g_mutex);
        iagttager = g_iagttager;
    }
    // Empty if the observer was removed after the flag was read.
    if (iagttager)
        iagttager(Skrivning{t_aendringer, sql, tabel, art, fil});
}

} // namespace platform::db
