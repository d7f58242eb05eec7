#pragma once

#include "data/CSettings.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

/// Reads and writes "settings.dat" of one folder (the program folder unless told).
/// A file that exists but could not be read whole is not replaced without the user's
/// consent, so that a damaged file is never silently overwritten with defaults.
class CSettingsStore
{
public:
    enum class ReadResult
    {
        /// The file was read whole.
        Read,
        /// There is no file; the settings got their defaults.
        Missing,
        /// The file exists but could not be opened or read whole: the settings keep what
        /// was read (or their defaults), and the store is now damaged.
        Failed
    };

    static constexpr const char* kFileName = "settings.dat";
    /// The lock file every save and the start-up clean-up hold.
    static constexpr const char* kLockName = "settings.lck";

    /// The store of the program folder's file.
    CSettingsStore();
    /// The store of another folder's file (e.g. another installation's).
    explicit CSettingsStore(std::filesystem::path folder);

    std::filesystem::path FilePath() const { return m_folder / kFileName; }

    /// Reads the file into settings.
    ReadResult Load(CSettings& settings);

    /// Writes settings under a temporary name and renames it into place. Under the lock
    /// file, the file is read again and only what changed in settings since this store last
    /// read or wrote it is applied to it (see SettingsFletning.h), so that another copy's
    /// changes stay. When the last read failed, first asks the user whether the damaged
    /// file may be replaced; after No nothing is written, after Yes settings are written
    /// whole. A department or staff group this copy added under a number another copy
    /// used meanwhile gets a free number, in settings too. A failed write is reported to
    /// the user and leaves the old file. True when the file was written.
    [[nodiscard]] bool Save(CSettings& settings);

    /// What a save checks under the lock before it writes: the file as it is now and as
    /// this store last read or wrote it, both null when the save writes the settings whole.
    /// False writes nothing; the check has told the user why.
    using Vagt = std::function<bool(const CSettings* nu, const CSettings* foer)>;
    /// Save, with vagt run under the lock before the file is written.
    [[nodiscard]] bool Save(CSettings& settings, const Vagt& vagt);

    /// Takes the company's departments, staff groups and department account mappings as the
    /// file has them now into settings, counted as read; nothing when settings holds a
    /// change of them not saved, or the file cannot be read.
    void HentGrupper(CSettings& settings, const std::string& seNr);

    /// The company's entry in settings. One this copy lacks (another copy of the program
    /// made the company, or gave it a new SE number, since this copy read the file) is taken
    /// from the file as it is now, or made empty when the file has none either, and added to
    /// settings; tilfoejet is then true, and the caller saves the settings, so that the
    /// entry counts as read and no later save puts it back over another copy's change.
    CFirmaSettings& FindEllerHentFirma(CSettings& settings, const std::string& seNr,
                                       bool& tilfoejet) const;

    /// True after a failed read until a save has replaced the file.
    bool IsDamaged() const { return m_damaged; }

private:
    /// Removes the temporary files of saves that were interrupted, never one that another
    /// copy is writing.
    void RemoveInterruptedSaves() const;
    static std::string Bytes(const CSettings& settings);

    static constexpr std::chrono::milliseconds kLockWait{5000};
    /// The clean-up at start waits less: a save in progress keeps its file anyway.
    static constexpr std::chrono::milliseconds kCleanupWait{500};
    /// Without locks on the file system: a temporary file this old is no running save's.
    static constexpr std::chrono::minutes kLeftOverAge{10};

    std::filesystem::path m_folder;
    bool m_damaged = false;
    /// The file as this store last read or wrote it ("" when it has not).
    std::string m_base;
};
