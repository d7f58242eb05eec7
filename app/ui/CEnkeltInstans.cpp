#include "app/ui/CEnkeltInstans.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/ipc.h>
#include <wx/snglinst.h>
#include <wx/utils.h>

namespace fs = std::filesystem;

namespace
{

constexpr const char* kTopic = "loen";
constexpr const char* kRaise = "raise";

/// Accepts only the one request a later copy sends.
class CRaiseConnection : public wxConnection
{
public:
    explicit CRaiseConnection(const std::function<void()>& raise) : m_raise(raise) {}

    bool OnExecute(const wxString&, const void* data, size_t size, wxIPCFormat) override
    {
        const std::string request(static_cast<const char*>(data), size);
        // The request may carry a terminating zero.
        if (request.rfind(kRaise, 0) == 0 && m_raise)
            m_raise();
        return true;
    }

private:
    const std::function<void()>& m_raise;
};

class CRaiseServer : public wxServer
{
public:
    explicit CRaiseServer(const std::function<void()>& raise) : m_raise(raise) {}

    wxConnectionBase* OnAcceptConnection(const wxString& topic) override
    {
        return topic == kTopic ? new CRaiseConnection(m_raise) : nullptr;
    }

private:
    const std::function<void()>& m_raise;
};

/// True unless the process whose number the lock file holds is gone or a zombie.
bool OwnerAlive(const fs::path& lockFile)
{
    std::ifstream in(lockFile);
    long pid = 0;
    if (!(in >> pid) || pid <= 0)
        return true;   // no telling: leave the lock alone
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
    // "pid (name) S ...": the state follows the name, which may itself hold blanks.
    const auto close = line.rfind(')');
    if (close == std::string::npos || close + 2 >= line.size())
        return true;
    const char state = line[close + 2];
    return state != 'Z' && state != 'X';
}

} // namespace

CEnkeltInstans::CEnkeltInstans() = default;

CEnkeltInstans::~CEnkeltInstans() = default;

fs::path CEnkeltInstans::Folder()
{
    fs::path base;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        base = runtime;
    else
        base = wxGetHomeDir().utf8_string();
    const fs::path folder = base / "mirvandtal";
    // Private to the user, so that no other user can reach the socket.
    ::mkdir(folder.c_str(), 0700);
    ::chmod(folder.c_str(), 0700);
    return folder;
}

void CEnkeltInstans::SetRaiseHandler(std::function<void()> handler)
{
    m_raise = std::move(handler);
}

bool CEnkeltInstans::Init()
{
    m_className = "loen Class";
    const fs::path folder = Folder();
    const fs::path socket = folder / (m_className + ".sock");
    m_checker = std::make_unique<wxSingleInstanceChecker>();
    if (!m_checker->Create(wxString::FromUTF8(m_className + ".lock"),
                           wxString::FromUTF8(folder.string())))
    {
        // Without a lock there is no telling; go on as the first copy.
        m_checker.reset();
        return true;
    }
    if (m_checker->IsAnotherRunning() && !OwnerAlive(folder / (m_className + ".lock")))
    {
        // The copy that holds the lock has ended (killed, and perhaps not yet reaped by
        // its parent): the lock is stale, and this copy is the first.
        m_checker.reset();
        ::unlink((folder / (m_className + ".lock")).c_str());
        m_checker = std::make_unique<wxSingleInstanceChecker>();
        if (!m_checker->Create(wxString::FromUTF8(m_className + ".lock"),
                               wxString::FromUTF8(folder.string())))
            m_checker.reset();
    }
    if (m_checker && m_checker->IsAnotherRunning())
    {
        m_checker.reset();
        wxClient client;
        // No answer means the first copy has no main window yet; end all the same.
        if (const std::unique_ptr<wxConnectionBase> connection(
                client.MakeConnection("localhost", wxString::FromUTF8(socket.string()), kTopic));
            connection)
        {
            connection->Execute(kRaise);
            connection->Disconnect();
        }
        return false;
    }
    // A socket left by a copy that ended abnormally is ours to replace: we hold the lock.
    ::unlink(socket.c_str());
    m_server = std::make_unique<CRaiseServer>(m_raise);
    if (!m_server->Create(wxString::FromUTF8(socket.string())))
        m_server.reset();
    else
        ::chmod(socket.c_str(), 0600);
    return true;
}
