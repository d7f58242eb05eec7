/*
 * Points the environment variables that name a user's folders at temporary ones, on two levels.
 * One folder lasts as long as the process and holds the data and config homes; a GoogleTest
 * listener makes another for each test and overrides the other three variables with it.
 */
#include "common/PrivateFolders.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace testsupport
{
namespace
{

fs::path MakeFolder(const char* prefix)
{
    // mkdtemp replaces the six X's in place, so it needs a writable string.
    std::string templ = (fs::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
    if (!mkdtemp(templ.data()))
        throw std::runtime_error("mkdtemp failed");
    return templ;
}

/// Removes the process's folder when the process ends normally.
struct ProcessFolder
{
    fs::path path = MakeFolder("mirvandtal-home-");
    ~ProcessFolder()
    {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

class PrivateFolders : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo&) override
    {
        m_test = MakeFolder("mirvandtal-test-");
        for (const char* sub : {"program", "run", "documents"})
            fs::create_directory(m_test / sub);
        // The mode create_directory gives depends on the umask; a runtime folder must be open to
        // its owner alone.
        fs::permissions(m_test / "run", fs::perms::owner_all, fs::perm_options::replace);
        setenv("MIRVANDTAL_DIR", (m_test / "program").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (m_test / "run").c_str(), 1);
        setenv("XDG_DOCUMENTS_DIR", (m_test / "documents").c_str(), 1);
    }

    void OnTestEnd(const ::testing::TestInfo&) override
    {
        // The variables go on naming the removed folder until the next test starts.
        std::error_code ec;
        fs::remove_all(m_test, ec);
    }

    fs::path m_test;
};

} // namespace

void InstallPrivateFolders()
{
    // Being static, the folder outlives this call and is removed at normal exit.
    static ProcessFolder home;
    fs::create_directories(home.path / "data");
    fs::create_directories(home.path / "config");
    setenv("XDG_DATA_HOME", (home.path / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home.path / "config").c_str(), 1);
    // Before the first test, too: a global set-up or a static object may already look.
    setenv("MIRVANDTAL_DIR", (home.path / "data" / "mirvandtal").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", home.path.c_str(), 1);
    setenv("XDG_DOCUMENTS_DIR", home.path.c_str(), 1);
    ::testing::UnitTest::GetInstance()->listeners().Append(new PrivateFolders);
}

} // namespace testsupport
