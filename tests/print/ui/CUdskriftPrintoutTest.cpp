#include "ui/WxTesting.h"

#include "print/ui/CUdskriftPrintout.h"
#include "print/ui/CWxUdskriftDevice.h"

#include "platform/Text.h"

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

namespace
{

/// Dark pixels inside a rectangle of the bitmap.
int DarkPixels(const wxBitmap& bitmap, const wxRect& rect)
{
    const wxImage image = bitmap.ConvertToImage();
    int dark = 0;
    for (int y = rect.GetTop(); y <= rect.GetBottom(); ++y)
        for (int x = rect.GetLeft(); x <= rect.GetRight(); ++x)
            dark += image.GetRed(x, y) < 128 ? 1 : 0;
    return dark;
}

TEST(CWxUdskriftDevice, DrawsTheWritersLines)
{
    // A5 at 4 dots per millimetre (about 101 dots per inch).
    wxBitmap bitmap(592, 840);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    const wxFont original = dc.GetFont();
    {
        CWxUdskriftDevice device(dc, wxSize(592, 840), wxSize(148, 210), 101);
        UdskriftSettings settings;
        settings.topmargin = settings.bundmargin = settings.venstremargin =
            settings.hoejremargin = 10;
        CUdskrift writer(&device, true, 80, settings);
        EXPECT_EQ(writer.GetPrintableWidth(), 592 - 80);
        // 12 points at 101 dots per inch are 16 dots; the line is a tenth higher.
        EXPECT_GE(device.TextHeight(), 14);
        EXPECT_GT(device.TextWidth("ÆØÅ æøå"), device.TextWidth("ÆØÅ"));

        int page = 1;
        writer.PrintLine("Lønseddel for Søren\t1.234,56", page, 1);
        writer.PrintRule(page, 1);
        writer.ReleaseFonts();
        EXPECT_EQ(page, 1);
    }
    dc.SelectObject(wxNullBitmap);
    // The text stands at the top margin, the amount ends at the right margin.
    EXPECT_GT(DarkPixels(bitmap, wxRect(40, 40, 100, 20)), 20);
    EXPECT_GT(DarkPixels(bitmap, wxRect(480, 40, 70, 20)), 20);
    EXPECT_EQ(DarkPixels(bitmap, wxRect(300, 40, 100, 20)), 0);
    // The rule runs over the printable width, and the page number stands centred above
    // the bottom margin.
    EXPECT_GT(DarkPixels(bitmap, wxRect(40, 60, 512, 30)), 400);
    EXPECT_GT(DarkPixels(bitmap, wxRect(280, 770, 30, 30)), 5);
}

TEST(CWxUdskriftDevice, DrawsPicturesScaled)
{
    wxBitmap bitmap(100, 100);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    platform::image::CImage picture;
    picture.SetPixels(2, 2, {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255});
    CWxUdskriftDevice device(dc, wxSize(100, 100), wxSize(10, 10), 254);
    device.DrawImage(10, 20, 30, 40, picture);
    dc.SelectObject(wxNullBitmap);
    EXPECT_EQ(DarkPixels(bitmap, wxRect(10, 20, 30, 40)), 30 * 40);
    EXPECT_EQ(DarkPixels(bitmap, wxRect(0, 0, 100, 20)), 0);
    EXPECT_EQ(DarkPixels(bitmap, wxRect(40, 0, 60, 100)), 0);
}

TEST(CUdskriftPrintout, CountsPagesAndPreviewsThem)
{
    int passes = 0;
    const UdskriftDocument document = [&passes](CUdskrift& writer, int& page, int toOutput)
    {
        ++passes;
        for (int i = 1; i <= 150; ++i)
            writer.PrintLine(platform::text::Format("Linje %d\t%d,00", i, i), page, toOutput);
    };
    UdskriftSettings settings;
    settings.topmargin = settings.bundmargin = settings.venstremargin = settings.hoejremargin = 10;
    auto* printout = new CUdskriftPrintout("Test", document, settings, true);
    auto* preview = new wxPrintPreview(printout);
    ASSERT_TRUE(preview->IsOk());
    auto* frame = new wxPreviewFrame(preview, nullptr, "Test");
    frame->Initialize();
    // The preview renders when it paints: the counting pass first, then page 1.
    auto paint = [frame]
    {
        frame->Refresh();
        frame->Update();
        for (int i = 0; i < 5; ++i)
            wxTheApp->Yield(true);
    };
    frame->Show();
    paint();
    EXPECT_GT(printout->GetPageCount(), 1);
    EXPECT_EQ(preview->GetMaxPage(), printout->GetPageCount());
    EXPECT_TRUE(printout->HasPage(printout->GetPageCount()));
    EXPECT_FALSE(printout->HasPage(printout->GetPageCount() + 1));
    const int before = passes;
    EXPECT_TRUE(preview->SetCurrentPage(2));
    paint();
    EXPECT_GT(passes, before);
    frame->Destroy();
    wxTheApp->ProcessPendingEvents();
}

} // namespace

TEST(PrinterOpsaetning, TheChosenOrientationHoldsForTheNextPreview)
{
    const UdskriftDocument document = [](CUdskrift& writer, int& page, int toOutput) {
        writer.PrintLine("Linje", page, toOutput);
    };
    const wxPrintData before = ValgtPrintData();
    ValgtPrintData().SetOrientation(wxLANDSCAPE);
    wxPrintPreview* preview = MakeUdskriftPreview("Test", document, UdskriftSettings{}, false);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetPrintDialogData().GetPrintData().GetOrientation(), wxLANDSCAPE);
    delete preview;
    ValgtPrintData() = before;
}
