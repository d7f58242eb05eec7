#pragma once

#include "platform/DateTime.h"

#include <string>

/// One tax card of an employee, valid from its date until the next card's date.
/// Types: -1 unknown, 0 "Intet skattekort", 1 "Brutto skattekort", 2 "Hovedkort",
/// 3 "Frikort", 4 "Bikort".
class CSkattekortData
{
public:
    std::string cpr_nr;
    std::string se_nr;
    /// The date from which the card applies, at midnight.
    platform::CDateTime dato;
    int type = -1;
    /// Withholding percentage.
    double traekpct = 0.0;
    /// Remaining free-card amount, written down as it is used.
    double frikort = 0.0;
    double dag = 0.0;
    double uge = 0.0;
    double _14dag = 0.0;
    double md = 0.0;
    /// The tax authority's serial number of the card; 0 for cards made by hand.
    double lbnr = 0.0;

    void Assign(const CSkattekortData& other) { *this = other; }
    /// Every member exactly equal: texts byte for byte, numbers without tolerance.
    bool Equals(const CSkattekortData& other) const;
};
