#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace platform::net
{

/// Limits and trust of one blocking HTTP(S) request.
struct HttpGraenser
{
    /// Time to connect, in milliseconds.
    long connectMs = 2000;
    /// Time for the whole request, in seconds.
    long totalSekunder = 5;
    /// A body larger than this is refused.
    std::size_t maxBytes = 1024 * 1024;
    /// A PEM file of the authorities to trust instead of the system's; "" for the system's.
    std::string caFil;
    /// Refuses http:// addresses.
    bool kunHttps = false;
};

/// What a server answered.
struct HttpSvar
{
    long status = 0;
    std::string body;
};

/// One request to url (http:// or https:// only; HTTPS checks the certificate and the host
/// name): a POST of postBody when given, else a GET, with extra header lines. The answer
/// whatever its status, or nothing when none arrived (no connection, time-out, size limit).
/// Redirects are not followed.
std::optional<HttpSvar> HttpKald(const std::string& url, const HttpGraenser& graenser,
                                 const std::string* postBody = nullptr,
                                 const std::vector<std::string>& headers = {});

/// Fetches url: the body, or nothing when the request failed, timed out, answered with an
/// HTTP error status or exceeded the size limit.
std::optional<std::string> HttpHent(const std::string& url, const HttpGraenser& graenser = {});

} // namespace platform::net
