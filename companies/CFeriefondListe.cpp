/*
 * Translates between holiday-pay scheme codes, their positions in a scheme list and their display
 * texts. Two fixed entries come first, then an optional ACF entry, then the funds, whose names and
 * numbers sit in two vectors paired by index. ComboEntries sets the order that PositionOf and
 * KodeAt work out by arithmetic, so the three must change together and be given the same list
 * code.
 */
#include "companies/CFeriefondListe.h"

namespace
{

constexpr const char* kFerieKonto = "FerieKonto";
constexpr const char* kEgen = "Feriekort (administreres selv uden feriefond)";
constexpr const char* kAcf = CFeriefondListe::kAcfTekst;

} // namespace

CFeriefondListe::CFeriefondListe()
    : navne{"3F Feriekasse",
            "Bager og Konditormestre i Danmark",
            "Danske Anlægsgartnere",
            "Frisør & Kosmetikerfagets ferieordning",
            "Danske Slagtermestre",
            "MFD Feriekasse",
            "Roskilde Taxa",
            "Aalborg Taxa",
            "COOP Danmark A/S",
            "Danske Diakonhjem",
            "Danmarks Apotekerforening",
            "Danske Bank A/S",
            "FIH Erhvervsbank A/S",
            "Horesta",
            "Jyske Bank A/S",
            "Region Sjælland",
            "Region Syddanmark"},
      cvrNumre{"31378028", "81831718", "46215214", "11654800", "19003981", "10250218",
               "53800513", "12359586", "26259495", "38660918", "20124512", "61126228",
               "17029312", "34498458", "17616617", "29190658", "29190909"}
{
}

std::vector<std::string> CFeriefondListe::ComboEntries(const std::string& kode) const
{
    std::vector<std::string> entries{kFerieKonto, kEgen};
    if (kode == "acf")
    {
        entries.emplace_back(kAcf);
    }
    entries.insert(entries.end(), navne.begin(), navne.end());
    return entries;
}

int CFeriefondListe::PositionOf(const std::string& kode, const std::string& listKode) const
{
    // The ACF entry exists only in a list built for "acf", where it pushes every fund down one
    // place.
    const int acf = listKode == "acf" ? 1 : 0;
    if (kode.empty() || kode == "33088566")
    {
        return 0;
    }
    if (kode == "egen")
    {
        return 1;
    }
    if (kode == "acf")
    {
        return acf == 1 ? 2 : -1;
    }
    for (std::size_t i = 0; i < cvrNumre.size(); ++i)
    {
        if (cvrNumre[i] == kode)
        {
            // The first fund is at position 2, or at 3 when the ACF entry is listed.
            return static_cast<int>(i) + 2 + acf;
        }
    }
    return -1;
}

std::string CFeriefondListe::KodeAt(int position, const std::string& listKode) const
{
    const int acf = listKode == "acf" ? 1 : 0;
    if (position == 0)
    {
        return "33088566";
    }
    if (position == 1)
    {
        return "egen";
    }
    if (position == 2 && acf == 1)
    {
        return "acf";
    }
    const int fund = position - 2 - acf;
    // Testing position >= 2 keeps a negative index from the cast: -1 gives fund -3 or less, which
    // would pass the size test alone.
    if (position >= 2 && fund < static_cast<int>(cvrNumre.size()))
    {
        return cvrNumre[static_cast<std::size_t>(fund)];
    }
    return "";
}

std::string CFeriefondListe::GetOrdningTekst(const std::string& kode) const
{
    // An empty code counts as FerieKonto, as in PositionOf, though KodeAt(0) gives back the number
    // and not an empty code.
    if (kode.empty() || kode == "33088566")
    {
        return kFerieKonto;
    }
    if (kode == "egen")
    {
        return kEgen;
    }
    if (kode == "acf")
    {
        return kAcf;
    }
    for (std::size_t i = 0; i < cvrNumre.size(); ++i)
    {
        if (cvrNumre[i] == kode)
        {
            return navne[i];
        }
    }
    return "";
}
