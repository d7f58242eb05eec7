#pragma once

#include "data/Blik.h"
#include "data/CLoenDatabase.h"
#include "data/Lagring.h"

#include <optional>
#include <string>
#include <vector>

class CSettings;
class CSettingsStore;

/// The departments or the staff groups of one company, kept in its settings entry, and the
/// employee rows that point at them. The dialog edits a copy; "&Luk vinduet" stores the
/// edits in one transaction of the database, which records the settings file's change with
/// the employees' (CIndstillingsJournal), and the file is written from it after the commit.
/// An entry is known by its number and its name: a delete or rename acts on it only while
/// the settings still hold the name this workstation read under the number. The store runs
/// under the look the entries were read with: an employee it would move that another
/// workstation changed after that refuses it.
class CAfdelinger
{
public:
    enum class Slags
    {
        Afdeling,
        Personalegruppe
    };

    /// The company's entries as the settings hold them now (the file with the changes the
    /// database holds for it). lager and settings (the program's, which follow each store)
    /// must outlive this; lager writes the file of the database.
    CAfdelinger(CLoenDatabase* database, CSettings& settings, CSettingsStore& lager,
                std::string seNr, Slags slags);

    Slags GetSlags() const { return m_slags; }
    std::size_t Count() const { return m_vist.data.size(); }
    const std::string& GetNavn(std::size_t pos) const { return m_vist.data.at(pos).navn; }
    int GetNummer(std::size_t pos) const { return m_vist.data.at(pos).nr; }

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
    /// "&Luk vinduet": in one transaction, moves every row of the company (all periods) that
    /// has the number of an entry deleted to none and records the entries' changes for the
    /// settings file, then writes the file. A new entry takes the lowest number free then.
    /// A delete or rename of an entry that another workstation has deleted or given another
    /// name since this one read it is not made (its rows stay) and is told; the entries are
    /// then read again as stored (Afvist). Fejlet, told, when the transaction failed
    /// (nothing stored). A file that could not be written is told by the store: the
    /// database keeps the change for the next save.
    lagring::Udfald Gem();

private:
    struct Post
    {
        int nr;
        std::string navn;
        /// The name the settings held when it was read; nothing for a new entry.
        std::optional<std::string> laest;
    };
    struct Slettet
    {
        int nr;
        /// The name the entry had when it was deleted, and when it was read.
        std::string navn;
        std::string laest;
    };

    /// Reads the entries as the settings hold them now, under a new look.
    void Laes();
    /// The refusal of a delete (nyt: nothing) or rename of the entry shown as vist, whose
    /// value is now nu (CIndstillingsJournal::Vaerdi), in Danish.
    std::string Afvisning(const std::string& vist, const std::string& nu,
                          const std::optional<std::string>& nyt) const;

    CLoenDatabase* m_database;
    CSettings& m_settings;
    CSettingsStore& m_lager;
    std::string m_seNr;
    Slags m_slags;
    /// The entries as read, with the look they were read under.
    blik::Vist<std::vector<Post>> m_vist;
    /// The entries read and deleted since, not yet stored.
    std::vector<Slettet> m_slettede;
};
