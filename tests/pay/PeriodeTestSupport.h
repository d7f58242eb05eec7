#pragma once

#include "common/StandardSettings.h"
#include "data/CMedarbejderData.h"
#include "data/MedarbejdereTestSupport.h"
#include "pay/Loenperiode.h"

#include "platform/DateTime.h"

#include <string>
#include <vector>

namespace testsupport
{

/// A database with the real pay calculation installed, and employees stored in it.
class PeriodeTest : public DatabaseTest
{
protected:
    PeriodeTest();
    ~PeriodeTest() override;

    /// A current monthly employee of company kSeA, salaried with a fixed pay, with the
    /// period given (zero dates for none).
    CMedarbejderData Medarbejder(const std::string& cprNr, const Loenperiode& periode,
                                 int afloenPeriode = 0);
    void Gem(const CMedarbejderData& m, bool addNew = true);
    /// Stores, for each number, Medarbejder(cprNr, periode) and a tax card from its start.
    void GemMedSkattekort(const std::vector<std::string>& cprNumre, const Loenperiode& periode);
    /// Stores a tax card of the employee of company kSeA valid from the date.
    void Skattekort(const std::string& cprNr, const platform::CDateTime& fra);
    /// The employee's periods as the pay view's period list shows them, on db (the
    /// fixture's own by default).
    VistePerioder Viste(const std::string& cprNr, CLoenDatabase* db = nullptr);
    /// Creates a plain table with these column definitions ("cpr_nr text, ...").
    void LavTabel(const std::string& name, const std::string& columns);

    CStandardSettings m_settings;
};

inline Loenperiode Periode(int y1, int m1, int d1, int y2, int m2, int d2)
{
    return {platform::CDateTime(y1, m1, d1), platform::CDateTime(y2, m2, d2),
            platform::CDateTime(y2, m2, d2)};
}

inline std::string Vis(const platform::CDateTime& d)
{
    return d.Format("%d-%m-%Y");
}

} // namespace testsupport
