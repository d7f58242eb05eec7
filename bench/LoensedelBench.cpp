// 1,000 payslip PDFs made by the payslip job from stored rows, lines and counters (the
// employee list's PDF run), beside libharu alone writing the same text lines into 1,000
// files.

#include "bench/BenchDatabase.h"
#include "bench/ProgramServices.h"
#include "data/CSettings.h"
#include "data/CSettingsExtraTabel.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CLoenDatabase.h"
#include "data/CMedarbejdereExtraTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "employees/CTillaegFradragData.h"
#include "payslips/CLoensedelKoersel.h"
#include "platform/Text.h"
#include "platform/image/CImage.h"
#include "print/CPdfDokument.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <stdlib.h>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;
using platform::CDateTime;

constexpr int kSlips = 1000;
constexpr const char* kSe = "12345678";

std::string CprNr(int i)
{
    return platform::text::Format("0101%06d", i);
}

/// Writes bytes to path.XXXXXX, every write checked, flushes and renames it to path.
bool WriteReplacing(const fs::path& path, const std::string& bytes)
{
    std::string name = path.string() + ".XXXXXX";
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        return false;
    bool ok = true;
    for (std::size_t done = 0; ok && done < bytes.size();)
    {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        ok = n > 0;
        done += ok ? static_cast<std::size_t>(n) : 0;
    }
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(name.c_str(), path.c_str()) == 0;
    if (!ok)
        ::unlink(name.c_str());
    return ok;
}

/// One payslip's lines as an A4 document of 12 points in the font the program embeds for
/// Times (loaded once into doc), its streams compressed as the program does, in doc
/// emptied for it as the run empties its one document.
bool WriteSlipWithLibharu(CPdfDokument& doc, const std::vector<std::string>& lines,
                          const fs::path& path)
{
    if (!doc.Renew())
        return false;
    const std::string name =
        doc.LoadTrueType("/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf");
    if (name.empty())
        return false;
    HPDF_SetCompressionMode(doc.Get(), HPDF_COMP_METADATA);
    HPDF_Font font = HPDF_GetFont(doc.Get(), name.c_str(), "UTF-8");
    HPDF_Page page = nullptr;
    float y = 0;
    for (const std::string& line : lines)
    {
        if (page == nullptr || y < 40)
        {
            if (page != nullptr)
                HPDF_Page_EndText(page);
            page = HPDF_AddPage(doc.Get());
            HPDF_Page_SetSize(page, HPDF_PAGE_SIZE_A4, HPDF_PAGE_PORTRAIT);
            HPDF_Page_SetFontAndSize(page, font, 12);
            HPDF_Page_BeginText(page);
            y = 800;
        }
        HPDF_Page_TextOut(page, 28, y, line.c_str());
        y -= 14;
    }
    if (page != nullptr)
        HPDF_Page_EndText(page);
    if (HPDF_SaveToStream(doc.Get()) != HPDF_OK)
        return false;
    std::string bytes(HPDF_GetStreamSize(doc.Get()), '\0');
    HPDF_UINT32 size = static_cast<HPDF_UINT32>(bytes.size());
    if (HPDF_ReadFromStream(doc.Get(), reinterpret_cast<HPDF_BYTE*>(bytes.data()), &size) !=
            HPDF_OK ||
        size != bytes.size())
        return false;
    return WriteReplacing(path, bytes);
}

/// A program folder with a company, 1,000 employees with a dated period, three lines each
/// and a counter shown on the payslip.
struct Fixture : BenchDatabase
{
    Fixture() : BenchDatabase("slip")
    {
        setenv("MIRVANDTAL_DIR", folder.c_str(), 1);
        CFirmaData firma;
        firma.se_nr = kSe;
        firma.navn = "Smedien ApS";
        firma.adresse1 = "Havnevej 1";
        firma.postnr_by = "8000 Aarhus C";
        if (CVirksomhedsdataTabel(&db).Write(firma, true) != 1)
            std::abort();
        CSettingsExtraTabel(&db).SetValue("EXTRA_PDF_PATH", (folder / "pdf").string());

        LoensedelTabeller t(&db);
        CTaellevaerkData def;
        def.navn = "Overtid";
        def.udper = true;
        def.udpertxt = "Overtid i perioden";
        def.udialt = true;
        def.udialttxt = "Overtid i alt";
        if (!t.taellevaerk.WriteRow(def, true))
            std::abort();
        CMedarbejdereTabel medarbejdere(&db);
        CMedarbejdereExtraTabel extra(&db);
        for (int i = 0; i < kSlips; ++i)
        {
            CMedarbejderData m;
            m.se_nr = kSe;
            m.cpr_nr = CprNr(i);
            m.nyeste = true;
            m.navn = "Søren Ærø " + std::to_string(i);
            m.adresse1 = "Æblegrød Allé 12";
            m.postnr_by = "8000 Aarhus C";
            m.afdeling = -1;
            m.startdato = CDateTime(2024, 3, 1);
            m.slutdato = m.dispdato = CDateTime(2024, 3, 31);
            m.fast_lon = 31000 + i;
            m.ferie_lon = m.a_indkomst = m.fast_lon;
            m.atp = 94.65;
            m.ambi = 2480;
            m.traekgrundlag = 24000;
            m.traekprocent = 38;
            m.a_skat = 9120;
            m.udbetaling = 19300;
            m.besked = "God påske!";
            if (!medarbejdere.Save(m, false))
                std::abort();
            CMedarbejdereExtraData x;
            x.SetFromMedarbejder(m);
            if (!extra.Save(x, false))
                std::abort();
            for (int k = 1; k <= 3; ++k)
            {
                CTillaegFradragData line;
                line.kode = k;
                line.se_nr = kSe;
                line.cpr_nr = m.cpr_nr;
                line.startdato = m.startdato;
                line.slutdato = m.slutdato;
                line.text = "Tillæg " + std::to_string(k);
                line.antal = 7.5;
                line.sats = 200;
                line.total = 1500;
                if (!t.tillaegFradrag.WriteRow(line, true))
                    std::abort();
            }
            cprNumre.push_back(m.cpr_nr);
        }
    }

    CSettings settings = NewProgramSettings();
    std::vector<std::string> cprNumre;
};

Fixture& GetFixture()
{
    static Fixture fixture;
    return fixture;
}

} // namespace

static void BM_LoensedlerSomPdfGennemJobbet(benchmark::State& state)
{
    Fixture& f = GetFixture();
    fs::remove_all(f.folder / "pdf");
    for (auto _ : state)
    {
        // Every run is a first one: it marks each payslip handed out.
        state.PauseTiming();
        f.db.GetDatabase().Execute("update Medarbejdere set bset = 0");
        state.ResumeTiming();
        CLoensedelKoersel run(&f.db, f.settings, nullptr, kSe, f.cprNumre, true);
        run.GemPdfNye();
    }
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(f.folder / "pdf"))
        files += entry.is_regular_file() ? 1 : 0;
    state.counters["pdf"] = files;
}
// One run is a single iteration over 1,000 files; the disk's write-back makes single runs
// vary, so each side is run five times and the medians are compared.
BENCHMARK(BM_LoensedlerSomPdfGennemJobbet)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The job again with a 600 x 200 picture on every payslip.
static void BM_LoensedlerSomPdfMedBillede(benchmark::State& state)
{
    Fixture& f = GetFixture();
    const fs::path logo = f.folder / "logo.jpg";
    {
        platform::image::CImage image;
        std::vector<std::uint8_t> pixels(600 * 200 * 4);
        for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<std::uint8_t>(i % 4 == 3 ? 255 : (i * 7) % 251);
        image.SetPixels(600, 200, std::move(pixels));
        const auto jpeg = image.EncodeJpeg();
        std::ofstream(logo, std::ios::binary)
            .write(reinterpret_cast<const char*>(jpeg->data()),
                   static_cast<std::streamsize>(jpeg->size()));
    }
    f.settings.sBilledfil = logo.string();
    fs::remove_all(f.folder / "pdf");
    for (auto _ : state)
    {
        CLoensedelKoersel run(&f.db, f.settings, nullptr, kSe, f.cprNumre, true);
        run.GemPdfNye();
    }
    f.settings.sBilledfil.clear();
    state.counters["pdf"] = kSlips;
}
BENCHMARK(BM_LoensedlerSomPdfMedBillede)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// The baseline: libharu alone writes the payslips' text lines (laid out once beforehand by
// the text target) in the embedded font into one document emptied for each payslip, as the run
// uses it, and each is written the way the program writes a file: the document made in
// memory, written under a temporary name with every write checked, flushed to disk and
// renamed into place.
static void BM_LoensedlerSomPdfLibharu(benchmark::State& state)
{
    Fixture& f = GetFixture();
    std::vector<std::vector<std::string>> slips;
    {
        CLoenDatabase& db = f.db;
        LoensedelTabeller t(&db);
        CMedarbejdereTabel medarbejdere(&db);
        CFirmaData firma;
        if (!CVirksomhedsdataTabel(&db).ReadBySeNr(kSe, &firma))
        {
            state.SkipWithError("the company could not be read");
            return;
        }
        for (const std::string& cpr : f.cprNumre)
        {
            CMedarbejderData m;
            if (!medarbejdere.ReadCurrent(kSe, cpr, m))
            {
                state.SkipWithError("an employee could not be read");
                return;
            }
            std::ostringstream out;
            CLoensedelUdskrift job(&db);
            job.SetTekstFil(&out);
            LoensedelKilder k;
            k.settings = &f.settings;
            k.firma = &firma;
            k.tabeller = &t;
            k.seNr = kSe;
            int page = 1;
            job.DrawLoensedel(nullptr, false, page, 1, m, nullptr, k, "");
            std::vector<std::string> lines;
            std::istringstream in(out.str());
            for (std::string line; std::getline(in, line);)
                lines.push_back(line);
            slips.push_back(std::move(lines));
        }
    }
    const fs::path folder = f.folder / "libharu";
    fs::remove_all(folder);
    fs::create_directories(folder);
    int written = 0;
    CPdfDokument doc = CPdfDokument::New();
    for (auto _ : state)
    {
        int n = 0;
        for (const auto& lines : slips)
        {
            const fs::path path = folder / (std::to_string(n++) + ".pdf");
            written += WriteSlipWithLibharu(doc, lines, path) ? 1 : 0;
        }
    }
    state.counters["pdf"] = written / static_cast<int>(state.iterations());
}
BENCHMARK(BM_LoensedlerSomPdfLibharu)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
