#pragma once

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport
{

/// Runs punkt once on the connection's thread, at the first statement whose text (in
/// capitals) hvor accepts: as it starts, or with efter once it has run. A test kills the
/// program there, or lets another program act, at a step of a change.
class CSqlTrin
{
public:
    using Hvor = std::function<bool(const std::string& sql)>;

    CSqlTrin(sqlite3* handle, Hvor hvor, bool efter, std::function<void()> punkt)
        : m_handle(handle), m_hvor(std::move(hvor)), m_punkt(std::move(punkt))
    {
        sqlite3_trace_v2(handle, efter ? SQLITE_TRACE_PROFILE : SQLITE_TRACE_STMT, &Trace, this);
    }
    ~CSqlTrin() { sqlite3_trace_v2(m_handle, 0, nullptr, nullptr); }
    CSqlTrin(const CSqlTrin&) = delete;
    CSqlTrin& operator=(const CSqlTrin&) = delete;

    /// The first statement that holds each of dele.
    static Hvor Med(std::vector<std::string> dele)
    {
        return [dele = std::move(dele)](const std::string& sql) {
            return std::all_of(dele.begin(), dele.end(), [&sql](const std::string& del) {
                return sql.find(del) != std::string::npos;
            });
        };
    }

    bool Koert() const { return m_koert; }

private:
    static int Trace(unsigned, void* self, void* stmt, void*)
    {
        auto* t = static_cast<CSqlTrin*>(self);
        const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(stmt));
        if (t->m_koert || sql == nullptr)
            return 0;
        std::string tekst(sql);
        std::transform(tekst.begin(), tekst.end(), tekst.begin(), ::toupper);
        if (t->m_hvor(tekst))
        {
            t->m_koert = true;
            t->m_punkt();
        }
        return 0;
    }

    sqlite3* m_handle;
    Hvor m_hvor;
    std::function<void()> m_punkt;
    bool m_koert = false;
};

} // namespace testsupport
