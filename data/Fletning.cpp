/*
 * Writes the message for fields changed on another workstation: one conflict gets ModstridTekst,
 * any other number a common opening, followed by a line for each field with its typed and stored
 * values.
 */
#include "data/Fletning.h"

namespace fletning
{

std::string BevaretTekst(std::span<const Modstrid> modstrider, const std::string& derefter)
{
    std::string tekst =
        modstrider.size() == 1
            ? ModstridTekst(modstrider.front().navn, "")
            : std::string("Felterne nedenfor er ændret fra en anden arbejdsstation, efter at de "
                          "blev vist her. Intet er gemt herfra.");
    tekst += "\n";
    for (const Modstrid& m : modstrider)
        tekst += "\n" + m.etiket + ": du har skrevet " + m.skrevet + "; gemt er nu " + m.gemt;
    return derefter.empty() ? tekst : tekst + "\n\n" + derefter;
}

} // namespace fletning
