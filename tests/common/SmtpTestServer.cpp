/*
 * Plays the server's side of an SMTP conversation from a list of replies, over plain TCP or TLS
 * with a self-signed certificate made on the spot. The constructor listens before it starts the
 * thread, so a client may connect as soon as it returns. The thread serves one connection and
 * records what arrives, while the peer object hides whether bytes pass through TLS. The record has
 * no lock: it is read only after the thread has been joined.
 */
#include "common/SmtpTestServer.h"

#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <netinet/in.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport
{

namespace
{

// The certificate is passed as both issuer and subject because it signs itself. X509_add_ext
// stores a copy, so the extension is freed here.
void AddExtension(X509* cert, int nid, const char* value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

/// One connection, plain or TLS.
class CPeer
{
public:
    // Takes over the descriptor, which the destructor closes; SSL_free does not close one set with
    // SSL_set_fd.
    explicit CPeer(int fd) : m_fd(fd) {}
    ~CPeer()
    {
        if (m_ssl)
            SSL_free(m_ssl);
        if (m_ctx)
            SSL_CTX_free(m_ctx);
        ::close(m_fd);
    }
    // Once m_ssl is set, Send and ReadUntil go through TLS on the same socket.
    bool StartTls(const CTestCertificate& c)
    {
        m_ctx = SSL_CTX_new(TLS_server_method());
        SSL_CTX_use_certificate_file(m_ctx, c.certFile.c_str(), SSL_FILETYPE_PEM);
        SSL_CTX_use_PrivateKey_file(m_ctx, c.keyFile.c_str(), SSL_FILETYPE_PEM);
        m_ssl = SSL_new(m_ctx);
        SSL_set_fd(m_ssl, m_fd);
        return SSL_accept(m_ssl) == 1;
    }
    void Send(const std::string& s)
    {
        if (m_ssl)
            SSL_write(m_ssl, s.data(), static_cast<int>(s.size()));
        else
            ::send(m_fd, s.data(), s.size(), MSG_NOSIGNAL);
    }
    /// Reads until the buffer holds the end marker; false when the client hung up.
    bool ReadUntil(const std::string& marker, std::string& out)
    {
        std::size_t pos;
        // One read may bring several lines, and what follows the marker stays buffered for the
        // next call. If "EHLO a\r\nQUIT\r\n" arrives at once, the first call gives "EHLO a" and
        // the second gives "QUIT" without reading.
        while ((pos = m_buffer.find(marker)) == std::string::npos)
        {
            char buf[4096];
            const long n = m_ssl ? SSL_read(m_ssl, buf, sizeof buf)
                                 : ::recv(m_fd, buf, sizeof buf, 0);
            if (n <= 0)
                return false;
            m_buffer.append(buf, static_cast<std::size_t>(n));
        }
        out = m_buffer.substr(0, pos);
        m_buffer.erase(0, pos + marker.size());
        return true;
    }

private:
    int m_fd;
    SSL_CTX* m_ctx = nullptr;
    SSL* m_ssl = nullptr;
    std::string m_buffer;
};

} // namespace

CTestCertificate::CTestCertificate(const std::filesystem::path& folder)
    : certFile(folder / "test-cert.pem"), keyFile(folder / "test-key.pem")
{
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    // The version field counts from zero, so 2 means X.509 v3, which extensions require.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Valid from an hour ago until a day from now, in seconds.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(cert, name);
    AddExtension(cert, NID_basic_constraints, "critical,CA:TRUE");
    // Clients that connect by IP address look for it among the alternative names, not in the
    // common name.
    AddExtension(cert, NID_subject_alt_name, "IP:127.0.0.1");
    // Signing comes last because the signature covers everything set above.
    X509_sign(cert, key, EVP_sha256());
    FILE* f = std::fopen(certFile.c_str(), "w");
    PEM_write_X509(f, cert);
    std::fclose(f);
    f = std::fopen(keyFile.c_str(), "w");
    PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(f);
    X509_free(cert);
    EVP_PKEY_free(key);
}

CSmtpTestServer::CSmtpTestServer(std::vector<std::string> replies,
                                 const CTestCertificate* certificate, int port, bool implicitTls)
    : m_replies(std::move(replies)), m_certificate(certificate), m_implicitTls(implicitTls)
{
    m_listenFd = ::socket(AF_INET, SOCK_STREAM, 0);
    const int on = 1;
    ::setsockopt(m_listenFd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    socklen_t len = sizeof addr;
    // A fixed port may be held for a moment by another test run.
    int bound = -1;
    // A fixed port is tried for about ten seconds, 100 times with 100 ms between; with port 0 a
    // single attempt decides.
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        bound = ::bind(m_listenFd, reinterpret_cast<sockaddr*>(&addr), len);
        if (bound == 0 || port == 0)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (bound != 0 || ::listen(m_listenFd, 1) != 0 ||
        ::getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        throw std::runtime_error("test server cannot listen");
    // getsockname has put the real port into addr, which matters when port 0 let the system
    // choose.
    m_port = ntohs(addr.sin_port);
    m_thread = std::thread([this] { Run(); });
}

CSmtpTestServer::~CSmtpTestServer()
{
    // The thread looks at the flag only while it waits for a client; once one is accepted, the
    // join lasts until that conversation ends.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    ::close(m_listenFd);
}

std::vector<std::string> CSmtpTestServer::Received()
{
    // Blocks until a client has come and gone, so call it after the client has connected. A second
    // call finds the thread joined and returns the same record.
    if (m_thread.joinable())
        m_thread.join();
    return m_received;
}

void CSmtpTestServer::Run()
{
    pollfd p{m_listenFd, POLLIN, 0};
    // The 50 ms timeout bounds how long the destructor waits when no client comes.
    while (!m_stop && ::poll(&p, 1, 50) == 0)
    {
    }
    if (m_stop)
        return;
    CPeer peer(::accept(m_listenFd, nullptr, nullptr));
    if (m_implicitTls)
    {
        if (!m_certificate || !peer.StartTls(*m_certificate))
            return;
        m_received.push_back("[TLS]");
    }
    // Sends text as it stands, adding no line ends. For "250-a\r\n250 b\r\n" the first line feed
    // is at 6, so characters 0 to 6 go out, then after 20 ms the rest from 7.
    auto reply = [&](const std::string& text) {
        // Each line on its own, so the client must gather a reply of several lines.
        for (std::size_t pos = 0; pos < text.size();)
        {
            std::size_t end = text.find('\n', pos);
            end = end == std::string::npos ? text.size() : end + 1;
            peer.Send(text.substr(pos, end - pos));
            pos = end;
            if (pos < text.size())
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    };
    if (m_replies.empty())
        return;
    reply(m_replies[0]);
    for (std::size_t i = 1; i < m_replies.size(); ++i)
    {
        std::string line;
        if (!peer.ReadUntil("\r\n", line))
            return;
        m_received.push_back(line);
        reply(m_replies[i]);
        // The comparison is exact, so a command in lower case is answered but starts no mail data.
        if (line == "DATA" && m_replies[i].starts_with("354"))
        {
            std::string data;
            // The marker includes the line end before the dot, so the recorded mail lacks its last
            // CR LF.
            if (!peer.ReadUntil("\r\n.\r\n", data))
                return;
            m_received.push_back(data);
            // The mail itself uses up a reply: if reply 4 is the "354", reply 5 answers the data
            // and the loop goes on with 6.
            if (++i < m_replies.size())
                reply(m_replies[i]);
        }
        else if (line == "STARTTLS" && m_replies[i].starts_with("220") && m_certificate)
        {
            // The "220" has already gone out in plain text, as the client starts its handshake
            // only after reading it.
            if (!peer.StartTls(*m_certificate))
                return;
            m_received.push_back("[TLS]");
        }
    }
}

} // namespace testsupport
