#pragma once

#include <string>

/// Loads wxWidgets' own Danish texts (catalog "wxstd-3.2": stock buttons, message boxes,
/// print preview, file dialogs) whatever the user's locale, and sets the C library's
/// messages category (UseDanishMessages), which GTK's own texts follow. Numbers stay "C",
/// and dates come from the program's own formatter. True when the catalog was found.
bool InstallDanishTexts();

/// Sets LC_MESSAGES from the environment, or to Danish when the environment names no
/// language (unset, "C", "POSIX", "C.UTF-8"); no other category changes. Returns the
/// messages locale in force afterwards.
std::string UseDanishMessages();
