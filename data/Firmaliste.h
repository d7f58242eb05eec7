#pragma once

#include <optional>
#include <string>
#include <vector>

class CLoenDatabase;

/// A company as the lists show it.
struct FirmaNavn
{
    std::string seNr;
    std::string navn;
    /// The engine's row id of the company's row.
    long long id = 0;
};

/// Which companies a list holds: those in use, the archived ones, or every one.
enum class FirmaUdvalg
{
    Aktive,
    Arkiverede,
    Alle
};

/// What a company list read short says: the companies read are shown.
inline constexpr const char* kFirmalisteUfuldstaendig =
    "Firmalisten kunne ikke læses helt. Kun de firmaer, der kunne læses, vises.";

/// The companies of "Virksomhedsdata" ordered by name. Nothing when the table cannot be
/// read (with "Tabellen Virksomhedsdata er låst!" when showMessage); rows read before an
/// engine failure are kept, said to be short when showMessage. A database without the
/// table has no companies.
std::optional<std::vector<FirmaNavn>> LaesFirmaliste(CLoenDatabase* db,
                                                     FirmaUdvalg udvalg = FirmaUdvalg::Aktive,
                                                     bool showMessage = false);
