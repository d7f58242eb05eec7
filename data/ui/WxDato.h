#pragma once

#include "platform/DateTime.h"

#include <wx/datetime.h>

/// A date of the program as a wx date (the time of day is dropped).
inline wxDateTime ToWx(const platform::CDateTime& date)
{
    return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(date.GetDay()),
                      static_cast<wxDateTime::Month>(date.GetMonth() - 1), date.GetYear());
}

/// A picker's wx date as the program's date at midnight; invalid for an invalid wx date.
inline platform::CDateTime FromWx(const wxDateTime& date)
{
    if (!date.IsValid())
        return platform::CDateTime::Invalid();
    return platform::CDateTime(date.GetYear(), static_cast<int>(date.GetMonth()) + 1,
                               date.GetDay());
}
