#pragma once

#include "data/CBeloebFormat.h"
#include "data/CMedarbejderData.h"
#include "employees/CTillaegFradragData.h"
#include "employees/TaellerVaerdi.h"

#include <string>
#include <vector>

/// The update of one employee's counter values for one period, over the counter tables
/// given: definitions ("Taellevaerk"), attachments ("Taeladm") and values ("Tael").
/// TTabeller gives the types Definition and Vaerdi and ReadDefinitions(seNr, list),
/// IsAttachedAt(id, seNr, cprNr, date), FindValueForPeriod(id, seNr, cprNr, date, value)
/// (0 this period's row, 1 the newest earlier row, 2 none), WriteRow(value, add) and
/// DeleteRow(id), the last two true when written.
namespace taeller
{

/// Counter types: counted by hand, summed from addition/deduction lines, a formula.
inline constexpr int kManuel = 0;
inline constexpr int kLinjer = 1;
inline constexpr int kFormel = 2;

/// linjer is null when the period's lines could not be read: counters of lines are 0.
/// False when a write failed (the update goes on with the other counters).
template <class TTabeller>
bool Opdater(TTabeller& tabeller, const CMedarbejderData& m,
             const std::vector<CTillaegFradragData>* linjer)
{
    using Definition = typename TTabeller::Definition;
    using Vaerdi = typename TTabeller::Vaerdi;
    if (m.slutdato.GetOleDate() == 0.0)
        return true;
    std::vector<Definition> taellere;
    if (!tabeller.ReadDefinitions(m.se_nr, taellere) || taellere.empty())
        return true;
    bool ok = true;

    // Formulas see the values of the other counters, so they come in a second pass.
    std::vector<std::string> navne;
    std::vector<double> vaerdier;
    for (const bool formler : {false, true})
    {
        for (const Definition& taeller : taellere)
        {
            if ((taeller.type == kFormel) != formler)
                continue;
            const bool tilknyttet = tabeller.IsAttachedAt(taeller.id, m.se_nr, m.cpr_nr,
                                                          m.slutdato);
            Vaerdi raekke;
            const int fundet = tabeller.FindValueForPeriod(taeller.id, m.se_nr, m.cpr_nr,
                                                           m.slutdato, raekke);
            double vaerdi = 0;
            if (taeller.type == kLinjer && tilknyttet && linjer != nullptr)
                for (const CTillaegFradragData& linje : *linjer)
                    vaerdi += taeller::GetTaellerTfVaerdi(linje, taeller);
            else if (taeller.type == kFormel)
                vaerdi = taeller::EvaluateTaellerFormel(taeller, navne, vaerdier);
            vaerdi = RoundBeloeb(vaerdi);

            bool harRaekke = false;
            if (fundet == 0)
            {
                if (!tilknyttet || (vaerdi == 0.0 && raekke.opned == 0.0))
                {
                    // A deleted counter is left out of the formulas altogether.
                    ok = tabeller.DeleteRow(raekke.id) && ok;
                    continue;
                }
                harRaekke = true;
                // A counted value that fell to 0 comes down too; the period value of a
                // counter kept by hand is never changed here.
                if (vaerdi != raekke.periode && (vaerdi != 0.0 || taeller.type != kManuel))
                {
                    const double aendring = vaerdi - raekke.periode;
                    raekke.ialt = taeller.plus ? aendring + raekke.ialt : raekke.ialt - aendring;
                    raekke.periode = vaerdi;
                    ok = tabeller.WriteRow(raekke, false) && ok;
                }
            }
            else if (vaerdi != 0.0)
            {
                // The running total goes on from the newest earlier row (0 without one).
                const double tidligere = raekke.ialt;
                raekke = Vaerdi();
                raekke.refid = taeller.id;
                raekke.se_nr = m.se_nr;
                raekke.cpr_nr = m.cpr_nr;
                raekke.slut = m.slutdato;
                raekke.periode = vaerdi;
                raekke.opned = 0;
                raekke.txt = taeller.udpertxt;
                raekke.ialt = taeller.plus ? tidligere + vaerdi : tidligere - vaerdi;
                ok = tabeller.WriteRow(raekke, true) && ok;
                harRaekke = true;
            }

            if (!formler)
            {
                navne.push_back(taeller.navn);
                vaerdier.push_back(!harRaekke    ? 0.0
                                   : taeller.plus ? raekke.periode + raekke.opned
                                                  : raekke.opned - raekke.periode);
            }
        }
    }
    return ok;
}

} // namespace taeller
