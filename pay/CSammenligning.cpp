/*
 * Turns a change list into rows of seven text cells, wraps them for a list and prints them under a
 * heading. Raekker makes the rows; Ombrudt and Udskriv take them as plain strings and do not go
 * back to the change list. Cells are known by position alone, so kOverskrifter, the order in
 * Raekker and the amount columns in Udskriv must change together. The database is read only for
 * the newest disposition date, the title and the company in the printout's heading.
 */
#include "pay/CSammenligning.h"

#include "companies/CFirmaData.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "data/Numre.h"
#include "print/CUdskrift.h"

#include "platform/Clock.h"
#include "platform/MessageHook.h"

#include <algorithm>

using platform::CDateTime;

namespace sammenligning
{

const std::array<const char*, 7> kOverskrifter = {
    "Medarbejder", "Periode 1", "Status", "Felt / tillæg / fradrag", "Før", "Nu",
    "Advarsel / information"};

std::vector<Raekke> Raekker(const CAendringsLinjer& linjer)
{
    std::vector<Raekke> raekker;
    for (const CAendringsLinje& l : linjer)
    {
        // Stays blank on a line without an employee, so the date stands only where the name does;
        // a named employee with date 0 gets "Ingen for nylig".
        std::string periode;
        if (!l.medarbejder.empty())
            periode = l.forrigeDato.GetOleDate() != 0 ? l.forrigeDato.Format("%d-%m-%Y")
                                                      : "Ingen for nylig";
        raekker.push_back({l.medarbejder, periode, l.status, l.felt, l.foer, l.nu, l.bemaerkning});
    }
    return raekker;
}

std::vector<Raekke> Ombrudt(const std::vector<Raekke>& raekker,
                            const std::array<int, 7>& bredder, const ombrydning::Maal& bredde)
{
    const std::vector<int> widths(bredder.begin(), bredder.end());
    std::vector<Raekke> vist;
    for (const Raekke& r : raekker)
    {
        // One row can become several, so an index into the result is not an index into raekker. A
        // wrapped line must fit the seven cells of v.
        for (const std::vector<std::string>& linje :
             ombrydning::Raekke({r.begin(), r.end()}, widths, bredde))
        {
            Raekke v;
            std::copy(linje.begin(), linje.end(), v.begin());
            vist.push_back(v);
        }
    }
    return vist;
}

CDateTime NyesteDispdato(CLoenDatabase* database, const std::string& seNr)
{
    CMedarbejdereTabel tabel(database);
    CDateTime dato(0.0);
    // Sorted newest first, so the first row holds the answer. Without a row dato stays 0 and
    // nothing is told; only a read error warns.
    const Laeseudfald udfald =
        tabel
            .Laes(tabel.TableSql("select dispdato from %s where se_nr = ? order by dispdato desc"),
                  {seNr})
            .Foerste([&](CTabelRecordset& rs) { dato = rs.GetFieldValue("dispdato").AsDate(); });
    // The screen opens without a period chosen, and says why.
    if (udfald == Laeseudfald::Laesefejl)
        platform::ui::Warning(CMedarbejdereTabel::kLaesefejl);
    return dato;
}

std::string Titel(CLoenDatabase* database, const std::string& seNr)
{
    return "Sammenlign med sidste periode - " + CVirksomhedsdataTabel(database).GetVisningsnavn(seNr);
}

void Udskriv(CUdskrift& u, CLoenDatabase* database, const std::string& seNr,
             const CDateTime& dispdato, const std::vector<Raekke>& raekker, int& page,
             int toOutput)
{
    // Read before any output, so a company that cannot be read leaves the page number and the
    // fonts untouched.
    CFirmaData firma;
    if (!CVirksomhedsdataTabel(database).ReadBySeNr(seNr, &firma))
        return;
    u.SelectLargeFont();
    u.PrintLine("Check lønkørsel\tudskrevet " + platform::clock::Today().Format("%d/%m %Y"), page,
                toOutput);
    u.LineFeed(1, page);
    u.SelectBoldFont();
    u.PrintLine(numre::FormatSeNr(firma.se_nr) + "   " + firma.navn, page, toOutput);
    u.LineFeed(1, page);
    u.PrintLine("Sidste periode i sammenligningen har dispositionsdato "
                    + dispdato.Format("%d/%m %Y"),
                page, toOutput);
    u.SelectNormalFont();
    u.LineFeed(2, page);

    const int w = u.GetPrintableWidth();
    // Eight edges bound seven columns: column i starts at x[i] and ends before x[i + 1]. With w =
    // 1170 the edges are 0, 170, 270, 370, 620, 770, 920 and 1170. Multiplying before dividing
    // keeps the rounding loss below one unit.
    const std::array<int, 8> x = {0,
                                  w * 17 / 117,
                                  w * 27 / 117,
                                  w * 37 / 117,
                                  w * 62 / 117,
                                  w * 77 / 117,
                                  w * 92 / 117,
                                  w};
    // A blank's width between the columns; the amounts end there, the texts wrap there.
    const int mellemrum = u.GetTextWidth(" ");
    const auto linje = [&](const Raekke& r, bool overskrift) {
        std::vector<CUdskrift::Column> kolonner;
        for (std::size_t i = 0; i < r.size(); ++i)
        {
            // "Før" and "Nu" are cells 4 and 5; their headings are words and go out as text.
            const bool beloeb = !overskrift && (i == 4 || i == 5);
            // The last column has no neighbour to keep clear of and uses the full width.
            const int right = i + 1 < r.size() ? x[i + 1] - mellemrum : x[i + 1];
            kolonner.push_back({r[i], x[i], right, beloeb});
        }
        u.PrintRow(kolonner, page, toOutput);
    };
    // Copied into a row so that the headings pass through the same lambda and share the columns'
    // edges.
    Raekke overskrift;
    for (std::size_t i = 0; i < overskrift.size(); ++i)
        overskrift[i] = kOverskrifter[i];
    linje(overskrift, true);
    u.PrintRule(page, toOutput);
    u.LineFeed(1, page);
    for (const Raekke& r : raekker)
        linje(r, false);
    u.ReleaseFonts();
}

} // namespace sammenligning
