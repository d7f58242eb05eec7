/*
 * Fetches a company's employees with an employment or birth date and prints them as one of four
 * lists. Load runs the query and fills the rows; Udskriv takes those rows and prints heading,
 * column titles and one line per listed employee. The two share no state beyond the rows and the
 * list kind, so both calls need the same kind: it decides which date a row holds. Load does not
 * narrow jubilees or round birthdays; that selection happens while printing, against the current
 * year.
 */
#include "statistics/CMaerkedage.h"

#include "companies/CFirmaData.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "data/Laesefejl.h"
#include "data/Numre.h"
#include "print/CUdskrift.h"

#include "platform/Clock.h"
#include "platform/MessageHook.h"
#include "platform/Text.h"

namespace text = platform::text;
using platform::CDateTime;

namespace maerkedage
{

// The rows are emptied before reading, so nothing from an earlier call survives a false result.
// True does not promise a full list: after a read error midway the rows fetched so far are kept.
bool Load(CLoenDatabase* db, const std::string& seNr, Liste liste,
          std::vector<CMaerkeRaekke>& raekker)
{
    raekker.clear();
    const bool ansat = liste == kAnciennitet || liste == kJubilaeer;
    // Must name a column that the matching select below returns, since the row callback reads the
    // date by this name.
    const char* kolonne = ansat ? "ansatdato" : "foedsel";
    CMedarbejdereTabel tabel(db);
    // Birthdays sort by month and day, because sorting on the whole date would order the employees
    // by age.
    const std::string sql =
        ansat ? "select cpr_nr, navn, ansatdato from %s where se_nr = ? and nyeste = -1 and "
                "stoppet = 0 and ansatdato IS NOT NULL order by ansatdato"
              : "select cpr_nr, navn, foedsel from %s where se_nr = ? and nyeste = -1 and "
                "stoppet = 0 order by Month(foedsel), Day(foedsel)";
    CLaesning laes = tabel.Laes(tabel.TableSql(sql), {seNr});
    // A return inside the callback skips that one row; the reading goes on with the next.
    const Laeseudfald udfald = laes.ForHver([&](CTabelRecordset& rs) {
        const CDateTime dato(rs.GetFieldValue(kolonne).AsDouble());
        // Without an employment date there is no seniority; a birthday list keeps
        // an employee without a birth date.
        if (ansat && dato.GetOleDate() == 0.0)
            return;
        raekker.push_back({rs.GetFieldValue("cpr_nr").AsText(),
                           rs.GetFieldValue("navn").AsText(), dato});
    });
    if (udfald == Laeseudfald::IkkeAabnet)
        return false;
    // The list shows who could be read and says that more may be missing.
    if (udfald == Laeseudfald::Laesefejl)
        platform::ui::Warning(laesefejl::kMedarbejdere);
    return true;
}

// An unknown company does not stop the printout; its name is just left blank.
void Udskriv(CUdskrift& u, int& page, int toOutput, CLoenDatabase* db, const std::string& seNr,
             Liste liste, const std::vector<CMaerkeRaekke>& raekker)
{
    // Read once, so the heading, the selection and the printed years agree even if the year turns
    // during printing.
    const int iAar = platform::clock::Now().GetYear();
    CFirmaData firma;
    if (!CVirksomhedsdataTabel(db).ReadBySeNr(seNr, &firma))
        firma.navn.clear();
    u.PrintLine("SE-nr: " + numre::FormatSeNr(seNr) + "         Virksomhed: " + firma.navn,
                page, toOutput);
    u.LineFeed(1, page);
    switch (liste)
    {
    case kAnciennitet:
        u.PrintLine(text::Format("Liste over medarbejdernes anciennitet i %d", iAar), page,
                    toOutput);
        break;
    case kJubilaeer:
        u.PrintLine(text::Format("Liste over medarbejdere med jubilæum i %d", iAar), page,
                    toOutput);
        break;
    case kFoedselsdage: u.PrintLine("Liste over medarbejdernes fødselsdage", page, toOutput); break;
    case kRundeFoedselsdage:
        u.PrintLine(text::Format("Liste over medarbejdere med rund fødselsdag i %d", iAar), page,
                    toOutput);
        break;
    }
    u.LineFeed(1, page);

    const int tab1 = static_cast<int>(1.1 * u.GetTextWidth("01 01 01-1234"));
    const int w = u.GetPrintableWidth();
    // Measured back from the right edge, leaving room for the last two columns: with a printable
    // width of 2000 and texts of 300 and 150 the stop is at 1550. The blanks in the sample texts
    // add spacing.
    const auto tab2 = [&](const char* sidste, const char* tredje) {
        return w - u.GetTextWidth(sidste) - u.GetTextWidth(tredje);
    };
    // These tab stops also place the employee lines further down, so titles and lines must keep
    // the same column order.
    switch (liste)
    {
    case kAnciennitet:
        u.SetTabStops({tab1, tab2("Ansættelsesdato", "År nr.   ")});
        u.PrintLine("Fødselsdato\tNavn\tÅr nr.\tAnsættelsesdato", page, toOutput);
        break;
    case kJubilaeer:
        u.SetTabStops({tab1, tab2("Dato  ", "Jubilæum   ")});
        u.PrintLine("Fødselsdato\tNavn\tJubilæum\tDato  ", page, toOutput);
        break;
    case kFoedselsdage:
        u.SetTabStops({tab1});
        u.PrintLine("Fødselsdato\tNavn\tDato  ", page, toOutput);
        break;
    case kRundeFoedselsdage:
        u.SetTabStops({tab1, tab2("Dato  ", "År   ")});
        u.PrintLine("Fødselsdato\tNavn\tÅr\tDato  ", page, toOutput);
        break;
    }
    u.PrintRule(page, toOutput);

    // Years are differences of calendar years, whatever the month and day.
    for (const CMaerkeRaekke& r : raekker)
    {
        // Comes from the CPR number, so the seniority and jubilee lists can show a birth date
        // although their rows hold the employment date.
        const std::string foedt = numre::GetCprFoedselsdato(r.cprNr);
        const bool harDato = r.dato.GetOleDate() != 0.0;
        const int aar = r.dato.GetYear();
        const std::string dagMaaned = harDato ? r.dato.Format("%d/%m") : std::string();
        switch (liste)
        {
        // Needs no check for a missing date, as Load has already dropped such rows. Someone
        // employed in December 2024 shows 1 from January 2025.
        case kAnciennitet:
            u.PrintLine(text::Format("%s\t%s\t%d\t%s", foedt.c_str(), r.navn.c_str(), iAar - aar,
                                     r.dato.Format("%d/%m %Y").c_str()),
                        page, toOutput);
            break;
        case kJubilaeer:
            // The difference is negative for past years, but a remainder of zero is unaffected:
            // employed 2010, printed in 2025, gives -15 % 5 == 0 and shows 15.
            if ((aar - iAar) % 5 == 0)
                u.PrintLine(text::Format("%s\t%s\t%d\t%s", foedt.c_str(), r.navn.c_str(),
                                         iAar - aar, dagMaaned.c_str()),
                            page, toOutput);
            break;
        case kFoedselsdage:
            u.PrintLine(text::Format("%s\t%s\t%s", foedt.c_str(), r.navn.c_str(),
                                     dagMaaned.c_str()),
                        page, toOutput);
            break;
        case kRundeFoedselsdage:
            // Date 0 falls in 1899, so without harDato an employee lacking a birth date would be
            // listed as 130 in 2029.
            if (harDato && (aar - iAar) % 10 == 0)
                u.PrintLine(text::Format("%s\t%s\t%d\t%s", foedt.c_str(), r.navn.c_str(),
                                         iAar - aar, dagMaaned.c_str()),
                            page, toOutput);
            break;
        }
    }
    u.ReleaseFonts();
}

} // namespace maerkedage
