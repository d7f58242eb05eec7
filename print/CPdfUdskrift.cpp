#include "print/CPdfUdskrift.h"

#include "data/CBeloebFormat.h"
#include "data/Tekster.h"
#include "platform/MessageHook.h"
#include "platform/Text.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace text = platform::text;

namespace
{

const char* const kWidestAmount = "-123.456.789,00";
const char* const kWidestSignedAmount = "+ -123.456.789,00";
const char* const kPayslipTitle = "LØNAFREGNING";
const char* const kSkrifttypeIkkeHel =
    "En skrifttype til PDF-filerne kan ikke længere læses helt. De næste PDF-filer dannes "
    "med en anden skrifttype.";

/// TrueType files of one family, a regular and a bold one, in a folder.
struct TrueTypePair
{
    const char* folder;
    const char* regular;
    const char* bold;
};

/// A font choice of the PDF settings. Its TrueType files hold the letters of every
/// European name and are tried in order; the first match the standard PDF font letter for
/// letter in width, so that layouts keep their widths. The standard font with its 256
/// letters is the last resort. Lines keep the spacing the standard font's box gives, so
/// that a page holds the lines it always did.
struct Family
{
    const char* setting;
    const char* regular;
    const char* bold;
    HPDF_REAL boxBottom;
    HPDF_REAL boxTop;
    TrueTypePair trueType[3];
};

const char* const kLiberation2 = "/usr/share/fonts/truetype/liberation2/";
const char* const kLiberation = "/usr/share/fonts/truetype/liberation/";
const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/";

const Family kFamilies[] = {
    {"TIMES_ROMAN", "Times-Roman", "Times-Bold", -218, 898,
     {{kLiberation2, "LiberationSerif-Regular.ttf", "LiberationSerif-Bold.ttf"},
      {kLiberation, "LiberationSerif-Regular.ttf", "LiberationSerif-Bold.ttf"},
      {kDejaVu, "DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf"}}},
    {"HELVETICA", "Helvetica", "Helvetica-Bold", -225, 931,
     {{kLiberation2, "LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf"},
      {kLiberation, "LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf"},
      {kDejaVu, "DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}}},
    {"COURIER", "Courier", "Courier-Bold", -250, 805,
     {{kLiberation2, "LiberationMono-Regular.ttf", "LiberationMono-Bold.ttf"},
      {kLiberation, "LiberationMono-Regular.ttf", "LiberationMono-Bold.ttf"},
      {kDejaVu, "DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf"}}},
};

const char* const kUtf8 = "UTF-8";
const char* const kWinAnsi = "WinAnsiEncoding";

/// The names of a family's regular and bold TrueType font, of the first pair that loads
/// whole; empty ones when none does.
std::pair<std::string, std::string> LoadTrueType(CPdfDokument& document, const Family& family)
{
    for (const TrueTypePair& files : family.trueType)
    {
        std::string regular = document.LoadTrueType(std::string(files.folder) + files.regular);
        std::string bold = regular.empty()
                               ? std::string()
                               : document.LoadTrueType(std::string(files.folder) + files.bold);
        if (!bold.empty())
            return {std::move(regular), std::move(bold)};
    }
    return {};
}

struct PageChoice
{
    int widthMm;
    int heightMm;
    HPDF_PageSizes size;
    HPDF_PageDirection direction;
};

const PageChoice kPages[] = {
    {210, 297, HPDF_PAGE_SIZE_A4, HPDF_PAGE_PORTRAIT},
    {297, 210, HPDF_PAGE_SIZE_A4, HPDF_PAGE_LANDSCAPE},
    {297, 420, HPDF_PAGE_SIZE_A3, HPDF_PAGE_PORTRAIT},
    {420, 297, HPDF_PAGE_SIZE_A3, HPDF_PAGE_LANDSCAPE},
    {148, 210, HPDF_PAGE_SIZE_A5, HPDF_PAGE_PORTRAIT},
    {210, 148, HPDF_PAGE_SIZE_A5, HPDF_PAGE_LANDSCAPE},
};

} // namespace

CPdfUdskrift::CPdfUdskrift(int pageWidthMm, int pageHeightMm, bool pageNumbers,
                           const UdskriftSettings& print, const PdfSettings& pdf,
                           CPdfDokument reuse)
    : CUdskrift(nullptr, pageNumbers, 0, print), m_ownerPassword(pdf.ownerPassword)
{
    SetPageNumbering(pageNumbers);
    for (const auto& choice : kPages)
    {
        if (choice.widthMm == pageWidthMm && choice.heightMm == pageHeightMm)
        {
            m_pageSize = choice.size;
            m_direction = choice.direction;
        }
    }
    if (m_pageSize == HPDF_PAGE_SIZE_A4 && m_direction == HPDF_PAGE_LANDSCAPE)
        m_pointsPerMm = 595.0 / 210.0;
    CreateDocument(pdf, std::move(reuse));
}

CPdfUdskrift::~CPdfUdskrift() = default;

CPdfDokument CPdfUdskrift::TakeDocument()
{
    m_document.SetErrorHandler(nullptr, nullptr);
    m_page = nullptr;
    m_regularFont = m_boldFont = nullptr;
    m_loadedImage = nullptr;
    m_hasImage = false;
    return std::move(m_document);
}

void CPdfUdskrift::ErrorHandler(HPDF_STATUS errorNo, HPDF_STATUS detailNo, void* user)
{
    platform::ui::Message(text::Format("FEJL ved dannelse af PDF: error_no=%04X, detail_no=%d",
                                       static_cast<unsigned>(errorNo), static_cast<int>(detailNo)),
                          platform::ui::Buttons::Ok, platform::ui::Icon::Error);
    // Processing goes on: clear the error so that later calls are not refused. The count
    // tells a save that it failed.
    auto* self = static_cast<CPdfUdskrift*>(user);
    ++self->m_errors;
    if (self->Doc() != nullptr)
        HPDF_ResetError(self->Doc());
}

void CPdfUdskrift::CreateDocument(const PdfSettings& pdf, CPdfDokument reuse)
{
    // A document whose font file was cut since it was loaded would write PDFs without the
    // font: a new one loads the fonts again, and takes another where the file is not whole.
    const bool hel = reuse.FontsWhole();
    if (reuse && !hel)
        platform::ui::Message(kSkrifttypeIkkeHel, platform::ui::Buttons::Ok,
                              platform::ui::Icon::Warning);
    m_document = hel && reuse.Renew() ? std::move(reuse) : CPdfDokument::New();
    m_document.SetErrorHandler(&CPdfUdskrift::ErrorHandler, this);
    if (Doc() == nullptr)
    {
        platform::ui::Message("FEJL: pdf kan ikke dannes. Trin 1.\n", platform::ui::Buttons::Ok,
                              platform::ui::Icon::Error);
        return;
    }
    m_page = HPDF_AddPage(Doc());
    HPDF_Page_SetSize(m_page, m_pageSize, m_direction);
    m_pageWidth = static_cast<int>(HPDF_Page_GetWidth(m_page));
    m_pageHeight = static_cast<int>(HPDF_Page_GetHeight(m_page));

    if (!pdf.fontSize.empty())
    {
        // Stored as an amount text ("10,50"): read with the amount parser.
        const double size = CBeloebFormat().Parse(pdf.fontSize);
        m_fontSize = size >= 1.0 && size <= 50.0 ? size : 12.0;
    }
    // Font streams compressed: an embedded font is most of a payslip's bytes. The page
    // texts stay as they are.
    HPDF_SetCompressionMode(Doc(), HPDF_COMP_METADATA);
    // Every family is loaded, in one order, the first time: libharu tags each embedded
    // font by the order of loading, and a document used again thus writes the same bytes
    // as a new one. Another name than the three is Times.
    std::pair<std::string, std::string> names[std::size(kFamilies)];
    std::size_t chosen = 0;
    for (std::size_t i = 0; i < std::size(kFamilies); ++i)
    {
        names[i] = LoadTrueType(m_document, kFamilies[i]);
        if (pdf.fontName == kFamilies[i].setting)
            chosen = i;
    }
    const Family& family = kFamilies[chosen];
    const auto& [regular, bold] = names[chosen];
    m_lineBox = {0, family.boxBottom, 0, family.boxTop};
    m_unicode = !regular.empty();
    m_encoding = m_unicode ? kUtf8 : kWinAnsi;
    m_boldFontName = m_unicode ? bold : family.bold;
    m_regularFont = HPDF_GetFont(Doc(), m_unicode ? regular.c_str() : family.regular, m_encoding);
    SelectNormalFont();
    SetNormalLineSpacing();

    SetTopMargin(m_settings.topmargin);
    SetBottomMargin(m_settings.bundmargin);
    SetRightMargin(m_settings.hoejremargin);
    SetLeftMargin(m_settings.venstremargin);
    m_y = GetPrintableHeight();
    m_tabStopCount = 0;
    m_lastNumberedPage = -1;
}

int CPdfUdskrift::LineHeightFor(double size, bool withGap) const
{
    if (m_regularFont == nullptr)
        return 0;
    const double height = size * (m_lineBox.top - m_lineBox.bottom) * 0.001;
    return static_cast<int>((withGap ? m_pointsPerMm : 0.0) + height + 0.5);
}

void CPdfUdskrift::SetSingleLineSpacing()
{
    m_lineHeight = LineHeightFor(m_fontSize, false);
}

void CPdfUdskrift::SetNormalLineSpacing()
{
    m_lineHeight = LineHeightFor(m_fontSize, true);
}

void CPdfUdskrift::SelectNormalFont()
{
    if (m_page != nullptr && m_regularFont != nullptr)
        HPDF_Page_SetFontAndSize(m_page, m_regularFont, static_cast<HPDF_REAL>(m_fontSize));
}

void CPdfUdskrift::SelectBoldFont()
{
    if (m_boldFont == nullptr && Doc() != nullptr)
        m_boldFont = HPDF_GetFont(Doc(), m_boldFontName.c_str(), m_encoding);
    if (m_page != nullptr && m_boldFont != nullptr)
        HPDF_Page_SetFontAndSize(m_page, m_boldFont, static_cast<HPDF_REAL>(m_fontSize));
}

void CPdfUdskrift::SelectLargeFont()
{
    if (m_page != nullptr && m_regularFont != nullptr)
        HPDF_Page_SetFontAndSize(m_page, m_regularFont, static_cast<HPDF_REAL>(m_fontSize + 2));
}

void CPdfUdskrift::ReleaseFonts()
{
}

int CPdfUdskrift::MmToDeviceX(int mm)
{
    return static_cast<int>(mm * m_pointsPerMm);
}

int CPdfUdskrift::MmToDeviceY(int mm)
{
    return MmToDeviceX(mm);
}

void CPdfUdskrift::SetTopMargin(int mm)
{
    m_topMargin = MmToDeviceY(mm);
}

void CPdfUdskrift::SetBottomMargin(int mm)
{
    const double v = mm * m_pointsPerMm;
    m_pureBottomMargin = static_cast<int>(v);
    m_bottomMargin = static_cast<int>(m_pageNumbering ? v + m_lineHeight : v);
}

void CPdfUdskrift::SetRightMargin(int mm)
{
    m_rightMargin = MmToDeviceX(mm);
}

void CPdfUdskrift::SetLeftMargin(int mm)
{
    m_leftMargin = MmToDeviceX(mm);
}

int CPdfUdskrift::GetTextWidth(const std::string& s)
{
    if (m_page == nullptr)
        return 0;
    return static_cast<int>(HPDF_Page_TextWidth(m_page, Encoded(s).c_str()));
}

int CPdfUdskrift::GetPrintableWidth()
{
    return m_pageWidth - m_rightMargin - m_leftMargin;
}

int CPdfUdskrift::GetPrintableHeight()
{
    return m_pageHeight - m_bottomMargin - m_topMargin;
}

int CPdfUdskrift::ToPageY(int y)
{
    return y + m_bottomMargin;
}

int CPdfUdskrift::GetAmountColumnX()
{
    return GetPrintableWidth() - GetTextWidth(kWidestSignedAmount);
}

void CPdfUdskrift::TextRect(double left, double top, double right, double bottom,
                            const std::string& s, HPDF_TextAlignment alignment)
{
    if (m_page == nullptr || s.empty())
        return;
    HPDF_Page_BeginText(m_page);
    // Too little room is no error: the text is cut, as in the printed layout.
    HPDF_Page_TextRect(m_page, static_cast<HPDF_REAL>(left), static_cast<HPDF_REAL>(top),
                       static_cast<HPDF_REAL>(right), static_cast<HPDF_REAL>(bottom),
                       Encoded(s).c_str(), alignment, nullptr);
    HPDF_Page_EndText(m_page);
}

void CPdfUdskrift::DrawLine(double x1, double y1, double x2, double y2)
{
    if (m_page == nullptr)
        return;
    HPDF_Page_SetLineWidth(m_page, 0.5);
    HPDF_Page_MoveTo(m_page, static_cast<HPDF_REAL>(x1), static_cast<HPDF_REAL>(y1));
    HPDF_Page_LineTo(m_page, static_cast<HPDF_REAL>(x2), static_cast<HPDF_REAL>(y2));
    HPDF_Page_ClosePathStroke(m_page);
}

void CPdfUdskrift::NewPage(int& page)
{
    if (Doc() == nullptr)
        return;
    m_page = HPDF_AddPage(Doc());
    HPDF_Page_SetSize(m_page, m_pageSize, m_direction);
    SelectNormalFont();
    ++page;
    m_y = GetPrintableHeight();
    if (m_hasImage)
        PlaceImage();
    // Every page gets its number, also one that the document's last line opens.
    DrawPageNumber(page);
}

void CPdfUdskrift::DrawPageNumber(int page)
{
    if (!m_pageNumbering || m_lastNumberedPage == page)
        return;
    TextRect(0, m_bottomMargin, m_pageWidth, m_pureBottomMargin, text::Format("%d", page),
             HPDF_TALIGN_CENTER);
    m_lastNumberedPage = page;
}

std::string CPdfUdskrift::Encoded(const std::string& utf8) const
{
    return m_unicode ? utf8 : text::ToCp1252(utf8).bytes;
}

std::vector<std::string> CPdfUdskrift::WrappedPieces(const std::string& line, int width)
{
    std::string field = Encoded(tekster::GetField(line, '\t', 0));
    std::size_t pos = 0;
    while ((pos = field.find("\r\n", pos)) != std::string::npos)
        field.erase(pos, 1);

    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (m_page != nullptr && start <= field.size())
    {
        const std::size_t end = std::min(field.find('\n', start), field.size());
        // An empty piece counts as one line, like a blank.
        std::string piece = end > start ? field.substr(start, end - start) : std::string(1, ' ');
        while (!piece.empty())
        {
            const auto w = static_cast<HPDF_REAL>(width);
            std::size_t n = HPDF_Page_MeasureText(m_page, piece.c_str(), w, HPDF_TRUE, nullptr);
            // A word wider than the width: cut it, at least one whole letter a line.
            if (n == 0)
                n = HPDF_Page_MeasureText(m_page, piece.c_str(), w, HPDF_FALSE, nullptr);
            if (m_unicode)
            {
                // The width is measured in bytes: a cut ends at a whole character, so that
                // no line begins with a mark (or part of a letter), and takes at least one.
                const std::vector<std::size_t> tegn = text::CharacterOffsets(piece);
                const auto helt = std::upper_bound(tegn.begin(), tegn.end(), n);
                n = std::max(*std::prev(helt), tegn.at(1));
            }
            else if (n == 0)
                n = 1;
            pieces.push_back(m_unicode ? piece.substr(0, n) : text::FromCp1252(piece.substr(0, n)));
            piece.erase(0, n);
        }
        start = end + 1;
    }
    return pieces;
}

int CPdfUdskrift::WrappedHeight(const std::string& line, int width)
{
    const std::size_t lines = WrappedPieces(line, width).size();
    return lines == 0 ? m_lineHeight : static_cast<int>(lines) * m_lineHeight;
}

int CPdfUdskrift::PrepareLine(const std::string& line, int& page, int toOutput, int x,
                              bool wrap)
{
    int height = m_lineHeight;
    if (wrap && line.find('\t') != std::string::npos)
    {
        const int limit = m_tabStopCount > 0 ? GetPrintableWidth() : GetAmountColumnX();
        height = WrappedHeight(line, limit - x - 5);
    }
    BreakPageFor(height, page, toOutput);
    return height;
}

bool CPdfUdskrift::FitsOnAPage(int height)
{
    return GetPrintableHeight() - height >= m_bottomMargin;
}

void CPdfUdskrift::BreakPageFor(int height, int& page, int /*toOutput*/)
{
    DrawPageNumber(page);
    if (!FitsOnAPage(height))
        height = m_lineHeight;
    if (m_y < GetPrintableHeight() && m_y - height < m_bottomMargin)
        NewPage(page);
}

void CPdfUdskrift::DrawColumnLine(int /*page*/, int /*toOutput*/, const Column& column, int n,
                                  const std::string& text)
{
    // The text was fitted to the column by the same measure: the rectangle is made no
    // narrower than the text, so that no rounding of the library's drops a word of it.
    const int width = std::max(column.right - column.x, GetTextWidth(text) + 1);
    const int left = column.alignRight ? column.right - width : column.x;
    const int top = m_y - n * m_lineHeight;
    TextRect(ToPageX(left), ToPageY(top), ToPageX(left + width), ToPageY(top - m_lineHeight),
             text, column.alignRight ? HPDF_TALIGN_RIGHT : HPDF_TALIGN_LEFT);
}

void CPdfUdskrift::PrintLine(const std::string& line, int& page, int toOutput, int x,
                             int rightEdge, bool wrap)
{
    if (line.find('\t') == std::string::npos)
    {
        PrintText(line, page, toOutput, x, rightEdge);
        return;
    }
    int height = PrepareLine(line, page, toOutput, x, wrap);
    const HPDF_TextAlignment left = HPDF_TALIGN_LEFT;
    const int limit0 = m_tabStopCount > 0 ? m_tabStops[0] : GetPrintableWidth();
    double top = ToPageY(m_y);
    double bottom = ToPageY(m_y - m_lineHeight);
    const std::string field0 = tekster::GetField(line, '\t', 0);
    if (!wrap)
    {
        TextRect(ToPageX(x), top, ToPageX(limit0 - 5), bottom, field0, left);
    }
    else
    {
        // Each line in its own rectangle, so that a block taller than a page goes on over
        // the next; the other fields stand on its last line.
        const std::vector<std::string> lines = WrappedPieces(field0, limit0 - 5 - x);
        PlaceLines(static_cast<int>(lines.size()), page, toOutput,
                   [&](int n, int below)
                   {
                       const int y = m_y - below * m_lineHeight;
                       TextRect(ToPageX(x), ToPageY(y), ToPageX(limit0 - 5),
                                ToPageY(y - m_lineHeight),
                                lines[static_cast<std::size_t>(n)], left);
                   });
        height = m_lineHeight;
        top = ToPageY(m_y);
        bottom = ToPageY(m_y - m_lineHeight);
    }
    for (int i = 0; i < m_tabStopCount; ++i)
    {
        const int end = i + 1 < m_tabStopCount ? m_tabStops[i + 1] - 5 : GetPrintableWidth();
        TextRect(ToPageX(m_tabStops[i]), top, ToPageX(end), bottom,
                 tekster::GetField(line, '\t', i + 1), left);
    }
    if (tekster::CountFields(line, '\t') > m_tabStopCount + 1)
    {
        const std::string amount = tekster::GetField(line, '\t', m_tabStopCount + 1);
        const int width = GetTextWidth(amount) + 10;
        const int right = rightEdge == -1 ? GetPrintableWidth() : rightEdge;
        TextRect(ToPageX(right - width), top, ToPageX(right), bottom, amount,
                 HPDF_TALIGN_RIGHT);
    }
    if (rightEdge == -1)
        m_y -= height;
}

void CPdfUdskrift::SetY(int y)
{
    m_y = GetPrintableHeight() - y;
}

void CPdfUdskrift::LineFeed(double lines, int& /*page*/)
{
    m_y = static_cast<int>(m_y - m_lineHeight * lines);
}

bool CPdfUdskrift::CheckPageBreak(int& page, double lines)
{
    if (m_y - m_lineHeight * lines < 0)
    {
        NewPage(page);
        return true;
    }
    return false;
}

void CPdfUdskrift::Rule(int& page, int toOutput, int x1, int x2, int below, int advance)
{
    PrepareLine("", page, toOutput, 0, false);
    const double y = ToPageY(m_y - below);
    DrawLine(ToPageX(x1), y, ToPageX(x2), y);
    m_y -= advance;
}

void CPdfUdskrift::PrintRule(int& page, int toOutput)
{
    Rule(page, toOutput, 0, GetPrintableWidth(), m_lineHeight / 2, m_lineHeight);
}

void CPdfUdskrift::PrintHalfRule(int& page, int toOutput)
{
    Rule(page, toOutput, 0, GetPrintableWidth(), m_lineHeight / 4, m_lineHeight / 2);
}

void CPdfUdskrift::PrintSumRule(int& page, int toOutput)
{
    const int width = GetPrintableWidth();
    Rule(page, toOutput, width - GetTextWidth(kWidestAmount), width, m_lineHeight / 4,
         m_lineHeight / 2);
}

void CPdfUdskrift::PrintRuleBetween(int& page, int toOutput, int x1, int x2, bool atLineTop)
{
    PrepareLine("", page, toOutput, 0, false);
    // Not at the top of a page.
    if (m_y == GetPrintableHeight())
        return;
    const double y = ToPageY(atLineTop ? m_y : m_y - m_lineHeight / 4);
    DrawLine(ToPageX(x1), y, ToPageX(x2), y);
    m_y -= m_lineHeight / 2;
}

void CPdfUdskrift::PrintFoldMark(int mm)
{
    if (mm <= 0)
        return;
    const double y = m_pageHeight - static_cast<int>(mm * m_pointsPerMm);
    DrawLine(0, y, static_cast<int>(5 * m_pointsPerMm), y);
}

void CPdfUdskrift::PrintPayslipTitle()
{
    SelectLargeFont();
    m_lineHeight = LineHeightFor(m_fontSize + 2, false);
    const int height = GetPrintableHeight();
    TextRect(ToPageX(0), ToPageY(height), ToPageX(GetPrintableWidth()),
             ToPageY(height - m_lineHeight), kPayslipTitle, HPDF_TALIGN_RIGHT);
    SelectNormalFont();
    SetNormalLineSpacing();
}

void CPdfUdskrift::DrawImage(std::vector<std::uint8_t> data, int xMm, int yMm, int widthMm,
                             int pixelWidth, int pixelHeight, bool raw)
{
    m_image = {std::move(data), xMm, yMm, widthMm, pixelWidth, pixelHeight, raw};
    m_loadedImage = nullptr;
    m_hasImage = true;
    PlaceImage();
}

void CPdfUdskrift::PlaceImage()
{
    if (Doc() == nullptr || m_page == nullptr || m_image.data.empty())
        return;
    if (m_loadedImage == nullptr)
    {
        // Loaded once and placed on every page.
        const auto size = static_cast<HPDF_UINT>(m_image.data.size());
        if (m_image.raw)
        {
            if (m_image.pixelWidth <= 0 || m_image.pixelHeight <= 0 ||
                static_cast<std::size_t>(m_image.pixelWidth) * m_image.pixelHeight * 4 > size)
            {
                m_hasImage = false;
                return;
            }
            m_loadedImage = HPDF_LoadRawImageFromMem(
                Doc(), m_image.data.data(), static_cast<HPDF_UINT>(m_image.pixelWidth),
                static_cast<HPDF_UINT>(m_image.pixelHeight), HPDF_CS_DEVICE_CMYK, 8);
        }
        else
        {
            m_loadedImage = HPDF_LoadJpegImageFromMem(Doc(), m_image.data.data(), size);
        }
        if (m_loadedImage == nullptr)
        {
            // Not drawn, and not repeated.
            HPDF_ResetError(Doc());
            m_hasImage = false;
            return;
        }
    }
    const double pixelWidth = HPDF_Image_GetWidth(m_loadedImage);
    const double pixelHeight = HPDF_Image_GetHeight(m_loadedImage);
    double width = pixelWidth * 0.12;
    double height = pixelHeight * 0.12;
    if (m_image.widthMm != 0 && pixelWidth > 0)
    {
        width = m_image.widthMm * m_pointsPerMm;
        height = pixelHeight * width / pixelWidth;
    }
    const double left = m_image.xMm * m_pointsPerMm;
    const double bottom = m_pageHeight - height - m_image.yMm * m_pointsPerMm + 1;
    HPDF_Page_DrawImage(m_page, m_loadedImage, static_cast<HPDF_REAL>(left),
                        static_cast<HPDF_REAL>(bottom), static_cast<HPDF_REAL>(width),
                        static_cast<HPDF_REAL>(height));
}
