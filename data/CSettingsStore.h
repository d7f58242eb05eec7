#pragma once

#include "data/CIndstillingsJournal.h"
#include "data/CSettings.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class CLoenDatabase;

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
    /// changes stay. With a database (UseDatabase), the changes it holds for the file
    /// (CIndstillingsJournal) are read under the same lock and those newer than the file
    /// holds are taken into the file and into settings first, each once and in commit
    /// order; they leave the database once the file holds them. Settings then hold the
    /// company entries as written. When the last read failed, first asks the user whether
    /// the damaged file may be replaced; after No nothing is written, after Yes settings are
    /// written whole. A failed write is reported to the user and leaves the old file. True
    /// when the file was written.
    [[nodiscard]] bool Save(CSettings& settings);

    /// Takes into settings the company entries (their departments, staff groups and account
    /// mappings) as other copies have stored them since this store last read or wrote the
    /// file: when the file changed (its time, size or inode) or the database holds changes
    /// for it newer than settings do. What this copy changed and has not saved stays. The
    /// entries keep their places in memory. True when settings took anything in.
    bool Opdater(CSettings& settings);

    /// For tests: runs under the lock of a save once the database's changes for the file
    /// are read, before the file is read and written.
    void VedJournalLaest(std::function<void()> trin) { m_vedJournalLaest = std::move(trin); }

    /// The database whose changes for the file every save takes in (nullptr: none).
    void UseDatabase(CLoenDatabase* database) { m_database = database; }
    CLoenDatabase* GetDatabase() const { return m_database; }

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
    /// The database's changes for the file in commit order (none without a database, or
    /// when they could not be read: they stay for a later save).
    std::vector<CIndstillingsJournal::Raekke> Journal() const;
    /// What this copy's settings took at the commits of their changes, laid over what this
    /// store last read.
    void TagCommitsInd(CSettings& settings);

    /// The file as the file system describes it: a change of any part means it was written.
    struct FilNoegle
    {
        long long tid = -1;
        long long stoerrelse = -1;
        unsigned long long inode = 0;
        bool operator==(const FilNoegle&) const = default;
    };
    FilNoegle Noegle() const;

    static constexpr std::chrono::milliseconds kLockWait{5000};
    /// The clean-up at start waits less: a save in progress keeps its file anyway.
    static constexpr std::chrono::milliseconds kCleanupWait{500};
    /// Without locks on the file system: a temporary file this old is no running save's.
    static constexpr std::chrono::minutes kLeftOverAge{10};

    std::filesystem::path m_folder;
    bool m_damaged = false;
    /// The file as this store last read or wrote it ("" when it has not).
    std::string m_base;
    CLoenDatabase* m_database = nullptr;
    /// The file as it was when this store last read or wrote it.
    FilNoegle m_noegle;
    std::function<void()> m_vedJournalLaest;
};
