#pragma once

/// The maker's contact details that dialogs and messages name.
namespace maker
{
inline constexpr const char* kWebAddress = "https://www.mirvandtal.dk";
inline constexpr const char* kSupportEmail = "support@mirvandtal.dk";
inline constexpr const char* kSupportPhone = "70 20 30 40";
/// The vendor number of the program at the holiday-card service eFeriekort (8 digits).
inline constexpr const char* kEFeriekortUdbId = "19570001";
} // namespace maker
