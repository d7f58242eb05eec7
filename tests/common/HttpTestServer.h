#pragma once

#include <filesystem>
#include <string>
#include <sys/types.h>

namespace testsupport
{

struct CTestCertificate;

/// Python's HTTP file server on 127.0.0.1, serving a folder; with a certificate it speaks
/// HTTPS. A POST is answered as a SOAP call from files of the folder (see the script). Started by the constructor (which waits until it listens), ended by the destructor.
class CHttpTestServer
{
public:
    explicit CHttpTestServer(const std::filesystem::path& folder,
                             const CTestCertificate* certificate = nullptr);
    ~CHttpTestServer();
    CHttpTestServer(const CHttpTestServer&) = delete;
    CHttpTestServer& operator=(const CHttpTestServer&) = delete;

    int Port() const { return m_port; }
    /// "http://127.0.0.1:port/" (or https).
    std::string Url() const;

private:
    pid_t m_pid = -1;
    int m_port = 0;
    bool m_tls = false;
};

} // namespace testsupport
