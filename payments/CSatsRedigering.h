#pragma once

#include "data/CSatsRegister.h"
#include "data/CBeloebFormat.h"

#include <optional>
#include <string>
#include <vector>

/// What the rates dialog edits: a copy of every rate set, of which the two newest of each
/// scheme are on screen. Nothing reaches the register before the caller stores the result.
class CSatsRedigering
{
public:
    /// atp: the ATP classes A to D, else DA-Barsel. nytAar > 0 proposes a new newest set
    /// from 1 January of that year, a copy of the newest, known for that year.
    CSatsRedigering(const CSatsRegister& register_, bool atp, int nytAar = 0);

    bool Atp() const { return m_atp; }
    /// The schemes on screen: 0 to 3 (ATP) or 4 (DA-Barsel).
    int ForsteOrdning() const { return m_atp ? kSatsAtpA : kSatsDaBarsel; }
    int SidsteOrdning() const { return m_atp ? kSatsAtpD : kSatsDaBarsel; }

    /// The newest and the previous table of a scheme; the previous is null when there is
    /// only one set.
    CSatsTabel* Ny(int ordning);
    CSatsTabel* Gl(int ordning);
    const platform::CDateTime& Fra() const { return m_fra; }
    int KendtTil() const { return m_kendtTil; }

    /// Takes the cut-over date and the known-through year. Refused, with a Danish text, when
    /// the date is not after the previous set's date or the year lies before it.
    bool SaetFraOgKendtTil(const platform::CDateTime& fra, int kendtTil, std::string& fejl);
    /// Every set as shown before the edits (the proposed new sets among them, id 0).
    const std::vector<DateretSats>& Vist() const { return m_original; }
    /// Every set with the edits; amounts changed by the user name the user as source.
    std::vector<DateretSats> Resultat() const;

    /// An amount as the rate's field reads it ("1.234,50", "12", "-3,5"); nullopt when the
    /// field refuses the text ("4300.000", "32,500") or it is blank.
    static std::optional<double> LaesBeloeb(const std::string& text);

private:
    DateretSats* Nyeste(int ordning, int trinTilbage = 0);

    bool m_atp;
    std::vector<DateretSats> m_satser;
    std::vector<DateretSats> m_original;
    platform::CDateTime m_fra;
    int m_kendtTil = 0;
};
