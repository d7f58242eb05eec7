#pragma once

#include "platform/DateTime.h"

#include <string>
#include <vector>

/// One row of "Ferieregnskab": holiday pay and days of one employee, company and accrual
/// year. For old-act years and the freeze year later rows record write-downs and the
/// newest row holds the year's current figures.
struct CFerieregnskabData
{
    std::string cpr_nr;
    std::string se_nr;
    int aar = 0;
    int id = 0;
    double godtg = 0.0;
    double dage = 0.0;
    std::string memo;
    platform::CDateTime tid;
    /// True: godtg is gross holiday pay (before tax); false: net.
    bool brutto = false;
};

/// One row of "Ferienedskriv": holiday of a new-act year taken or paid out (positive
/// godtg and dage reduce the balance), with the pay period and pay line that pay it out.
struct CFerienedskrivData : CFerieregnskabData
{
    /// End of the pay period that pays the write-down out; the zero date when unpaid.
    platform::CDateTime slutdato;
    /// id of the addition/deduction line that pays it out; 0 when none.
    int tfid = 0;
};

/// One balance line of an employee's pay period for one open accrual year; one row of
/// "GemtFerieregnskab". For new-act years godtg/dage are what was earned and the saldo
/// members what is left after the write-downs; for other years the saldo members are 0.
struct CFerieSaldoLinje
{
    std::string cprnr;
    std::string senr;
    platform::CDateTime slutdato;
    int aar = 0;
    double godtg = 0.0;
    double dage = 0.0;
    bool brutto = false;
    double saldo_godtg = 0.0;
    double saldo_dage = 0.0;
};

using CFerieregnskabArray = std::vector<CFerieregnskabData>;
using CFerienedskrivArray = std::vector<CFerienedskrivData>;
using CFerieSaldoArray = std::vector<CFerieSaldoLinje>;
