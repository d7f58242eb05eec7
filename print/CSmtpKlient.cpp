#include "print/CSmtpKlient.h"

#include "platform/Clock.h"
#include "platform/FileIo.h"
#include "platform/Text.h"
#include "platform/net/CTcpConnection.h"

#include <chrono>
#include <ctime>
#include <string_view>
#include <thread>
#include <vector>

using platform::text::Format;

namespace
{

constexpr std::size_t kReceiveSize = 500;
/// A reply longer than this is not a real server's.
constexpr std::size_t kMaxReply = 64 * 1024;

constexpr const char* kLoginFejl =
    "Login på SMTP-serveren fejlede.\nKontroller SMTP-serverens navn, portnummer og om "
    "serveren kræver en sikker forbindelse (port 465 eller STARTTLS).";
constexpr const char* kUkrypteretFejl =
    "SMTP-serveren tilbyder ikke en krypteret forbindelse (STARTTLS), så kodeordet ville "
    "blive sendt ukrypteret over netværket. Mailen er ikke sendt.\nBrug port 465, hvis "
    "serveren understøtter det, eller sæt hak i \"Tillad login uden kryptering\" under "
    "mail-indstillingerne.";

/// The Windows-1252 bytes of the login and the envelope addresses, as servers have always
/// been given them.
std::string Wire(const std::string& utf8)
{
    return platform::text::ToCp1252(utf8).bytes;
}

/// The headers of a text body: it is sent as the UTF-8 it is written in, and says so.
std::string TekstHoved(const char* art)
{
    return Format("Content-Type: text/%s; charset=\"utf-8\"\r\n"
                  "Content-Transfer-Encoding: 8bit\r\n",
                  art);
}

/// A value put into a command or header line: a line break in it would start a command
/// or header of its own.
std::string OneLine(std::string s)
{
    for (char& c : s)
    {
        if (c == '\r' || c == '\n')
            c = ' ';
    }
    return s;
}

/// The longest line of a header and the longest encoded word in it (RFC 2047).
constexpr std::size_t kLinje = 76;
constexpr std::size_t kOrd = 75;
constexpr std::string_view kOrdStart = "=?UTF-8?Q?";
constexpr std::string_view kOrdSlut = "?=";

/// A header text as UTF-8 on one line: a text that is no UTF-8 is read as Windows-1252, and
/// a control character is a blank.
std::string HovedTekst(const std::string& text)
{
    namespace t = platform::text;
    return t::ControlToBlank(t::IsValidUtf8(text) ? text : t::FromCp1252(text));
}

/// s with each byte but letters, digits and those of frie as format gives it (its value in
/// two hex digits), and a blank as blank where that is given.
std::string Kodet(std::string_view s, std::string_view frie, const char* format,
                  std::string_view blank = {})
{
    std::string kodet;
    for (const char c : s)
    {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            frie.find(c) != std::string_view::npos)
            kodet += c;
        else if (c == ' ' && !blank.empty())
            kodet += blank;
        else
            kodet += Format(format, static_cast<unsigned char>(c));
    }
    return kodet;
}

/// The Q encoding of an encoded word: only letters, digits and "!*+-/" stand as they are,
/// which every place of a header takes; a blank is "_".
std::string QKodet(std::string_view s)
{
    return Kodet(s, "!*+-/", "=%02X", "_");
}

/// The percent encoding of an RFC 2231 parameter: only letters, digits and "-._~" stand as
/// they are.
std::string ProcentKodet(std::string_view s)
{
    return Kodet(s, "-._~", "%%%02X");
}

/// A UTF-8 text's characters, each encoded by kod, packed into pieces of at most rum(k)
/// encoded characters for piece k. A piece ends between two characters, or between two code
/// points of a character too long for a piece of its own (a letter with many marks), never
/// inside a code point, so that each piece is UTF-8 on its own. A text of nothing is one
/// empty piece.
template <typename Kod, typename Rum>
std::vector<std::string> Pak(std::string_view utf8, Kod kod, Rum rum)
{
    std::vector<std::string> stykker(1);
    const auto tilfoej = [&](const std::string& kodet) {
        if (!stykker.back().empty() && stykker.back().size() + kodet.size() > rum(stykker.size() - 1))
            stykker.emplace_back();
        stykker.back() += kodet;
    };
    const std::vector<std::size_t> tegn = platform::text::CharacterOffsets(utf8);
    for (std::size_t i = 0; i + 1 < tegn.size(); ++i)
    {
        const std::string_view et = utf8.substr(tegn[i], tegn[i + 1] - tegn[i]);
        const std::string kodet = kod(et);
        const bool iDette = stykker.back().size() + kodet.size() <= rum(stykker.size() - 1);
        const bool iEtNyt = !stykker.back().empty() && kodet.size() <= rum(stykker.size());
        if (iDette || iEtNyt)
        {
            tilfoej(kodet);
            continue;
        }
        for (std::size_t b = 0; b < et.size();)
        {
            std::size_t e = b + 1;
            while (e < et.size() && (static_cast<unsigned char>(et[e]) & 0xC0) == 0x80)
                ++e;
            tilfoej(kod(et.substr(b, e - b)));
            b = e;
        }
    }
    return stykker;
}

/// A header text as encoded words, the first at most foerste characters long, the others at
/// most naeste, folded onto lines of their own.
std::string KodedeOrd(const std::string& text, std::size_t foerste, std::size_t naeste)
{
    constexpr std::size_t kRamme = kOrdStart.size() + kOrdSlut.size();
    const std::vector<std::string> ord = Pak(HovedTekst(text), QKodet, [&](std::size_t k) {
        return (k == 0 ? foerste : naeste) - kRamme;
    });
    std::string ud;
    for (const std::string& o : ord)
        ud += (ud.empty() ? "" : "\r\n ") + std::string(kOrdStart) + o + std::string(kOrdSlut);
    return ud;
}

/// A header field of encoded words ("Subject: =?UTF-8?Q?...?="), no line longer than 76
/// characters; adresse follows the words, on a line of its own where theirs has no room.
std::string KodetFelt(const std::string& navn, const std::string& text,
                      const std::string& adresse = {})
{
    const std::string start = navn + ": ";
    std::string felt = start + KodedeOrd(text, kLinje - start.size(), kOrd);
    if (!adresse.empty())
    {
        const std::size_t linjeStart = felt.rfind('\n');
        const std::size_t linje = felt.size() - (linjeStart == std::string::npos ? 0 : linjeStart + 1);
        felt += (linje + 1 + adresse.size() <= kLinje ? " " : "\r\n ") + adresse;
    }
    return felt + "\r\n";
}

/// The attachment's disposition with its name twice: as encoded words in quotes, which most
/// readers decode, and as an RFC 2231 parameter (filename*=UTF-8''...), which readers
/// decode where they do not decode a word inside quotes. No line is longer than 76
/// characters: a long name goes in numbered sections (filename*0*=, filename*1*=, ...).
std::string Disposition(const std::string& filnavn)
{
    // The quoted words leave room for the quote and the semicolon after them.
    constexpr std::string_view kNavn = " filename=\"";
    std::string ud = "Content-Disposition: inline;\r\n" + std::string(kNavn) +
                     KodedeOrd(filnavn, kLinje - kNavn.size() - 2, kLinje - 1 - 2) + "\";\r\n";
    const std::string utf8 = HovedTekst(filnavn);
    constexpr std::string_view kHel = " filename*=UTF-8''";
    const std::vector<std::string> hel =
        Pak(utf8, ProcentKodet, [&](std::size_t) { return kLinje - kHel.size(); });
    if (hel.size() == 1)
        return ud + std::string(kHel) + hel.front() + "\r\n";
    // Section k: " filename*k*=", "UTF-8''" before the first, a semicolon after each but the
    // last.
    const auto start = [](std::size_t k) {
        return Format(" filename*%zu*=%s", k, k == 0 ? "UTF-8''" : "");
    };
    const std::vector<std::string> dele =
        Pak(utf8, ProcentKodet, [&](std::size_t k) { return kLinje - start(k).size() - 1; });
    for (std::size_t k = 0; k < dele.size(); ++k)
        ud += start(k) + dele[k] + (k + 1 < dele.size() ? ";" : "") + "\r\n";
    return ud;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

/// True when the text holds the last line of a reply: one without '-' after its code
/// (or a line that is no reply line at all).
bool ReplyComplete(const std::string& reply)
{
    std::size_t start = 0;
    for (std::size_t end; (end = reply.find('\n', start)) != std::string::npos; start = end + 1)
    {
        const std::string_view line(reply.data() + start, end - start);
        if (line.size() < 4 || !IsDigit(line[0]) || !IsDigit(line[1]) || !IsDigit(line[2]) ||
            line[3] != '-')
            return true;
    }
    return false;
}

bool OffersStartTls(const std::string& reply)
{
    std::size_t start = 0;
    for (std::size_t end; (end = reply.find('\n', start)) != std::string::npos; start = end + 1)
    {
        if (end - start > 4 &&
            platform::text::EqualsNoCase(
                platform::text::Trim(reply.substr(start + 4, end - start - 4)), "STARTTLS"))
            return true;
    }
    return false;
}

/// "Date: Mon, 07 Jan 2030 09:05:03 +0100" with the zone of the local time.
std::string DateHeader()
{
    static const char* const kDage[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMaaneder[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const platform::CDateTime now = platform::clock::Now();
    std::tm tm{};
    tm.tm_year = now.GetYear() - 1900;
    tm.tm_mon = now.GetMonth() - 1;
    tm.tm_mday = now.GetDay();
    tm.tm_hour = now.GetHour();
    tm.tm_min = now.GetMinute();
    tm.tm_sec = now.GetSecond();
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    std::tm local{};
    localtime_r(&t, &local);
    const long offset = local.tm_gmtoff / 60;
    const long absOffset = offset < 0 ? -offset : offset;
    return Format("Date: %s, %02d %s %d %02d:%02d:%02d %c%02ld%02ld\r\n",
                  kDage[now.GetDayOfWeek() - 1], now.GetDay(), kMaaneder[now.GetMonth() - 1],
                  now.GetYear(), now.GetHour(), now.GetMinute(), now.GetSecond(),
                  offset < 0 ? '-' : '+', absOffset / 60, absOffset % 60);
}

} // namespace

CSmtpKlient::CSmtpKlient() : m_socket(std::make_unique<platform::net::CTcpConnection>())
{
}

CSmtpKlient::~CSmtpKlient() = default;

bool CSmtpKlient::SendTestMail(CMailData settings, std::string& fejlTekst)
{
    const std::string modtager = settings.frommail;
    return SendMail(std::move(settings), modtager, "Test-mail fra Mirvandtal", "", "", kTekst,
                    "", "", "", fejlTekst);
}

bool CSmtpKlient::SendMail(CMailData settings, const std::string& modtager,
                           const std::string& emne, const std::string& modtagerNavn,
                           const std::string& afsenderNavn, int bodyKind,
                           const std::string& bodyFil, const std::string& periode,
                           const std::string& vedhaeftNavn, std::string& fejlTekst)
{
    // The body is read before the server is contacted, so that a file that cannot be
    // read never leaves a mail half sent.
    std::string bodyTekst;
    if (!bodyFil.empty() || bodyKind == kPdf || bodyKind == kPdfMedKodeord)
    {
        const auto indhold = platform::file::ReadAll(bodyFil);
        if (!indhold)
            return false;
        bodyTekst = *indhold;
    }

    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const int fejl = m_socket->Connect(settings.hostaddress, settings.hostport);
    if (fejl != 0)
    {
        fejlTekst = Format("Socket connect fejlede med kode %d", fejl);
        return false;
    }
    // Port 465 speaks TLS from the first byte (implicit TLS).
    if (settings.hostport == kImplicitTlsPort && !StartTls(settings, fejlTekst))
        return false;

    if (CheckReply(ReadReply(), 1, "", fejlTekst) || Greet(settings, fejlTekst) ||
        Step("AUTH LOGIN\r\n", 3, kLoginFejl, fejlTekst) ||
        Step(m_base64.Encode(Wire(settings.brugernavn)) + "\r\n", 4, "Fejl i brugernavn",
             fejlTekst) ||
        Step(m_base64.Encode(Wire(settings.kodeord)) + "\r\n", 5,
             "Fejl i brugernavn eller kodeord", fejlTekst) ||
        Step("MAIL FROM: <" + Wire(OneLine(settings.frommail)) + ">\r\n", 6,
             "Fejl i Mail-adresse der sendes fra", fejlTekst) ||
        Step("RCPT TO: <" + Wire(OneLine(modtager)) + ">\r\n", 8, "Fejl i modtager-adresse",
             fejlTekst))
        return false;
    if (!settings.bcc.empty() &&
        Step("RCPT TO: <" + Wire(OneLine(settings.bcc)) + ">\r\n", 8,
             "Fejl i Bcc-modtager-adresse", fejlTekst))
        return false;
    if (Step("DATA\r\n", 9, "", fejlTekst))
        return false;

    // A failed send shows as a missing reply to the end of the data.
    if (SendHeaders(settings, modtager, emne, modtagerNavn, afsenderNavn))
        SendBody(settings, bodyKind, bodyFil.empty(), bodyTekst, periode, vedhaeftNavn);

    if (Step("\r\n.\r\n", 10, "", fejlTekst) || Step("QUIT\r\n", 11, "", fejlTekst))
        return false;
    m_socket->Close();
    return true;
}

bool CSmtpKlient::Greet(const CMailData& settings, std::string& fejlTekst)
{
    const std::string argument = Wire(OneLine(HeloArgument(settings)));
    SendLine("EHLO " + argument + "\r\n");
    const std::string reply = ReadReply();
    // A server that knows no EHLO is greeted the old way.
    if (reply.size() >= 3 && reply[0] == '5' && IsDigit(reply[1]) && IsDigit(reply[2]))
        return Step("HELO " + argument + "\r\n", 2, "", fejlTekst);
    if (CheckReply(reply, 2, "", fejlTekst))
        return true;
    if (m_socket->IsTls())
        return false;
    if (!OffersStartTls(reply))
    {
        // The password would cross the network readable to anyone on the way.
        if (settings.tilladUkrypteret)
            return false;
        fejlTekst = kUkrypteretFejl;
        m_socket->Close();
        return true;
    }

    if (Step("STARTTLS\r\n", 2, "", fejlTekst))
        return true;
    if (!StartTls(settings, fejlTekst))
        return true;
    return Step("EHLO " + argument + "\r\n", 2, "", fejlTekst);
}

bool CSmtpKlient::StartTls(const CMailData& settings, std::string& fejlTekst)
{
    std::string grund;
    if (m_socket->StartTls(settings.hostaddress, grund))
        return true;
    fejlTekst = Format("Der kunne ikke oprettes en sikker forbindelse (TLS) til "
                       "SMTP-serveren: %s",
                       grund.c_str());
    m_socket->Close();
    return false;
}

bool CSmtpKlient::SendHeaders(const CMailData& settings, const std::string& modtager,
                              const std::string& emne, const std::string& modtagerNavn,
                              const std::string& afsenderNavn)
{
    const std::string fra = Wire(OneLine(settings.frommail));
    const std::string til = Wire(OneLine(modtager));
    // A name is encoded words alone: a reader does not decode them inside quotes.
    bool ok = SendLine(DateHeader());
    ok = ok && SendLine(afsenderNavn.empty() ? "From: <" + fra + ">\r\n"
                                             : KodetFelt("From", afsenderNavn, "<" + fra + ">"));
    ok = ok && SendLine(modtagerNavn.empty() ? "To: <" + til + ">\r\n"
                                             : KodetFelt("To", modtagerNavn, "<" + til + ">"));
    // The blind copy goes only to the envelope (its RCPT); a header would show it to the
    // employee.
    return ok && SendLine(KodetFelt("Subject", emne));
}

bool CSmtpKlient::SendBody(const CMailData& settings, int bodyKind, bool testMail,
                           const std::string& bodyTekst, const std::string& periode,
                           const std::string& vedhaeftNavn)
{
    // The payslip's text and HTML files are written in UTF-8, as is the program's own text.
    if (bodyKind == kTekst && testMail)
    {
        return SendLine("MIME-Version: 1.0\r\n") && SendLine(TekstHoved("plain")) &&
               SendLine("\r\n") &&
               SendLine("Denne test-mail blev sendt fra Mirvandtal med følgende "
                        "indstillinger:\r\n\r\n") &&
               SendLine(Format("Afsenders mail-adresse: %s\r\n",
                               OneLine(settings.frommail).c_str())) &&
               SendLine(Format("SMTP-server: %s\r\n", OneLine(settings.hostaddress).c_str())) &&
               SendLine(Format("SMTP-servers portnummer: %d\r\n", settings.hostport)) &&
               SendLine(Format("Brugernavn på SMTP-server: %s\r\n",
                               OneLine(settings.brugernavn).c_str()));
    }
    if (bodyKind == kTekst || bodyKind == kHtml)
        return SendLine("MIME-Version: 1.0\r\n") &&
               SendLine(TekstHoved(bodyKind == kTekst ? "plain" : "html")) && SendLine("\r\n") &&
               SendFileLines(bodyTekst, bodyKind == kTekst);

    const std::string encoded = EncodeAttachment(bodyTekst);
    bool ok = SendLine("MIME-Version: 1.0\r\n") &&
              SendLine("Content-Type: multipart/mixed; boundary=nysektion\r\n") &&
              SendLine("\r\n") && SendLine("--nysektion\r\n") && SendLine(TekstHoved("html")) &&
              SendLine("\r\n") &&
              SendLine(Format("Lønafregning for perioden %s er vedhæftet som PDF.<br />\r\n",
                              OneLine(periode).c_str()));
    if (bodyKind == kPdfMedKodeord)
    {
        ok = ok && SendLine("PDF'en er beskyttet med et kodeord, som er angivet af din "
                            "arbejdsgiver.<br />\r\n");
    }
    return ok &&
           SendLine(Format("Lønafregningen kan læses med Adobe Reader. Adobe Reader er "
                           "gratis og kan downloades her: <a href=\"%s\">%s</a>\r\n",
                           kAdobeReaderAdresse, kAdobeReaderAdresse)) &&
           SendLine("--nysektion\r\n") && SendLine("Content-Type: application/pdf\r\n") &&
           SendLine(Disposition(Format("lønafregning-%s.pdf", vedhaeftNavn.c_str()))) &&
           SendLine("Content-Transfer-Encoding: base64\r\n") &&
           SendLine(Format("Content-Length: %zu\r\n", encoded.size() + 1)) &&
           SendLine("\r\n") && SendLine(encoded) && SendLine("--nysektion--\r\n");
}

bool CSmtpKlient::SendFileLines(const std::string& tekst, bool stripHtml)
{
    const std::string_view start = kHtmlStart;
    const std::string_view slut = kHtmlSlut;
    std::size_t pos = 0;
    while (pos < tekst.size())
    {
        std::size_t end = tekst.find('\n', pos);
        if (end == std::string::npos)
            end = tekst.size();
        std::string line = tekst.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (stripHtml && line.starts_with(start))
            line.erase(0, start.size());
        if (stripHtml && line.ends_with(slut))
            line.erase(line.size() - slut.size());
        if (!line.empty() && line.back() == '.')
            line += ' ';
        // The server takes a leading dot away again; without the second one a line
        // beginning with a dot would lose it.
        if (line.starts_with('.'))
            line.insert(0, 1, '.');
        if (!SendLine(line + "\r\n"))
            return false;
    }
    return true;
}

void CSmtpKlient::QEncode(std::string& text)
{
    text = KodedeOrd(text, kOrd, kOrd);
}

std::string CSmtpKlient::EncodeAttachment(const std::string& bytes) const
{
    const std::string base64 = m_base64.Encode(bytes);
    std::string out;
    out.reserve(base64.size() + base64.size() / 245 + 2);
    for (std::size_t i = 0; i < base64.size(); ++i)
    {
        out += base64[i];
        if (i > 400 && i % 490 == 0)
            out += "\r\n";
    }
    if (out.empty() || out.back() != '\n')
        out += "\r\n";
    return out;
}

std::string CSmtpKlient::HeloArgument(const CMailData& settings)
{
    const std::size_t domaene = settings.hostaddress.find(kHeloDomaene);
    const std::size_t at = settings.brugernavn.find('@');
    if (domaene != std::string::npos && domaene > 0 && at != std::string::npos && at > 0 &&
        at + 1 < settings.brugernavn.size())
        return settings.brugernavn.substr(at + 1);
    return settings.brugernavn;
}

bool CSmtpKlient::SendLine(const std::string& text)
{
    return m_socket->Send(text);
}

std::string CSmtpKlient::ReadReply()
{
    m_reply.clear();
    while (m_reply.size() < kMaxReply)
    {
        const std::string part = m_socket->Receive(kReceiveSize);
        if (part.empty())
            break;
        m_reply += part;
        if (ReplyComplete(m_reply))
            break;
    }
    return m_reply;
}

bool CSmtpKlient::CheckReply(const std::string& reply, int trin, const std::string& trinBesked,
                             std::string& fejlTekst)
{
    const std::string tekst =
        platform::text::IsValidUtf8(reply) ? reply : platform::text::FromCp1252(reply);
    const std::string kode = reply.substr(0, 3);
    if (kode.size() < 3 || !IsDigit(kode[0]) || !IsDigit(kode[1]) || !IsDigit(kode[2]))
    {
        fejlTekst = Format("Fejlede på trin %d med koden: %s\r\n%s\r\n%s", trin,
                           platform::text::Left(tekst, 3).c_str(), tekst.c_str(),
                           trinBesked.c_str());
        m_socket->Close();
        return true;
    }
    const int vaerdi = std::stoi(kode);
    if (vaerdi < 220 || vaerdi > 354)
    {
        fejlTekst = Format("Fejlede på trin %d med SMTP-koden: %d\r\n%s\r\n%s", trin, vaerdi,
                           tekst.c_str(), trinBesked.c_str());
        m_socket->Close();
        return true;
    }
    return false;
}

bool CSmtpKlient::Step(const std::string& command, int trin, const std::string& trinBesked,
                       std::string& fejlTekst)
{
    SendLine(command);
    return CheckReply(ReadReply(), trin, trinBesked, fejlTekst);
}
