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

/// The stored "settings.dat" bytes read into settings; false when they cannot be read.
bool Laes(const std::string& bytes, CSettings& settings);

/// A department or staff group is known by its number and its name: the name another copy
/// gave the department (afdeling) or staff group under nr since this copy last read or
/// wrote the file, where disk and base are the company's entry in the file now and as this
/// copy last read or wrote it (null: none). nullopt when the file holds no entry under nr,
/// or the one this copy knew. A delete or rename of this copy's never goes over such an
/// entry: Flet keeps the other's, with its department's account mappings.
std::optional<std::string> AndetNavn(const CFirmaSettings* disk, const CFirmaSettings* base,
                                     bool afdeling, int nr);

/// A delete (her: nullopt) or rename of this copy's of the department or staff group nr,
/// read as laest, that another copy has since given the name andet under nr.
struct Afvisning
{
    int nr = 0;
    std::string laest;
    std::optional<std::string> her;
    std::string andet;
};

/// The deletes and renames of ours (this copy's entry of a company) that Flet does not make
/// over the file (disk) for the departments (afdeling) or staff groups; base is the entry as
/// this copy last read or wrote it (null: none, so that nothing was read).
std::vector<Afvisning> Afvisninger(const CFirmaSettings* disk, const CFirmaSettings* base,
                                   const CFirmaSettings& ours, bool afdeling);

/// Takes the company's departments, staff groups and department account mappings as disk
/// has them into ours and into base (ours as last read or written), so that they count as
/// read; nothing when ours holds a change of them that base lacks. True when taken.
bool TagGrupper(const CSettings& disk, CSettings& base, CSettings& ours, const std::string& seNr);

} // namespace settingsfletning
