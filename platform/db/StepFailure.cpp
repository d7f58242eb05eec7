/*
 * Stands between the database layer and sqlite3_step, so that chosen steps can return an error
 * code without reaching the engine. PlanStepFailure stores one plan for the whole process and
 * zeroes its counters; Step compares each statement with that plan and returns the planned code or
 * runs the real step.
 */
#include "platform/db/StepFailure.h"

#include <sqlite3.h>
#include <strings.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <mutex>

namespace platform::db
{
namespace
{
// Lets Step pass without the mutex while nothing is planned. The plan may be withdrawn before the
// lock is taken, so Step tests g_failure again under it.
std::atomic<bool> g_planned{false};
std::mutex g_mutex;
std::optional<StepFailure> g_failure;
int g_matched = 0;
int g_failed = 0;

std::string Lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool Matches(sqlite3_stmt* stmt, const StepFailure& failure)
{
    const char* sql = sqlite3_sql(stmt);
    // BEGIN IMMEDIATE counts as writing to the engine; a change's first write is a statement.
    if (failure.writesOnly
        && (sqlite3_stmt_readonly(stmt) || (sql && strncasecmp(sql, "begin", 5) == 0)))
        return false;
    if (!sql || Lower(sql).find(Lower(failure.sqlPart)) == std::string::npos)
        return false;
    if (failure.boundValue.empty())
        return true;
    // The engine writes each bound text into the SQL as a quoted literal.
    char* expanded = sqlite3_expanded_sql(stmt);
    const bool found = expanded && std::string(expanded).find("'" + failure.boundValue + "'")
                                       != std::string::npos;
    sqlite3_free(expanded);
    return found;
}
} // namespace

void PlanStepFailure(std::optional<StepFailure> failure)
{
    std::lock_guard lock(g_mutex);
    g_failure = std::move(failure);
    g_matched = 0;
    g_failed = 0;
    g_planned = g_failure.has_value();
}

int FailedSteps()
{
    std::lock_guard lock(g_mutex);
    return g_failed;
}

int Step(sqlite3_stmt* stmt)
{
    if (g_planned.load(std::memory_order_relaxed))
    {
        std::lock_guard lock(g_mutex);
        if (g_failure && Matches(stmt, *g_failure))
        {
            ++g_matched;
            // With nth 2 and times 3, matches 2, 3 and 4 fail and the fifth reaches the engine.
            if (g_matched >= g_failure->nth
                && (g_failure->times == 0 || g_matched < g_failure->nth + g_failure->times))
            {
                ++g_failed;
                return g_failure->sqliteCode;
            }
        }
    }
    return sqlite3_step(stmt);
}

} // namespace platform::db
