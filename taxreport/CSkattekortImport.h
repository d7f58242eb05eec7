#pragma once

#include "employees/CSkattekortData.h"

#include "platform/db/VisteRaekker.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

class CLoenDatabase;

/// Imports Skat's tax-card file: compares each card with the stored card of its date,
/// lets the user choose the cards to take over, stores them, removes the cards they
/// supersede and brings the employees' current pay rows up to date.
class CSkattekortImport
{
public:
    /// Shows the cards and sets one flag per card (true = take it over); may change the
    /// cards' dates. False for Cancel.
    using VaelgKort = std::function<bool(std::vector<CSkattekortData>&, std::vector<bool>&)>;

    struct Taelling
    {
        int nye = 0;
        int opdaterede = 0;
        int identiske = 0;
        int ignorerede = 0;
        int afviste = 0;
        /// Cards left out because their stored cards or employee could not be read.
        int ikkeLaest = 0;
    };

    CSkattekortImport(CLoenDatabase* database, VaelgKort vaelg);

    /// Runs the import of the file and shows the summary, which lists the cards that could
    /// not be compared for a failed read, with the cause. False when the file could not be
    /// read or holds no tax cards (after an error message), or the user cancelled.
    bool Importer(const std::filesystem::path& path);
    const Taelling& GetTaelling() const { return m_taelling; }
    /// The summary text of the last import.
    const std::string& GetOpsummering() const { return m_opsummering; }
    /// Each card's employee as the comparison read him: his current row, none when the
    /// company had no such employee; and where the record of changes stood before the
    /// comparison read the stored cards.
    struct VisteAnsatte
    {
        platform::db::Stand stand;
        std::vector<std::optional<platform::db::VistRaekke>> raekker;
    };
    /// The employees of the cards as shown, read when the cards are compared. Throws the
    /// engine's CDaoException.
    static VisteAnsatte LaesViste(CLoenDatabase* database,
                                  const std::vector<CSkattekortData>& liste);

    /// Stores the cards flagged for taking over in one transaction, the step of Importer
    /// after the user's choice, each only while its employee is as shown (viste, from
    /// LaesViste); false, after telling the user what failed or which employee another
    /// workstation changed, renumbered or made meanwhile, when nothing was changed.
    bool GemKort(const std::vector<CSkattekortData>& liste, const std::vector<bool>& flag,
                 const VisteAnsatte& viste);

private:

    CLoenDatabase* m_database;
    VaelgKort m_vaelg;
    Taelling m_taelling;
    std::string m_opsummering;
};
