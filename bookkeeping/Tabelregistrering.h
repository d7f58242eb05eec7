#pragma once

namespace bookkeeping
{

/// Registers the tables of this subsystem in the table register.
void RegistrerTabeller();

} // namespace bookkeeping
