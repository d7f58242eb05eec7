/*
 * Makes one blocking request with libcurl and collects the body in memory. HttpKald checks the
 * address, sets up a fresh handle from the given limits and returns the answer whatever its
 * status. Skriv receives the body piece by piece and stops the transfer when it grows too large.
 * HttpHent builds on HttpKald and keeps only the body of answers with a status below 400.
 */
#include "platform/net/HttpHent.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace platform::net
{
namespace
{

struct Modtager
{
    std::string data;
    std::size_t max = 0;
    bool forStor = false;
};

// May run many times for one body. Refuses the piece that would cross the limit without storing
// any of it: with max 1000 and 900 held, 200 more aborts, while 100 more just fits.
std::size_t Skriv(char* ptr, std::size_t size, std::size_t nmemb, void* userdata)
{
    auto* m = static_cast<Modtager*>(userdata);
    const std::size_t n = size * nmemb;
    if (m->data.size() + n > m->max)
    {
        m->forStor = true;
        return 0; // aborts the transfer
    }
    m->data.append(ptr, n);
    return n;
}

struct CurlFri
{
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};

struct ListeFri
{
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

} // namespace

std::optional<HttpSvar> HttpKald(const std::string& url, const HttpGraenser& graenser,
                                 const std::string* postBody,
                                 const std::vector<std::string>& headers)
{
    const bool https = url.rfind("https://", 0) == 0;
    if (!https && (graenser.kunHttps || url.rfind("http://", 0) != 0))
        return std::nullopt;
    static std::once_flag init;
    // curl_global_init must run once before other curl calls, and call_once holds back other
    // threads until it is done.
    std::call_once(init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    std::unique_ptr<CURL, CurlFri> curl(curl_easy_init());
    if (!curl)
        return std::nullopt;
    CURL* c = curl.get();
    Modtager modtager;
    modtager.max = graenser.maxBytes;
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
#if LIBCURL_VERSION_NUM >= 0x075500
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, graenser.kunHttps ? "https" : "http,https");
#else
    curl_easy_setopt(c, CURLOPT_PROTOCOLS,
                     graenser.kunHttps ? CURLPROTO_HTTPS : CURLPROTO_HTTP | CURLPROTO_HTTPS);
#endif
    // A redirect is returned as an ordinary answer with its 3xx status.
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    // 2 demands that the certificate matches the host name.
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!graenser.caFil.empty())
        curl_easy_setopt(c, CURLOPT_CAINFO, graenser.caFil.c_str());
    // Keeps curl from using signals for time-outs, which is unsuitable in a program with several
    // threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, graenser.connectMs);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, graenser.totalSekunder);
    curl_easy_setopt(c, CURLOPT_USERAGENT, "Mirvandtal");
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Skriv);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &modtager);
    std::unique_ptr<curl_slist, ListeFri> liste;
    // curl_slist_append returns the head of the list, so ownership is let go and taken back around
    // each call. curl does not copy the list, which must live until the transfer ends.
    for (const std::string& h : headers)
        liste.reset(curl_slist_append(liste.release(), h.c_str()));
    if (liste)
        curl_easy_setopt(c, CURLOPT_HTTPHEADER, liste.get());
    if (postBody)
    {
        curl_easy_setopt(c, CURLOPT_POST, 1L);
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, postBody->data());
        // With an explicit size the body may contain zero bytes. curl reads it from the caller's
        // string without copying.
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(postBody->size()));
    }
    if (curl_easy_perform(c) != CURLE_OK || modtager.forStor)
        return std::nullopt;
    HttpSvar svar;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &svar.status);
    svar.body = std::move(modtager.data);
    return svar;
}

std::optional<std::string> HttpHent(const std::string& url, const HttpGraenser& graenser)
{
    auto svar = HttpKald(url, graenser);
    if (!svar || svar->status >= 400)
        return std::nullopt;
    return std::move(svar->body);
}

} // namespace platform::net
