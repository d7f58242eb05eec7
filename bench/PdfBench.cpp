/*
 * Times the making of a 1,000-page PDF of payslip text in two ways, through the program's writer
 * and with plain libharu calls. Both take their text from PayslipLine, counting from 0 in every
 * iteration, and save into the temporary folder within the timed part. The writer decides its own
 * page breaks, while the direct side puts a fixed 45 lines on a page, so the page counts match but
 * the line counts need not.
 */
#include "platform/Text.h"
#include "print/CPdfUdskrift.h"

#include <benchmark/benchmark.h>
#include <algorithm>
#include <filesystem>

namespace
{

constexpr int kPages = 1000;
constexpr int kLinesPerPage = 45;

// Four fields parted by tabs; i = 47 gives "Løntillæg 7, Søren Ærø Åbybro", "47,00", "150,25" and
// "47.559,25". The text repeats after 1,440 lines.
std::string PayslipLine(int i)
{
    return platform::text::Format("Løntillæg %d, Søren Ærø Åbybro\t%d,00\t150,25\t%d.559,25",
                                  i % 40, i % 160, i % 90);
}

std::filesystem::path BenchFile(const char* name)
{
    return std::filesystem::temp_directory_path() / name;
}

} // namespace

// A 1,000-page document of payslip lines through the PDF writer: tab stops, amounts
// right-aligned, rules, page numbers, saved through a temporary file.
static void BM_PdfThroughWriter(benchmark::State& state)
{
    UdskriftSettings settings;
    settings.topmargin = settings.bundmargin = settings.venstremargin = settings.hoejremargin = 10;
    for (auto _ : state)
    {
        CPdfUdskrift pdf(210, 297, true, settings);
        pdf.SetTabStops({200, 300});
        int page = 1;
        // Up to the last page, and 30 lines on it.
        int i = 0;
        // PrintLine moves page on when a page is full, so the number of lines is not known
        // beforehand. Counting starts once page reaches 1,000 and stops the loop at 30.
        for (int last = 0; last < 30; ++i)
        {
            // A rule comes before every twentieth line, first at i = 19.
            if (i % 20 == 19)
                pdf.PrintSumRule(page, -1);
            pdf.PrintLine(PayslipLine(i), page, -1);
            last += page == kPages ? 1 : 0;
        }
        if (!pdf.SaveToFile(BenchFile("mirvandtal-bench-writer.pdf")))
            state.SkipWithError("could not save");
        state.counters["pages"] = page;
    }
}
BENCHMARK(BM_PdfThroughWriter)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same text written with libharu directly: fixed positions, no measuring.
static void BM_PdfLibharuDirect(benchmark::State& state)
{
    for (auto _ : state)
    {
        const CPdfDokument owner = CPdfDokument::New();
        const HPDF_Doc doc = owner.Get();
        HPDF_Font font = HPDF_GetFont(doc, "Times-Roman", "WinAnsiEncoding");
        int line = 0;
        for (int p = 0; p < kPages; ++p)
        {
            HPDF_Page page = HPDF_AddPage(doc);
            HPDF_Page_SetSize(page, HPDF_PAGE_SIZE_A4, HPDF_PAGE_PORTRAIT);
            HPDF_Page_SetFontAndSize(page, font, 12);
            HPDF_Page_BeginText(page);
            for (int i = 0; i < kLinesPerPage; ++i, ++line)
            {
                // The font is opened with WinAnsiEncoding, which takes one byte per character;
                // UTF-8 would show ø as two wrong characters.
                const std::string text = platform::text::ToCp1252(PayslipLine(line)).bytes;
                // PDF heights count from the bottom of the page, so lines go down from 800 by 16
                // points, the 45th landing at 96.
                const float y = 800.0f - 16.0f * static_cast<float>(i);
                std::size_t start = 0;
                // The last field has no tab after it, so end is clamped to the text's length and
                // start then passes it, ending the loop. For "a\tb" start goes 0, 2, 4. Fields
                // land at x = 28, 148, 268 and 388.
                for (int f = 0; start <= text.size(); ++f)
                {
                    const std::size_t end = std::min(text.find('\t', start), text.size());
                    const std::string field = text.substr(start, end - start);
                    HPDF_Page_TextOut(page, 28.0f + 120.0f * static_cast<float>(f), y,
                                      field.c_str());
                    start = end + 1;
                }
            }
            HPDF_Page_EndText(page);
        }
        HPDF_SaveToFile(doc, BenchFile("mirvandtal-bench-direct.pdf").c_str());
        state.counters["pages"] = kPages;
    }
}
BENCHMARK(BM_PdfLibharuDirect)->Unit(benchmark::kMillisecond)->Iterations(3);
