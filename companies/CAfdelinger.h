#pragma once

#include "data/CFirmaSettings.h"
#include "data/CLoenDatabase.h"

#include <string>
#include <vector>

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
    /// Removes the entry, and for a department its department-specific account mappings.
    /// The company's rows with its number move to none only with FlytRaekker, so that
    /// leaving without saving takes the whole deletion back.
    void Slet(std::size_t pos);
    /// Moves every row of the company (all periods) that has the number of an entry
    /// deleted since the last call to none, in one transaction. False, with nothing
    /// changed, when the rows could not be changed.
    bool FlytRaekker();

private:
    CLoenDatabase* m_database;
    CFirmaSettings* m_firma;
    std::string m_seNr;
    Slags m_slags;
    /// Numbers of the entries deleted and not yet taken out of the rows.
    std::vector<int> m_slettede;
};
