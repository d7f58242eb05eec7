/*
 * Prints a dated list of companies with their employee counts, one tab-separated line per row, and
 * ends with the number of companies and the sum of their employees.
 */
#include "companies/CFirmaListe.h"

#include "data/Numre.h"
#include "platform/Clock.h"
#include "platform/Text.h"
#include "print/CUdskrift.h"

void CFirmaListe::Udskriv(CUdskrift& u, const std::vector<FirmaRaekke>& raekker, int& page,
                          int toOutput)
{
    const std::string dato = platform::clock::Today().Format("%d-%m-%Y");
    u.SelectBoldFont();
    u.PrintLine("Virksomheder i Mirvandtal\tudskrevet " + dato, page, toOutput);
    u.SelectNormalFont();
    u.LineFeed(2, page);
    u.SetTabStops({static_cast<int>(0.2 * u.GetPrintableWidth())});
    u.PrintLine("SE-nr.\tVirksomhed\tAktive medarbejdere", page, toOutput);
    u.PrintRule(page, toOutput);
    int total = 0;
    for (const auto& r : raekker)
    {
        u.PrintLine(numre::FormatSeNr(r.seNr) + "\t" + r.navn + "\t"
                        + std::to_string(r.medarbejdere),
                    page, toOutput);
        total += r.medarbejdere;
    }
    u.PrintRule(page, toOutput);
    // The two tabs skip the name field, so the sum takes the same field as the counts above it:
    // rows with 4, 0 and 6 employees give 3 in the first field and 10 in the third.
    u.PrintLine(platform::text::Format("%d virksomheder\t\t%d", static_cast<int>(raekker.size()),
                                       total),
                page, toOutput);
    u.ReleaseFonts();
}
