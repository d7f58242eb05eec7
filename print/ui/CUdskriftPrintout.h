#pragma once

#include "print/CUdskrift.h"

#include <functional>
#include <wx/print.h>

/// A printing routine: lays out its whole document on the writer, drawing only the page
/// to output (-1: none), and advances the page counter over the document's pages.
using UdskriftDocument = std::function<void(CUdskrift& writer, int& page, int toOutput)>;

/// A printing routine that makes its own writers on the device (one per part of the
/// document, as the payslip job does), with the same page rules.
using UdskriftDeviceDocument = std::function<void(IUdskriftDevice& device, int& page, int toOutput)>;

/// Prints or previews a document through the report writer: one pass that only counts
/// the pages, then one pass per page, each with a fresh writer.
class CUdskriftPrintout : public wxPrintout
{
public:
    CUdskriftPrintout(const wxString& title, UdskriftDocument document,
                      const UdskriftSettings& settings, bool pageNumbers);
    CUdskriftPrintout(const wxString& title, UdskriftDeviceDocument document,
                      const UdskriftSettings& settings);

    void OnPreparePrinting() override;
    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;
    bool HasPage(int page) override;
    bool OnPrintPage(int page) override;

    int GetPageCount() const { return m_pageCount; }

private:
    /// Runs the document once on the printout's device context; returns the page count.
    int RunPass(int toOutput);

    UdskriftDocument m_document;
    UdskriftDeviceDocument m_deviceDocument;
    UdskriftSettings m_settings;
    bool m_pageNumbers;
    int m_pageCount = 0;
};

/// The paper, orientation and printer chosen under "&Printer..." (or in a print dialog),
/// kept for every printout until the program ends.
wxPrintData& ValgtPrintData();

/// Shows the page set-up dialog on the chosen print data; true when the user chose OK
/// (the choice is then kept).
bool RunPrinterOpsaetning(wxWindow* parent);

/// The print preview of a document on the chosen print data; nullptr when it cannot be
/// made.
wxPrintPreview* MakeUdskriftPreview(const wxString& title, const UdskriftDocument& document,
                                    const UdskriftSettings& settings, bool pageNumbers);

/// Opens the print preview of a document in a frame of its own.
void ShowUdskriftPreview(wxWindow* parent, const wxString& title, const UdskriftDocument& document,
                         const UdskriftSettings& settings, bool pageNumbers);

void ShowUdskriftPreviewPaaDevice(wxWindow* parent, const wxString& title,
                                  const UdskriftDeviceDocument& document,
                                  const UdskriftSettings& settings);

/// Prints a document after the print dialog; false when cancelled or failed.
bool PrintUdskrift(wxWindow* parent, const wxString& title, const UdskriftDocument& document,
                   const UdskriftSettings& settings, bool pageNumbers);
/// The print and preview commands of a view: the preview when preview is set, otherwise
/// the print.
void PrintOrPreviewUdskrift(wxWindow* parent, const wxString& title,
                            const UdskriftDocument& document, const UdskriftSettings& settings,
                            bool pageNumbers, bool preview);
bool PrintUdskriftPaaDevice(wxWindow* parent, const wxString& title,
                            const UdskriftDeviceDocument& document,
                            const UdskriftSettings& settings);
