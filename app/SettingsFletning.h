#pragma once

#include <optional>
#include <string>

/// Merging the settings of copies of the program that share one "settings.dat".
namespace settingsfletning
{

/// What this copy changed since it last read or wrote the file (base to ours, each a
/// stored "settings.dat"), applied to the file as it is now (disk): per company entry and
/// its departments, staff groups and account mappings, per export and import format, and
/// per setting. What this copy left alone keeps the file's value. The bytes to write, or
/// nullopt when one of the three cannot be read.
std::optional<std::string> Flet(const std::string& disk, const std::string& base,
                                const std::string& ours);

} // namespace settingsfletning
