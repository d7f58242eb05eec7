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
// It ends by itself when the test process is gone, however that ended. A POST is a SOAP
// call: its body is kept as request-<operation>.xml and the answer is
// reply-<operation>.xml (empty when missing), with status 500 when reply-<operation>.xml.500
// exists, after a long wait when reply-<operation>.xml.hang exists.
constexpr const char* kScript = R"PY(
import functools, http.server, os, ssl, sys, threading, time
folder, portfile, parent = sys.argv[1], sys.argv[2], int(sys.argv[3])
def watch_parent():
    while os.getppid() == parent:
        time.sleep(0.2)
    os._exit(0)
threading.Thread(target=watch_parent, daemon=True).start()
class Handler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass
    def do_POST(self):
        body = self.rfile.read(int(self.headers.get('Content-Length', 0)))
        op = self.headers.get('SOAPAction', '').strip('"').rsplit('/', 1)[-1]
        with open(os.path.join(folder, 'request-' + op + '.xml'), 'wb') as f:
            f.write(body)
        reply = os.path.join(folder, 'reply-' + op + '.xml')
        if os.path.exists(reply + '.hang'):
            time.sleep(60)
        data = open(reply, 'rb').read() if os.path.exists(reply) else b''
        self.send_response(500 if os.path.exists(reply + '.500') else 200)
        self.send_header('Content-Type', 'text/xml; charset=utf-8')
        self.send_header('Content-Length', str(len(data)))
        self.end_headers()
        self.wfile.write(data)
server = http.server.ThreadingHTTPServer(('127.0.0.1', 0),
                                         functools.partial(Handler, directory=folder))
if len(sys.argv) > 5:
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(sys.argv[4], sys.argv[5])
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
    std::vector<std::string> args{"python3", "-c", kScript, folder.string(), portFile.string(),
                                  std::to_string(::getpid())};
    if (certificate)
    {
        args.push_back(certificate->certFile.string());
        args.push_back(certificate->keyFile.string());
    }
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    // The server inherits no descriptor of the test (its output pipe, lock files): a
    // server that outlived the test must not keep a test runner waiting.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    const int rc = posix_spawnp(&m_pid, "python3", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        throw std::runtime_error("python3 could not be started");
    // Generous: python starts slowly on a loaded machine.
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
        // The destructor does not run for a constructor that throws.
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
