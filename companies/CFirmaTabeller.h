#pragma once

#include <string>

class CLoenDatabase;
class CSettings;

/// The company's rows across every per-company table, moved or removed as one.
namespace firmatabeller
{

/// Moves the company from oldSeNr to newSeNr in every per-company table that exists,
/// in one transaction: the company row itself (matched by number and name, since new
/// companies share the placeholder number) and every other table's rows. On a failure
/// nothing has moved; the failing statement has shown its message. True on success.
bool ReKey(CLoenDatabase* db, const std::string& oldSeNr, const std::string& newSeNr,
           const std::string& navn);

/// Removes a company and its settings entry. For the placeholder number while other
/// placeholder companies remain, only its own row (number and name) goes, since the
/// other tables cannot tell the placeholder companies apart. True on success; on a
/// failure nothing is deleted.
[[nodiscard]] bool Delete(CLoenDatabase* db, CSettings* settings, const std::string& seNr,
                          const std::string& navn);

} // namespace firmatabeller
