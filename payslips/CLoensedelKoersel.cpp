/*
 * Runs the payslips of a list of employees out to one of four targets: printer, text file, mail or
 * PDF. Print, export and PDF first read what the payslips share (LaesFaelles) and draw through
 * m_job. Export, mail and PDF note an employee who cannot be read in a CKoersel, go on with the
 * next and report at the end. A payslip printed, mailed or saved is marked as handed out only if
 * its row still is what LaesRaekke saw before drawing. Udskriv needs a counting call before pages
 * can be asked for.
 */
#include "payslips/CLoensedelKoersel.h"

#include "data/CSettings.h"
#include "data/FilBesked.h"
#include "data/Laesefejl.h"
#include "data/Numre.h"
#include "data/SkriveFejl.h"
#include "payslips/CMailLoensedler.h"
#include "platform/FileIo.h"
#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "platform/db/CDaoException.h"
#include "print/CPdfIndstillinger.h"
#include "print/CUdskriftIndstilling.h"
#include "platform/db/Aendring.h"

#include <sstream>

namespace text = platform::text;
namespace ui = platform::ui;
using platform::CDateTime;

namespace
{

const std::string kIkkeLaestFaerdig = "Lønsedlerne kunne ikke læses færdig fra databasen: ";
constexpr const char* kIkkeUdskrevet =
    "Lønsedlerne kan ikke udskrives, da firmaets oplysninger eller opsætning ikke kunne læses "
    "fra databasen.";
constexpr const char* kIkkeGemtPdf =
    "Lønsedlerne kan ikke gemmes som PDF, da firmaets oplysninger eller opsætning ikke kunne "
    "læses fra databasen.";

/// An employee as the run's lists name them.
std::string Hvem(const std::string& cprNr, const std::string& navn)
{
    const std::string cpr = numre::FormatCprNr(cprNr);
    // An employee whose row could not be read has no name and is listed by number alone.
    return navn.empty() ? cpr : cpr + "  " + navn;
}

// The common test for whether a row makes a payslip. A row without a valid end date, or with a
// zero one, is passed over by print, export and PDF, and is counted as not sent by mail.
bool HarSlutdato(const CMedarbejderData& m)
{
    return m.slutdato.IsValid() && m.slutdato.GetOleDate() != 0;
}

// Expects bare line feeds: a text that already had carriage returns before them would get a second
// one.
std::string MedCrLf(const std::string& s)
{
    std::string out;
    // Room for one added character per 40, so 4000 characters reserve 4100. A text with shorter
    // lines only makes the string grow once more.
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

// Built on the first call and then reused, so all payslips of the run are drawn from the same
// settings. It holds pointers to members of this object, and LaesFaelles drops it when a read
// failed.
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
    // Fills m_firma in place, so the pointer kept in m_kilder still points to the company after it
    // is read again.
    return m_firmaer.ReadBySeNr(m_seNr, &m_firma);
}

// Calls Kilder() only to have its reads done now, while koersel can still catch a failure before
// the first payslip. False with a failure has been told here; false without one means that the
// company was not found, and telling that is left to the caller.
bool CLoensedelKoersel::LaesFaelles(const laesefejl::CKoersel& koersel,
                                    const std::string& fejlTekst)
{
    const bool firma = ReadFirma();
    Kilder();
    if (!koersel.Fejlet())
        return firma;
    // Read again by the next run.
    m_kilder.reset();
    ui::Message(fejlTekst + "\n\nÅrsag:\n" + laesefejl::Aarsag(m_database->GetDatabase()),
                ui::Buttons::Ok, ui::Icon::Error, "Fejl");
    return false;
}

bool CLoensedelKoersel::LaesNyeste(const std::string& cpr, CMedarbejderData& m,
                                   CMedarbejdereExtraData& x)
{
    // The order matters: the extra data is looked up by the end date that ReadLatest has just put
    // in m.
    return m_medarbejdere.ReadLatest(m_seNr, cpr, m)
           && loensedel::LaesExtra(m_extra, m_seNr, cpr, &m.slutdato, x);
}

int CLoensedelKoersel::Tegn(IUdskriftDevice* dc, bool printing, int& page, int toOutput,
                            const CMedarbejderData& m, const CMedarbejdereExtraData* x,
                            const std::string& kodeord)
{
    return m_job.DrawLoensedel(dc, printing, page, toOutput, m, x, Kilder(),
                               kodeord);
}

// Lays the payslip out without a device and collects its text. A negative result from Tegn means
// failure, and the text then holds whatever was written up to that point.
bool CLoensedelKoersel::TegnTekst(const CMedarbejderData& m, const CMedarbejdereExtraData& x,
                                  std::string& tekst)
{
    std::ostringstream out;
    m_job.SetTekstFil(&out);
    int page = 1;
    const int result = Tegn(nullptr, false, page, 1, m, &x, "");
    // Taken away again before the local stream goes out of scope, or m_job would be left with a
    // pointer to a stream that no longer exists.
    m_job.SetTekstFil(nullptr);
    tekst = out.str();
    return result >= 0;
}

// Has three outcomes: no value when something could not be read, already noted in koersel; an
// empty text when the newest row has no end date and so makes no payslip; otherwise the text.
// Callers therefore test both for a value and for being empty.
std::optional<std::string> CLoensedelKoersel::NyesteTekst(laesefejl::CKoersel& koersel,
                                                          const std::string& cpr)
{
    koersel.NaesteMedarbejder();
    CMedarbejderData m;
    CMedarbejdereExtraData x;
    const bool laest = LaesNyeste(cpr, m, x) && !koersel.Fejlet();
    if (laest && !HarSlutdato(m))
        return std::string();
    std::string tekst;
    // The layout is skipped when the rows were not read. The failure test is repeated after it
    // because drawing can meet a failed read of its own.
    if (!laest || !TegnTekst(m, x, tekst) || koersel.Fejlet())
    {
        koersel.IkkeGjort(Hvem(cpr, m.navn));
        return std::nullopt;
    }
    return tekst;
}

// Narrows the run to the employees that can be printed and says how many were left out. False
// means that nothing should be printed.
bool CLoensedelKoersel::ForberedUdskrift()
{
    laesefejl::CKoersel koersel(m_database->GetDatabase());
    if (!LaesFaelles(koersel, kIkkeUdskrevet))
        return false;
    std::vector<std::string> udskrives;
    // Each payslip is laid out once unseen, so that one that cannot be read is left out
    // before anything is printed.
    for (const std::string& cpr : m_cprNumre)
        if (const auto tekst = NyesteTekst(koersel, cpr); tekst && !tekst->empty())
            udskrives.push_back(cpr);
    // Employees without a finished period are in neither number. Of 10 chosen, 1 without an end
    // date and 2 that failed, the message says 7 of 9.
    const std::size_t alle = udskrives.size() + koersel.IkkeGjorte().size();
    // Udskriv walks this same list in the counting call and in each page call, so it must be
    // settled before the first of them.
    m_cprNumre = std::move(udskrives);
    if (!koersel.IkkeGjorte().empty())
        ui::Message(text::Format("%zu af %zu lønsedler udskrives.", m_cprNumre.size(), alle)
                        + koersel.Rapport("Ikke udskrevet på grund af en fejl"),
                    ui::Buttons::Ok, ui::Icon::Warning, "Advarsel!");
    return !m_cprNumre.empty();
}

// With toOutput -1 it lays out all payslips and notes the page each one starts on. With a page
// number it draws only the payslip holding that page, so the counting call must have come first.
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
        // With starts 1, 3 and 4, page 3 moves i to 1, as 3 <= 3 but 4 is not. Page 2 stays at i =
        // 0, the employee whose payslip began on page 1.
        while (i + 1 < m_sideStart.size() && m_sideStart[i + 1] <= toOutput)
            ++i;
        // Holds when no start pages have been counted; there is then no payslip to find.
        if (i >= m_sideStart.size())
            return;
        foerste = i;
        sidste = i + 1;
        // Layout starts from the payslip's first page even when a later one is wanted, as the page
        // number counts up from there.
        page = m_sideStart[i];
    }
    const platform::db::CDaoDatabase& database = m_database->GetDatabase();
    for (std::size_t i = foerste; i < sidste; ++i)
    {
        const std::string& cpr = m_cprNumre[i];
        // Compared again after drawing: if the count has moved, some read failed along the way and
        // the payslip is not marked. The database row is also read anew for each page call, so the
        // mark set for one page is not seen as a foreign change by the next.
        const unsigned long fejlFoer = database.FailureCount();
        CMedarbejderData m;
        CMedarbejdereExtraData x;
        if (!LaesNyeste(cpr, m, x))
            break;
        // The row the page is drawn from, by identity, for its mark.
        const Raekke raekke = counting ? std::nullopt : LaesRaekke(m_database, m_seNr, m);
        // Noted before drawing moves the page on, so that index i in m_sideStart matches index i
        // in m_cprNumre.
        if (counting)
            m_sideStart.push_back(page);
        const int result = Tegn(dc, printing, page, toOutput, m, &x, "");
        if (result < 0)
            break;
        // The last page used. The counting branch below adds one between employees but not after
        // the last, which leaves page at the total.
        page = result;
        // A page drawn from rows read only in part (told by the tables) is no handed-out
        // payslip; a mark that could not be made has been told with its cause.
        if (!counting && database.FailureCount() == fejlFoer)
            (void)Udlever(m_database, m_seNr, m, raekke,
                          "Lønsedlen for " + Hvem(cpr, m.navn)
                              + " er udskrevet, men kunne ikke markeres som udleveret.");
        else if (counting && i + 1 < sidste)
            ++page; // every employee starts on a new page
    }
}

// The frame shared by both exports: body fills sedler with one text per payslip, and this joins,
// writes and reports. It returns true only when the file was written and no employee was left out.
bool CLoensedelKoersel::Eksporter(
    const std::string& path, const char* fejlTekst,
    const std::function<void(laesefejl::CKoersel&, std::vector<std::string>&)>& body)
{
    laesefejl::CKoersel koersel(m_database->GetDatabase());
    if (!LaesFaelles(koersel, fejlTekst))
    {
        // LaesFaelles has told a failed read itself; only a company that was not found still lacks
        // a message.
        if (!koersel.Fejlet())
            ui::Message(fejlTekst, ui::Buttons::Ok, ui::Icon::Error, "Fejl");
        return false;
    }
    std::vector<std::string> sedler;
    body(koersel, sedler);
    const std::string rapport = koersel.Rapport("Ikke eksporteret på grund af en fejl");
    // With failures and no payslips at all the export counts as failed and no file is written.
    // With no failures the next test says that there was nothing to export.
    if (sedler.empty() && !rapport.empty())
    {
        ui::Message(fejlTekst + rapport, ui::Buttons::Ok, ui::Icon::Error, "Fejl");
        return false;
    }
    if (!FandtNoget(sedler.size(), "Der er ingen lønsedler at eksportere."))
        return false;
    // A form feed between payslips, none before the first.
    std::string tekst;
    for (std::size_t i = 0; i < sedler.size(); ++i)
        tekst += (i == 0 ? "" : "\f") + sedler[i];
    // Written whole under a temporary name, or not at all.
    if (const auto fejl = skrivefejl::SkrivFil(path, MedCrLf(tekst), fejlTekst))
    {
        ui::Message(*fejl, ui::Buttons::Ok, ui::Icon::Error, "Fejl");
        return false;
    }
    ui::Message("Eksporten er nu foretaget!" + rapport, ui::Buttons::Ok,
                rapport.empty() ? ui::Icon::Information : ui::Icon::Warning,
                rapport.empty() ? "Information" : "Advarsel!");
    // False also when the file was written but some employees are missing from it, as the message
    // has just said.
    return rapport.empty();
}

bool CLoensedelKoersel::EksporterNye(const std::string& path)
{
    return Eksporter(path, "Eksporten af nye lønafregninger mislykkedes!",
                     [this](laesefejl::CKoersel& koersel, std::vector<std::string>& sedler)
                     {
                         for (const std::string& cpr : m_cprNumre)
                             if (auto tekst = NyesteTekst(koersel, cpr); tekst && !tekst->empty())
                                 sedler.push_back(std::move(*tekst));
                     });
}

// Appends to rows and extra, so the caller must pass both empty. On success they are equally long
// and rows[i] belongs with extra[i]. On failure rows may hold what was read so far, which callers
// use to name the employee.
bool CLoensedelKoersel::ReadPeriode(const std::string& cprNr, const CDateTime& fra,
                                    const CDateTime& til, std::vector<CMedarbejderData>& rows,
                                    std::vector<CMedarbejdereExtraData>& extra)
{
    // The end date decides whether a period belongs to the interval, and both limits are included.
    // A period that began before fra but ends on that day is taken.
    const std::string sql = m_medarbejdere.TableSql(
        "select * from %s where cpr_nr = ? and se_nr = ? and slutdato >= ? and slutdato <= ? "
        "order by slutdato");
    Laeseudfald udfald;
    {
        // The inner block ends the reading of the periods before the extra data is looked up
        // below.
        CLaesning laes =
            m_medarbejdere.Laes(sql, {cprNr, m_seNr, fra.DateOnly(), til.DateOnly()});
        udfald = laes.ForHver([&](CTabelRecordset&) {
            rows.emplace_back();
            m_medarbejdere.ReadRow(rows.back(), nullptr);
        });
    }
    if (udfald != Laeseudfald::Ok)
        return false;
    // Only the periods with an end date make payslips.
    std::erase_if(rows, [](const CMedarbejderData& m) { return !HarSlutdato(m); });
    // Runs after rows without an end date have been removed; looking up the extra data earlier
    // would break the pairing by index.
    for (const CMedarbejderData& m : rows)
        if (!loensedel::LaesExtra(m_extra, m_seNr, cprNr, &m.slutdato, extra.emplace_back()))
            return false;
    return true;
}

bool CLoensedelKoersel::EksporterPeriode(const std::string& path, const CDateTime& fra,
                                         const CDateTime& til)
{
    return Eksporter(path, "Eksporten af lønafregninger mislykkedes!",
                     [&](laesefejl::CKoersel& koersel, std::vector<std::string>& sedler)
                     {
                         for (const std::string& cpr : m_cprNumre)
                         {
                             koersel.NaesteMedarbejder();
                             std::vector<CMedarbejderData> rows;
                             std::vector<CMedarbejdereExtraData> extra;
                             // The employee's payslips go into the file all or none.
                             std::vector<std::string> egne;
                             bool laest = ReadPeriode(cpr, fra, til, rows, extra);
                             // Stops at the first payslip that cannot be laid out. The texts
                             // already made stay in egne and are dropped with it.
                             for (std::size_t i = 0; laest && i < rows.size(); ++i)
                                 laest = TegnTekst(rows[i], extra[i], egne.emplace_back());
                             if (!laest || koersel.Fejlet())
                             {
                                 koersel.IkkeGjort(
                                     Hvem(cpr, rows.empty() ? std::string() : rows.front().navn));
                                 continue;
                             }
                             for (std::string& tekst : egne)
                                 sedler.push_back(std::move(tekst));
                         }
                     });
}

// Sends the newest payslip of each employee through send. One that cannot be read, has no finished
// period, no address or no needed password is counted and passed over, so the rest still go out.
void CLoensedelKoersel::MailNye(const MailFunktion& send)
{
    laesefejl::CKoersel koersel(m_database->GetDatabase());
    int ikkeSendt = 0;
    for (const std::string& cpr : m_cprNumre)
    {
        koersel.NaesteMedarbejder();
        CMedarbejderData m;
        CMedarbejderData current;
        CMedarbejdereExtraData x;
        // Two rows are used: m holds the period the payslip shows, while address and name come
        // from current. The extra data is read without an end date, unlike the payslip's own in
        // LaesNyeste.
        if (!m_medarbejdere.ReadLatest(m_seNr, cpr, m, current)
            || !loensedel::LaesExtra(m_extra, m_seNr, cpr, nullptr, x) || koersel.Fejlet())
        {
            koersel.IkkeGjort(Hvem(cpr, current.navn));
            continue;
        }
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
        std::string kodeord;
        // Format 4 is the one that demands a password. Without one the mail is held back, while
        // the other formats send an empty password.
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
        // The row the mail is drawn from, by identity, for its mark.
        const Raekke raekke = LaesRaekke(m_database, m_seNr, m);
        // Called after the row's identity is read, so that a change made while the mail is on its
        // way is noticed when the row is marked.
        const int result = send(m_seNr, cpr, m.slutdato, kodeord);
        // Both results count as delivered and lead to the mark. Any other is counted once, either
        // as a failed read in koersel or in ikkeSendt.
        if (result == CMailLoensedler::kSendt || result == CMailLoensedler::kOverdraget)
        {
            // Told with the cause; mails sent on unmarked would go out again later.
            if (!Udlever(m_database, m_seNr, m, raekke,
                         "Lønsedlen til " + Hvem(cpr, m.navn)
                             + " er sendt, men kunne ikke markeres som udleveret."))
                return;
        }
        else if (koersel.Fejlet())
            koersel.IkkeGjort(Hvem(cpr, current.navn));
        else
            ++ikkeSendt;
    }
    const std::string rapport = koersel.Rapport("Ikke afsendt på grund af en fejl");
    // Silent when everything was sent.
    if (ikkeSendt == 0 && rapport.empty())
        return;
    // The two counts do not overlap, as each employee lands in at most one of them: 2 not sent and
    // 1 not read give "3 mails".
    const int ialt = ikkeSendt + static_cast<int>(koersel.IkkeGjorte().size());
    ui::Message(text::Format("%d mails blev ikke afsendt!", ialt) + rapport, ui::Buttons::Ok,
                rapport.empty() ? ui::Icon::Information : ui::Icon::Warning,
                rapport.empty() ? "Information" : "Advarsel!");
}

// Saves one payslip as PDF. Gemt means that the file was made, IkkeLaest that its data could not
// be read, Videre that it failed but the user goes on, and Afbryd that the run must stop.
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
        // Selects below which lookup explains the failure, NyFilAarsag here and FilAarsag when the
        // path could be built.
        mappeFindes = false;
    }
    else
    {
        int page = 1;
        result = Tegn(nullptr, true, page, 1, m, &x, kodeord);
        // No question is asked for a failed read: the caller notes the employee and it appears in
        // the final report.
        if (result == CLoensedelUdskrift::kIkkeLaest)
            return PdfUdfald::IkkeLaest;
        if (result == CLoensedelUdskrift::kIkkeGemt)
            spoergsmaal = "PDF-filen %s kan ikke gemmes.";
    }
    if (spoergsmaal == nullptr)
        return PdfUdfald::Gemt;
    // A cause found (a font file cut, a full disk, a folder that may not be written) is
    // named in place of the general advice.
    const std::filesystem::path sti = m_job.GetPdfPath();
    // The reason m_job recorded while saving goes first; only without one is the path itself
    // examined.
    const std::string aarsag = !m_job.GetGemFejl().empty() ? m_job.GetGemFejl()
                               : mappeFindes ? skrivefejl::FilAarsag(sti, 0)
                                             : skrivefejl::NyFilAarsag(sti, 0);
    const std::string tekst =
        text::Format(spoergsmaal, sti.c_str())
        + (aarsag.empty() ? " Check om drevet og stien er tilgængelig. Afbryd?"
                          : "\n\n" + aarsag + "\n\nAfbryd?");
    // The question asks Ja or Nej; Escape stops the run, as Ja does.
    const ui::Answer a =
        Spoerg(tekst, ui::Buttons::YesNo, ui::Icon::Error, "Fejl", ui::Default::Yes);
    return a == ui::Answer::No ? PdfUdfald::Videre : PdfUdfald::Afbryd;
}

// Takes a picture of the payslip's row, with its id and contents, before anything is drawn.
// MaerkUdleveret later compares the stored row with it.
std::optional<platform::db::VistRaekke> CLoensedelKoersel::LaesRaekke(CLoenDatabase* database,
                                                                    const std::string& seNr,
                                                                    const CMedarbejderData& m)
{
    try
    {
        std::vector<platform::db::VistRaekke> raekker = platform::db::LaesViste(
            database->GetDatabase(), CMedarbejdereTabel::kTableName,
            "se_nr = ? and cpr_nr = ? and slutdato = ?", {seNr, m.cpr_nr, m.slutdato});
        // Two rows with the same employee and end date would leave it open which one was drawn, so
        // only a single match gives an identity.
        if (raekker.size() == 1)
            return std::move(raekker.front());
    }
    catch (const platform::db::CDaoException&)
    {
        // Counted by the database as a failed read: the caller marks nothing.
    }
    return std::nullopt;
}

// Marks the row as handed out if it still matches the picture taken before drawing, and tells the
// user why if not. True means that the mark is committed. On success markeret, when given,
// receives the row as it stands after marking.
bool CLoensedelKoersel::MaerkUdleveret(CLoenDatabase* database, const std::string& seNr,
                                       const CMedarbejderData& m,
                                       const std::optional<platform::db::VistRaekke>& raekke,
                                       const std::string& fejl,
                                       platform::db::VistRaekke* markeret)
{
    // Under the look the payslip's row was read under when the payslip was drawn.
    const platform::db::CAendring aendringsnavn("CLoensedelKoersel::MaerkUdleveret",
                                                raekke ? raekke->stand : platform::db::Stand());
    const skrivefejl::CSkrivning skrivning(database->GetDatabase());
    bool gjort = false;
    bool egenAendret = false;
    // Starts as Borte, so a call without a known row marks nothing and ends in the message that
    // the period is gone.
    platform::db::Syn syn = platform::db::Syn::Borte;
    {
        // This block also encloses the transaction, which has therefore ended before any of the
        // warnings further down waits for the user.
        const CStilleSkrivefejl stille;
        try
        {
            platform::db::CTransaction transaktion(database->GetDatabase());
            // The very row the payslip was drawn from, as it was then; a closed period keeps
            // its end date, so the row is marked by it once it is known to be that row.
            // A rule of content, not of the race: a row changed since by anyone, this
            // workstation too, is no longer what the payslip shows, which the layer cannot see.
            if (raekke)
            {
                const std::vector<platform::db::VistRaekke> nu = platform::db::LaesViste(
                    database->GetDatabase(), raekke->tabel, "rowid = ?", {raekke->id});
                // Equal contents settle it at once. Tjek is asked only about a row that differs,
                // to learn whether another workstation changed it. If it answers Som, the change
                // was made here, and egenAendret records that. The front row is compared only when
                // syn is Som, which an empty result never gives.
                if (nu.empty())
                    syn = platform::db::Syn::Borte;
                else if (nu.front() == *raekke)
                    syn = platform::db::Syn::Som;
                else
                    syn = platform::db::Tjek(database->GetDatabase(), {*raekke});
                // A store of this workstation's own since the payslip was drawn is no other
                // workstation's, yet the payslip no longer shows the row: it is not marked.
                egenAendret = syn == platform::db::Syn::Som && nu.front() != *raekke;
            }
            if (!egenAendret && syn == platform::db::Syn::Som
                && CMedarbejdereTabel(database).MarkPrintedPeriod(seNr, m.cpr_nr, m.slutdato) >= 0)
            {
                // Read after the mark but before the commit, so that it includes the mark. If this
                // read fails, the commit is not reached and the mark is not kept.
                std::vector<platform::db::VistRaekke> nu;
                if (markeret != nullptr)
                    nu = platform::db::LaesViste(database->GetDatabase(), raekke->tabel,
                                                 "rowid = ?", {raekke->id});
                transaktion.Commit();
                // Handed over only after the commit, so the caller never gets a marked row that
                // was not stored.
                if (!nu.empty())
                    *markeret = std::move(nu.front());
                gjort = true;
            }
        }
        catch (const platform::db::CDaoException&)
        {
            gjort = false;
            // A database failure says nothing about the row. Som keeps it from being told below as
            // a period that was removed or changed elsewhere.
            syn = platform::db::Syn::Som;
        }
    }
    // Returns before the tests for other workstations, since the advice differs: here the user
    // only has to make the payslip again.
    if (egenAendret)
    {
        platform::ui::Warning(fejl + "\n\nLønperioden er gemt igen, efter at lønsedlen blev "
                                     "dannet. Dan lønsedlen igen.");
        return false;
    }
    if (!gjort && syn != platform::db::Syn::Som)
    {
        platform::ui::Warning(
            fejl + "\n\n"
            + (syn == platform::db::Syn::Borte
                   ? "Lønperioden findes ikke længere i databasen (fjernet fra en anden "
                     "arbejdsstation)."
                   : "Lønperioden er ændret fra en anden arbejdsstation, efter at lønsedlen "
                     "blev dannet her."));
        return false;
    }
    // A failure that meets every write is told by the caller, which offers to try again;
    // any other is told here, once, with its cause.
    if (!gjort && skrivefejl::Aarsag(database->GetDatabase()).empty())
        platform::ui::Warning(skrivning.Tekst(fejl));
    return gjort;
}

// Repeats the marking for as long as ForsoegIgen lets it. Giving up and stopping both come back as
// false; a caller that must tell them apart uses ForsoegIgen itself, as UdleverGemtPdf does.
bool CLoensedelKoersel::Udlever(CLoenDatabase* database, const std::string& seNr,
                                const CMedarbejderData& m,
                                const std::optional<platform::db::VistRaekke>& raekke,
                                const std::string& fejl, platform::db::VistRaekke* markeret)
{
    return skrivefejl::ForsoegIgen(
               *database, fejl,
               [&] { return MaerkUdleveret(database, seNr, m, raekke, fejl, markeret); })
           == skrivefejl::Udfald::Gjort;
}

// Returns false only when the user stops the run. A PDF that was not saved, or a period that is
// not the newest, needs no mark and returns true at once.
bool CLoensedelKoersel::UdleverGemtPdf(const CMedarbejderData& m,
                                       const std::optional<platform::db::VistRaekke>& raekke,
                                       PdfUdfald udfald, PdfTaeller& t)
{
    // A payslip saved as PDF has been handed out as much as a printed one.
    if (udfald != PdfUdfald::Gemt || !m.nyeste)
        return true;
    // Each mark is committed by itself, outside the run's read lock: another copy of the
    // program never waits for the rest of the run, and a run stopped or killed later keeps
    // the marks of the payslips it saved.
    if (m_laesning != nullptr)
        m_laesning->Pause();
    const std::string hvem = Hvem(m.cpr_nr, m.navn);
    const std::string fejl =
        "Lønsedlen for " + hvem + " er gemt som PDF, men kunne ikke markeres som udleveret.";
    const skrivefejl::Udfald maerke = skrivefejl::ForsoegIgen(
        *m_database, fejl, [&] { return MaerkUdleveret(m_database, m_seNr, m, raekke, fejl); });
    if (m_laesning != nullptr)
        m_laesning->Resume();
    // The PDF exists even though the mark failed, so the name is kept for the status shown at the
    // end of the run.
    if (maerke != skrivefejl::Udfald::Gjort)
        t.ikkeMarkeret.push_back(hvem);
    return maerke != skrivefejl::Udfald::Afbrudt;
}

// One PDF and its mark. The caller passes the counter to raise, t.gemt or t.gemtBeskyttet, so the
// same steps serve both folders.
CLoensedelKoersel::PdfUdfald CLoensedelKoersel::GemOgMaerk(const std::string& folder,
                                                           const CMedarbejderData& m,
                                                           const CMedarbejdereExtraData& x,
                                                           const std::string& kodeord,
                                                           const Raekke& raekke, int& gemt,
                                                           PdfTaeller& t)
{
    const PdfUdfald u = GemPdf(folder, m, x, kodeord);
    if (u == PdfUdfald::Afbryd || u == PdfUdfald::IkkeLaest)
        return u;
    // Counted before the marking: a file that was saved counts even when its row could not be
    // marked.
    gemt += u == PdfUdfald::Gemt ? 1 : 0;
    // A stop during the marking becomes Afbryd, so the callers need to watch only one value.
    return UdleverGemtPdf(m, raekke, u, t) ? u : PdfUdfald::Afbryd;
}

void CLoensedelKoersel::VisPdfStatus(const PdfMapper& mapper, const PdfTaeller& t,
                                     const char* caption, const laesefejl::CKoersel& koersel)
{
    // Each folder that is set gets its own sentence, both measured against t.mulige. With 10
    // possible payslips it may say 8 of 10 for one folder and 3 of 10 for the other.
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
    // The line break is wanted only between two sentences; with one folder set the other text is
    // empty and plain joining is enough.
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
    const std::string rapport = koersel.Rapport("Ingen PDF gemt på grund af en fejl");
    status += rapport;
    ui::Message(status, ui::Buttons::Ok,
                t.ikkeMarkeret.empty() && rapport.empty() ? ui::Icon::Information
                                                          : ui::Icon::Warning,
                caption);
}

bool CLoensedelKoersel::ForberedPdf(laesefejl::CKoersel& koersel, PdfMapper& mapper)
{
    mapper.almindelig = m_settingsExtra.GetPdfPath();
    mapper.beskyttet = m_settingsExtra.GetPdfPathProtect();
    // A folder setting that could not be read is not a missing one: told here.
    if (!LaesFaelles(koersel, kIkkeGemtPdf))
        return false;
    // One folder is enough to run. The loops skip the kind of PDF whose folder is empty.
    if (mapper.almindelig.empty() && mapper.beskyttet.empty())
    {
        ui::Message("Der mangler angivelse af hvilken mappe PDF'erne skal gemmes i. Det gøres "
                    "under Opsætning (menuen øverst) - PDF.",
                    ui::Buttons::Ok, ui::Icon::Error, "Fejl");
        return false;
    }
    return true;
}

void CLoensedelKoersel::GemPdfNye()
{
    laesefejl::CKoersel koersel(m_database->GetDatabase());
    PdfMapper mapper;
    if (!ForberedPdf(koersel, mapper))
        return;
    PdfTaeller t;
    // A run stopped with saved payslips left unmarked still says which.
    if (!LaesSamlet([&] { return GemPdfNye(mapper, t, koersel); }) && t.ikkeMarkeret.empty())
        return;
    VisPdfStatus(mapper, t, "Status på Gem nye lønafregninger som PDF'er", koersel);
}

// Saves the newest payslip of each employee, one PDF per folder that applies. False means that the
// run was stopped; t keeps what was done until then.
bool CLoensedelKoersel::GemPdfNye(const PdfMapper& mapper, PdfTaeller& t,
                                  laesefejl::CKoersel& koersel)
{
    for (const std::string& cpr : m_cprNumre)
    {
        koersel.NaesteMedarbejder();
        CMedarbejderData m;
        CMedarbejdereExtraData x;
        CMedarbejdereExtraData current;
        const bool laest = LaesNyeste(cpr, m, x)
                           && loensedel::LaesExtra(m_extra, m_seNr, cpr, nullptr, current)
                           && !koersel.Fejlet();
        // An employee without a finished period is left out of t.mulige, while one that could not
        // be read is counted there and noted in koersel.
        if (laest && !HarSlutdato(m))
            continue;
        ++t.mulige;
        if (!laest)
        {
            koersel.IkkeGjort(Hvem(cpr, m.navn));
            continue;
        }
        // The row the payslips are drawn from, by identity, for their mark.
        const Raekke raekke = m.nyeste ? LaesRaekke(m_database, m_seNr, m) : std::nullopt;
        // The neutral start value lets the protected PDF be tried when no ordinary folder is set.
        PdfUdfald u = PdfUdfald::Videre;
        if (!mapper.almindelig.empty())
            u = GemOgMaerk(mapper.almindelig, m, x, "", raekke, t.gemt, t);
        // The protected PDF is skipped once the first one showed that the data cannot be read or
        // the user stopped. Format and password come from the extra data read without an end date,
        // not from the period's own.
        if (u != PdfUdfald::Afbryd && u != PdfUdfald::IkkeLaest && !mapper.beskyttet.empty()
            && current.mailFormat == 4 && !current.mailKodeord.empty())
            u = GemOgMaerk(mapper.beskyttet, m, current, current.mailKodeord, raekke,
                           t.gemtBeskyttet, t);
        if (u == PdfUdfald::Afbryd)
            return false;
        if (u == PdfUdfald::IkkeLaest)
            koersel.IkkeGjort(Hvem(cpr, m.navn));
    }
    return true;
}

void CLoensedelKoersel::GemPdfPeriode(const CDateTime& fra, const CDateTime& til)
{
    laesefejl::CKoersel koersel(m_database->GetDatabase());
    PdfMapper mapper;
    if (!ForberedPdf(koersel, mapper))
        return;
    PdfTaeller t;
    if (!LaesSamlet([&] { return GemPdfPeriode(fra, til, mapper, t, koersel); })
        && t.ikkeMarkeret.empty())
        return;
    VisPdfStatus(mapper, t, "Status på Gem lønafregninger som PDF'er", koersel);
}

// Like GemPdfNye, but for all finished periods in the interval. Only a row that is the newest is
// marked as handed out.
bool CLoensedelKoersel::GemPdfPeriode(const CDateTime& fra, const CDateTime& til,
                                      const PdfMapper& mapper, PdfTaeller& t,
                                      laesefejl::CKoersel& koersel)
{
    // The password question is asked at most once per run, and its answer then holds for all later
    // periods and employees.
    bool spurgt = false;
    bool brugNyeste = false;
    for (const std::string& cpr : m_cprNumre)
    {
        koersel.NaesteMedarbejder();
        std::vector<CMedarbejderData> rows;
        std::vector<CMedarbejdereExtraData> extra;
        CMedarbejdereExtraData current;
        // Every row of the employee is read before any PDF of theirs is made.
        if (!ReadPeriode(cpr, fra, til, rows, extra)
            || !loensedel::LaesExtra(m_extra, m_seNr, cpr, nullptr, current) || koersel.Fejlet())
        {
            // An employee who cannot be read must still weigh in the status: with no rows read it
            // adds 1, with 3 rows read before the failure it adds 3.
            t.mulige += std::max<int>(1, static_cast<int>(rows.size()));
            koersel.IkkeGjort(Hvem(cpr, rows.empty() ? std::string() : rows.front().navn));
            continue;
        }
        t.mulige += static_cast<int>(rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i)
        {
            const CMedarbejderData& m = rows[i];
            const CMedarbejdereExtraData& x = extra[i];
            const Raekke raekke = m.nyeste ? LaesRaekke(m_database, m_seNr, m) : std::nullopt;
            PdfUdfald u = PdfUdfald::Videre;
            if (!mapper.almindelig.empty())
                u = GemOgMaerk(mapper.almindelig, m, x, "", raekke, t.gemt, t);
            if (u == PdfUdfald::Afbryd)
                return false;
            if (u == PdfUdfald::IkkeLaest)
            {
                koersel.IkkeGjort(Hvem(cpr, m.navn));
                // Gives up the employee's remaining periods but not the run. They stay counted in
                // t.mulige, so the status shows them as not saved.
                break;
            }
            // Either the period's own format or the current one may call for a protected PDF.
            if (mapper.beskyttet.empty() || (x.mailFormat != 4 && current.mailFormat != 4))
                continue;
            std::string kodeord = x.mailKodeord;
            // Also true when the period has no password but a current one exists. Yes then uses
            // the current one; No or Cancel leaves the password empty and no protected PDF is
            // made.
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
                u = GemOgMaerk(mapper.beskyttet, m, x, kodeord, raekke, t.gemtBeskyttet, t);
                if (u == PdfUdfald::Afbryd)
                    return false;
                if (u == PdfUdfald::IkkeLaest)
                {
                    koersel.IkkeGjort(Hvem(cpr, m.navn));
                    break;
                }
            }
            else if (mapper.almindelig.empty())
            {
                // Said only when the protected folder is the only one set. Otherwise the employee
                // already had an ordinary PDF tried and the missing one passes without a message.
                Spoerg(text::Format("Der blev ikke dannet nogen password-beskyttet PDF for "
                                    "%s. Der mangler et kodeord. Det kan sættes under "
                                    "Stamdata-fanebladet",
                                    m.navn.c_str()));
            }
        }
    }
    return true;
}

// Runs a whole PDF run under one read transaction and makes it known through m_laesning, so that
// Spoerg and UdleverGemtPdf can pause it. Returns what run returned, or false after telling a
// database failure.
bool CLoensedelKoersel::LaesSamlet(const std::function<bool()>& run)
{
    platform::db::CReadTransaction laesning(m_database->GetDatabase());
    m_laesning = &laesning;
    // Clears m_laesning on every way out, exceptions included. Being declared after the
    // transaction it is destroyed first, so the pointer never outlives what it points to.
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

// Shows a message with the run's read transaction paused, so that nothing is held in the database
// while the user decides. Outside LaesSamlet m_laesning is null and it is an ordinary message.
// Code inside a PDF run should ask through here.
ui::Answer CLoensedelKoersel::Spoerg(const std::string& tekst, ui::Buttons buttons,
                                     ui::Icon icon, const std::string& caption,
                                     ui::Default standard)
{
    if (m_laesning != nullptr)
        m_laesning->Pause();
    const ui::Answer a = ui::Message(tekst, buttons, icon, caption, standard);
    if (m_laesning != nullptr)
        m_laesning->Resume();
    return a;
}
