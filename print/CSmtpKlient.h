#pragma once

#include "data/CBase64.h"
#include "print/CMailData.h"

#include <memory>
#include <string>

namespace platform::net
{
class CTcpConnection;
}

/// Sends one mail at a time to an SMTP server with AUTH LOGIN: a plain-text or HTML body
/// read from a file, or a note with a PDF attachment. On port 465 the connection is TLS
/// from the start; elsewhere the dialogue turns to TLS by STARTTLS before the login, and a
/// server without STARTTLS gets no login unless the settings allow it unencrypted. Each
/// mail has its own connection.
class CSmtpKlient
{
public:
    /// What the body of a mail is.
    enum BodyKind
    {
        kTekst = 1,
        kHtml = 2,
        kPdf = 3,
        kPdfMedKodeord = 4
    };

    /// Where the reader of PDF payslips is downloaded.
    static constexpr const char* kAdobeReaderAdresse = "https://get.adobe.com/dk/reader/";
    /// The wrapper of an HTML payslip body, left out of a plain-text body.
    static constexpr const char* kHtmlStart = "<html><body><pre>";
    static constexpr const char* kHtmlSlut = "</pre></body></html>";

    /// The web host whose servers are greeted with the domain of the login.
    static constexpr const char* kHeloDomaene = "one.com";
    /// The port on which the server speaks TLS from the start.
    static constexpr int kImplicitTlsPort = 465;

    CSmtpKlient();
    virtual ~CSmtpKlient();

    /// The whole dialogue for one mail; true when every reply up to QUIT was accepted.
    /// On failure fejlTekst says which step failed and what the server answered (a body
    /// file that cannot be read leaves it unchanged, and nothing is sent).
    bool SendMail(CMailData settings, const std::string& modtager, const std::string& emne,
                  const std::string& modtagerNavn, const std::string& afsenderNavn,
                  int bodyKind, const std::string& bodyFil, const std::string& periode,
                  const std::string& vedhaeftNavn, std::string& fejlTekst);
    /// A test mail to the sender address that names the settings (never the password).
    bool SendTestMail(CMailData settings, std::string& fejlTekst);

    /// Turns a header text into UTF-8 encoded words, "=?UTF-8?Q?...?=", of at most 75
    /// characters each, folded onto lines of their own; a control character becomes a blank.
    /// A word ends between two characters, or between two code points of a character too
    /// long for one word (a letter with many marks), so that each word is UTF-8 on its own.
    static void QEncode(std::string& text);
    /// The Base64 text of an attachment, in lines as the client sends them.
    std::string EncodeAttachment(const std::string& bytes) const;
    /// What the client greets the server with.
    static std::string HeloArgument(const CMailData& settings);

private:
    bool SendLine(const std::string& text);
    /// The server's whole reply, continuation lines included.
    std::string ReadReply();
    /// True when the reply failed the check; the connection is then closed.
    bool CheckReply(const std::string& reply, int trin, const std::string& trinBesked,
                    std::string& fejlTekst);
    /// Sends a command and checks the reply; true when it failed.
    bool Step(const std::string& command, int trin, const std::string& trinBesked,
              std::string& fejlTekst);
    /// EHLO (HELO when the server knows no EHLO) and STARTTLS when offered; true when
    /// it failed.
    bool Greet(const CMailData& settings, std::string& fejlTekst);
    /// Starts TLS on the connection; false, with the reason in fejlTekst and the
    /// connection closed, when it fails.
    bool StartTls(const CMailData& settings, std::string& fejlTekst);
    bool SendHeaders(const CMailData& settings, const std::string& modtager,
                     const std::string& emne, const std::string& modtagerNavn,
                     const std::string& afsenderNavn);
    /// testMail: kind 1 without a body file, which describes the settings.
    bool SendBody(const CMailData& settings, int bodyKind, bool testMail,
                  const std::string& bodyTekst, const std::string& periode,
                  const std::string& vedhaeftNavn);
    bool SendFileLines(const std::string& tekst, bool stripHtml);

    std::string m_reply;
    std::unique_ptr<platform::net::CTcpConnection> m_socket;
    CBase64 m_base64;
};
