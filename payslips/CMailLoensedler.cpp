/*
 * Takes one payslip from the database to the employee's mail. SendLoensedel settles format and
 * address from the current row, switches to the closed row when an earlier period is asked for,
 * and lets Render draw the payslip into a temporary file. That path then goes to the SMTP client
 * or to HandOver. The file is deleted when the attempt ends, except that an attachment given to
 * the mail program stays until a later constructor call clears it. The database's failure count is
 * compared along the way, so that a missing row is told apart from a failed read.
 */
#include "payslips/CMailLoensedler.h"

#include "data/CSettings.h"
#include "companies/CFirmaData.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereExtraData.h"
#include "data/Datoer.h"
#include "data/Laesefejl.h"
#include "data/Numre.h"
#include "platform/CUniqueFd.h"
#include "platform/FileIo.h"
#include "platform/MessageHook.h"
#include "platform/ProgramFolder.h"
#include "platform/Text.h"
#include "platform/db/CDaoDatabase.h"
#include "platform/shell/Shell.h"
#include "print/CPdfIndstillinger.h"
#include "print/CUdskriftIndstilling.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
namespace text = platform::text;
namespace ui = platform::ui;
using platform::CDateTime;

namespace
{

constexpr const char* kFilFejl =
    "Afsendelse af mail mislykkedes! En fil kunne ikke dannes i Mirvandtal-mappen. Check evt. "
    "om der er skriverettigheder til den mappe, Mirvandtal er placeret i.";

void ShowError(const std::string& message)
{
    ui::Message(message, ui::Buttons::Ok, ui::Icon::Error, "Fejl");
}

// Expects the result of MailFormat, 1 to 4: both PDF formats, 3 and 4, fall through to ".pdf".
const char* Extension(int format)
{
    return format == 1 ? ".txt" : format == 2 ? ".html" : ".pdf";
}

/// A new empty file of the private folder with a unique name; "" when none can be made.
std::string MakeTempFile(const std::string& stem, const char* extension)
{
    const fs::path folder = CMailLoensedler::TempFolder();
    if (folder.empty())
        return {};
    // mkstemps overwrites the six X's in this string with the characters it chose, so the pattern
    // becomes the real path. It needs the length of the suffix to find them: 4 for ".txt", 5 for
    // ".html".
    std::string pattern = (folder / (stem + "XXXXXX" + extension)).string();
    const platform::file::CUniqueFd fd(
        ::mkstemps(pattern.data(), static_cast<int>(std::string(extension).size())));
    if (!fd.IsOpen())
        return {};
    return pattern;
}

/// Files the mail program was given stay until it has read them; a day is plenty.
void RemoveOldHandedOver()
{
    // With an error code the iterator of a missing folder equals the end iterator, so the loop
    // does not run before the first mail has created the folder.
    std::error_code ec;
    const fs::path folder = platform::ProgramFolder() / "mailtmp";
    const auto limit = fs::file_time_type::clock::now() - std::chrono::hours(24);
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.last_write_time(ec) < limit)
            fs::remove(entry.path(), ec);
}

} // namespace

// The settings are kept by reference and the database and country list as pointers, so all three
// must outlive this object. Old attachments are cleared here, once for each mailer and before it
// writes files of its own.
CMailLoensedler::CMailLoensedler(CLoenDatabase* database, const CSettings& settings,
                                 const CLandeListe* lande)
    : m_database(database), m_settings(settings), m_lande(lande), m_medarbejdere(database),
      m_extra(database), m_firmaer(database), m_smtpSettings(database),
      m_settingsExtra(database), m_tabeller(database), m_pdfJob(database, lande)
{
    RemoveOldHandedOver();
}

CMailLoensedler::~CMailLoensedler() = default;

fs::path CMailLoensedler::TempFolder()
{
    const fs::path folder = platform::ProgramFolder() / "mailtmp";
    std::error_code ec;
    // An existing folder is no error here, and a failed creation needs no test of its own: chmod
    // then fails on the missing path and the empty result stops MakeTempFile. The mode is set
    // again on each call, also for a folder that was already there.
    fs::create_directory(folder, ec);
    // Payslips are private: only the program's user may look into the folder.
    if (::chmod(folder.c_str(), 0700) != 0)
        return {};
    return folder;
}

// The result stays within 1 to 4, which the format tests in Render and HandOver rely on. Stored 0
// with mailrentekst set gives 1, without it 2; stored 3 stays 3; stored 7 or -1 gives 1.
int CMailLoensedler::MailFormat(int stored, bool mailrentekst)
{
    if (stored == 0)
        return mailrentekst ? 1 : 2;
    return stored >= 1 && stored <= 4 ? stored : 1;
}

bool CMailLoensedler::IsValidAddress(const std::string& address)
{
    const auto at = address.find('@');
    // Both sides of the '@' need at least one character: "@b" fails on at > 0, and "a@" has at = 1
    // and size 2, so 2 < 2 fails. "a@b" passes, as no dot is asked for.
    return at != std::string::npos && at > 0 && at + 1 < address.size()
           && address.find('@', at + 1) == std::string::npos
           && address.find_first_of(" \t\r\n<>") == std::string::npos;
}

std::string CMailLoensedler::EscapeHtml(const std::string& s)
{
    std::string out;
    // One pass over the input means the '&' of an entity just written is not escaped again: "a<b"
    // becomes "a&lt;b". Bytes of multi-byte UTF-8 letters go through the default branch unchanged.
    // HandOver undoes these four replacements, so a new entity here needs its counterpart there.
    for (const char c : s)
    {
        switch (c)
        {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string CMailLoensedler::Render(int format, const CMedarbejderData& m,
                                    const CMedarbejdereExtraData& x, const CFirmaData& firma,
                                    const std::string& kodeord)
{
    // Only the first six characters of cpr_nr go into the file name, not the full number.
    // MakeTempFile makes the name unique, so two payslips of the same employee do not collide.
    const std::string stem = "loenafr" + m.se_nr + text::Left(m.cpr_nr, 6);
    const std::string path = MakeTempFile(stem, Extension(format));
    if (path.empty())
    {
        ShowError(kFilFejl);
        return {};
    }
    // The sources hold pointers to members and to the caller's firma, so k is valid only during
    // this call.
    LoensedelKilder k;
    k.settings = &m_settings;
    k.firmaSettings = m_settings.FindFirma(m.se_nr);
    k.firma = &firma;
    k.tabeller = &m_tabeller;
    k.seNr = m.se_nr;
    k.tekstBredde = 72;
    k.print = MakeUdskriftSettings(m_settings);
    k.pdf = MakePdfSettings(m_settingsExtra);
    int page = 1;
    int result = 0;
    if (format >= 3)
    {
        // The PDF job is a member reused for each payslip, so its target path must be set before
        // every drawing.
        m_pdfJob.SetPdfPath(path);
        result = m_pdfJob.DrawLoensedel(nullptr, true, page, 1, m, &x, k, kodeord);
    }
    else
    {
        // Text and HTML share one drawing: the job writes plain lines into a string stream, and
        // HTML is those lines escaped between a fixed start and end.
        CLoensedelUdskrift job(m_database, m_lande);
        std::ostringstream body;
        job.SetTekstFil(&body);
        result = job.DrawLoensedel(nullptr, false, page, 1, m, &x, k, "");
        std::string content = body.str();
        if (format == 2)
            content = std::string(CSmtpKlient::kHtmlStart) + EscapeHtml(content)
                      + CSmtpKlient::kHtmlSlut;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << content;
        // Closing flushes the buffer, so the stream is tested afterwards; a full disk may show up
        // only at this point.
        out.close();
        if (!out)
            result = CLoensedelUdskrift::kIkkeGemt;
    }
    // A failed drawing leaves an empty or partial file, which is removed so that the caller gets
    // either a finished file or an empty path.
    if (result < 0)
    {
        std::error_code ec;
        fs::remove(path, ec);
        // What could not be read has been told by the job, or is kept by the run.
        if (result == CLoensedelUdskrift::kIkkeGemt)
            ShowError(format >= 3 && !m_pdfJob.GetGemFejl().empty()
                          ? "Afsendelse af mail mislykkedes! " + m_pdfJob.GetGemFejl()
                          : std::string(kFilFejl));
        return {};
    }
    return path;
}

int CMailLoensedler::SendLoensedel(const std::string& seNr, const std::string& cprNr,
                                   const CDateTime& slutdato, const std::string& kodeord)
{
    // Nothing is sent from rows read in part: every engine failure meanwhile is counted.
    const platform::db::CDaoDatabase& database = m_database->GetDatabase();
    // The counter is compared, not reset, so earlier failures on the same database do not count
    // against this payslip. If it stood at 3 on entry, any other value later means that something
    // failed during this call.
    const unsigned long fejlFoer = database.FailureCount();
    const auto fejlet = [&] { return database.FailureCount() != fejlFoer; };
    CMedarbejderData m;
    CMedarbejdereExtraData x;
    // Without a current row there is no address to send to.
    if (!m_medarbejdere.ReadCurrent(seNr, cprNr, m))
        return fejlet() ? kIkkeLaest : kIngenAdresse;
    if (!loensedel::LaesExtra(m_extra, seNr, cprNr, nullptr, x))
        return kIkkeLaest;
    // Format and address are fixed before m and x may be replaced by the rows of a closed period,
    // so an old payslip goes to the employee's present address in the present format.
    const int format = MailFormat(x.mailFormat, m.mailrentekst);
    const std::string address = m.mailadr;
    if (address.empty())
        return kIngenAdresse;
    if (!IsValidAddress(address))
    {
        ShowError(text::Format("E-mailadressen \"%s\" for %s er ikke gyldig. Mailen er ikke "
                               "afsendt.",
                               address.c_str(), m.navn.c_str()));
        return kFejl;
    }
    // When the current row ends on the requested date it is already the right one, and the second
    // read is skipped.
    if (!(m.slutdato == slutdato))
    {
        // A closed period: its own row, and its own extra row when it has one.
        if (!m_medarbejdere.ReadBySql(
                m_medarbejdere.TableSql(
                    "select * from %s where cpr_nr = ? and se_nr = ? and slutdato = ?"),
                {cprNr, seNr, slutdato}, m))
        {
            if (fejlet())
                return kIkkeLaest;
            ShowError(text::Format("Lønafregningen for %s for perioden, der slutter %s, findes "
                                   "ikke. Mailen er ikke afsendt.",
                                   m.navn.c_str(), slutdato.Format("%d-%m-%Y").c_str()));
            return kFejl;
        }
        if (!loensedel::LaesExtra(m_extra, seNr, cprNr, &slutdato, x))
            return kIkkeLaest;
    }

    CFirmaData firma;
    if (!m_firmaer.ReadBySeNr(seNr, &firma))
        return fejlet() ? kIkkeLaest : kFejl;
    const std::string path = Render(format, m, x, firma, kodeord);
    // Render has already shown its message or left the cause with the database. The counter
    // decides which code the caller sees, and a read failure takes precedence.
    if (path.empty())
        return fejlet() ? kIkkeLaest : kFejl;

    const std::string subject =
        text::Format("%s: Løn for %s - %s. Til disposition %s. %s", firma.navn.c_str(),
                     m.startdato.Format("%#d/%#m").c_str(), m.slutdato.Format("%#d/%#m").c_str(),
                     m.dispdato.Format("%#d/%#m").c_str(), m.navn.c_str());
    // The period text goes into the mail body on both routes, while the subject above has shorter
    // dates without the year.
    const std::string periode =
        text::Format("%s - %s med udbetaling %s %s", m.startdato.Format("%#d/%#m %Y").c_str(),
                     m.slutdato.Format("%#d/%#m %Y").c_str(),
                     datoer::GetUgedagNavn(m.dispdato).c_str(),
                     m.dispdato.Format("%#d/%#m %Y").c_str());
    const std::string datoTekst = m.dispdato.Format("%#d-%#m-%Y");

    CMailData smtp;
    const bool smtpFindes = m_smtpSettings.Load(smtp);
    // Settings that could not be read are not the absence of a server: nothing is handed
    // to the mail program in its place.
    if (fejlet())
    {
        std::error_code ec;
        fs::remove(path, ec);
        laesefejl::Meld(database, m_smtpSettings.GetTableName());
        return kIkkeLaest;
    }
    // From here HandOver owns the temporary file and decides when it is deleted.
    if (!smtpFindes || !smtp.bruges)
        return HandOver(format, address, subject, periode, path, m);

    std::string fejl;
    // SendMail has finished with the file when it returns, so it is deleted whether or not the
    // mail was sent.
    const bool sent = m_smtp.SendMail(smtp, address, subject, m.navn, firma.navn, format, path,
                                      periode, datoTekst, fejl);
    std::error_code ec;
    fs::remove(path, ec);
    if (sent)
        return kSendt;
    ShowError(text::Format("Fejl ved afsendelse af mail til: %s  %s\n%s",
                           numre::FormatCprNr(m.cpr_nr).c_str(), m.navn.c_str(),
                           fejl.c_str()));
    return kFejl;
}

int CMailLoensedler::HandOver(int format, const std::string& address,
                              const std::string& subject, const std::string& periode,
                              const std::string& path, const CMedarbejderData& m)
{
    std::string body;
    // Formats 1 and 2 read the payslip back from the file Render wrote, so body and attachment
    // have the same content.
    if (format <= 2)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        body = content.str();
        if (format == 2)
        {
            // The mail program gets the plain lines as body and the HTML file attached.
            body = body.substr(std::string(CSmtpKlient::kHtmlStart).size());
            // Both cuts go by length alone and fit only because Render put exactly these two
            // constants around the text.
            body.resize(body.size() - std::string(CSmtpKlient::kHtmlSlut).size());
            // "&amp;" must come last. Payslip text "&lt;" was stored as "&amp;lt;"; decoding
            // "&amp;" first would make it "&lt;" and then wrongly "<".
            for (const auto& [entity, c] : {std::pair{"&lt;", "<"}, std::pair{"&gt;", ">"},
                                            std::pair{"&quot;", "\""}, std::pair{"&amp;", "&"}})
            {
                for (std::size_t pos = 0; (pos = body.find(entity, pos)) != std::string::npos;)
                {
                    body.replace(pos, std::string(entity).size(), c);
                    // Stepping past the inserted character keeps it from joining the text after it
                    // into a new match: "&amp;amp;" ends as "&amp;", not "&".
                    pos += std::string(c).size();
                }
            }
        }
    }
    else
    {
        body = text::Format("Lønafregning for perioden %s er vedhæftet som PDF.\r\n",
                            periode.c_str());
        if (format == 4)
            body += "PDF'en er beskyttet med et kodeord, som er angivet af din arbejdsgiver.\r\n";
        body += std::string("Lønafregningen kan læses med Adobe Reader. Adobe Reader er gratis "
                            "og kan downloades her: ")
                + CSmtpKlient::kAdobeReaderAdresse + "\r\n";
    }
    // Each value is its own argument, so spaces and line breaks in subject and body need no
    // quoting. The address is added last, after the optional attachment.
    std::vector<std::string> argv = {"--utf8", "--subject", subject, "--body", body};
    if (format >= 2)
    {
        argv.push_back("--attach");
        argv.push_back(path);
    }
    argv.push_back(address);
    const int rc = platform::shell::Email(argv);
    std::error_code ec;
    // A text body is in the arguments already; an attachment must wait for the program.
    if (format == 1 || rc != 0)
        fs::remove(path, ec);
    // A zero result only means that the program took the mail over, hence kOverdraget and not
    // kSendt.
    if (rc != 0)
    {
        ShowError(text::Format("Mailen til %s kunne ikke gives videre til mailprogrammet.",
                               m.navn.c_str()));
        return kFejl;
    }
    return kOverdraget;
}
