#pragma once

#include "employees/CSkattekortData.h"

#include <string>
#include <string_view>
#include <vector>

/// Reads Skat's tax-card file: bytes in, cards or a refusal out. Pure: no files, no
/// database, no windows.
namespace skattekortfil
{

struct Afvist
{
    /// 1-based line number in the file.
    int linje = 0;
    std::string cpr;
    std::string grund;
};

struct Resultat
{
    /// False when the first line is not a "0607" header of 128 characters.
    bool gyldig = false;
    /// The "0608" cards in file order.
    std::vector<CSkattekortData> kort;
    /// "0608" lines refused for a bad CPR or SE number, date or number field.
    std::vector<Afvist> afviste;
};

Resultat Laes(std::string_view bytes);

} // namespace skattekortfil
