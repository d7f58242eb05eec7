#pragma once

#include "data/CBeloebFormat.h"
#include "holiday/CFerieVaerktoej.h"

#include <memory>
#include <string>
#include <vector>

class CLoenDatabase;
class CMedarbejdereTabel;
class CUdskrift;

/// One row of the holiday-pay report: an employee's days and holiday pay in one scheme
/// group (false FerieKonto, true holiday cards or another scheme).
struct CFeriepengeLinje
{
    std::string cpr_nr;
    std::string navn;
    double feriedage = 0.0;
    double feriepenge = 0.0;
    bool feriekort = false;
};

/// The holiday-pay report of a company: every employee's earned holiday days and holiday
/// pay in a quarter (FerieKonto) or a calendar year (own holiday cards), in two groups.
class CFeriepengeRapport
{
public:
    explicit CFeriepengeRapport(CLoenDatabase* database);
    ~CFeriepengeRapport();

    /// Reads the pay rows of the period; false when there is no holiday pay in it.
    bool Collect(const std::string& seNr, bool egenFeriekort, int aar, int kvartal);
    const std::vector<CFeriepengeLinje>& Linjer() const { return m_linjer; }
    /// Lays the report out (only page toOutput is drawn); nothing without the company.
    void Draw(CUdskrift& writer, int& page, int toOutput);

private:
    CLoenDatabase* m_database;
    std::unique_ptr<CMedarbejdereTabel> m_medarbejdere;
    CFerieVaerktoej m_vaerktoej;
    CBeloebFormat m_format;
    std::string m_seNr;
    bool m_egen = false;
    int m_aar = 0;
    int m_kvartal = 1;
    std::vector<CFeriepengeLinje> m_linjer;
};
