#pragma once

#include "employees/CTillaegFradragData.h"

#include "platform/DateTime.h"
#include "platform/db/CVariant.h"

#include <memory>
#include <string>
#include <vector>

class CLoenDatabase;

/// The addition/deduction lines of a set of employee periods, read with one statement and
/// found by binary search on CPR number and period end. When the bulk statement fails,
/// each Seek reads the period's lines from the table instead.
class CTFCache
{
public:
    /// An empty, not loaded cache; Load fills it.
    CTFCache();
    /// Load(database, query, params, onlyNewest).
    CTFCache(CLoenDatabase* database, const std::string& query,
             const platform::db::Params& params, bool onlyNewest);
    ~CTFCache();
    CTFCache(const CTFCache&) = delete;
    CTFCache& operator=(const CTFCache&) = delete;

    /// Replaces the contents by the lines of the "Medarbejdere" rows that query selects
    /// (a complete statement whose "?" take params; the rows of one company). onlyNewest
    /// keeps the lines of the current rows only.
    void Load(CLoenDatabase* database, const std::string& query,
              const platform::db::Params& params, bool onlyNewest);
    /// True when the employee has lines in the period ending slutdato (0: the open
    /// period); GetFirst() to GetLast() is then the run, in kode and id order.
    bool Seek(const std::string& seNr, const std::string& cprNr,
              const platform::CDateTime& slutdato);

    bool IsLoaded() const { return m_loaded; }
    /// Array index of the run's first line; -1 when the last Seek found nothing.
    int GetFirst() const { return m_first; }
    /// Array index of the run's last line; -1 when the last Seek found nothing.
    int GetLast() const { return m_last; }
    int GetSize() const { return static_cast<int>(m_lines.size()); }
    const CTillaegFradragData& GetAt(int index) const { return *m_lines.at(index); }
    /// Copies of the lines of the run found by the last Seek.
    std::vector<CTillaegFradragData> GetRun() const;

private:
    bool SeekLoaded(const std::string& cprNr, double slutdato);
    bool SeekFallback(const std::string& seNr, const std::string& cprNr,
                      const platform::CDateTime& slutdato);
    void Append(std::unique_ptr<CTillaegFradragData> line);

    std::vector<std::unique_ptr<CTillaegFradragData>> m_lines;
    int m_first = -1;
    int m_last = -1;
    std::string m_keyCprNr;
    double m_keySlutdato = 0.0;
    bool m_loaded = false;
    CLoenDatabase* m_database = nullptr;
};
