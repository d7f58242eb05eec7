#pragma once

#include "data/CBeloebFormat.h"
#include "data/FeltArt.h"

#include <optional>
#include <string>

class CMedarbejderData;
class CMedarbejdereExtraData;

namespace platform
{
class CDateTime;
}

/// The contents and states of the eIndkomst page's controls.
struct EIndkomstFelter
{
    bool editable = false;
    bool ingenForhold = false;
    /// "Angiv selv løntimer" chosen (else the ATP hours are the pay hours).
    bool angivSelv = false;
    std::string atpTimer;
    std::string egneTimer;
    std::string barselskode;
    std::string pnummer;
    bool arbejdsstedShown = false;
    bool arbejdssted = false;
    /// 0 no holiday field, 1 paid holiday days, 2 gross holiday income.
    int ferieMode = 0;
    std::string gruppe, tekst1, tekst2, feltTekst;
    std::string ferieVaerdi;
};

/// The rules of the eIndkomst page: the pay hours, the maternity-fund code, the workplace
/// box by disposition date and the holiday field by the period's end date.
class CeIndkomstRegler
{
public:
    static constexpr const char* kIngenBarsel = "Ingen barselsordning";
    static constexpr const char* kLovbaseret = "6750000005  Den lovbaserede";

    EIndkomstFelter Load(const CMedarbejderData& record, const CMedarbejdereExtraData& extra,
                         bool editable, double atpTimer);
    void Save(const EIndkomstFelter& felter, CMedarbejderData& record,
              CMedarbejdereExtraData& extra, double atpTimer);

    /// The holiday-field mode of a period.
    static int FerieMode(int afloenForm, const platform::CDateTime& slutdato);
    /// The workplace box belongs to periods disposed of before November 2020.
    static bool ShowArbejdssted(const platform::CDateTime& dispdato);
    /// The stored maternity-fund code of the combo's text: ten digits or "".
    static std::string Barselskode(const std::string& comboText);

    std::string FormatTimer(double timer) { return m_format.FormatTrimDecimals(timer); }
    /// The kinds of the page's fields: hours (and holiday days) as the income report's
    /// record holds them, the production unit number, and the holiday field by its mode.
    static CFeltArt TimerArt() { return CFeltArt::Antal(-999999.99, 999999.99); }
    static CFeltArt PNummerArt() { return CFeltArt::PNummer(); }
    static CFeltArt FerieArt(int ferieMode)
    {
        return ferieMode == 1 ? TimerArt() : CFeltArt::Beloeb();
    }
    /// Typed hours (an amount) rewritten; nothing when the text does not fit its kind.
    std::optional<std::string> ReformatTimer(const std::string& text);
    std::optional<std::string> ReformatBeloeb(int ferieMode, const std::string& text);

private:
    CBeloebFormat m_format;
    bool m_loadedArbejdssted = false;
};
