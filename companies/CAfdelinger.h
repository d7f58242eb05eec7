#pragma once

#include "app/CFirmaSettings.h"
#include "data/CLoenDatabase.h"

#include <string>

/// The departments or the staff groups of one company, kept in its settings entry, and the
/// employee rows that point at them.
class CAfdelinger
{
public:
    enum class Slags
    {
        Afdeling,
        Personalegruppe
    };

    CAfdelinger(CLoenDatabase* database, CFirmaSettings* firma, std::string seNr, Slags slags);

    Slags GetSlags() const { return m_slags; }
    std::size_t Count() const;
    const std::string& GetNavn(std::size_t pos) const;
    int GetNummer(std::size_t pos) const;

    /// Appends an entry with the lowest free number and the name "Ny afdeling" ("Ny
    /// personalegruppe"); returns its position.
    std::size_t Ny();
    /// Gives the entry the name; false when the name is the same byte for byte.
    bool Omdoeb(std::size_t pos, const std::string& navn);
    /// Moves every row of the company with the entry's number (all periods) to none, and
    /// for a department drops its department-specific account mappings; then removes the
    /// entry. False, with the entry kept, when the rows could not be changed.
    bool Slet(std::size_t pos);

private:
    CLoenDatabase* m_database;
    CFirmaSettings* m_firma;
    std::string m_seNr;
    Slags m_slags;
};
