// The payslip job's frame: targets, picture, PDF path and the end of a payslip.

#include "payslips/CLoensedelUdskrift.h"

#include "data/CFirmaSettings.h"
#include "data/CSettings.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereExtraData.h"
#include "data/CMedarbejdereExtraTabel.h"
#include "data/Filer.h"
#include "data/Laesefejl.h"
#include "data/SkriveFejl.h"
#include "data/Tekster.h"
#include "holiday/CFerieSaldo.h"
#include "payslips/LoensedelLayout.h"
#include "platform/FileIo.h"
#include "platform/MessageHook.h"
#include "platform/ProgramFolder.h"
#include "platform/Secret.h"
#include "platform/Text.h"
#include "platform/db/CDaoDatabase.h"

#include <cctype>
#include <filesystem>

namespace text = platform::text;

// Draws payslips one at a time on a device, into a text stream or as a PDF file, and makes the
// names, folders and pictures they need. DrawLoensedel first reads the addition and deduction
// lines, then picks the writer, runs the six sections over one shared Layout, and finally uses the
// database's failure count to decide whether a text or PDF result may stand. A PDF is saved under
// m_pdfPath, so BuildPdfPath or SetPdfPath must come before it. The logo and the PDF document stay
// in the object between payslips, which is why one object serves a whole run.
LoensedelTabeller::LoensedelTabeller(CLoenDatabase* database)
    : tillaegFradrag(database), taellevaerk(database), taeladm(database), tael(database)
{
}

CLoensedelUdskrift::CLoensedelUdskrift(CLoenDatabase* database, const CLandeListe* lande)
    : m_database(database), m_lande(lande),
      m_ferieSaldo(std::make_unique<CFerieSaldo>(database))
{
}

// Defined here because the header only forward-declares CFerieSaldo, and unique_ptr needs the
// complete type to delete it.
CLoensedelUdskrift::~CLoensedelUdskrift() = default;

namespace
{

/// A file-name part without characters that change what a path means: control
/// characters and "\"\\/:*?<>|" go, leading dots go, blanks become '_'.
std::string CleanNamePart(const std::string& s)
{
    std::string out;
    for (const char c : text::Trim(s))
    {
        // As plain char, bytes above 0x7F can be negative and would pass for control characters,
        // so the bytes of æ, ø and å would vanish from names.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || std::string_view("\"\\/:*?<>|").find(c) != std::string::npos)
            continue;
        out += c == ' ' ? '_' : c;
    }
    // Dots are stripped last, when the separators are already gone: "../a" has become "..a" and
    // ends as "a". A part of nothing but dots becomes empty.
    const std::size_t firstNonDot = out.find_first_not_of('.');
    return firstNonDot == std::string::npos ? std::string() : out.substr(firstNonDot);
}

bool IsDigits(const std::string& s, std::size_t length)
{
    return s.size() == length && tekster::IsDigits(s);
}

} // namespace

// SE number 12345678, a period shown as ending 31 January 2024 and the name "A B" give
// "12345678_31_01_2024_A_B_" followed by the employee part and ".pdf". An empty result means no
// name can be made, and the caller must then not save.
std::string CLoensedelUdskrift::PdfFilNavn(const CMedarbejderData& m)
{
    if (!IsDigits(m.se_nr, 8))
        return {};
    const std::string dato = m.dispdato.Format("%d_%m_%Y");
    std::string cpr;
    if (text::Length(m.cpr_nr) == 10)
    {
        // The last four digits never appear: a keyed number stands in their place.
        const auto number = platform::secret::KeyedNumber(m.cpr_nr.substr(6));
        // Without the keyed number there is no name at all; BuildPdfPath recognises this case and
        // explains it with NoegleFejl.
        if (!number)
            return {};
        cpr = text::Format("%s_%u", CleanNamePart(text::Left(m.cpr_nr, 6)).c_str(), *number);
    }
    else
    {
        cpr = CleanNamePart(m.cpr_nr);
    }
    return text::Format("%s_%s_%s_%s.pdf", m.se_nr.c_str(), dato.c_str(),
                        CleanNamePart(m.navn).c_str(), cpr.c_str());
}

namespace
{

/// Why the key file the PDF names are made with cannot be had, with what it means.
std::string NoegleFejl()
{
    const std::filesystem::path key = platform::ProgramFile(platform::secret::kKeyFileName);
    // The error code keeps exists from throwing; a check that fails counts as a file that is not
    // there.
    std::error_code ec;
    std::string aarsag;
    if (std::filesystem::exists(key, ec))
        aarsag = text::Format("Nøglefilen %s findes, men den kan ikke læses, eller den er "
                              "beskadiget.",
                              key.c_str());
    else
    {
        aarsag = text::Format("Nøglefilen %s kunne ikke dannes.", key.c_str());
        if (const std::string fil = skrivefejl::FilAarsag(key, 32); !fil.empty())
            aarsag += " " + fil;
    }
    return aarsag + "\n\nPDF-filernes navne dannes med nøglen, så ingen PDF kan gemmes, før "
                    "den kan bruges.";
}

} // namespace

bool CLoensedelUdskrift::BuildPdfPath(const std::string& folder, const CMedarbejderData& m)
{
    const std::string name = PdfFilNavn(m);
    // Until a name is made the path is just the folder, so a failure here does not leave the
    // previous payslip's file as the target.
    m_pdfPath = folder;
    m_pdfFejl.clear();
    if (name.empty())
    {
        // PdfFilNavn gives "" for a bad SE number or a missing keyed number. With eight digits and
        // a ten-character employee number only the key remains as the cause; otherwise the text
        // stays empty.
        if (IsDigits(m.se_nr, 8) && text::Length(m.cpr_nr) == 10)
            m_pdfFejl = NoegleFejl();
        return false;
    }
    const std::filesystem::path folder1 = std::filesystem::path(folder) / m.se_nr;
    const std::filesystem::path folder2 = folder1 / m.dispdato.Format("%d_%m_%Y");
    m_pdfPath = (folder2 / name).string();
    std::error_code ec;
    // The folders are made from the outside in, and the first failure stops the chain. At that
    // point m_pdfPath already holds the full file path.
    if (!std::filesystem::is_directory(folder2, ec) &&
        !(filer::CreateFolder(folder) && filer::CreateFolder(folder1.string()) &&
          filer::CreateFolder(folder2.string())))
        return false;
    // A run that was killed while it wrote left a temporary file with a payslip in it.
    if (m_pdfMapper.insert(folder2).second)
        platform::file::RemoveStaleTemporaries(folder2, ".pdf");
    return true;
}

bool CLoensedelUdskrift::LoadLogo(const std::string& path)
{
    return LoadPicture(m_logo, path);
}

bool CLoensedelUdskrift::LoadPicture(platform::image::CImage& image, const std::string& path)
{
    namespace picture = platform::image;
    const std::size_t dot = path.rfind('.');
    picture::Format format = picture::Format::Unknown;
    // "logo.jpg" gives "jpg"; ".jpg", "logo." and a name without a dot stay Unknown, so the first
    // load already goes by content and is not repeated below.
    if (dot != std::string::npos && dot != 0 && dot + 1 < path.size())
        format = picture::FormatFromExtension(std::string_view(path).substr(dot + 1));
    image.SetJpegQuality(100);
    if (image.Load(path, format))
        return true;
    // A wrong extension: let the content tell the format.
    return format != picture::Format::Unknown && image.Load(path, picture::Format::Unknown);
}

CLoensedelUdskrift::Billede CLoensedelUdskrift::GetBillede(const LoensedelKilder& k)
{
    // The five values are taken as a set and never mixed: a company entry with a position or width
    // but no picture file gets the general ones for those too.
    const CFirmaSettings* f = k.firmaSettings;
    if (f && !f->sBilledfil.empty())
        return {f->sBilledfil, f->iBilledX, f->iBilledY, f->iBilledBredde, f->bFjernBillede};
    const CSettings& s = *k.settings;
    return {s.sBilledfil, s.iBilledX, s.iBilledY, s.iBilledBredde, s.bFjernBillede};
}

int CLoensedelUdskrift::GetBrevhoved(const LoensedelKilder& k)
{
    // Zero in the company's entry means not chosen, so the general setting applies.
    if (k.firmaSettings && k.firmaSettings->iBrevhoved != 0)
        return k.firmaSettings->iBrevhoved;
    return k.settings->iBrevhoved;
}

void CLoensedelUdskrift::DrawLogoOnDevice(IUdskriftDevice& dc, bool printing, const Billede& b)
{
    const bool vis = !b.ikkeIPreview || printing;
    // The picture is loaded and scaled once per object; later payslips reuse it with the same
    // position and size. A failed load leaves the flag false, so the next payslip tries again.
    if (!m_logoPaaDevice && !b.fil.empty() && vis && LoadLogo(b.fil))
    {
        // Device units per mm in whole numbers, one factor for x and y.
        const int factor = dc.HorzSize() > 0 ? dc.HorzRes() / dc.HorzSize() : 1;
        // With 4960 units across 210 mm the factor is 23, so an offset of 10 mm becomes 230 units.
        // A device that reports no width gets factor 1, which avoids a division by zero.
        m_logoX = factor * b.x;
        m_logoY = factor * b.y;
        m_logoBredde = m_logo.GetWidth();
        m_logoHoejde = m_logo.GetHeight();
        if (b.bredde > 0)
        {
            // With factor 23 and a width of 40 mm the target is 920 units; a picture of 460 by 200
            // gets scale 2 and becomes 920 by 400. A width of zero or less skips this and keeps
            // the picture's own pixel size.
            const double target = factor * b.bredde;
            const double scale = target / m_logo.GetWidth();
            m_logoBredde = static_cast<int>(target);
            m_logoHoejde = static_cast<int>(m_logo.GetHeight() * scale);
            if (scale > 1)
                m_logo.Resample(m_logoBredde, m_logoHoejde);
            else if (scale < 1)
                m_logo.QIShrink(m_logoBredde, m_logoHoejde);
        }
        m_logoPaaDevice = true;
    }
    if (m_logoPaaDevice && vis)
        dc.DrawImage(m_logoX, m_logoY, m_logoBredde, m_logoHoejde, m_logo);
}

void CLoensedelUdskrift::DrawLogoOnPdf(CPdfUdskrift& pdf, const Billede& b)
{
    if (b.fil.empty())
        return;
    // Decoding and encoding the picture costs more than the rest of a payslip: a run does
    // it once, and again only when the file changes.
    std::error_code ec;
    const auto tid = std::filesystem::last_write_time(b.fil, ec);
    // The size is asked for only when the time could be read. An error from either leaves ec set,
    // which rules out the kept picture.
    const std::uintmax_t stoerrelse = ec ? 0 : std::filesystem::file_size(b.fil, ec);
    const bool kendt = !ec && m_pdfLogo && m_pdfLogo->fil == b.fil && m_pdfLogo->tid == tid
                       && m_pdfLogo->stoerrelse == stoerrelse;
    if (!kendt)
    {
        // Dropped before loading, so that a failure below cannot leave the old picture in place
        // for a later payslip.
        m_pdfLogo.reset();
        platform::image::CImage billede;
        if (!LoadPicture(billede, b.fil))
            return;
        PdfLogo logo{b.fil, tid, stoerrelse, {}, billede.GetWidth(), billede.GetHeight(), false};
        if (auto jpeg = billede.EncodeJpeg())
        {
            logo.data = std::move(*jpeg);
        }
        else
        {
            // Inverted RGBA reads as CMYK with no black; rows from the top.
            billede.Negative();
            billede.Flip();
            logo.data = billede.EncodeRgba();
            logo.raw = true;
        }
        if (logo.data.empty())
            return;
        m_pdfLogo = std::move(logo);
    }
    const PdfLogo& logo = *m_pdfLogo;
    // Raw data takes four bytes a pixel: 400 by 300 is 480000 bytes and passes, 400 by 320 is
    // 512000 and warns.
    if (logo.raw && logo.data.size() > 500000)
        platform::ui::Warning(
            "Grafik-filen, der vises på lønafregningen, er GIF eller et lignende bitmap-format. "
            "Mirvandtal understøtter ikke disse formater særlig godt, og PDF'en bliver alt for "
            "stor. Omform i stedet grafikfilen til en JPG, PNG eller BMP-fil.");
    pdf.DrawImage(logo.data, b.x, b.y, b.bredde, logo.bredde, logo.hoejde, logo.raw);
    // A file whose time cannot be read is not kept: it may change unseen.
    if (ec)
        m_pdfLogo.reset();
}

int CLoensedelUdskrift::DrawLoensedel(IUdskriftDevice* dc, bool printing, int& page,
                                      int toOutput, const CMedarbejderData& m,
                                      const CMedarbejdereExtraData* extra,
                                      const LoensedelKilder& kilder, const std::string& kodeord)
{
    m_gemFejl.clear();
    // Every engine failure while the payslip is laid out is counted by the database, also
    // one a table takes for an absent row.
    const platform::db::CDaoDatabase& database = m_database->GetDatabase();
    // Taken before the first read, so that the comparison after the last section covers everything
    // read for this payslip.
    const unsigned long fejlFoer = database.FailureCount();
    // A payslip without its lines would show a wrong pay: make none at all.
    std::vector<CTillaegFradragData> linjer;
    // Leaving here is simple, since no writer exists yet and m_pdfDokument has not been moved out.
    if (!kilder.tabeller->tillaegFradrag.ReadPeriod(m.cpr_nr, m.se_nr, m.slutdato, linjer))
    {
        laesefejl::MeldTekst(database,
                             text::Format("Lønafregningen for %s kan ikke dannes, da periodens "
                                          "tillæg og fradrag ikke kan læses.",
                                          m.navn.c_str()));
        return kIkkeLaest;
    }

    std::unique_ptr<CUdskrift> writer;
    CPdfUdskrift* pdf = nullptr;
    const Billede billede = GetBillede(kilder);
    // A device wins over a text stream that is also set; a PDF is made only when there is neither.
    if (dc != nullptr || m_tekstFil != nullptr)
    {
        writer = std::make_unique<CUdskrift>(dc, false, kilder.tekstBredde, kilder.print);
        if (dc == nullptr)
            writer->SetTextFile(m_tekstFil);
        else
            DrawLogoOnDevice(*dc, printing, billede);
    }
    else
    {
        // The document moves into the writer, so each way out of the PDF branch must take it back
        // with TakeDocument, or the next payslip loses the reusable document.
        auto p = std::make_unique<CPdfUdskrift>(210, 297, false, kilder.print, kilder.pdf,
                                                std::move(m_pdfDokument));
        pdf = p.get();
        writer = std::move(p);
        if (!kodeord.empty() && !pdf->SetPassword(kodeord, m.cpr_nr))
        {
            m_pdfDokument = pdf->TakeDocument();
            return kIkkeGemt;
        }
        // Each PDF is a file of its own and starts at page 1, whereas the other targets go on from
        // the caller's counter.
        page = 1;
        DrawLogoOnPdf(*pdf, billede);
    }

    Layout l{*writer, page, toOutput, m, extra, kilder, dc == nullptr && pdf == nullptr};
    l.linjer = std::move(linjer);
    l.aar = m.GetDispSlutDato().GetYear();
    // A year of 2011 gives "multimedie", 2012 gives "fri telefon m.m.".
    l.godeOrd = l.aar < 2012 ? "multimedie" : "fri telefon m.m.";

    Hoved(l);
    Loenlinjer(l);
    SkatOgBidrag(l);
    Udbetaling(l);
    Ferie(l);
    AaretTilDato(l);

    writer->ReleaseFonts();
    // Either sign is enough: a section that flagged the layout itself, or a failure the database
    // counted while a table reported merely no row.
    const bool ufuldstaendig = l.ufuldstaendig || database.FailureCount() != fejlFoer;
    // Pages already drawn on a device cannot be withdrawn, so the page counter is returned even
    // when something was not read.
    if (dc != nullptr)
        return page;
    if (ufuldstaendig)
    {
        if (pdf != nullptr)
            m_pdfDokument = pdf->TakeDocument();
        laesefejl::MeldTekst(database, text::Format("Lønafregningen for %s kan ikke dannes, da "
                                                    "ikke alt på den kunne læses.",
                                                    m.navn.c_str()));
        return kIkkeLaest;
    }
    if (pdf == nullptr)
        return page;
    const bool saved = pdf->SaveToFile(m_pdfPath);
    m_gemFejl = pdf->GetSaveFejl();
    // Taken back after the save whatever its outcome, so a failed file does not cost the next
    // payslip the document.
    m_pdfDokument = pdf->TakeDocument();
    return saved ? page : kIkkeGemt;
}

namespace loensedel
{

bool LaesExtra(CMedarbejdereExtraTabel& tabel, const std::string& seNr,
               const std::string& cprNr, const platform::CDateTime* slutdato,
               CMedarbejdereExtraData& x)
{
    const platform::db::CDaoDatabase& database = tabel.GetLoenDatabase()->GetDatabase();
    const unsigned long fejlFoer = database.FailureCount();
    const bool fundet = slutdato != nullptr ? tabel.ReadBySlutdato(seNr, cprNr, *slutdato, x)
                                            : tabel.ReadCurrent(seNr, cprNr, x);
    // The table answers false both for no row and for a failed read; the count tells them apart.
    // Not found with the count still at 3 is true, not found with 3 grown to 4 is false.
    return fundet || database.FailureCount() == fejlFoer;
}

} // namespace loensedel
