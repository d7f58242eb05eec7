/*
 * Walks a folder tree and hands a row to the found callback for a folder that holds a database or,
 * failing that, a program file. Soeg passes its arguments on to SoegMappe, which looks at the
 * folder itself and then calls itself for the subfolders in sorted order. Statistik reads the
 * figures for databases other than the running program's own. The caller ends a walk through the
 * stop flag, which is tested on entry to a folder. Monteringspunkter stands apart from the walk
 * and reads the mount table.
 */
#include "app/CInstallationSoeger.h"

#include "data/SkaermDato.h"
#include "platform/DateTime.h"
#include "platform/Text.h"
#include "platform/db/CDaoException.h"
#include "platform/db/ReadOnlyQuery.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace
{

// Pseudo file systems: nothing to find there, and reading them can hang or never end.
const char* const kSpring[] = {"/proc", "/sys", "/dev", "/run"};

// Compares the text of the normalised path, so "/proc/../sys" counts as "/sys". The slash added to
// the prefix keeps "/device" from matching "/dev", while "/dev/shm" does match.
bool Springes(const fs::path& mappe)
{
    const std::string s = mappe.lexically_normal().string();
    for (const char* p : kSpring)
    {
        const std::string prefix = p;
        if (s == prefix || s.rfind(prefix + "/", 0) == 0)
            return true;
    }
    return false;
}

// symlink_status looks at the entry itself, so a link to a database or program file does not
// count. An absent path gives false, not an exception.
bool ErFil(const fs::path& path)
{
    std::error_code ec;
    return fs::is_regular_file(fs::symlink_status(path, ec));
}

// Compares the identity of the folders, not their spelling. If either cannot be examined the
// answer is false, and the folder is treated as another installation.
bool SammeMappe(const fs::path& a, const fs::path& b)
{
    std::error_code ec;
    return fs::equivalent(a, b, ec);
}

} // namespace

CInstallationSoeger::CInstallationSoeger(fs::path egenMappe, CInstallationInfo egen)
    : m_egenMappe(std::move(egenMappe)), m_egen(std::move(egen))
{
}

// Leaves mappe empty for the caller to fill in. The defaults stand for a table without usable
// rows.
CInstallationInfo CInstallationSoeger::Statistik(const std::string& databaseFil)
{
    namespace db = platform::db;
    CInstallationInfo info;
    info.dato = "Ingen";
    info.antal = "0";
    try
    {
        const auto dato = db::QueryReadOnly(
            databaseFil, "SELECT dispdato FROM Medarbejdere WHERE dispdato IS NOT NULL AND "
                         "dispdato <> 0 ORDER BY dispdato DESC LIMIT 1");
        if (!dato.empty())
        {
            const platform::CDateTime d(dato[0][0].AsDouble());
            info.dato = SkaermDato(d);
        }
        // Unlike the date query, this one counts rows with dispdato 0: the values 0, 0 and 45000
        // give the date of 45000 and a count of 3. If this query fails with kGeneral, the date
        // already found stays.
        const auto antal = db::QueryReadOnly(
            databaseFil, "SELECT COUNT(*) FROM Medarbejdere WHERE dispdato IS NOT NULL");
        if (!antal.empty())
            info.antal = std::to_string(antal[0][0].AsLong());
    }
    catch (const db::CDaoException& e)
    {
        // A database that cannot be read at all; a missing table only leaves the defaults.
        if (e.GetJetError() != db::jet::kGeneral)
            return {{}, kKunneIkkeAabne, "-", "-"};
    }
    return info;
}

void CInstallationSoeger::Soeg(const fs::path& rod, const std::atomic<bool>& stop,
                               const std::function<void(const CInstallationInfo&)>& found,
                               const std::function<void(const fs::path&)>& progress) const
{
    SoegMappe(rod, stop, found, progress);
}

void CInstallationSoeger::SoegMappe(
    const fs::path& mappe, const std::atomic<bool>& stop,
    const std::function<void(const CInstallationInfo&)>& found,
    const std::function<void(const fs::path&)>& progress) const
{
    // After stop is set, callers further up still run through their remaining subfolders, but each
    // call returns here before any progress or disk work.
    if (stop || Springes(mappe))
        return;
    if (progress)
        progress(mappe);
    const fs::path database = mappe / "loendb.mdb";
    if (ErFil(database))
    {
        CInstallationInfo row;
        if (SammeMappe(mappe, m_egenMappe))
        {
            row = m_egen;
            row.status = kDetteProgram;
        }
        else
            row = Statistik(database.string());
        row.mappe = mappe.string();
        found(row);
    }
    else
    {
        for (const char* program : {"mirvandtal", "Mirvandtal.exe"})
        {
            if (ErFil(mappe / program))
            {
                found({mappe.string(), std::string("Programfil (") + program + ")", "", ""});
                break;
            }
        }
    }
    // The names are gathered before descending, so the directory iterator is closed by then and
    // open handles do not pile up with the depth.
    std::vector<fs::path> undermapper;
    std::error_code ec;
    // An error while listing ends the loop without an exception; subfolders gathered until then
    // are still searched.
    for (fs::directory_iterator it(mappe, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec))
    {
        const std::string navn = it->path().filename().string();
        std::error_code typeEc;
        // A symbolic link is never followed: it could lead in a circle or out of the tree.
        if (navn.empty() || navn[0] == '.' ||
            !fs::is_directory(fs::symlink_status(it->path(), typeEc)))
            continue;
        undermapper.push_back(it->path());
    }
    // Directory order is unspecified; sorting makes the rows come in the same order each time.
    std::sort(undermapper.begin(), undermapper.end());
    for (const fs::path& under : undermapper)
        SoegMappe(under, stop, found, progress);
}

std::vector<std::string> CInstallationSoeger::Monteringspunkter()
{
    static const char* const kPseudo[] = {"proc",   "sysfs",   "devtmpfs", "devpts", "tmpfs",
                                          "cgroup", "cgroup2", "securityfs", "pstore",
                                          "debugfs", "tracefs", "mqueue", "hugetlbfs",
                                          "configfs", "fusectl", "bpf", "autofs", "overlay",
                                          "nsfs", "binfmt_misc", "rpc_pipefs"};
    std::vector<std::string> points;
    std::ifstream mounts("/proc/self/mounts");
    std::string line;
    while (std::getline(mounts, line))
    {
        std::istringstream in(line);
        std::string device, point, type;
        if (!(in >> device >> point >> type))
            continue;
        // A mount is dropped for its place or its type: anything under "/run" for the first, a
        // tmpfs on "/tmp" for the second.
        bool pseudo = Springes(point);
        for (const char* p : kPseudo)
            pseudo = pseudo || type == p;
        if (!pseudo && std::find(points.begin(), points.end(), point) == points.end())
            points.push_back(point);
    }
    // The root can be absent because its type was dropped, such as overlay, or because the mount
    // table could not be read; then "/" is put first.
    if (std::find(points.begin(), points.end(), "/") == points.end())
        points.insert(points.begin(), "/");
    return points;
}
