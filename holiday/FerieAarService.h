#pragma once

namespace holiday
{

/// Installs CFerieAar as the employee tables' holiday-year rules
/// (data::services::IFerieAarRegler); start-up calls this beside the pay calculation.
void InstallFerieAarRegler();

} // namespace holiday
