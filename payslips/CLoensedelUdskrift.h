#pragma once

#include "data/CBeloebFormat.h"
#include "employees/CTaelTabel.h"
#include "employees/CTaeladmTabel.h"
#include "employees/CTaellevaerkTabel.h"
#include "employees/CTillaegFradragTabel.h"
#include "platform/image/CImage.h"
#include "print/CPdfUdskrift.h"
#include "print/CUdskrift.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <ostream>
#include <string>
#include <vector>

class CFerieSaldo;
class CFirmaData;
class CFirmaSettings;
class CLandeListe;
class CLoenDatabase;
class CMedarbejderData;
class CMedarbejdereExtraData;
class CMedarbejdereExtraTabel;
class CSettings;

/// The tables a payslip reads besides the pay row: its addition/deduction lines and the
/// counters. One set serves every payslip of a run.
struct LoensedelTabeller
{
    explicit LoensedelTabeller(CLoenDatabase* database);

    CTillaegFradragTabel tillaegFradrag;
    CTaellevaerkTabel taellevaerk;
    CTaeladmTabel taeladm;
    CTaelTabel tael;
};

/// What a payslip is drawn from besides the pay row and its extra row.
struct LoensedelKilder
{
    const CSettings* settings = nullptr;
    /// The company's own settings entry; may be null.
    const CFirmaSettings* firmaSettings = nullptr;
    const CFirmaData* firma = nullptr;
    LoensedelTabeller* tabeller = nullptr;
    /// The company whose counters are shown.
    std::string seNr;
    /// Line width in characters of the text target.
    int tekstBredde = 80;
    UdskriftSettings print;
    PdfSettings pdf;
    /// The company's counter definitions, read once by a run of many payslips; null: each
    /// payslip reads them.
    const std::vector<CTaellevaerkData>* taellere = nullptr;
};

/// The payslip job: lays out one employee's payslip of one pay period at a time on a
/// printer or preview device, into a text stream, or as a PDF file of its own.
class CLoensedelUdskrift
{
public:
    /// The PDF file could not be saved.
    static constexpr int kIkkeGemt = -1;
    /// What the payslip shows could not all be read (its lines, counters, holiday
    /// figures...): no PDF was saved, and a text target holds a part the caller leaves out.
    /// The user has been told, or the run on this thread keeps the cause.
    static constexpr int kIkkeLaest = -2;

    /// lande names the countries of foreign addresses; may be null.
    explicit CLoensedelUdskrift(CLoenDatabase* database, const CLandeListe* lande = nullptr);
    ~CLoensedelUdskrift();

    CLoensedelUdskrift(const CLoensedelUdskrift&) = delete;
    CLoensedelUdskrift& operator=(const CLoensedelUdskrift&) = delete;

    /// The text target, used when no device is given; the caller owns the stream.
    void SetTekstFil(std::ostream* file) { m_tekstFil = file; }
    void SetPdfPath(const std::string& path) { m_pdfPath = path; }
    const std::string& GetPdfPath() const { return m_pdfPath; }
    /// Why the last BuildPdfPath failed when the cause is not the PDF folder (the
    /// installation's key file, which every PDF name needs); "" otherwise.
    const std::string& GetPdfFejl() const { return m_pdfFejl; }
    /// Why the last PDF (kIkkeGemt) could not be saved when the cause is a font file, naming
    /// it; "" otherwise, when the drive or the folder is the place to look.
    const std::string& GetGemFejl() const { return m_gemFejl; }

    /// Makes the PDF path under folder from the record (folder/SE number/date/file) and
    /// creates the folders (private to the user); false when the SE number is not 8
    /// digits, the name cannot be made or a folder cannot be made. The first time a run
    /// writes into a folder, the temporary files a killed run left there are removed.
    bool BuildPdfPath(const std::string& folder, const CMedarbejderData& m);

    /// The PDF file name (without folder) of a record; "" when it cannot be made.
    static std::string PdfFilNavn(const CMedarbejderData& m);

    /// Loads the picture file, the format chosen by its extension.
    [[nodiscard]] bool LoadLogo(const std::string& path);
    /// Loads a picture file into image, the format chosen by its extension (or its content
    /// when the extension is wrong), to be encoded as JPEG of the best quality.
    [[nodiscard]] static bool LoadPicture(platform::image::CImage& image, const std::string& path);

    /// Lays out one payslip. With a device: on it (printing: false for the preview). With
    /// none and a text target: as text. Otherwise: a PDF saved under the PDF path, with
    /// the password kodeord ("" none, "CPRNR", "CPRNR6", "CPRNR4" or the password
    /// itself). Returns the page counter after the payslip, kIkkeGemt or kIkkeLaest. On a
    /// device a read that failed after the lines is told and the rest is drawn.
    int DrawLoensedel(IUdskriftDevice* dc, bool printing, int& page, int toOutput,
                      const CMedarbejderData& m, const CMedarbejdereExtraData* extra,
                      const LoensedelKilder& kilder, const std::string& kodeord);

    /// The counter definitions shown on the company's payslips (the shared ones and its
    /// own), by name; false when they could not be read (those read so far are kept).
    [[nodiscard]] static bool ReadTaellere(LoensedelTabeller& t, const std::string& seNr,
                             std::vector<CTaellevaerkData>& taellere);

private:
    struct Layout;

    /// The five picture settings in force: the company's when it names a picture file.
    struct Billede
    {
        std::string fil;
        int x = 0;
        int y = 0;
        int bredde = 0;
        bool ikkeIPreview = false;
    };
    static Billede GetBillede(const LoensedelKilder& kilder);
    static int GetBrevhoved(const LoensedelKilder& kilder);

    void DrawLogoOnDevice(IUdskriftDevice& dc, bool printing, const Billede& billede);
    void DrawLogoOnPdf(CPdfUdskrift& pdf, const Billede& billede);

    // The six sections, in order.
    void Hoved(Layout& l);
    void Loenlinjer(Layout& l);
    void SkatOgBidrag(Layout& l);
    void Udbetaling(Layout& l);
    void Ferie(Layout& l);
    void AaretTilDato(Layout& l);

    // Pieces of the sections.
    void TfLinje(Layout& l, const CTillaegFradragData& linje, const char* fortegn);
    /// Runs f on each counter definition of the company (and the common ones) by name.
    static void ForEachTaeller(Layout& l,
                               const std::function<void(const CTaellevaerkData&)>& f);
    void PeriodensTaellere(Layout& l);
    void AaretsTaellere(Layout& l);
    void Feriepenge(Layout& l);
    void Ferieregnskab(Layout& l);

    CLoenDatabase* m_database;
    const CLandeListe* m_lande;
    std::ostream* m_tekstFil = nullptr;
    std::string m_pdfPath;
    std::string m_pdfFejl;
    std::string m_gemFejl;
    /// The folders this run has written PDFs into (and cleared of left-over temporary files).
    std::set<std::filesystem::path> m_pdfMapper;
    std::unique_ptr<CFerieSaldo> m_ferieSaldo;
    platform::image::CImage m_logo;
    bool m_logoPaaDevice = false;
    int m_logoX = 0;
    int m_logoY = 0;
    int m_logoBredde = 0;
    int m_logoHoejde = 0;
    /// The picture as the PDF writer takes it: loaded and encoded once, and kept for the
    /// next payslips while the file keeps its time and size.
    struct PdfLogo
    {
        std::string fil;
        std::filesystem::file_time_type tid;
        std::uintmax_t stoerrelse = 0;
        std::vector<std::uint8_t> data;
        int bredde = 0;
        int hoejde = 0;
        bool raw = false;
    };
    std::optional<PdfLogo> m_pdfLogo;
    /// The last payslip's PDF document, emptied and used again by the next one, so that a
    /// run loads libharu's fonts and encoder once.
    CPdfDokument m_pdfDokument;
};

namespace loensedel
{

/// The extra row of the period that ends at slutdato, or the current one when slutdato is
/// null, into x. No row leaves x as it was, and a payslip then takes the defaults; false
/// only when the read failed (told by the table, or kept by the run on this thread).
[[nodiscard]] bool LaesExtra(CMedarbejdereExtraTabel& tabel, const std::string& seNr,
                             const std::string& cprNr, const platform::CDateTime* slutdato,
                             CMedarbejdereExtraData& x);

} // namespace loensedel
