#include "data/CLoenDatabase.h"

#include "platform/db/Aendringslog.h"

#include "data/CTabelDefinition.h"
#include "data/SkriveFejl.h"

#include "platform/CUniqueFd.h"
#include "platform/FileIo.h"
#include "platform/MessageHook.h"
#include "platform/db/Aendring.h"
#include "platform/db/CDaoException.h"

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <filesystem>
#include <new>

namespace fs = std::filesystem;
using platform::db::CDaoException;

namespace
{

constexpr const char* kCompactOk = "Komprimeringen lykkedes!";
constexpr const char* kCompactFailedPrefix = "Komprimeringen mislykkedes!";
constexpr const char* kCompactFailed =
    "Komprimeringen mislykkedes! Alle brugere skal lukke Mirvandtal inden databasen kan "
    "komprimeres.";
constexpr const char* kCompactChecking =
    "Komprimeringen er ikke foretaget: databasen er endnu ikke kontrolleret færdig efter "
    "starten, eller den er beskadiget og må ikke ændres. Prøv igen om lidt.";
constexpr const char* kCompactNotReopened =
    "Databasen kunne ikke åbnes igen efter komprimeringen. Luk Mirvandtal og start programmet "
    "igen.";
constexpr const char* kRepairNotSupported =
    "Funktionen er ikke understøttet på denne computer, da dens database-version er for "
    "ny.\n\n\"Reparer database\" er en udfaset funktion, som findes i ældre "
    "versioner af programmet.\n\nBrug istedet \"Komprimer database\", den foretager både en "
    "reparation og komprimering af databasen.";

/// Flushes a file's data to the disk.
bool SyncFile(const std::string& path)
{
    platform::file::CUniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.IsOpen())
        return false;
    const bool ok = ::fsync(fd.Get()) == 0;
    return fd.Close() && ok;
}

/// Flushes the folder of a file, so that a rename in it is on the disk.
void SyncFolder(const std::string& path)
{
    const fs::path folder = fs::path(path).parent_path();
    const platform::file::CUniqueFd fd(
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.IsOpen())
        ::fsync(fd.Get());
}

bool Exists(const std::string& path)
{
    std::error_code ec;
    return fs::exists(path, ec);
}

/// The compacted copy and the files the engine keeps beside it while it writes the copy.
std::vector<std::string> CopyFiles(const std::string& comp)
{
    return {comp, comp + "-journal", comp + "-wal", comp + "-shm"};
}

/// Removes the compacted copy with the engine's files beside it.
void RemoveCopy(const std::string& comp)
{
    std::error_code ec;
    for (const std::string& file : CopyFiles(comp))
        fs::remove(file, ec);
}

} // namespace

CLoenDatabase::CLoenDatabase() = default;

CLoenDatabase::~CLoenDatabase()
{
    CloseAll();
}

void CLoenDatabase::Create(const std::string& path)
{
    m_database.Create(path);
}

void CLoenDatabase::Open(const std::string& path, bool exclusive, const std::string& password)
{
    m_database.Open(path, exclusive, password);
}

int CLoenDatabase::ChangePassword(const std::string& path, const std::string& oldPassword,
                                  const std::string& newPassword)
{
    const platform::db::CAendring aendringsnavn("CLoenDatabase::ChangePassword", platform::db::kDel);
    const bool wasOpen = m_database.IsOpen();
    try
    {
        // A wrong old password is refused before the open database is let go, so that
        // the old password can always open it again.
        if (wasOpen)
            m_database.CheckPassword(oldPassword);
    }
    catch (const CDaoException& e)
    {
        return e.GetJetError();
    }
    m_database.Close();
    try
    {
        m_database.Open(path, true, oldPassword);
        m_database.SetPassword(oldPassword, newPassword);
        m_database.Close();
        if (wasOpen)
            m_database.Open(path, false, newPassword);
        return 0;
    }
    catch (const CDaoException& e)
    {
        // Give the program its database back under whichever password it now has.
        m_database.Close();
        if (wasOpen)
        {
            for (const std::string* password : {&oldPassword, &newPassword})
            {
                try
                {
                    m_database.Open(path, false, *password);
                    break;
                }
                catch (const CDaoException&)
                {
                    // The other password is tried next; the caller gets the first error.
                }
            }
        }
        return e.GetJetError();
    }
}

bool CLoenDatabase::RenameFile(const std::string& from, const std::string& to)
{
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool CLoenDatabase::CompactFile(const std::string& path, const std::string& password,
                                platform::file::CUniqueFd& alene)
{
    // A connection of its own, opened exclusively: it is refused while another user has the
    // file open, and the copy cannot miss what another user writes meanwhile. Its lock on the
    // users file is kept past it, from before the copy is begun until the caller has the new
    // file open: a user who starts meanwhile waits, or is told that the database is in use,
    // and so never writes to a file that is then replaced, or into a log whose name then
    // belongs to the new one.
    platform::db::CDaoDatabase kilde;
    kilde.SetBusyTimeout(m_database.GetBusyTimeout());
    try
    {
        kilde.Open(path, true, password);
    }
    catch (const CDaoException&)
    {
        return false;
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    alene = kilde.ReleaseUsersLock();
    const std::string comp = path + kCompSuffix;
    const std::string before = path + kIndenKompSuffix;
    std::error_code ec;
    // A journal left of an earlier copy would be rolled back into the new one.
    RemoveCopy(comp);
    // The copy is made private before a byte is written to it (the engine would create it
    // readable to all), and takes the mode of the file it replaces before the rename.
    if (!platform::file::CUniqueFd(
             ::open(comp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600))
             .IsOpen())
        return false;
    try
    {
        WriteCompactedCopy(kilde, comp);
    }
    catch (const CDaoException&)
    {
        // A copy cut short (a full disk) would only hold the space the program needs, and
        // so would the engine's journal of it.
        RemoveCopy(comp);
        return false;
    }
    catch (const std::bad_alloc&)
    {
        RemoveCopy(comp);
        return false;
    }
    // Closed, the connection gives its log back to the file and removes it.
    kilde.Close();
    const auto size = fs::file_size(comp, ec);
    if (ec || size < static_cast<std::uintmax_t>(kMinCompactedSize))
        return false;
    // A log or journal left beside the file belongs to another user's open connection
    // or to an unfinished commit: renaming the file away from it would lose data.
    if (Exists(path + "-wal") || Exists(path + "-journal"))
        return false;
    // The copy is on the disk before it takes the name, and the name is never without a
    // file: the old file gets its second name by a link (or a copy) first, then the new
    // one is renamed over it in one step.
    if (!SyncFile(comp))
        return false;
    fs::remove(before, ec);
    if (::link(path.c_str(), before.c_str()) != 0)
    {
        std::error_code copyEc;
        fs::copy_file(path, before, copyEc);
        if (copyEc || !SyncFile(before))
        {
            fs::remove(before, ec);
            return false;
        }
    }
    platform::file::KeepModeOf(comp, path);
    if (!RenameFile(comp, path))
    {
        fs::remove(before, ec);
        return false;
    }
    SyncFolder(path);
    return true;
}

std::vector<std::string> CLoenDatabase::RemoveCompactionLeftovers(const std::string& path)
{
    const std::string comp = path + kCompSuffix;
    std::vector<std::string> left;
    for (const std::string& file : CopyFiles(comp))
        if (Exists(file))
            left.push_back(file);
    // Without the database file the copy may be all that is left of the data.
    std::error_code ec;
    if (left.empty() || !fs::is_regular_file(path, ec) || fs::file_size(path, ec) == 0 || ec)
        return {};
    // The users lock (CDaoDatabase::UsersFile, its first byte) had exclusively tells that no
    // copy of the program has the file open, and so that none is compacting it: a compaction
    // holds that lock exclusively from before it writes the copy until the copy has the
    // file's name or is given up. Without the lock (another user, a file system without
    // such locks, a folder that cannot be written) nothing is removed.
    const platform::file::CUniqueFd users(
        ::open(platform::db::CDaoDatabase::UsersFile(path).c_str(),
               O_RDWR | O_CREAT | O_CLOEXEC, 0644));
    if (!users.IsOpen())
        return {};
    struct flock lock{};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 1;
    if (::fcntl(users.Get(), F_OFD_SETLK, &lock) != 0)
        return {};
    std::vector<std::string> removed;
    for (const std::string& file : left)
        if (fs::remove(file, ec))
            removed.push_back(fs::path(file).filename().string());
    return removed;
}

void CLoenDatabase::WriteCompactedCopy(platform::db::CDaoDatabase& kilde, const std::string& comp)
{
    // A failure of the engine while it copies is told with its cause.
    try
    {
        // The file is had alone: the copy keeps of the record of changes only what a screen
        // of this program still needs.
        if (platform::db::CAendringslog* log = kilde.Aendringslog())
            log->RydAlene(kilde);
        kilde.Run("VACUUM INTO ?", {comp});
    }
    catch (const CDaoException&)
    {
        m_kopiAarsag = skrivefejl::Fejlaarsag(kilde);
        throw;
    }
}

bool CLoenDatabase::Compact(const std::string& path, const std::string& password)
{
    const platform::db::CAendring aendringsnavn("CLoenDatabase::Compact", platform::db::kDel);
    // The start-up check reads the file on a connection of its own: compaction waits for
    // its result, as any write does, and the check's connection is closed by then.
    if (m_database.IsOpen() && !m_database.PassWriteGate())
    {
        platform::ui::Message(kCompactChecking, platform::ui::Buttons::Ok,
                              platform::ui::Icon::Warning);
        return false;
    }
    const bool wasOpen = m_database.IsOpen();
    // The compacted copy keeps the record of changes; the connection opened on it writes for
    // the same program, so that a screen left open still knows its own stores.
    m_database.Close();
    m_kopiAarsag.clear();
    // The file shut to other users, from before the copy until it is open here again.
    platform::file::CUniqueFd alene;
    const bool ok = CompactFile(path, password, alene);
    bool reopened = true;
    if (wasOpen)
    {
        try
        {
            m_database.OpenHeld(path, password, std::move(alene));
        }
        catch (const CDaoException&)
        {
            reopened = false;
        }
        catch (const std::bad_alloc&)
        {
            reopened = false;
        }
    }
    // Not opened here again: the others may have the file before the message is read.
    alene.Reset();
    // Without its database the program can do nothing more: that is no success.
    if (!reopened)
    {
        platform::ui::Message(kCompactNotReopened, platform::ui::Buttons::Ok,
                              platform::ui::Icon::Error);
        return false;
    }
    std::string besked = ok ? kCompactOk : kCompactFailed;
    if (!ok)
    {
        // The copy needs room for up to the whole file: a disk without it, or a folder
        // that cannot be written, is the cause, not another user.
        std::error_code ec;
        const auto size = fs::file_size(path, ec);
        if (const std::string aarsag = skrivefejl::FilAarsag(path, ec ? 0 : size);
            !aarsag.empty())
            besked = std::string(kCompactFailedPrefix) + "\n\n" + aarsag;
        else if (!m_kopiAarsag.empty())
            besked = std::string(kCompactFailedPrefix) + "\n\n" + m_kopiAarsag;
    }
    platform::ui::Message(besked, platform::ui::Buttons::Ok,
                          ok ? platform::ui::Icon::Information : platform::ui::Icon::Warning);
    return ok;
}

bool CLoenDatabase::Repair(const std::string&, const std::string&)
{
    // SQLite has no repair of its own; compaction rebuilds the file.
    platform::ui::Message(kRepairNotSupported, platform::ui::Buttons::Ok,
                          platform::ui::Icon::Warning);
    return false;
}

std::string CLoenDatabase::GetName() const
{
    return m_database.GetName();
}

void CLoenDatabase::AddTabelDefinition(std::unique_ptr<CTabelDefinition>&& definition)
{
    if (definition)
        m_definitions.push_back(std::move(definition));
}

void CLoenDatabase::CloseAll()
{
    for (const auto& definition : m_definitions)
        definition->Close();
    m_definitions.clear();
    m_definitionsAlive = std::make_shared<const int>(0);
    m_database.Close();
}
