/*
 * Sums the period and balance amounts of the accounts whose scheme number equals the asked type;
 * 0.0 when neither matches.
 */
#include "print/PensionBeloeb.h"

#include "data/CMedarbejderData.h"

namespace pension
{

double GetPensionBeloeb(const CMedarbejderData& m, int pensionstype)
{
    double beloeb = 0.0;
    if (m.fv_til_pens_ordning == pensionstype)
        beloeb += m.fv_til_pens_periode + m.fv_saldo_til_pens_beloeb;
    if (m.sh_til_pens_ordning == pensionstype)
        beloeb += m.sh_til_pens_periode + m.sh_saldo_til_pens_beloeb;
    return beloeb;
}

} // namespace pension
