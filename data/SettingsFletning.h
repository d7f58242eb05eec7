#pragma once

#include <optional>
#include <string>
#include <vector>

class CFirmaSettings;
class CSettings;

/// Merging the settings of copies of the program that share one "settings.dat".
namespace settingsfletning
{

struct Resultat
{
    std::string bytes;
};

/// True when the company entry holds nothing but its SE number, as start-up adds one for a
/// company of the database the settings do not know yet.
bool ErPladsholder(const CFirmaSettings& firma);

/// What this copy changed since it last read or wrote the file (base to ours, each a
/// stored "settings.dat"), applied to the file as it is now (disk): per company entry and
/// its departments, staff groups and account mappings, per export and import format, and
/// per setting. What this copy left alone keeps the file's value; where both changed the
/// same thing, this copy's change wins, but for a company entry with content that another
/// copy wrote since: this copy's removal of it or placeholder for it (ErPladsholder) gives
/// way. The bytes to write, or nullopt when one of the three cannot be read.
std::optional<Resultat> Flet(const std::string& disk, const std::string& base,
                             const std::string& ours);

/// The stored "settings.dat" bytes read into settings; false when they cannot be read.
bool Laes(const std::string& bytes, CSettings& settings);

} // namespace settingsfletning
