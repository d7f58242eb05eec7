/*
 * Starts desktop helper programs and reports how they ended. Open and Email build an argument list
 * and pass it to RunHelper, which calls the function set with SetRunner or, when there is none,
 * Run. The runner is shared by all threads and guarded by a mutex.
 */
#include "platform/shell/Shell.h"

#include <cerrno>
#include <chrono>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace platform::shell
{

namespace
{

// A local static is built on first use, so it is ready even for calls made during start-up.
Runner& CurrentRunner()
{
    static Runner runner;
    return runner;
}

std::mutex& RunnerMutex()
{
    static std::mutex mutex;
    return mutex;
}

} // namespace

// Returns the program's exit code, -1 when it cannot be started or is ended by a signal, and 0
// when it is still running after waitMs.
int Run(const std::vector<std::string>& argv, int waitMs)
{
    if (argv.empty())
        return -1;
    // Points into argv's strings and ends with the null that posix_spawnp needs. No shell is
    // involved, so spaces and quotes in an argument reach the program unchanged.
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0)
        return -1;

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;)
    {
        int status = 0;
        // WNOHANG returns 0 while the program runs. Polling comes before the deadline test, so
        // even a waitMs of 0 checks once.
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
        {
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        if (done < 0 && errno != EINTR)
            return -1;
        if (std::chrono::steady_clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // A handler that stays in the foreground (a browser started directly) has started
    // what it should: leave it running and collect its exit later.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR)
        {
        }
    }).detach();
    return 0;
}

void SetRunner(Runner runner)
{
    std::lock_guard lock(RunnerMutex());
    CurrentRunner() = std::move(runner);
}

namespace
{

int RunHelper(const std::vector<std::string>& argv)
{
    // Copied under the lock but called outside it, so a slow runner does not block SetRunner, and
    // a runner may call SetRunner itself without deadlock.
    Runner runner;
    {
        std::lock_guard lock(RunnerMutex());
        runner = CurrentRunner();
    }
    return runner ? runner(argv) : Run(argv);
}

} // namespace

int Open(const std::string& target)
{
    return RunHelper({"xdg-open", target});
}

int Email(const std::vector<std::string>& arguments)
{
    std::vector<std::string> argv = {"xdg-email"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return RunHelper(argv);
}

} // namespace platform::shell
