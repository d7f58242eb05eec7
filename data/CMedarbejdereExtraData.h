#pragma once

#include "platform/DateTime.h"

#include <string>

class CMedarbejderData;

/// The extra values of one employee's pay period: one row of "MedarbejdereExtra".
class CMedarbejdereExtraData
{
public:
    /// The holiday-pay scheme code of a new record: the public holiday-pay fund.
    static constexpr const char* kStandardUdbetaler = "33088566";

    CMedarbejdereExtraData();

    /// Every member except the three dates back to its default.
    void Clear();
    /// Clear, then keys and dates from the employee record; "egen" payer when the
    /// employee has holiday cards. nyeste stays true.
    void SetFromMedarbejder(const CMedarbejderData& medarbejder);
    void Copy(const CMedarbejdereExtraData& other) { *this = other; }
    /// Exact comparison of all fourteen members.
    bool IsEqual(const CMedarbejdereExtraData& other) const;

    std::string cpr_nr;
    std::string se_nr;
    bool nyeste = true;
    platform::CDateTime startdato;
    platform::CDateTime slutdato;
    platform::CDateTime dispdato;
    std::string feriepengeUdbetaler;
    int mailFormat = 0;
    std::string mailKodeord;
    bool ingenForholdTimerLoen = false;
    double betalteFerieDage = 0.0;
    std::string tin;
    int storeBededag = 0;
    double stBedGrundlag = 0.0;
};
