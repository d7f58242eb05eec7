/*
 * Supplies the local time in whole seconds, or the time held in g_fixed from Set until Reset.
 */
#include "platform/Clock.h"

#include <ctime>

namespace platform::clock
{

namespace
{
std::optional<CDateTime> g_fixed;
}

CDateTime Now()
{
    if (g_fixed)
        return *g_fixed;
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    // The C library counts years from 1900 and months from 0.
    return CDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                     local.tm_min, local.tm_sec);
}

CDateTime Today()
{
    return Now().DateOnly();
}

void Set(const CDateTime& now)
{
    g_fixed = now;
}

void Reset()
{
    g_fixed.reset();
}

} // namespace platform::clock
