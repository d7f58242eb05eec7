/*
 * Loads and saves the program's settings as one file, using CSettings::Serialize in both
 * directions. Load tells a missing file from an unreadable or damaged one and records the latter
 * in m_damaged, which makes Save ask before it overwrites the file. Load can itself call Save,
 * after repairing rates or to remove a stored password. The archive is built in memory first and
 * then replaces the file as a whole.
 */
#include "app/CSettingsStore.h"

#include "platform/FileIo.h"
#include "platform/MessageHook.h"
#include "platform/ProgramFolder.h"

#include <system_error>

namespace
{

constexpr const char* kReplaceDamaged =
    "Filen med indstillinger (settings.dat) kunne ikke læses fejlfrit, da programmet "
    "startede.\nSkal den erstattes med de nuværende indstillinger?";
constexpr const char* kWriteFailed =
    "Indstillingerne kunne ikke gemmes i filen settings.dat.\nÆndringerne gælder kun, "
    "indtil programmet lukkes.";

constexpr const char* kUnreadable =
    "Filen med indstillinger (settings.dat) kunne ikke læses.\nProgrammet bruger "
    "standardindstillingerne, og filen erstattes ikke uden at du bliver spurgt.";
constexpr const char* kBadRate =
    "En eller flere satser i filen med indstillinger (settings.dat) var ugyldige og er sat "
    "til standardværdien.\nKontroller satserne under Satser.";

} // namespace

CSettingsStore::CSettingsStore() : m_folder(platform::ProgramFolder())
{
}

CSettingsStore::CSettingsStore(std::filesystem::path folder) : m_folder(std::move(folder))
{
}

void CSettingsStore::RemoveInterruptedSaves() const
{
    // A save writes "settings.dat.XXXXXX" and renames it; one that was killed before the
    // rename leaves its temporary file, which nobody else will ever remove.
    const std::string prefix = std::string(kFileName) + ".";
    // With an error code, a folder that cannot be opened gives an empty loop instead of an
    // exception.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder, ec))
    {
        const std::string name = entry.path().filename().string();
        std::error_code typeEc;
        // The exact length keeps other files out: "settings.dat." and six characters make 19, so a
        // "settings.dat.bak" with 16 is left alone.
        if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0 &&
            entry.is_regular_file(typeEc))
        {
            std::error_code removeEc;
            std::filesystem::remove(entry.path(), removeEc);
        }
    }
}

CSettingsStore::ReadResult CSettingsStore::Load(CSettings& settings)
{
    RemoveInterruptedSaves();
    std::error_code ec;
    const auto path = FilePath();
    // symlink_status does not follow a link, so a link whose target is gone counts as existing and
    // is reported as unreadable, not taken for a first start.
    const bool exists = std::filesystem::exists(std::filesystem::symlink_status(path, ec));
    const auto bytes = exists ? platform::file::ReadAll(path) : std::nullopt;
    if (!bytes)
    {
        settings.SetDefaults();
        // A missing file is not damage: the first Save may then create it without asking.
        m_damaged = exists;
        if (exists)
            platform::ui::Error(kUnreadable);
        return exists ? ReadResult::Failed : ReadResult::Missing;
    }
    platform::CArchive ar(*bytes);
    try
    {
        settings.Serialize(ar);
    }
    catch (const platform::CArchiveException&)
    {
        // No message is shown here; the caller learns of it from Failed, and the next Save asks
        // before replacing the file.
        m_damaged = true;
        return ReadResult::Failed;
    }
    // Must be cleared before the calls to Save below, which would otherwise ask whether to replace
    // a damaged file.
    m_damaged = false;
    if (settings.RepairRates())
    {
        platform::ui::Warning(kBadRate);
        // This also covers a password in clear, since the whole file is rewritten. A failed Save
        // does not change the result: the settings were read and are in use.
        Save(settings);
    }
    else if (!settings.sDbKodeord.empty())
    {
        // A file of an earlier program holds the database password in clear: written
        // again at once, the field is empty.
        Save(settings);
    }
    return ReadResult::Read;
}

// False means that nothing was stored, either because the user declined or because the write
// failed. In both cases m_damaged keeps its value, so a damaged file is asked about again next
// time.
bool CSettingsStore::Save(const CSettings& settings)
{
    if (m_damaged && !platform::ui::AskYesNo(kReplaceDamaged))
        return false;
    // An archive made without bytes is the storing kind; Load makes the reading kind from the
    // file's content.
    platform::CArchive ar;
    // Storing does not change the object; Serialize serves both directions.
    const_cast<CSettings&>(settings).Serialize(ar);
    if (!platform::file::WriteAllReplacing(FilePath(), ar.Bytes()))
    {
        platform::ui::Error(kWriteFailed);
        return false;
    }
    m_damaged = false;
    return true;
}
