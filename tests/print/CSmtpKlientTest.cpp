/*
 * Runs the SMTP client against a scripted test server and compares what the server received with
 * the expected dialogue. A test lists the replies in order, takes the port from the running server
 * into its settings, sends a mail and reads Received(), where a command is one entry and the whole
 * mail text is one entry. The fixture fixes the clock and time zone, so the Date header can be
 * compared as a constant, and its settings permit login without encryption. Long headers are
 * measured and then decoded by Python, while the last test checks the encoding helpers and the
 * greeting name without a server.
 */
#include "print/CSmtpKlient.h"

#include "common/SmtpTestServer.h"
#include "common/TestSupport.h"
#include "data/CBase64.h"
#include "platform/Clock.h"
#include "platform/Text.h"

#include <cstdio>
#include <ctime>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>

namespace
{

using testsupport::CSmtpTestServer;
using testsupport::CTestCertificate;

// Ends the error text when AUTH LOGIN itself is refused; a refused user name or password has its
// own ending.
const char* const kLoginFejl =
    "Login på SMTP-serveren fejlede.\nKontroller SMTP-serverens navn, portnummer og om "
    "serveren kræver en sikker forbindelse (port 465 eller STARTTLS).";

std::string B64(const std::string& s)
{
    return CBase64().Encode(s);
}

// The headers between the subject and the body of a plain text mail, blank line included, so a
// body can be appended directly.
const std::string kTekstHoved = "MIME-Version: 1.0\r\n"
                                "Content-Type: text/plain; charset=\"utf-8\"\r\n"
                                "Content-Transfer-Encoding: 8bit\r\n\r\n";

// std::string can repeat a single char only, while the combining marks repeated here take two
// bytes each in UTF-8.
std::string Gentag(const std::string& s, int n)
{
    std::string ud;
    for (int i = 0; i < n; ++i)
        ud += s;
    return ud;
}

// The client sends the password in Windows-1252, so the expected Base64 must be made from those
// bytes: "ø" is the one byte F8 there, but C3 B8 in UTF-8.
std::string Cp(const std::string& utf8)
{
    return platform::text::ToCp1252(utf8).bytes;
}

/// What Python's email package, an independent reader, decodes from a mail's headers, a
/// line each: the sender's and the recipient's names, the subject, and each name the
/// attachment's disposition gives (the quoted encoded words, then the RFC 2231 parameter).
/// The names are read by decode_header, which drops the blanks between encoded words as
/// RFC 2047 has it (the newer address parser keeps them).
const char* const kPythonLaeser = R"(
import sys, email
from email import policy
from email.header import decode_header, make_header
from email.utils import collapse_rfc2231_value
raw = open(sys.argv[1], 'rb').read()
gammel = email.message_from_bytes(raw)
def navn(felt):
    return str(make_header(decode_header(gammel[felt]))).rsplit(' <', 1)[0]
ud = [navn('From'), navn('To'), str(email.message_from_bytes(raw, policy=policy.default)['Subject'])]
for part in gammel.walk():
    if part.get_content_type() == 'application/pdf':
        for navn, v in part.get_params(header='content-disposition')[1:]:
            if navn == 'filename':
                ud.append(collapse_rfc2231_value(v) if isinstance(v, tuple)
                          else str(make_header(decode_header(v))))
sys.stdout.buffer.write('\n'.join(ud).encode('utf-8'))
)";

// Runs the script on a saved mail and splits its output into lines. A python3 that cannot start or
// exits with an error gives an empty list, so the comparison fails instead of passing on partial
// output.
std::vector<std::string> PythonLaeser(const std::string& script, const std::string& mail)
{
    // Starts with one empty line because the script puts newlines between the values and none
    // after the last: five values arrive with four newlines.
    std::vector<std::string> linjer(1);
    FILE* p = ::popen(("python3 '" + script + "' '" + mail + "'").c_str(), "r");
    if (p == nullptr)
        return {};
    // The result of fgetc is kept as an int, since a char could not tell the byte FF from EOF.
    for (int c; (c = std::fgetc(p)) != EOF;)
    {
        if (c == '\n')
            linjer.emplace_back();
        else
            linjer.back() += static_cast<char>(c);
    }
    return ::pclose(p) == 0 ? linjer : std::vector<std::string>{};
}

/// The accepting replies to a whole dialogue: greeting, EHLO, AUTH, user, password,
/// MAIL, RCPT (and the Bcc RCPT), DATA, end of data, QUIT.
std::vector<std::string> GoodReplies(bool bcc = false)
{
    // One element is one whole reply, so the two greeting lines share index 0. Without Bcc, MAIL
    // is answered by index 5, RCPT by 6, DATA by 7, the end of the data by 8 and QUIT by 9; a Bcc
    // recipient moves the last three up by one.
    std::vector<std::string> r = {"220-mail.test ESMTP\r\n220 velkommen\r\n",
                                  "250-mail.test\r\n250 AUTH LOGIN\r\n",
                                  "334 VXNlcm5hbWU6\r\n",
                                  "334 UGFzc3dvcmQ6\r\n",
                                  "235 ok\r\n",
                                  "250 ok\r\n",
                                  "250 ok\r\n"};
    if (bcc)
        r.push_back("250 ok\r\n");
    r.insert(r.end(), {"354 go\r\n", "250 queued\r\n", "221 bye\r\n"});
    return r;
}

// The time zone and the clock belong to the whole process, so what SetUp changes must be put back
// in TearDown, or later tests would run in 2030.
class SmtpKlientTest : public testsupport::ProgramFolderTest
{
protected:
    void SetUp() override
    {
        // The value is copied before setenv runs, because setenv may invalidate the pointer from
        // getenv. m_hadTz tells an unset TZ from an empty one, which mean different things.
        const char* tz = std::getenv("TZ");
        m_oldTz = tz ? tz : "";
        m_hadTz = tz != nullptr;
        // Danish time as a POSIX rule, independent of installed zone data. The sign is reversed
        // there, so CET-1 is one hour ahead of UTC; summer time runs from the last Sunday in March
        // to the last in October. January mails get +0100 and July mails +0200.
        setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        tzset();
        platform::clock::Set(platform::CDateTime(2030, 1, 7, 9, 5, 3));
    }
    void TearDown() override
    {
        if (m_hadTz)
            setenv("TZ", m_oldTz.c_str(), 1);
        else
            unsetenv("TZ");
        // The C library keeps the zone it has parsed, so it must read TZ again after the variable
        // is restored.
        tzset();
        platform::clock::Reset();
        ProgramFolderTest::TearDown();
    }
    // Sender and user name differ, so a dialogue shows which of them went where, and the "ø" in
    // the password reveals a wrong character set.
    CMailData Settings(int port) const
    {
        CMailData s;
        s.bruges = true;
        s.frommail = "loen@firma.dk";
        s.hostaddress = "127.0.0.1";
        s.hostport = port;
        s.brugernavn = "bruger@firma.dk";
        s.kodeord = "hemmeligt ø";
        // The plain test server offers no STARTTLS.
        s.tilladUkrypteret = true;
        return s;
    }
    // Binary mode keeps the bytes as given, line ends included. The stream is a temporary that
    // closes at the end of its statement, so the file is complete before its path is returned.
    std::string WriteFile(const std::string& name, const std::string& bytes)
    {
        const auto path = m_folder.File(name);
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    std::string m_oldTz;
    bool m_hadTz = false;
};

TEST_F(SmtpKlientTest, TestMailDialogue)
{
    CSmtpTestServer server(GoodReplies());
    CSmtpKlient klient;
    std::string fejl;
    ASSERT_TRUE(klient.SendTestMail(Settings(server.Port()), fejl)) << fejl;
    EXPECT_EQ(fejl, "");
    const auto got = server.Received();
    // Ten replies but nine entries, because the greeting comes before any command. Entry i is
    // therefore answered by reply i + 1.
    ASSERT_EQ(got.size(), 9u);
    // A test mail goes to the sender's own address, so MAIL and RCPT name the same one. User name
    // and password travel as separate Base64 lines.
    const std::vector<std::string> commands = {"EHLO bruger@firma.dk",
                                               "AUTH LOGIN",
                                               B64("bruger@firma.dk"),
                                               B64(Cp("hemmeligt ø")),
                                               "MAIL FROM: <loen@firma.dk>",
                                               "RCPT TO: <loen@firma.dk>",
                                               "DATA"};
    for (std::size_t i = 0; i < commands.size(); ++i)
        EXPECT_EQ(got[i], commands[i]) << i;
    EXPECT_EQ(got[8], "QUIT");
    const std::string port = std::to_string(server.Port());
    // The mail is compared whole, from the Date header to the last line of text; the lone dot that
    // ends the data is not part of the entry.
    EXPECT_EQ(got[7], "Date: Mon, 07 Jan 2030 09:05:03 +0100\r\n"
                      "From: <loen@firma.dk>\r\n"
                      "To: <loen@firma.dk>\r\n"
                      "Subject: =?UTF-8?Q?Test-mail_fra_Mirvandtal?=\r\n"
                      "MIME-Version: 1.0\r\n"
                      "Content-Type: text/plain; charset=\"utf-8\"\r\n"
                      "Content-Transfer-Encoding: 8bit\r\n"
                      "\r\n"
                      "Denne test-mail blev sendt fra Mirvandtal med følgende "
                      "indstillinger:\r\n\r\n"
                      "Afsenders mail-adresse: loen@firma.dk\r\n"
                      "SMTP-server: 127.0.0.1\r\n"
                      "SMTP-servers portnummer: " +
                          port + "\r\nBrugernavn på SMTP-server: bruger@firma.dk\r\n");
}

TEST_F(SmtpKlientTest, PdfMailWithNamesBccAndAttachment)
{
    // A July date, so that the Date header has to show the summer offset.
    platform::clock::Set(platform::CDateTime(2030, 7, 1, 12, 0, 0));
    std::string pdf;
    // 7 and 256 share no factor, so the first 256 steps give each byte value once. The attachment
    // thus holds zero bytes, CR and LF, which would be damaged if it were treated as text.
    for (int i = 0; i < 1000; ++i)
        pdf += static_cast<char>(i * 7 % 256);
    const std::string fil = WriteFile("slip.pdf", pdf);
    CMailData s = Settings(0);
    s.bcc = "kopi@firma.dk";
    CSmtpTestServer server(GoodReplies(true));
    s.hostport = server.Port();
    CSmtpKlient klient;
    std::string fejl;
    ASSERT_TRUE(klient.SendMail(s, "ansat@post.dk", "Løn for år", "Søren Ærø", "Œ Firma A/S €",
                                CSmtpKlient::kPdfMedKodeord, fil, "januar 2030", "2030-01",
                                fejl))
        << fejl;
    const auto got = server.Received();
    // The Bcc recipient adds a second RCPT, which moves the mail text from entry 7 to entry 8.
    ASSERT_EQ(got.size(), 10u);
    EXPECT_EQ(got[5], "RCPT TO: <ansat@post.dk>");
    EXPECT_EQ(got[6], "RCPT TO: <kopi@firma.dk>");
    const std::string& data = got[8];
    const std::string head =
        "Date: Mon, 01 Jul 2030 12:00:00 +0200\r\n"
        "From: =?UTF-8?Q?=C5=92_Firma_A/S_=E2=82=AC?= <loen@firma.dk>\r\n"
        "To: =?UTF-8?Q?S=C3=B8ren_=C3=86r=C3=B8?= <ansat@post.dk>\r\n"
        "Subject: =?UTF-8?Q?L=C3=B8n_for_=C3=A5r?=\r\n"
        "MIME-Version: 1.0\r\n"
        "Content-Type: multipart/mixed; boundary=nysektion\r\n\r\n"
        "--nysektion\r\n"
        "Content-Type: text/html; charset=\"utf-8\"\r\n"
        "Content-Transfer-Encoding: 8bit\r\n\r\n"
        "Lønafregning for perioden januar 2030 er vedhæftet som PDF.<br />\r\n"
        "PDF'en er beskyttet med et kodeord, som er angivet af din arbejdsgiver.<br />\r\n";
    EXPECT_EQ(data.substr(0, head.size()), head);
    EXPECT_EQ(data.find("kopi@firma.dk"), std::string::npos) << "the blind copy is not shown";
    // The file name is given twice, as an encoded word for older readers and as an RFC 2231
    // parameter. The first form writes the dot as =2E, the second leaves it plain.
    EXPECT_NE(data.find("\r\n--nysektion\r\nContent-Type: application/pdf\r\n"
                        "Content-Disposition: inline;\r\n"
                        " filename=\"=?UTF-8?Q?l=C3=B8nafregning-2030-01=2Epdf?=\";\r\n"
                        " filename*=UTF-8''l%C3%B8nafregning-2030-01.pdf\r\n"
                        "Content-Transfer-Encoding: base64\r\n"),
              std::string::npos);

    // The attachment decodes to the file's bytes, in lines of at most 491 characters.
    const std::string lengthTag = "Content-Length: ";
    const auto l = data.find(lengthTag);
    ASSERT_NE(l, std::string::npos);
    // The search starts at the length header, so the blank line it finds is the one that ends the
    // attachment's headers; the 4 steps over it.
    const auto bodyStart = data.find("\r\n\r\n", l) + 4;
    const auto bodyEnd = data.find("--nysektion--\r\n", bodyStart);
    ASSERT_NE(bodyEnd, std::string::npos);
    const std::string body = data.substr(bodyStart, bodyEnd - bodyStart);
    // The length the client states is one more than the characters from the blank line to the
    // closing boundary, line ends included. A change to how the attachment ends must keep this
    // relation.
    EXPECT_EQ(std::stoul(data.substr(l + lengthTag.size())), body.size() + 1);
    // The lines are joined before decoding, since 491 is not a multiple of 4 and a line can end
    // inside a Base64 group. Here 1000 bytes give 1336 characters, in lines of 491, 491 and 354.
    std::string joined;
    for (std::size_t pos = 0; pos < body.size();)
    {
        const auto end = body.find("\r\n", pos);
        EXPECT_LE(end - pos, 491u);
        joined += body.substr(pos, end - pos);
        pos = end + 2;
    }
    EXPECT_EQ(CBase64().Decode(joined), pdf);
}

TEST_F(SmtpKlientTest, LongHeadersKeepTheirLengthsAndDecodeBack)
{
    // A letter with 80 marks is longer than an encoded word: its words end between code
    // points.
    const std::string mangeMarks = "A" + Gentag("\u030A\u0301", 40);
    struct Tilfaelde
    {
        std::string afsender, modtager, emne, vedhaeft;
    };
    // The first row holds short names that need no folding. The others have long runs without a
    // blank, either of plain letters or of marks on one letter, so words must be ended without the
    // help of spaces.
    const Tilfaelde tilfaelde[] = {
        {"Œ Firma A/S €", "Søren Ærø", "Løn for år", "2030-01"},
        {"Lønkontoret for Ærøskøbing og Omegns Håndværkerforening af 1887 ApS",
         "Søren " + mangeMarks + " Ærø-Ågård", "Lønseddel for " + std::string(70, 'x') + " år",
         "2030-01 " + mangeMarks + " Ærø Ærø Ærø Ærø Ærø Ærø Ærø Ærø Ærø Ærø Ærø Ærø"},
        {"Ærø " + std::string(90, 'x'), std::string(70, 'y') + "ø", mangeMarks,
         std::string(45, 'z') + "ø"},
    };
    const std::string pdf = WriteFile("slip.pdf", "%PDF");
    const std::string script = WriteFile("laeser.py", kPythonLaeser);
    // A question mark in the text is itself encoded as =3F, so the next one met after the prefix
    // ends the word.
    const std::regex ord(R"(=\?UTF-8\?Q\?[^?]*\?=)");
    for (const Tilfaelde& t : tilfaelde)
    {
        SCOPED_TRACE(t.modtager);
        CSmtpTestServer server(GoodReplies());
        CSmtpKlient klient;
        std::string fejl;
        ASSERT_TRUE(klient.SendMail(Settings(server.Port()), "ansat@post.dk", t.emne, t.modtager,
                                    t.afsender, CSmtpKlient::kPdf, pdf, "januar 2030",
                                    t.vedhaeft, fejl))
            << fejl;
        // at() throws when the dialogue stopped early, so a missing mail fails the test instead of
        // reading past the list.
        const std::string data = server.Received().at(7);
        // The mail's headers and the attachment's: no line longer than 76, no encoded word
        // longer than 75.
        const auto vedhaeftning = data.find("Content-Type: application/pdf");
        ASSERT_NE(vedhaeftning, std::string::npos);
        // The two header blocks are measured apart, each up to its blank line; the body has longer
        // lines by design.
        for (const std::string& hoved :
             {data.substr(0, data.find("\r\n\r\n")),
              data.substr(vedhaeftning, data.find("\r\n\r\n", vedhaeftning) - vedhaeftning)})
        {
            for (std::size_t pos = 0; pos < hoved.size();)
            {
                // The last header line was cut off before its line end, so find gives npos there
                // and the block's size takes its place.
                const std::size_t slut = std::min(hoved.find("\r\n", pos), hoved.size());
                EXPECT_LE(slut - pos, 76u) << hoved.substr(pos, slut - pos);
                pos = slut + 2;
            }
            for (std::sregex_iterator o(hoved.begin(), hoved.end(), ord), e; o != e; ++o)
                EXPECT_LE(o->length(), 75) << o->str();
        }
        const std::string filnavn = "lønafregning-" + t.vedhaeft + ".pdf";
        // The file name is expected twice because the script reports both forms of it. Joining the
        // words must restore the blanks and marks exactly, or the names differ.
        EXPECT_EQ(PythonLaeser(script, WriteFile("mail.eml", data)),
                  (std::vector<std::string>{t.afsender, t.modtager, t.emne, filnavn, filnavn}));
    }
}

TEST_F(SmtpKlientTest, RejectedRepliesNameTheStep)
{
    struct Case
    {
        std::size_t reply;       // index in the good script that is replaced
        std::string answer;
        bool bcc;
        std::string want;
    };
    // Up to MAIL the step is the reply's index plus one, so index 5 is step 6. Both recipients are
    // step 8 and are told apart by the closing text; DATA, index 7 without Bcc, is step 9. A reply
    // that does not start with a number is quoted by its first three characters, "<ht", and not
    // called an SMTP code.
    const Case cases[] = {
        {0, "554 nej\r\n", false, "Fejlede på trin 1 med SMTP-koden: 554\r\n554 nej\r\n\r\n"},
        {0, "<html><body>\r\n", false,
         "Fejlede på trin 1 med koden: <ht\r\n<html><body>\r\n\r\n"},
        {2, "504 nej\r\n", false,
         std::string("Fejlede på trin 3 med SMTP-koden: 504\r\n504 nej\r\n\r\n") + kLoginFejl},
        {3, "535 nej\r\n", false,
         "Fejlede på trin 4 med SMTP-koden: 535\r\n535 nej\r\n\r\nFejl i brugernavn"},
        {4, "535 nej\r\n", false, "Fejlede på trin 5 med SMTP-koden: 535\r\n535 nej\r\n\r\n"
                                  "Fejl i brugernavn eller kodeord"},
        {5, "550 nej\r\n", false, "Fejlede på trin 6 med SMTP-koden: 550\r\n550 nej\r\n\r\n"
                                  "Fejl i Mail-adresse der sendes fra"},
        {6, "550 nej\r\n", true, "Fejlede på trin 8 med SMTP-koden: 550\r\n550 nej\r\n\r\n"
                                 "Fejl i modtager-adresse"},
        {7, "550 nej\r\n", true, "Fejlede på trin 8 med SMTP-koden: 550\r\n550 nej\r\n\r\n"
                                 "Fejl i Bcc-modtager-adresse"},
        {7, "554 nej\r\n", false, "Fejlede på trin 9 med SMTP-koden: 554\r\n554 nej\r\n\r\n"},
        {8, "552 for stor\r\n", false,
         "Fejlede på trin 10 med SMTP-koden: 552\r\n552 for stor\r\n\r\n"},
        {9, "500 hvad\r\n", false, "Fejlede på trin 11 med SMTP-koden: 500\r\n500 hvad\r\n\r\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.want);
        auto replies = GoodReplies(c.bcc);
        // The good script is followed up to the chosen reply, which is replaced, and the rest is
        // cut away.
        replies[c.reply] = c.answer;
        replies.resize(c.reply + 1);
        CSmtpTestServer server(replies);
        CMailData s = Settings(server.Port());
        if (c.bcc)
            s.bcc = "kopi@firma.dk";
        CSmtpKlient klient;
        std::string fejl;
        // A refused QUIT counts as a failure too, although the server has already accepted the
        // mail at that point.
        EXPECT_FALSE(klient.SendTestMail(s, fejl));
        EXPECT_EQ(fejl, c.want);
        // The greeting is reply 0 and answers no command, so reply n arrives after n entries:
        // index 3 follows EHLO, AUTH LOGIN and the user name.
        const auto got = server.Received();
        // Nothing follows the rejected step: no QUIT unless QUIT was what failed.
        EXPECT_EQ(got.size(), c.reply);
    }
}

TEST_F(SmtpKlientTest, HeloWhenEhloIsUnknown)
{
    // A server without EHLO is greeted with HELO; its refusal is step 2's.
    CSmtpTestServer server({"220 hej\r\n", "500 ukendt\r\n", "500 nej\r\n"});
    CSmtpKlient klient;
    std::string fejl;
    EXPECT_FALSE(klient.SendTestMail(Settings(server.Port()), fejl));
    // The message carries the answer to HELO, "500 nej"; the refusal of EHLO is not reported.
    EXPECT_EQ(fejl, "Fejlede på trin 2 med SMTP-koden: 500\r\n500 nej\r\n\r\n");
    EXPECT_EQ(server.Received(),
              (std::vector<std::string>{"EHLO bruger@firma.dk", "HELO bruger@firma.dk"}));
}

TEST_F(SmtpKlientTest, NoServerAndUnreadableBody)
{
    int port;
    {
        // The server is built just to obtain a free port and is gone at the end of the block, so
        // nothing listens there. On Linux the refused connection is error 111.
        CSmtpTestServer closed({});
        port = closed.Port();
    }
    CSmtpKlient klient;
    std::string fejl;
    EXPECT_FALSE(klient.SendTestMail(Settings(port), fejl));
    EXPECT_EQ(fejl, "Socket connect fejlede med kode 111");

    CSmtpTestServer server(GoodReplies());
    // A PDF that cannot be read makes SendMail return false without touching the message, so a
    // caller has to go by the return value and may find an old text in fejl.
    fejl = "uændret";
    EXPECT_FALSE(klient.SendMail(Settings(server.Port()), "a@b.dk", "x", "", "",
                                 CSmtpKlient::kPdf, m_folder.File("mangler.pdf").string(), "",
                                 "", fejl));
    EXPECT_EQ(fejl, "uændret");
}

TEST_F(SmtpKlientTest, BodyFileLines)
{
    // The file mixes CR LF with bare LF, and each line must leave as CR LF. A leading dot is
    // doubled, since a lone dot would end the mail in SMTP, and a line ending in a dot gets a
    // blank after it: "." becomes ".. ", "Slut." becomes "Slut. " and ".skjult" becomes
    // "..skjult".
    const std::string fil = WriteFile(
        "body.txt", "<html><body><pre>Hej\r\nSlut.\n.\n.skjult\nx</pre></body></html>\n");
    struct Case
    {
        int kind;
        std::string wantBody;
        std::string fil;
    };
    // The text kind drops the html, body and pre tags around the content, while the HTML kind
    // sends them along.
    const Case cases[] = {
        {CSmtpKlient::kTekst, kTekstHoved + "Hej\r\nSlut. \r\n.. \r\n..skjult\r\nx\r\n", fil},
        // An empty body file gives an empty body, not the test mail's text.
        {CSmtpKlient::kTekst, kTekstHoved, WriteFile("tom.txt", "")},
        {CSmtpKlient::kHtml, "MIME-Version: 1.0\r\n"
                             "Content-Type: text/html; charset=\"utf-8\"\r\n"
                             "Content-Transfer-Encoding: 8bit\r\n\r\n"
                             "<html><body><pre>Hej\r\nSlut. \r\n.. \r\n..skjult\r\n"
                             "x</pre></body></html>\r\n",
         fil},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.kind);
        CSmtpTestServer server(GoodReplies());
        CSmtpKlient klient;
        std::string fejl;
        ASSERT_TRUE(klient.SendMail(Settings(server.Port()), "a@b.dk", "Emne", "", "", c.kind,
                                    c.fil, "", "", fejl))
            << fejl;
        const std::string data = server.Received().at(7);
        // Both names are empty, so the subject holds the first encoded word to end a line. The
        // comparison starts after its line end, where the MIME headers begin.
        const auto subjectEnd = data.find("?=\r\n") + 4;
        EXPECT_EQ(data.substr(subjectEnd), c.wantBody);
    }
}

TEST_F(SmtpKlientTest, LineBreaksInValuesStartNoCommandOrHeader)
{
    CSmtpTestServer server(GoodReplies());
    CSmtpKlient klient;
    std::string fejl;
    ASSERT_TRUE(klient.SendMail(Settings(server.Port()), "a@b.dk>\r\nRCPT TO: <c@d.dk",
                                "Emne\r\nBcc: c@d.dk", "", "", CSmtpKlient::kTekst,
                                WriteFile("body.txt", "x"), "", "", fejl))
        << fejl;
    const auto got = server.Received();
    ASSERT_EQ(got.size(), 9u);
    // CR and LF become one blank each, so the second command stays inside the first as text, after
    // two blanks. In the subject they become two underscores, and the colon, the at sign and the
    // dot are encoded. The nine entries show that no extra command went out.
    EXPECT_EQ(got[5], "RCPT TO: <a@b.dk>  RCPT TO: <c@d.dk>");
    EXPECT_NE(got[7].find("Subject: =?UTF-8?Q?Emne__Bcc=3A_c=40d=2Edk?=\r\n"),
              std::string::npos);
}

TEST_F(SmtpKlientTest, StartTlsBeforeLogin)
{
    // SSL_CERT_FILE names the file OpenSSL takes its trusted certificates from. Pointing it at
    // this certificate makes the server trusted; pointing it at a file that is not there leaves it
    // unknown.
    const CTestCertificate cert(m_folder.Path());
    auto replies = GoodReplies();
    replies[1] = "250-mail.test\r\n250-STARTTLS\r\n250 AUTH LOGIN\r\n";
    // Two replies go in after the first EHLO's: one to STARTTLS and one to the second EHLO. The
    // client must greet again, because what the server said before encryption no longer counts.
    replies.insert(replies.begin() + 2, {"220 klar\r\n", "250-mail.test\r\n250 AUTH LOGIN\r\n"});

    // Trusted: the login and the mail go encrypted.
    setenv("SSL_CERT_FILE", cert.certFile.c_str(), 1);
    {
        CSmtpTestServer server(replies, &cert);
        CSmtpKlient klient;
        std::string fejl;
        EXPECT_TRUE(klient.SendTestMail(Settings(server.Port()), fejl)) << fejl;
        const auto got = server.Received();
        // The size is asserted first, since the entries below are read without a bounds check.
        // "[TLS]" marks the completed handshake and uses up no reply.
        ASSERT_GE(got.size(), 5u);
        EXPECT_EQ(got[0], "EHLO bruger@firma.dk");
        EXPECT_EQ(got[1], "STARTTLS");
        EXPECT_EQ(got[2], "[TLS]");
        EXPECT_EQ(got[3], "EHLO bruger@firma.dk");
        EXPECT_EQ(got[4], "AUTH LOGIN");
        EXPECT_EQ(got.back(), "QUIT");
    }
    // Not trusted: the client stops before it logs in.
    setenv("SSL_CERT_FILE", m_folder.File("ingen.pem").c_str(), 1);
    {
        CSmtpTestServer server(replies, &cert);
        CSmtpKlient klient;
        std::string fejl;
        EXPECT_FALSE(klient.SendTestMail(Settings(server.Port()), fejl));
        // rfind from position 0 tests the start alone; the reason that follows is left open.
        EXPECT_EQ(fejl.rfind("Der kunne ikke oprettes en sikker forbindelse (TLS) til "
                             "SMTP-serveren: ",
                             0),
                  0u)
            << fejl;
        // The settings permit an unencrypted login, yet a failed handshake does not lead to one:
        // neither AUTH LOGIN nor a second EHLO is sent.
        EXPECT_EQ(server.Received(), (std::vector<std::string>{"EHLO bruger@firma.dk",
                                                               "STARTTLS"}));
    }
    // The variable belongs to the process and would otherwise decide which servers later tests
    // trust.
    unsetenv("SSL_CERT_FILE");
}

TEST_F(SmtpKlientTest, NoLoginInTheClearWithoutConsent)
{
    CSmtpTestServer server(GoodReplies());
    CMailData settings = Settings(server.Port());
    // This server offers AUTH LOGIN but no STARTTLS, so with consent withdrawn the client has no
    // permitted way to log in and must stop after EHLO.
    settings.tilladUkrypteret = false;
    CSmtpKlient klient;
    std::string fejl;
    EXPECT_FALSE(klient.SendTestMail(settings, fejl));
    EXPECT_NE(fejl.find("Tillad login uden kryptering"), std::string::npos) << fejl;
    // The password never left the program.
    EXPECT_EQ(server.Received(), std::vector<std::string>{"EHLO bruger@firma.dk"});
}

TEST_F(SmtpKlientTest, ImplicitTlsOnPort465)
{
    const CTestCertificate cert(m_folder.Path());
    setenv("SSL_CERT_FILE", cert.certFile.c_str(), 1);
    {
        CSmtpTestServer server(GoodReplies(), &cert, CSmtpKlient::kImplicitTlsPort, true);
        CMailData settings = Settings(server.Port());
        // Consent is off, which shows that a connection encrypted from the start does not need it.
        // Apart from the port, nothing set here asks for TLS.
        settings.tilladUkrypteret = false;
        CSmtpKlient klient;
        std::string fejl;
        EXPECT_TRUE(klient.SendTestMail(settings, fejl)) << fejl;
        const auto got = server.Received();
        ASSERT_GE(got.size(), 3u);
        // The handshake comes before the first command, so there is neither a STARTTLS nor a
        // second EHLO.
        EXPECT_EQ(got[0], "[TLS]");
        EXPECT_EQ(got[1], "EHLO bruger@firma.dk");
        EXPECT_EQ(got[2], "AUTH LOGIN");
        EXPECT_EQ(got.back(), "QUIT");
    }
    unsetenv("SSL_CERT_FILE");
}

TEST(SmtpKlient, QEncodeAttachmentLinesAndHelo)
{
    // The prefix and ending of a word take 12 of its 75 characters and leave 63: 15 + 8 * 6 = 63
    // fills it, and "xe" with ten marks takes 62, so an eleventh would not fit. An empty text
    // still gives a word; its expected literal is split in two because two question marks and an
    // equals sign in a row form a trigraph.
    const std::pair<std::string, std::string> q[] = {
        {"Løn for år", "=?UTF-8?Q?L=C3=B8n_for_=C3=A5r?="},
        {"ÆØÅæøå", "=?UTF-8?Q?=C3=86=C3=98=C3=85=C3=A6=C3=B8=C3=A5?="},
        {"", "=?UTF-8?Q?" "?="},
        // Characters that would end the word or read as blanks are encoded as well.
        {"a=b?c_d é", "=?UTF-8?Q?a=3Db=3Fc=5Fd_=C3=A9?="},
        // Letters Latin-1 lacks are written as they are, not as Windows-1252 bytes.
        {"Š Ž Œ € “x”", "=?UTF-8?Q?=C5=A0_=C5=BD_=C5=92_=E2=82=AC_=E2=80=9Cx=E2=80=9D?="},
        // A long text is words of at most 75 characters on lines of their own, none
        // splitting a letter: 15 "x" and eight "ø" fill one.
        {std::string(15, 'x') + "øøøøøøøøøøøø",
         "=?UTF-8?Q?" + std::string(15, 'x') +
             "=C3=B8=C3=B8=C3=B8=C3=B8=C3=B8=C3=B8=C3=B8=C3=B8?=\r\n"
         " =?UTF-8?Q?=C3=B8=C3=B8=C3=B8=C3=B8?="},
        // A letter with 12 marks is longer than a word: the word ends between two of
        // them, never inside one.
        {"xe" + Gentag("\u0301", 12),
         "=?UTF-8?Q?xe" + Gentag("=CC=81", 10) + "?=\r\n =?UTF-8?Q?" + Gentag("=CC=81", 2) + "?="},
    };
    for (const auto& [in, want] : q)
    {
        // QEncode changes its argument in place, so it works on a copy of the constant table
        // entry.
        std::string s = in;
        CSmtpKlient::QEncode(s);
        EXPECT_EQ(s, want);
    }

    CSmtpKlient klient;
    EXPECT_EQ(klient.EncodeAttachment("abc"), "YWJj\r\n");
    // 366 bytes are 122 groups of three and give 488 characters, which fit on one line with its CR
    // LF.
    const std::string b488 = klient.EncodeAttachment(std::string(366, 'x')); // 488 characters
    EXPECT_EQ(b488.size(), 490u);
    EXPECT_EQ(b488.find("\r\n"), 488u);
    // Three bytes more give 492 characters, one above the limit, so the last stands alone on a
    // second line: 491 + 2 + 1 + 2.
    const std::string b492 = klient.EncodeAttachment(std::string(369, 'x')); // 492 characters
    EXPECT_EQ(b492.find("\r\n"), 491u);
    EXPECT_EQ(b492.size(), 491u + 2 + 1 + 2);

    struct Helo
    {
        std::string host, user, want;
    };
    // With the first row's host the greeting is the domain after the at sign, provided there is
    // text on both sides of it. The parent domain in the second row does not count as that host,
    // and the whole user name is sent.
    const Helo helo[] = {
        {"send.one.com", "ole@firma.dk", "firma.dk"},
        {"one.com", "ole@firma.dk", "ole@firma.dk"},
        {"send.one.com", "@firma.dk", "@firma.dk"},
        {"send.one.com", "ole@", "ole@"},
        {"smtp.firma.dk", "ole@firma.dk", "ole@firma.dk"},
    };
    for (const auto& h : helo)
    {
        CMailData s;
        s.hostaddress = h.host;
        s.brugernavn = h.user;
        EXPECT_EQ(CSmtpKlient::HeloArgument(s), h.want) << h.host << " " << h.user;
    }
}

} // namespace
