#include "payslips/CLoensedelKoersel.h"

#include "data/CSettings.h"
#include "data/Numre.h"
#include "data/SkriveFejl.h"
#include "payslips/CMailLoensedler.h"
#include "platform/FileIo.h"
#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "platform/db/CDaoException.h"
#include "print/CPdfIndstillinger.h"
#include "print/CUdskriftIndstilling.h"

#include <sstream>

namespace text = platform::text;
namespace ui = platform::ui;
using platform::CDateTime;

namespace
{

const std::string kIkkeLaestFaerdig = "Lønsedlerne kunne ikke læses færdig fra databasen: ";

bool HarSlutdato(const CMedarbejderData& m)
{
    return m.slutdato.IsValid() && m.slutdato.GetOleDate() != 0;
}

std::string MedCrLf(const std::string& s)
{
    std::string out;
    out.reserve(s.size() + s.size() / 40);
    for (const char c : s)
    {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

} // namespace

CLoensedelKoersel::CLoensedelKoersel(CLoenDatabase* database, CSettings& settings,
                                     const CLandeListe* lande, std::string seNr,
                                     std::vector<std::string> cprNumre, bool flereValgt)
    : m_database(database), m_settings(settings), m_lande(lande), m_seNr(std::move(seNr)),
      m_cprNumre(std::move(cprNumre)), m_flereValgt(flereValgt), m_medarbejdere(database),
      m_extra(database), m_firmaer(database), m_settingsExtra(database), m_tabeller(database),
      m_job(database, lande)
{
}

CLoensedelKoersel::~CLoensedelKoersel() = default;

const LoensedelKilder& CLoensedelKoersel::Kilder()
{
    if (m_kilder)
        return *m_kilder;
    LoensedelKilder& k = m_kilder.emplace();
    k.settings = &m_settings;
    k.firmaSettings = m_settings.FindFirma(m_seNr);
    k.firma = &m_firma;
    k.tabeller = &m_tabeller;
    k.seNr = m_seNr;
    k.tekstBredde = kTekstBredde;
    k.print = MakeUdskriftSettings(m_settings);
    k.pdf = MakePdfSettings(m_settingsExtra);
    // The counter definitions are the same on every payslip of the run.
    if (CLoensedelUdskrift::ReadTaellere(m_tabeller, m_seNr, m_taellere))
        k.taellere = &m_taellere;
    return k;
}

bool CLoensedelKoersel::ReadFirma()
{
    return m_firmaer.ReadBySeNr(m_seNr, &m_firma);
}

int CLoensedelKoersel::Tegn(IUdskriftDevice* dc, bool printing, int& page, int toOutput,
                            const CMedarbejderData& m, const CMedarbejdereExtraData* x,
                            const std::string& kodeord)
{
    return m_job.DrawLoensedel(dc, printing, page, toOutput, m, x, Kilder(),
                               kodeord);
}

bool CLoensedelKoersel::ForberedUdskrift()
{
    std::erase_if(m_cprNumre,
                  [this](const std::string& cpr)
                  {
                      CMedarbejderData m;
                      return m_medarbejdere.ReadLatest(m_seNr, cpr, m) && !HarSlutdato(m);
                  });
    return !m_cprNumre.empty();
}

void CLoensedelKoersel::Udskriv(IUdskriftDevice* dc, bool printing, int& page, int toOutput)
{
    if (!ReadFirma())
        return;
    const bool counting = toOutput == -1;
    if (counting)
        m_sideStart.clear();
    std::size_t foerste = 0;
    std::size_t sidste = m_cprNumre.size();
    if (!counting)
    {
        // The employee whose payslip holds the page.
        std::size_t i = 0;
        while (i + 1 < m_sideStart.size() && m_sideStart[i + 1] <= toOutput)
            ++i;
        if (i >= m_sideStart.size())
            return;
        foerste = i;
        sidste = i + 1;
        page = m_sideStart[i];
    }
    for (std::size_t i = foerste; i < sidste; ++i)
    {
        const std::string& cpr = m_cprNumre[i];
        CMedarbejderData m;
        CMedarbejdereExtraData x;
        if (!m_medarbejdere.ReadLatest(m_seNr, cpr, m))
            break;
        m_extra.ReadBySlutdato(m_seNr, cpr, m.slutdato, x);
        if (counting)
            m_sideStart.push_back(page);
        const int result = Tegn(dc, printing, page, toOutput, m, &x, "");
        if (result < 0)
            break;
        page = result;
        // A mark that could not be written has been told by the table; the page stands.
        if (!counting)
            (void)m_medarbejdere.MarkPrinted(m_seNr, cpr);
        else if (i + 1 < sidste)
            ++page; // every employee starts on a new page
    }
}

bool CLoensedelKoersel::Eksporter(const std::string& path, const char* fejlTekst,
                                  const std::function<bool(std::ostream&, int&)>& body)
{
    std::ostringstream out;
    m_job.SetTekstFil(&out);
    int antal = 0;
    const bool ok = ReadFirma() && body(out, antal);
    m_job.SetTekstFil(nullptr);
    if (!ok)
    {
        ui::Message(fejlTekst, ui::Buttons::Ok, ui::Icon::Error, "Fejl");
        return false;
    }
    // Written whole under a temporary name, or not at all.
    if (const auto fejl = skrivefejl::SkrivFil(path, MedCrLf(out.str()), fejlTekst))
    {
        ui::Message(*fejl, ui::Buttons::Ok, ui::Icon::Error, "Fejl");
        return false;
    }
    ui::Message("Eksporten er nu foretaget!", ui::Buttons::Ok, ui::Icon::Information,
                "Information");
    return true;
}

bool CLoensedelKoersel::SkrivTekst(std::ostream& out, int& antal, const CMedarbejderData& m)
{
    if (!HarSlutdato(m))
        return true;
    CMedarbejdereExtraData x;
    m_extra.ReadBySlutdato(m.se_nr, m.cpr_nr, m.slutdato, x);
    // A form feed between payslips, none before the first.
    if (antal++ > 0)
        out << '\f';
    int page = 1;
    return Tegn(nullptr, false, page, 1, m, &x, "") >= 0;
}

bool CLoensedelKoersel::EksporterNye(const std::string& path)
{
    return Eksporter(path, "Eksporten af nye lønafregninger mislykkedes!",
                     [this](std::ostream& out, int& antal)
                     {
                         for (const std::string& cpr : m_cprNumre)
                         {
                             CMedarbejderData m;
                             if (!m_medarbejdere.ReadLatest(m_seNr, cpr, m)
                                 || !SkrivTekst(out, antal, m))
                                 return false;
                         }
                         return true;
                     });
}

bool CLoensedelKoersel::ReadPeriode(const std::string& cprNr, const CDateTime& fra,
                                    const CDateTime& til, std::vector<CMedarbejderData>& rows)
{
    const std::string sql = m_medarbejdere.TableSql(
        "select * from %s where cpr_nr = ? and se_nr = ? and slutdato >= ? and slutdato <= ? "
        "order by slutdato");
    std::string fejltekst;
    Laeseudfald udfald;
    {
        CLaesning laes =
            m_medarbejdere.Laes(sql, {cprNr, m_seNr, fra.DateOnly(), til.DateOnly()});
        udfald = laes.ForHver([&](CTabelRecordset&) {
            rows.emplace_back();
            m_medarbejdere.ReadRow(rows.back(), nullptr);
        });
        fejltekst = laes.Fejltekst();
    }
    // An open that failed has told the user itself; a run stopped half-way says why, once
    // the read has ended.
    if (udfald == Laeseudfald::Laesefejl)
        Spoerg(kIkkeLaestFaerdig + fejltekst, ui::Buttons::Ok, ui::Icon::Error, "Fejl");
    return udfald == Laeseudfald::Ok;
}

bool CLoensedelKoersel::EksporterPeriode(const std::string& path, const CDateTime& fra,
                                         const CDateTime& til)
{
    return Eksporter(path, "Eksporten af lønafregninger mislykkedes!",
                     [&](std::ostream& out, int& antal)
                     {
                         for (const std::string& cpr : m_cprNumre)
                         {
                             std::vector<CMedarbejderData> rows;
                             if (!ReadPeriode(cpr, fra, til, rows))
                                 return false;
                             for (const CMedarbejderData& m : rows)
                                 if (!SkrivTekst(out, antal, m))
                                     return false;
                         }
                         return true;
                     });
}

void CLoensedelKoersel::MailNye(const MailFunktion& send)
{
    int ikkeSendt = 0;
    for (const std::string& cpr : m_cprNumre)
    {
        CMedarbejderData m;
        CMedarbejderData current;
        if (!m_medarbejdere.ReadLatest(m_seNr, cpr, m)
            || !m_medarbejdere.ReadCurrent(m_seNr, cpr, current))
            return;
        if (!HarSlutdato(m))
        {
            ++ikkeSendt;
            continue;
        }
        if (current.mailadr.empty())
        {
            ui::Message(text::Format("%s %s mangler en e-mail adresse! Den angives i "
                                     "Løn-vinduet under Stamdata-fanebladet.",
                                     numre::FormatCprNr(cpr).c_str(), current.navn.c_str()),
                        ui::Buttons::Ok, ui::Icon::Information, "Information");
            ++ikkeSendt;
            continue;
        }
        CMedarbejdereExtraData x;
        m_extra.ReadCurrent(m_seNr, cpr, x);
        std::string kodeord;
        if (x.mailFormat == 4)
        {
            kodeord = x.mailKodeord;
            if (kodeord.empty())
            {
                ui::Message(text::Format("Mailen til %s kunne ikke afsendes, da vedkommende "
                                         "ikke har noget kodeord. Det sættes under "
                                         "Stamdata-fanebladet",
                                         current.navn.c_str()),
                            ui::Buttons::Ok, ui::Icon::Error, "Fejl");
                ++ikkeSendt;
                continue;
            }
        }
        const int result = send(m_seNr, cpr, m.slutdato, kodeord);
        if (result == CMailLoensedler::kSendt || result == CMailLoensedler::kOverdraget)
        {
            // The table has told the user; mails sent on unmarked would go out again later.
            if (m_medarbejdere.MarkPrinted(m_seNr, cpr) != 1)
                return;
        }
        else
            ++ikkeSendt;
    }
    if (ikkeSendt != 0)
        ui::Message(text::Format("%d mails blev ikke afsendt!", ikkeSendt), ui::Buttons::Ok,
                    ui::Icon::Information, "Information");
}

bool CLoensedelKoersel::GetPdfMapper(PdfMapper& mapper)
{
    m_settingsExtra.GetValue("EXTRA_PDF_PATH", mapper.almindelig);
    m_settingsExtra.GetValue("EXTRA_PDF_PATH_PROTECT", mapper.beskyttet);
    if (!mapper.almindelig.empty() || !mapper.beskyttet.empty())
        return true;
    ui::Message("Der mangler angivelse af hvilken mappe PDF'erne skal gemmes i. Det gøres under "
                "Opsætning (menuen øverst) - PDF.",
                ui::Buttons::Ok, ui::Icon::Error, "Fejl");
    return false;
}

CLoensedelKoersel::PdfUdfald CLoensedelKoersel::GemPdf(const std::string& folder,
                                                       const CMedarbejderData& m,
                                                       const CMedarbejdereExtraData& x,
                                                       const std::string& kodeord)
{
    const char* spoergsmaal = nullptr;
    bool mappeFindes = true;
    int result = 0;
    if (!m_job.BuildPdfPath(folder, m))
    {
        // Without the key no PDF of the run can be named: told once, and the run stops.
        if (!m_job.GetPdfFejl().empty())
        {
            Spoerg(m_job.GetPdfFejl(), ui::Buttons::Ok, ui::Icon::Error, "Fejl");
            return PdfUdfald::Afbryd;
        }
        spoergsmaal = "PDF-filen %s kan ikke dannes.";
        mappeFindes = false;
    }
    else
    {
        int page = 1;
        result = Tegn(nullptr, true, page, 1, m, &x, kodeord);
        if (result == CLoensedelUdskrift::kLinjerMangler)
            return PdfUdfald::Videre;
        if (result == CLoensedelUdskrift::kIkkeGemt)
            spoergsmaal = "PDF-filen %s kan ikke gemmes.";
    }
    if (spoergsmaal == nullptr)
        return PdfUdfald::Gemt;
    // A cause found (a full disk, a folder that may not be written) is named in place of
    // the general advice.
    const std::filesystem::path sti = m_job.GetPdfPath();
    const std::string aarsag =
        mappeFindes ? skrivefejl::FilAarsag(sti, 0) : skrivefejl::NyFilAarsag(sti, 0);
    const std::string tekst =
        text::Format(spoergsmaal, sti.c_str())
        + (aarsag.empty() ? " Check om drevet og stien er tilgængelig. Afbryd?"
                          : "\n\n" + aarsag + "\n\nAfbryd?");
    const ui::Answer a = Spoerg(tekst, ui::Buttons::YesNoCancel, ui::Icon::Error, "Fejl");
    return a == ui::Answer::No ? PdfUdfald::Videre : PdfUdfald::Afbryd;
}

bool CLoensedelKoersel::MarkUdleveret(const CMedarbejderData& m, PdfUdfald udfald,
                                      PdfTaeller& t)
{
    // A payslip saved as PDF has been handed out as much as a printed one.
    if (udfald != PdfUdfald::Gemt || !m.nyeste)
        return true;
    // Each mark is committed by itself, outside the run's read lock: another copy of the
    // program never waits for the rest of the run, and a run stopped or killed later keeps
    // the marks of the payslips it saved.
    if (m_laesning != nullptr)
        m_laesning->Pause();
    const std::string hvem = numre::FormatCprNr(m.cpr_nr) + "  " + m.navn;
    const skrivefejl::Udfald maerke = skrivefejl::ForsoegIgen(
        *m_database,
        "Lønsedlen for " + hvem + " er gemt som PDF, men kunne ikke markeres som udleveret.",
        [&] {
            try
            {
                platform::db::CTransaction transaktion(m_database->GetDatabase());
                if (m_medarbejdere.MarkPrinted(m_seNr, m.cpr_nr) < 0)
                    return false;
                transaktion.Commit();
                return true;
            }
            catch (const platform::db::CDaoException&)
            {
                return false;
            }
        });
    if (m_laesning != nullptr)
        m_laesning->Resume();
    if (maerke != skrivefejl::Udfald::Gjort)
        t.ikkeMarkeret.push_back(hvem);
    return maerke != skrivefejl::Udfald::Afbrudt;
}

void CLoensedelKoersel::VisPdfStatus(const PdfMapper& mapper, const PdfTaeller& t,
                                     const char* caption)
{
    std::string almindelig;
    std::string beskyttet;
    if (!mapper.almindelig.empty())
        almindelig = text::Format("%d af %d mulige PDF'er blev gemt i den mappe, der er valgt "
                                  "under Opsætning - PDF.",
                                  t.gemt, t.mulige);
    if (!mapper.beskyttet.empty())
        beskyttet = text::Format("%d af %d mulige password-beskyttede PDF'er blev gemt i den "
                                 "mappe, der er valgt under Opsætning - PDF.",
                                 t.gemtBeskyttet, t.mulige);
    std::string status = !almindelig.empty() && !beskyttet.empty()
                             ? almindelig + "\n" + beskyttet
                             : almindelig + beskyttet;
    if (!t.ikkeMarkeret.empty())
    {
        status += "\n\nFølgende lønsedler blev gemt som PDF, men kunne ikke markeres som "
                  "udleveret:";
        for (const std::string& hvem : t.ikkeMarkeret)
            status += "\n" + hvem;
    }
    ui::Message(status, ui::Buttons::Ok,
                t.ikkeMarkeret.empty() ? ui::Icon::Information : ui::Icon::Warning, caption);
}

void CLoensedelKoersel::GemPdfNye()
{
    if (!ReadFirma())
        return;
    PdfMapper mapper;
    if (!GetPdfMapper(mapper))
        return;
    PdfTaeller t;
    // A run stopped with saved payslips left unmarked still says which.
    if (!LaesSamlet([&] { return GemPdfNye(mapper, t); }) && t.ikkeMarkeret.empty())
        return;
    VisPdfStatus(mapper, t, "Status på Gem nye lønafregninger som PDF'er");
}

bool CLoensedelKoersel::GemPdfNye(const PdfMapper& mapper, PdfTaeller& t)
{
    for (const std::string& cpr : m_cprNumre)
    {
        CMedarbejderData m;
        CMedarbejdereExtraData current;
        if (!m_medarbejdere.ReadLatest(m_seNr, cpr, m))
            return false;
        m_extra.ReadCurrent(m_seNr, cpr, current);
        if (!HarSlutdato(m))
            continue;
        ++t.mulige;
        if (!mapper.almindelig.empty())
        {
            CMedarbejdereExtraData x;
            m_extra.ReadBySlutdato(m_seNr, cpr, m.slutdato, x);
            const PdfUdfald u = GemPdf(mapper.almindelig, m, x, "");
            if (u == PdfUdfald::Afbryd)
                return false;
            t.gemt += u == PdfUdfald::Gemt ? 1 : 0;
            if (!MarkUdleveret(m, u, t))
                return false;
        }
        if (!mapper.beskyttet.empty() && current.mailFormat == 4 && !current.mailKodeord.empty())
        {
            const PdfUdfald u = GemPdf(mapper.beskyttet, m, current, current.mailKodeord);
            if (u == PdfUdfald::Afbryd)
                return false;
            t.gemtBeskyttet += u == PdfUdfald::Gemt ? 1 : 0;
            if (!MarkUdleveret(m, u, t))
                return false;
        }
    }
    return true;
}

void CLoensedelKoersel::GemPdfPeriode(const CDateTime& fra, const CDateTime& til)
{
    if (!ReadFirma())
        return;
    PdfMapper mapper;
    if (!GetPdfMapper(mapper))
        return;
    PdfTaeller t;
    if (!LaesSamlet([&] { return GemPdfPeriode(fra, til, mapper, t); })
        && t.ikkeMarkeret.empty())
        return;
    VisPdfStatus(mapper, t, "Status på Gem lønafregninger som PDF'er");
}

bool CLoensedelKoersel::GemPdfPeriode(const CDateTime& fra, const CDateTime& til,
                                      const PdfMapper& mapper, PdfTaeller& t)
{
    bool spurgt = false;
    bool brugNyeste = false;
    for (const std::string& cpr : m_cprNumre)
    {
        std::vector<CMedarbejderData> rows;
        if (!ReadPeriode(cpr, fra, til, rows))
            return false;
        for (const CMedarbejderData& m : rows)
        {
            if (!HarSlutdato(m))
                continue;
            ++t.mulige;
            CMedarbejdereExtraData x;
            CMedarbejdereExtraData current;
            m_extra.ReadBySlutdato(m_seNr, cpr, m.slutdato, x);
            m_extra.ReadCurrent(m_seNr, cpr, current);
            if (!mapper.almindelig.empty())
            {
                const PdfUdfald u = GemPdf(mapper.almindelig, m, x, "");
                if (u == PdfUdfald::Afbryd)
                    return false;
                t.gemt += u == PdfUdfald::Gemt ? 1 : 0;
                if (!MarkUdleveret(m, u, t))
                return false;
            }
            if (mapper.beskyttet.empty() || (x.mailFormat != 4 && current.mailFormat != 4))
                continue;
            std::string kodeord = x.mailKodeord;
            if (!current.mailKodeord.empty() && current.mailKodeord != kodeord)
            {
                if (!spurgt)
                {
                    spurgt = true;
                    brugNyeste = Spoerg(text::Format("Kodeordet for %s er ændret i senere "
                                                     "lønperioder. Skal det nyeste kodeord "
                                                     "benyttes til at beskytte PDF'en med?",
                                                     m.navn.c_str()),
                                        ui::Buttons::YesNoCancel, ui::Icon::Question,
                                        "Gem som PDF")
                                 == ui::Answer::Yes;
                }
                if (brugNyeste)
                    kodeord = current.mailKodeord;
            }
            if (!kodeord.empty())
            {
                const PdfUdfald u = GemPdf(mapper.beskyttet, m, x, kodeord);
                if (u == PdfUdfald::Afbryd)
                    return false;
                t.gemtBeskyttet += u == PdfUdfald::Gemt ? 1 : 0;
                if (!MarkUdleveret(m, u, t))
                return false;
            }
            else if (mapper.almindelig.empty())
            {
                Spoerg(text::Format("Der blev ikke dannet nogen password-beskyttet PDF for "
                                    "%s. Der mangler et kodeord. Det kan sættes under "
                                    "Stamdata-fanebladet",
                                    m.navn.c_str()));
            }
        }
    }
    return true;
}

bool CLoensedelKoersel::LaesSamlet(const std::function<bool()>& run)
{
    platform::db::CReadTransaction laesning(m_database->GetDatabase());
    m_laesning = &laesning;
    struct Slut
    {
        platform::db::CReadTransaction*& p;
        ~Slut() { p = nullptr; }
    } slut{m_laesning};
    try
    {
        const bool fuldendt = run();
        // Ended here rather than at the end of the scope, where a failure could not be told.
        laesning.Pause();
        return fuldendt;
    }
    catch (const platform::db::CDaoException& e)
    {
        ui::Message(kIkkeLaestFaerdig + e.what(), ui::Buttons::Ok, ui::Icon::Error, "Fejl");
        return false;
    }
}

ui::Answer CLoensedelKoersel::Spoerg(const std::string& tekst, ui::Buttons buttons,
                                     ui::Icon icon, const std::string& caption)
{
    if (m_laesning != nullptr)
        m_laesning->Pause();
    const ui::Answer a = ui::Message(tekst, buttons, icon, caption);
    if (m_laesning != nullptr)
        m_laesning->Resume();
    return a;
}
