#pragma once

#include <string>
#include <vector>

class CLoenDatabase;

namespace besked
{

/// The payslip message of an employee after a message for several employees: added on a
/// new line after an earlier message (keep), or in its place.
std::string Combine(const std::string& earlier, const std::string& tekst, bool keep);

/// Writes the message into the current period of each employee, in list order, each in a
/// transaction of its own that reads the stored message again; nothing else of the rows
/// changes and nothing is written for an empty text. Employees whose current row cannot be
/// read or stored are skipped: named to the user once (SkippedMessage, with the cause of a
/// failed write) and their CPR numbers returned.
std::vector<std::string> ApplyToEmployees(CLoenDatabase* database,
                                          const std::vector<std::string>& cprNumre,
                                          const std::string& seNr, const std::string& tekst,
                                          bool keep);

/// The notice naming the skipped employees.
std::string SkippedMessage(const std::vector<std::string>& skipped);

} // namespace besked
