/*
 * Talks to the e-conomic gateway by building SOAP envelopes with libxml2, posting them and picking
 * the result element out of the reply. SetConnection and GetEndpoint must run before FetchList or
 * CreatePosteringer: Request reads the stored connection values and Call posts to m_endpoint,
 * which is empty until GetEndpoint sets it. The latest reply is owned by m_svar, so a node handed
 * out is valid only until the next Call. Failures come back as Danish texts, not as exceptions.
 */
#include "bookkeeping/CEconomicKlient.h"

#include "data/CBase64.h"
#include "platform/FileIo.h"
#include "platform/ProgramFolder.h"
#include "platform/Text.h"
#include "platform/net/HttpHent.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace
{

constexpr const char* kSoapNs = "http://schemas.xmlsoap.org/soap/envelope/";
constexpr const char* kIngenForbindelse = "Ingen forbindelse";

const xmlChar* X(const char* s)
{
    return reinterpret_cast<const xmlChar*>(s);
}

// Also removes the CR left by files with CR LF line ends. A text of white space only gives an
// empty string.
std::string Trim(const std::string& s)
{
    const auto a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos)
        return {};
    return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

/// The host of an address ("https://host:port/path" gives "host").
std::string Host(const std::string& url)
{
    const auto start = url.find("://");
    if (start == std::string::npos)
        return {};
    const std::string rest = url.substr(start + 3);
    return rest.substr(0, rest.find_first_of(":/?#"));
}

// The text is added with xmlNodeAddContentLen because the content argument of xmlNewDocNode is
// parsed for entities, where an "&" in the value would be misread. The node gets no namespace,
// since xmlAddChild, unlike xmlNewChild, does not hand down the parent's. The document owns the
// node and frees it.
xmlNode* Element(xmlNode* parent, const char* name, const std::string* text = nullptr)
{
    xmlNode* n = xmlNewDocNode(parent->doc, nullptr, X(name), nullptr);
    xmlAddChild(parent, n);
    if (text && !text->empty())
        xmlNodeAddContentLen(n, reinterpret_cast<const xmlChar*>(text->data()),
                             static_cast<int>(text->size()));
    return n;
}

std::string Text(const xmlNode* n)
{
    // libxml2 returns an allocated copy holding the text of the node and all its descendants; it
    // must be freed here after it is copied into the string.
    xmlChar* content = xmlNodeGetContent(n);
    std::string s = content ? reinterpret_cast<const char*>(content) : "";
    xmlFree(content);
    return s;
}

// Accepts null so callers can test a lookup result directly. Only the local name is compared, so
// "soap:Body" and "Body" both match "Body", whatever prefix the server uses.
bool IsNamed(const xmlNode* n, const char* name)
{
    return n && xmlStrcmp(n->name, X(name)) == 0;
}

} // namespace

// Unknown keys are ignored and a repeated key overwrites the earlier value, except "vaerter",
// which adds to the list. The time limits have no key and keep their defaults.
EconomicOpsaetning EconomicOpsaetning::Fortolk(const std::string& text)
{
    EconomicOpsaetning o;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
    {
        line = Trim(line);
        // The first "=" splits the line, so a value may itself hold one: "a=b=c" gives the key "a"
        // and the value "b=c".
        const auto eq = line.find('=');
        if (line.empty() || line[0] == '#' || eq == std::string::npos)
            continue;
        const std::string key = Trim(line.substr(0, eq));
        const std::string value = Trim(line.substr(eq + 1));
        if (key == "endpoint")
            o.endpoint = value;
        else if (key == "override")
            o.overrideUrl = value;
        else if (key == "navnerum")
            o.navnerum = value;
        else if (key == "adgangsside")
            o.adgangsside = value;
        else if (key == "apptoken")
            o.appToken = value;
        else if (key == "cafil")
            o.caFil = value;
        else if (key == "vaerter")
        {
            // Comma-separated hosts with blanks around them removed; "a, ,b" gives two hosts, as
            // an empty one is dropped.
            std::istringstream hosts(value);
            std::string h;
            while (std::getline(hosts, h, ','))
                if (!Trim(h).empty())
                    o.vaerter.push_back(Trim(h));
        }
    }
    return o;
}

EconomicOpsaetning EconomicOpsaetning::Laes()
{
    // The copy in the program folder wins, and the resource folder is tried only when that one
    // cannot be read. With neither, the result is empty addresses and the default time limits.
    auto text = platform::file::ReadAll(platform::ProgramFile("economic.conf"));
    if (!text)
        text = platform::file::ReadAll(platform::ResourceFolder() / "economic.conf");
    return Fortolk(text.value_or(""));
}

std::string EconomicOpsaetning::AdgangsAdresse() const
{
    // The token is appended as it stands, so the configured page address must not have a query
    // string of its own.
    return adgangsside + "?appPublicToken=" + appToken;
}

void CEconomicKlient::DocFri::operator()(xmlDoc* doc) const
{
    xmlFreeDoc(doc);
}

CEconomicKlient::CEconomicKlient(EconomicOpsaetning opsaetning)
    : m_opsaetning(std::move(opsaetning))
{
}

CEconomicKlient::~CEconomicKlient() = default;

void CEconomicKlient::SetConnection(int aftalenr, const std::string& brugerid,
                                    const std::string& kodeord, const std::string& token,
                                    int mirvagr, const std::string& kundenr)
{
    m_aftalenr = aftalenr;
    m_brugerid = brugerid;
    m_kodeord = kodeord;
    m_token = token;
    m_mirvagr = mirvagr;
    m_kundenr = kundenr;
}

// The same column kundenr feeds two different parameters depending on the user type. With "1234",
// type 2 sends mirvagr 1234 and an empty mirvnum, type 3 sends mirvagr 0 and mirvnum "1234", and
// other types send 0 and empty. A type 2 text that is not a number becomes 0 through atoi.
void CEconomicKlient::SetConnection(const COekonomiskData& d)
{
    SetConnection(static_cast<int>(d.aftalenr), d.brugerid, d.kodeord, d.token,
                  d.brugertype == 2 ? std::atoi(d.kundenr.c_str()) : 0,
                  d.brugertype == 3 ? d.kundenr : std::string());
}

std::string CEconomicKlient::GetEndpoint()
{
    // Starting from the built-in address each time means a failed lookup also drops an override
    // found by an earlier call.
    m_endpoint = m_opsaetning.endpoint;
    if (m_opsaetning.overrideUrl.empty())
        return m_endpoint;
    // The lookup has its own total time limit and a small size limit, because only the first line
    // of the answer is used.
    platform::net::HttpGraenser g;
    g.connectMs = m_opsaetning.connectMs;
    g.totalSekunder = m_opsaetning.opslagSekunder;
    g.maxBytes = 64 * 1024;
    g.caFil = m_opsaetning.caFil;
    g.kunHttps = true;
    const auto svar = platform::net::HttpKald(m_opsaetning.overrideUrl, g);
    if (!svar || svar->status != 200)
        return m_endpoint;
    // Without a line end, find gives npos and the whole body counts as the first line.
    const std::string first = Trim(svar->body.substr(0, svar->body.find('\n')));
    const auto& hosts = m_opsaetning.vaerter;
    // Only an HTTPS address on a listed host may replace the built-in one, so that the file
    // can never send the agreement's secrets anywhere else or in the clear.
    if (first.rfind("https://", 0) == 0 &&
        std::find(hosts.begin(), hosts.end(), Host(first)) != hosts.end())
        m_endpoint = first;
    return m_endpoint;
}

void CEconomicKlient::WriteParameters(xmlNode* op)
{
    // These six elements go into every operation in this order, before the operation's own. The
    // numbers are formatted as decimal text first, so they are encoded in the same way as the
    // strings.
    const std::pair<const char*, std::string> values[] = {
        {"nr", platform::text::Format("%d", m_aftalenr)},
        {"bru", m_brugerid},
        {"or", m_kodeord},
        {"tok", m_token},
        {"mirvagr", platform::text::Format("%d", m_mirvagr)},
        {"mirvnum", m_kundenr},
    };
    for (const auto& [name, value] : values)
    {
        const std::string stored = CBase64::EncodeBase64(value);
        Element(op, name, &stored);
    }
}

std::string CEconomicKlient::Request(const char* operation,
                                     const std::function<void(xmlNode*)>& fill)
{
    std::unique_ptr<xmlDoc, DocFri> doc(xmlNewDoc(X("1.0")));
    xmlNode* envelope = xmlNewDocNode(doc.get(), nullptr, X("Envelope"), nullptr);
    // The soap prefix is declared once on the envelope and the same namespace object is reused for
    // the body. The operation element below is made without a namespace.
    xmlNs* ns = xmlNewNs(envelope, X(kSoapNs), X("soap"));
    xmlSetNs(envelope, ns);
    xmlDocSetRootElement(doc.get(), envelope);
    xmlNode* body = xmlNewDocNode(doc.get(), ns, X("Body"), nullptr);
    xmlAddChild(envelope, body);
    xmlNode* op = Element(body, operation);
    WriteParameters(op);
    // The operation's own elements are appended here, so they follow the common ones; FetchList
    // passes an empty function and adds none.
    if (fill)
        fill(op);
    // libxml2 allocates the buffer and reports its length; the text is copied out before the
    // buffer is freed.
    xmlChar* mem = nullptr;
    int size = 0;
    xmlDocDumpMemoryEnc(doc.get(), &mem, &size, "UTF-8");
    std::string text(reinterpret_cast<const char*>(mem), static_cast<std::size_t>(size));
    xmlFree(mem);
    return text;
}

const xmlNode* CEconomicKlient::Call(const char* operation, const std::string& request,
                                     std::string& error, const std::string& step4)
{
    // The previous reply is released before anything is sent, so nodes from it are invalid even if
    // this call fails.
    m_svar.reset();
    platform::net::HttpGraenser g;
    g.connectMs = m_opsaetning.connectMs;
    g.totalSekunder = m_opsaetning.kaldSekunder;
    g.maxBytes = 16 * 1024 * 1024;
    g.caFil = m_opsaetning.caFil;
    g.kunHttps = true;
    // SOAP 1.1 names the operation in the SOAPAction header, whose value is a quoted URI; here it
    // is the namespace followed directly by the operation, so navnerum must end in its own
    // separator.
    const std::vector<std::string> headers = {
        "Content-Type: text/xml; charset=utf-8",
        "SOAPAction: \"" + m_opsaetning.navnerum + operation + "\""};
    const auto svar = platform::net::HttpKald(m_endpoint, g, &request, headers);
    // A SOAP fault comes with status 500; any other status is a failed call.
    if (!svar || (svar->status != 200 && svar->status != 500))
    {
        error = kIngenForbindelse;
        return nullptr;
    }
    // No network access and no entity substitution while reading the reply.
    m_svar.reset(xmlReadMemory(svar->body.data(), static_cast<int>(svar->body.size()), nullptr,
                               nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR |
                                            XML_PARSE_NOWARNING));
    const xmlNode* envelope = m_svar ? xmlDocGetRootElement(m_svar.get()) : nullptr;
    // A reply that is not XML leaves envelope null, which IsNamed treats as a mismatch, so broken
    // XML and a foreign root element end the same way.
    if (!IsNamed(envelope, "Envelope"))
    {
        // The reply cannot be read: no error text, as for a failed read of the reply.
        error.clear();
        return nullptr;
    }
    // An optional Header element may come before the body, so the siblings are searched by name.
    const xmlNode* body = xmlFirstElementChild(const_cast<xmlNode*>(envelope));
    while (body && !IsNamed(body, "Body"))
        body = xmlNextElementSibling(const_cast<xmlNode*>(body));
    const xmlNode* first = body ? xmlFirstElementChild(const_cast<xmlNode*>(body)) : nullptr;
    if (IsNamed(first, "Fault"))
    {
        std::string text;
        // Only direct children of the fault are searched, and the last faultstring found is the
        // one used.
        for (const xmlNode* n = xmlFirstElementChild(const_cast<xmlNode*>(first)); n;
             n = xmlNextElementSibling(const_cast<xmlNode*>(n)))
            if (IsNamed(n, "faultstring"))
                text = Trim(Text(n));
        error = "SOAP-fejl: " + (text.empty() ? std::string("ukendt fejl") : text);
        return nullptr;
    }
    // The body's first child is the operation's response wrapper and the result is the wrapper's
    // first child. An empty body and an empty wrapper both end in the step4 text. On success error
    // is not touched, so callers hand it in empty.
    const xmlNode* result = first ? xmlFirstElementChild(const_cast<xmlNode*>(first)) : nullptr;
    if (!result)
    {
        error = step4;
        return nullptr;
    }
    return result;
}

const xmlNode* CEconomicKlient::FetchList(bool kladder, std::string& error)
{
    error.clear();
    const char* op = kladder ? "Kladder2" : "HentKontoplan2";
    return Call(op, Request(op, {}), error, "Fejlede på trin 4");
}

// The result must have two list elements: the first holds the numbers and the second the names,
// and entries belong together by position. Null from FetchList can be passed straight in and gives
// false. When the second list is missing, numbers is already filled although the answer is false.
bool CEconomicKlient::ParseList(const xmlNode* result, std::vector<int>& numbers,
                                std::vector<std::string>& names)
{
    numbers.clear();
    names.clear();
    if (!result)
        return false;
    auto* numberList = xmlFirstElementChild(const_cast<xmlNode*>(result));
    if (!numberList)
        return false;
    // Each number is decoded from Base64 before it is read. A text that is not a number becomes 0
    // but still takes its place, so the later entries keep their positions.
    for (xmlNode* n = xmlFirstElementChild(numberList); n; n = xmlNextElementSibling(n))
        numbers.push_back(static_cast<int>(std::strtol(CBase64::DecodeBase64(Trim(Text(n))).c_str(),
                                                       nullptr, 10)));
    xmlNode* nameList = xmlNextElementSibling(numberList);
    if (!nameList)
        return false;
    for (xmlNode* n = xmlFirstElementChild(nameList); n; n = xmlNextElementSibling(n))
        names.push_back(CBase64::DecodeBase64(Trim(Text(n))));
    return true;
}

// The answer and the error share one return string, so the caller has to compare it with the
// service's success word.
std::string CEconomicKlient::CreatePosteringer(int kladde, const platform::CDateTime& dato,
                                               const std::vector<CBogfLinie>& lines)
{
    const std::string request = Request("Poster2", [&](xmlNode* op) {
        const std::string nr = platform::text::Format("%d", kladde);
        // The journal number and the date are sent as plain text, with the time of day fixed at
        // midnight: 5 March 2024 becomes 2024-03-05T00:00:00.
        Element(op, "kladde", &nr);
        const std::string d = dato.Format("%Y-%m-%dT00:00:00");
        Element(op, "dato", &d);
        xmlNode* lst = Element(op, "lst");
        for (const CBogfLinie& l : lines)
        {
            // Incomplete and zero lines are dropped silently. If no line is left, the request is
            // still sent with an empty list.
            if (l.account.empty() || l.label.empty() || l.amount == 0.0)
                continue;
            xmlNode* pkt = Element(lst, "Pkt");
            const std::string knt = CBase64::EncodeBase64(l.account);
            const std::string navn = CBase64::EncodeBase64(l.label);
            // Signed øre: a credit line sends minus the amount, never a double minus.
            const long long oere = std::llround(l.amount * 100.0) * (l.debit ? 1 : -1);
            const std::string bel = CBase64::EncodeBase64(platform::text::Format("%lld", oere));
            Element(pkt, "knt", &knt);
            Element(pkt, "navn", &navn);
            Element(pkt, "bel", &bel);
        }
    });
    std::string error;
    const xmlNode* result =
        Call("Poster2", request, error, "Fejlede i \"opret posteringer\" på trin 4");
    // The text is copied out of the reply, so it outlives the document that the next call
    // releases.
    return result ? Text(result) : error;
}
