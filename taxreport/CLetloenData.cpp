/*
 * Value comparison and reset for a report record held in memory; no database is touched.
 */
#include "taxreport/CLetloenData.h"

namespace
{
bool SameDate(const platform::CDateTime& a, const platform::CDateTime& b)
{
    // The status is compared too, so a date that is not set never equals a set one that happens to
    // hold the same number.
    return a.GetStatus() == b.GetStatus() && a.GetOleDate() == b.GetOleDate();
}
} // namespace

bool CLetloendataData::IsEqual(const CLetloendataData& o) const
{
    // Amounts are compared with ==, so a total summed in another order can differ in its last bits
    // and make two reports unequal.
    return id == o.id && hovedident == o.hovedident && type == o.type && refid == o.refid &&
           SameDate(opretdato, o.opretdato) && SameDate(datosend, o.datosend) &&
           SameDate(start, o.start) && SameDate(slut, o.slut) && brugdato == o.brugdato &&
           filnavn == o.filnavn && a_indkomst == o.a_indkomst && a_skat == o.a_skat &&
           ambi == o.ambi && mp == o.mp && atp == o.atp && feriep == o.feriep &&
           feriedage == o.feriedage && lonindhold == o.lonindhold && bLet == o.bLet &&
           SameDate(datosend_start, o.datosend_start) &&
           SameDate(datosend_slut, o.datosend_slut) &&
           indberetHovedIdent == o.indberetHovedIdent;
}

void CLetloendataData::ClearTotals()
{
    a_indkomst = a_skat = ambi = mp = atp = feriep = feriedage = lonindhold = 0.0;
}
