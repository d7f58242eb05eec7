#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace platform::net
{

/// Limits of one blocking HTTP(S) GET.
struct HttpGraenser
{
    /// Time to connect, in milliseconds.
    long connectMs = 2000;
    /// Time for the whole request, in seconds.
    long totalSekunder = 5;
    /// A body larger than this is refused.
    std::size_t maxBytes = 1024 * 1024;
    /// A PEM file of the authorities to trust instead of the system's; empty: the system's.
    std::string caFil;
};

/// Fetches url (http:// or https:// only; HTTPS checks the certificate against the
/// system's authorities, or graenser.caFil, and the host name). The body, or nothing when
/// the request failed, timed out, answered with an HTTP error status or exceeded the size
/// limit. Redirects are not followed.
std::optional<std::string> HttpHent(const std::string& url, const HttpGraenser& graenser = {});

} // namespace platform::net
