#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

/// One installation found by the search for other installations.
struct CInstallationInfo
{
    std::string mappe;
    std::string status;
    std::string dato;
    /// Empty for a program folder without a database.
    std::string antal;
};

/// Searches a folder tree for installations of the program: folders with "loendb.mdb",
/// or with the program file alone. Other installations' databases are read without a
/// byte changed; symbolic links are never followed and the system's pseudo file systems
/// are passed over. Runs on a worker thread: it touches no window and no open database.
class CInstallationSoeger
{
public:
    static constexpr const char* kDetteProgram = "DETTE PROGRAM / DEN KØRENDE MIRVANDTAL";
    static constexpr const char* kKunneIkkeAabne = "Kunne ikke åbne løn-databasen";

    /// egenMappe: the running program's folder; egen: its row's date and count, taken
    /// from the open database before the search starts.
    CInstallationSoeger(std::filesystem::path egenMappe, CInstallationInfo egen);

    /// Searches below rod, depth first, a folder's own row before those below it. found
    /// gets each row, progress each folder entered. Ends early when stop is set.
    void Soeg(const std::filesystem::path& rod, const std::atomic<bool>& stop,
              const std::function<void(const CInstallationInfo&)>& found,
              const std::function<void(const std::filesystem::path&)>& progress = {}) const;

    /// The date and count of a database, as the rows show them (also for the own row).
    static CInstallationInfo Statistik(const std::string& databaseFil);

    /// The mount points the user may choose from, without pseudo file systems.
    static std::vector<std::string> Monteringspunkter();

private:
    void SoegMappe(const std::filesystem::path& mappe, const std::atomic<bool>& stop,
                   const std::function<void(const CInstallationInfo&)>& found,
                   const std::function<void(const std::filesystem::path&)>& progress) const;

    std::filesystem::path m_egenMappe;
    CInstallationInfo m_egen;
};
