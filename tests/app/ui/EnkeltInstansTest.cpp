#include "ui/WxTesting.h"

#include "app/ui/CEnkeltInstans.h"
#include "common/TestSupport.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <wx/app.h>

extern char** environ;

namespace
{

/// Starts the program; returns its exit status once it ended, while the first copy keeps
/// handling events. -1 when it runs longer than the time allowed.
int RunSecondCopy()
{
    char program[] = MIRVANDTAL_PROGRAM;
    char* argv[] = {program, nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, program, nullptr, nullptr, argv, environ) != 0)
        return -2;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline)
    {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

TEST(EnkeltInstans, SecondCopyEndsAndAsksTheFirstToComeForward)
{
    testsupport::CTempProgramFolder programFolder;
    testsupport::CTempRuntimeFolder runtime;
    CEnkeltInstans first;
    int raised = 0;
    first.SetRaiseHandler([&] { ++raised; });
    ASSERT_TRUE(first.Init());
    EXPECT_EQ(first.GetClassName(), "loen Class");

    // Handing over is a normal end.
    EXPECT_EQ(RunSecondCopy(), 0);
    // The request may still be on its way when the second copy has ended.
    for (int i = 0; i < 100 && raised == 0; ++i)
    {
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(raised, 1);
    // The second copy touched nothing in the program folder.
    EXPECT_FALSE(std::filesystem::exists(programFolder.File("settings.dat")));
    EXPECT_FALSE(std::filesystem::exists(programFolder.File("loendb.mdb")));
}

TEST(EnkeltInstans, ALockLeftByAKilledCopyIsStale)
{
    testsupport::CTempProgramFolder programFolder;
    testsupport::CTempRuntimeFolder runtime;
    // A copy that took the lock and was killed; its parent has not reaped it yet.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        CEnkeltInstans killed;
        if (killed.Init())
            std::raise(SIGKILL);
        _exit(1);
    }
    const auto lock = CEnkeltInstans::Folder() / "loen Class.lock";
    siginfo_t info{};
    ASSERT_EQ(waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT), 0);
    EXPECT_EQ(info.si_status, SIGKILL);
    ASSERT_TRUE(std::filesystem::exists(lock));

    CEnkeltInstans next;
    EXPECT_TRUE(next.Init());
    waitpid(child, nullptr, 0);
}

} // namespace
