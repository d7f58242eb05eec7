#pragma once

#include "print/CPdfDokument.h"
#include "print/CUdskrift.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <hpdf.h>

/// The PDF settings: the "SettingsExtra" values "EXTRA_PDF_FONT_NAME" and
/// "EXTRA_PDF_FONT_SIZE" as stored, and the owner password of protected files (empty: each
/// document gets its own random one, which nobody is told).
struct PdfSettings
{
    std::string fontName;
    std::string fontSize;
    std::string ownerPassword;
};

/// The report writer drawing into a PDF document with libharu: the same calls that print a
/// document on paper build one PDF page for each printed page, all in one pass (the page to
/// output is ignored). Units are points; y is the height above the bottom margin and
/// decreases as lines are printed.
class CPdfUdskrift : public CUdskrift
{
public:
    /// A4, A3 or A5 in either direction by the size in millimetres; anything else A4
    /// portrait. reuse: a document an earlier writer of the run gave back (TakeDocument),
    /// emptied and used instead of a new one; the file comes out the same.
    CPdfUdskrift(int pageWidthMm, int pageHeightMm, bool pageNumbers,
                 const UdskriftSettings& print = {}, const PdfSettings& pdf = {},
                 CPdfDokument reuse = CPdfDokument());
    ~CPdfUdskrift() override;

    CPdfUdskrift(const CPdfUdskrift&) = delete;
    CPdfUdskrift& operator=(const CPdfUdskrift&) = delete;

    /// Gives the document up for the next writer of a run (after SaveToFile); this writer
    /// then draws and saves nothing more.
    CPdfDokument TakeDocument();

    /// Draws a JPEG file, or raw CMYK pixels (four bytes a pixel, rows from the top), with
    /// its top-left corner x and y mm from the paper's corner and widthMm wide (0: 0.12
    /// points a pixel), and draws it again on every later page.
    void DrawImage(std::vector<std::uint8_t> data, int xMm, int yMm, int widthMm, int pixelWidth,
                   int pixelHeight, bool raw);
    /// Protects the document: mode "CPRNR", "CPRNR6" or "CPRNR4" makes the user password of
    /// the whole CPR number, its first six or its last four digits; any other mode is the
    /// password itself; an empty mode leaves the document unprotected. A CPR mode without a
    /// 10-digit CPR number is refused with a message, and the document is then not saved.
    /// False when refused or failed.
    bool SetPassword(const std::string& mode, const std::string& cprNumber);
    /// Writes the document under a temporary name and renames it into place; false when
    /// that fails (a write error included), and a file already under the path is kept.
    bool SaveToFile(const std::filesystem::path& path);
    /// Why the last SaveToFile failed when the cause is a font file that can no longer be
    /// read whole, naming the file; "" otherwise.
    const std::string& GetSaveFejl() const { return m_saveFejl; }

    double GetFontSize() const { return m_fontSize; }
    double GetPointsPerMm() const { return m_pointsPerMm; }

    void PrintLine(const std::string& text, int& page, int toOutput, int x = 0,
                   int rightEdge = -1, bool wrap = false) override;
    void SetY(int y) override;
    void LineFeed(double lines, int& page) override;
    void PrintRule(int& page, int toOutput) override;
    void PrintHalfRule(int& page, int toOutput) override;
    void PrintSumRule(int& page, int toOutput) override;
    void PrintRuleBetween(int& page, int toOutput, int x1, int x2, bool atLineTop) override;
    void PrintFoldMark(int mm) override;
    void PrintPayslipTitle() override;
    int GetAmountColumnX() override;
    void SelectNormalFont() override;
    void SelectBoldFont() override;
    void SelectLargeFont() override;
    void SetSingleLineSpacing() override;
    void SetNormalLineSpacing() override;
    bool CheckPageBreak(int& page, double lines) override;
    int MmToDeviceX(int mm) override;
    int MmToDeviceY(int mm) override;
    void SetTopMargin(int mm) override;
    void SetBottomMargin(int mm) override;
    void SetRightMargin(int mm) override;
    void SetLeftMargin(int mm) override;
    int GetTextWidth(const std::string& text) override;
    int GetPrintableWidth() override;
    int GetPrintableHeight() override;
    int ToPageY(int y) override;
    void ReleaseFonts() override;
    int PrepareLine(const std::string& text, int& page, int toOutput, int x, bool wrap) override;

protected:
    bool IsTextMode() const override { return false; }
    void BreakPageFor(int height, int& page, int toOutput) override;
    bool FitsOnAPage(int height) override;
    void DrawColumnLine(int page, int toOutput, const Column& column, int n,
                        const std::string& text) override;

private:
    struct ImageArguments
    {
        std::vector<std::uint8_t> data;
        int xMm = 0;
        int yMm = 0;
        int widthMm = 0;
        int pixelWidth = 0;
        int pixelHeight = 0;
        bool raw = false;
    };

    static void ErrorHandler(HPDF_STATUS errorNo, HPDF_STATUS detailNo, void* user);
    void CreateDocument(const PdfSettings& pdf, CPdfDokument reuse);
    HPDF_Doc Doc() const { return m_document.Get(); }
    void NewPage(int& page);
    void DrawPageNumber(int page);
    void PlaceImage();
    int LineHeightFor(double size, bool withGap) const;
    /// The text in the bytes the fonts take: UTF-8 for a TrueType font, Windows-1252 for
    /// a standard one.
    std::string Encoded(const std::string& utf8) const;
    /// Field 0 of a text in the lines libharu's word wrap makes of it at a width: split at
    /// each line break, an empty piece one blank line.
    std::vector<std::string> WrappedPieces(const std::string& text, int width);
    int WrappedHeight(const std::string& text, int width);
    void TextRect(double left, double top, double right, double bottom, const std::string& text,
                  HPDF_TextAlignment alignment);
    void DrawLine(double x1, double y1, double x2, double y2);
    void Rule(int& page, int toOutput, int x1, int x2, int below, int advance);

    CPdfDokument m_document;
    HPDF_Page m_page = nullptr;
    double m_fontSize = 12.0;
    HPDF_Font m_regularFont = nullptr;
    /// Loaded when first selected: most documents never use it.
    HPDF_Font m_boldFont = nullptr;
    std::string m_boldFontName;
    /// True when the fonts are TrueType ones, which take UTF-8 and hold every letter.
    bool m_unicode = false;
    const char* m_encoding = "WinAnsiEncoding";
    /// The box whose height, with the size, gives the line spacing.
    HPDF_Box m_lineBox{};
    double m_pointsPerMm = 842.0 / 297.0;
    ImageArguments m_image;
    HPDF_Image m_loadedImage = nullptr;
    bool m_hasImage = false;
    HPDF_PageSizes m_pageSize = HPDF_PAGE_SIZE_A4;
    HPDF_PageDirection m_direction = HPDF_PAGE_PORTRAIT;
    int m_pageWidth = 0;
    int m_pageHeight = 0;
    std::string m_ownerPassword;
    bool m_refused = false;
    /// Errors libharu has reported; a save during which one arrives has failed.
    int m_errors = 0;
    std::string m_saveFejl;
};
