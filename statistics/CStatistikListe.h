#pragma once

#include "statistics/CStatTabeller.h"

#include <map>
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

    /// Adds a Struktur-statistik of the previous year with the default extract definitions,
    /// in one transaction, and puts it first; its index (0), or -1 when nothing was stored
    /// (told, with the cause).
    int NewRun();
    /// Reads the run at the index again as it is stored now: what the screen shows, and what
    /// StoreRun measures the user's changes from. False when it is gone or cannot be read.
    bool LoadRun(int index, CStatinfoData& run);
    /// Writes what the user changed in the run at the index (rettet) since LoadRun over the
    /// run as it now stands; what another workstation stored meanwhile is kept. Type, year
    /// and quarter are one value. False when nothing was stored (told once, with the cause):
    /// the run is gone (the list is read again), the type, year and quarter were changed
    /// elsewhere too, or the write failed. rettet is then the run as stored (or as it was
    /// read, when it could not be read).
    [[nodiscard]] bool StoreRun(int index, CStatinfoData& rettet);
    /// Asks "Slet ...?" and, when the run has values, asks again; then deletes the run
    /// with everything on it, when it is still the very run shown. True when it was deleted;
    /// laestIgen, when given, says that the list was read again (the run was gone or changed
    /// elsewhere, told).
    bool AskAndDeleteRun(int index, bool* laestIgen = nullptr);

private:
    /// Writes the default extract definitions of the run; false when one could not be
    /// written or the lines they come from could not be read.
    bool AddDefaultExtracts(const CStatinfoData& run);

    CLoenDatabase* m_database;
    std::string m_seNr;
    CStatinfoTabel m_statinfo;
    std::vector<CStatinfoData> m_runs;
    /// The look each run of m_runs was read or stored under, by id: what StoreRun and the
    /// delete run under.
    std::map<int, platform::db::Stand> m_blikke;
    /// The look the list of runs was read under: what a new run is added under.
    platform::db::Stand m_blik;
};
