/*
 * A local test server serves a temporary folder, and the fetch must return either the whole body
 * or an empty result. Failure is one outcome whatever the cause: too large a body, an error
 * status, another scheme or an untrusted certificate.
 */
#include "platform/net/HttpHent.h"

#include "common/HttpTestServer.h"
#include "common/SmtpTestServer.h"
#include "common/TestSupport.h"
#include "platform/FileIo.h"

namespace
{

TEST(HttpHent, FetchesWithinLimitsOnly)
{
    testsupport::CTempProgramFolder folder;
    ASSERT_TRUE(platform::file::WriteAllReplacing(folder.File("a.txt"), "0123456789"));
    testsupport::CHttpTestServer server(folder.Path());

    EXPECT_EQ(platform::net::HttpHent(server.Url() + "a.txt"), "0123456789");
    platform::net::HttpGraenser smaa;
    // The body is 10 bytes, so a limit of 9 is one too few, and the fetch fails instead of
    // returning a cut body.
    smaa.maxBytes = 9;
    EXPECT_FALSE(platform::net::HttpHent(server.Url() + "a.txt", smaa));
    // An error status is a failure, not a body.
    EXPECT_FALSE(platform::net::HttpHent(server.Url() + "mangler.txt"));
    // Only HTTP and HTTPS.
    EXPECT_FALSE(platform::net::HttpHent("file://" + folder.File("a.txt").string()));
}

TEST(HttpHent, RefusesAServerWhoseCertificateIsNotTrusted)
{
    testsupport::CTempProgramFolder folder;
    ASSERT_TRUE(platform::file::WriteAllReplacing(folder.File("a.txt"), "hemmeligt"));
    // The server presents a certificate made for the test, so the file exists and only the
    // certificate check can stop the fetch.
    testsupport::CTestCertificate certificate(folder.Path());
    testsupport::CHttpTestServer server(folder.Path(), &certificate);
    EXPECT_FALSE(platform::net::HttpHent(server.Url() + "a.txt"));
}

} // namespace
