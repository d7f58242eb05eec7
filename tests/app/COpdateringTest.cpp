/*
 * Runs the whole update against local servers: fetch the index, ask the user, download the listed
 * files, check each signature and report. A test first fills the served folder, then queues the
 * messages it expects, and last starts TjekVedStart or RapporterEfterOpdatering; the outcome is
 * read from the messages and from the files in the program folder. The last fixture uses a
 * database instead and checks how the settings become a configuration.
 */
#include "app/COpdatering.h"

#include "data/CSettingsExtraTabel.h"

#include "common/DbTest.h"
#include "common/HttpTestServer.h"
#include "common/SmtpTestServer.h"
#include "common/TestSupport.h"
#include "platform/FileIo.h"

#include <arpa/inet.h>
#include <chrono>
#include <functional>
#include <netinet/in.h>
#include <sodium.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{

using platform::ui::Answer;

/// An HTTPS update server on 127.0.0.1 with its folder "nyversion/", a self-signed
/// certificate that only these tests trust, and a key pair.
class COpdateringTest : public testsupport::ProgramFolderTest
{
protected:
    // The order matters: the cert folder must exist before the certificate is made in it, and the
    // server takes a pointer to the finished certificate.
    void SetUp() override
    {
        ASSERT_GE(sodium_init(), 0);
        crypto_sign_keypair(m_public, m_secret);
        std::filesystem::create_directories(Served() / "nyversion");
        std::filesystem::create_directories(m_folder.File("cert"));
        m_certificate = std::make_unique<testsupport::CTestCertificate>(m_folder.File("cert"));
        m_http = std::make_unique<testsupport::CHttpTestServer>(Served(), m_certificate.get());
    }
    // The served folder and the certificate lie inside the program folder, so that folder is never
    // empty here and the tests look for files by name.
    std::filesystem::path Served() const { return m_folder.File("server"); }
    // A failed ASSERT leaves only this helper, not the test that called it.
    void Put(const std::string& name, const std::string& data)
    {
        ASSERT_TRUE(platform::file::WriteAllReplacing(Served() / "nyversion" / name, data));
    }
    /// The file and its signature over the release's version line, the name and the data.
    void PutSigned(const std::string& version, const std::string& name,
                   const std::string& data)
    {
        // For version 202502 and satser.dat the signed message is "202502", LF, "satser.dat", LF
        // and then the data, with no LF added at the end. GemSigneretFil is tested with the same
        // layout.
        const std::string message = version + "\n" + name + "\n" + data;
        unsigned char sig[crypto_sign_BYTES];
        crypto_sign_detached(sig, nullptr,
                             reinterpret_cast<const unsigned char*>(message.data()),
                             message.size(), m_secret);
        Put(name, data);
        Put(name + ".sig", std::string(reinterpret_cast<char*>(sig), sizeof sig));
    }
    // Without a url this asks m_http for its address, so a test that has reset the server must
    // pass one. A url passed in is used as it stands and needs its final slash.
    COpdatering::Konfig Konfig(std::string url = {}) const
    {
        COpdatering::Konfig konfig;
        konfig.mappeUrl = url.empty() ? m_http->Url() + "nyversion/" : url;
        konfig.publicKey =
            std::string(reinterpret_cast<const char*>(m_public), sizeof m_public);
        konfig.programMappe = m_folder.Path();
        // The certificate is self-signed, so the client accepts it only because it is named here
        // as the authority.
        konfig.graenser.caFil = m_certificate->certFile.string();
        return konfig;
    }
    COpdatering Update(std::string url = {}) const { return COpdatering(Konfig(url)); }

    // Declared before m_http so that it is destroyed after the server that was given a pointer to
    // it.
    std::unique_ptr<testsupport::CTestCertificate> m_certificate;
    std::unique_ptr<testsupport::CHttpTestServer> m_http;
    unsigned char m_public[crypto_sign_PUBLICKEYBYTES];
    unsigned char m_secret[crypto_sign_SECRETKEYBYTES];
};

/// Answers the question and records the progress window's texts, and whether it was
/// closed before any message was shown.
class CRecordingVisning : public COpdateringVisning
{
public:
    // Only a reference is kept, so the scripted messages must outlive this object.
    explicit CRecordingVisning(const testsupport::CScriptedMessages& messages)
        : m_messages(messages)
    {
    }
    bool Spoerg(const std::string& nyheder) override
    {
        asked.push_back(nyheder);
        return answer;
    }
    void VisFremskridt(const std::string& tekst) override { events.push_back(tekst); }
    // The count covers all messages shown so far in the test, not just those of the current
    // update. That is what reveals whether the window closed before or after a message.
    void LukFremskridt() override
    {
        events.push_back("luk efter " + std::to_string(m_messages.Shown().size()) + " beskeder");
    }

    bool answer = true;
    std::vector<std::string> asked;
    std::vector<std::string> events;

private:
    const testsupport::CScriptedMessages& m_messages;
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
        // Clears the previous case's index, so the nullptr row really has none. Removing a file
        // that does not exist is no error.
        std::filesystem::remove(Served() / "nyversion" / "mirvandtal.txt");
        if (c.index)
            Put("mirvandtal.txt", c.index);
        Update().TjekVedStart(); // any message would fail the test
    }
    // A newer index, but from a server that is not to be trusted: plain HTTP, or a
    // certificate that no authority of ours signed.
    Put("mirvandtal.txt", "202502\n1234567\n");
    testsupport::CHttpTestServer plain(Served());
    Update(plain.Url() + "nyversion/").TjekVedStart();
    // Differs from the working configuration only in the authority file, so the silence must come
    // from the certificate check.
    auto untrusted = Konfig();
    untrusted.graenser.caFil.clear();
    COpdatering(untrusted).TjekVedStart();
    // A server that has stopped.
    const int port = m_http->Port();
    m_http.reset();
    Update("https://127.0.0.1:" + std::to_string(port) + "/nyversion/").TjekVedStart();
    EXPECT_TRUE(m_messages.Shown().empty());
}

TEST_F(COpdateringTest, AServerThatNeverAnswersDoesNotHoldUpTheStartPastTheTimeOut)
{
    // Listens, but never accepts or answers.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Port 0 lets the system choose a free port, which getsockname then reads back into addr.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // The system completes connections for a listening socket without accept, up to the backlog.
    // The client therefore connects and then waits for a TLS answer, which tests the time limit
    // and not a refused connection.
    ASSERT_EQ(::listen(fd, 4), 0);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    auto konfig = Konfig("https://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) +
                         "/nyversion/");
    konfig.graenser.totalSekunder = 1;
    // A steady clock is not moved by changes to the system time.
    const auto start = std::chrono::steady_clock::now();
    COpdatering(konfig).TjekVedStart();
    // Generous: the point is that the limit is applied, not how fast.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
    EXPECT_TRUE(m_messages.Shown().empty());
    ::close(fd);
}

TEST_F(COpdateringTest, YesFetchesSignedDataFilesAndNeverTheProgram)
{
    // The index mixes a blank line, both cases of the prefix and both file kinds. The program file
    // put on the server below is not listed.
    Put("mirvandtal.txt", "202502\n\n1234567\nFILE:Bsatser.dat\nfile:t laesmig.txt\n"
                          "Nye satser for 2025\n");
    // The third byte is zero, so the length 7 (3 bytes and "sats") must be given; without it the
    // string would end after two bytes.
    PutSigned("202502", "satser.dat", std::string("\x01\x02\x00sats", 7));
    PutSigned("202502", "laesmig.txt", "Læs mig\n");
    Put("mirvandtal_2025_2.exe", "MZ program");

    // The question is one message holding both the news and the prompt: the news is matched here,
    // the prompt in the search further down.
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

    // Through the program's windows: the question gets the news text, the progress window
    // names each file and is gone before the closing message.
    for (const char* name : {"satser.dat", "laesmig.txt"})
        std::filesystem::remove(m_folder.File(name));
    CRecordingVisning visning(m_messages);
    // With a window object the question goes to Spoerg, so the closing message is the only one to
    // expect in this round.
    m_messages.Expect("installer den nye version");
    COpdatering(Konfig(), &visning).TjekVedStart();
    EXPECT_EQ(visning.asked, std::vector<std::string>{"Nye satser for 2025\n"});
    // The two messages of the first round were shown before; the closing one comes after.
    EXPECT_EQ(visning.events, (std::vector<std::string>{"Henter fil 1 af 2: satser.dat",
                                                        "Henter fil 2 af 2: laesmig.txt",
                                                        "luk efter 2 beskeder"}));
    // The files of the first round were deleted, so this content shows that the second round
    // downloaded again.
    EXPECT_EQ(platform::file::ReadAll(m_folder.File("laesmig.txt")), "Læs mig\n");
}

TEST_F(COpdateringTest, ABadOrMissingSignatureWritesNothingAndAsksAgain)
{
    // Signed once and left alone by the cases, which only rebuild satser.dat. It is the good file
    // in every round.
    PutSigned("202601", "andet.dat", "x");
    struct Case
    {
        const char* what;
        std::function<void()> put;
    };
    const Case cases[] = {
        {"content changed after signing",
         [this] {
             PutSigned("202601", "satser.dat", "gode satser");
             // Replaces only the data; the .sig file still belongs to the first text.
             Put("satser.dat", "ændrede satser");
         }},
        {"signed for an older release", [this] { PutSigned("202502", "satser.dat", "x"); }},
        {"another file's signature",
         [this] {
             PutSigned("202601", "laesmig.txt", "x");
             Put("satser.dat", "x");
             // The borrowed signature covers the same version and the same data "x", so only the
             // name in the message differs.
             Put("satser.dat.sig", *platform::file::ReadAll(Served() / "nyversion" /
                                                            "laesmig.txt.sig"));
         }},
        {"no signature",
         [this] {
             PutSigned("202601", "satser.dat", "x");
             // PutSigned has just written a valid signature; removing it leaves a good file with
             // nothing to prove it.
             std::filesystem::remove(Served() / "nyversion" / "satser.dat.sig");
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        c.put();
        // A good file before the bad one is kept (each is whole); the bad one never lands.
        Put("mirvandtal.txt", "202601\n1234567\nFILE:Bandet.dat\nFILE:Bsatser.dat\n");
        // After the failure the update starts over with the question, so the No is needed to end
        // the call.
        m_messages.Expect("Ønsker du at opdatere?", Answer::Yes);
        m_messages.Expect("mislykkedes");
        m_messages.Expect("Ønsker du at opdatere?", Answer::No);
        Update().TjekVedStart();
        EXPECT_TRUE(m_messages.AllShown());
        EXPECT_FALSE(std::filesystem::exists(m_folder.File("satser.dat")));
        EXPECT_EQ(platform::file::ReadAll(m_folder.File("andet.dat")), "x");
    }
}

TEST_F(COpdateringTest, ReportAfterUpdateRemovesLeftoversAndComparesTheVersion)
{
    // Planted by hand, so that the checks below show they were removed and not merely absent.
    for (const char* name : {COpdatering::kGammelProgramfil, COpdatering::kGammelBatchfil})
        ASSERT_TRUE(platform::file::WriteAllReplacing(m_folder.File(name), "x"));
    Put("mirvandtal.txt", "202501\n1234567\n");
    // The report compares versions: the server's 202501 is no newer than the program's own, so the
    // update counts as done, and the text spells the number as 2025 version 1.
    m_messages.Expect("Mirvandtal er nu opdateret til Mirvandtal 2025 version 1");
    Update().RapporterEfterOpdatering();
    EXPECT_FALSE(std::filesystem::exists(m_folder.File(COpdatering::kGammelProgramfil)));
    EXPECT_FALSE(std::filesystem::exists(m_folder.File(COpdatering::kGammelBatchfil)));

    Put("mirvandtal.txt", "202502\n1234567\n");
    // The server now offers 202502 while the running program is still 202501, so the update did
    // not take effect.
    m_messages.Expect("Mirvandtal er IKKE opdateret");
    Update().RapporterEfterOpdatering();
    m_http.reset();
    m_messages.Expect("Mirvandtal er IKKE opdateret");
    // Nothing is expected to listen on port 1, so the index cannot be fetched. Here that is
    // reported as not updated, whereas TjekVedStart stays silent when the server is gone.
    Update("https://127.0.0.1:1/nyversion/").RapporterEfterOpdatering();
    EXPECT_TRUE(m_messages.AllShown());
}

class COpdateringNoegleTest : public testsupport::DbTest
{
};

TEST_F(COpdateringNoegleTest, TheFolderAndThePublicKeyComeFromTheirSettings)
{
    struct Case
    {
        const char* what;
        const char* value; // nullptr: not set
        std::string key;
    };
    // A key is all or nothing: 64 hex digits become 32 bytes, here 00, ff and thirty times aa, and
    // anything else gives an empty key. The row that sets nothing must stay first, since the rows
    // share one database and a stored value is not cleared between them.
    const Case cases[] = {
        {"not set", nullptr, ""},
        {"64 hex digits", "00ff" "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
         std::string("\x00\xff", 2) + std::string(30, '\xaa')},
        {"not hex", "zz" "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", ""},
        {"odd length", "abc", ""},
        {"too short", "aabb", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (c.value)
            CSettingsExtraTabel(&m_db).SetValue(CSettingsExtraTabel::kUpdatePublicKey, c.value);
        const auto konfig = COpdatering::StandardKonfig(&m_db);
        EXPECT_EQ(konfig.publicKey, c.key);
    }
    // Without a database the configuration falls back to empty values and does not fail.
    EXPECT_TRUE(COpdatering::StandardKonfig(nullptr).publicKey.empty());

    // No update folder is configured: the check asks no server and says nothing.
    EXPECT_TRUE(COpdatering::StandardKonfig(&m_db).mappeUrl.empty());
    EXPECT_TRUE(COpdatering::StandardKonfig(nullptr).mappeUrl.empty());
    EXPECT_FALSE(COpdatering(COpdatering::StandardKonfig(&m_db)).HentIndeks());
    // An address stored without a final slash gets one, the form the other tests pass as mappeUrl.
    CSettingsExtraTabel(&m_db).SetValue(CSettingsExtraTabel::kUpdateUrl,
                                        "https://opdatering.example/mirvandtal");
    EXPECT_EQ(COpdatering::StandardKonfig(&m_db).mappeUrl,
              "https://opdatering.example/mirvandtal/");
}

} // namespace
