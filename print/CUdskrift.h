#pragma once

#include "print/IUdskriftDevice.h"
#include "print/UdskriftSettings.h"

#include <array>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

/// The report writer: lays out lines of tab-separated fields, rules and titles on a device
/// page by page, drawing only the page asked for, or writes them as plain text lines into a
/// text stream when it has no device (widths then count characters).
///
/// A printing routine keeps a page counter starting at 1 and passes it with the page to
/// draw (-1: draw nothing, only count) to every printing call; after the pass the counter
/// holds the number of pages.
class CUdskrift
{
public:
    static constexpr int kMaxTabStops = 50;

    /// One column of a row: its text from x to right, or ending at right when alignRight.
    struct Column
    {
        std::string text;
        int x = 0;
        int right = 0;
        bool alignRight = false;
    };

    /// With a device: fonts and margins from the settings. Without one: text mode with a
    /// line width of widthInCharacters; call SetTextFile before the first line.
    CUdskrift(IUdskriftDevice* dc, bool pageNumbers, int widthInCharacters,
              const UdskriftSettings& settings = {});
    virtual ~CUdskrift();

    CUdskrift(const CUdskrift&) = delete;
    CUdskrift& operator=(const CUdskrift&) = delete;

    /// Tab stops in ascending order (device units, or columns in text mode); at most 50.
    virtual void SetTabStops(int count, const int* stops);
    void SetTabStops(std::initializer_list<int> stops);
    virtual void SetDC(IUdskriftDevice* dc);
    virtual void SetPageNumbering(bool on);

    /// One line: field 0 at x, field i at tab stop i-1, the field after the tab stops
    /// right-aligned at rightEdge (-1: the printable width, and y advances one line).
    /// A line without fields ends at rightEdge and is cut there; with -1 it wraps at the
    /// paper's edge and y advances by its lines.
    virtual void PrintLine(const std::string& text, int& page, int toOutput, int x = 0,
                           int rightEdge = -1, bool wrap = false);
    /// Columns side by side, each wrapped at its right edge: the row is as tall as its
    /// tallest column, starts a new page when it no longer fits (and goes on over the next
    /// pages when it fits on none), and y advances below it.
    void PrintRow(const std::vector<Column>& columns, int& page, int toOutput);
    virtual void SetY(int y);
    virtual int GetY() const;
    virtual void LineFeed(double lines, int& page);
    virtual void EndColumnPair(int& page);
    virtual void PrintRule(int& page, int toOutput);
    virtual void PrintHalfRule(int& page, int toOutput);
    virtual void PrintSumRule(int& page, int toOutput);
    virtual void PrintRuleBetween(int& page, int toOutput, int x1, int x2, bool atLineTop);
    /// A 5 mm fold mark at the left paper edge, mm from the paper's top; none for 0.
    virtual void PrintFoldMark(int mm);
    /// "LØNAFREGNING" in the large font, right-aligned at the top of the printable area.
    virtual void PrintPayslipTitle();
    /// Where an amount column starts: room for "+ -123.456.789,00" before the right edge.
    virtual int GetAmountColumnX();
    virtual void SelectNormalFont();
    virtual void SelectBoldFont();
    virtual void SelectLargeFont();
    virtual void SetSingleLineSpacing();
    virtual void SetNormalLineSpacing();
    virtual void BeginColumnPairs();
    /// One "label\tvalue" item; items go two to a line, left column first.
    virtual void PrintColumnPair(const std::string& text, int& page, int toOutput);
    virtual int GetColumnPairTab();
    /// Starts a new page when the given number of lines no longer fits; true when it did.
    virtual bool CheckPageBreak(int& page, double lines);
    virtual int MmToDeviceX(int mm);
    virtual int MmToDeviceY(int mm);
    virtual void SetTopMargin(int mm);
    virtual void SetBottomMargin(int mm);
    virtual void SetRightMargin(int mm);
    virtual void SetLeftMargin(int mm);
    virtual int GetTopMargin() const;
    virtual int GetBottomMargin() const;
    virtual int GetRightMargin() const;
    virtual int GetLeftMargin() const;
    virtual int GetTextWidth(const std::string& text);
    virtual int GetPrintableWidth();
    virtual int GetPrintableHeight();
    virtual int ToPageX(int x);
    virtual int ToPageY(int y);
    virtual void ReleaseFonts();
    /// The stream that receives the lines in text mode (UTF-8); not owned.
    virtual void SetTextFile(std::ostream* file);
    /// Draws the page number when due, works out the line's height and breaks the page
    /// when the line no longer fits; returns the height.
    virtual int PrepareLine(const std::string& text, int& page, int toOutput, int x, bool wrap);
    virtual void StartPrinting(IUdskriftDevice* dc);

    /// The text cut to a width.
    std::string FitText(const std::string& text, int width);
    /// Word-wraps field 0 of the text to a width; returns the number of lines and gives
    /// line number wanted (from 1) in out.
    int WrapText(const std::string& text, int width, int wanted, std::string& out);
    int CountWrappedLines(const std::string& text, int width);
    /// The lines of a text without fields wrapped to a width.
    std::vector<std::string> WrappedLines(const std::string& text, int width);
    std::string GetWrappedLine(const std::string& text, int width, int n);
    void WriteText(const std::string& text);
    void WritePadded(const std::string& text, int width);

protected:
    /// True when the writer writes plain text lines.
    virtual bool IsTextMode() const { return m_dc == nullptr; }

    /// Draws a rule from x1 to x2 at height ry and moves y down by advance, unless the
    /// rule falls at the top of a page.
    void DeviceRule(int& page, int toOutput, int x1, int x2, int ry, int advance);
    void DrawPageNumber(int page, int toOutput);
    /// Draws the page number when due and starts a new page when height no longer fits; a
    /// height that fits on no page counts as one line.
    virtual void BreakPageFor(int height, int& page, int toOutput);
    /// True when a block of this height fits on an empty page.
    virtual bool FitsOnAPage(int height);
    /// Places count lines one below the other from y, calling drawLine(n, below) to draw
    /// line n below lines under y: whole, on a new page when they no longer fit on this
    /// one; split across as many pages as it takes when they fit on none. y ends on the
    /// last line.
    void PlaceLines(int count, int& page, int toOutput,
                    const std::function<void(int n, int below)>& drawLine);
    /// Draws line n (from 0) of a column's text, n lines below y.
    virtual void DrawColumnLine(int page, int toOutput, const Column& column, int n,
                                const std::string& text);
    /// A line without fields: cut at its right edge, or a row of one column across the
    /// page when it has none.
    void PrintText(const std::string& text, int& page, int toOutput, int x, int rightEdge);
    /// Draws a text unless it is empty.
    void DrawField(int x, int y, const std::string& field);
    void PrintLineText(const std::string& text, int rightEdge, bool wrap);

    std::ostream* m_textFile = nullptr;
    int m_column = 0;
    bool m_pageNumbering = false;
    int m_topMargin = 0;
    int m_bottomMargin = 0;
    int m_leftMargin = 0;
    int m_rightMargin = 0;
    int m_pureBottomMargin = 0;
    int m_lastNumberedPage = -1;
    int m_columnPairSide = 0;
    int m_rightColumnStart = 0;
    int m_widthInCharacters = 0;
    int m_tabStopCount = 0;
    std::array<int, kMaxTabStops> m_tabStops{};
    int m_lineHeight = 0;
    IUdskriftDevice* m_dc = nullptr;
    bool m_fontsCreated = false;
    UdskriftSettings m_settings;
    int m_y = 0;
};
