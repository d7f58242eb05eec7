#pragma once

#include "platform/DateTime.h"

#include <string>

/// One addition/deduction line of an employee's pay period. kode: 1 "Tillæg før skat",
/// 2 "Fradrag før skat", 3 "Tillæg efter skat", 4 "Fradrag efter skat". Lines of the open
/// period carry both dates 0.
class CTillaegFradragData
{
public:
    int kode = 0;
    std::string cpr_nr;
    std::string se_nr;
    platform::CDateTime startdato;
    platform::CDateTime slutdato;
    /// The row's id; lines that exist only in the page's list carry negative ids.
    int id = 0;
    std::string text;
    double antal = 0.0;
    double sats = 0.0;
    double total = 0.0;
    bool bKunTotal = false;
    bool bFerie = false;
    bool bSH = false;
    bool bPens = false;
    bool bAmbi = false;
    bool bFast = false;
    bool bSygedagp = false;
    bool bATP = false;
    bool bFritvalg = false;
    bool bFerieberettiget = false;

    void Assign(const CTillaegFradragData& other) { *this = other; }
    void CopyTo(CTillaegFradragData& other) const { other = *this; }
    /// Every member equal except cpr_nr, id and bFast.
    bool Equals(const CTillaegFradragData& other) const;
    /// The same line content for its kind: kode, se_nr, text, amounts, bKunTotal and the
    /// flags that matter for the kind; dates, cpr_nr, id and bFast are not compared.
    bool SameContent(const CTillaegFradragData& other) const;
    /// Every member equal.
    bool IsEqual(const CTillaegFradragData& other) const;

    /// The default new line of a period: an addition before tax with pension and
    /// labour-market contribution computed, and the five given flags.
    void InitForPeriod(const std::string& seNr, const std::string& cprNr,
                       const platform::CDateTime& start, const platform::CDateTime& slut,
                       bool ferieberettiget, bool ferie, bool sh, bool fritvalg, bool atp);
    void InitTillaeg(const std::string& seNr, const std::string& cprNr,
                     const platform::CDateTime& start, const platform::CDateTime& slut,
                     bool ferieberettiget, bool ferie, bool sh, bool fritvalg, bool atp)
    {
        InitForPeriod(seNr, cprNr, start, slut, ferieberettiget, ferie, sh, fritvalg, atp);
    }
};
