#pragma once

namespace app
{

/// Registers every subsystem's tables for the operations on a whole employee or company:
/// the program at start-up and the tests call this one list.
void RegistrerTabeller();

} // namespace app
