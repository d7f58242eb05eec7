// Start-up of the program itself to its main window, visible on the X display: a program
// folder with one company of 5,000 employees, each with a year (or ten years) of closed
// monthly periods, beside the same start-up with a folder of one such employee (the
// baseline). Each is
// started after a clean close (the window closed) and after an unclean end (the process
// killed once its window showed). Only the start is timed.
#include "bench/StartupDatabase.h"
#include "bench/ui/UiBench.h"

#include <benchmark/benchmark.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{

using Clock = std::chrono::steady_clock;

/// A program folder and a runtime folder of the program's own, with the database made once.
struct StartFolder
{
    explicit StartFolder(int employees, int years = 1)
    {
        const auto base = std::filesystem::temp_directory_path()
                          / ("mirvandtal-startui-" + std::to_string(getpid()) + "-"
                             + std::to_string(employees) + "-" + std::to_string(years));
        folder = base / "data";
        runtime = base / "run";
        std::filesystem::remove_all(base);
        std::filesystem::create_directories(folder);
        std::filesystem::create_directories(runtime);
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
        const char* old = std::getenv("MIRVANDTAL_DIR");
        const std::string saved = old != nullptr ? old : "";
        setenv("MIRVANDTAL_DIR", folder.c_str(), 1);
        CreateStartupDatabase(1, employees, years);
        if (old != nullptr)
            setenv("MIRVANDTAL_DIR", saved.c_str(), 1);
        else
            unsetenv("MIRVANDTAL_DIR");
    }
    ~StartFolder() { std::filesystem::remove_all(folder.parent_path()); }

    std::filesystem::path folder;
    std::filesystem::path runtime;
};

/// The X display the benchmark runs on, asked which windows the program shows.
class CDisplay
{
public:
    CDisplay() : m_display(XOpenDisplay(nullptr))
    {
        if (m_display != nullptr)
            m_pidAtom = XInternAtom(m_display, "_NET_WM_PID", False);
    }
    ~CDisplay()
    {
        if (m_display != nullptr)
            XCloseDisplay(m_display);
    }
    bool Ok() const { return m_display != nullptr; }

    /// The viewable top-level window of the process, or 0.
    Window ShownWindow(pid_t pid)
    {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        Window found = 0;
        if (XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children,
                       &count)
            == 0)
            return 0;
        for (unsigned i = 0; i < count && found == 0; ++i)
        {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(m_display, children[i], &attributes) == 0
                || attributes.map_state != IsViewable || Pid(children[i]) != pid)
                continue;
            found = children[i];
        }
        if (children != nullptr)
            XFree(children);
        return found;
    }

    /// Asks the window to close, as the close box does.
    void Close(Window window)
    {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(m_display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(m_display, "WM_DELETE_WINDOW",
                                                                False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(m_display, window, False, NoEventMask, &event);
        XFlush(m_display);
    }

private:
    pid_t Pid(Window window)
    {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        pid_t pid = 0;
        if (XGetWindowProperty(m_display, window, m_pidAtom, 0, 1, False, XA_CARDINAL, &type,
                               &format, &items, &after, &data)
                == Success
            && data != nullptr && items == 1)
            pid = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
        if (data != nullptr)
            XFree(data);
        return pid;
    }

    Display* m_display;
    Atom m_pidAtom = 0;
};

/// One run of the program in the folder: started, timed to its visible window, then ended
/// cleanly or killed. The time in seconds, or a negative number when it failed.
double RunOnce(StartFolder& folder, CDisplay& display, bool kill)
{
    std::vector<std::string> variables;
    for (char** e = environ; *e != nullptr; ++e)
    {
        const std::string v = *e;
        if (v.rfind("MIRVANDTAL_DIR=", 0) != 0 && v.rfind("XDG_RUNTIME_DIR=", 0) != 0)
            variables.push_back(v);
    }
    variables.push_back("MIRVANDTAL_DIR=" + folder.folder.string());
    variables.push_back("XDG_RUNTIME_DIR=" + folder.runtime.string());
    std::vector<char*> envp;
    for (std::string& v : variables)
        envp.push_back(v.data());
    envp.push_back(nullptr);
    // MIRVANDTAL_BENCH_PROGRAM times another build of the program (an earlier one, say).
    const char* other = std::getenv("MIRVANDTAL_BENCH_PROGRAM");
    std::string program = other != nullptr && *other != '\0' ? other : MIRVANDTAL_PROGRAM;
    char* argv[] = {program.data(), nullptr};

    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0)
        return -1;
    Window window = 0;
    const Clock::time_point deadline = start + std::chrono::seconds(30);
    while (window == 0 && Clock::now() < deadline)
    {
        window = display.ShownWindow(pid);
        if (window == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (window != 0 && !kill)
    {
        display.Close(window);
        const Clock::time_point closing = Clock::now() + std::chrono::seconds(30);
        int status = 0;
        while (waitpid(pid, &status, WNOHANG) == 0)
        {
            if (Clock::now() > closing)
            {
                ::kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return seconds;
    }
    ::kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return window != 0 ? seconds : -1;
}

StartFolder& TheFolder(int employees)
{
    return UiBenchFixture<StartFolder>(employees);
}

/// Each start timed to the window, after a clean close or a killed process.
void StartToWindow(benchmark::State& state, StartFolder& folder, bool killed)
{
    CDisplay display;
    if (!display.Ok())
    {
        state.SkipWithError("no X display: run under xvfb-run");
        return;
    }
    // The first start only leaves the folder as the timed starts find it.
    if (RunOnce(folder, display, killed) < 0)
    {
        state.SkipWithError("the program showed no window");
        return;
    }
    for (auto _ : state)
    {
        const double seconds = RunOnce(folder, display, killed);
        if (seconds < 0)
        {
            state.SkipWithError("the program showed no window");
            return;
        }
        state.SetIterationTime(seconds);
    }
    state.counters["MB"] =
        static_cast<double>(std::filesystem::file_size(folder.folder / "loendb.mdb")) / 1e6;
}

/// Arguments: the number of employees, and 1 when each start follows a killed process.
void BM_StartToWindow(benchmark::State& state)
{
    StartToWindow(state, TheFolder(static_cast<int>(state.range(0))), state.range(1) != 0);
}
BENCHMARK(BM_StartToWindow)
    ->Args({1, 0})
    ->Args({5000, 0})
    ->Args({1, 1})
    ->Args({5000, 1})
    ->ArgNames({"ansatte", "draebt"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// Ten years of monthly periods of 5,000 employees (about 290 MB): the integrity check of the
// whole file runs beside the window, so the window should come about as soon as with one
// year. Argument: 1 when each start follows a killed process.
void BM_StartToWindowTenYears(benchmark::State& state)
{
    static StartFolder folder(5000, 10);
    StartToWindow(state, folder, state.range(0) != 0);
}
BENCHMARK(BM_StartToWindowTenYears)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("draebt")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace
