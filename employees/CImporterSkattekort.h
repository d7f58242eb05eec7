#pragma once

#include "platform/DateTime.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CLoenDatabase;
class CSkattekortData;

/// The rows of the received tax-card list: each card with its employee, the date it will
/// apply from and the conflict with the employee's current period, and whether it is
/// imported. The cards and the flags belong to the caller; the dates are changed in place.
class CImporterSkattekort
{
public:
    /// One row's texts, left to right: SE number, CPR number, name, type, date as
    /// received, date, conflict, "Ja"/"Nej".
    using Raekke = std::array<std::string, 8>;

    CImporterSkattekort(std::vector<CSkattekortData*>& cards, std::vector<std::uint8_t>& flags);

    /// Reads each card's current period and fills the rows; every flag starts at 1.
    void Fill(CLoenDatabase* database);
    int GetCount() const { return static_cast<int>(m_raekker.size()); }
    const Raekke& GetRaekke(int row) const { return m_raekker.at(static_cast<std::size_t>(row)); }

    /// Moves a card's date; the conflict column follows.
    void SetDato(int row, const platform::CDateTime& dato);
    const platform::CDateTime& GetDato(int row) const;
    void SetFlag(int row, bool import);
    bool GetFlag(int row) const;
    /// Every row to "Ja" when any shows "Nej", else every row to "Nej"; the new state.
    bool ToggleAll();

    /// The import-list word of a card type ("Ukendt" for -1 and unknown codes).
    static std::string TypeTekst(int type);

private:
    void ShowConflict(int row);

    std::vector<CSkattekortData*>& m_cards;
    std::vector<std::uint8_t>& m_flags;
    std::vector<Raekke> m_raekker;
    std::vector<std::string> m_konflikt;
    std::vector<platform::CDateTime> m_graense;
};
