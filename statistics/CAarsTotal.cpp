/*
 * Produces the annual totals per employee, from the pay rows and the addition and deduction rows
 * of one company and year. LaesMedarbejdere gives the list to choose from, and the CPR numbers
 * chosen come back to Skriv, which reads and prints one block at a time. Within a block, the pay
 * rows are read oldest first, so the record left at the end is the year's newest. The year's lines
 * are then merged by Saml and printed under four headings. Skriv moves the caller's page counter
 * along as it prints and releases the fonts when it is done.
 */
#include "statistics/CAarsTotal.h"

#include "companies/CFirmaData.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CBeloebFormat.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "data/CVaerktoej.h"
#include "data/TabelRows.h"
#include "employees/CTFCache.h"
#include "employees/CTillaegFradragTabel.h"
#include "print/CUdskrift.h"

#include "platform/Text.h"
#include "platform/db/CDaoException.h"
#include "platform/db/JetSql.h"

#include <algorithm>

using platform::CDateTime;
using platform::text::Format;

namespace
{

// An OLE date of 0.0 is 30 December 1899, which here stands for a date that was not filled in.
// Skriv then prints "ej opgivet" instead of that day.
bool HarDato(const CDateTime& d)
{
    return d.IsValid() && d.GetOleDate() != 0.0;
}

// TableSql puts the table name in place of %s, and the question marks are bound in the order
// company, CPR number, year. The ascending order matters: Skriv reads all rows into one record and
// relies on the newest being read last.
constexpr const char* kRaekker =
    "select * from %s where se_nr = ? and cpr_nr = ? and Year(slutdato) = ? order by slutdato asc";

} // namespace

// Keeps the pointer without owning it, so the database must outlive this object. The company
// number is copied.
CAarsTotal::CAarsTotal(CLoenDatabase* database, const std::string& seNr)
    : m_database(database), m_seNr(seNr)
{
}

std::vector<std::pair<std::string, std::string>> CAarsTotal::LaesMedarbejdere(int aar) const
{
    std::vector<std::pair<std::string, std::string>> liste;
    CMedarbejdereTabel tabel(m_database);
    tabelrows::ReadAll(tabel,
                       tabel.TableSql("select cpr_nr, navn from %s where se_nr = ? and "
                                      "Year(slutdato) = ? order by cpr_nr, slutdato desc"),
                       {m_seNr, aar}, [&](CTabelRecordset& rs) {
                           // Rows of one CPR number come together, newest first. The first row met
                           // therefore supplies the name, and comparing with the last entry is
                           // enough to drop the older rows of the same employee.
                           const std::string cpr = rs.GetFieldValue("cpr_nr").AsText();
                           if (!liste.empty() && liste.back().first == cpr)
                               return;
                           liste.emplace_back(cpr, CVaerktoej::FormatCprNr(cpr) + "  " +
                                                       rs.GetFieldValue("navn").AsText());
                       });
    return liste;
}

std::vector<CTillaegFradragData> CAarsTotal::Saml(const std::vector<CTillaegFradragData>& linjer)
{
    std::vector<CTillaegFradragData> samlet;
    for (const CTillaegFradragData& l : linjer)
    {
        // A line belongs to an entry when the code is equal and CompareDanish finds no difference
        // between the texts. The entry keeps the text and the bKunTotal flag of the first line
        // that made it.
        auto it = std::find_if(samlet.begin(), samlet.end(), [&](const auto& s) {
            return s.kode == l.kode && platform::db::CompareDanish(s.text, l.text) == 0;
        });
        if (it == samlet.end())
        {
            samlet.push_back(l);
            // Quantity and rate carry no meaning on a total-only line, so they are cleared on the
            // copy and stay zero in the merged entry.
            if (l.bKunTotal)
                samlet.back().antal = samlet.back().sats = 0.0;
            continue;
        }
        // Quantity and rate are added when neither side is total-only, while the total is added in
        // either case. Lines of 10 at 50.00 (500.00) and 5 at 60.00 (300.00) become quantity 15,
        // rate 110.00 and total 800.00, so the merged total is not quantity times rate.
        if (!it->bKunTotal && !l.bKunTotal)
        {
            it->antal += l.antal;
            it->sats += l.sats;
        }
        it->total += l.total;
    }
    return samlet;
}

std::string CAarsTotal::LinjeTekst(const std::string& text)
{
    // Without a line break find_first_of gives npos, and substr then keeps the whole text. Tabs
    // are removed because a tab in a printed line separates its columns.
    std::string t = text.substr(0, text.find_first_of("\r\n"));
    std::erase(t, '\t');
    return t;
}

void CAarsTotal::Skriv(CUdskrift& u, int& page, int toOutput, int aar,
                       const std::vector<std::string>& cprNumre) const
{
    CFirmaData firma;
    // The company record is read just to see that the company exists; its contents are not used
    // below. The fonts are released on this way out as well.
    if (!CVirksomhedsdataTabel(m_database).ReadBySeNr(m_seNr, &firma))
    {
        u.ReleaseFonts();
        return;
    }
    CBeloebFormat fmt;
    bool foerste = true;
    for (const std::string& cpr : cprNumre)
    {
        if (!foerste)
            u.LineFeed(1.5, page);
        foerste = false;
        u.SetTabStops(0, nullptr);

        // A record of its own for each employee: a block never shows another's values.
        CMedarbejderData m;
        double dagpenge = 0.0;
        bool laest = false;
        {
            CMedarbejdereTabel tabel(m_database);
            const std::string sql = tabel.TableSql(kRaekker);
            const platform::db::Params params{m_seNr, cpr, aar};
            // The cache gets the same query and parameters as the table opened below, so both
            // cover the same rows in the same order. Keep them alike when the selection changes.
            CTFCache cache(m_database, sql, params, true);
            try
            {
                if (tabel.OpenSql(sql, params, true) != -1)
                    while (tabel.HasRows() && tabel.ReadNext(m, &cache))
                    {
                        // The daily allowance is summed over the year's rows, whereas the other
                        // figures are taken from the last row read, whose fields already hold
                        // values to date.
                        dagpenge += m.dagpenge;
                        laest = true;
                    }
            }
            catch (const platform::db::CDaoException&)
            {
            }
            // Placed after the try block, so the table is closed whether the reading ended
            // normally or with a CDaoException.
            tabel.Close();
        }
        if (!laest)
        {
            u.PrintLine(CVaerktoej::FormatCprNr(cpr) + "  ingen data", page, toOutput);
            continue;
        }
        u.PrintLine(CVaerktoej::FormatCprNr(cpr) + "  " + m.navn, page, toOutput);
        const std::string ansat = HarDato(m.ansatdato) ? m.ansatdato.Format("%d/%m %Y")
                                                       : std::string("ej opgivet");
        const std::string ophoer = HarDato(m.ophoerdato) ? m.ophoerdato.Format("%d/%m %Y")
                                                         : std::string("ej opgivet");
        u.PrintLine("Ansættelsesdato: " + ansat + "      Ophørsdato: " + ophoer, page, toOutput);
        static const char* const former[] = {"Fastlønnet med", "Timelønnet med",
                                             "Akkordlønnet med", "Fastlønnet med"};
        static const char* const perioder[] = {" månedsløn", " 14 dages løn", " ugeløn",
                                               " løsarbejde"};
        // A value outside 0 to 3 falls back to entry 0, which keeps both array lookups within
        // bounds and prints the text for a fixed monthly wage.
        const int form = m.afloen_form >= 0 && m.afloen_form <= 3 ? m.afloen_form : 0;
        const int periode = m.afloen_periode >= 0 && m.afloen_periode <= 3 ? m.afloen_periode : 0;
        u.PrintLine(std::string(former[form]) + perioder[periode], page, toOutput);

        // The balance up to the previous period plus this period's amount, less the four amounts
        // moved to taxation or pension. With 1,000 brought forward, 200 added, 300 taxed and 100
        // moved to pension, 800 is left.
        const double shSaldo = m.sh_til_dato_sidste_periode + m.sh - m.sh_ubeskat_til_beskat -
                               m.sh_til_beskat - m.sh_saldo_til_pens_beloeb -
                               m.sh_til_pens_periode;
        // Text and amount are joined with a tab when printed. The loop below recognises the free
        // phone by the opening words "Personalegode uden", so a change to that text must be made
        // in the test too.
        const std::pair<const char*, double> beloeb[] = {
            {"Bruttoindkomst (oplysningssedlens rubrik 13 + 14)",
             CVaerktoej::GetAIndkomstTilDatoExclGodtgoerelse(m) - m.mpsyg_til_dato},
            {"Fratrædelsesgodtgørelse + jubilæumsgratiale",
             m.jubigrat_til_dato + m.fratraed_godtg_til_dato},
            {"Sum af personalegoder. Fri bil + kost og logi", m.kostlogi_til_dato + m.fribil_til_dato},
            {"Personalegode uden skattetræk. Fri telefon", m.fritlf_til_dato},
            {"ATP + arbejdsgiveradministrerede pensionsordninger",
             3 * m.atp_til_dato + m.pens_til_dato + m.amp_til_dato + m.kapitalpension_til_dato},
            {"Arbejdsgiverbetalte dagpenge for 1. og 2. ledighedsdag", dagpenge},
            {"Feriepenge + SH brutto", m.feriepenge_til_dato + shSaldo},
            {"Antal arbejdstimer (brugt ved angivelse af timeløn)",
             m.timer_til_dato_sidste_periode + m.lontimer},
        };
        for (const auto& [tekst, vaerdi] : beloeb)
        {
            // The free phone only when there is one.
            if (std::string_view(tekst).starts_with("Personalegode uden") && vaerdi == 0.0)
                continue;
            u.PrintLine(std::string(tekst) + "\t" + fmt.Format(vaerdi), page, toOutput);
        }

        std::vector<CTillaegFradragData> linjer;
        {
            CTillaegFradragTabel tf(m_database);
            tabelrows::ReadAll(tf,
                               tf.TableSql("select * from %s where se_nr = ? and cpr_nr = ? and "
                                           "Year(slutdato) = ?"),
                               {m_seNr, cpr, aar}, [&](CTabelRecordset& rs) {
                                   CTillaegFradragData l;
                                   CTillaegFradragTabel::ReadRow(l, rs);
                                   linjer.push_back(l);
                               });
        }
        const std::vector<CTillaegFradragData> samlet = Saml(linjer);
        // The sample amount sets the width of a number column. With p = 1000 and w = 100, the text
        // gets 695, quantity ends at 800, rate at 900 and total at the right margin.
        const int w = u.GetTextWidth("3.456.789,00");
        const int p = u.GetPrintableWidth();
        static const char* const overskrifter[] = {"Tillæg før skat:", "Fradrag før skat:",
                                                   "Tillæg efter skat:", "Fradrag efter skat:"};
        for (int kode = 1; kode <= 4; ++kode)
        {
            // A code without lines gets neither a heading nor the half line of space before it.
            if (std::none_of(samlet.begin(), samlet.end(),
                             [kode](const auto& l) { return l.kode == kode; }))
                continue;
            u.LineFeed(0.5, page);
            u.SetTabStops(0, nullptr);
            u.PrintLine(overskrifter[kode - 1], page, toOutput);
            for (const CTillaegFradragData& l : samlet)
            {
                if (l.kode != kode)
                    continue;
                const std::string tekst = u.FitText(LinjeTekst(l.text), p - 3 * w - 5);
                if (!l.bKunTotal)
                {
                    // Quantity and rate right-aligned at columns 2 and 3, on the same line.
                    u.PrintLine(tekst + "\t" + fmt.Format(l.antal), page, toOutput, 0, p - 2 * w);
                    u.PrintLine("\t" + fmt.Format(l.sats), page, toOutput, 0, p - w);
                    u.PrintLine("\t" + fmt.Format(l.total), page, toOutput);
                }
                else
                    u.PrintLine(tekst + "\t" + fmt.Format(l.total), page, toOutput);
            }
        }
    }
    u.ReleaseFonts();
}
