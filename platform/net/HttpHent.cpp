#include "platform/net/HttpHent.h"

#include <curl/curl.h>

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

} // namespace

std::optional<std::string> HttpHent(const std::string& url, const HttpGraenser& graenser)
{
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0)
        return std::nullopt;
    static std::once_flag init;
    std::call_once(init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    CURL* curl = curl_easy_init();
    if (!curl)
        return std::nullopt;
    Modtager modtager;
    modtager.max = graenser.maxBytes;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
#if LIBCURL_VERSION_NUM >= 0x075500
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
#else
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS, CURLPROTO_HTTP | CURLPROTO_HTTPS);
#endif
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!graenser.caFil.empty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, graenser.caFil.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, graenser.connectMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, graenser.totalSekunder);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Mirvandtal");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Skriv);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &modtager);
    const CURLcode rc = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    if (rc != CURLE_OK || modtager.forStor)
        return std::nullopt;
    return std::move(modtager.data);
}

} // namespace platform::net
