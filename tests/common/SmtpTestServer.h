#pragma once

#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport
{

/// A self-signed certificate for 127.0.0.1 and its key, written as PEM files.
struct CTestCertificate
{
    explicit CTestCertificate(const std::filesystem::path& folder);
    std::filesystem::path certFile;
    std::filesystem::path keyFile;
};

/// An SMTP server on 127.0.0.1 that answers one connection from a script: the first
/// reply is the greeting, each further reply answers one command line. After a "354"
/// reply the mail data up to "\r\n.\r\n" is recorded as one entry; after a "220" reply
/// to STARTTLS the server starts TLS with the certificate (the entry "[TLS]" marks it).
/// A reply of several lines is sent line by line. When the script ends, it hangs up.
class CSmtpTestServer
{
public:
    /// port 0 takes a free port; implicitTls starts TLS at once (as on port 465).
    explicit CSmtpTestServer(std::vector<std::string> replies,
                             const CTestCertificate* certificate = nullptr, int port = 0,
                             bool implicitTls = false);
    ~CSmtpTestServer();

    int Port() const { return m_port; }
    /// What the client sent: command lines without CR LF, and the mail data. Waits
    /// until the connection has ended.
    std::vector<std::string> Received();

private:
    void Run();

    std::vector<std::string> m_replies;
    const CTestCertificate* m_certificate;
    bool m_implicitTls = false;
    int m_listenFd = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::vector<std::string> m_received;
    std::thread m_thread;
};

} // namespace testsupport
