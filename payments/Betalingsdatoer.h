#pragma once

#include "platform/DateTime.h"

#include <string>
#include <vector>

/// A payment as a file dates it: who receives it ("cpr  navn") and the date it carries.
struct DateretBetaling
{
    std::string hvem;
    platform::CDateTime dato;
};

/// Asks, before a payment file is written, whether payments dated before today go into it
/// with those dates, naming each employee and date once. True when none is dated before
/// today or the user answers "Ja"; "Nej" is the default.
[[nodiscard]] bool GodkendPasseredeDatoer(const std::vector<DateretBetaling>& betalinger,
                                          const platform::CDateTime& idag);
