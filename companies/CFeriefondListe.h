#pragma once

#include <string>
#include <vector>

/// The holiday funds the program knows, and the translation between a holiday-pay scheme
/// code and its position in a scheme list ("FerieKonto", own holiday cards, ACF, funds).
class CFeriefondListe
{
public:
    /// The ACF entry as the scheme list shows it.
    static constexpr const char* kAcfTekst = "ACF (UDGÅET november 2018)";

    CFeriefondListe();
    virtual ~CFeriefondListe() = default;

    /// The texts of a scheme list for a stored code; the ACF entry only for "acf".
    std::vector<std::string> ComboEntries(const std::string& kode) const;
    /// Position of a code in the list ComboEntries(listKode) gives, or -1 for none.
    int PositionOf(const std::string& kode, const std::string& listKode) const;
    /// The code of a position in that list; -1 (no selection) gives "".
    std::string KodeAt(int position, const std::string& listKode) const;
    /// Display text of a scheme code; "" for an unknown code.
    std::string GetOrdningTekst(const std::string& kode) const;

    std::vector<std::string> navne;
    std::vector<std::string> cvrNumre;
};
