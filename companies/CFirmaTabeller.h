#pragma once

#include "platform/db/VisteRaekker.h"

#include <optional>
#include <string>
#include <vector>

class CLoenDatabase;
class CSettings;

/// An employee of a company as a list read it with the company: the CPR number and the
/// engine's row id of the employee's first row (an employee deleted and made again has
/// another).
struct FirmaAnsat
{
    std::string cprNr;
    long long id = 0;

    bool operator==(const FirmaAnsat&) const = default;
};

/// The company's rows across every per-company table, moved or removed as one.
namespace firmatabeller
{

/// Every employee of the company by identity, in CPR order; nothing when they could not be
/// read.
std::optional<std::vector<FirmaAnsat>> LaesAnsatte(CLoenDatabase* db, const std::string& seNr);

/// "" when the company's employees were shown with it (viste): what another workstation
/// stored under the company since the look is the commit's check. Else what the user is
/// told: the employees as they are now, the company (vist, as shown) not <gjort>; nothing
/// when they cannot be read now.
std::optional<std::string> AnsatteAendret(CLoenDatabase* db, const std::string& seNr,
                                          const std::optional<std::vector<FirmaAnsat>>& viste,
                                          const std::string& vist, const std::string& gjort);

/// What a change of a company that is no longer found under its number is told: another
/// workstation may have deleted it, or given it a new SE number.
std::string FirmaVaekTekst();

/// Moves the company from oldSeNr to newSeNr in every per-company table that exists,
/// in one transaction: the company row itself (matched by number and name, since new
/// companies share the placeholder number) and every other table's rows. The new number is
/// looked up inside the transaction: taken meanwhile by another company, nothing moves and
/// that is told. On a failure nothing has moved; the failing statement has shown its
/// message. True on success.
bool ReKey(CLoenDatabase* db, const std::string& oldSeNr, const std::string& newSeNr,
           const std::string& navn);

/// Removes the company whose row (in "Virksomhedsdata") has the engine's row id, under its
/// SE number, with its settings entry; for the caller's transaction, which has read the
/// row in it. While another company row shares the number (the placeholder number of new
/// companies), only this row goes, since the other tables cannot tell those companies
/// apart. True on success; on a failure the caller's transaction keeps nothing.
[[nodiscard]] bool Delete(CLoenDatabase* db, CSettings* settings, long long id,
                          const std::string& seNr);

} // namespace firmatabeller
