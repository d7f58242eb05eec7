/*
 * Carries bytes over a blocking socket, plain at first and through OpenSSL once StartTls has
 * succeeded. m_fd and m_tls hold the whole state: Send and Receive use m_tls when it is set and
 * the bare socket otherwise. Connect must come first and drops any earlier connection, and
 * StartTls works once per connection. Close takes both down and may be called repeatedly.
 */
#include "platform/net/CTcpConnection.h"

#include "platform/CUniqueFd.h"

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <memory>
#include <netdb.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace platform::net
{

// Owns the OpenSSL objects of one session. Freeing them does not close the socket, because
// SSL_set_fd leaves the descriptor with its owner; Close does that.
struct CTcpConnection::Tls
{
    ~Tls()
    {
        if (ssl)
            SSL_free(ssl);
        if (ctx)
            SSL_CTX_free(ctx);
    }
    SSL_CTX* ctx = nullptr;
    SSL* ssl = nullptr;
};

namespace
{

// Takes the oldest queued error and clears the rest, so that a later failure does not report a
// stale one. An empty queue, as when the peer just hangs up, gives a fixed text.
std::string TlsErrorText()
{
    const unsigned long e = ERR_get_error();
    if (e == 0)
        return "forbindelsen blev afbrudt";
    char buf[256];
    ERR_error_string_n(e, buf, sizeof buf);
    ERR_clear_error();
    return buf;
}

bool IsIpAddress(const std::string& host)
{
    // Large enough for either family, as inet_pton writes the parsed address here even though only
    // its verdict is used.
    unsigned char buf[sizeof(in6_addr)];
    return inet_pton(AF_INET, host.c_str(), buf) == 1 ||
           inet_pton(AF_INET6, host.c_str(), buf) == 1;
}

} // namespace

// Defined here, like the destructor, because unique_ptr needs the complete Tls type, which the
// header only declares.
CTcpConnection::CTcpConnection() = default;

CTcpConnection::~CTcpConnection()
{
    Close();
}

int CTcpConnection::Connect(const std::string& host, int port)
{
    Close();
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found)
        return EHOSTUNREACH;
    const std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> list(found, &freeaddrinfo);

    int error = ECONNREFUSED;
    // Stops at the first address that connects. When all fail, the error of the last one tried is
    // returned.
    for (addrinfo* a = list.get(); a && m_fd < 0; a = a->ai_next)
    {
        file::CUniqueFd fd(::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol));
        if (!fd.IsOpen())
        {
            error = errno;
            continue;
        }
        // On Linux the send time-out also bounds connect().
        timeval tv{kTimeoutSeconds, 0};
        ::setsockopt(fd.Get(), SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        ::setsockopt(fd.Get(), SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
        if (::connect(fd.Get(), a->ai_addr, a->ai_addrlen) == 0)
            m_fd = fd.Release();
        else
            error = errno;
    }
    return m_fd >= 0 ? 0 : error;
}

bool CTcpConnection::IsOpen() const
{
    return m_fd >= 0;
}

bool CTcpConnection::IsTls() const
{
    return m_tls != nullptr;
}

// Loops because one write may take only part of the bytes. A failure does not close the socket, so
// IsOpen stays true until Close is called. Empty input succeeds on an open connection.
bool CTcpConnection::Send(std::string_view bytes)
{
    while (m_fd >= 0 && !bytes.empty())
    {
        long n;
        if (m_tls)
            n = SSL_write(m_tls->ssl, bytes.data(), static_cast<int>(bytes.size()));
        else
        {
            // MSG_NOSIGNAL turns a write to a vanished peer into an error instead of a SIGPIPE
            // that would end the process.
            n = ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR)
                continue;
        }
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return m_fd >= 0;
}

std::string CTcpConnection::Receive(std::size_t maxBytes)
{
    std::string buf(maxBytes, '\0');
    long n = -1;
    while (m_fd >= 0)
    {
        if (m_tls)
            n = SSL_read(m_tls->ssl, buf.data(), static_cast<int>(buf.size()));
        else
            n = ::recv(m_fd, buf.data(), buf.size(), 0);
        // Only a plain recv is repeated after a signal; SSL_read reports its failures through
        // OpenSSL, not reliably through errno.
        if (!(n < 0 && errno == EINTR && !m_tls))
            break;
    }
    buf.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return buf;
}

bool CTcpConnection::StartTls(const std::string& host, std::string& error)
{
    if (m_fd < 0 || m_tls)
    {
        error = "ingen forbindelse";
        return false;
    }
    // OpenSSL writes with write(), which raises SIGPIPE when the server has gone; the
    // failed write is reported as an error instead.
    static const bool sigpipeIgnored = std::signal(SIGPIPE, SIG_IGN) != SIG_ERR;
    (void)sigpipeIgnored;
    // Kept local until the handshake succeeds. On an early return it is freed, m_tls stays null
    // and the socket stays open.
    auto tls = std::make_unique<Tls>();
    tls->ctx = SSL_CTX_new(TLS_client_method());
    if (!tls->ctx)
    {
        error = TlsErrorText();
        return false;
    }
    SSL_CTX_set_min_proto_version(tls->ctx, TLS1_2_VERSION);
    SSL_CTX_set_default_verify_paths(tls->ctx);
    // Makes SSL_connect fail when the certificate does not verify, including the name or address
    // set below.
    SSL_CTX_set_verify(tls->ctx, SSL_VERIFY_PEER, nullptr);
    tls->ssl = SSL_new(tls->ctx);
    if (!tls->ssl)
    {
        error = TlsErrorText();
        return false;
    }
    X509_VERIFY_PARAM* param = SSL_get0_param(tls->ssl);
    // An address is matched against the certificate's IP entries. The server name extension allows
    // only host names, so it is sent only for those.
    if (IsIpAddress(host))
        X509_VERIFY_PARAM_set1_ip_asc(param, host.c_str());
    else
    {
        SSL_set_tlsext_host_name(tls->ssl, host.c_str());
        X509_VERIFY_PARAM_set1_host(param, host.c_str(), 0);
    }
    SSL_set_fd(tls->ssl, m_fd);
    if (SSL_connect(tls->ssl) != 1)
    {
        // A rejected certificate has its own reason, which says more than the general handshake
        // error.
        const long verify = SSL_get_verify_result(tls->ssl);
        error = verify != X509_V_OK ? X509_verify_cert_error_string(verify) : TlsErrorText();
        return false;
    }
    m_tls = std::move(tls);
    return true;
}

void CTcpConnection::Close()
{
    if (m_tls)
    {
        // Sends TLS's closing message, so it must run while the socket is still open.
        SSL_shutdown(m_tls->ssl);
        m_tls.reset();
    }
    if (m_fd >= 0)
    {
        ::close(m_fd);
        m_fd = -1;
    }
}

} // namespace platform::net
