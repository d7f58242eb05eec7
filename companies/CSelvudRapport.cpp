/*
 * Folds the selected pay rows into one record per employee and sends these, column by column,
 * either to a print writer or into semicolon-separated text. Both ways first read the company,
 * which the column catalogue needs, and then go through Walk, which reads the database on its
 * first call and afterwards replays the employees it kept. A failed read leaves a flag behind:
 * printing goes on with what was read, while the file export stops. The flag has a meaning only
 * after a walk.
 */
#include "companies/CSelvudRapport.h"

#include "companies/CFirmaData.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "data/Numre.h"
#include "platform/Clock.h"
#include "platform/FileIo.h"
#include "platform/Text.h"

namespace text = platform::text;

namespace
{
/// A text field by RFC 4180, judged and quoted as the Windows-1252 file will hold it: a
/// quote the code page writes as an ASCII one (‟ as ") is doubled as well, and a text that
/// a spreadsheet would take for a formula there (also one written "‐" or after a combining
/// mark that has no byte of its own) gets an apostrophe first.
std::string CsvTekst(const std::string& value)
{
    // The round trip through the code page comes first, so that the test of the first character
    // and the quoting both see what the file will contain.
    const std::string fil = text::FromCp1252(text::ToCp1252(text::ControlToBlank(value)).bytes);
    const char first = fil.empty() ? '\0' : fil.front();
    const bool formel = first == '=' || first == '+' || first == '-' || first == '@';
    // The apostrophe is added before CsvField, so it becomes part of the field's text: =1+2 is
    // passed on as '=1+2.
    return text::CsvField(formel ? "'" + fil : fil);
}
} // namespace

CSelvudRapport::CSelvudRapport(CLoenDatabase* db, const CFirmaSettings* firmaSettings,
                               SelvudValg valg)
    : m_db(db), m_firmaSettings(firmaSettings), m_valg(std::move(valg))
{
}

// Must run before column values are fetched, since it hands the company to the catalogue. A
// company that cannot be read gives an empty name and the output continues.
void CSelvudRapport::ReadFirma()
{
    CVirksomhedsdataTabel tabel(m_db);
    CFirmaData firma;
    m_firmaNavn = tabel.ReadBySeNr(m_valg.seNr, &firma) ? firma.navn : std::string();
    m_katalog.SetFirma(m_firmaNavn, m_firmaSettings);
}

void CSelvudRapport::Walk(const Output& output)
{
    if (!m_read)
    {
        ReadEmployees();
        // Set also after a failed read, so later passes repeat the same partial list instead of
        // reading again and adding the employees twice.
        m_read = true;
    }
    m_antal = 0;
    for (const Medarbejder& m : m_medarbejdere)
    {
        // The catalogue holds the row count of one employee at a time, so it must be set before
        // output asks for that employee's values.
        m_katalog.SetRowCount(m.rows);
        ++m_antal;
        output(m.last, m.sum);
    }
}

// Works by change of CPR number: for rows A, A, B the first B row stores A, and the code after the
// loop stores B. Each employee's rows must therefore arrive together, or one person would be split
// into several lines. Rows with an empty CPR number never become a line, as an empty previousCpr
// also marks that nothing is pending.
void CSelvudRapport::ReadEmployees()
{
    CMedarbejdereTabel tabel(m_db);
    platform::db::Params params;
    const std::string sql = selvud::BuildStatement(m_valg, params);
    CMedarbejderData current;
    Medarbejder m;
    std::string previousCpr;
    bool passes = true;
    const Laeseudfald udfald = tabel.Laes(sql, params).ForHver([&](CTabelRecordset&) {
        tabel.ReadRow(current, nullptr);
        if (current.cpr_nr != previousCpr)
        {
            if (!previousCpr.empty() && passes)
                m_medarbejdere.push_back(m);
            // A fresh record: its dates are 0 and its sums start at 0.
            m.sum = CMedarbejderData();
            m.rows = 0;
            passes = false;
        }
        // One passing row is enough to include the employee, and then all the employee's rows
        // count in the sums, also those before and after it that fail the filter.
        if (m_valg.filter == 0)
            passes = true;
        else if (!passes)
            passes = CSelvudKatalog::PassesFilter(m_valg.filter, current);
        CSelvudKatalog::AddToSums(current, m.sum);
        m.last = current;
        ++m.rows;
        CSelvudKatalog::UpdateSumDates(current, m.sum);
        previousCpr = current.cpr_nr;
    });
    // The employees folded so far stand for a printout; an export is refused.
    if (udfald != Laeseudfald::Ok)
    {
        m_laesefejl = true;
        return;
    }
    if (!previousCpr.empty() && passes)
        m_medarbejdere.push_back(m);
}

std::vector<int> CSelvudRapport::ColumnEdges(CUdskrift& writer)
{
    const std::vector<int>& felter = m_valg.felter;
    const int printable = writer.GetPrintableWidth();
    // -1 marks a column that shares the leftover width; the second loop relies on measured widths
    // not being negative.
    std::vector<int> widths(felter.size(), -1);
    int fixed = 0;
    int shares = 0;
    for (std::size_t j = 0; j < felter.size(); ++j)
    {
        const SelvudBredde bredde = CSelvudKatalog::GetWidthClass(felter[j]);
        if (bredde == SelvudBredde::Share)
        {
            ++shares;
            continue;
        }
        widths[j] = writer.GetTextWidth(CSelvudKatalog::GetWidthSample(bredde));
        fixed += widths[j];
    }
    // With 1000 printable, 500 taken by fixed columns and three sharing columns, each gets 166.
    // The last column's edge is set to the full printable width, which takes up the 2 left over by
    // the division.
    const int share = shares > 0 ? (printable - fixed) / shares : 0;
    std::vector<int> edges(felter.size());
    int edge = 0;
    for (std::size_t j = 0; j < felter.size(); ++j)
    {
        edge += widths[j] >= 0 ? widths[j] : share;
        edges[j] = j + 1 < felter.size() ? edge : printable;
    }
    return edges;
}

bool CSelvudRapport::Udskriv(CUdskrift& writer, int& page, int toOutput)
{
    const std::vector<int>& f = m_valg.felter;
    const std::size_t n = f.size();
    if (n == 0)
    {
        return false;
    }
    ReadFirma();
    const std::string today = platform::clock::Today().Format("%#d/%#m-%y");
    writer.PrintLine(text::Format("Periode: %s\tUdskrevet %s", m_valg.periodeTekst.c_str(),
                                  today.c_str()),
                     page, toOutput, 0, -1);
    writer.PrintLine(text::Format("%s  %s", numre::FormatSeNr(m_valg.seNr).c_str(),
                                  m_firmaNavn.c_str()),
                     page, toOutput, 0, -1);
    writer.LineFeed(1.5, page);

    const std::vector<int> r = ColumnEdges(writer);
    const int printable = writer.GetPrintableWidth();
    // A column starts where the one before it ends; the first starts at 0.
    auto left = [&](std::size_t j) { return j == 0 ? 0 : r[j - 1]; };

    // Headings stand in two staggered rows: odd-numbered columns one line above.
    for (std::size_t j = 0; j < n; ++j)
    {
        writer.LineFeed(j % 2 == 0 ? -1 : 1, page);
        const std::string heading = CSelvudKatalog::GetColumnHeading(f[j]);
        if (!CSelvudKatalog::IsRightAligned(f[j]))
            writer.PrintLine(heading, page, toOutput, left(j), printable);
        else if (j > 0)
            writer.PrintLine("\t" + heading, page, toOutput, 0, r[j]);
        else if (n > 1)
            writer.PrintLine(heading + "\t", page, toOutput, 0, r[0]);
        else
            writer.PrintLine(heading, page, toOutput, 0, printable);
    }
    // Brings both cases to the line below the lower heading row: with 3 columns the last heading
    // stands on the upper row and needs 2 lines, with 2 columns it stands on the lower row and
    // needs 1.
    writer.LineFeed(static_cast<double>(n % 2) + 1, page);
    writer.PrintRule(page, toOutput);
    writer.LineFeed(0.5, page);

    std::vector<double> totals(n, 0.0);
    Walk([&](const CMedarbejderData& last, const CMedarbejderData& sum) {
        for (std::size_t j = 0; j < n; ++j)
        {
            const std::string v = m_katalog.GetColumnValue(f[j], last, sum);
            if (!CSelvudKatalog::IsRightAligned(f[j]))
            {
                writer.PrintLine(v, page, toOutput, left(j), printable);
            }
            else
            {
                writer.PrintLine("\t" + v, page, toOutput, 0, r[j]);
                // The total is built from the text just printed, parsed back, so that it agrees
                // with the figures shown on the page. It is gathered for each right-aligned
                // column, but only those the catalogue marks as totalled are printed below.
                totals[j] += m_beloebFormat.Parse(v);
            }
        }
        writer.LineFeed(1, page);
    });

    if (m_antal > 0)
    {
        writer.PrintRule(page, toOutput);
        for (std::size_t j = 0; j < n; ++j)
        {
            if (CSelvudKatalog::IsTotalled(f[j]))
                writer.PrintLine("\t" + m_beloebFormat.Format(totals[j]), page, toOutput, 0,
                                 r[j]);
        }
        writer.LineFeed(1, page);
        writer.PrintLine(text::Format("Antal medarbejdere på udskriften: %d", m_antal), page,
                         toOutput, 0, -1);
    }
    writer.ReleaseFonts();
    return true;
}

// The check for chosen fields comes first so that no empty file is saved; it also covers the only
// case in which Udskriv returns false. A failed read still gives a PDF, so the caller must ask
// HarLaesefejl whether employees are missing.
bool CSelvudRapport::GemPdf(const std::filesystem::path& path, bool portrait,
                            const UdskriftSettings& print, const PdfSettings& pdf)
{
    if (m_valg.felter.empty())
    {
        return false;
    }
    CPdfUdskrift writer(portrait ? 210 : 297, portrait ? 297 : 210, true, print, pdf);
    int page = 1;
    Udskriv(writer, page, -1);
    return writer.SaveToFile(path);
}

// The text stays UTF-8 here; EksporterCsv converts it when writing. After a failed read it holds
// only the employees folded so far.
std::string CSelvudRapport::BuildCsv()
{
    ReadFirma();
    const std::vector<int>& f = m_valg.felter;
    std::string csv;
    for (std::size_t j = 0; j < f.size(); ++j)
    {
        csv += (j > 0 ? ";" : "") + CsvTekst(CSelvudKatalog::GetColumnHeading(f[j]));
    }
    csv += "\r\n";
    Walk([&](const CMedarbejderData& last, const CMedarbejderData& sum) {
        for (std::size_t j = 0; j < f.size(); ++j)
        {
            const std::string v = m_katalog.GetColumnValue(f[j], last, sum);
            if (j > 0)
                csv += ";";
            // Amounts and counts stay bare, so that a spreadsheet reads them as numbers.
            csv += CSelvudKatalog::IsQuoted(f[j]) ? CsvTekst(v) : text::ControlToBlank(v);
        }
        csv += "\r\n";
    });
    return csv;
}

bool CSelvudRapport::EksporterCsv(const std::filesystem::path& path)
{
    const std::string csv = BuildCsv();
    // Whether the rows could be read is known only once BuildCsv has walked them, so the test must
    // follow it. Returning before the write leaves an existing file at path untouched.
    if (m_laesefejl)
        return false;
    return platform::file::WriteAllReplacing(path, text::ToCp1252(csv).bytes);
}
