// 1,000 payslip PDFs made by the payslip job from stored rows, lines and counters (the
// employee list's PDF run), beside the PDF writer writing the same text lines into 1,000
// files directly.

#include "bench/BenchDatabase.h"
#include "data/CSettings.h"
#include "data/CSettingsExtraTabel.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CLoenDatabase.h"
#include "data/CMedarbejdereExtraTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "employees/CTillaegFradragData.h"
#include "payslips/CLoensedelKoersel.h"
#include "platform/Text.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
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

/// A program folder with a company, 1,000 employees with a dated period, three lines each
/// and a counter shown on the payslip.
struct Fixture : BenchDatabase
{
    Fixture() : BenchDatabase("slip")
    {
        setenv("MIRVANDTAL_DIR", folder.c_str(), 1);
        settings.SetDefaults();
        CFirmaData firma;
        firma.se_nr = kSe;
        firma.navn = "Smedien ApS";
        firma.adresse1 = "Havnevej 1";
        firma.postnr_by = "8000 Aarhus C";
        CVirksomhedsdataTabel(&db).Write(firma, true);
        CSettingsExtraTabel(&db).SetValue("EXTRA_PDF_PATH", (folder / "pdf").string());

        LoensedelTabeller t(&db);
        CTaellevaerkData def;
        def.navn = "Overtid";
        def.udper = true;
        def.udpertxt = "Overtid i perioden";
        def.udialt = true;
        def.udialttxt = "Overtid i alt";
        t.taellevaerk.WriteRow(def, true);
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
            medarbejdere.Save(m, false);
            CMedarbejdereExtraData x;
            x.SetFromMedarbejder(m);
            extra.Save(x, false);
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
                t.tillaegFradrag.WriteRow(line, true);
            }
            cprNumre.push_back(m.cpr_nr);
        }
    }

    CSettings settings;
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

// The baseline: the payslips' text lines, laid out once beforehand, written by the PDF
// writer into as many files, without the database and the layout rules.
static void BM_LoensedlerSomPdfDirekte(benchmark::State& state)
{
    Fixture& f = GetFixture();
    std::vector<std::vector<std::string>> slips;
    {
        CLoenDatabase& db = f.db;
        LoensedelTabeller t(&db);
        CMedarbejdereTabel medarbejdere(&db);
        CFirmaData firma;
        CVirksomhedsdataTabel(&db).ReadBySeNr(kSe, &firma);
        for (const std::string& cpr : f.cprNumre)
        {
            CMedarbejderData m;
            medarbejdere.ReadCurrent(kSe, cpr, m);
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
    const fs::path folder = f.folder / "direkte";
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (auto _ : state)
    {
        int n = 0;
        for (const auto& lines : slips)
        {
            CPdfUdskrift pdf(210, 297, false);
            pdf.SetTabStops({pdf.GetAmountColumnX()});
            int page = 1;
            for (const std::string& line : lines)
                pdf.PrintLine(line, page, 1);
            pdf.SaveToFile(folder / (std::to_string(n++) + ".pdf"));
        }
    }
    state.counters["pdf"] = kSlips;
}
BENCHMARK(BM_LoensedlerSomPdfDirekte)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
