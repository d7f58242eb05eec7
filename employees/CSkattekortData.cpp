/*
 * Compares two tax cards exactly, taking the date by both status and serial number, so a valid and
 * an invalid date never match.
 */
#include "employees/CSkattekortData.h"

bool CSkattekortData::Equals(const CSkattekortData& other) const
{
    return cpr_nr == other.cpr_nr && se_nr == other.se_nr &&
           dato.GetStatus() == other.dato.GetStatus() &&
           dato.GetOleDate() == other.dato.GetOleDate() && type == other.type &&
           traekpct == other.traekpct && frikort == other.frikort && dag == other.dag &&
           uge == other.uge && _14dag == other._14dag && md == other.md && lbnr == other.lbnr;
}
