#pragma once

#include "employees/CTillaegFradragData.h"

#include <string>
#include <vector>

class CLoenDatabase;
class CUdskrift;

/// The annual totals per employee: the employees of a company paid in a year and, for
/// each chosen one, a printed block of the year's totals and addition/deduction lines.
namespace aarstotal
{

struct Medarbejder
{
    std::string cprNr;
    std::string navn;
};

/// The employees with pay rows ending in the year, by CPR number, each with the name of
/// the newest row of the year.
std::vector<Medarbejder> Medarbejdere(CLoenDatabase* db, const std::string& seNr, int aar);

/// Adds a line to the merged list: lines of one code whose texts differ only in letter
/// case become one entry with the summed total (and quantity and rate).
void Flet(std::vector<CTillaegFradragData>& liste, const CTillaegFradragData& linje);
/// The employee's lines of the year, merged.
std::vector<CTillaegFradragData> TillaegFradrag(CLoenDatabase* db, const std::string& seNr,
                                                const std::string& cprNr, int aar);
/// A line's text as printed: without tabs and cut at the first line break.
std::string LinjeTekst(const std::string& text);

/// The blocks of the employees in the order given; nothing when the company is not found.
void Udskriv(CUdskrift& u, int& page, int toOutput, CLoenDatabase* db, const std::string& seNr,
             int aar, const std::vector<std::string>& cprNumre);

} // namespace aarstotal
