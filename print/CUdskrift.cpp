/*
 * Lays out report lines, rows, rules and titles on a device page by page, or writes them as plain
 * lines to a stream when there is no device. The printing calls share m_y, the height reached
 * within the printable area, and the caller's page counter. Layout runs the same on every pass,
 * while text and rules placed at m_y are drawn only when the counter equals the page asked for.
 * BreakPageFor turns the page for lines, rows and rules, and CheckPageBreak does so on request.
 * Device, fonts, line height and margins must be set up before the first line, because widths and
 * page breaks are worked out from them.
 */
#include "print/CUdskrift.h"

#include "data/Tekster.h"
#include "print/Ombrydning.h"
#include "platform/Text.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace text = platform::text;

namespace
{

// These texts are measured, not printed: the first sets the length of the sum rule, the second the
// width kept free for an amount column. They have 15 and 17 characters, the same numbers the
// text-mode branches use.
const char* const kWidestAmount = "-123.456.789,00";
const char* const kWidestSignedAmount = "+ -123.456.789,00";
const char* const kPayslipTitle = "LØNAFREGNING";

std::string FieldOf(const std::string& line, int n)
{
    return tekster::GetField(line, '\t', n);
}

int FieldsIn(const std::string& line)
{
    return tekster::CountFields(line, '\t');
}

} // namespace

CUdskrift::CUdskrift(IUdskriftDevice* dc, bool pageNumbers, int widthInCharacters,
                     const UdskriftSettings& settings)
    : m_widthInCharacters(widthInCharacters), m_settings(settings)
{
    // The order matters. SetBottomMargin reads the page-number switch, and the margin setters do
    // nothing until StartPrinting has set the device. Without a device the margins stay 0 and
    // pageNumbers is not used.
    if (dc != nullptr)
    {
        SetPageNumbering(pageNumbers);
        StartPrinting(dc);
        SetTopMargin(m_settings.topmargin);
        SetBottomMargin(m_settings.bundmargin);
        SetRightMargin(m_settings.hoejremargin);
        SetLeftMargin(m_settings.venstremargin);
    }
}

// Fonts already given back through ReleaseFonts are not released again, since that clears
// m_fontsCreated. If they are still held, the device must be alive here.
CUdskrift::~CUdskrift()
{
    if (m_dc != nullptr && m_fontsCreated)
        m_dc->ReleaseFonts();
}

void CUdskrift::SetTabStops(int count, const int* stops)
{
    assert(count >= 0 && count <= kMaxTabStops);
    // With asserts compiled out, a count of 60 keeps the first 50 stops. Entries beyond the count
    // keep old values, but no loop reads past m_tabStopCount.
    m_tabStopCount = std::clamp(count, 0, kMaxTabStops);
    std::copy(stops, stops + m_tabStopCount, m_tabStops.begin());
}

void CUdskrift::SetTabStops(std::initializer_list<int> stops)
{
    SetTabStops(static_cast<int>(stops.size()), stops.begin());
}

// A null pointer switches to text mode. Release the old device's fonts before setting another,
// because ReleaseFonts and the destructor reach only the device held here.
void CUdskrift::SetDC(IUdskriftDevice* dc)
{
    m_dc = dc;
}

void CUdskrift::SetPageNumbering(bool on)
{
    m_pageNumbering = on;
}

// The device comes first, then its fonts, then the line spacing, which is measured from the text
// height. The tab stops are dropped and the last numbered page is reset, so that a new pass gets
// its page numbers again. The device must not be null.
void CUdskrift::StartPrinting(IUdskriftDevice* dc)
{
    m_y = 0;
    SetDC(dc);
    m_dc->CreateFonts(m_settings.skrifttype, m_settings.skriftstoerrelse);
    m_fontsCreated = true;
    SetNormalLineSpacing();
    m_tabStopCount = 0;
    m_lastNumberedPage = -1;
}

void CUdskrift::ReleaseFonts()
{
    if (IsTextMode() || !m_fontsCreated)
        return;
    m_dc->ReleaseFonts();
    m_fontsCreated = false;
}

void CUdskrift::SetTextFile(std::ostream* file)
{
    m_textFile = file;
}

void CUdskrift::DrawField(int x, int y, const std::string& field)
{
    if (!field.empty())
        m_dc->DrawText(x, y, field);
}

// Runs before each line is placed, so m_lastNumberedPage keeps the number from being drawn again
// for every line of the page. It stands centred between the side margins, just above the pure
// bottom margin, in the strip SetBottomMargin adds when page numbers are on.
void CUdskrift::DrawPageNumber(int page, int toOutput)
{
    if (page != toOutput || !m_pageNumbering || m_lastNumberedPage == page)
        return;
    const std::string number = text::Format("%d", page);
    const int x = m_leftMargin + (GetPrintableWidth() - m_dc->TextWidth(number)) / 2;
    const int y = m_dc->VertRes() - m_pureBottomMargin - m_dc->TextHeight();
    m_dc->DrawText(x, y, number);
    m_lastNumberedPage = page;
}

int CUdskrift::PrepareLine(const std::string& line, int& page, int toOutput, int x, bool wrap)
{
    if (IsTextMode())
        return 0;
    int height = m_lineHeight;
    if (wrap && line.find('\t') != std::string::npos)
    {
        // Without tab stops the wrapped field has to stay clear of the amount column. The 5 units
        // are the same gap PrintLine leaves after a field.
        const int limit = m_tabStopCount > 0 ? GetPrintableWidth() : GetAmountColumnX();
        height = m_lineHeight * CountWrappedLines(line, limit - x - 5);
    }
    BreakPageFor(height, page, toOutput);
    return height;
}

bool CUdskrift::FitsOnAPage(int height)
{
    // Strictly less, to match the test in BreakPageFor: a block exactly as tall as the printable
    // area counts as too tall and is split.
    return height < GetPrintableHeight();
}

void CUdskrift::BreakPageFor(int height, int& page, int toOutput)
{
    if (IsTextMode())
        return;
    // The current page is numbered before it may be left. This also catches a page opened by
    // CheckPageBreak, which draws no number itself.
    DrawPageNumber(page, toOutput);
    // A block taller than a page is placed line by line (PlaceLines): it starts where it
    // stands when its first line fits there.
    if (!FitsOnAPage(height))
        height = m_lineHeight;
    // At the top of a page there is no break, so a tall block cannot leave an empty page behind
    // it. With a printable height of 1000 and lines of 50, a line at 900 stays (950), while one at
    // 950 reaches 1000 and moves to the next page.
    if (m_y > 0 && m_y + height >= GetPrintableHeight())
    {
        ++page;
        m_y = 0;
        // A page opened by a document's last line still gets its number.
        DrawPageNumber(page, toOutput);
    }
}

// Calls drawLine on every pass, so the callback itself must test the page, and must see the
// counter by reference because a break here changes it. A count of 0 leaves page and y alone.
void CUdskrift::PlaceLines(int count, int& page, int toOutput,
                           const std::function<void(int n, int below)>& drawLine)
{
    if (count <= 0)
        return;
    if (FitsOnAPage(count * m_lineHeight))
    {
        // The break is made once for the whole block, and y stands still while the lines are
        // drawn. Three lines of 50 from y 100 are drawn at 100, 150 and 200, and y ends at 200;
        // the caller adds the last line's height.
        BreakPageFor(count * m_lineHeight, page, toOutput);
        for (int n = 0; n < count; ++n)
            drawLine(n, n);
        LineFeed(count - 1, page);
        return;
    }
    // Too tall for any page: split across pages, every line printed.
    for (int n = 0; n < count; ++n)
    {
        if (n > 0)
            LineFeed(1.0, page);
        BreakPageFor(m_lineHeight, page, toOutput);
        // Here y itself has moved to the line, so the offset is 0.
        drawLine(n, 0);
    }
}

// Column positions count from the left margin, and ToPageX adds the margin. A right-aligned text
// starts at its edge less its measured width, so the text must already be cut to the column.
void CUdskrift::DrawColumnLine(int page, int toOutput, const Column& column, int n,
                               const std::string& text)
{
    if (page != toOutput)
        return;
    const int x = column.alignRight ? column.right - GetTextWidth(text) : column.x;
    DrawField(ToPageX(x), ToPageY(m_y + n * m_lineHeight), text);
}

void CUdskrift::PrintText(const std::string& line, int& page, int toOutput, int x, int rightEdge)
{
    const int paper = GetPrintableWidth();
    if (rightEdge == -1)
    {
        PrintRow({{line, x, paper}}, page, toOutput);
        return;
    }
    // With an edge given, y is not advanced, so the next call can print on the same line. Only the
    // text before the first line break is drawn.
    BreakPageFor(m_lineHeight, page, toOutput);
    // An edge at or before the start (a line that only keeps y where it is) is the paper's.
    const Column column{line, x, rightEdge > x ? std::min(rightEdge, paper) : paper};
    DrawColumnLine(page, toOutput, column, 0,
                   FitText(line.substr(0, line.find('\n')), column.right - x));
}

void CUdskrift::PrintRow(const std::vector<Column>& columns, int& page, int toOutput)
{
    std::vector<std::string> texts;
    std::vector<int> widths;
    for (const Column& column : columns)
    {
        texts.push_back(column.text);
        widths.push_back(column.right - column.x);
    }
    // Raekke gets the texts, the widths and this writer's own measure, so the same wrapping serves
    // device units and characters. Each line it returns is read with one entry per column.
    const std::vector<std::vector<std::string>> lines = ombrydning::Raekke(
        texts, widths, [this](const std::string& s) { return GetTextWidth(s); });
    if (IsTextMode())
    {
        for (const std::vector<std::string>& line : lines)
        {
            std::string row;
            int at = 0;
            for (std::size_t i = 0; i < columns.size(); ++i)
            {
                const Column& c = columns[i];
                const std::string t = FitText(line[i], widths[i]);
                const int length = static_cast<int>(text::Length(t));
                // A column never starts before the end of the one to its left, which also keeps
                // the number of blanks from going negative. An 8-character amount with its right
                // edge at 40 starts at 32, or later if the text before it reaches further.
                const int start = std::max(at, c.alignRight ? c.right - length : c.x);
                row += std::string(static_cast<std::size_t>(start - at), ' ') + t;
                at = start + length;
            }
            WriteText(row + "\n");
        }
        return;
    }
    PlaceLines(static_cast<int>(lines.size()), page, toOutput,
               [&](int n, int below)
               {
                   const std::vector<std::string>& line = lines[static_cast<std::size_t>(n)];
                   for (std::size_t i = 0; i < columns.size(); ++i)
                       DrawColumnLine(page, toOutput, columns[i], below,
                                      FitText(line[i], widths[i]));
               });
    // PlaceLines leaves y on the row's last line; this moves it below the row.
    LineFeed(1.0, page);
}

void CUdskrift::PrintLine(const std::string& line, int& page, int toOutput, int x,
                          int rightEdge, bool wrap)
{
    if (IsTextMode())
    {
        if (line.find('\t') == std::string::npos)
        {
            // A line without tabs ignores rightEdge and wrap here; any x above 0 becomes the same
            // indent of six blanks.
            WriteText((x > 0 ? "      " : "") + line + "\n");
            return;
        }
        PrintLineText(line, rightEdge, wrap);
        return;
    }

    if (line.find('\t') == std::string::npos)
    {
        PrintText(line, page, toOutput, x, rightEdge);
        return;
    }
    int height = PrepareLine(line, page, toOutput, x, wrap);
    // Each field ends where the next begins: the amount after the last stop stands at
    // the right edge, cut to the room after the last field's start, and the fields
    // before it end short of it.
    const bool harBeloeb = FieldsIn(line) > m_tabStopCount + 1;
    const int right = rightEdge == -1 ? GetPrintableWidth() : rightEdge;
    const int start = m_tabStopCount > 0 ? m_tabStops[m_tabStopCount - 1] : x;
    const std::string amount =
        harBeloeb ? FitText(FieldOf(line, m_tabStopCount + 1), right - start) : "";
    const int amountX = right - m_dc->TextWidth(amount);
    // An edge beyond the paper must not let the field before the amount run past the printable
    // width.
    const int lastEnd = harBeloeb ? std::min(amountX, GetPrintableWidth()) : GetPrintableWidth();
    const int limit0 = m_tabStopCount > 0 ? m_tabStops[0] : lastEnd;
    const std::string field0 = FieldOf(line, 0);
    // Field 0 ends 5 units before whatever follows it: with x 0 and the first stop at 300 it gets
    // 295.
    const int width0 = limit0 - 5 - x;
    if (!wrap)
    {
        if (page == toOutput)
            DrawField(ToPageX(x), ToPageY(m_y), FitText(field0, width0));
    }
    else
    {
        // Laid out on every pass, so that all passes lay the document out alike; the
        // other fields stand on the block's last line.
        const std::vector<std::string> lines = WrappedLines(field0, width0);
        PlaceLines(static_cast<int>(lines.size()), page, toOutput,
                   [&](int n, int below)
                   {
                       if (page == toOutput)
                           DrawField(ToPageX(x), ToPageY(m_y + below * m_lineHeight),
                                     FitText(lines[static_cast<std::size_t>(n)], width0));
                   });
        // PlaceLines has already moved y to the block's last line, so one line remains to advance.
        // For three lines of 50 it moved 100 and this adds 50; the height from PrepareLine would
        // count the block twice.
        height = m_lineHeight;
    }
    if (page == toOutput)
    {
        for (int i = 0; i < m_tabStopCount; ++i)
        {
            // A field ends 5 units before the next stop or before the amount; with neither after
            // it, it may run to the printable edge.
            const int end = i + 1 < m_tabStopCount ? m_tabStops[i + 1] - 5
                            : harBeloeb          ? lastEnd - 5
                                                 : lastEnd;
            DrawField(ToPageX(m_tabStops[i]), ToPageY(m_y),
                      FitText(FieldOf(line, i + 1), end - m_tabStops[i]));
        }
        if (harBeloeb)
            DrawField(ToPageX(amountX), ToPageY(m_y), amount);
    }
    // With an edge given, y stays on this line, which lets PrintColumnPair put its second item
    // beside the first.
    if (rightEdge == -1)
        m_y += height;
}

void CUdskrift::PrintLineText(const std::string& line, int rightEdge, bool wrap)
{
    m_column = 0;
    const int length = static_cast<int>(text::Length(line));
    // The difference between length and lastTab is the last field plus its tab. PrintLine sends
    // only lines that contain a tab, so the search always finds one.
    const int lastTab = static_cast<int>(text::Length(line.substr(0, line.rfind('\t'))));
    const int right = rightEdge == -1 ? m_widthInCharacters : rightEdge;
    // Without tab stops the last field ends at the right edge, as on a device.
    const int c0 = m_tabStopCount > 0 ? m_tabStops[0] : lastTab + right - length;
    const std::string field0 = FieldOf(line, 0);
    if (!wrap)
    {
        WritePadded(FitText(field0, c0 - 1), c0);
    }
    else
    {
        // Text mode does not wrap field 0 but writes it whole, with its own line breaks. The
        // column reached is therefore counted from the last break: "Ferie\nrestdage" stands at 8,
        // and with c0 at 30 it is filled with 21 blanks to 29.
        WriteText(field0);
        std::string written = field0;
        std::size_t pos;
        while ((pos = written.find("\r\n")) != std::string::npos)
            written.erase(pos, 1);
        const std::size_t lastBreak = written.rfind('\n');
        m_column = static_cast<int>(
            text::Length(lastBreak == std::string::npos ? written : written.substr(lastBreak + 1)));
        if (m_column + 1 < c0)
            WriteText(std::string(static_cast<std::size_t>(c0 - 1 - m_column), ' '));
        m_column = c0 - 1;
    }

    for (int i = 0; i < m_tabStopCount; ++i)
    {
        // The field at the last stop leaves room for the last field of the line and one blank:
        // with the edge at 80, the stop at 30 and a last field of 8 characters it gets 80 - 30 - 9
        // = 41. Cutting to width - 1 keeps neighbouring fields apart.
        const int width = i + 1 < m_tabStopCount
                              ? m_tabStops[i + 1] - m_tabStops[i]
                              : right - m_tabStops[i] - (length - lastTab);
        WritePadded(FitText(FieldOf(line, i + 1), width - 1), width);
    }
    if (FieldsIn(line) > m_tabStopCount + 1)
    {
        // The amount is pushed to the right edge from the column actually reached, and cut when
        // the room is too small.
        const int room = right - m_column;
        const std::string amount = FitText(FieldOf(line, m_tabStopCount + 1), room);
        const int blanks = room - static_cast<int>(text::Length(amount));
        if (blanks > 0)
            WriteText(std::string(static_cast<std::size_t>(blanks), ' '));
        WriteText(amount);
    }
    // With an edge given, the output line stays open for the next item; PrintColumnPair or
    // EndColumnPair ends it.
    if (rightEdge == -1)
        WriteText("\n");
}

void CUdskrift::SetY(int y)
{
    // A stream has no heights to move to, so three line breaks stand in for any position.
    if (IsTextMode())
        WriteText("\n\n\n");
    m_y = y;
}

int CUdskrift::GetY() const
{
    return m_y;
}

// Only moves y; the page is turned by the next call that places something. On a device the result
// is cut to whole units. In text mode a part of a line counts as a full one, so 1.5 gives two line
// breaks.
void CUdskrift::LineFeed(double lines, int& /*page*/)
{
    if (IsTextMode())
    {
        for (int i = 0; i < lines; ++i)
            WriteText("\n");
        return;
    }
    m_y = static_cast<int>(m_y + m_lineHeight * lines);
}

// Closes a line that holds only a left item, for which y has not advanced. The side is not reset
// here, so call BeginColumnPairs before the next set of pairs.
void CUdskrift::EndColumnPair(int& page)
{
    if (m_columnPairSide != 1)
        return;
    if (IsTextMode())
        WriteText("\n");
    else
        LineFeed(1.0, page);
}

void CUdskrift::DeviceRule(int& page, int toOutput, int x1, int x2, int ry, int advance)
{
    // The empty line makes room for one full line and draws the page number when due, even if the
    // rule then advances by only half a line.
    PrepareLine("", page, toOutput, 0, false);
    // A rule at the top of a page (or of the document) is dropped.
    if (m_y == 0)
        return;
    if (page == toOutput)
    {
        const int y = ToPageY(m_y + ry);
        m_dc->DrawLine(ToPageX(x1), y, ToPageX(x2), y);
    }
    // Advances on passes that draw nothing too, so that page counts agree between passes.
    m_y += advance;
}

void CUdskrift::PrintRule(int& page, int toOutput)
{
    if (IsTextMode())
    {
        // The limit at 0 keeps a negative width from turning into a huge unsigned count.
        WriteText(std::string(static_cast<std::size_t>(std::max(m_widthInCharacters, 0)), '-') +
                  "\n");
        return;
    }
    DeviceRule(page, toOutput, 0, GetPrintableWidth(), m_lineHeight / 2, m_lineHeight);
}

void CUdskrift::PrintHalfRule(int& page, int toOutput)
{
    if (IsTextMode())
    {
        PrintRule(page, toOutput);
        return;
    }
    DeviceRule(page, toOutput, 0, GetPrintableWidth(), m_lineHeight / 4, m_lineHeight / 2);
}

void CUdskrift::PrintSumRule(int& page, int toOutput)
{
    if (IsTextMode())
    {
        // The 15 dashes cover the widest amount: at a width of 80 they follow 65 blanks.
        const int blanks = std::max(m_widthInCharacters - 15, 0);
        WriteText(std::string(static_cast<std::size_t>(blanks), ' ') + std::string(15, '-') + "\n");
        return;
    }
    const int width = GetPrintableWidth();
    DeviceRule(page, toOutput, width - GetTextWidth(kWidestAmount), width, m_lineHeight / 4,
               m_lineHeight / 2);
}

void CUdskrift::PrintRuleBetween(int& page, int toOutput, int x1, int x2, bool atLineTop)
{
    if (IsTextMode())
    {
        std::string row;
        // Both ends are included, so 10 to 14 gives five dashes.
        for (int c = 0; c < m_widthInCharacters; ++c)
            row += c >= x1 && c <= x2 ? '-' : ' ';
        WriteText(row + "\n");
        return;
    }
    DeviceRule(page, toOutput, x1, x2, atLineTop ? 0 : m_lineHeight / 4, m_lineHeight / 2);
}

// Measured from the paper's edges, without the margins, because the fold follows the paper. It
// takes no page and leaves y alone, so the caller decides on which page it is drawn.
void CUdskrift::PrintFoldMark(int mm)
{
    if (IsTextMode() || mm <= 0)
        return;
    const int v = m_dc->VertRes() / m_dc->VertSize() * mm;
    m_dc->DrawLine(0, v, m_dc->HorzRes() / m_dc->HorzSize() * 5, v);
}

void CUdskrift::PrintPayslipTitle()
{
    if (IsTextMode())
        return;
    // The large font must be selected before the width is measured, or the title would not end at
    // the right margin. Afterwards the normal font is selected, whatever was in use before. y is
    // not moved.
    SelectLargeFont();
    m_dc->DrawText(m_leftMargin + GetPrintableWidth() - m_dc->TextWidth(kPayslipTitle),
                   m_topMargin, kPayslipTitle);
    SelectNormalFont();
}

int CUdskrift::GetAmountColumnX()
{
    if (IsTextMode())
        return m_widthInCharacters - 17;
    return GetPrintableWidth() - GetTextWidth(kWidestSignedAmount);
}

void CUdskrift::SelectNormalFont()
{
    if (!IsTextMode())
        m_dc->SelectFont(UdskriftFont::Normal);
}

void CUdskrift::SelectBoldFont()
{
    if (!IsTextMode())
        m_dc->SelectFont(UdskriftFont::Bold);
}

void CUdskrift::SelectLargeFont()
{
    if (!IsTextMode())
        m_dc->SelectFont(UdskriftFont::Large);
}

void CUdskrift::SetSingleLineSpacing()
{
    if (!IsTextMode())
        m_lineHeight = m_dc->TextHeight();
}

void CUdskrift::SetNormalLineSpacing()
{
    // A text height of 46 gives lines of 50, the fraction being cut. The height is kept until
    // spacing is set again; selecting another font does not change it.
    if (!IsTextMode())
        m_lineHeight = static_cast<int>(m_dc->TextHeight() * 1.1);
}

// Must run before the first pair and after the margins are set, since the right column is placed
// from the printable width: half of it plus 4 mm, where the 4 mm part the two columns.
void CUdskrift::BeginColumnPairs()
{
    m_columnPairSide = 0;
    m_rightColumnStart = IsTextMode() ? m_widthInCharacters / 2 + 1
                                      : GetPrintableWidth() / 2 + MmToDeviceX(4);
}

// The tab put in front leaves field 0 empty, so the label lands on the single tab stop and the
// value becomes the amount at the right edge. This replaces the caller's tab stops. The left item
// leaves y in place and the right one advances it, so both share a line.
void CUdskrift::PrintColumnPair(const std::string& item, int& page, int toOutput)
{
    const int half = GetPrintableWidth() / 2;
    if (m_columnPairSide == 0)
    {
        SetTabStops({GetColumnPairTab()});
        PrintLine("\t" + item, page, toOutput, 0, half, false);
    }
    else if (IsTextMode())
    {
        // PrintLineText counts its columns from 0 on each call, so the right item uses the same
        // stop and edge as the left one and simply follows it on the open line.
        SetTabStops({1});
        PrintLine("\t" + item, page, toOutput, 0, half, false);
        WriteText("\n");
    }
    else
    {
        SetTabStops({m_rightColumnStart});
        PrintLine("\t" + item, page, toOutput, 0, -1, false);
    }
    m_columnPairSide = 1 - m_columnPairSide;
}

int CUdskrift::GetColumnPairTab()
{
    if (IsTextMode())
        return 1;
    // Half of the gap between the columns: with a half width of 500 and the right column at 540,
    // the left labels start at 20.
    return (m_rightColumnStart - GetPrintableWidth() / 2) / 2;
}

bool CUdskrift::CheckPageBreak(int& page, double lines)
{
    if (IsTextMode())
        return false;
    // Tests y without asking whether the page is still empty, and draws no page number; the new
    // page gets its number when the next line is placed.
    if (m_y + m_lineHeight * lines >= GetPrintableHeight())
    {
        ++page;
        m_y = 0;
        return true;
    }
    return false;
}

int CUdskrift::MmToDeviceX(int mm)
{
    if (IsTextMode())
        return 0;
    // The division comes first, in whole numbers, so the factor is whole units per millimetre:
    // 4960 units over 210 mm give 23, and 10 mm become 230.
    return m_dc->HorzRes() / m_dc->HorzSize() * mm;
}

int CUdskrift::MmToDeviceY(int mm)
{
    if (IsTextMode())
        return 0;
    return m_dc->VertRes() / m_dc->VertSize() * mm;
}

void CUdskrift::SetTopMargin(int mm)
{
    if (!IsTextMode())
        m_topMargin = MmToDeviceY(mm);
}

void CUdskrift::SetBottomMargin(int mm)
{
    if (IsTextMode())
        return;
    // The pure margin is kept apart because the page number is placed from it. With page numbers
    // on, one and a half text heights are taken from the printable area, 60 for a height of 40.
    // Turning numbering on later does not reserve this strip until the margin is set again.
    m_pureBottomMargin = MmToDeviceY(mm);
    m_bottomMargin = m_pureBottomMargin;
    if (m_pageNumbering)
        m_bottomMargin += static_cast<int>(std::floor(1.5 * m_dc->TextHeight()));
}

void CUdskrift::SetRightMargin(int mm)
{
    if (!IsTextMode())
        m_rightMargin = MmToDeviceX(mm);
}

void CUdskrift::SetLeftMargin(int mm)
{
    if (!IsTextMode())
        m_leftMargin = MmToDeviceX(mm);
}

int CUdskrift::GetTopMargin() const
{
    return m_topMargin;
}

int CUdskrift::GetBottomMargin() const
{
    return m_bottomMargin;
}

int CUdskrift::GetRightMargin() const
{
    return m_rightMargin;
}

int CUdskrift::GetLeftMargin() const
{
    return m_leftMargin;
}

int CUdskrift::GetTextWidth(const std::string& s)
{
    if (IsTextMode())
        return static_cast<int>(text::Length(s));
    return m_dc->TextWidth(s);
}

int CUdskrift::GetPrintableWidth()
{
    if (IsTextMode())
        return m_widthInCharacters;
    return m_dc->HorzRes() - m_rightMargin - m_leftMargin;
}

int CUdskrift::GetPrintableHeight()
{
    // Text mode has no pages; BreakPageFor and CheckPageBreak return before they would compare
    // with this 0.
    if (IsTextMode())
        return 0;
    return m_dc->VertRes() - m_bottomMargin - m_topMargin;
}

int CUdskrift::ToPageX(int x)
{
    return x + m_leftMargin;
}

int CUdskrift::ToPageY(int y)
{
    return y + m_topMargin;
}
