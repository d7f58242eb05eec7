/*
 * Programs are started from a list of arguments, and the tests check that the arguments arrive
 * unchanged and what the returned status means. Opening a path goes through a replaceable runner,
 * so that no desktop program starts.
 */
#include "common/TestSupport.h"

#include "platform/shell/Shell.h"

#include <fstream>

namespace shell = platform::shell;

TEST(Shell, RunPassesArgumentsWithoutAShell)
{
    testsupport::CTempProgramFolder folder;
    // Shell syntax in an argument is only text: nothing expands, nothing runs.
    const std::string out = folder.File("ud.txt").string();
    const std::string text = "a; touch " + folder.File("ramt").string() + " $HOME";
    // After the script, "sh" becomes $0, the text $1 and the output file $2.
    EXPECT_EQ(shell::Run({"sh", "-c", "printf '%s' \"$1\" > \"$2\"", "sh", text, out}), 0);
    std::ifstream in(out);
    std::string got;
    std::getline(in, got);
    EXPECT_EQ(got, text);
    EXPECT_FALSE(std::filesystem::exists(folder.File("ramt")));
}

TEST(Shell, ExitStatusMissingProgramAndLongRunner)
{
    EXPECT_EQ(shell::Run({"false"}), 1);
    // A program that cannot be found and an empty list both give -1, apart from a program's own
    // exit status.
    EXPECT_EQ(shell::Run({"mirvandtal-findes-ikke"}), -1);
    EXPECT_EQ(shell::Run({}), -1);
    // Still running after the wait: counts as started.
    EXPECT_EQ(shell::Run({"sleep", "2"}, 50), 0);
}

TEST(Shell, OpenUsesXdgOpenThroughTheRunner)
{
    std::vector<std::string> seen;
    shell::SetRunner([&](const std::vector<std::string>& argv) {
        seen = argv;
        return 4;
    });
    EXPECT_EQ(shell::Open("/tmp/mappe med mellemrum"), 4);
    // An empty runner removes the lambda, which refers to the local variable seen.
    shell::SetRunner({});
    EXPECT_EQ(seen, (std::vector<std::string>{"xdg-open", "/tmp/mappe med mellemrum"}));
}
