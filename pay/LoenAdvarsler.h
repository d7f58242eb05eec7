#pragma once

#include <string>
#include <vector>

class CLoenDatabase;
class CMedarbejderData;

/// Computed pay periods that lack ATP, holiday pay or a tax card which the rules require: a
/// new employee's defaults or a mistaken choice would otherwise go unnoticed until the
/// reports.
namespace loenadvarsler
{

/// True when the period pays A-income and none of the employee's stored tax cards is valid
/// at its date (the date the tax-card page chooses the card at).
bool UdenSkattekort(CLoenDatabase& database, const CMedarbejderData& m);

/// Why the computed period lacks ATP, holiday pay or a tax card; empty when nothing is
/// missing. ATP: A-income of an ATP-liable employee with no ATP hours at all. Holiday pay:
/// hourly or piece-work pay of an hourly or piece-work employee without holiday pay. Tax
/// card: udenSkattekort, as UdenSkattekort gives it.
std::string Mangler(const CMedarbejderData& m, bool udenSkattekort = false);

/// "cpr  navn: why" of a period that lacks something; empty when nothing is missing.
std::string Linje(const CMedarbejderData& m, bool udenSkattekort = false);
/// The same, with the tax cards read from the database.
std::string Linje(CLoenDatabase& database, const CMedarbejderData& m);

/// The warning that names the employees (lines of Linje); ends with the question when one
/// is given.
std::string Besked(const std::vector<std::string>& linjer, const std::string& spoergsmaal = {});

} // namespace loenadvarsler
