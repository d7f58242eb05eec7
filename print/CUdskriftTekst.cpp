// Cutting, word-wrapping and the text-file output of the report writer.
#include "print/CUdskrift.h"

#include "data/Tekster.h"
#include "print/Ombrydning.h"
#include "platform/Text.h"

#include <vector>

namespace text = platform::text;

using platform::text::CharacterOffsets;
using ombrydning::WithoutCarriageReturns;

// In text mode the width is compared with text::Length, on a device with GetTextWidth. A text that
// fits comes back unchanged, and a width of zero or less gives an empty text.
std::string CUdskrift::FitText(const std::string& s, int width)
{
    if (width <= 0)
        return {};
    if (IsTextMode())
        return text::Length(s) > static_cast<std::size_t>(width)
                   ? text::Left(s, static_cast<std::size_t>(width))
                   : s;
    if (GetTextWidth(s) <= width)
        return s;
    // The longest beginning that fits; a beginning is never wider than a longer one.
    const std::vector<std::size_t> offsets = CharacterOffsets(s);
    // Binary search over the character boundaries, so that no multi-byte character is split. fits
    // is a length known to fit (at first the empty beginning) and tooWide one known not to (at
    // first the whole text). With 10 characters of which 6 fit, mid runs 5, 7, 6 and the search
    // ends at fits 6, tooWide 7.
    std::size_t fits = 0;
    std::size_t tooWide = offsets.size() - 1;
    while (tooWide - fits > 1)
    {
        const std::size_t mid = (fits + tooWide) / 2;
        if (GetTextWidth(s.substr(0, offsets[mid])) <= width)
            fits = mid;
        else
            tooWide = mid;
    }
    return s.substr(0, offsets[fits]);
}

int CUdskrift::WrapText(const std::string& line, int width, int wanted, std::string& out)
{
    const std::vector<std::string> lines = WrappedLines(tekster::GetField(line, '\t', 0), width);
    // wanted counts from 1. Outside 1..count the caller's out is left untouched, which is why
    // CountWrappedLines can pass -1 and GetWrappedLine yields an empty text past the last line.
    if (wanted >= 1 && wanted <= static_cast<int>(lines.size()))
        out = lines[static_cast<std::size_t>(wanted - 1)];
    return static_cast<int>(lines.size());
}

std::vector<std::string> CUdskrift::WrappedLines(const std::string& text, int width)
{
    return ombrydning::Linjer(text, width,
                              [this](const std::string& s) { return GetTextWidth(s); });
}

int CUdskrift::CountWrappedLines(const std::string& line, int width)
{
    std::string unused;
    return WrapText(line, width, -1, unused);
}

std::string CUdskrift::GetWrappedLine(const std::string& line, int width, int n)
{
    std::string out;
    WrapText(line, width, n, out);
    return out;
}

void CUdskrift::WriteText(const std::string& s)
{
    if (m_textFile != nullptr)
        *m_textFile << WithoutCarriageReturns(s);
}

void CUdskrift::WritePadded(const std::string& s, int width)
{
    WriteText(s);
    const int length = static_cast<int>(text::Length(s));
    // The column moves on even when no text file is open, since WriteText then skips only the
    // output. A text longer than width is written whole and moves the column by its full length.
    m_column += length;
    if (length < width)
    {
        WriteText(std::string(static_cast<std::size_t>(width - length), ' '));
        m_column += width - length;
    }
}
