#pragma once

#include "platform/DateTime.h"
#include "platform/db/CVariant.h"

#include <string>
#include <vector>

/// The period a user-defined printout covers, as page "Periode" holds it.
struct SelvudPeriode
{
    /// Date basis: 0 start or disposal date by each row's brugdisp, 1 end date,
    /// 2 disposal date.
    int basis = 0;
    /// 1 an interval, 2 a month, 3 a year.
    int art = 2;
    platform::CDateTime fra;
    platform::CDateTime til;
    /// 0 = January.
    int maaned = 0;
    /// The year of the month and the year of art 3, as typed.
    std::string maanedAar;
    std::string aar;
};

/// Everything one output of a user-defined printout is made from.
struct SelvudValg
{
    std::string seNr;
    SelvudPeriode periode;
    /// Numbers of the chosen departments; none chosen means no department condition.
    std::vector<int> afdelinger;
    /// Employee filter 0..32.
    int filter = 0;
    /// Chosen field numbers, ascending.
    std::vector<int> felter;
    /// The period as the first line shows it.
    std::string periodeTekst;
};

namespace selvud
{

/// The period condition, with a "?" bound to params for each limit. A limit that is no
/// valid date (an empty or impossible year) gives a condition no row meets.
std::string BuildPeriodClause(const SelvudPeriode& periode, platform::db::Params& params);
/// The period as shown after "Periode: " on the printout.
std::string GetPeriodText(const SelvudPeriode& periode);
/// "afdeling = ?" for each department joined by " or ", in parentheses when more than
/// one; "" for none.
std::string BuildAfdelingClause(const std::vector<int>& afdelinger,
                                platform::db::Params& params);
/// The statement on "Medarbejdere" of one output: the company's rows in the period (and
/// departments), ordered by CPR number and end date.
std::string BuildStatement(const SelvudValg& valg, platform::db::Params& params);

} // namespace selvud
