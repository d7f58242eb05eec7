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

} // namespace

CSettingsStore::CSettingsStore() : m_folder(platform::ProgramFolder())
{
}

CSettingsStore::CSettingsStore(std::filesystem::path folder) : m_folder(std::move(folder))
{
}

CSettingsStore::ReadResult CSettingsStore::Load(CSettings& settings)
{
    std::error_code ec;
    const auto path = FilePath();
    const bool exists = std::filesystem::exists(path, ec);
    const auto bytes = exists ? platform::file::ReadAll(path) : std::nullopt;
    if (!bytes)
    {
        settings.SetDefaults();
        m_damaged = exists;
        return exists ? ReadResult::Failed : ReadResult::Missing;
    }
    platform::CArchive ar(*bytes);
    try
    {
        settings.Serialize(ar);
    }
    catch (const platform::CArchiveException&)
    {
        m_damaged = true;
        return ReadResult::Failed;
    }
    m_damaged = false;
    return ReadResult::Read;
}

bool CSettingsStore::Save(const CSettings& settings)
{
    if (m_damaged && !platform::ui::AskYesNo(kReplaceDamaged))
        return false;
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
