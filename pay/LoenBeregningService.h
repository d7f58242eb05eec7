#pragma once

class CSettings;

namespace pay
{

/// Installs the payslip calculation as the employee tables' calculation service
/// (data::services::ILoenBeregning). The settings are read at every calculation and must
/// outlive the calculators made; start-up calls this once the settings are loaded.
void InstallLoenBeregning(const CSettings& settings);

} // namespace pay
