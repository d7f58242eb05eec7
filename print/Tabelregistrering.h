#pragma once

namespace print
{

/// Registers the tables of this subsystem in the table register.
void RegistrerTabeller();

} // namespace print
