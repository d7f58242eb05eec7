/*
 * Parses the update index from text into a COpdateringIndeks and stores the data files it lists
 * after verifying them. The text is read in order: a six-character version line, the first
 * non-blank line after it as the size, and then file entries mixed with news. ErNyere and Version
 * work on the parsed numbers, and Version also supplies the release text that GemSigneretFil
 * expects as part of the signed message. GyldigtFilnavn is applied twice, while parsing and again
 * just before a file is written.
 */
#include "app/COpdateringIndeks.h"

#include "platform/FileIo.h"
#include "platform/Text.h"

#include <sodium.h>

#include <cstdio>

namespace
{

/// The leading decimal value, as the runtime's text-to-integer conversion reads it.
long long LeadingNumber(std::string_view s)
{
    // Text that does not begin with a digit gives 0, which Parse then rejects as a year or a
    // number.
    long long value = 0;
    for (const char c : s)
    {
        if (c < '0' || c > '9')
            break;
        value = value * 10 + (c - '0');
        // Stopping here keeps the next multiplication far from overflow. A value cut off this way
        // is already above kMaxStoerrelse, so Parse still rejects it.
        if (value > 1'000'000'000'000LL)
            break;
    }
    return value;
}

bool AllDigits(std::string_view s)
{
    return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

} // namespace

std::optional<COpdateringIndeks> COpdateringIndeks::Parse(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size())
    {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string line(text.substr(start, end - start));
        // Lets CRLF text parse like LF text; with the '\r' left on, "202502" would be seven
        // characters and fail the length test below.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        // Steps over the line feed. After a last line without one, start lies beyond the text and
        // the loop ends.
        start = end + 1;
    }
    // An HTML page (an error page of a proxy or the server) is no index; the news lines
    // may speak of HTML, so only the version line is tested.
    if (lines.empty() || lines[0].find("HTML") != std::string::npos
        || lines[0].find("<html") != std::string::npos || lines[0].size() != 6)
        return std::nullopt;
    COpdateringIndeks index;
    // The length of six was checked above, so both cuts lie within the line: "202502" gives year
    // 2025 and number 2.
    index.aar = static_cast<int>(LeadingNumber(std::string_view(lines[0]).substr(0, 4)));
    index.nummer = static_cast<int>(LeadingNumber(std::string_view(lines[0]).substr(4, 2)));
    std::size_t i = 1;
    std::string size;
    // Blank lines before the size are skipped, and i is left on the line after it. If no such line
    // exists, size stays empty and the next test rejects the index.
    while (i < lines.size() && size.empty())
        size = platform::text::Trim(lines[i++]);
    if (size.size() < 7 || !AllDigits(size))
        return std::nullopt;
    index.stoerrelse = LeadingNumber(size);
    if (index.aar < 2000 || index.aar > 2050 || index.nummer < 1 ||
        index.stoerrelse > kMaxStoerrelse)
        return std::nullopt;
    for (; i < lines.size(); ++i)
    {
        const std::string& line = lines[i];
        // More than six characters ensures that line[5] and at least one character of the name
        // exist. In "FILE:Btabel.dat" the 'B' at position 5 sets binaer and the name starts at
        // position 6.
        const bool fil = line.size() > 6 && platform::text::EqualsNoCase(line.substr(0, 5), "FILE:");
        // Refused names count towards the limit too. Once ten are listed, a further entry is
        // treated as news text.
        if (fil && index.filer.size() + index.afviste.size() < kMaxFiler)
        {
            const std::string navn = platform::text::Trim(line.substr(6));
            if (GyldigtFilnavn(navn))
                index.filer.push_back({navn, line[5] == 'B' || line[5] == 'b'});
            else
                index.afviste.push_back(navn);
            continue;
        }
        index.nyheder += line + "\n";
    }
    return index;
}

bool COpdateringIndeks::ErNyere() const
{
    return aar > kEgetAar || (aar == kEgetAar && nummer > kEgetNummer);
}

std::string COpdateringIndeks::Version() const
{
    char linje[16];
    // Parse admits years 2000 to 2050 and numbers 1 to 99, so a parsed index gives exactly six
    // digits.
    std::snprintf(linje, sizeof linje, "%04d%02d", aar, nummer);
    return linje;
}

// Path separators and colons fail the character test, and ".." fails on its leading dot.
bool COpdateringIndeks::GyldigtFilnavn(std::string_view navn)
{
    if (navn.empty() || navn.size() > 64 || navn.front() == '.')
        return false;
    for (const char c : navn)
    {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                        (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
        if (!ok)
            return false;
    }
    return true;
}

bool GemSigneretFil(const std::filesystem::path& mappe, std::string_view version,
                    const std::string& navn, std::string_view indhold,
                    std::string_view signatur, std::string_view publicKey)
{
    // sodium_init returns 1 when the library is already initialised, so only a negative value is a
    // failure. The sizes must be checked first because the verification reads fixed lengths
    // through bare pointers.
    if (!COpdateringIndeks::GyldigtFilnavn(navn) || sodium_init() < 0 ||
        signatur.size() != crypto_sign_BYTES || publicKey.size() != crypto_sign_PUBLICKEYBYTES)
        return false;
    std::string besked;
    besked.reserve(version.size() + navn.size() + 2 + indhold.size());
    // A valid name cannot contain a line feed, so the end of the name within the message is
    // unambiguous.
    besked.append(version).append("\n").append(navn).append("\n").append(indhold);
    if (crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signatur.data()),
                                    reinterpret_cast<const unsigned char*>(besked.data()),
                                    besked.size(),
                                    reinterpret_cast<const unsigned char*>(publicKey.data())) != 0)
        return false;
    // Only the content is written; the version and name lines exist just for the verification.
    return platform::file::WriteAllReplacing(mappe / navn, indhold);
}
