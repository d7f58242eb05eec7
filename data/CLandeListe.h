#pragma once

#include <string>
#include <vector>

/// One country: its two-letter code and its Danish name.
class CLand
{
public:
    CLand(std::string kode, std::string navn);
    const std::string& GetKode() const { return m_kode; }
    const std::string& GetNavn() const { return m_navn; }

private:
    std::string m_kode;
    std::string m_navn;
};

/// The fixed list of 250 countries in the order drop-down lists show them; found by
/// position, or by code (exact, case-sensitive).
class CLandeListe
{
public:
    /// Builds the whole list.
    CLandeListe();

    /// Fills the list in its fixed order.
    void Fill();
    int GetCount() const { return static_cast<int>(m_lande.size()); }
    /// The country at a position from 0.
    const CLand& GetLand(int index) const { return m_lande.at(static_cast<std::size_t>(index)); }
    /// The position of the country with that code; -1 when none has it.
    int FindKode(const std::string& kode) const;

private:
    std::vector<CLand> m_lande;
};
