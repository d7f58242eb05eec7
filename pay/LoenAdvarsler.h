#pragma once

#include <string>
#include <vector>

class CMedarbejderData;

/// Computed pay periods that lack ATP or holiday pay which the rules require: a new
/// employee's defaults or a mistaken choice would otherwise go unnoticed until the reports.
namespace loenadvarsler
{

/// Why the computed period lacks ATP or holiday pay; empty when nothing is missing.
/// ATP: A-income of an ATP-liable employee with no ATP hours at all. Holiday pay: hourly or
/// piece-work pay of an hourly or piece-work employee without holiday pay.
std::string Mangler(const CMedarbejderData& m);

/// "cpr  navn: why" of a period that lacks something; empty when nothing is missing.
std::string Linje(const CMedarbejderData& m);

/// The warning that names the employees (lines of Linje); ends with the question when one
/// is given.
std::string Besked(const std::vector<std::string>& linjer, const std::string& spoergsmaal = {});

} // namespace loenadvarsler
