/*
 * Gathers one company's holiday pay from its pay rows into one line per employee and scheme, then
 * prints the lines in two groups with a total for each. Collect has to run first: it stores
 * company, period and scheme in the members, reads the rows sorted by scheme and employee, and
 * folds each run of rows into a CFeriepengeLinje. Draw works from those members and the company
 * record, so it prints what the latest Collect left. Days come from m_vaerktoej, except for casual
 * workers without stated days, whose days are summed row by row.
 */
#include "holiday/CFeriepengeRapport.h"

#include "companies/CFirmaData.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "employees/CTFCache.h"
#include "print/CUdskrift.h"

#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "data/Numre.h"

#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "platform/db/CDaoException.h"

#include <algorithm>
#include <cmath>

using platform::text::Format;

namespace
{
// Both statements sort by feriekort and then cpr_nr, which Collect relies on to find the rows of
// one line next to each other. Dates are not part of the order, so the loop must not assume that
// the newest row comes last.
constexpr const char* kSelectAar =
    "select * from %s where se_nr = ? and Year(slutdato) = ? order by feriekort, cpr_nr";
constexpr const char* kSelectKvartal =
    "select * from %s where se_nr = ? and Year(slutdato) = ? and Month(slutdato) >= ? and "
    "Month(slutdato) <= ? order by feriekort, cpr_nr";
constexpr int kLoesarbejder = 3;

bool LoesUdenDage(const CMedarbejderData& m)
{
    return m.afloen_periode == kLoesarbejder && !m.bangivdage;
}
} // namespace

CFeriepengeRapport::CFeriepengeRapport(CLoenDatabase* database)
    : m_database(database), m_medarbejdere(std::make_unique<CMedarbejdereTabel>(database)),
      m_vaerktoej(database)
{
}

CFeriepengeRapport::~CFeriepengeRapport() = default;

bool CFeriepengeRapport::Collect(const std::string& seNr, bool egenFeriekort, int aar,
                                 int kvartal)
{
    m_seNr = seNr;
    m_egen = egenFeriekort;
    m_aar = aar;
    // With own holiday cards the whole year is reported, so the quarter passed in is ignored and 4
    // goes to the day calculation.
    m_kvartal = egenFeriekort ? 4 : kvartal;
    m_linjer.clear();
    CMedarbejdereTabel& tabel = *m_medarbejdere;
    const std::string sql = tabel.TableSql(egenFeriekort ? kSelectAar : kSelectKvartal);
    // A quarter becomes its first and last month: quarter 2 gives 3 * 2 - 2 = 4 and 3 * 2 = 6,
    // April to June.
    const platform::db::Params params =
        egenFeriekort ? platform::db::Params{seNr, aar}
                      : platform::db::Params{seNr, aar, 3 * kvartal - 2, 3 * kvartal};
    CTFCache cache(m_database, sql, params, true);
    platform::CDateTime sidste;
    const Laeseudfald udfald = tabel.Laes(sql, params).ForHver([&](CTabelRecordset&) {
        CMedarbejderData m;
        tabel.ReadRow(m, &cache);
        // A new line starts when the employee or the scheme changes, so an employee with rows
        // under both schemes gets one line in each group.
        if (m_linjer.empty() || m_linjer.back().cpr_nr != m.cpr_nr ||
            m_linjer.back().feriekort != m.feriekort)
        {
            CFeriepengeLinje linje;
            linje.cpr_nr = m.cpr_nr;
            linje.navn = m.navn;
            linje.feriekort = m.feriekort;
            if (!LoesUdenDage(m))
                linje.feriedage =
                    m_vaerktoej.GetOptjenteFeriedageKvartal(m, m_egen, m_aar, m_kvartal);
            m_linjer.push_back(linje);
            sidste = platform::CDateTime();
        }
        CFeriepengeLinje& linje = m_linjer.back();
        // Rows are not in date order, so sidste holds the newest end date seen for this line: a
        // March row read after a June row is skipped.
        if (m_egen && m_aar == 2002)
        {
            // 2002 took the holiday pay of the newest pay row, and no days by the day.
            if (m.slutdato <= sidste)
                return;
            sidste = m.slutdato;
            linje.feriepenge = m.feriepes_til_dato;
            return;
        }
        // feriepes_til_dato is a running amount, so the largest one stands for the year; adding
        // them up would count earlier periods again. Quarter rows are added instead, and a
        // glFeriepes of -1 leaves out the row's whole amount, bogf_ferie included.
        if (m_egen)
            linje.feriepenge = std::max(linje.feriepenge, m.feriepes_til_dato);
        else if (m.glFeriepes != -1.0)
            linje.feriepenge += m.bogf_ferie + m.glFeriepes;
        // A casual worker without stated days earns 0,07 day per day of each period.
        if (LoesUdenDage(m))
            linje.feriedage +=
                std::floor(m.slutdato.GetOleDate() - m.startdato.GetOleDate()) * 0.07;
    });
    if (udfald == Laeseudfald::IkkeAabnet)
        return false;
    // The report shows the rows read, said to be short.
    if (udfald == Laeseudfald::Laesefejl)
        platform::ui::Warning(CMedarbejdereTabel::kLaesefejlUfuldstaendig);

    // Done before the loop below, so that no current row is read for a dropped line. Only an exact
    // zero is dropped; a negative amount stays.
    std::erase_if(m_linjer, [](const CFeriepengeLinje& l) { return l.feriepenge == 0.0; });
    for (CFeriepengeLinje& linje : m_linjer)
    {
        // The current row decides the days unless it cannot be read or is a casual worker's
        // without stated days; then the days found in the pay rows stand.
        CMedarbejderData current;
        if (tabel.ReadCurrent(seNr, linje.cpr_nr, current) && !LoesUdenDage(current))
            linje.feriedage =
                m_vaerktoej.GetOptjenteFeriedageKvartal(current, m_egen, m_aar, m_kvartal);
    }
    return !m_linjer.empty();
}

void CFeriepengeRapport::Draw(CUdskrift& w, int& page, int toOutput)
{
    CFirmaData firma;
    if (!CVirksomhedsdataTabel(m_database).ReadBySeNr(m_seNr, &firma))
        return;
    const int pw = w.GetPrintableWidth();
    const std::string se = numre::FormatSeNr(firma.se_nr);
    const std::string title =
        m_egen ? Format("Feriekort ordning: feriepenge for %d\t%s  %s", m_aar, se.c_str(),
                        firma.navn.c_str())
               : Format("Feriepenge for %d. kvartal %d\t%s  %s", m_kvartal, m_aar, se.c_str(),
                        firma.navn.c_str());
    w.PrintLine(title, page, toOutput);
    w.PrintRule(page, toOutput);

    // FerieKonto is printed first; a group without lines gets neither heading nor total.
    for (bool gruppe : {false, true})
    {
        if (std::none_of(m_linjer.begin(), m_linjer.end(),
                         [&](const CFeriepengeLinje& l) { return l.feriekort == gruppe; }))
            continue;
        w.PrintLine(gruppe ? "Feriekort eller anden ordning:" : "FerieKonto:", page, toOutput);
        // Positions are measured back from the right edge with sample texts: t is the tab stop of
        // the birth date, and d leaves room for an amount like 123.456,55 to the right of the
        // days.
        const int t = pw - w.GetTextWidth("25 05 55-4545WWWWW25,00WWWWWW123.456,55");
        const int d = pw - w.GetTextWidth("WWWWWW123.456,55");
        w.SetTabStops({t});
        w.PrintLine("\t\tFeriedage", page, toOutput, 0, d);
        w.PrintLine("\t\tFeriepenge", page, toOutput, 0, pw);
        w.PrintLine("Navn\tFødselsdato", page, toOutput);
        w.LineFeed(1.0, page);
        double total = 0.0;
        for (const CFeriepengeLinje& l : m_linjer)
        {
            if (l.feriekort != gruppe)
                continue;
            w.PrintLine("\t\t" + m_format.Format(l.feriedage), page, toOutput, 0, d);
            w.PrintLine("\t\t" + m_format.Format(l.feriepenge), page, toOutput, 0, pw);
            w.PrintLine(Format("%s\t%s", l.navn.c_str(),
                               numre::GetCprFoedselsdato(l.cpr_nr).c_str()),
                        page, toOutput);
            total += l.feriepenge;
        }
        w.PrintSumRule(page, toOutput);
        // The tab stop at t belongs to the employee rows and is removed before the total line.
        w.SetTabStops(0, nullptr);
        w.PrintLine(Format(gruppe ? "Feriepenge ialt - feriekort eller anden ordning\t%s"
                                  : "Feriepenge ialt - FerieKonto\t%s",
                           m_format.Format(total).c_str()),
                    page, toOutput);
        w.PrintSumRule(page, toOutput);
    }
    w.ReleaseFonts();
}
