#pragma once

#include "platform/db/CDaoDatabase.h"

#include <memory>
#include <string>
#include <vector>

class CTabelDefinition;

/// The program's one database file ("loendb.mdb" in the program folder): creates,
/// opens, changes the password of, compacts and closes it. Every table object is
/// constructed on it. The password guards access through the program; the file holds
/// only a salted, slow hash of it.
class CLoenDatabase
{
public:
    /// Opens nothing.
    CLoenDatabase();
    /// CloseAll().
    virtual ~CLoenDatabase();
    CLoenDatabase(const CLoenDatabase&) = delete;
    CLoenDatabase& operator=(const CLoenDatabase&) = delete;

    /// Creates a new, empty database file and leaves it open. Throws CDaoException.
    void Create(const std::string& path);
    /// Opens the file, never read-only, shared or exclusively. Throws CDaoException:
    /// 3024 no such file, 3031 wrong password, 3343 no database, 3356 held exclusively.
    void Open(const std::string& path, bool exclusive, const std::string& password);
    /// Sets, changes or (new password empty) removes the password. A database that was
    /// open is open again (shared) afterwards: under the new password on success, under
    /// the old one on failure. Returns 0, or the Jet error (3031 for a wrong old
    /// password, 3356 when another user has the file open).
    [[nodiscard]] int ChangePassword(const std::string& path, const std::string& oldPassword,
                                     const std::string& newPassword);
    /// Compacts the file in place, keeping the previous file under path + "IndenKomp",
    /// and tells the user the outcome. True on success; on failure the database file
    /// keeps its name and content.
    bool Compact(const std::string& path, const std::string& password);
    /// SQLite has no repair: tells the user that the function is not supported and to
    /// use compaction instead. Returns false. A database that was open stays open.
    bool Repair(const std::string& path, const std::string& password);
    /// The path of the open database ("" when closed).
    std::string GetName() const;
    bool IsOpen() const { return m_database.IsOpen(); }

    /// Takes over a table definition that a table object created its table with; the
    /// database closes and deletes it in CloseAll(). A null pointer does nothing; the
    /// pointer is left as it was when the definition cannot be kept.
    void AddTabelDefinition(std::unique_ptr<CTabelDefinition>&& definition);
    /// Expires when the definitions handed over so far are deleted (CloseAll(), or the end
    /// of this object), so that a table object knows whether its definition still exists.
    std::weak_ptr<const void> DefinitionsAlive() const { return m_definitionsAlive; }
    /// Closes and deletes every handed-over definition, then closes the database.
    void CloseAll();

    /// The engine's database object, on which recordsets and definitions are made.
    platform::db::CDaoDatabase& GetDatabase() { return m_database; }

    /// Removes what a compaction that was killed or failed left beside the file at path: the
    /// compacted copy and the engine's files beside it (its journal, log and shared memory).
    /// Only while no copy of the program has the file open (the users lock, which every
    /// compaction holds exclusively while its copy exists, is to be had exclusively here),
    /// and only beside a database file, which the copy never replaced. Returns the names
    /// of the files removed; none when nothing was left or it may still be needed.
    static std::vector<std::string> RemoveCompactionLeftovers(const std::string& path);

    /// The compacted copy's suffix and the previous file's suffix.
    static constexpr const char* kCompSuffix = "comp";
    static constexpr const char* kIndenKompSuffix = "IndenKomp";
    /// A compacted copy smaller than this counts as failed.
    static constexpr long kMinCompactedSize = 10000;

protected:
    /// Renames a file; false on failure. Tests override it to inject failures.
    virtual bool RenameFile(const std::string& from, const std::string& to);
    /// Writes the compacted copy of the file that kilde has open (exclusively) to comp.
    /// Throws CDaoException. Tests override it to shape the copy.
    virtual void WriteCompactedCopy(platform::db::CDaoDatabase& kilde, const std::string& comp);

private:
    /// Puts a compacted copy in the file's place; alene gets the exclusive lock on the
    /// users file that keeps every other user out until the caller has the new file open
    /// (empty when the file is not to be had alone, or the file system has no such lock).
    bool CompactFile(const std::string& path, const std::string& password,
                     platform::file::CUniqueFd& alene);

    platform::db::CDaoDatabase m_database;
    /// Why the engine failed to write the last compacted copy ("" when it did not, or the
    /// cause was another user having the file open).
    std::string m_kopiAarsag;
    std::vector<std::unique_ptr<CTabelDefinition>> m_definitions;
    std::shared_ptr<const int> m_definitionsAlive = std::make_shared<const int>(0);
};
