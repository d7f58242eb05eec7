#pragma once

namespace payments
{

/// Registers the tables of this subsystem in the table register.
void RegistrerTabeller();

} // namespace payments
