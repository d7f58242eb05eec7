/*
 * Clear supplies the defaults for a new record and for SetFromMedarbejder, which then lays the
 * employee's keys, dates and payer on top; IsEqual tells whether two such records differ.
 */
#include "data/CMedarbejdereExtraData.h"

#include "data/CMedarbejderData.h"

CMedarbejdereExtraData::CMedarbejdereExtraData()
{
    // The scheme code gets its default only here, since its declaration leaves it empty.
    Clear();
}

void CMedarbejdereExtraData::Clear()
{
    cpr_nr.clear();
    se_nr.clear();
    nyeste = true;
    feriepengeUdbetaler = kStandardUdbetaler;
    mailFormat = 0;
    mailKodeord.clear();
    ingenForholdTimerLoen = false;
    betalteFerieDage = 0.0;
    tin.clear();
    storeBededag = 0;
    stBedGrundlag = 0.0;
}

void CMedarbejdereExtraData::SetFromMedarbejder(const CMedarbejderData& medarbejder)
{
    // The dates survive this call, so all three must be assigned below or a reused record keeps
    // old ones.
    Clear();
    cpr_nr = medarbejder.cpr_nr;
    se_nr = medarbejder.se_nr;
    startdato = medarbejder.startdato;
    slutdato = medarbejder.slutdato;
    dispdato = medarbejder.dispdato;
    if (medarbejder.feriekort)
        feriepengeUdbetaler = "egen";
}

namespace
{
bool SameDate(const platform::CDateTime& a, const platform::CDateTime& b)
{
    // Equal date values with different status count as different.
    return a.GetStatus() == b.GetStatus() && a.GetOleDate() == b.GetOleDate();
}
} // namespace

bool CMedarbejdereExtraData::IsEqual(const CMedarbejdereExtraData& other) const
{
    // Doubles are compared without tolerance; a new member must be added here or its changes go
    // unnoticed.
    return cpr_nr == other.cpr_nr && se_nr == other.se_nr && nyeste == other.nyeste
           && SameDate(startdato, other.startdato) && SameDate(slutdato, other.slutdato)
           && SameDate(dispdato, other.dispdato)
           && feriepengeUdbetaler == other.feriepengeUdbetaler
           && mailFormat == other.mailFormat && mailKodeord == other.mailKodeord
           && ingenForholdTimerLoen == other.ingenForholdTimerLoen
           && betalteFerieDage == other.betalteFerieDage && tin == other.tin
           && storeBededag == other.storeBededag && stBedGrundlag == other.stBedGrundlag;
}
