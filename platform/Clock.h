#pragma once

#include "platform/DateTime.h"

#include <optional>

namespace platform::clock
{

/// The current date and time: the system clock, or the time tests have set.
CDateTime Now();
/// Today at midnight.
CDateTime Today();

/// Fixes the clock at a time (tests); Reset() returns to the system clock.
void Set(const CDateTime& now);
void Reset();

} // namespace platform::clock
