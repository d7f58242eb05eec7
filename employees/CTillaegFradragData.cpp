/*
 * Compares addition/deduction lines at three depths and fills in a new line's defaults. SameCore
 * holds what the comparisons have in common; Equals adds the dates and flags, and IsEqual builds
 * on Equals with the line's identity. SameContent leaves the dates out and lets the kind decide
 * which flags count.
 */
#include "employees/CTillaegFradragData.h"

namespace
{
// The status is compared too, so an invalid date does not equal a valid one that carries the same
// number.
bool SameDate(const platform::CDateTime& a, const platform::CDateTime& b)
{
    return a.GetStatus() == b.GetStatus() && a.GetOleDate() == b.GetOleDate();
}

// The members every comparison shares.
bool SameCore(const CTillaegFradragData& a, const CTillaegFradragData& b)
{
    return a.kode == b.kode && a.se_nr == b.se_nr && a.text == b.text && a.antal == b.antal &&
           a.sats == b.sats && a.total == b.total && a.bKunTotal == b.bKunTotal;
}
} // namespace

bool CTillaegFradragData::Equals(const CTillaegFradragData& other) const
{
    return SameCore(*this, other) && SameDate(startdato, other.startdato) &&
           SameDate(slutdato, other.slutdato) && bFerie == other.bFerie && bSH == other.bSH &&
           bPens == other.bPens && bAmbi == other.bAmbi && bSygedagp == other.bSygedagp &&
           bATP == other.bATP && bFritvalg == other.bFritvalg &&
           bFerieberettiget == other.bFerieberettiget;
}

bool CTillaegFradragData::SameContent(const CTillaegFradragData& other) const
{
    if (!SameCore(*this, other))
        return false;
    // SameCore has already found the kinds equal, so testing this line's kode is enough. For kode
    // 3 and 4 no flag but bKunTotal counts: two such lines that differ only in bPens have the same
    // content.
    if (kode != 1 && kode != 2)
        return true;
    // A deduction before tax reduces only the holiday, S&H, free-choice and
    // holiday-entitled bases; the other flags do not change what it does.
    const bool basesEqual = bFerie == other.bFerie && bSH == other.bSH &&
                            bFritvalg == other.bFritvalg &&
                            bFerieberettiget == other.bFerieberettiget;
    if (kode == 2)
        return basesEqual;
    return basesEqual && bPens == other.bPens && bAmbi == other.bAmbi &&
           bSygedagp == other.bSygedagp && bATP == other.bATP;
}

bool CTillaegFradragData::IsEqual(const CTillaegFradragData& other) const
{
    return Equals(other) && cpr_nr == other.cpr_nr && id == other.id && bFast == other.bFast;
}

void CTillaegFradragData::InitForPeriod(const std::string& seNr, const std::string& cprNr,
                                        const platform::CDateTime& start,
                                        const platform::CDateTime& slut, bool ferieberettiget,
                                        bool ferie, bool sh, bool fritvalg, bool atp)
{
    // Every member is set, so a line used before can be initialised again without keeping its old
    // text, amounts or flags.
    kode = 1;
    se_nr = seNr;
    cpr_nr = cprNr;
    startdato = start;
    slutdato = slut;
    id = 0;
    text.clear();
    antal = 0.0;
    sats = 0.0;
    total = 0.0;
    bKunTotal = false;
    bPens = true;
    bAmbi = true;
    bFast = false;
    bSygedagp = false;
    bFerieberettiget = ferieberettiget;
    bFerie = ferie;
    bSH = sh;
    bFritvalg = fritvalg;
    bATP = atp;
}
