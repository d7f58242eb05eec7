#pragma once

#include "platform/DateTime.h"

#include <optional>
#include <string>

class CFirmaSettings;
class CMedarbejderData;
class CMedarbejdereExtraData;

/// Master data and period amounts of the pay-data import: how a value gathered over an
/// employee's lines is written into the current pay row and its extra row.
namespace importstamdata
{

/// The number a department (33) or staff-group (34) value names in the company's lists:
/// a name in any letter case (the last match wins), "0" for none (-1), or the position
/// 1..n in the list; nothing when it names none or the company has no settings entry.
std::optional<int> VaelgNummer(int kind, const std::string& value, const CFirmaSettings* firma);

/// Writes one gathered value of a kind that is neither key, period date nor line field.
/// tekst holds text, choice and date values ; dates in dato, tal amounts and
/// yes/no values; ndagpFoerste is the whole part of kind 50 on the employee's first line.
struct Vaerdi
{
    std::string tekst;
    double tal = 0.0;
    platform::CDateTime dato;
    double ndagpFoerste = 0.0;
};
void Skriv(int kind, const Vaerdi& vaerdi, const CFirmaSettings* firma, CMedarbejderData& m,
           CMedarbejdereExtraData& extra);

/// True for the kinds whose value is the first non-empty text of the employee's lines.
bool ErTekstVaerdi(int kind);

/// The most characters of a text value of this kind that its column holds, as the
/// table's column list declares it; 0 when the value is not stored as a text of its own
/// (a choice, a lookup key, a packed column) or the column holds any length.
long TekstLaengde(int kind);

} // namespace importstamdata
