#pragma once

/// Loads wxWidgets' own Danish texts (catalog "wxstd-3.2": stock buttons, message boxes,
/// print preview, file dialogs) whatever the user's locale. The C library's locale is
/// left alone: numbers stay "C", and dates come from the program's own formatter.
/// True when the catalog was found.
bool InstallDanishTexts();
