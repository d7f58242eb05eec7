// The program itself on a display of its own with a window manager (openbox): the main
// window reopens where it was closed. Without a window manager wx's position reaches the X
// server as given; a window manager places a new window by what it sees when it maps it.

#include "app/CLoenAppCore.h"
#include "common/TestSupport.h"
#include "data/CSettings.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

extern char** environ;

namespace
{

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kTitle = "Mirvandtal 2025 v.1";

/// A program started with some variables of the environment replaced; killed at the end.
class CProces
{
public:
    CProces(std::vector<std::string> argv, const std::vector<std::string>& env)
    {
        std::vector<std::string> miljoe = env;
        for (char** e = environ; *e != nullptr; ++e)
        {
            const std::string var(*e);
            const std::string navn = var.substr(0, var.find('=') + 1);
            bool erstattet = false;
            for (const std::string& ny : env)
                erstattet = erstattet || ny.rfind(navn, 0) == 0;
            if (!erstattet)
                miljoe.push_back(var);
        }
        std::vector<char*> a;
        for (std::string& s : argv)
            a.push_back(s.data());
        a.push_back(nullptr);
        std::vector<char*> m;
        for (std::string& s : miljoe)
            m.push_back(s.data());
        m.push_back(nullptr);
        if (posix_spawnp(&m_pid, a[0], nullptr, nullptr, a.data(), m.data()) != 0)
            m_pid = 0;
    }
    ~CProces()
    {
        if (m_pid > 0 && !m_ended)
        {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    CProces(const CProces&) = delete;
    CProces& operator=(const CProces&) = delete;

    bool Started() const { return m_pid > 0; }
    /// True once it has ended, waiting up to seconds.
    bool Ended(int seconds)
    {
        const auto deadline = Clock::now() + std::chrono::seconds(seconds);
        while (!m_ended && Clock::now() < deadline)
        {
            m_ended = ::waitpid(m_pid, nullptr, WNOHANG) == m_pid;
            if (!m_ended)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return m_ended;
    }

private:
    pid_t m_pid = 0;
    bool m_ended = false;
};

bool Vent(int seconds, const std::function<bool()>& klar)
{
    const auto deadline = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < deadline)
    {
        if (klar())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

/// The shown main window of the program on display (its own window, inside the frame the
/// window manager puts around it), if any.
std::optional<Window> Hovedvindue(Display* display, Window window, int depth = 0)
{
    XWindowAttributes a;
    char* name = nullptr;
    if (XGetWindowAttributes(display, window, &a) && a.map_state == IsViewable &&
        XFetchName(display, window, &name) && name != nullptr)
    {
        const bool fundet = std::string(name) == kTitle;
        XFree(name);
        if (fundet)
            return window;
    }
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned n = 0;
    if (depth > 3 || !XQueryTree(display, window, &root, &parent, &children, &n))
        return std::nullopt;
    std::optional<Window> found;
    for (unsigned i = 0; i < n && !found; ++i)
        found = Hovedvindue(display, children[i], depth + 1);
    if (children != nullptr)
        XFree(children);
    return found;
}

/// Where the window lies on the screen.
std::pair<int, int> Placering(Display* display, Window window)
{
    int x = 0;
    int y = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    return {x, y};
}

/// The window manager's request to close, as its close box sends it.
void Luk(Display* display, Window window)
{
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &e);
    XSync(display, False);
}

/// The window's rectangle on the screen with the frame the window manager puts around it.
struct Ramme
{
    int venstre = 0;
    int top = 0;
    int hoejre = 0;
    int bund = 0;
};

Ramme YdreRamme(Display* display, Window window)
{
    const auto [x, y] = Placering(display, window);
    XWindowAttributes a{};
    XGetWindowAttributes(display, window, &a);
    long kant[4] = {0, 0, 0, 0}; // left, right, top, bottom
    Atom type = 0;
    int format = 0;
    unsigned long n = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_FRAME_EXTENTS", False),
                           0, 4, False, XA_CARDINAL, &type, &format, &n, &after,
                           &data) == Success &&
        n == 4)
        for (int i = 0; i < 4; ++i)
            kant[i] = reinterpret_cast<long*>(data)[i];
    if (data != nullptr)
        XFree(data);
    return {x - static_cast<int>(kant[0]), y - static_cast<int>(kant[2]),
            x + a.width + static_cast<int>(kant[1]), y + a.height + static_cast<int>(kant[3])};
}

bool HarVinduesstyring(Display* display)
{
    Atom type = 0;
    int format = 0;
    unsigned long n = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const bool har =
        XGetWindowProperty(display, DefaultRootWindow(display),
                           XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False), 0, 1, False,
                           XA_WINDOW, &type, &format, &n, &after, &data) == Success &&
        n == 1;
    if (data != nullptr)
        XFree(data);
    return har;
}

bool IPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::string rest = path != nullptr ? path : "";
    for (std::size_t start = 0; start <= rest.size();)
    {
        const std::size_t end = std::min(rest.find(':', start), rest.size());
        if (::access((fs::path(rest.substr(start, end - start)) / program).c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

class PlaceringMedVinduesstyring : public testsupport::ProgramFolderTest
{
protected:
    void SetUp() override
    {
        if (!IPath("Xvfb") || !IPath("openbox"))
            GTEST_SKIP() << "needs Xvfb and openbox (scripts/install-deps)";
        // A display of its own, on the first free number, so that the window manager stays
        // off the other tests' display.
        int fd[2];
        ASSERT_EQ(::pipe(fd), 0);
        m_xvfb.emplace(std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fd[1]),
                                                "-screen", "0", "1280x1024x24", "-nolisten",
                                                "tcp"},
                       std::vector<std::string>{});
        ::close(fd[1]);
        std::string nummer;
        char c = 0;
        while (::read(fd[0], &c, 1) == 1 && c != '\n')
            nummer += c;
        ::close(fd[0]);
        ASSERT_FALSE(nummer.empty()) << "Xvfb gave no display";
        m_displayName = ":" + nummer;
        m_display = XOpenDisplay(m_displayName.c_str());
        ASSERT_NE(m_display, nullptr);
        // The window manager keeps its files in a folder of the test's.
        const fs::path hjem = m_folder.File("openbox");
        fs::create_directories(hjem);
        m_wm.emplace(std::vector<std::string>{"openbox"},
                     std::vector<std::string>{"DISPLAY=" + m_displayName, "HOME=" + hjem.string(),
                                              "XDG_CONFIG_HOME=" + (hjem / "config").string(),
                                              "XDG_CACHE_HOME=" + (hjem / "cache").string()});
        ASSERT_TRUE(Vent(20, [this] { return HarVinduesstyring(m_display); }))
            << "openbox did not start";
    }

    void TearDown() override
    {
        if (m_display != nullptr)
            XCloseDisplay(m_display);
        m_wm.reset();
        m_xvfb.reset();
        testsupport::ProgramFolderTest::TearDown();
    }

    /// Starts the program and waits for its main window.
    Window Start(std::optional<CProces>& program)
    {
        program.emplace(std::vector<std::string>{MIRVANDTAL_PROGRAM},
                        std::vector<std::string>{"DISPLAY=" + m_displayName,
                                                 "XDG_RUNTIME_DIR=" + m_runtime.Path().string()});
        std::optional<Window> window;
        EXPECT_TRUE(Vent(60, [&] {
            window = Hovedvindue(m_display, DefaultRootWindow(m_display));
            return window.has_value();
        })) << "no main window";
        // The window manager's placement, and a move after it, have come.
        std::this_thread::sleep_for(std::chrono::seconds(1));
        return window.value_or(0);
    }

    void Close(Window window, std::optional<CProces>& program)
    {
        Luk(m_display, window);
        EXPECT_TRUE(program->Ended(60)) << "the program did not end";
    }

    testsupport::CTempRuntimeFolder m_runtime;
    std::optional<CProces> m_xvfb;
    std::optional<CProces> m_wm;
    std::string m_displayName;
    Display* m_display = nullptr;
};

TEST_F(PlaceringMedVinduesstyring, TheMainWindowReopensWhereItWasClosed)
{
    std::optional<CProces> program;
    Window window = Start(program);
    ASSERT_NE(window, 0u);
    const std::pair<int, int> centred = Placering(m_display, window);
    // Moved to the screen's top left corner (a new window asking for 0,0 is placed by the
    // window manager's own rule), then elsewhere; each start finds it where the last close
    // left it.
    std::pair<int, int> frame{0, 0};
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{150, 60}})
    {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        XMoveWindow(m_display, window, x, y);
        XSync(m_display, False);
        std::pair<int, int> closed;
        // The window manager carries out the move before the program is closed.
        ASSERT_TRUE(Vent(10, [&] {
            closed = Placering(m_display, window);
            return closed.first >= x && closed.first < x + 20 && closed.second >= y &&
                   closed.second < y + 60;
        }));
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        closed = Placering(m_display, window);
        if (x == 0 && y == 0)
            frame = closed;
        Close(window, program);
        window = Start(program);
        ASSERT_NE(window, 0u);
        EXPECT_EQ(Placering(m_display, window), closed);
    }
    Close(window, program);
    // The first start centred the window (5/6 of the screen): its frame at 107,85.
    EXPECT_EQ(centred, std::pair(107 + frame.first, 85 + frame.second));
}

TEST_F(PlaceringMedVinduesstyring, AWindowStoredPartlyBelowTheScreenReopensWhollyOnIt)
{
    // Closed with its lower part below the screen's bottom edge (1024).
    {
        CLoenAppCore core;
        core.LoadSettings();
        CSettings& s = core.GetSettings();
        s.bMaksimeret = false;
        s.iVinduesX = 200;
        s.iVinduesY = 700;
        s.iVinduesBredde = 700;
        s.iVinduesHoejde = 500;
        core.SaveSettings();
    }
    std::optional<CProces> program;
    const Window window = Start(program);
    ASSERT_NE(window, 0u);
    const Ramme r = YdreRamme(m_display, window);
    const int bredde = DisplayWidth(m_display, DefaultScreen(m_display));
    const int hoejde = DisplayHeight(m_display, DefaultScreen(m_display));
    EXPECT_GE(r.venstre, 0);
    EXPECT_GE(r.top, 0);
    EXPECT_LE(r.hoejre, bredde);
    EXPECT_LE(r.bund, hoejde) << "the window's frame ends " << r.bund - hoejde
                              << " px below the screen";
    // Its size is kept.
    EXPECT_EQ(r.hoejre - r.venstre, 700);
    EXPECT_EQ(r.bund - r.top, 500);
    Close(window, program);
}

} // namespace
