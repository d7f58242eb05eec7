#pragma once

#include "platform/DateTime.h"

#include <string>
#include <vector>

class CLoenDatabase;

/// The pay periods a report takes in: the pay rows of the report's companies that fall
/// in its period by its date basis, grouped by their three dates.
class CMedtagneLoenperioder
{
public:
    struct Gruppe
    {
        platform::CDateTime start;
        platform::CDateTime slut;
        platform::CDateTime disp;
        int antal = 0;
        double aIndkomst = 0.0;
        std::vector<std::string> seNumre;
    };

    /// Reads everything for report id.
    CMedtagneLoenperioder(CLoenDatabase* database, int id);

    /// Ordered by disposition date, end date, start date.
    const std::vector<Gruppe>& GetGrupper() const { return m_grupper; }
    double GetAIndkomstIalt() const { return m_aIndkomst; }
    int GetAntalIalt() const { return m_antal; }

private:
    std::vector<Gruppe> m_grupper;
    double m_aIndkomst = 0.0;
    int m_antal = 0;
};
