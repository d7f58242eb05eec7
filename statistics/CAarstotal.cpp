/*
 * Lists the employees paid in a year and prints a block of annual totals for each one chosen.
 * Udskriv checks the company and calls Blok for one CPR number after another. Blok reads the
 * year's pay rows oldest first, keeps the newest as the source of the printed figures, and gets
 * the addition and deduction lines from TillaegFradrag, which merges them through Flet while
 * reading. When a read breaks off, the user is warned and the work goes on with the rows that were
 * read.
 */
#include "statistics/CAarstotal.h"

#include "companies/CFirmaData.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CBeloebFormat.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "data/Laesefejl.h"
#include "data/Numre.h"
#include "data/TabelRows.h"
#include "employees/CTFCache.h"
#include "employees/CTillaegFradragTabel.h"
#include "print/CUdskrift.h"
#include "statistics/Godtgoerelse.h"

#include "platform/MessageHook.h"
#include "platform/Text.h"

#include <algorithm>

namespace text = platform::text;
using platform::CDateTime;

namespace aarstotal
{
namespace
{

// A zero OLE date (30 December 1899) means that no date was entered, so a text is printed in its
// place.
std::string Dato(const CDateTime& d)
{
    return d.GetOleDate() == 0.0 ? "ej opgivet" : d.Format("%d/%m %Y");
}

// The period texts begin with a space so that they can follow the form directly. An unknown period
// gives the form alone, and two unknown values give an empty string.
std::string Afloening(const CMedarbejderData& m)
{
    std::string form;
    switch (m.afloen_form)
    {
    case 0:
    case 3: form = "Fastlønnet med"; break;
    case 1: form = "Timelønnet med"; break;
    case 2: form = "Akkordlønnet med"; break;
    default: break;
    }
    switch (m.afloen_periode)
    {
    case 0: return form + " månedsløn";
    case 1: return form + " 14 dages løn";
    case 2: return form + " ugeløn";
    case 3: return form + " løsarbejde";
    default: return form;
    }
}

void Blok(CUdskrift& u, int& page, int toOutput, CLoenDatabase* db, const std::string& seNr,
          int aar, const std::string& cprNr)
{
    // The cache's query has the same conditions, order and parameters as the table's query below,
    // and ReadRow is handed the cache for each of those rows. Change the two together.
    const std::string sql = "select * from Medarbejdere where se_nr = ? and cpr_nr = ? and "
                            "Year(slutdato) = ? order by slutdato asc";
    const platform::db::Params params{seNr, cprNr, aar};
    CTFCache cache(db, sql, params, true);
    CMedarbejdereTabel tabel(db);
    // A fresh record per employee, so that one without readable rows never shows the
    // block of the employee before him.
    CMedarbejderData m;
    double dagpenge = 0.0;
    int antal = 0;
    CLaesning laes = tabel.Laes(tabel.TableSql("select * from %s where se_nr = ? and cpr_nr = ? "
                                               "and Year(slutdato) = ? order by slutdato asc"),
                                params);
    // Each row overwrites m, so after the ascending read it holds the newest one; dagpenge is the
    // one amount summed over all the rows. After a read error the warning is shown, and the block
    // is still printed from the rows that came through.
    if (laes.ForHver([&](CTabelRecordset&) {
            tabel.ReadRow(m, &cache);
            dagpenge += m.dagpenge;
            ++antal;
        })
        == Laeseudfald::Laesefejl)
        platform::ui::Warning(CMedarbejdereTabel::kLaesefejlUfuldstaendig);
    CBeloebFormat format;
    u.SetTabStops(0, nullptr);
    // Stops before the figures, since m was not filled by any row. The CPR number is still
    // printed, so the reader sees that the employee was asked for.
    if (antal == 0)
    {
        u.PrintLine(numre::FormatCprNr(cprNr) + "  ingen data", page, toOutput);
        return;
    }
    // Run once on the newest row, after the reading and before the first of the to-date fields
    // below is used.
    m.ComputeTilDato();
    u.PrintLine(numre::FormatCprNr(cprNr) + "  " + m.navn, page, toOutput);
    u.PrintLine("Ansættelsesdato: " + Dato(m.ansatdato) + "      Ophørsdato: " +
                    Dato(m.ophoerdato),
                page, toOutput);
    u.PrintLine(Afloening(m), page, toOutput);

    // Previous balance plus the period's own amount, less what was moved to taxation or pension:
    // 500 + 100 - 50 moved to taxation leaves 550.
    const double shSaldo = m.sh_til_dato_sidste_periode + m.sh - m.sh_ubeskat_til_beskat -
                           m.sh_til_beskat - m.sh_saldo_til_pens_beloeb - m.sh_til_pens_periode;
    const struct
    {
        const char* tekst;
        double beloeb;
        // When false, the line is left out if its amount is zero. Of the lines below this applies
        // to the free phone; the others are printed even at 0.
        bool altid;
    } linjer[] = {
        {"Bruttoindkomst (oplysningssedlens rubrik 13 + 14)",
         godtgoerelse::GetAIndkomstTilDatoExclGodtgoerelse(m) - m.mpsyg_til_dato, true},
        {"Fratrædelsesgodtgørelse + jubilæumsgratiale",
         m.jubigrat_til_dato + m.fratraed_godtg_til_dato, true},
        {"Sum af personalegoder. Fri bil + kost og logi", m.kostlogi_til_dato + m.fribil_til_dato,
         true},
        {"Personalegode uden skattetræk. Fri telefon", m.fritlf_til_dato, false},
        {"ATP + arbejdsgiveradministrerede pensionsordninger",
         3 * m.atp_til_dato + m.pens_til_dato + m.amp_til_dato + m.kapitalpension_til_dato, true},
        {"Arbejdsgiverbetalte dagpenge for 1. og 2. ledighedsdag", dagpenge, true},
        {"Feriepenge + SH brutto", m.feriepenge_til_dato + shSaldo, true},
        {"Antal arbejdstimer (brugt ved angivelse af timeløn)", m.timer_til_dato, true},
    };
    for (const auto& l : linjer)
        if (l.altid || l.beloeb != 0.0)
            u.PrintLine(std::string(l.tekst) + "\t" + format.Format(l.beloeb), page, toOutput);

    const int w = u.GetTextWidth("3.456.789,00");
    const int p = u.GetPrintableWidth();
    // Three number columns are set from the right margin, each as wide as the sample amount. With
    // p = 1000 and w = 100 the text column ends at 700, quantity at 800, rate at 900 and total at
    // 1000.
    const int kolonne1 = p - 3 * w;
    const int kolonne2 = p - 2 * w;
    const int kolonne3 = p - w;
    const std::vector<CTillaegFradragData> tf = TillaegFradrag(db, seNr, cprNr, aar);
    const char* overskrifter[] = {"Tillæg før skat:", "Fradrag før skat:", "Tillæg efter skat:",
                                  "Fradrag efter skat:"};
    for (int kode = 1; kode <= 4; ++kode)
    {
        if (std::none_of(tf.begin(), tf.end(),
                         [kode](const CTillaegFradragData& l) { return l.kode == kode; }))
            continue;
        u.LineFeed(0.5, page);
        u.SetTabStops(0, nullptr);
        u.PrintLine(overskrifter[kode - 1], page, toOutput);
        for (const CTillaegFradragData& l : tf)
        {
            if (l.kode != kode)
                continue;
            // The line text gets a tab stop of its own at the end of the text column, and the
            // stops are reset before the amounts, which are placed by the right edge passed with
            // them. Without the reset the stop at kolonne1 would still be set for the amounts.
            u.SetTabStops({kolonne1});
            u.PrintLine(LinjeTekst(l.text) + "\t", page, toOutput, 0, kolonne1);
            u.SetTabStops(0, nullptr);
            // A total-only line leaves the quantity and rate columns blank, while its total still
            // stands in the last column.
            if (!l.bKunTotal)
            {
                u.PrintLine("\t" + format.Format(l.antal), page, toOutput, 0, kolonne2);
                u.PrintLine("\t" + format.Format(l.sats), page, toOutput, 0, kolonne3);
            }
            u.PrintLine("\t" + format.Format(l.total), page, toOutput);
        }
    }
}

} // namespace

std::vector<Medarbejder> Medarbejdere(CLoenDatabase* db, const std::string& seNr, int aar)
{
    std::vector<Medarbejder> liste;
    CMedarbejdereTabel tabel(db);
    CLaesning laes = tabel.Laes(tabel.TableSql("select cpr_nr, navn from %s where se_nr = ? and "
                                               "Year(slutdato) = ? order by cpr_nr, slutdato desc"),
                                {seNr, aar});
    // The list shows who could be read and says that more may be missing.
    if (laes.ForHver([&](CTabelRecordset& rs) {
            // The query sorts by CPR number and then newest first. The first row of a number gives
            // the name, and later rows of that number are recognised by looking at the last entry.
            const std::string cpr = rs.GetFieldValue("cpr_nr").AsText();
            if (!liste.empty() && liste.back().cprNr == cpr)
                return;
            liste.push_back({cpr, rs.GetFieldValue("navn").AsText()});
        })
        == Laeseudfald::Laesefejl)
        platform::ui::Warning(laesefejl::kMedarbejdere);
    return liste;
}

void Flet(std::vector<CTillaegFradragData>& liste, const CTillaegFradragData& linje)
{
    bool flettet = false;
    for (CTillaegFradragData& entry : liste)
    {
        if (entry.kode != linje.kode || !text::EqualsNoCase(entry.text, linje.text))
            continue;
        // The sums are built on a copy of the new line, which then replaces the entry. The place
        // in the list is thus that of the first line, while fields that are not summed, such as
        // the text, come from the latest. Totals of 500 and 300 leave one entry of 800.
        CTillaegFradragData ny = linje;
        if (!ny.bKunTotal)
        {
            ny.antal += entry.antal;
            ny.sats += entry.sats;
        }
        ny.total += entry.total;
        entry = ny;
        flettet = true;
    }
    if (flettet)
        return;
    liste.push_back(linje);
    // A new total-only entry starts with quantity and rate at zero, whatever the row held.
    if (linje.bKunTotal)
    {
        liste.back().antal = 0.0;
        liste.back().sats = 0.0;
    }
}

// Reads each row into a fresh record and merges it at once, so the list holds one entry per code
// and text. The query sets no order; entries stand in the order the rows arrive.
std::vector<CTillaegFradragData> TillaegFradrag(CLoenDatabase* db, const std::string& seNr,
                                                const std::string& cprNr, int aar)
{
    std::vector<CTillaegFradragData> liste;
    CTillaegFradragTabel tabel(db);
    CLaesning laes = tabel.Laes(tabel.TableSql("select * from %s where se_nr = ? and "
                                               "cpr_nr = ? and Year(slutdato) = ?"),
                                {seNr, cprNr, aar});
    if (laes.ForHver([&](CTabelRecordset& rs) {
            CTillaegFradragData linje;
            CTillaegFradragTabel::ReadRow(linje, rs);
            Flet(liste, linje);
        })
        == Laeseudfald::Laesefejl)
        platform::ui::Warning(laesefejl::kTillaegFradrag);
    return liste;
}

std::string LinjeTekst(const std::string& tekst)
{
    // A text without a line break is kept whole, as substr accepts npos as the length. A tab left
    // in the text would be taken as a column separator by the printing.
    std::string out = tekst.substr(0, tekst.find_first_of("\r\n"));
    std::erase(out, '\t');
    return out;
}

void Udskriv(CUdskrift& u, int& page, int toOutput, CLoenDatabase* db, const std::string& seNr,
             int aar, const std::vector<std::string>& cprNumre)
{
    CFirmaData firma;
    // Serves as a check that the company exists; the record read is not used afterwards.
    if (!CVirksomhedsdataTabel(db).ReadBySeNr(seNr, &firma))
        return;
    bool foerste = true;
    for (const std::string& cpr : cprNumre)
    {
        // The space goes between blocks, so the first one starts where the caller left the
        // position.
        if (!foerste)
            u.LineFeed(1.5, page);
        foerste = false;
        Blok(u, page, toOutput, db, seNr, aar, cpr);
    }
    u.ReleaseFonts();
}

} // namespace aarstotal
