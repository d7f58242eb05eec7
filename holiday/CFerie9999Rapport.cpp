/*
 * Builds and prints a report of holiday pay from September 2019 to August 2020, with a chosen
 * month and the whole period side by side for each employee. Collect reads the company's pay rows,
 * sums them per CPR number and keeps the lines and the month in members. Draw prints what the
 * latest Collect left there, so Collect must run first. Maaneder, MaanedIndex and Collect share
 * one numbering of the months, where 0 is September 2019 and 11 is August 2020.
 */
#include "holiday/CFerie9999Rapport.h"

#include "data/Laesefejl.h"

#include "print/CUdskrift.h"

#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereExtraData.h"
#include "data/CMedarbejdereExtraTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "data/Datoer.h"
#include "data/Numre.h"

#include "platform/MessageHook.h"
#include "platform/Clock.h"
#include "platform/Text.h"
#include "platform/db/CDaoDatabase.h"
#include "platform/db/CDaoException.h"

#include <algorithm>
#include <set>

using platform::CDateTime;
using platform::text::Format;

namespace
{
// A row belongs to the period by its end date alone: one running from 16 August to 15 September
// 2019 counts in full.
constexpr const char* kSelect =
    "select * from %s where se_nr=? and afloen_form=0 and ((YEAR(slutdato)=2019 and "
    "MONTH(slutdato)>=9) OR (YEAR(slutdato)=2020 and MONTH(slutdato)<=8)) order by cpr_nr";
} // namespace

// settings is kept by reference and must outlive the report.
CFerie9999Rapport::CFerie9999Rapport(CLoenDatabase* database, const CSettings& settings)
    : m_medarbejdere(std::make_unique<CMedarbejdereTabel>(database)),
      m_extra(std::make_unique<CMedarbejdereExtraTabel>(database)), m_settings(settings),
      m_vaerktoej(database)
{
}

// Defined here because the header only forward-declares the table classes, and unique_ptr needs
// the complete types to delete them.
CFerie9999Rapport::~CFerie9999Rapport() = default;

std::vector<std::string> CFerie9999Rapport::Maaneder()
{
    std::vector<std::string> maaneder;
    for (int i = 0; i < 12; ++i)
    {
        // Index 0 gives 8 % 12 + 1 = 9, index 4 gives 12 % 12 + 1 = 1, the first month of 2020,
        // and index 11 gives 19 % 12 + 1 = 8.
        const int month = (i + 8) % 12 + 1;
        const int year = i < 4 ? 2019 : 2020;
        maaneder.push_back(Format("%.2d  %d  (%s)", month, year,
                                  datoer::GetMaanedNavn(month - 1).c_str()));
    }
    return maaneder;
}

int CFerie9999Rapport::MaanedIndex(const CDateTime& date)
{
    // 24237 is 12 * 2019 + 9, so September 2019 gives 0 and August 2020 gives 8 + 24240 - 24237 =
    // 11. Earlier dates end at 0 and later ones at 11.
    return std::clamp(date.GetMonth() + 12 * date.GetYear() - 24237, 0, 11);
}

void CFerie9999Rapport::Collect(const std::string& seNr, int index)
{
    m_linjer.clear();
    if (index < 0)
        index = 0;
    // The same arithmetic as in Maaneder, so that the entry picked and the month summed agree; the
    // two must be changed together.
    m_maaned = (index + 8) % 12 + 1;
    m_aar = index < 4 ? 2019 : 2020;
    CMedarbejdereTabel& tabel = *m_medarbejdere;
    const platform::db::CDaoDatabase& database = tabel.GetLoenDatabase()->GetDatabase();
    // An employee with a pay row whose extra row or lines could not be read is left out
    // whole, and named with the cause once, after the report was collected.
    laesefejl::CKoersel koersel(database);
    // Once an employee is in this set, the later rows are skipped, and a line already built from
    // earlier rows is removed after the loop.
    std::set<std::string> udeladte;
    const Laeseudfald udfald = tabel.Laes(tabel.TableSql(kSelect), {seNr}).ForHver([&](CTabelRecordset&) {
        CMedarbejderData m;
        tabel.ReadRow(m, nullptr);
        if (udeladte.contains(m.cpr_nr))
            return;
        koersel.NaesteMedarbejder();
        // A period without its extra row counts no paid holiday days.
        CMedarbejdereExtraData extra;
        if (!m_extra->ReadBySlutdato(seNr, m.cpr_nr, m.slutdato, extra))
            extra = CMedarbejdereExtraData();
        bool linjerLaest = true;
        const double h = m_vaerktoej.GetFeriepenge2019_20(m, extra, m_settings, &linjerLaest);
        // A missing extra row is accepted above, but a failed read is not; this test, made after
        // both reads, separates the two before anything is added to a line.
        if (!linjerLaest || koersel.Fejlet())
        {
            udeladte.insert(m.cpr_nr);
            koersel.IkkeGjort(numre::FormatCprNr(m.cpr_nr) + "  " + m.navn);
            return;
        }
        auto linje = std::find_if(m_linjer.begin(), m_linjer.end(),
                                  [&](const auto& l) { return l.cpr_nr == m.cpr_nr; });
        if (linje == m_linjer.end())
        {
            // Number and name come from the employee's first row read; later rows only add to the
            // amounts. The query's sorting puts the lines in CPR order.
            m_linjer.push_back({m.medarbnr, m.cpr_nr, m.navn, 0.0, 0.0});
            linje = m_linjer.end() - 1;
        }
        // With May 2020 chosen, a row of 1.000 ending in April and one of 1.000 ending in May give
        // 1.000 for the month and 2.000 for the year.
        if (m.slutdato.GetYear() == m_aar && m.slutdato.GetMonth() == m_maaned)
            linje->maaned += h;
        linje->aar += h;
    });
    // Without this, an employee whose third row failed would be printed with the sum of the first
    // two as if it were the whole year.
    std::erase_if(m_linjer, [&](const CFerie9999Linje& l) { return udeladte.contains(l.cpr_nr); });
    // The report shows the rows read, said to be short.
    if (udfald == Laeseudfald::Laesefejl || !udeladte.empty())
        platform::ui::Warning(laesefejl::KoerselTekst(CMedarbejdereTabel::kLaesefejlUfuldstaendig,
                                                      koersel, database,
                                                      "Ikke medtaget på grund af en fejl"));
}

void CFerie9999Rapport::Draw(CUdskrift& w, int& page, int toOutput)
{
    const int pw = w.GetPrintableWidth();
    w.PrintLine(Format("Bruttoferiepenge for fortsættende funktionærer 2019/20\tUdskrevet %s",
                       platform::clock::Today().Format("%#d/%#m-%y").c_str()),
                page, toOutput);
    w.LineFeed(1.0, page);
    // Column widths are measured from sample texts. The two amount columns stand against the right
    // edge and the name gets what is left: with pw 1000 and w1 200, they start at 600 and 800.
    const int w1 = w.GetTextWidth(" 09.2019 - 08.2020");
    const int w2 = w.GetTextWidth("  1234512345");
    const int w3 = w.GetTextWidth("  11.11.11");
    const int a1 = pw - 2 * w1;
    const int a2 = pw - w1;
    w.PrintLine("CPR-nr.\t", page, toOutput, 0, w3);
    w.PrintLine("Medarb.nr.\t", page, toOutput, w3, w3 + w2);
    w.PrintLine("Navn\t", page, toOutput, w3 + w2, a1);
    w.PrintLine("Bruttoferiepenge\t", page, toOutput, a1, a2);
    w.PrintLine("Bruttoferiepenge", page, toOutput, a2);
    w.PrintLine(Format("%02d.%d\t", m_maaned, m_aar), page, toOutput, a1, a2);
    w.PrintLine("09.2019 - 08.2020", page, toOutput, a2);
    w.PrintRule(page, toOutput);
    double maaned = 0.0, aar = 0.0;
    for (const CFerie9999Linje& l : m_linjer)
    {
        w.PrintLine(numre::GetCprFoedselsdato(l.cpr_nr) + "\t", page, toOutput, 0, w3);
        w.PrintLine(l.medarbnr + "\t", page, toOutput, w3, w3 + w2);
        w.PrintLine(l.navn + "\t", page, toOutput, w3 + w2, a1);
        w.PrintLine("\t" + m_format.Format(l.maaned), page, toOutput, a1, a2);
        w.PrintLine("\t" + m_format.Format(l.aar), page, toOutput);
        maaned += l.maaned;
        aar += l.aar;
    }
    // An empty report ends after its headings, with no totals row.
    if (!m_linjer.empty())
    {
        w.PrintRule(page, toOutput);
        w.PrintLine(Format("Ialt %d medarbejdere\t", static_cast<int>(m_linjer.size())), page,
                    toOutput, 0, a2);
        w.PrintLine("\t" + m_format.Format(maaned), page, toOutput, a1, a2);
        w.PrintLine("\t" + m_format.Format(aar), page, toOutput);
    }
    w.ReleaseFonts();
}
