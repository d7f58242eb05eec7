#pragma once

#include "data/CSettings.h"
#include "data/CSettingsStore.h"
#include "app/CommandLine.h"
#include "data/CLoenDatabase.h"
#include "platform/db/IntegrityCheck.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

/// What start-up asks or tells the user through its dialogs.
class CTFTekstHistorik;

class IStartupDialogs
{
public:
    virtual ~IStartupDialogs() = default;
    /// The password prompt; false when the user cancels.
    virtual bool AskPassword(std::string& password) = 0;
    /// The start-up error dialog with one message.
    virtual void ShowStartupError(const std::string& message) = 0;
};

/// What the application object owns apart from its windows (settings, database, company
/// flags, command line), and the start-up decisions, so that they run without a display.
class CLoenAppCore
{
public:
    static constexpr const char* kDatabaseName = "loendb.mdb";

    CLoenAppCore();
    ~CLoenAppCore();

    /// Reads the command line (the arguments after the program's name, joined by blanks).
    void ReadCommandLine(const std::string& arguments);
    const CommandLine& GetCommandLine() const { return m_commandLine; }

    /// Reads "settings.dat" of the program folder; defaults when it is missing.
    void LoadSettings();
    /// Writes "settings.dat" of the program folder.
    void SaveSettings();
    /// The store the settings were read from (made for the program folder when none was).
    CSettingsStore& GetSettingsStore();
    CSettings& GetSettings() { return m_settings; }
    const CSettings& GetSettings() const { return m_settings; }

    /// Opens "loendb.mdb" of the program folder, asking for the password when the file
    /// needs one, or creates it when it is missing. False, after telling the user why,
    /// when start-up must end.
    [[nodiscard]] bool OpenDatabase(IStartupDialogs& dialogs);
    /// Makes OpenDatabase run the quick integrity check on a thread of its own when the
    /// file uses the write-ahead log, instead of before it returns: the window can show
    /// meanwhile. A write waits for the result; a damaged file is asked about before any
    /// write passes. whenChecked is called on the check's thread once the result is known;
    /// the main thread then calls TakeIntegrityResult.
    void CheckIntegrityInBackground(std::function<void()> whenChecked);
    /// What the background check means for the running program.
    enum class CheckOutcome
    {
        /// No result yet (or the question is being asked): writes are held back.
        Pending,
        Continue,
        /// The file is damaged and the user would not open it: the program must end, and
        /// no write passes.
        Quit
    };
    /// On the main thread: once the check is done, asks about a damaged file
    /// ("Vil du åbne databasen alligevel?") the first time, and lets writes through when
    /// it is sound or opened anyway. Continue when no check runs in the background.
    CheckOutcome TakeIntegrityResult();
    CLoenDatabase* GetDatabase() { return m_database.get(); }

    /// Brings every table up to date in the fixed order, filling reference tables that are
    /// empty, and counts the active companies.
    void BringUpTables();
    /// Installs the payslip calculation and the tax-card lookup that the employee tables
    /// use when they read a current row; needs the settings loaded.
    void InstallServices();
    /// Takes the changes the database holds for the settings file into it (left by a kill or
    /// a failed write), from now on with every save; then gives every company but the
    /// placeholder its company settings, and saves once when any was added.
    void SyncCompanySettings();
    /// Clears a command-line or start company that does not exist and returns the first
    /// screen: 2 (main function menu) or 1 (company list).
    int ChooseFirstScreen();

    /// Recomputes the real-company and placeholder flags from "Virksomhedsdata".
    void RefreshCompanyFlags();
    bool HasRealCompany() const { return m_realCompany; }
    void SetRealCompany(bool value) { m_realCompany = value; }
    bool HasPlaceholderCompany() const { return m_placeholderCompany; }
    void SetPlaceholderCompany(bool value) { m_placeholderCompany = value; }

    /// The unsaved-change flag: set by every edit on a data-sheet page, read and cleared
    /// by the pay view before it switches employee.
    bool& UnsavedChanges() { return m_unsavedChanges; }

    /// The first company that is not the placeholder; "" when none or on an error.
    std::string GetFirstRealSeNr();
    /// Number of the company's rows in "Medarbejdere" (all, or only current ones not
    /// stopped); nothing when the count cannot be made.
    std::optional<long> CountEmployees(const std::string& seNr, bool currentOnly);

    /// The earlier addition/deduction texts of every kind, kept for the whole run.
    CTFTekstHistorik& GetTFTekster();
    /// Marks the kind's text list loaded and reads it again.
    void ReloadTFTekster(int kode);

    /// Closes the database (shut-down).
    void Close();

private:
    /// A missing or empty database file while companies are known, or while the copy kept
    /// by the last compaction lies beside it: asks before a new empty database is made,
    /// and offers to restore the kept copy. False when start-up must end.
    bool CheckMissingDatabase(const std::string& path);
    /// Removes the clean-close mark an earlier version left beside the database.
    static void RemoveOldCloseMark(const std::string& path);
    /// Removes what a compaction killed or failed left beside the database, when no other
    /// copy of the program has it open, and tells the user; nothing when nothing was left.
    static void RemoveCompactionLeftovers(const std::string& path);
    /// The check of the open file at start: at once, or started in the background behind
    /// the write gate. False when start-up must end.
    bool CheckIntegrity(const std::string& path);

    CommandLine m_commandLine;
    CSettings m_settings;
    std::unique_ptr<CSettingsStore> m_store;
    std::unique_ptr<CLoenDatabase> m_database;
    int m_activeCompanies = 0;
    bool m_realCompany = false;
    bool m_placeholderCompany = false;
    bool m_unsavedChanges = false;
    /// The database is up: every save takes its changes for the settings file.
    bool m_journal = false;
    std::unique_ptr<CTFTekstHistorik> m_tfTekster;
    std::function<void()> m_whenChecked;
    bool m_checkInBackground = false;
    /// Writes wait for this check until its result has been taken.
    platform::db::CBackgroundQuickCheck m_check;
    bool m_gateSet = false;
    bool m_asking = false;
    bool m_declined = false;
};
