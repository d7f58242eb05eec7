#include "print/Ombrydning.h"

#include "platform/Text.h"

#include <algorithm>

namespace ombrydning
{

namespace
{
// A word break further back than this many characters would leave a line too short: the
// word at the end is broken with a hyphen instead.
constexpr int kLaengsteTilbage = 15;
} // namespace

std::string WithoutCarriageReturns(std::string s)
{
    for (std::size_t pos = 0; (pos = s.find("\r\n", pos)) != std::string::npos;)
        s.erase(pos, 1);
    return s;
}

std::vector<std::string> Linjer(const std::string& tekst, int width, const Maal& bredde)
{
    const std::string field = WithoutCarriageReturns(tekst);
    if (field.find('\n') == std::string::npos && bredde(field) <= width)
        return {field};

    const std::vector<std::size_t> offsets = platform::text::CharacterOffsets(field);
    const int count = static_cast<int>(offsets.size()) - 1;
    auto chars = [&](int from, int to)
    { return field.substr(offsets[from], offsets[to] - offsets[from]); };
    auto at = [&](int i) { return field[offsets[i]]; };

    std::vector<std::string> lines;
    int start = 0;
    while (start < count)
    {
        int i = start;
        int extent = 0;
        int lastBlank = -1;
        // Where a line may end after a hyphen inside a word ("eIndkomst-|fanebladet").
        int afterHyphen = -1;
        // Up to the first character that overflows: a line may fill the width exactly.
        while (i < count && extent <= width && at(i) != '\n')
        {
            extent = bredde(chars(start, i + 1));
            if (at(i) == ' ')
                lastBlank = i;
            else if (at(i) == '-' && extent <= width && i > start && at(i - 1) != ' ')
                afterHyphen = i + 1;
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
        else if (extent > width && afterHyphen > lastBlank && i - afterHyphen < kLaengsteTilbage)
        {
            piece = chars(start, afterHyphen);
            next = afterHyphen;
        }
        else if (extent > width && lastBlank >= 0 && i - lastBlank < kLaengsteTilbage)
        {
            piece = chars(start, lastBlank);
            next = lastBlank + 1;
        }
        else if (extent > width)
        {
            // Not just before the word's own hyphen, which would then start the next line.
            int end = i;
            while (end > start + 1 && (bredde(chars(start, end) + "-") >= width ||
                                       (end < count && at(end) == '-')))
                --end;
            piece = chars(start, end) + "-";
            next = end;
        }
        else
        {
            piece = chars(start, i);
            next = i;
        }
        lines.push_back(piece);
        start = next;
    }
    if (lines.empty())
        lines.emplace_back();
    return lines;
}

std::vector<std::vector<std::string>> Raekke(const std::vector<std::string>& texts,
                                             const std::vector<int>& widths, const Maal& bredde)
{
    std::vector<std::vector<std::string>> columns;
    std::size_t tallest = 1;
    for (std::size_t i = 0; i < texts.size(); ++i)
    {
        columns.push_back(widths[i] > 0 ? Linjer(texts[i], widths[i], bredde)
                                        : std::vector<std::string>{""});
        tallest = std::max(tallest, columns.back().size());
    }
    std::vector<std::vector<std::string>> lines(tallest, std::vector<std::string>(texts.size()));
    for (std::size_t i = 0; i < columns.size(); ++i)
        for (std::size_t n = 0; n < columns[i].size(); ++n)
            lines[n][i] = columns[i][n];
    return lines;
}

} // namespace ombrydning
