/*
 * Lays a user's changes to a pay line over the line as stored now, and words the refusal when both
 * sides changed the same field. The field groups are the unit of comparison; the two screens' sets
 * differ only in their labels. Flet looks for conflicts first and merges only when there are none,
 * while LagtOver merges as if nobody else had written. Tekst builds one message from the refused
 * lines and the conflicts attached to them.
 */
#include "employees/TFLinjeFletning.h"

#include "data/CBeloebFormat.h"
#include "employees/CTFSideRegler.h"

namespace tflinjefletning
{

namespace
{
using Gruppe = fletning::Gruppe<Linje>;

constexpr const char* kBeloeb = "Antal, sats og beløb";

// Each group ties the members that are compared to the label shown in messages and to the column
// names looked up among andreFelter. A member and its column must therefore be listed together,
// and a new member of the line that is put in no group keeps its stored value whatever the user
// typed.
std::vector<Gruppe> Opstil(Skaerm skaerm)
{
    const bool side = skaerm == Skaerm::Side;
    // The quantity, rate and amount are one value: an amount computed from one rate is
    // never stored beside another workstation's rate.
    return {
        {nullptr, {&Linje::kode}, "Type", {"kode"}},
        {nullptr, {&Linje::text}, "Tekst på lønafregning", {"text"}},
        {nullptr,
         {&Linje::antal, &Linje::sats, &Linje::total, &Linje::bKunTotal},
         kBeloeb,
         {"antal", "sats", "total", "bKunTotal"}},
        {nullptr, {&Linje::bPens}, "Pension", {"bPens"}},
        {nullptr, {&Linje::bAmbi}, side ? "Arbejdsmarkedsbidrag" : "AMB", {"bAmbi"}},
        {nullptr, {&Linje::bSH}, "SH", {"bSH"}},
        {nullptr, {&Linje::bFerie}, "Feriepenge", {"bFerie"}},
        {nullptr, {&Linje::bFritvalg}, side ? "Fritvalgskonto" : "Fritvalg", {"bFritvalg"}},
        {nullptr,
         {&Linje::bSygedagp},
         side ? "Beløbet er sygedagpenge" : "Sygedagpenge",
         {"bSygedagp"}},
        {nullptr,
         {&Linje::bATP},
         side ? "Antal-feltet indgår i ATP-timer" : "ATP-timer",
         {"bATP"}},
        {nullptr,
         {&Linje::bFerieberettiget},
         "Indgår i ferieberettiget løn",
         {"bFerieberettiget"}},
        {nullptr, {&Linje::bFast}, "Fast tillæg/fradrag", {"bFast"}},
    };
}

// The amounts as the screens show them: quantity times rate, or the amount alone. The
// typed line's amount is the one its quantity and rate give (the screen computes it only
// when the user leaves the field), unless the line is an amount alone.
std::string VisBeloeb(const Linje& l, bool skrevet)
{
    CBeloebFormat format;
    if (l.antal == 0.0 && l.sats == 0.0)
        return "beløb " + format.Format(l.total);
    // With quantity 10, rate 150 and a total still at 1200 from before the edit, the typed line
    // shows 1500, while the stored line shows the total it holds. When just one of quantity and
    // rate is zero, the total is shown as it stands instead of a product of 0.
    const double total =
        skrevet && !l.bKunTotal && l.antal != 0.0 && l.sats != 0.0 ? RoundBeloeb(l.antal * l.sats)
                                                                   : l.total;
    return format.Format(l.antal) + " × " + format.Format(l.sats) + " = " + format.Format(total);
}
} // namespace

std::span<const fletning::Gruppe<Linje>> Grupper(Skaerm skaerm)
{
    // Both sets are built once and live until the program ends, so the returned span stays valid
    // for the caller.
    static const std::vector<Gruppe> side = Opstil(Skaerm::Side);
    static const std::vector<Gruppe> ark = Opstil(Skaerm::Ark);
    return skaerm == Skaerm::Side ? side : ark;
}

std::string Navn(const Linje& linje)
{
    // A kind without a name falls back to the general word, as in "Tillæg/fradrag «Bonus»", so the
    // message still names the line.
    const std::string kode = CTFSideRegler::KodeNavn(linje.kode);
    return (kode.empty() ? std::string("Tillæg/fradrag") : kode) + " «" + linje.text + "»";
}

Resultat Flet(Skaerm skaerm, const Linje& laest, const Linje& rettet, const Linje& nu,
              std::span<const std::string> andreFelter)
{
    const std::span<const Gruppe> grupper = Grupper(skaerm);
    // raekke starts as nu, so a refused result carries the stored line and never a partly merged
    // one.
    Resultat ud{nu, fletning::Modstrider<Linje>(laest, rettet, nu, grupper, andreFelter)};
    for (fletning::Modstrid& m : ud.modstrider)
        if (m.etiket == kBeloeb)
        {
            // This group spans four members, so each side is shown as a whole calculation; only
            // the typed side has its total worked out again.
            m.skrevet = VisBeloeb(rettet, true);
            m.gemt = VisBeloeb(nu, false);
        }
    if (ud.modstrider.empty())
        ud.raekke = fletning::Flet<Linje>(laest, rettet, nu, grupper, andreFelter).raekke;
    return ud;
}

Linje LagtOver(const Linje& laest, const Linje& rettet, const Linje& nu)
{
    // The empty list says that no column was changed elsewhere, so nothing is refused. Either
    // screen's groups would give the same row, since only the labels differ.
    return fletning::Flet<Linje>(laest, rettet, nu, Grupper(Skaerm::Side), {}).raekke;
}

std::string Tekst(std::span<const Afvisning> afvisninger, const std::string& derefter)
{
    const auto hvor = [](const Afvisning& a) {
        return a.anden ? std::string(" fra en anden arbejdsstation") : std::string();
    };
    std::string tekst;
    // Exactly one refusal gets a sentence that names the line; any other number gets the general
    // text and a list with one entry for each line.
    if (afvisninger.size() == 1)
    {
        const Afvisning& a = afvisninger.front();
        switch (a.art)
        {
        case Afvisning::Art::Aendret:
            tekst = a.linje + " er ændret" + hvor(a) + ", efter at det blev vist her.";
            break;
        case Afvisning::Art::AendretSlettet:
            tekst = a.linje + ", som du har slettet, er ændret" + hvor(a)
                    + ", efter at det blev vist her.";
            break;
        case Afvisning::Art::Borte:
            tekst = a.linje + " er slettet" + hvor(a)
                    + ", efter at det blev vist her, og dine ændringer af det kan ikke gemmes.";
            break;
        }
        tekst += " Intet er gemt herfra.";
    }
    else
    {
        tekst = "Tillæg og fradrag nedenfor er ændret eller slettet, efter at de blev vist her. "
                "Intet er gemt herfra.\n";
        for (const Afvisning& a : afvisninger)
            tekst += "\n" + a.linje + ": "
                     + (a.art == Afvisning::Art::Borte           ? "slettet"
                        : a.art == Afvisning::Art::AendretSlettet ? "ændret, du har slettet det"
                                                                  : "ændret")
                     + hvor(a);
    }
    // Becomes true after the first conflict: that one is set off by a blank line, the later ones
    // follow on the next line. With several refused lines each conflict also starts with its
    // line's name, as the heading names none.
    bool felter = false;
    for (const Afvisning& a : afvisninger)
        for (const fletning::Modstrid& m : a.felter)
        {
            tekst += std::string(felter ? "\n" : "\n\n") + (afvisninger.size() == 1 ? "" : a.linje + ", ")
                     + m.etiket + ": du har skrevet " + m.skrevet + "; gemt er nu " + m.gemt;
            felter = true;
        }
    return tekst + "\n\n" + derefter;
}

} // namespace tflinjefletning
