#pragma once

#include "employees/CTillaegFradragData.h"

#include <string>
#include <utility>
#include <vector>

class CLoenDatabase;
class CUdskrift;

/// The annual totals per employee of a company and year: the employees with pay rows in
/// the year and, for each, one printed block of the newest row's values to date and the
/// year's addition and deduction lines summed by code and text.
class CAarsTotal
{
public:
    CAarsTotal(CLoenDatabase* database, const std::string& seNr);

    /// The employees with a row ending in the year, in CPR order, each with the list text
    /// "<CPR in display form>  <name of the newest row>".
    std::vector<std::pair<std::string, std::string>> LaesMedarbejdere(int aar) const;

    /// Lines of one code and text (letter case aside) summed into one, in the order each
    /// first occurs; a total-only line sums its total alone.
    static std::vector<CTillaegFradragData> Saml(const std::vector<CTillaegFradragData>& linjer);
    /// A line text as printed: without tabs, cut at its first line break.
    static std::string LinjeTekst(const std::string& text);

    /// Draws one block per employee (page -1: measuring only).
    void Skriv(CUdskrift& u, int& page, int toOutput, int aar,
               const std::vector<std::string>& cprNumre) const;

private:
    CLoenDatabase* m_database;
    std::string m_seNr;
};
