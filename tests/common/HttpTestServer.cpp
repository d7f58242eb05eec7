#include "common/HttpTestServer.h"

#include "common/SmtpTestServer.h"
#include "platform/FileIo.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace testsupport
{
namespace
{

// Binds a free port, writes it to a file once it listens, and serves the folder quietly.
constexpr const char* kScript = R"PY(
import functools, http.server, os, ssl, sys
folder, portfile = sys.argv[1], sys.argv[2]
class Handler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass
server = http.server.ThreadingHTTPServer(('127.0.0.1', 0),
                                         functools.partial(Handler, directory=folder))
if len(sys.argv) > 4:
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(sys.argv[3], sys.argv[4])
    server.socket = context.wrap_socket(server.socket, server_side=True)
with open(portfile + '.tmp', 'w') as f:
    f.write(str(server.server_address[1]))
os.rename(portfile + '.tmp', portfile)
server.serve_forever()
)PY";

} // namespace

CHttpTestServer::CHttpTestServer(const std::filesystem::path& folder,
                                 const CTestCertificate* certificate)
    : m_tls(certificate != nullptr)
{
    const auto portFile = std::filesystem::temp_directory_path() /
                          ("mv-http-" + std::to_string(::getpid()) + "-" +
                           std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    std::filesystem::remove(portFile);
    std::vector<std::string> args{"python3", "-c", kScript, folder.string(), portFile.string()};
    if (certificate)
    {
        args.push_back(certificate->certFile.string());
        args.push_back(certificate->keyFile.string());
    }
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int rc = posix_spawnp(&m_pid, "python3", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        throw std::runtime_error("python3 could not be started");
    // Python can take seconds to start on a loaded machine.
    for (int i = 0; i < 1200 && m_port == 0; ++i)
    {
        if (const auto text = platform::file::ReadAll(portFile); text && !text->empty())
            m_port = std::stoi(*text);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    std::filesystem::remove(portFile);
    if (m_port == 0)
    {
        // A server left running would hold the test's output open until its timeout.
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        throw std::runtime_error("the HTTP test server did not start");
    }
}

CHttpTestServer::~CHttpTestServer()
{
    if (m_pid > 0)
    {
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
    }
}

std::string CHttpTestServer::Url() const
{
    return std::string(m_tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(m_port) + "/";
}

} // namespace testsupport
