#pragma once

#include "platform/db/CDaoDatabase.h"

#include "data/Laesefejl.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class CLoenDatabase;

/// Failed writes whose cause is not the row being written: another copy of the program
/// holding the write lock, a full disk, a read-only file. A run over many employees stops
/// at the first of them instead of failing once per employee.
namespace skrivefejl
{

/// The cause of the database's last block (GetWriteBlock) in Danish, with what to do;
/// "" for None. A full disk is named by its folder: the database's, or the folder of
/// temporary files when that is the one that filled.
std::string Aarsag(const platform::db::CDaoDatabase& database);

/// The cause of every engine failure since the last Nulstil (ClearWriteBlock): Aarsag when
/// a block keeps every write out, else the engine's own words for its last failure
/// (laesefejl::Aarsag: a damaged file, a disk error...); "" when the engine has not failed
/// since.
std::string Fejlaarsag(const platform::db::CDaoDatabase& database);

/// What a write the last refused duplicate key was: the row a unique index keeps single
/// (a second current row of one employee) in Danish; "" for any other index.
std::string DubletAarsag(const platform::db::CDaoDatabase& database);

/// Why the database's last refused commit was refused: what another workstation changed
/// after the screen read it, by what the user calls it, with the employee or company.
std::string AfvisningsAarsag(const platform::db::CDaoDatabase& database);

/// The full-disk cause of a failed write of the database at dbPath, naming the folder.
std::string FuldDisk(const std::string& dbPath);

/// A change of the database, for telling its failure with the cause. Made before the
/// change: outside a transaction it forgets the last block, which belongs to an earlier
/// write.
class CSkrivning
{
public:
    explicit CSkrivning(platform::db::CDaoDatabase& database);

    /// fejl, and after an empty line the cause when the engine failed since this was made:
    /// what keeps every write out (Aarsag: a full disk, a disk error, a lock, a read-only
    /// file), else the engine's own words for the failure (laesefejl::Aarsag), or a unique
    /// index's refusal it names (DubletAarsag). fejl alone when the engine did not fail (the
    /// change was refused for a reason of its own).
    std::string Tekst(const std::string& fejl) const;
    /// That cause alone; "" when the engine did not fail.
    std::string Aarsag() const;
    /// Whether a commit since this was made was refused because another workstation wrote
    /// one of its rows after the change's look.
    bool Afvist() const;

private:
    const platform::db::CDaoDatabase& m_database;
    laesefejl::CFejlTaeller m_fejl;
    unsigned long m_dubletter;
    unsigned long m_afvisninger;
};

/// "Tabellen <tabel> kunne ikke skrives.", and after an empty line aarsag when not "".
std::string TabelTekst(const std::string& tabel, const std::string& aarsag);
/// The same with the cause of the failed change, as CSkrivning::Tekst.
std::string TabelTekst(const CSkrivning& skrivning, const std::string& tabel);

/// Room a written file needs beyond its own bytes (the file system's blocks for it).
inline constexpr std::uintmax_t kMargin = 64 * 1024;

/// Why a file of bytes bytes cannot be written at file, in Danish: its folder is missing,
/// may not be written, lies on a read-only drive, or its disk is full; "" when none of
/// these holds.
std::string FilAarsag(const std::filesystem::path& file, std::uintmax_t bytes);

/// As FilAarsag for a file whose folders are still to be made: asked of the nearest folder
/// on its path that exists.
std::string NyFilAarsag(const std::filesystem::path& file, std::uintmax_t bytes);

/// fejl, followed after an empty line by why file (of bytes bytes) could not be written,
/// when FilAarsag finds a cause.
std::string MedFilAarsag(const std::string& fejl, const std::filesystem::path& file,
                         std::uintmax_t bytes = 0);

/// Writes bytes whole to file (platform::file::WriteAllReplacing): nullopt when it went
/// through, else the text to tell, fejl with the cause (MedFilAarsag).
[[nodiscard]] std::optional<std::string> SkrivFil(const std::filesystem::path& file,
                                                  std::string_view bytes,
                                                  const std::string& fejl);

enum class Valg
{
    /// The failure was about this row: tell it and go on with the next.
    IkkeBlokeret,
    ProevIgen,
    Stop
};

/// After a failed write (fejl says what failed and that nothing changed): when the
/// database's last failure blocks every write, tells the cause once and asks whether to
/// try again. Tells nothing when it does not.
Valg SpoergVedBlokering(CLoenDatabase& database, const std::string& fejl);

/// Forgets the last block; called before each attempt.
void Nulstil(CLoenDatabase& database);

enum class Udfald
{
    Gjort,
    /// Failed for a reason of its own; nothing has been told.
    Fejlet,
    /// Failed for a cause that meets every write; told, and the user chose to stop.
    Afbrudt
};

/// Runs one write (forsoeg: true when it went through), and again while it fails for a
/// cause that meets every write and the user, told it with fejl, chooses to try again.
Udfald ForsoegIgen(CLoenDatabase& database, const std::string& fejl,
                   const std::function<bool()>& forsoeg);

} // namespace skrivefejl
