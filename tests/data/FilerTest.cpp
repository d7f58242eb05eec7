/*
 * Checks the folder, comparison and display helpers on real files in a temporary program folder.
 * The first test points HOME and two XDG variables into that folder and depends on its order: each
 * step adds a folder, a settings file or a variable that changes the next answer. HOME is put back
 * at the end, while the XDG variables are left unset.
 */
#include "data/Filer.h"

#include "common/TestSupport.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

TEST(Filer, Folders)
{
    testsupport::CTempProgramFolder tmp;
    const std::string home = tmp.Path().string() + "/home/someone";
    const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("HOME", home.c_str(), 1);
    ::unsetenv("XDG_DOCUMENTS_DIR");
    ::setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    EXPECT_EQ(filer::GetDokumenterParent(), home + "/");

    ASSERT_TRUE(filer::CreateFolder(tmp.Path().string() + "/home"));
    ASSERT_TRUE(filer::CreateFolder(home));
    EXPECT_TRUE(filer::CreateFolder(home));
    // One level at a time: the parent "a" is missing, so "a/b" is refused.
    EXPECT_FALSE(filer::CreateFolder(home + "/a/b"));
    ASSERT_TRUE(filer::CreateFolder(home + "/.config"));
    std::ofstream(home + "/.config/user-dirs.dirs")
        << "# written by xdg-user-dirs-update\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumenter/Mine\"\n";
    // $HOME is expanded and the last part cut off: "$HOME/Dokumenter/Mine" gives home +
    // "/Dokumenter/".
    EXPECT_EQ(filer::GetDokumenterParent(), home + "/Dokumenter/");
    ::setenv("XDG_DOCUMENTS_DIR", "/x/Docs", 1);
    EXPECT_EQ(filer::GetDokumenterParent(), "");

    // An existing file of the name counts as the folder being there.
    std::ofstream(home + "/fil") << "x";
    EXPECT_TRUE(filer::CreateFolder(home + "/fil"));

    ::unsetenv("XDG_DOCUMENTS_DIR");
    ::unsetenv("XDG_CONFIG_HOME");
    ::setenv("HOME", oldHome.c_str(), 1);
}

TEST(Filer, FilesAndDisplayPaths)
{
    testsupport::CTempProgramFolder tmp;
    const std::string a = tmp.File("a.bin").string();
    const std::string b = tmp.File("b.bin").string();
    const std::string big(20000, 'x');
    std::ofstream(a, std::ios::binary) << big;
    std::ofstream(b, std::ios::binary) << big;
    EXPECT_FALSE(filer::FilesDiffer(a, b));
    std::ofstream(b, std::ios::binary | std::ios::app) << 'x';
    EXPECT_TRUE(filer::FilesDiffer(a, b));
    // Still 20000 bytes, but shifted by one x and ended with y, so just the last byte differs and
    // a comparison of sizes would miss it.
    std::ofstream(b, std::ios::binary) << big.substr(1) << 'y';
    EXPECT_TRUE(filer::FilesDiffer(a, b));
    const std::string none = tmp.File("mangler").string();
    EXPECT_TRUE(filer::FilesDiffer(a, none));
    // Opening for writing empties b. A missing file equals an empty one, but differs from one with
    // content.
    std::ofstream(b, std::ios::binary).close();
    EXPECT_FALSE(filer::FilesDiffer(none, b));

    const std::string folder = tmp.Path().string();
    EXPECT_EQ(filer::GetVisningsSti(folder + "/", ""), folder);
    EXPECT_EQ(filer::GetVisningsSti(folder, "/x"), folder + "/x");
    // The closing slash is dropped for a folder that exists and kept for one that does not.
    EXPECT_EQ(filer::GetVisningsSti(folder + "/mangler/", ""), folder + "/mangler/");
}
