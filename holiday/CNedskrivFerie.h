#pragma once

#include "holiday/CFerieregnskabData.h"

#include "data/CBeloebFormat.h"

#include <string>

/// The rules of the write-down dialog "Nedskrivning af ferie": the six figures before, to
/// take and after, the remark and the payout box, as the dialog's texts. New-act mode
/// edits a "Ferienedskriv" row against the year's balance; old-act mode edits the newest
/// "Ferieregnskab" row (the balance after) against the row before it.
class CNedskrivFerie
{
public:
    /// New-act mode. payoutDate zero: payout is not offered and the box is hidden.
    CNedskrivFerie(const CFerieregnskabData& saldo, CFerienedskrivData& nedskriv,
                   const platform::CDateTime& payoutDate);
    /// Old-act mode: only the after record is written.
    CNedskrivFerie(const CFerieregnskabData& foer, CFerieregnskabData& efter);

    /// Days and amount before this write-down.
    double DageFoer() const { return m_dageFoer; }
    double BeloebFoer() const { return m_beloebFoer; }

    /// Re-formats the two entered fields and computes the two after fields.
    void Recalculate();
    /// "--->": the amount to pay out from the days at the average rate of the balance.
    void Udregn();
    /// Recalculates and writes the caller's record.
    void Ok();

    bool IsNyFerielov() const { return m_nyFerielov; }
    bool IsPayoutShown() const { return m_payoutDate.GetOleDate() != 0.0; }
    /// "Udbetal i nuværende periode, slutdato: 31/1 2025"; the plain label when hidden.
    std::string PayoutCaption() const;

    // The texts of the fields 1031 to 1037 and the box 1906.
    std::string dageFoer, dageTil, dageEfter;
    std::string beloebFoer, beloebTil, beloebEfter;
    std::string memo;
    bool udbetal = false;

private:
    void FillTexts(double dageTilValue, double beloebTilValue);

    bool m_nyFerielov;
    CFerienedskrivData* m_nedskriv = nullptr;
    CFerieregnskabData* m_efter = nullptr;
    platform::CDateTime m_payoutDate;
    double m_dageFoer = 0.0;
    double m_beloebFoer = 0.0;
    CBeloebFormat m_format;
};

/// Dialog "Nyt optjeningsår": the year typed, from its leading digits (0 for none).
int ParseOptjeningsaar(const std::string& text);

/// The statement dialog of an old-act year: days and amount as texts.
class CFerieopgoerelse
{
public:
    explicit CFerieopgoerelse(CFerieregnskabData& record);
    /// Writes the parsed texts into the record.
    void Ok();

    std::string dage;
    std::string beloeb;

private:
    CFerieregnskabData& m_record;
    CBeloebFormat m_format;
};
