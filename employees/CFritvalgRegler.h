#pragma once

#include "data/CBeloebFormat.h"

#include <string>

class CMedarbejderData;

/// The contents and states of the free-choice page's controls.
struct FritvalgFelter
{
    bool editable = false;
    std::string pct, timer, sats;
    bool atpTimer = false;
    bool egneSettings = false;
    bool beregnPens = false;
    std::string konsekvens;
    std::string saldo, beskatSaldo;
    std::string tilBeskat, tilOpsparing, beskatTilUdbetaling;
    bool fv2opsp = false;
};

/// The rules of the free-choice page: how the account accrues, whether pension is computed
/// of the accrual, and how much is taxed and paid out or saved in the period.
class CFritvalgRegler
{
public:
    /// The consequence text of the pension choice: with the own setting chosen the state of
    /// its box counts, otherwise the general setting.
    static std::string KonsekvensTekst(bool egneSettings, bool beregnPens, bool generelt);

    FritvalgFelter Load(const CMedarbejderData& record, bool editable, bool generelt);
    /// Stores what the fields show; hours moved from the ATP hours become the record's
    /// ATP hours (the pay page has stored them first).
    void Save(const FritvalgFelter& felter, CMedarbejderData& record);
    /// The balances and amounts of a calculated record, as the page shows them.
    void ShowComputed(const CMedarbejderData& record, FritvalgFelter& felter);
    /// Puts the page's choices into the calculation record; negative amounts count as 0.
    void TakeChoices(const FritvalgFelter& felter, CMedarbejderData& record);
    /// Copies the transfer-to-pension choice (not the derived amount) between records.
    static void CopyTransfer(const CMedarbejderData& from, CMedarbejderData& to);
    std::string Reformat(const std::string& text);
    std::string FormatTimer(double timer) { return m_format.FormatTrimDecimals(timer); }
    std::string Format(double x) { return m_format.Format(x); }

private:
    CBeloebFormat m_format;
};
