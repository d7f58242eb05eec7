#pragma once

/// The holiday-pay scheme code of the central fund FerieKonto.
inline constexpr const char* kFerieKontoCvr = "33088566";
