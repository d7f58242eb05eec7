#pragma once

#include "platform/DateTime.h"

#include <string>

/// A date as every screen shows it: "dd-mm-yyyy", whatever the user's locale.
/// A date 0 (not set) or an invalid date gives the empty text.
std::string SkaermDato(const platform::CDateTime& date);
