#pragma once

#include "statistics/CStatTabeller.h"

#include <string>
#include <vector>

class CLoenDatabase;

/// The rules of the statistics runs dialog: the company's runs, a new run with its default
/// extract definitions, deleting a run and storing the run being edited.
class CStatistikListe
{
public:
    CStatistikListe(CLoenDatabase* database, std::string seNr);

    /// "Struktur-statistik 2024" or "Konjunktur-statistik 2024 3. kvartal".
    static std::string GetRunText(const CStatinfoData& run);

    /// The company's runs, newest first.
    const std::vector<CStatinfoData>& Runs() const { return m_runs; }
    void LoadRuns();

    /// Adds a Struktur-statistik of the previous year with the default extract definitions
    /// and puts it first; its index (0), or -1 when it could not be stored.
    int NewRun();
    /// Writes the run at the index (its remark, receiver, type, year, quarter, basis).
    bool StoreRun(int index, const CStatinfoData& run);
    /// Asks "Slet ...?" and, when the run has values, asks again; then deletes the run
    /// with everything on it. True when it was deleted.
    bool AskAndDeleteRun(int index);

private:
    void AddDefaultExtracts(const CStatinfoData& run);

    CLoenDatabase* m_database;
    std::string m_seNr;
    CStatinfoTabel m_statinfo;
    std::vector<CStatinfoData> m_runs;
};
