#pragma once

#include "data/FeltArt.h"
#include "platform/DateTime.h"

#include <array>
#include <string>
#include <vector>

class CMedarbejderData;
class CTillaegFradragData;

/// The flag boxes of an addition/deduction line, in the order the line page shows them.
enum class TFFlag
{
    Pens,
    Ambi,
    SH,
    Ferie,
    Fritvalg,
    Sygedagp,
    ATP,
    Ferieberettiget,
    Antal
};

/// Which flag boxes a line of a kind shows and lets the user change.
struct TFFlagVisning
{
    static constexpr std::size_t kAntal = static_cast<std::size_t>(TFFlag::Antal);
    bool overskrift = false;
    std::string overskriftTekst;
    std::string ferieberettigetTekst;
    std::array<bool, kAntal> vist{};
    std::array<bool, kAntal> aktiv{};

    bool Vist(TFFlag flag) const { return vist[static_cast<std::size_t>(flag)]; }
    bool Aktiv(TFFlag flag) const { return aktiv[static_cast<std::size_t>(flag)]; }
};

/// What a new line of the period starts with, worked out from the employee's period.
struct TFStandard
{
    bool ferie = false;
    bool sh = false;
    bool atp = false;
    bool fritvalg = false;
    /// The income type pays the labour-market contribution (the box is shown).
    bool am = false;
    /// Holiday-entitled pay of 2019/20 applies (box 1232 is shown).
    bool ferieberettiget = false;
};

/// The rules of the addition/deduction page that need no window: kind names, list entries,
/// where a line of a kind goes, the flag boxes by kind and the defaults of new lines.
class CTFSideRegler
{
public:
    /// The kind of a line's count (hours, pieces); its rate and amount are amounts.
    static CFeltArt AntalArt() { return CFeltArt::Antal(-999999.99, 999999.99); }
    /// The typed fields of a line's count, rate and amount, in that order.
    static std::array<SkaermFelt, 3> LinjeFelter()
    {
        return {{{"Antal", AntalArt()}, {"Sats", CFeltArt::Beloeb()},
                 {"Bel&øb", CFeltArt::Beloeb()}}};
    }
    /// "Tillæg før skat" ... "Fradrag efter skat" for kinds 1 to 4; "" otherwise.
    static std::string KodeNavn(int kode);
    /// The list entry of a line: kind name (with a colon for a line as loaded), tab, text.
    static std::string Entry(const CTillaegFradragData& line, bool colon);
    /// One past the last entry of a kind up to the given one; 0 when none.
    static int InsertPosition(const std::vector<std::string>& entries, int kode);
    static TFFlagVisning FlagVisning(int kode, const TFStandard& standard, bool sygedagp,
                                     bool kunTotal, bool enabled);
    static TFStandard Standard(const CMedarbejderData& record);
    /// The label of a flag box (box 1232 as for an addition).
    static const char* FlagLabel(TFFlag flag);
    /// "Fast tillæg" for additions, "Fast fradrag" for deductions.
    static std::string FastTekst(int kode);
};
