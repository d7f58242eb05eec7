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
};

/// Which companies a list holds: those in use, the archived ones, or every one.
enum class FirmaUdvalg
{
    Aktive,
    Arkiverede,
    Alle
};

/// The companies of "Virksomhedsdata" ordered by name. Nothing when the table cannot be
/// read (with "Tabellen Virksomhedsdata er låst!" when showMessage); rows read before an
/// engine failure are kept. A database without the table has no companies.
std::optional<std::vector<FirmaNavn>> LaesFirmaliste(CLoenDatabase* db,
                                                     FirmaUdvalg udvalg = FirmaUdvalg::Aktive,
                                                     bool showMessage = false);
