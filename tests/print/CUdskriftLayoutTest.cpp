#include "common/TestSupport.h"
#include "print/CRecordingDevice.h"
#include "print/CUdskrift.h"

#include "platform/Text.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <ostream>

void PrintTo(const RecordedItem& item, std::ostream* os)
{
    *os << (item.kind == RecordedItem::Kind::Text ? "text(" : "line(") << item.x << ", "
        << item.y;
    if (item.kind == RecordedItem::Kind::Line)
        *os << ", " << item.x2 << ", " << item.y2;
    *os << ", \"" << item.text << "\", font " << static_cast<int>(item.font) << ")";
}

namespace
{

// The recording device is A4 at 10 dots per mm; with 10 mm margins and 12 points the
// printable area is 1900 x 2770 dots (2698 with the page-number band), a character 24 dots
// wide and a line 52 dots high.
constexpr int kMargin = 100;
constexpr int kWidth = 1900;
constexpr int kHeight = 2770;
constexpr int kLine = 52;

UdskriftSettings TestSettings()
{
    UdskriftSettings s;
    s.topmargin = s.bundmargin = s.venstremargin = s.hoejremargin = 10;
    return s;
}

RecordedItem Text(int x, int y, const std::string& text,
                  UdskriftFont font = UdskriftFont::Normal)
{
    return {RecordedItem::Kind::Text, x, y, 0, 0, text, font};
}

RecordedItem Line(int x1, int y1, int x2, int y2)
{
    return {RecordedItem::Kind::Line, x1, y1, x2, y2, {}, UdskriftFont::Normal};
}

struct Placement
{
    int page;
    int y;
};

/// Prints a document of numbered lines with a rule after every tenth; returns where the
/// layout put each line (page and y after it).
std::map<std::string, Placement> PrintDocument(CUdskrift& writer, int& page, int toOutput)
{
    std::map<std::string, Placement> placed;
    for (int i = 1; i <= 130; ++i)
    {
        const std::string line = platform::text::Format("Linje %d\tx\t%d,00", i, i);
        writer.PrintLine(line, page, toOutput);
        placed[platform::text::Format("Linje %d", i)] = {page, writer.GetY()};
        if (i % 10 == 0)
            writer.PrintRule(page, toOutput);
    }
    writer.ReleaseFonts();
    return placed;
}

/// What a printing routine draws: on the writer, counting pages, drawing the page asked for.
using Document = std::function<void(CUdskrift& writer, int& page, int toOutput)>;

/// Lays a document out as a view prints it: a pass that only counts (and draws nothing),
/// then a fresh writer for each page, every pass ending on the same last page. The pages as
/// drawn, in order.
std::vector<CRecordingDevice> PrintPages(const Document& document, bool pageNumbers)
{
    int pages = 1;
    {
        CRecordingDevice countDevice;
        CUdskrift writer(&countDevice, pageNumbers, 80, TestSettings());
        document(writer, pages, -1);
        EXPECT_TRUE(countDevice.Items().empty());
    }
    std::vector<CRecordingDevice> devices(static_cast<std::size_t>(pages));
    for (int output = 1; output <= pages; ++output)
    {
        int page = 1;
        CUdskrift writer(&devices[static_cast<std::size_t>(output - 1)], pageNumbers, 80,
                         TestSettings());
        document(writer, page, output);
        EXPECT_EQ(page, pages) << output;
    }
    return devices;
}

TEST(CUdskriftLayout, CountPassAndPagePassesAgree)
{
    std::map<std::string, Placement> placed;
    const std::vector<CRecordingDevice> devices = PrintPages(
        [&](CUdskrift& writer, int& page, int toOutput)
        {
            EXPECT_EQ(writer.GetBottomMargin(), kMargin + 72);
            const auto where = PrintDocument(writer, page, toOutput);
            if (toOutput == -1)
                placed = where;
        },
        true);
    ASSERT_EQ(devices.size(), 3u);

    for (int output = 1; output <= 3; ++output)
    {
        SCOPED_TRACE(output);
        const CRecordingDevice& device = devices[static_cast<std::size_t>(output - 1)];
        EXPECT_FALSE(device.FontsCreated());

        int numbers = 0;
        int lines = 0;
        for (const auto& item : device.Items())
        {
            if (item.kind == RecordedItem::Kind::Line)
                continue;
            if (item.text == std::to_string(output))
            {
                // Centred on the printable width, standing on the pure bottom margin.
                EXPECT_EQ(item, Text(kMargin + (kWidth - 24) / 2, 2970 - kMargin - 48,
                                     std::to_string(output)));
                ++numbers;
                continue;
            }
            if (item.text.rfind("Linje", 0) != 0)
                continue;
            const auto it = placed.find(item.text);
            ASSERT_NE(it, placed.end()) << item.text;
            EXPECT_EQ(it->second.page, output) << item.text;
            EXPECT_EQ(item.y, kMargin + it->second.y - kLine) << item.text;
            ++lines;
        }
        int expected = 0;
        for (const auto& [text, where] : placed)
            expected += where.page == output ? 1 : 0;
        EXPECT_EQ(lines, expected);
        EXPECT_EQ(numbers, 1);
    }
}

TEST(CUdskriftLayout, ALineThatReachesTheBottomBreaksThePage)
{
    CRecordingDevice device;
    CUdskrift writer(&device, false, 80, TestSettings());
    ASSERT_EQ(writer.GetPrintableHeight(), kHeight);

    int page = 1;
    writer.SetY(kHeight - kLine - 1);
    writer.PrintLine("Passer", page, 1);
    EXPECT_EQ(page, 1);
    device.Clear();
    writer.SetY(kHeight - kLine);
    writer.PrintLine("Ny side", page, 2);
    EXPECT_EQ(page, 2);
    EXPECT_EQ(writer.GetY(), kLine);
    EXPECT_EQ(device.Items(), (std::vector<RecordedItem>{Text(kMargin, kMargin, "Ny side")}));

    // The same test for an explicit check of two lines.
    writer.SetY(kHeight - 2 * kLine - 1);
    EXPECT_FALSE(writer.CheckPageBreak(page, 2.0));
    writer.SetY(kHeight - 2 * kLine);
    EXPECT_TRUE(writer.CheckPageBreak(page, 2.0));
    EXPECT_EQ(page, 3);
    EXPECT_EQ(writer.GetY(), 0);
}

TEST(CUdskriftLayout, FieldsTabStopsAndAmounts)
{
    CRecordingDevice device;
    CUdskrift writer(&device, false, 80, TestSettings());
    int page = 1;
    writer.SetY(100);
    writer.PrintLine("Navn\t1.234,50", page, 1);
    writer.PrintLine("A\tB\tC", page, 1);
    writer.SetTabStops({300, 600});
    // Field 1 is cut five dots before the next stop; field 2 runs to the printable width.
    writer.PrintLine("Timer\tAbcdefghijklmn\tC\t9,00", page, 1, 0, 1000);
    const int y = kMargin + 100;
    EXPECT_EQ(device.Items(), (std::vector<RecordedItem>{
                                  Text(kMargin, y, "Navn"),
                                  Text(kMargin + kWidth - 8 * 24, y, "1.234,50"),
                                  Text(kMargin, y + kLine, "A"),
                                  Text(kMargin + kWidth - 24, y + kLine, "B"),
                                  Text(kMargin, y + 2 * kLine, "Timer"),
                                  Text(kMargin + 300, y + 2 * kLine, "Abcdefghijkl"),
                                  Text(kMargin + 600, y + 2 * kLine, "C"),
                                  Text(kMargin + 1000 - 4 * 24, y + 2 * kLine, "9,00"),
                              }));
    // An explicit right edge does not advance.
    EXPECT_EQ(writer.GetY(), 100 + 2 * kLine);
}

TEST(CUdskriftLayout, WrappedFirstFieldAdvancesByItsLines)
{
    CRecordingDevice device;
    CUdskrift writer(&device, false, 80, TestSettings());
    int page = 1;
    writer.SetY(100);
    writer.PrintLine("En\nTo\nTre\t100,00", page, 1, 0, -1, true);
    const int y = kMargin + 100;
    EXPECT_EQ(device.Items(), (std::vector<RecordedItem>{
                                  Text(kMargin, y, "En"),
                                  Text(kMargin, y + kLine, "To"),
                                  Text(kMargin, y + 2 * kLine, "Tre"),
                                  Text(kMargin + kWidth - 6 * 24, y + 2 * kLine, "100,00"),
                              }));
    EXPECT_EQ(writer.GetY(), 100 + 3 * kLine);

    struct Case
    {
        std::string text;
        int width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"Løn for januar måned", 250, {"Løn for", "januar", "måned"}},
        {"Lønsedlen", 130, {"Løns-", "edlen"}},
        // The last blank lies 15 or more characters before the overflow: the word is cut.
        {"a bbbbbbbbbbbbbbbbbbbb", 442, {"a bbbbbbbbbbbbbbb-", "bbbbb"}},
        {"xyz", 10, {"x-", "y-", "z-"}},
        // A letter with its marks is one character: no line begins with a mark.
        {"Re\u0301\u0323n", 10, {"R-", "e\u0301\u0323-", "n-"}},
        // A hyphen in a word is a break; one after a blank is a minus. A line may fill the
        // width exactly: the character after it decides where it breaks.
        {"under eIndkomst-fanebladet.", 400, {"under eIndkomst-", "fanebladet."}},
        {"31-01-2024", 200, {"31-01-", "2024"}},
        {"Fradrag -123,45 kr", 240, {"Fradrag", "-123,45 kr"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        const int n = writer.CountWrappedLines(c.text, c.width);
        ASSERT_EQ(n, static_cast<int>(c.lines.size()));
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(writer.GetWrappedLine(c.text, c.width, i + 1), c.lines[i]);
    }
}

TEST(CUdskriftLayout, RulesTitleAndFoldMark)
{
    CRecordingDevice device;
    CUdskrift writer(&device, false, 80, TestSettings());
    int page = 1;
    writer.PrintRule(page, 1); // first thing of the document: dropped
    EXPECT_EQ(writer.GetY(), 0);
    writer.PrintLine("Linje", page, 1);
    writer.PrintRule(page, 1);
    writer.PrintSumRule(page, 1);
    writer.PrintRuleBetween(page, 1, 200, 400, true);
    writer.PrintHalfRule(page, 1);
    EXPECT_EQ(writer.GetY(), kLine + kLine + 3 * (kLine / 2));
    writer.SetY(kHeight - kLine);
    writer.PrintRule(page, 1); // falls on the page break: dropped
    EXPECT_EQ(page, 2);
    EXPECT_EQ(writer.GetY(), 0);
    device.Clear();

    writer.SelectBoldFont();
    writer.PrintPayslipTitle();
    writer.PrintFoldMark(100);
    writer.PrintFoldMark(0);
    EXPECT_EQ(device.SelectedFont(), UdskriftFont::Normal);
    EXPECT_EQ(device.Items(), (std::vector<RecordedItem>{
                                  Text(kMargin + kWidth - 12 * 28, kMargin, "LØNAFREGNING",
                                       UdskriftFont::Large),
                                  Line(0, 1000, 50, 1000),
                              }));
}

TEST(CUdskriftLayout, RulePositions)
{
    CRecordingDevice device;
    CUdskrift writer(&device, false, 80, TestSettings());
    int page = 1;
    writer.PrintLine("Linje", page, 1);
    device.Clear();
    writer.PrintRule(page, 1);
    writer.PrintSumRule(page, 1);
    writer.PrintRuleBetween(page, 1, 200, 400, true);
    writer.PrintRuleBetween(page, 1, 200, 400, false);
    const int y = kMargin + kLine;
    const int right = kMargin + kWidth;
    EXPECT_EQ(device.Items(),
              (std::vector<RecordedItem>{
                  Line(kMargin, y + kLine / 2, right, y + kLine / 2),
                  Line(right - 15 * 24, y + kLine + kLine / 4, right, y + kLine + kLine / 4),
                  Line(kMargin + 200, y + kLine + kLine / 2, kMargin + 400, y + kLine + kLine / 2),
                  Line(kMargin + 200, y + kLine + kLine + kLine / 4, kMargin + 400,
                       y + kLine + kLine + kLine / 4),
              }));
}

TEST(CUdskriftLayout, ColumnPairs)
{
    CRecordingDevice device;
    CUdskrift writer(&device, false, 80, TestSettings());
    int page = 1;
    writer.SetY(100);
    writer.BeginColumnPairs();
    EXPECT_EQ(writer.GetColumnPairTab(), 20); // 2 mm
    writer.PrintColumnPair("Timer\t160,33", page, 1);
    writer.PrintColumnPair("Sats\t200,00", page, 1);
    writer.PrintColumnPair("Alene\t1,00", page, 1);
    writer.EndColumnPair(page);
    const int y = kMargin + 100;
    const int rightStart = kWidth / 2 + 40;
    EXPECT_EQ(device.Items(),
              (std::vector<RecordedItem>{
                  Text(kMargin + 20, y, "Timer"),
                  Text(kMargin + kWidth / 2 - 6 * 24, y, "160,33"),
                  Text(kMargin + rightStart, y, "Sats"),
                  Text(kMargin + kWidth - 6 * 24, y, "200,00"),
                  Text(kMargin + 20, y + kLine, "Alene"),
                  Text(kMargin + kWidth / 2 - 4 * 24, y + kLine, "1,00"),
              }));
    EXPECT_EQ(writer.GetY(), 100 + 2 * kLine);
}

} // namespace

namespace
{

/// Each text drawn on a line ends before the next one on it begins, and within the paper.
void ExpectColumnsWithinTheirEdges(const CRecordingDevice& device, int right)
{
    std::map<int, std::vector<RecordedItem>> lines;
    for (const RecordedItem& item : device.Items())
        if (item.kind == RecordedItem::Kind::Text)
            lines[item.y].push_back(item);
    for (auto& [y, items] : lines)
    {
        std::sort(items.begin(), items.end(),
                  [](const RecordedItem& a, const RecordedItem& b) { return a.x < b.x; });
        for (std::size_t i = 0; i < items.size(); ++i)
        {
            SCOPED_TRACE(items[i].text);
            const int end = items[i].x + device.TextWidth(items[i].text);
            EXPECT_LE(end, i + 1 < items.size() ? items[i + 1].x : right);
        }
    }
}

TEST(CUdskriftLayout, LongColumnsAreCutAtTheirEdge)
{
    CRecordingDevice device;
    CUdskrift writer(&device, false, 80, TestSettings());
    int page = 1;
    const std::string lang(120, 'x');
    // A line with fields and no stops, with stops and an amount after them.
    writer.PrintLine("Morten " + lang + "\tIngen forrige periode " + lang, page, 1);
    writer.SetTabStops({300, 600, 900});
    writer.PrintLine("Morten\tIngen forrige periode\tFørste løn " + lang + "\tFelt " + lang,
                     page, 1);
    writer.PrintLine("Morten\tIngen\tFørste\t" + lang, page, 1, 0, 1500);
    ASSERT_FALSE(device.Items().empty());
    ExpectColumnsWithinTheirEdges(device, kMargin + kWidth);
}

using testsupport::WrappedLetters;

/// The texts drawn, in order.
std::vector<RecordedItem> Texts(const CRecordingDevice& device)
{
    std::vector<RecordedItem> texts;
    for (const RecordedItem& item : device.Items())
        if (item.kind == RecordedItem::Kind::Text)
            texts.push_back(item);
    return texts;
}

TEST(CUdskriftLayout, ALineWithoutFieldsWrapsAtThePapersEdge)
{
    std::string saetning;
    for (int i = 0; i < 6; ++i)
        saetning += "Der er ingen tidligere lønperiode at sammenligne med. ";
    std::string ord;
    for (int i = 0; i < 12; ++i)
        ord += "Lønperiode" + std::to_string(i);
    const struct
    {
        std::string text;
        int x;
    } cases[] = {
        {saetning, 150},
        {ord, 0},
        {"Første linje\nanden linje", 400},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        CRecordingDevice device;
        CUdskrift writer(&device, false, 80, TestSettings());
        int page = 1;
        writer.SetY(100);
        writer.PrintLine(c.text, page, 1, c.x);
        const std::vector<RecordedItem> texts = Texts(device);
        ASSERT_GT(texts.size(), 1u);
        std::string drawn;
        for (std::size_t i = 0; i < texts.size(); ++i)
        {
            SCOPED_TRACE(texts[i].text);
            EXPECT_EQ(texts[i].x, kMargin + c.x);
            EXPECT_LE(texts[i].x + device.TextWidth(texts[i].text), kMargin + kWidth);
            EXPECT_EQ(texts[i].y, kMargin + 100 + static_cast<int>(i) * kLine);
            drawn += texts[i].text;
        }
        EXPECT_EQ(WrappedLetters(drawn), WrappedLetters(c.text));
        // The next line starts below the last.
        EXPECT_EQ(writer.GetY(), 100 + static_cast<int>(texts.size()) * kLine);
    }

    // A line that ends at a given edge keeps y and is cut there; an edge at or before its
    // start is the paper's.
    CRecordingDevice device;
    CUdskrift writer(&device, false, 80, TestSettings());
    int page = 1;
    writer.PrintLine(ord, page, 1, 300, 700);
    writer.PrintLine(ord, page, 1, 300, 0);
    EXPECT_EQ(writer.GetY(), 0);
    const std::vector<RecordedItem> texts = Texts(device);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, platform::text::Left(ord, 400 / 24));
    EXPECT_EQ(texts[1].text, platform::text::Left(ord, (kWidth - 300) / 24));
}

TEST(CUdskriftLayout, ARowIsAsTallAsItsTallestColumn)
{
    const std::string lang = "eIndkomst / LetLøn skal have løntimer oplyst. 160,33 timer for";
    const std::vector<CUdskrift::Column> row = {
        {"02.02.90  Adam Adamsen", 0, 300},
        {"Første løn", 320, 500},
        {"18.000,00", 520, 800, true},
        {lang, 820, 1400},
    };
    const auto printRows = [&](CUdskrift& writer, int& page, int toOutput) {
        writer.PrintRow(row, page, toOutput);
        writer.PrintRow({{"Zoe", 0, 300}, {"Ny", 320, 500}}, page, toOutput);
    };

    CRecordingDevice device;
    CUdskrift writer(&device, false, 80, TestSettings());
    int page = 1;
    writer.SetY(100);
    printRows(writer, page, 1);
    ExpectColumnsWithinTheirEdges(device, kMargin + kWidth);
    // Each column within its own edges, all its text there.
    const std::vector<RecordedItem> texts = Texts(device);
    ASSERT_GT(texts.size(), 2u);
    const std::vector<RecordedItem> firstRow(texts.begin(), texts.end() - 2);
    int lastOfFirstRow = 0;
    for (const CUdskrift::Column& column : row)
    {
        SCOPED_TRACE(column.text);
        std::string drawn;
        for (const RecordedItem& item : firstRow)
        {
            if (item.x < kMargin + column.x || item.x >= kMargin + column.right)
                continue;
            EXPECT_LE(item.x + device.TextWidth(item.text), kMargin + column.right);
            drawn += item.text;
            lastOfFirstRow = std::max(lastOfFirstRow, item.y);
        }
        EXPECT_EQ(WrappedLetters(drawn), WrappedLetters(column.text));
    }
    const int tallest = (lastOfFirstRow - kMargin - 100) / kLine + 1;
    ASSERT_GT(tallest, 2);
    // The amount stands at its right edge; the next row starts below the tallest column.
    EXPECT_NE(std::find(texts.begin(), texts.end(),
                        Text(kMargin + 800 - 9 * 24, kMargin + 100, "18.000,00")),
              texts.end());
    EXPECT_EQ(texts[texts.size() - 2], Text(kMargin, lastOfFirstRow + kLine, "Zoe"));
    EXPECT_EQ(writer.GetY(), 100 + (tallest + 1) * kLine);

    // A row that no longer fits starts the next page whole, on every pass alike.
    for (int output = 1; output <= 2; ++output)
    {
        SCOPED_TRACE(output);
        CRecordingDevice paper;
        CUdskrift w(&paper, false, 80, TestSettings());
        int p = 1;
        w.SetY(kHeight - (tallest - 1) * kLine - kLine / 2);
        printRows(w, p, output);
        EXPECT_EQ(p, 2);
        EXPECT_EQ(w.GetY(), (tallest + 1) * kLine);
        const std::vector<RecordedItem> drawn = Texts(paper);
        if (output == 1)
        {
            EXPECT_TRUE(drawn.empty());
        }
        else
        {
            ASSERT_EQ(drawn.size(), texts.size());
            for (std::size_t i = 0; i < drawn.size(); ++i)
            {
                EXPECT_EQ(drawn[i].text, texts[i].text);
                EXPECT_EQ(drawn[i].y, texts[i].y - 100);
            }
        }
    }
}

} // namespace

namespace
{

TEST(CUdskriftLayout, ABlockTallerThanAPageGoesOnOverTheNextPagesWithEveryLine)
{
    // Numbered words, so that a line lost, repeated or out of order shows; about 110
    // lines at 80 characters, two pages' worth.
    std::string lang;
    for (int i = 1; i <= 1100; ++i)
        lang += "ord" + std::to_string(i) + " ";
    const Document blocks[] = {
        // The payslip's message: a wrapped first field before an empty last one.
        [&](CUdskrift& w, int& page, int toOutput)
        {
            w.SetTabStops({w.GetPrintableWidth()});
            w.PrintLine(lang + "\t", page, toOutput, 0, -1, true);
            w.SetTabStops(0, nullptr);
        },
        [&](CUdskrift& w, int& page, int toOutput)
        { w.PrintRow({{lang, 0, 900}, {"Kort", 1000, 1400}}, page, toOutput); },
        [&](CUdskrift& w, int& page, int toOutput) { w.PrintLine(lang, page, toOutput); },
    };
    for (std::size_t b = 0; b < std::size(blocks); ++b)
    {
        SCOPED_TRACE(b);
        const std::vector<CRecordingDevice> devices = PrintPages(
            [&](CUdskrift& w, int& page, int toOutput)
            {
                w.SetY(300);
                w.PrintLine("Før\t1,00", page, toOutput);
                blocks[b](w, page, toOutput);
                w.PrintLine("Efter\t2,00", page, toOutput);
            },
            false);
        const int pages = static_cast<int>(devices.size());
        ASSERT_GE(pages, 3);

        std::string drawn;
        for (int output = 1; output <= pages; ++output)
        {
            SCOPED_TRACE(output);
            const CRecordingDevice& device = devices[static_cast<std::size_t>(output - 1)];
            const std::vector<RecordedItem> texts = Texts(device);
            ASSERT_FALSE(texts.empty());
            for (const RecordedItem& item : texts)
            {
                SCOPED_TRACE(item.text);
                // Within the printable area: nothing below the bottom margin.
                EXPECT_GE(item.y, kMargin);
                EXPECT_LE(item.y + kLine, kMargin + kHeight);
                if (item.text.rfind("ord", 0) == 0 && item.x < kMargin + 1000)
                    drawn += item.text + " ";
            }
            if (output == 1)
            {
                // The block starts right below the line before it, on the same page.
                ASSERT_GE(texts.size(), 3u);
                EXPECT_EQ(texts[0].text, "Før");
                EXPECT_EQ(texts[2].text.rfind("ord1 ", 0), 0u);
                EXPECT_EQ(texts[2].y, kMargin + 300 + kLine);
            }
            if (output == pages)
            {
                ASSERT_GE(texts.size(), 2u);
                EXPECT_EQ(texts[texts.size() - 2].text, "Efter");
                EXPECT_EQ(texts.back().text, "2,00");
            }
        }
        EXPECT_EQ(WrappedLetters(drawn), WrappedLetters(lang));
    }
}

} // namespace
