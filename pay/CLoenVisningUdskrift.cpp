/*
 * Draws payslips for one company on a print device, saves them as PDF and passes them to a mail
 * function supplied by the caller. Each drawing path first asks Kilder for the data sources and
 * gives up when the company row cannot be read. Printing several employees takes three steps in
 * order: build the print list, count pages with toOutput -1, then draw page by page from the start
 * pages that count left behind. The PDF paths share one job object that holds the target path and
 * the cause of a failure, so the path must be set before drawing and the cause read before the
 * next drawing.
 */
#include "pay/CLoenVisningUdskrift.h"

#include "data/CSettings.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereExtraData.h"
#include "data/Laesefejl.h"
#include "data/Numre.h"
#include "payslips/CLoensedelKoersel.h"
#include "payslips/CMailLoensedler.h"
#include "print/CPdfIndstillinger.h"
#include "print/CUdskriftIndstilling.h"

#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "platform/db/CDaoDatabase.h"

#include <algorithm>

namespace text = platform::text;
namespace ui = platform::ui;

namespace
{

constexpr const char* kIngenKodeordMapper =
    "Der blev ikke dannet nogen password-beskyttet PDF. Medarbejderen mangler et kodeord. "
    "Det kan sættes under Stamdata-fanebladet";

// The format needs exactly one %s, which takes the path. tillaeg is appended after a space, so a
// format followed by one should end its own sentence.
void Fejl(const char* format, const std::string& path, const std::string& tillaeg = {})
{
    ui::Message(text::Format(format, path.c_str()) + (tillaeg.empty() ? "" : " " + tillaeg),
                ui::Buttons::Ok, ui::Icon::Error, "Fejl");
}

// What to look at when a PDF could not be saved: the font file when that was the cause.
std::string GemRaad(const CLoensedelUdskrift& job, const char* raad)
{
    return job.GetGemFejl().empty() ? raad : job.GetGemFejl();
}

// The screen's callbacks are optional; without one, the output runs with no note shown.
void VisNote(const LoenVisningSkaerm& skaerm, const char* tekst)
{
    if (skaerm.visNote)
        skaerm.visNote(tekst);
}

void LukNote(const LoenVisningSkaerm& skaerm, int milliseconds)
{
    if (skaerm.lukNote)
        skaerm.lukNote(milliseconds);
}

} // namespace

CLoenVisningUdskrift::CLoenVisningUdskrift(CLoenDatabase* database, const CSettings& settings,
                                           const CLandeListe* lande, std::string seNr)
    : m_database(database), m_settings(settings), m_seNr(std::move(seNr)),
      m_medarbejdere(database), m_extra(database), m_settingsExtra(database),
      m_tabeller(database), m_job(database, lande)
{
}

CLoenVisningUdskrift::~CLoenVisningUdskrift() = default;

// Returns null when the company cannot be read, otherwise a pointer into this object that callers
// must not keep beyond its life.
const LoensedelKilder* CLoenVisningUdskrift::Kilder()
{
    // The company is read for every output, so that a changed logo or address shows.
    if (!CVirksomhedsdataTabel(m_database).ReadBySeNr(m_seNr, &m_firma))
        return nullptr;
    // Built on the first successful call and reused afterwards. The company data still stays
    // current because firma points at m_firma, which the read above refills in place; the print
    // and PDF settings stay as they were at that first call.
    if (!m_kilder)
    {
        LoensedelKilder& k = m_kilder.emplace();
        k.settings = &m_settings;
        k.firmaSettings = m_settings.FindFirma(m_seNr);
        k.firma = &m_firma;
        k.tabeller = &m_tabeller;
        k.seNr = m_seNr;
        k.print = MakeUdskriftSettings(m_settings);
        k.pdf = MakePdfSettings(m_settingsExtra);
    }
    return &*m_kilder;
}

void CLoenVisningUdskrift::Tegn(IUdskriftDevice& dc, bool printing, int& page, int toOutput,
                                const CMedarbejderData& m, const CMedarbejdereExtraData& x)
{
    const LoensedelKilder* kilder = Kilder();
    if (kilder == nullptr)
        return;
    // Only a positive result is taken over as the page number; after any other the caller's page
    // is unchanged.
    const int result = m_job.DrawLoensedel(&dc, printing, page, toOutput, m, &x, *kilder, "");
    if (result > 0)
        page = result;
}

// Fills the list TegnFlere works from, in the chosen order. The first employee whose current row
// cannot be read ends the list, the same cut-off the view uses for several employees.
void CLoenVisningUdskrift::ByggUdskriftsliste(const std::vector<std::string>& valgte)
{
    m_udskriftsliste.clear();
    for (const std::string& cpr : valgte)
    {
        CMedarbejderData m;
        if (!m_medarbejdere.ReadCurrent(m_seNr, cpr, m))
            break;
        // A zero date means the period has no end date; such an employee is passed over and the
        // loop goes on.
        if (m.slutdato.GetOleDate() != 0)
            m_udskriftsliste.push_back(cpr);
    }
}

// With toOutput -1 this counts: it runs through the whole list, records where each payslip starts
// and leaves the last page number in page. With a page number it draws the one payslip holding
// that page. The count must come first after each new list, since without start pages nothing is
// drawn.
void CLoenVisningUdskrift::TegnFlere(IUdskriftDevice& dc, bool printing, int& page,
                                     int toOutput)
{
    const LoensedelKilder* kilder = Kilder();
    if (kilder == nullptr)
        return;
    CMedarbejderData m;
    CMedarbejdereExtraData x;
    // Each payslip is drawn with the employee's own extra row (the holiday-pay payer among
    // others); one not found gives the defaults of the pay row.
    const auto laes = [&](const std::string& cpr) {
        // m and x are reused for each employee, so both must be filled again before each drawing.
        if (!m_medarbejdere.ReadCurrent(m_seNr, cpr, m))
            return false;
        if (!m_extra.ReadCurrent(m_seNr, cpr, x))
        {
            x = CMedarbejdereExtraData();
            x.SetFromMedarbejder(m);
        }
        return true;
    };
    if (toOutput == -1)
    {
        m_startSider.clear();
        page = 1;
        for (const std::string& cpr : m_udskriftsliste)
        {
            // Recorded before the read, so start pages and print list keep the same index even
            // when the read fails and ends the count.
            m_startSider.push_back(page);
            if (!laes(cpr))
                break;
            const int result = m_job.DrawLoensedel(&dc, printing, page, -1, m, &x, *kilder, "");
            if (result > 0)
                page = result;
            ++page; // every employee begins on a new page
        }
        // page stands one past the last page here. If two payslips end on pages 2 and 3, the
        // starts are 1 and 3, page reaches 4 and becomes 3. An empty list gives 1, not 0.
        page = std::max(1, page - 1);
        return;
    }
    // The last employee whose payslip starts at or before the page.
    std::size_t i = 0;
    // With starts 1, 3 and 4 and toOutput 3, the loop stops at i = 2, so the employee is at index
    // 1 and his payslip starts on page 3.
    while (i < m_startSider.size() && m_startSider[i] <= toOutput)
        ++i;
    // i is 0 when nothing has been counted or the page lies before the first start. The upper
    // check covers a list rebuilt shorter than the one counted.
    if (i == 0 || i > m_udskriftsliste.size())
        return;
    // Drawing starts from the payslip's own first page, so that the pages up to toOutput are
    // numbered as in the count.
    page = m_startSider[i - 1];
    if (laes(m_udskriftsliste[i - 1]))
        m_job.DrawLoensedel(&dc, printing, page, toOutput, m, &x, *kilder, "");
}

bool CLoenVisningUdskrift::MarkPrinted(const CMedarbejderData& m,
                                       const std::optional<platform::db::VistRaekke>& raekke,
                                       platform::db::VistRaekke& markeret)
{
    return CLoensedelKoersel::Udlever(m_database, m_seNr, m, raekke,
                                      "Lønsedlen for " + numre::FormatCprNr(m.cpr_nr) + "  "
                                          + m.navn + " kunne ikke markeres som udleveret.",
                                      &markeret);
}

// Asks only when the newest record has a password and it differs from the one of the period shown;
// only Yes picks the newest. The result can be empty, which callers must check before drawing.
std::string CLoenVisningUdskrift::Kodeord(const CMedarbejdereExtraData& x,
                                          const CMedarbejdereExtraData& nyeste,
                                          const char* caption)
{
    if (nyeste.mailKodeord.empty() || nyeste.mailKodeord == x.mailKodeord)
        return x.mailKodeord;
    const ui::Answer a = ui::Message("Kodeordet er ændret i senere lønperioder. Skal det nyeste "
                                     "kodeord benyttes til at beskytte PDF'en med?",
                                     ui::Buttons::YesNoCancel, ui::Icon::Question, caption);
    return a == ui::Answer::Yes ? nyeste.mailKodeord : x.mailKodeord;
}

// Draws to the path already set in the job, with no device. An empty kodeord is what callers pass
// for an unprotected file. An unreadable company is reported as kIkkeGemt, so callers treat it
// like a failed save.
int CLoenVisningUdskrift::TegnPdf(const CMedarbejderData& m, const CMedarbejdereExtraData& x,
                                  const std::string& kodeord)
{
    const LoensedelKilder* kilder = Kilder();
    if (kilder == nullptr)
        return CLoensedelUdskrift::kIkkeGemt;
    int page = 1;
    return m_job.DrawLoensedel(nullptr, true, page, 1, m, &x, *kilder, kodeord);
}

bool CLoenVisningUdskrift::GemSomPdf(const CMedarbejderData& m, const CMedarbejdereExtraData& x,
                                     const LoenVisningSkaerm& skaerm)
{
    CFirmaData firma;
    // Checked up front, so that an unreadable company stops the save before the user is asked
    // anything.
    if (!CVirksomhedsdataTabel(m_database).ReadBySeNr(m_seNr, &firma))
        return false;
    const platform::db::CDaoDatabase& database = m_database->GetDatabase();
    // The getters return plain strings, so a failed read cannot be told from an unset folder by
    // the value; the failure count before and after shows the difference.
    const unsigned long fejlFoer = database.FailureCount();
    const std::string almindelig = m_settingsExtra.GetPdfPath();
    const std::string beskyttet = m_settingsExtra.GetPdfPathProtect();
    // A folder setting that could not be read is not a missing one: no file is asked for.
    if (database.FailureCount() != fejlFoer)
    {
        laesefejl::Meld(database, m_settingsExtra.GetTableName());
        return false;
    }
    // The newest password; a failed read has been told by the table.
    CMedarbejdereExtraData nyeste;
    if (!loensedel::LaesExtra(m_extra, m_seNr, m.cpr_nr, nullptr, nyeste))
        return false;
    // One configured folder is enough to skip the file dialog.
    if (almindelig.empty() && beskyttet.empty())
        return GemValgtFil(m, x, nyeste, skaerm);
    return GemIMapper(almindelig, beskyttet, m, x, nyeste, skaerm);
}

bool CLoenVisningUdskrift::GemValgtFil(const CMedarbejderData& m,
                                       const CMedarbejdereExtraData& x,
                                       const CMedarbejdereExtraData& nyeste,
                                       const LoenVisningSkaerm& skaerm)
{
    bool beskyt = false;
    // Format 4 in either record is enough to offer protection, as the newest record may have
    // changed since the period shown.
    if (nyeste.mailFormat == 4 || x.mailFormat == 4)
    {
        const ui::Answer a = ui::Message("Gem PDF med kodeordsbeskyttelse?",
                                         ui::Buttons::YesNoCancel, ui::Icon::Question,
                                         "Gem som PDF");
        if (a == ui::Answer::Cancel)
            return false;
        beskyt = a == ui::Answer::Yes;
    }
    // A screen without a file chooser counts as a cancelled choice.
    const std::optional<std::string> path =
        skaerm.vaelgPdfFil ? skaerm.vaelgPdfFil() : std::nullopt;
    if (!path)
        return false;
    VisNote(skaerm, "Gemmer...");
    m_job.SetPdfPath(*path);
    std::string kodeord;
    if (beskyt)
    {
        kodeord = Kodeord(x, nyeste, "Gem som PDF");
        // Drawing with an empty password would take the unprotected route although the user asked
        // for protection, so the save stops here.
        if (kodeord.empty())
        {
            LukNote(skaerm, 0);
            ui::Message("Der mangler et kodeord. Det kan sættes under Stamdata-fanebladet.",
                        ui::Buttons::Ok, ui::Icon::Error, "Fejl");
            return false;
        }
    }
    const int result = TegnPdf(m, x, kodeord);
    if (result == CLoensedelUdskrift::kIkkeGemt)
        Fejl(m_job.GetGemFejl().empty() ? "Lønafregningen kan ikke gemmes under navnet %s"
                                        : "Lønafregningen kan ikke gemmes under navnet %s.",
             *path, m_job.GetGemFejl());
    LukNote(skaerm, 300);
    return result > 0;
}

// Handles the plain and the protected folder in turn. Both use the job's single path, so each byg
// must be followed by its own tegn before the next one.
bool CLoenVisningUdskrift::GemIMapper(const std::string& almindelig, const std::string& beskyttet,
                                      const CMedarbejderData& m,
                                      const CMedarbejdereExtraData& x,
                                      const CMedarbejdereExtraData& nyeste,
                                      const LoenVisningSkaerm& skaerm)
{
    VisNote(skaerm, "Gemmer...");
    int gemt = 0;
    int fejl = 0;
    const auto byg = [&](const std::string& folder) {
        if (m_job.BuildPdfPath(folder, m))
            return true;
        if (!m_job.GetPdfFejl().empty())
            ui::Message(m_job.GetPdfFejl(), ui::Buttons::Ok, ui::Icon::Error, "Fejl");
        else
            Fejl("PDF-filen %s kan ikke dannes. Er drevet og stien tilgængelig?",
                 m_job.GetPdfPath());
        ++fejl;
        return false;
    };
    const auto tegn = [&](const std::string& kodeord) {
        const int result = TegnPdf(m, x, kodeord);
        if (result == CLoensedelUdskrift::kIkkeGemt)
            Fejl("PDF-filen %s kan ikke gemmes.", m_job.GetPdfPath(),
                 GemRaad(m_job, "Er drevet og stien tilgængelig?"));
        ++(result > 0 ? gemt : fejl);
    };
    if (!almindelig.empty() && byg(almindelig))
        tegn("");
    const bool kodeordsformat = x.mailFormat == 4 || nyeste.mailFormat == 4;
    if (!beskyttet.empty() && kodeordsformat && byg(beskyttet))
    {
        const std::string kodeord = Kodeord(x, nyeste, "Gem som PDF");
        // A missing password is not counted as an error. It is told only when there is no plain
        // folder; otherwise the plain file alone decides the result.
        if (!kodeord.empty())
            tegn(kodeord);
        else if (almindelig.empty())
            ui::Message(kIngenKodeordMapper);
    }
    else if (!beskyttet.empty() && !kodeordsformat && almindelig.empty())
        ui::Message(kIngenKodeordMapper);
    LukNote(skaerm, 300);
    // A plain file saved and an unavailable protected folder gives gemt 1 and fejl 1, so false. A
    // plain file saved and no password gives 1 and 0, so true.
    return gemt > 0 && fejl == 0;
}

bool CLoenVisningUdskrift::Mail(const CMedarbejderData& m, const CMedarbejdereExtraData& x,
                                const MailFunktion& send, const LoenVisningSkaerm& skaerm)
{
    // A record without a start date is turned down without a message.
    if (m.startdato.GetOleDate() == 0)
        return false;
    // The newest format and password; a failed read has been told by the table.
    CMedarbejdereExtraData nyeste;
    if (!loensedel::LaesExtra(m_extra, m_seNr, m.cpr_nr, nullptr, nyeste))
        return false;
    std::string kodeord;
    // Only the newest format decides here, unlike when saving, where the period's own format also
    // counts. For other formats kodeord stays empty.
    if (nyeste.mailFormat == 4)
    {
        kodeord = Kodeord(x, nyeste, "Mail lønafregning");
        if (kodeord.empty())
        {
            ui::Message("Mailen kan ikke sendes, da medarbejderen ikke har noget kodeord. Det "
                        "sættes under Stamdata-fanebladet");
            return false;
        }
    }
    VisNote(skaerm, "Sender mail...");
    const int result = send(m_seNr, m.cpr_nr, m.slutdato, kodeord);
    LukNote(skaerm, 300);
    if (result == CMailLoensedler::kIngenAdresse)
        ui::Message("Der er ikke angivet en e-mailadresse for den valgte medarbejder!",
                    ui::Buttons::Ok, ui::Icon::Error, "Fejl");
    // A mail handed over counts as success just like one sent. Of the other results, only a
    // missing address is told here.
    return result == CMailLoensedler::kSendt || result == CMailLoensedler::kOverdraget;
}
