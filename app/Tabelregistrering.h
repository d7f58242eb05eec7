#pragma once

namespace app
{

/// Registers every subsystem's tables, for start-up's bring-up and for the operations on a
/// whole employee or company: the program at start-up and the tests call this one list.
/// Registration is an explicit call, not a side effect of linking.
void RegistrerTabeller();

} // namespace app
