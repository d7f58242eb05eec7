#pragma once

#include "data/CBeloebFormat.h"
#include "holiday/CFerieVaerktoej.h"

#include <memory>
#include <string>
#include <vector>

class CLoenDatabase;
class CMedarbejdereExtraTabel;
class CMedarbejdereTabel;
class CSettings;
class CUdskrift;

/// One salaried employee's gross holiday pay in the freeze year.
struct CFerie9999Linje
{
    std::string medarbnr;
    std::string cpr_nr;
    std::string navn;
    double maaned = 0.0;
    double aar = 0.0;
};

/// The freeze-year report: the gross holiday pay of each salaried employee in one month of
/// the freeze year (September 2019 to August 2020) and in the whole year.
class CFerie9999Rapport
{
public:
    CFerie9999Rapport(CLoenDatabase* database, const CSettings& settings);
    ~CFerie9999Rapport();

    /// The twelve months of the freeze year as the month box shows them.
    static std::vector<std::string> Maaneder();
    /// The entry of the date's month, limited to the freeze year.
    static int MaanedIndex(const platform::CDateTime& date);

    /// Reads the rows for month entry index (-1: September 2019).
    void Collect(const std::string& seNr, int index);
    const std::vector<CFerie9999Linje>& Linjer() const { return m_linjer; }
    void Draw(CUdskrift& writer, int& page, int toOutput);

private:
    std::unique_ptr<CMedarbejdereTabel> m_medarbejdere;
    std::unique_ptr<CMedarbejdereExtraTabel> m_extra;
    const CSettings& m_settings;
    CFerieVaerktoej m_vaerktoej;
    CBeloebFormat m_format;
    int m_aar = 2019;
    int m_maaned = 9;
    std::vector<CFerie9999Linje> m_linjer;
};
