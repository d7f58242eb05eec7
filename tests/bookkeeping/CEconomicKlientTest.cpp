/*
 * Runs the e-conomic client against a local HTTPS server and checks the requests it sends, how it
 * reads replies and which message the user gets. A test puts a reply file in the server's folder,
 * calls the client, and then compares the result or the request the server recorded. Fetching
 * gives a node for ParseList or an error text, and exporting gives a result text; functions in
 * economicbeskeder turn both texts into messages. The last two tests need no server: they cover
 * the checks before a call and the reading of the settings file.
 */
#include "bookkeeping/CEconomicKlient.h"
#include "bookkeeping/EconomicBeskeder.h"

#include "common/HttpTestServer.h"
#include "common/SmtpTestServer.h"
#include "common/TestSupport.h"
#include "platform/FileIo.h"

#include "bookkeeping/BogfTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using platform::CDateTime;
namespace besked = economicbeskeder;

namespace
{


// Used both to build replies and to state the expected request, which is compared character by
// character, so the line break after the XML declaration matters.
constexpr const char* kSoapStart =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>";
constexpr const char* kSoapEnd = "</soap:Body></soap:Envelope>\n";

/// The gateway on 127.0.0.1 over HTTPS with the test certificate, trusted through the
/// configuration's CA file.
class EconomicKlientTest : public ::testing::Test
{
protected:
    // The server's address is known only once it runs, so the settings are filled in the body,
    // after the members are built.
    EconomicKlientTest()
        : m_certificate(m_folder.Path()),
          m_server(std::make_unique<testsupport::CHttpTestServer>(m_folder.Path(),
                                                                  &m_certificate))
    {
        m_opsaetning.endpoint = m_server->Url() + "MirvandToEcon.asmx";
        m_opsaetning.navnerum = "https://ws.mirvand.dk/";
        // The hosts an override address may point to; OverrideIsUsedOnlyForHttpsOnAListedHost
        // relies on this single entry.
        m_opsaetning.vaerter = {"127.0.0.1"};
        m_opsaetning.caFil = m_certificate.certFile.string();
        // A short limit per call, because the "hang" case waits it out for both the fetch and the
        // export.
        m_opsaetning.kaldSekunder = 2;
    }

    // The file name ties the reply to the operation, so Reply("Poster2", ...) writes
    // reply-Poster2.xml. A failed ASSERT in this helper leaves only the helper; the calling test
    // goes on.
    void Reply(const std::string& op, const std::string& body)
    {
        ASSERT_TRUE(platform::file::WriteAllReplacing(m_folder.File("reply-" + op + ".xml"),
                                                      body));
    }
    // Puts a marker beside the reply, such as reply-Poster2.xml.500, to make the server fail or
    // hang for that operation. The marker stays until it is removed, so a test with several cases
    // must clear it.
    void Mark(const std::string& op, const std::string& suffix)
    {
        ASSERT_TRUE(platform::file::WriteAllReplacing(
            m_folder.File("reply-" + op + ".xml." + suffix), "x"));
    }
    std::string Request(const std::string& op)
    {
        // A request that was never recorded reads as an empty text, so a comparison fails with a
        // clear difference instead of ending the test run.
        return platform::file::ReadAll(m_folder.File("request-" + op + ".xml")).value_or("");
    }

    // Builds the client from the settings as they stand at the call, so a test must change
    // m_opsaetning first. The connection and the endpoint are in place before the client is handed
    // out.
    std::unique_ptr<CEconomicKlient> Klient()
    {
        auto k = std::make_unique<CEconomicKlient>(m_opsaetning);
        COekonomiskData d;
        d.token = "Tok1";
        k->SetConnection(d);
        k->GetEndpoint();
        return k;
    }

    // The order of these members matters: the certificate is written into the folder and the
    // server uses both. They are destroyed in reverse, so the server stops before its files
    // disappear.
    testsupport::CTempProgramFolder m_folder;
    testsupport::CTestCertificate m_certificate;
    std::unique_ptr<testsupport::CHttpTestServer> m_server;
    EconomicOpsaetning m_opsaetning;
};

TEST_F(EconomicKlientTest, Poster2SendsTheVoucherInStoredForm)
{
    Reply("Poster2", std::string(kSoapStart) +
                         "<Poster2Response xmlns=\"https://ws.mirvand.dk/\"><Poster2Result>"
                         "succes</Poster2Result></Poster2Response>" + kSoapEnd);
    // The last two lines lack an account or an amount and have no Pkt in the request below. They
    // must be skipped without stopping the two complete lines.
    const std::vector<CBogfLinie> lines = {
        Linie("Fast løn", "fast_lon", "1010", true, 1.5),
        Linie("A-skat", "a_skat", "7200", false, 1.5),
        Linie("Uden konto", "x", "", true, 10.0),
        Linie("Intet beløb", "y", "7300", true, 0.0),
    };
    const std::string result = Klient()->CreatePosteringer(7, CDateTime(2025, 3, 5), lines);
    EXPECT_EQ(result, "succes");
    // The client returns the service's own word; the sentence shown to the user comes from
    // EksportResultat.
    EXPECT_EQ(besked::EksportResultat(result).tekst,
              "Posteringerne er oprettet i kladden i e-conomic");

    // Written by hand: the six common elements (0 is eMA, empty values empty), journal and
    // date plain, then one Pkt per line with an account, a label and an amount; the debit
    // 1,50 as 150 øre, the credit as -150.
    EXPECT_EQ(Request("Poster2"),
              std::string(kSoapStart) +
                  "<Poster2><nr>eMA</nr><bru/><or/><tok>eVG9rMQ</tok><mirvagr>eMA</mirvagr>"
                  "<mirvnum/><kladde>7</kladde><dato>2025-03-05T00:00:00</dato><lst>"
                  "<Pkt><knt>eMTAxMA</knt><navn>dRmFzdCBs+G4</navn><bel>cMTUw</bel></Pkt>"
                  "<Pkt><knt>eNzIwMA</knt><navn>cQS1za2F0</navn><bel>eLTE1MA</bel></Pkt>"
                  "</lst></Poster2>" + kSoapEnd);
}

TEST_F(EconomicKlientTest, JournalListIsReadAndCheckedForShape)
{
    // The reply has line breaks and indentation between its elements, so the reader must pass over
    // the blank text nodes.
    Reply("Kladder2", std::string(kSoapStart) +
                          "\n  <Kladder2Response xmlns=\"https://ws.mirvand.dk/\">\n"
                          "    <Kladder2Result>\n"
                          "      <Numre><int>cMTAw</int><int>cYWJj</int></Numre>\n"
                          "      <Navne><string>cTPhu</string><string>dRHJpZnQ</string></Navne>\n"
                          "    </Kladder2Result>\n  </Kladder2Response>\n" + kSoapEnd);
    auto klient = Klient();
    std::string error;
    // The flag chooses the list: true asks Kladder2 for the journals, false asks HentKontoplan2
    // for the accounts. The node is a plain pointer that the test does not free, and it is not
    // used again after the next fetch.
    const xmlNode* result = klient->FetchList(true, error);
    ASSERT_NE(result, nullptr) << error;
    std::vector<int> numbers;
    std::vector<std::string> names;
    ASSERT_TRUE(klient->ParseList(result, numbers, names));
    // A text that is not a number counts as 0.
    EXPECT_EQ(numbers, (std::vector<int>{100, 0}));
    EXPECT_EQ(names, (std::vector<std::string>{"Løn", "Drift"}));
    EXPECT_NE(Request("Kladder2").find("<Kladder2><nr>eMA</nr>"), std::string::npos);

    // A numbers list without a names list does not have the shape.
    Reply("HentKontoplan2", std::string(kSoapStart) +
                                "<R><Res><Numre><int>cMTAw</int></Numre></Res></R>" + kSoapEnd);
    result = klient->FetchList(false, error);
    ASSERT_NE(result, nullptr) << error;
    EXPECT_FALSE(klient->ParseList(result, numbers, names));
    // The numbers are filled in even though ParseList returns false, so the output must not be
    // used without checking the result. The earlier {100, 0} has been replaced, not extended.
    EXPECT_EQ(numbers, (std::vector<int>{100}));
}

TEST_F(EconomicKlientTest, FailuresGiveTheirMessages)
{
    // One client goes through all the cases, so it must work again after a fault or a reply
    // without a result.
    auto klient = Klient();
    std::string error;
    struct Case
    {
        // A null mark means a normal reply. The last two fields differ because a fetch error is
        // checked after its translation into a message, while the export result is checked as the
        // client returns it.
        const char* name;
        std::string reply;
        const char* mark;
        std::string fetchMessage;
        std::string exportResult;
    };
    const std::string login = "Login i e-conomic mislykkedes. Er adgangs-ID eller aftalenummer, "
                              "bruger-ID og kodeord udfyldt korrekt?";
    const Case cases[] = {
        {"empty body", "", nullptr,
         "Hentning af kassekladder fejlede med følgende kode:\nukendt fejl", ""},
        {"fault",
         std::string(kSoapStart) +
             "<soap:Fault><faultcode>soap:Server</faultcode><faultstring>Adgang nægtet"
             "</faultstring></soap:Fault>" + kSoapEnd,
         "500",
         "Hentning af kassekladder fejlede med følgende kode:\nSOAP-fejl: Adgang nægtet",
         "SOAP-fejl: Adgang nægtet"},
        {"no result", std::string(kSoapStart) + "<Svar/>" + kSoapEnd, nullptr, login,
         "Fejlede i \"opret posteringer\" på trin 4"},
        {"hang", "", "hang", besked::kIngenForbindelse, "Ingen forbindelse"},
    };
    // A line with both account and amount, so that the export has something to send and reaches
    // the server's reply.
    const std::vector<CBogfLinie> lines = {Linie("A-skat", "a_skat", "7200", false, 1.0)};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (const char* op : {"Kladder2", "Poster2"})
        {
            // Markers from the case before must go first, or the 500 of the fault case would still
            // apply to "no result". Removing a file that does not exist is no error.
            for (const char* suffix : {"500", "hang"})
                std::filesystem::remove(m_folder.File(std::string("reply-") + op + ".xml." +
                                                      suffix));
            Reply(op, c.reply);
            if (c.mark)
                Mark(op, c.mark);
        }
        EXPECT_EQ(klient->FetchList(true, error), nullptr);
        EXPECT_EQ(besked::HentningFejlede(error).tekst, c.fetchMessage);
        EXPECT_EQ(klient->CreatePosteringer(1, CDateTime(2025, 1, 1), lines), c.exportResult);
    }

    // A stopped server.
    m_server.reset();
    // The client still has the old address, where nothing answers now. A refused connection must
    // give the same text as a call that timed out.
    EXPECT_EQ(klient->FetchList(true, error), nullptr);
    EXPECT_EQ(error, "Ingen forbindelse");
    EXPECT_EQ(besked::EksportResultat(klient->CreatePosteringer(1, CDateTime(2025, 1, 1), lines))
                  .tekst,
              besked::kIngenForbindelse);
}

TEST_F(EconomicKlientTest, OverrideIsUsedOnlyForHttpsOnAListedHost)
{
    // The server serves its folder, so this file is what the client finds at overrideUrl.
    std::filesystem::create_directories(m_folder.File("online"));
    m_opsaetning.overrideUrl = m_server->Url() + "online/econws.txt";
    // On the listed host and over HTTPS, thus acceptable. No such service has to exist, since only
    // the chosen address is compared.
    const std::string eget = m_server->Url() + "andet.asmx";
    struct Case
    {
        std::string file;
        std::string want;
    };
    // The first case also shows that only the first line counts and that its carriage return is
    // dropped. The next two each break one condition, scheme or host, and an empty file gives no
    // address at all.
    const Case cases[] = {
        {eget + "\r\nmere\r\n", eget},
        {"http://127.0.0.1/andet.asmx\n", m_opsaetning.endpoint},
        {"https://ondt.example/andet.asmx\n", m_opsaetning.endpoint},
        {"", m_opsaetning.endpoint},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(platform::file::WriteAllReplacing(m_folder.File("online/econws.txt"),
                                                      c.file));
        // A new client for each case, so no endpoint chosen earlier can carry over.
        EXPECT_EQ(CEconomicKlient(m_opsaetning).GetEndpoint(), c.want);
    }
    // Missing (404) or unreachable: the built-in endpoint.
    std::filesystem::remove(m_folder.File("online/econws.txt"));
    EXPECT_EQ(CEconomicKlient(m_opsaetning).GetEndpoint(), m_opsaetning.endpoint);
    m_opsaetning.caFil.clear();
    // The file again holds an address that was accepted above, so only the missing trust can
    // explain the fallback.
    ASSERT_TRUE(platform::file::WriteAllReplacing(m_folder.File("online/econws.txt"), eget));
    // Without the test authority the certificate is not trusted.
    EXPECT_EQ(CEconomicKlient(m_opsaetning).GetEndpoint(), m_opsaetning.endpoint);
}

TEST(EconomicBeskeder, ChecksBeforeFetchAndExport)
{
    COekonomiskData d;
    d.brugertype = 2;
    d.token = "t";
    // An empty result from the checks means that nothing stands in the way; otherwise it holds the
    // message. The user type is tested with a token present, so the two reasons cannot be
    // confused.
    EXPECT_EQ(besked::KontrolHentning(d)->tekst, besked::kAdministratorLogin);
    d.brugertype = 1;
    d.token.clear();
    EXPECT_EQ(besked::KontrolHentning(d)->tekst, "Udfyld først Adgangs-ID.");
    d.token = "t";
    EXPECT_FALSE(besked::KontrolHentning(d));
    // No journal has been chosen yet, and this is reported before the equally empty list of lines.
    EXPECT_EQ(besked::KontrolEksport(d, {})->tekst, "Vælg først en kassekladde.");
    d.kladdenr = 3;
    EXPECT_EQ(besked::KontrolEksport(d, {})->tekst, "Bogføringsbilaget indeholder ingen beløb.");
    // Having lines is not enough: one with an amount but no account gives a different message from
    // an empty list.
    const std::vector<CBogfLinie> udenKonto = {Linie("A-skat", "a_skat", "", false, 5.0)};
    EXPECT_EQ(besked::KontrolEksport(d, udenKonto)->tekst,
              "Bogføringsbilaget indeholder ingen posteringer. Der mangler kontonumre eller "
              "beløb.");
    const std::vector<CBogfLinie> medKonto = {Linie("A-skat", "a_skat", "7200", false, 5.0)};
    EXPECT_FALSE(besked::KontrolEksport(d, medKonto));
    // Case matters for "succes", not for "Ingen forbindelse".
    EXPECT_EQ(besked::EksportResultat("Succes").titel, "Fejl");
    EXPECT_EQ(besked::EksportResultat("INGEN FORBINDELSE").tekst, besked::kIngenForbindelse);
    // The number -10 alone does not decide; the name beside it must be the explanatory text too,
    // as the next check with "Løn" shows.
    EXPECT_TRUE(besked::ApiSlaaetFra({-10}, {"Fejl: Tryk her for forklaring..."}));
    EXPECT_FALSE(besked::ApiSlaaetFra({-10}, {"Løn"}));
}

TEST(EconomicOpsaetning, ReadsTheInstalledFile)
{
    // The comment line is passed over, and the blanks round the two hosts must be trimmed, or a
    // later comparison of host names would miss.
    const EconomicOpsaetning o = EconomicOpsaetning::Fortolk(
        "# kommentar\nendpoint=https://a.dk/x.asmx\nvaerter= a.dk , b.dk\napptoken=ABC\n"
        "adgangsside=https://e.dk/r.aspx\n");
    EXPECT_EQ(o.endpoint, "https://a.dk/x.asmx");
    EXPECT_EQ(o.vaerter, (std::vector<std::string>{"a.dk", "b.dk"}));
    EXPECT_EQ(o.AdgangsAdresse(), "https://e.dk/r.aspx?appPublicToken=ABC");
    // The file shipped with the program: HTTPS only and a 44-character token.
    const EconomicOpsaetning shipped = EconomicOpsaetning::Laes();
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // that the address begins with https.
    EXPECT_EQ(shipped.endpoint.rfind("https://", 0), 0u);
    EXPECT_EQ(shipped.overrideUrl.rfind("https://", 0), 0u);
    EXPECT_EQ(shipped.appToken.size(), 44u);
}

} // namespace
