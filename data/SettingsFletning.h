#pragma once

#include <optional>
#include <string>
#include <vector>

class CFirmaSettings;
class CSettings;

/// Merging the settings of copies of the program that share one "settings.dat".
namespace settingsfletning
{

/// A department or staff group this copy added under a number that another copy gave a
/// different one meanwhile: it is kept under a free number.
struct Omnummerering
{
    std::string seNr;
    bool afdeling = true;
    int fra = 0;
    int til = 0;
};

struct Resultat
{
    std::string bytes;
    std::vector<Omnummerering> omnummereret;
};

/// True when the company entry holds nothing but its SE number, as start-up adds one for a
/// company of the database the settings do not know yet.
bool ErPladsholder(const CFirmaSettings& firma);

/// What this copy changed since it last read or wrote the file (base to ours, each a
/// stored "settings.dat"), applied to the file as it is now (disk): per company entry and
/// its departments, staff groups and account mappings, per export and import format, and
/// per setting. What this copy left alone keeps the file's value; where both changed the
/// same thing, this copy's change wins, but for a department or staff group both added
/// under one number, and for a company entry with content that another copy wrote since:
/// this copy's removal of it or placeholder for it (ErPladsholder) gives way. The bytes to
/// write, or nullopt when one of the three cannot be read.
std::optional<Resultat> Flet(const std::string& disk, const std::string& base,
                             const std::string& ours);

/// Gives the renumbered departments and staff groups their new numbers in settings.
void Omnummerer(CSettings& settings, const std::vector<Omnummerering>& omnummereret);

} // namespace settingsfletning
