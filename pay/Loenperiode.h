#pragma once

#include "platform/DateTime.h"

#include <string>

/// Start, end and disposition date of a pay period; a date 0 means none.
struct Loenperiode
{
    platform::CDateTime start;
    platform::CDateTime slut;
    platform::CDateTime disp;

    /// True when one of the three dates is 0.
    bool HasZero() const
    {
        return start.GetOleDate() == 0.0 || slut.GetOleDate() == 0.0
               || disp.GetOleDate() == 0.0;
    }
    /// True when all three dates are 0.
    bool IsEmpty() const
    {
        return start.GetOleDate() == 0.0 && slut.GetOleDate() == 0.0
               && disp.GetOleDate() == 0.0;
    }
    bool operator==(const Loenperiode& other) const
    {
        return start == other.start && slut == other.slut && disp == other.disp;
    }
};

/// An employee's newest periods as a screen read them, for a command on them: the current
/// row's dates (all 0 between periods) and the end date of the newest closed period (0 when
/// there is none).
struct VistePerioder
{
    Loenperiode aktuel;
    platform::CDateTime forrigeSlut{0.0};
};
