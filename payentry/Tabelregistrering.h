#pragma once

namespace payentry
{

/// Registers the tables of this subsystem that hold rows of one employee or one company,
/// for the operations on a whole employee or company.
void RegistrerTabeller();

} // namespace payentry
