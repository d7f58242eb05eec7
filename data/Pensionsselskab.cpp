/*
 * Translates a pension company between its stored text, led by a marker character, and a shown
 * text with a code from 0 to 4. FormatPensionsselskab writes the form that ParsePensionsselskab
 * reads back, and text without a marker is matched on known company names instead.
 */
#include "data/Pensionsselskab.h"

#include "platform/Text.h"

namespace text = platform::text;

namespace pension
{

namespace
{

// The pension-company marker: the code page's character 130 + code, as UTF-8 text.
std::string Marker(int kode)
{
    // The character takes more than one byte in UTF-8, so it is compared and removed with the text
    // functions, not by byte index.
    return text::FromCp1252(std::string(1, static_cast<char>(130 + kode)));
}

// The code of a leading marker character, or -1.
int LeadingMarker(const std::string& s)
{
    const std::string first = text::Left(s, 1);
    for (int kode = 0; kode <= 4; ++kode)
        if (!first.empty() && first == Marker(kode))
            return kode;
    return -1;
}

} // namespace

void ParsePensionsselskab(const std::string& stored, std::string& visning, int& kode)
{
    kode = LeadingMarker(stored);
    visning = stored;
    // A text that is nothing but a marker is kept whole here and emptied by the loop below.
    if (kode >= 0 && text::Length(stored) > 1)
        visning = text::Mid(stored, 1);
    if (kode < 0)
    {
        // Older rows hold only the name; a later match wins.
        const std::string upper = text::ToUpper(visning);
        auto has = [&upper](const char* name) { return upper.find(name) != std::string::npos; };
        kode = 0;
        if (has("SKANDIA") || has("HTS") || has("PENSIONDANMARK"))
            kode = 1;
        if (has("DANICA"))
            kode = 2;
        if (has("INDUSTRI"))
            kode = 3;
        if (has("NORDEA"))
            kode = 4;
    }
    // Removes any further markers from the shown text; the code remains that of the first one.
    while (LeadingMarker(visning) >= 0)
        visning = text::Mid(visning, 1);
    // 49 characters leave room for the marker within the 50 that are stored.
    visning = text::Left(visning, 49);
}

void FormatPensionsselskab(std::string& stored, const std::string& visning, int kode)
{
    // A code outside 1 to 4 is written with marker 0, so the result has a marker whatever the
    // code. The cut takes from the end of the text.
    stored = text::Left(Marker(kode >= 1 && kode <= 4 ? kode : 0) + visning, 50);
}

std::string GetPensionsselskabNavn(int kode)
{
    static const char* const names[] = {"Intet", "PensionDanmark", "Danica", "Industriens",
                                        "Nordea"};
    return kode >= 0 && kode <= 4 ? names[kode] : "";
}

std::string GetPensionstypeNavn(int type)
{
    static const char* const names[] = {"Pensionsordning", "AM-pension", "Anden pension"};
    return type >= 1 && type <= 3 ? names[type - 1] : "";
}

} // namespace pension
