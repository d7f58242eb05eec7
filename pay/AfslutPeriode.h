#pragma once

#include "pay/Loenperiode.h"

#include <string>
#include <utility>
#include <vector>

class CLoenDatabase;
class CSettings;
class IPeriodeDialoger;

/// Closing one open pay period for all its employees (dialog 208).
namespace afslutperiode
{

struct AabenPeriode
{
    Loenperiode periode;
    int antal = 0;
    /// The employees counted, each as the CPR number and the engine's id of the current row
    /// read with it: the close acts on those very rows.
    std::vector<std::pair<std::string, long long>> ansatte;
};

/// The company's open periods of current, not stopped employees, by their dates, the
/// latest end date first, with the number of employees in each.
std::vector<AabenPeriode> LaesAabnePerioder(CLoenDatabase* database, const std::string& seNr);

/// After the user's Yes: closes the period for each of its employees, with the warning
/// about unprinted changes and the changes dialog for each; reports and returns how many
/// this run closed. An employee whose period is no longer the chosen one when it is
/// reached (another copy of the program closed it meanwhile) is left alone and named in
/// the report, as is one whose close failed. Only the employees counted are closed, each
/// while its current row is the one counted: another row now under the number, or an
/// employee come into the period since, is left alone and named in the report.
int Afslut(CLoenDatabase* database, const CSettings& settings, const std::string& seNr,
           const AabenPeriode& periode, IPeriodeDialoger& dialoger);

/// The question before closing: "Afslut perioden for %d medarbejdere?...".
bool Bekraeft(const AabenPeriode& periode);

/// The warning about a payslip changed since it was printed; true to go on.
bool AdvarOmUdskrift(const std::string& cprNr, const std::string& navn);

} // namespace afslutperiode
