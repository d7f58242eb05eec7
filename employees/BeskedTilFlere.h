#pragma once

#include "data/VistAnsat.h"

#include <string>
#include <vector>

class CLoenDatabase;

namespace besked
{

/// The payslip message of an employee after a message for several employees: added on a
/// new line after an earlier message (keep), or in its place.
std::string Combine(const std::string& earlier, const std::string& tekst, bool keep);

/// Writes the message into the current period of each employee as shown, in list order, each
/// in a transaction of its own under the look his row was shown with that reads the stored
/// message again; nothing else of the rows changes and nothing is written for an empty text.
/// An employee whose row shown is no longer his current row under the number shown (deleted,
/// or the number given to another employee by another workstation), whose message another
/// workstation changed since it was shown (this workstation's own stores never count), or who
/// cannot be read or stored is skipped: named to the user once (SkippedMessage, with the
/// cause of a failed write; AendredeMessage, a message changed elsewhere with the text typed
/// and the one stored now) and his CPR number returned. Each employee given the message is
/// shown from then on as stored.
std::vector<std::string> ApplyToEmployees(CLoenDatabase* database,
                                          std::vector<VistAnsat>& ansatte,
                                          const std::string& seNr, const std::string& tekst,
                                          bool keep);

/// The notice naming the skipped employees.
std::string SkippedMessage(const std::vector<std::string>& skipped);
/// The notice naming the employees skipped because another workstation changed them since
/// they were shown ("<CPR-nr>  <navn>" each).
std::string AendredeMessage(const std::vector<std::string>& aendrede);

} // namespace besked
