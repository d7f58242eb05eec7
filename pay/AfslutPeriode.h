#pragma once

#include "pay/Loenperiode.h"

#include <string>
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
    /// The look the list was read under: the close acts on what it showed, and on what
    /// this workstation alone made or changed since.
    platform::db::Stand blik;
};

/// The company's open periods of current, not stopped employees, by their dates, the
/// latest end date first, with the number of employees in each.
std::vector<AabenPeriode> LaesAabnePerioder(CLoenDatabase* database, const std::string& seNr);

/// After the user's Yes: closes the period for each of its employees, with the warning
/// about unprinted changes and the changes dialog for each; reports and returns how many
/// this run closed. Every employee in the period when the run reads it again is closed,
/// under the list's look: the employees the list counted, and those this workstation made
/// or moved into the period since. An employee another workstation changed anything under
/// after the look (made, moved into the period, given a line, closed), or whose period is
/// no longer the chosen one when it is reached, is left alone and named in the report, as
/// is one whose close failed.
int Afslut(CLoenDatabase* database, const CSettings& settings, const std::string& seNr,
           const AabenPeriode& periode, IPeriodeDialoger& dialoger);

/// The question before closing: "Afslut perioden for %d medarbejdere?...".
bool Bekraeft(const AabenPeriode& periode);

/// The warning about a payslip changed since it was printed; true to go on.
bool AdvarOmUdskrift(const std::string& cprNr, const std::string& navn);

} // namespace afslutperiode
