#pragma once

#include "platform/DateTime.h"

#include <memory>
#include <string>
#include <vector>

/// What the income report reads of holiday pay: the open accrual years, the holiday pay
/// saved per year and the holiday write-downs paid out. The holiday subsystem installs
/// its ledger at start-up; without one no holiday pay is found.
class IFerieKilde
{
public:
    struct Saldo
    {
        double godtg = 0.0;
        double dage = 0.0;
        bool brutto = false;
    };

    virtual ~IFerieKilde() = default;
    /// Accrual years whose holiday is open at the date, ascending; 9999 after 2019.
    virtual std::vector<int> ListAabneOptjeningsaar(const platform::CDateTime& dato) = 0;
    /// The employee's holiday pay of one accrual year: the newest ledger row up to 2019
    /// and for 9999, the balance from 2020.
    virtual Saldo GetSaldo(const std::string& seNr, const std::string& cprNr, int aar) = 0;
    /// Sum of the before-tax additions that holiday write-downs made in the pay period.
    virtual double SumFerieudbetalinger(const std::string& seNr, const std::string& cprNr,
                                        const platform::CDateTime& slutdato) = 0;
};

namespace taxreport
{
/// Installs the holiday source the income report uses; nullptr removes it.
void SetFerieKilde(std::shared_ptr<IFerieKilde> kilde);
std::shared_ptr<IFerieKilde> GetFerieKilde();
/// Label of an accrual year: "%d" to 2018, "2019 (1.1-31.8)", "9999 (1.9.19-31.8.20)",
/// and "%d (1.9.%d-31.8.%d)" with two-digit years from 2020.
std::string FormatOptjeningsaar(int aar);
} // namespace taxreport
