#pragma once

#include "platform/DateTime.h"

#include <memory>
#include <string>
#include <vector>

/// What the income report reads of holiday pay: the open accrual years, the holiday pay
/// saved per year and the holiday write-downs paid out. The holiday subsystem installs
/// its ledger at start-up; without one no holiday pay is found. A read error is thrown
/// (CDaoException): the report then makes no file.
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

class CLoenDatabase;

/// The holiday ledger of the program as the income report's holiday source.
class CFerieregnskabKilde : public IFerieKilde
{
public:
    explicit CFerieregnskabKilde(CLoenDatabase* database) : m_database(database) {}
    std::vector<int> ListAabneOptjeningsaar(const platform::CDateTime& dato) override;
    Saldo GetSaldo(const std::string& seNr, const std::string& cprNr, int aar) override;
    double SumFerieudbetalinger(const std::string& seNr, const std::string& cprNr,
                                const platform::CDateTime& slutdato) override;

private:
    CLoenDatabase* m_database;
};

namespace taxreport
{
/// Installs another holiday source for the income report (tests); nullptr returns to the
/// holiday ledger.
void SetFerieKilde(std::shared_ptr<IFerieKilde> kilde);
/// The installed source, or the holiday ledger on the database.
std::shared_ptr<IFerieKilde> GetFerieKilde(CLoenDatabase* database);
} // namespace taxreport
