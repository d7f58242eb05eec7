/*
 * Draws printouts onto bitmaps in memory and checks the result, either by counting dark pixels or
 * by keeping the texts the device is given. CUdskrift lays out lines, tabs and pages, and
 * CWxUdskriftDevice turns them into drawing on a wx device context. A document is a function that
 * is run once per pass: output -1 only counts the pages, and a positive number draws that page
 * alone. The last tests go through the real wx preview, which depends on those passes.
 */
#include "ui/WxTesting.h"

#include "print/ui/CUdskriftPrintout.h"
#include "print/ui/CWxUdskriftDevice.h"

#include "platform/Text.h"

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

namespace
{

/// Dark pixels inside a rectangle of the bitmap.
int DarkPixels(const wxBitmap& bitmap, const wxRect& rect)
{
    // A bitmap must be released from its device context before it is read here, so callers select
    // wxNullBitmap first.
    const wxImage image = bitmap.ConvertToImage();
    int dark = 0;
    // GetBottom and GetRight are the last row and column inside the rectangle, so <= counts a 30
    // by 40 rectangle as exactly 1200 pixels. Red alone is enough for black on white.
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
        // The inner block ends the writer and the device before the bitmap is taken from the
        // context they draw on.
        CWxUdskriftDevice device(dc, wxSize(592, 840), wxSize(148, 210), 101);
        UdskriftSettings settings;
        // 10 mm at 4 dots per millimetre are 40 dots on each side, which leaves 592 - 80 = 512 to
        // print on.
        settings.topmargin = settings.bundmargin = settings.venstremargin =
            settings.hoejremargin = 10;
        CUdskrift writer(&device, true, 80, settings);
        EXPECT_EQ(writer.GetPrintableWidth(), 592 - 80);
        // 12 points at 101 dots per inch are 16 dots; the line is a tenth higher.
        EXPECT_GE(device.TextHeight(), 14);
        // The Danish letters must take up room of their own, as they would not if they were
        // dropped in the conversion to wx text.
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
    // The right margin is at 592 - 40 = 552, so this rectangle, x 480 to 549, holds the end of the
    // amount. The next one, between text and amount, must be blank.
    EXPECT_GT(DarkPixels(bitmap, wxRect(480, 40, 70, 20)), 20);
    EXPECT_EQ(DarkPixels(bitmap, wxRect(300, 40, 100, 20)), 0);
    // The rule runs over the printable width, and the page number stands centred above
    // the bottom margin.
    EXPECT_GT(DarkPixels(bitmap, wxRect(40, 60, 512, 30)), 400);
    // The page's middle is 592 / 2 = 296 and the bottom margin starts at 840 - 40 = 800, so the
    // number is looked for at x 280 to 309 and y 770 to 799.
    EXPECT_GT(DarkPixels(bitmap, wxRect(280, 770, 30, 30)), 5);
}

TEST(CWxUdskriftDevice, DrawsPicturesScaled)
{
    wxBitmap bitmap(100, 100);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    platform::image::CImage picture;
    // Four black pixels, each with a last byte of 255 that makes it opaque.
    picture.SetPixels(2, 2, {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255});
    CWxUdskriftDevice device(dc, wxSize(100, 100), wxSize(10, 10), 254);
    device.DrawImage(10, 20, 30, 40, picture);
    dc.SelectObject(wxNullBitmap);
    // The 2 by 2 picture must fill the whole 30 by 40 rectangle, with no dot outside it above or
    // to the right.
    EXPECT_EQ(DarkPixels(bitmap, wxRect(10, 20, 30, 40)), 30 * 40);
    EXPECT_EQ(DarkPixels(bitmap, wxRect(0, 0, 100, 20)), 0);
    EXPECT_EQ(DarkPixels(bitmap, wxRect(40, 0, 60, 100)), 0);
}

/// The wx page, keeping the texts it draws with their tops.
class CKeptTextDevice : public CWxUdskriftDevice
{
public:
    using CWxUdskriftDevice::CWxUdskriftDevice;
    void DrawText(int x, int y, std::string_view text) override
    {
        // Kept in drawing order, so front and back are the first and last text on the page.
        texts.emplace_back(y, std::string(text));
        CWxUdskriftDevice::DrawText(x, y, text);
    }
    std::vector<std::pair<int, std::string>> texts;
};

TEST(CWxUdskriftDevice, ABlockTallerThanAPageGoesOnOverTheNextPagesWithEveryLine)
{
    // The payslip's message, taller than an A5 page: over three pages it needs one whole.
    std::string lang;
    // The words are numbered so that a lost, doubled or misplaced one shows when they are read
    // back.
    for (int i = 1; i <= 1000; ++i)
        lang += "ord" + std::to_string(i) + " ";
    UdskriftSettings settings;
    settings.topmargin = settings.bundmargin = settings.venstremargin = settings.hoejremargin = 10;
    const UdskriftDocument document = [&](CUdskrift& writer, int& page, int toOutput)
    {
        writer.PrintLine("Start\t1,00", page, toOutput);
        writer.SetTabStops({writer.GetPrintableWidth()});
        writer.PrintLine(lang + "\t", page, toOutput, 0, -1, true);
        writer.SetTabStops(0, nullptr);
        writer.PrintLine("Slut\t2,00", page, toOutput);
    };
    // As a preview does it: a pass that counts, then one on a fresh page for each page.
    int pages = 1;
    std::string drawn;
    // The bound is read anew each round: it is 1 during the counting pass, which then raises it to
    // the real count. Page 0 does not exist and is skipped.
    for (int output = -1; output <= pages; ++output)
    {
        if (output == 0)
            continue;
        SCOPED_TRACE(output);
        wxBitmap bitmap(592, 840);
        wxMemoryDC dc(bitmap);
        CKeptTextDevice device(dc, wxSize(592, 840), wxSize(148, 210), 101);
        int page = 1;
        int bottom = 0;
        {
            CUdskrift writer(&device, false, 80, settings);
            document(writer, page, output);
            // Worked out while the writer still exists, because the checks run after it is gone.
            bottom = 840 - writer.GetBottomMargin();
        }
        if (output == -1)
        {
            // The counting pass must move page forward without drawing anything.
            EXPECT_TRUE(device.texts.empty());
            pages = page;
            ASSERT_GE(pages, 3);
            continue;
        }
        // A pass that draws one page still runs through the whole document, so it has to end on
        // the page number the count gave. Otherwise the preview would offer too many or too few
        // pages.
        EXPECT_EQ(page, pages);
        ASSERT_FALSE(device.texts.empty());
        for (const auto& [top, text] : device.texts)
        {
            SCOPED_TRACE(text);
            // The full height of each line must fit above the bottom margin, not just its top.
            EXPECT_LE(top + device.TextHeight(), bottom);
            if (text.rfind("ord", 0) == 0)
                drawn += text + " ";
        }
        if (output == 1)
        {
            EXPECT_EQ(device.texts.front().second, "Start");
        }
        if (output == pages)
        {
            EXPECT_EQ(device.texts.back().second, "2,00");
        }
    }
    std::istringstream ord(drawn);
    int next = 1;
    for (std::string word; ord >> word; ++next)
        ASSERT_EQ(word, "ord" + std::to_string(next));
    // next is one past the last word read, so 1001 means that all 1000 came, in order and once
    // each.
    EXPECT_EQ(next, 1001);
}

TEST(CWxUdskriftDevice, PrintsEveryLetterOfANameAsStored)
{
    // The writer hands the page the name as stored...
    wxBitmap page(592, 840);
    wxMemoryDC pageDc(page);
    CKeptTextDevice kept(pageDc, wxSize(592, 840), wxSize(148, 210), 101);
    {
        CUdskrift writer(&kept, false, 80);
        int n = 1;
        // One stop for the second name; the third text is the amount.
        writer.SetTabStops({250});
        writer.PrintLine("Łukasz Wiśniewski\tȘtefan Bălan\t1,00", n, 1);
        writer.SetTabStops(0, nullptr);
        writer.PrintRow({{"Ćwikła Őry", 0, 300}}, n, 1);
    }
    std::vector<std::string> texts;
    for (const auto& [top, text] : kept.texts)
        texts.push_back(text);
    EXPECT_EQ(texts, (std::vector<std::string>{"Łukasz Wiśniewski", "Ștefan Bălan", "1,00",
                                               "Ćwikła Őry"}));
    pageDc.SelectObject(wxNullBitmap);

    // ...and the page draws each letter itself: not the question mark a code page would
    // make of it, nor its base letter.
    const auto draw = [](const char* text)
    {
        // Each text gets its own bitmap of the same size, so two drawings can be compared byte by
        // byte.
        wxBitmap bitmap(60, 40);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            CWxUdskriftDevice device(dc, wxSize(60, 40), wxSize(15, 10), 203);
            device.CreateFonts("Times New Roman", 12);
            device.DrawText(5, 2, text);
            device.ReleaseFonts();
        }
        const wxImage image = bitmap.ConvertToImage();
        // Three bytes per pixel, 7200 in all. The length is given because the data is not a C
        // string and may hold zero bytes.
        return std::string(reinterpret_cast<const char*>(image.GetData()), 60 * 40 * 3);
    };
    const std::string question = draw("?");
    for (const auto& [letter, base] : {std::pair{"Ł", "L"}, std::pair{"ś", "s"},
                                       std::pair{"ć", "c"}, std::pair{"ő", "o"},
                                       std::pair{"ă", "a"}, std::pair{"ș", "s"},
                                       std::pair{"Ș", "S"}})
    {
        SCOPED_TRACE(letter);
        const std::string drawn = draw(letter);
        EXPECT_NE(drawn, question);
        EXPECT_NE(drawn, draw(base));
        // Compared with an empty drawing too, since a letter left out would also differ from the
        // question mark and the base letter.
        EXPECT_NE(drawn, draw(""));
    }
}

TEST(CUdskriftPrintout, CountsPagesAndPreviewsThem)
{
    int passes = 0;
    const UdskriftDocument document = [&passes](CUdskrift& writer, int& page, int toOutput)
    {
        // Counts how often the document is run, which is how the test sees that the preview
        // renders again.
        ++passes;
        for (int i = 1; i <= 150; ++i)
            writer.PrintLine(platform::text::Format("Linje %d\t%d,00", i, i), page, toOutput);
    };
    UdskriftSettings settings;
    settings.topmargin = settings.bundmargin = settings.venstremargin = settings.hoejremargin = 10;
    // Created with new because wx takes them over: the preview owns the printout and the frame
    // owns the preview, so destroying the frame is the only cleanup.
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
        // Painting goes through the event loop, so a few rounds are run before anything is
        // checked.
        for (int i = 0; i < 5; ++i)
            wxTheApp->Yield(true);
    };
    frame->Show();
    paint();
    EXPECT_GT(printout->GetPageCount(), 1);
    EXPECT_EQ(preview->GetMaxPage(), printout->GetPageCount());
    EXPECT_TRUE(printout->HasPage(printout->GetPageCount()));
    EXPECT_FALSE(printout->HasPage(printout->GetPageCount() + 1));
    // Page 2 is not taken from an earlier pass: showing it must run the document again.
    const int before = passes;
    EXPECT_TRUE(preview->SetCurrentPage(2));
    paint();
    EXPECT_GT(passes, before);
    frame->Destroy();
    // Destroy only schedules the deletion of a top-level window, so pending work is run before the
    // test ends.
    wxTheApp->ProcessPendingEvents();
}

} // namespace

TEST(PrinterOpsaetning, TheChosenOrientationHoldsForTheNextPreview)
{
    const UdskriftDocument document = [](CUdskrift& writer, int& page, int toOutput) {
        writer.PrintLine("Linje", page, toOutput);
    };
    // ValgtPrintData gives a reference to data shared by the whole program. The copy taken here is
    // put back at the end, so that landscape does not carry over into other tests.
    const wxPrintData before = ValgtPrintData();
    ValgtPrintData().SetOrientation(wxLANDSCAPE);
    wxPrintPreview* preview = MakeUdskriftPreview("Test", document, UdskriftSettings{}, false);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetPrintDialogData().GetPrintData().GetOrientation(), wxLANDSCAPE);
    // No frame has taken over this preview, so the test deletes it itself.
    delete preview;
    ValgtPrintData() = before;
}
