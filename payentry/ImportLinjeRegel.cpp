#include "payentry/ImportLinjeRegel.h"

#include "data/CBeloebFormat.h"

#include <algorithm>

namespace importlinje
{

double LinjeBeloeb(double antal, double sats, double beloeb)
{
    return antal != 0.0 && sats != 0.0 ? sats * antal : beloeb;
}

bool GiverLinje(const Tal& tal)
{
    return tal.antal >= 0.0 && tal.sats >= 0.0 && tal.beloeb >= 0.0
           && LinjeBeloeb(tal.antal, tal.sats, tal.beloeb) > 0.0;
}

Resultat Beregn(const std::optional<Tal>& standard, const std::vector<Tal>& linjer)
{
    Resultat r;
    if (linjer.empty())
        return r;
    const auto afvis = [&r](std::size_t linje, int kind, Aarsag aarsag) {
        r.afvist.push_back({linje, kind, aarsag});
    };
    const Tal& foerste = linjer.front();
    double beloeb = 0.0;
    // The lines whose beløb the amount is made of.
    std::vector<std::size_t> medBeloeb;
    if (standard)
    {
        r.antal = standard->antal;
        r.sats = standard->sats;
        beloeb = standard->beloeb;
        if (foerste.antal > 0.0)
            r.antal = foerste.antal;
        else if (foerste.antal < 0.0)
            afvis(0, 9, Aarsag::NegativMedKode);
        if (foerste.beloeb > 0.0)
        {
            beloeb = foerste.beloeb;
            medBeloeb.push_back(0);
        }
        else if (foerste.beloeb < 0.0)
            afvis(0, 11, Aarsag::NegativMedKode);
    }
    else
    {
        r.antal = foerste.antal;
        r.sats = foerste.sats;
        beloeb = foerste.beloeb;
        if (beloeb != 0.0)
            medBeloeb.push_back(0);
    }
    // The count each file line brings: the first its line's, each later one its own.
    const auto egetAntal = [&, foersteAntal = r.antal](std::size_t linje) {
        return linje == 0 ? foersteAntal : linjer[linje].antal;
    };

    // The line that last took the antal or the beløb from 0 or more to below 0. Sums are
    // kept to øre, so that amounts of two decimals that cancel give 0.
    std::optional<std::size_t> antalUnder;
    std::optional<std::size_t> beloebUnder;
    for (std::size_t i = 1; i < linjer.size(); ++i)
    {
        const Tal& t = linjer[i];
        const double antalFoer = r.antal;
        const double beloebFoer = beloeb;
        r.antal = RoundBeloeb(r.antal + t.antal);
        beloeb = RoundBeloeb(beloeb + t.beloeb);
        if (t.beloeb != 0.0)
            medBeloeb.push_back(i);
        if (antalFoer >= 0.0 && r.antal < 0.0)
            antalUnder = i;
        if (beloebFoer >= 0.0 && beloeb < 0.0)
            beloebUnder = i;
    }
    const bool satsGangeAntal = r.antal != 0.0 && r.sats != 0.0;

    // The rate is the predefined line's, or the first line's: another is not used where it
    // would multiply a count, the file line's own or the line's amount.
    for (std::size_t i = standard ? 0 : 1; i < linjer.size(); ++i)
        if (linjer[i].sats != 0.0 && linjer[i].sats != r.sats
            && (egetAntal(i) != 0.0 || satsGangeAntal))
            afvis(i, 10, Aarsag::Udeladt);
    if (r.antal < 0.0 && antalUnder)
        afvis(*antalUnder, 9, Aarsag::Negativ);
    r.total = RoundBeloeb(LinjeBeloeb(r.antal, r.sats, beloeb));
    if (satsGangeAntal)
    {
        // The amount is the sum of each file line's sats × antal: a beløb stands only as
        // its own line's share of it.
        for (std::size_t i : medBeloeb)
            if (RoundBeloeb(linjer[i].beloeb) != RoundBeloeb(r.sats * egetAntal(i)))
                afvis(i, 11, Aarsag::Udeladt);
    }
    else if (r.total < 0.0 && beloebUnder)
        afvis(*beloebUnder, 11, Aarsag::Negativ);
    std::stable_sort(r.afvist.begin(), r.afvist.end(),
                     [](const Afvisning& a, const Afvisning& b) { return a.linje < b.linje; });
    return r;
}

} // namespace importlinje
