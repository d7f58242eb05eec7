#pragma once

#include "platform/DateTime.h"

#include <string>

/// One transfer of the pay-transfer view: net pay to an employee or a pension amount to a
/// pension company.
struct CBankLinje
{
    enum class Slags
    {
        Loen = 0,
        Pension = 1
    };

    Slags slags = Slags::Loen;
    std::string navn;
    std::string cprNr;
    /// Receiving registration and account number as stored.
    std::string regNr;
    std::string konto;
    /// The bank day before the disposition date: the date every bank file carries.
    platform::CDateTime overfoersel;
    /// The pay row's disposition date: the date the letter shows.
    platform::CDateTime disp;
    double beloeb = 0.0;
};
