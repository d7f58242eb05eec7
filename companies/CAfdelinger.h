#pragma once

#include "data/CFirmaSettings.h"
#include "data/CLoenDatabase.h"
#include "data/Lagring.h"

#include <string>
#include <vector>

class CSettings;
class CSettingsStore;

/// The departments or the staff groups of one company, kept in its settings entry, and the
/// employee rows that point at them. An entry is known by its number and its name: a delete
/// or rename acts on it only while the file still holds that name under the number, or the
/// name this workstation gave it; another workstation's entry under the number is left.
class CAfdelinger
{
public:
    enum class Slags
    {
        Afdeling,
        Personalegruppe
    };

    /// The company's entries as the settings file holds them now (read through lager into
    /// settings unless settings holds a change of them not saved). lager and settings must
    /// outlive this.
    CAfdelinger(CLoenDatabase* database, CSettings& settings, CSettingsStore& lager,
                std::string seNr, Slags slags);

    Slags GetSlags() const { return m_slags; }
    std::size_t Count() const;
    const std::string& GetNavn(std::size_t pos) const;
    int GetNummer(std::size_t pos) const;

    /// Appends an entry with the name "Ny afdeling" ("Ny personalegruppe") under the lowest
    /// number that no entry carries, nor one deleted since the last store; returns its
    /// position.
    std::size_t Ny();
    /// Gives the entry the name; false when the name is the same byte for byte.
    bool Omdoeb(std::size_t pos, const std::string& navn);
    /// Removes the entry, and for a department its department-specific account mappings.
    /// The company's rows with its number move to none only with Gem, so that leaving
    /// without saving takes the whole deletion back.
    void Slet(std::size_t pos);
    /// "&Luk vinduet": under the settings file's lock, moves every row of the company (all
    /// periods) that has the number of an entry deleted since the last store to none, in
    /// one transaction, then saves the settings. A delete or rename of an entry that another
    /// workstation has given another name under its number since this one read it is not
    /// made (its rows stay) and is told; the entries are then read again as stored (Afvist).
    /// Fejlet, told, when the rows could not be moved (nothing stored) or the file not
    /// written.
    lagring::Udfald Gem();

private:
    struct Slettet
    {
        int nr;
        /// The name the entry had when it was deleted.
        std::string navn;
    };

    CFirmaSettings* Firma() const;
    /// What the file holds under the numbers this workstation deleted or renamed that
    /// another has given another name (nu and foer: the file now and as last read or
    /// written here), told in Danish; "" when nothing.
    std::string Afvisninger(const CSettings& nu, const CSettings& foer) const;

    CLoenDatabase* m_database;
    CSettings& m_settings;
    CSettingsStore& m_lager;
    std::string m_seNr;
    Slags m_slags;
    /// The entries deleted and not yet taken out of the rows.
    std::vector<Slettet> m_slettede;
};
