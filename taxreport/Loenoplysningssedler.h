#pragma once

#include "data/CMedarbejderData.h"

#include <array>

class CFirmaData;
class CUdskrift;

/// The printed yearly wage statements on the report writer.
namespace loenoplysning
{
/// The company statement 03.039 (S73) with the ten totals and the number of statements.
void UdskrivS73(CUdskrift& u, int& page, int toOutput, const CFirmaData& firma, int aar,
                const std::array<double, 10>& totaler, int antal);
/// One employee's statement 03.040 (S74), from the page in the counter; on return the
/// counter holds its last page.
void DrawS74(CUdskrift& u, int& page, int toOutput, const CMedarbejderData& m,
             const CFirmaData& firma, int aar);
} // namespace loenoplysning
