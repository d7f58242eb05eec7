#pragma once

#include <string>

/// The syntax of a counter formula: numbers with a decimal comma, counter names in square
/// brackets, + - * / with signs and parentheses, blanks anywhere.
namespace taellerformel
{

/// True when the formula can be read whole; an empty formula is not.
bool ErGyldig(const std::string& formel);

} // namespace taellerformel
