#include "app/COpdatering.h"

#include "common/HttpTestServer.h"
#include "common/TestSupport.h"
#include "platform/FileIo.h"

#include <sodium.h>

namespace
{

using platform::ui::Answer;

/// An update server on 127.0.0.1 with its folder "nyversion/", and a key pair.
class COpdateringTest : public testsupport::ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ASSERT_GE(sodium_init(), 0);
        crypto_sign_keypair(m_public, m_secret);
        std::filesystem::create_directories(m_server.Path() / "nyversion");
        m_http = std::make_unique<testsupport::CHttpTestServer>(m_server.Path());
    }
    void Put(const std::string& name, const std::string& data)
    {
        ASSERT_TRUE(
            platform::file::WriteAllReplacing(m_server.Path() / "nyversion" / name, data));
    }
    void PutSigned(const std::string& name, const std::string& data)
    {
        unsigned char sig[crypto_sign_BYTES];
        crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(data.data()),
                             data.size(), m_secret);
        Put(name, data);
        Put(name + ".sig", std::string(reinterpret_cast<char*>(sig), sizeof sig));
    }
    COpdatering Update(std::string url = {})
    {
        COpdatering::Konfig konfig;
        konfig.mappeUrl = url.empty() ? m_http->Url() + "nyversion/" : url;
        konfig.publicKey =
            std::string(reinterpret_cast<const char*>(m_public), sizeof m_public);
        konfig.programMappe = m_folder.Path();
        return COpdatering(konfig);
    }

    testsupport::CTempProgramFolder m_server;
    std::unique_ptr<testsupport::CHttpTestServer> m_http;
    unsigned char m_public[crypto_sign_PUBLICKEYBYTES];
    unsigned char m_secret[crypto_sign_SECRETKEYBYTES];
};

TEST_F(COpdateringTest, NoQuestionWithoutANewerValidIndex)
{
    struct Case
    {
        const char* name;
        const char* index; // nullptr: no index on the server
    };
    const Case cases[] = {
        {"own version", "202501\n1234567\nNyt\n"},
        {"HTML page", "<HTML>\n1234567\n"},
        {"short size line", "202502\n123456\n"},
        {"no index", nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(m_server.Path() / "nyversion" / "mirvandtal.txt");
        if (c.index)
            Put("mirvandtal.txt", c.index);
        Update().TjekVedStart(); // any message would fail the test
    }
    // A server that does not answer.
    const int port = m_http->Port();
    m_http.reset();
    Update("http://127.0.0.1:" + std::to_string(port) + "/nyversion/").TjekVedStart();
    EXPECT_TRUE(m_messages.Shown().empty());
}

TEST_F(COpdateringTest, YesFetchesSignedDataFilesAndNeverTheProgram)
{
    Put("mirvandtal.txt", "202502\n\n1234567\nFILE:Bsatser.dat\nfile:t laesmig.txt\n"
                          "Nye satser for 2025\n");
    PutSigned("satser.dat", std::string("\x01\x02\x00sats", 7));
    PutSigned("laesmig.txt", "Læs mig\n");
    Put("mirvandtal_2025_2.exe", "MZ program");

    m_messages.Expect("Nye satser for 2025", Answer::Yes);
    m_messages.Expect("installer den nye version");
    Update().TjekVedStart();
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_NE(m_messages.Shown().front().find("Ønsker du at opdatere?"), std::string::npos);
    EXPECT_EQ(platform::file::ReadAll(m_folder.File("satser.dat")),
              std::string("\x01\x02\x00sats", 7));
    EXPECT_EQ(platform::file::ReadAll(m_folder.File("laesmig.txt")), "Læs mig\n");
    EXPECT_FALSE(std::filesystem::exists(m_folder.File(COpdatering::kGammelProgramfil)));
    EXPECT_FALSE(std::filesystem::exists(m_folder.File("mirvandtal_2025_2.exe")));
}

TEST_F(COpdateringTest, ABadOrMissingSignatureWritesNothingAndAsksAgain)
{
    Put("mirvandtal.txt", "202601\n1234567\nFILE:Bsatser.dat\nFILE:Bandet.dat\n");
    PutSigned("satser.dat", "gode satser");
    Put("satser.dat", "ændrede satser"); // the signature no longer fits
    PutSigned("andet.dat", "x");

    // Each attempt fails, is reported, and the question comes again.
    auto failsAndAsksAgain = [this] {
        m_messages.Expect("Ønsker du at opdatere?", Answer::Yes);
        m_messages.Expect("mislykkedes");
        m_messages.Expect("Ønsker du at opdatere?", Answer::No);
        Update().TjekVedStart();
        EXPECT_TRUE(m_messages.AllShown());
        EXPECT_FALSE(std::filesystem::exists(m_folder.File("satser.dat")));
    };
    failsAndAsksAgain();

    // A missing signature, after a file that is good.
    std::filesystem::remove(m_server.Path() / "nyversion" / "satser.dat.sig");
    Put("mirvandtal.txt", "202601\n1234567\nFILE:Bandet.dat\nFILE:Bsatser.dat\n");
    failsAndAsksAgain();
}

TEST_F(COpdateringTest, ReportAfterUpdateRemovesLeftoversAndComparesTheVersion)
{
    for (const char* name : {COpdatering::kGammelProgramfil, COpdatering::kGammelBatchfil})
        ASSERT_TRUE(platform::file::WriteAllReplacing(m_folder.File(name), "x"));
    Put("mirvandtal.txt", "202501\n1234567\n");
    m_messages.Expect("Mirvandtal er nu opdateret til Mirvandtal 2025 version 1");
    Update().RapporterEfterOpdatering();
    EXPECT_FALSE(std::filesystem::exists(m_folder.File(COpdatering::kGammelProgramfil)));
    EXPECT_FALSE(std::filesystem::exists(m_folder.File(COpdatering::kGammelBatchfil)));

    Put("mirvandtal.txt", "202502\n1234567\n");
    m_messages.Expect("Mirvandtal er IKKE opdateret");
    Update().RapporterEfterOpdatering();
    m_http.reset();
    m_messages.Expect("Mirvandtal er IKKE opdateret");
    Update("http://127.0.0.1:1/nyversion/").RapporterEfterOpdatering();
    EXPECT_TRUE(m_messages.AllShown());
}

} // namespace
