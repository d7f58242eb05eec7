/*
 * Turns an accrual year into its first and last day, so that 2018, 2019, 9999 and 2020 follow each
 * other without gap or overlap.
 */
#include "holiday/CFerieAar.h"

using platform::CDateTime;

void CFerieAar::GetOptjeningsperiode(int aar, CDateTime& first, CDateTime& last)
{
    if (aar <= 2018)
    {
        first = CDateTime(aar, 1, 1);
        last = CDateTime(aar, 12, 31);
    }
    else if (aar == 2019)
    {
        first = CDateTime(2019, 1, 1);
        last = CDateTime(2019, 8, 31);
    }
    else if (aar == 9999)
    {
        // The transition year of the new holiday act.
        first = CDateTime(2019, 9, 1);
        last = CDateTime(2020, 8, 31);
    }
    else
    {
        // For example, 2020 runs from 1 September 2020 to 31 August 2021.
        first = CDateTime(aar, 9, 1);
        last = CDateTime(aar + 1, 8, 31);
    }
}
