#pragma once

#include "data/CBeloebFormat.h"
#include "data/FeltArt.h"

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class CMedarbejderData;

namespace platform
{
class CDateTime;
}

/// One staff-benefit row of the S&H page: list position, text and amount.
struct GodeRaekke
{
    int index = 0;
    std::string text;
    std::string beloeb;
};

/// The contents and states of the S&H and daily-benefits page's controls.
struct DiverseFelter
{
    bool editable = false;
    int periodeAntal = 0;
    int foerAntal = 0;
    std::string dagpenge, dagptxt, satser;
    std::string sygedagpenge, shSaldo, shBeskatSaldo;
    std::string shTilBeskat, shTilOpsparing, shBeskatTilUdbetaling;
    bool sh2opsp = false;
    std::array<GodeRaekke, 2> goder;
};

/// The rules of the S&H and daily-benefits page: the daily rates by year, the benefit-day
/// counts and the staff-benefit rows with their codes.
class CDiverseRegler
{
public:
    /// The employer-paid daily rates (per day, per half day) by the disposition date.
    static std::pair<int, int> Dagsatser(const platform::CDateTime& dispdato);
    static std::string SatsTekst(const platform::CDateTime& dispdato);
    /// The staff-benefit list, its codes and default texts, by list position.
    static const std::vector<std::string>& GodeListe();
    static int GodeKode(int index);
    static int GodeIndex(int kode);
    static std::string GodeStandardTekst(int index);

    /// The kind of the day counts.
    static CFeltArt AntalArt() { return CFeltArt::Heltal(0, 9999); }
    /// The kind of the page's amounts.
    static CFeltArt BeloebArt() { return CFeltArt::Beloeb(); }
    /// A typed day count; nothing when the text is not a whole number of the count's range.
    static std::optional<int> Antal(const std::string& text);

    DiverseFelter Load(const CMedarbejderData& record, bool editable);
    void Save(const DiverseFelter& felter, CMedarbejderData& record);
    /// The balances and SH amounts of a calculated record, as the page shows them.
    void ShowComputed(const CMedarbejderData& record, DiverseFelter& felter);
    /// Puts the page's SH choices into the calculation record; negative amounts count as 0.
    void TakeShChoices(const DiverseFelter& felter, CMedarbejderData& record);
    /// The amount a typed period count gives when no amount is entered yet.
    std::string DagpengeForslag(int antal, const std::string& beloeb,
                                const platform::CDateTime& dispdato);
    /// A typed amount rewritten; nothing when it is not an amount (it stays as typed).
    std::optional<std::string> Reformat(const std::string& text);

private:
    CBeloebFormat m_format;
};
