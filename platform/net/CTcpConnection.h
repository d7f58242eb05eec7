#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace platform::net
{

/// A blocking TCP stream to a server, which can be turned into TLS part-way (as SMTP's
/// STARTTLS does). Sends and receives give up after kTimeoutSeconds without progress.
class CTcpConnection
{
public:
    static constexpr int kTimeoutSeconds = 60;

    CTcpConnection();
    /// Closes the connection.
    ~CTcpConnection();
    CTcpConnection(const CTcpConnection&) = delete;
    CTcpConnection& operator=(const CTcpConnection&) = delete;

    /// Connects to the first address of host that answers; 0, or the system's error
    /// code (EHOSTUNREACH when the name is not known).
    int Connect(const std::string& host, int port);
    bool IsOpen() const;
    /// Sends all the bytes; false when the connection fails.
    bool Send(std::string_view bytes);
    /// One receive of at most maxBytes; empty when the peer closed, failed or was silent
    /// for too long.
    std::string Receive(std::size_t maxBytes);
    /// Starts TLS on the open connection, checking the server's certificate against the
    /// system's authorities and the host name. False with the reason in error.
    bool StartTls(const std::string& host, std::string& error);
    bool IsTls() const;
    void Close();

private:
    struct Tls;
    int m_fd = -1;
    std::unique_ptr<Tls> m_tls;
};

} // namespace platform::net
