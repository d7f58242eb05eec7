#pragma once

/// Texts that tell a read which failed part-way, shared by the runs and screens that read
/// the same rows; each shows what it read and says the rest is missing.
namespace laesefejl
{

inline constexpr const char* kMedarbejdere = "Medarbejderne kunne ikke alle læses fra databasen.";
inline constexpr const char* kTillaegFradrag =
    "Tillæg og fradrag kunne ikke alle læses fra databasen.";
/// %s: the table's name.
inline constexpr const char* kTabel = "Tabellen %s kunne ikke læses helt fra databasen.";

} // namespace laesefejl
