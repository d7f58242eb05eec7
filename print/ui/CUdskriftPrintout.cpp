#include "print/ui/CUdskriftPrintout.h"

#include "data/ui/Placering.h"
#include "print/ui/CWxUdskriftDevice.h"

#include <memory>

#include <wx/dcmemory.h>
#include <wx/printdlg.h>

CUdskriftPrintout::CUdskriftPrintout(const wxString& title, UdskriftDocument document,
                                     const UdskriftSettings& settings, bool pageNumbers)
    : wxPrintout(title), m_document(std::move(document)), m_settings(settings),
      m_pageNumbers(pageNumbers)
{
}

CUdskriftPrintout::CUdskriftPrintout(const wxString& title, UdskriftDeviceDocument document,
                                     const UdskriftSettings& settings)
    : wxPrintout(title), m_deviceDocument(std::move(document)), m_settings(settings),
      m_pageNumbers(false)
{
}

int CUdskriftPrintout::RunPass(int toOutput)
{
    // The counting pass may come before the framework hands over a device context: it
    // then measures on a memory context with the same fonts, sized in printer dots.
    wxBitmap scratch(1, 1);
    wxMemoryDC measuring(scratch);
    wxDC* dc = GetDC();
    const bool own = dc == nullptr;
    if (own)
        dc = &measuring;
    int dotsWidth = 0;
    int dotsHeight = 0;
    GetPageSizePixels(&dotsWidth, &dotsHeight);
    int mmWidth = 0;
    int mmHeight = 0;
    GetPageSizeMM(&mmWidth, &mmHeight);
    int ppiX = 0;
    int ppiY = 0;
    GetPPIPrinter(&ppiX, &ppiY);
    // Logical units are printer dots on the whole paper; the preview scales them down.
    if (!own)
        FitThisSizeToPaper(wxSize(dotsWidth, dotsHeight));

    CWxUdskriftDevice device(*dc, wxSize(dotsWidth, dotsHeight), wxSize(mmWidth, mmHeight), ppiY);
    if (m_deviceDocument)
    {
        int page = 1;
        m_deviceDocument(device, page, toOutput);
        return page;
    }
    CUdskrift writer(&device, m_pageNumbers, 80, m_settings);
    int page = 1;
    m_document(writer, page, toOutput);
    writer.ReleaseFonts();
    return page;
}

void CUdskriftPrintout::OnPreparePrinting()
{
    m_pageCount = RunPass(-1);
}

void CUdskriftPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo)
{
    *minPage = 1;
    *maxPage = m_pageCount;
    *pageFrom = 1;
    *pageTo = m_pageCount;
}

bool CUdskriftPrintout::HasPage(int page)
{
    return page >= 1 && page <= m_pageCount;
}

bool CUdskriftPrintout::OnPrintPage(int page)
{
    RunPass(page);
    return true;
}

wxPrintData& ValgtPrintData()
{
    static wxPrintData data;
    return data;
}

bool RunPrinterOpsaetning(wxWindow* parent)
{
    wxPageSetupDialogData setup(ValgtPrintData());
    wxPageSetupDialog dlg(parent, &setup);
    if (dlg.ShowModal() != wxID_OK)
        return false;
    ValgtPrintData() = dlg.GetPageSetupDialogData().GetPrintData();
    return true;
}

wxPrintPreview* MakeUdskriftPreview(const wxString& title, const UdskriftDocument& document,
                                    const UdskriftSettings& settings, bool pageNumbers)
{
    wxPrintDialogData data(ValgtPrintData());
    auto preview = std::make_unique<wxPrintPreview>(
        new CUdskriftPrintout(title, document, settings, pageNumbers),
        new CUdskriftPrintout(title, document, settings, pageNumbers), &data);
    if (!preview->IsOk())
        return nullptr;
    return preview.release();
}

namespace
{

/// Opens the preview in a window of its own over the main window.
void OpenPreview(wxPrintPreview* preview, wxWindow* parent, const wxString& title)
{
    auto* frame = new wxPreviewFrame(preview, parent, title);
    frame->Initialize();
    // Left to the window manager, each further preview opened a step further right, until
    // its buttons lay beyond the screen's edge.
    PlaceOverMainWindow(*frame);
    frame->Show();
    // Opened by a click, GTK leaves the keyboard with the window clicked in: the preview
    // takes it, on its pages, so that Escape closes it.
    frame->Raise();
    if (wxWindow* canvas = preview->GetCanvas())
        canvas->SetFocus();
}

} // namespace

void ShowUdskriftPreview(wxWindow* parent, const wxString& title, const UdskriftDocument& document,
                         const UdskriftSettings& settings, bool pageNumbers)
{
    if (wxPrintPreview* preview = MakeUdskriftPreview(title, document, settings, pageNumbers))
        OpenPreview(preview, parent, title);
}

bool PrintUdskrift(wxWindow* parent, const wxString& title, const UdskriftDocument& document,
                   const UdskriftSettings& settings, bool pageNumbers)
{
    wxPrintDialogData data(ValgtPrintData());
    wxPrinter printer(&data);
    CUdskriftPrintout printout(title, document, settings, pageNumbers);
    const bool printed = printer.Print(parent, &printout, true);
    // The printer and paper chosen in the print dialog hold for the next printout.
    if (printed)
        ValgtPrintData() = printer.GetPrintDialogData().GetPrintData();
    return printed;
}

void PrintOrPreviewUdskrift(wxWindow* parent, const wxString& title,
                            const UdskriftDocument& document, const UdskriftSettings& settings,
                            bool pageNumbers, bool preview)
{
    if (preview)
        ShowUdskriftPreview(parent, title, document, settings, pageNumbers);
    else
        PrintUdskrift(parent, title, document, settings, pageNumbers);
}

bool PrintUdskriftPaaDevice(wxWindow* parent, const wxString& title,
                            const UdskriftDeviceDocument& document,
                            const UdskriftSettings& settings)
{
    wxPrinter printer;
    CUdskriftPrintout printout(title, document, settings);
    return printer.Print(parent, &printout, true);
}

void ShowUdskriftPreviewPaaDevice(wxWindow* parent, const wxString& title,
                                  const UdskriftDeviceDocument& document,
                                  const UdskriftSettings& settings)
{
    wxPrintDialogData data(ValgtPrintData());
    auto preview = std::make_unique<wxPrintPreview>(
        new CUdskriftPrintout(title, document, settings),
        new CUdskriftPrintout(title, document, settings), &data);
    if (preview->IsOk())
        OpenPreview(preview.release(), parent, title);
}
