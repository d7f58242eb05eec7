// Cutting, word-wrapping and the text-file output of the report writer.
#include "print/CUdskrift.h"

#include "data/Tekster.h"
#include "platform/Text.h"

#include <vector>

namespace text = platform::text;

namespace
{

std::string WithoutCarriageReturns(std::string s)
{
    std::size_t pos = 0;
    while ((pos = s.find("\r\n", pos)) != std::string::npos)
        s.erase(pos, 1);
    return s;
}

/// Byte offsets of the characters of a UTF-8 text, with the text's length at the end.
std::vector<std::size_t> CharacterOffsets(const std::string& s)
{
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < s.size(); ++i)
    {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80)
            offsets.push_back(i);
    }
    offsets.push_back(s.size());
    return offsets;
}

} // namespace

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
    const std::string field = WithoutCarriageReturns(tekster::GetField(line, '\t', 0));
    if (field.find('\n') == std::string::npos && wanted == -1 && GetTextWidth(field) < width)
        return 1;

    const std::vector<std::size_t> offsets = CharacterOffsets(field);
    const int count = static_cast<int>(offsets.size()) - 1;
    auto chars = [&](int from, int to)
    { return field.substr(offsets[from], offsets[to] - offsets[from]); };
    auto at = [&](int i) { return field[offsets[i]]; };

    int lines = 0;
    int start = 0;
    while (start < count)
    {
        int i = start;
        int extent = 0;
        int lastBlank = -1;
        while (i < count && extent < width && at(i) != '\n')
        {
            extent = GetTextWidth(chars(start, i + 1));
            if (at(i) == ' ')
                lastBlank = i;
            ++i;
        }
        if (i == start && at(i) != '\n')
        {
            // No character fits at all: one character per line, so that wrapping ends.
            i = start + 1;
            extent = width + 1;
        }

        std::string piece;
        int next;
        if (i < count && at(i) == '\n')
        {
            piece = chars(start, i);
            next = i + 1;
        }
        else if (extent > width && lastBlank >= 0 && i - lastBlank < 15)
        {
            piece = chars(start, lastBlank);
            next = lastBlank + 1;
        }
        else if (extent > width)
        {
            int end = i;
            while (end > start + 1 && GetTextWidth(chars(start, end) + "-") >= width)
                --end;
            piece = chars(start, end) + "-";
            next = end;
        }
        else
        {
            piece = chars(start, i);
            next = i;
        }
        ++lines;
        if (lines == wanted)
            out = piece;
        start = next;
    }
    return lines;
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
    m_column += length;
    if (length < width)
    {
        WriteText(std::string(static_cast<std::size_t>(width - length), ' '));
        m_column += width - length;
    }
}
