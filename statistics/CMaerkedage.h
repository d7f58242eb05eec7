#pragma once

#include "platform/DateTime.h"

#include <string>
#include <vector>

class CLoenDatabase;
class CUdskrift;

/// One entry of a marked-days list: an employee and the employment or birth date.
struct CMaerkeRaekke
{
    std::string cprNr;
    std::string navn;
    platform::CDateTime dato;
};

/// The four lists of marked days of a company's current, not stopped employees.
namespace maerkedage
{

enum Liste
{
    kAnciennitet = 0,
    kJubilaeer = 1,
    kFoedselsdage = 2,
    kRundeFoedselsdage = 3
};

/// The entries the list needs: employment dates (earliest first) for seniority and
/// jubilees, birthdays in calendar order for the other two. False when the statement
/// could not be opened (the table has told the user).
[[nodiscard]] bool Load(CLoenDatabase* db, const std::string& seNr, Liste liste,
          std::vector<CMaerkeRaekke>& raekker);

/// The printed list for this year (from the clock).
void Udskriv(CUdskrift& u, int& page, int toOutput, CLoenDatabase* db, const std::string& seNr,
             Liste liste, const std::vector<CMaerkeRaekke>& raekker);

} // namespace maerkedage
