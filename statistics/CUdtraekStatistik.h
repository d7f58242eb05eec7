#pragma once

#include "statistics/CStatTabeller.h"

#include "platform/db/Stand.h"

#include <string>
#include <vector>

class CLoenDatabase;

/// One source offered for a field's extract.
struct CUdtraekKilde
{
    int type = CStatudtrData::kTillaeg;
    std::string tekst;
    bool valgt = false;
    bool beloeb = true;
    int taeldefid = -1;

    /// The line shown: the fixed sources' text alone, the others with their kind.
    std::string Linje() const;
};

/// The rules of the extract dialog: the sources of one field for the employee's own
/// extract and for the run-wide extract, the stored choices and storing new ones.
class CUdtraekStatistik
{
public:
    CUdtraekStatistik(CLoenDatabase* database, const CStatinfoData& run, std::string cprNr,
                      int felt);

    /// Builds both lists and marks the stored choices; the run-wide list is the one to
    /// show when the employee has no own rows of the field.
    void Load();
    std::vector<CUdtraekKilde>& Egen() { return m_egen; }
    std::vector<CUdtraekKilde>& Firma() { return m_firma; }
    /// True when the run-wide list is shown (the check box "Brug udtræk til alle").
    bool BrugTilAlle() const { return m_brugTilAlle; }
    void SetBrugTilAlle(bool alle) { m_brugTilAlle = alle; }
    std::vector<CUdtraekKilde>& Shown() { return m_brugTilAlle ? m_firma : m_egen; }

    /// Stores the choices of the shown list: taking the run-wide scope drops the employee's
    /// own rows of the field; the sources the user unticked since Load lose their rows, the
    /// ones ticked get one; other rows, another workstation's too, stay. In one
    /// transaction: a write that fails is told once and nothing is changed; false then.
    [[nodiscard]] bool Store();

private:
    [[nodiscard]] bool StoreRows();
    std::vector<CStatudtrData> ReadRows(const std::string& cprNr);

    CLoenDatabase* m_database;
    CStatinfoData m_run;
    std::string m_cprNr;
    int m_felt;
    CStatudtrTabel m_statudtr;
    std::vector<CUdtraekKilde> m_egen;
    std::vector<CUdtraekKilde> m_firma;
    bool m_brugTilAlle = true;
    /// The scope and the stored choices of both scopes as Load read them: what the user's
    /// ticks are measured from.
    bool m_laestBrugTilAlle = true;
    std::vector<CStatudtrData> m_laestEgen;
    std::vector<CStatudtrData> m_laestFirma;
    /// Where the count of changes stood when the choices were read.
    platform::db::Stand m_blik;
};
