#pragma once

#include "holiday/CEFeriekortFil.h"

#include <memory>
#include <string>
#include <vector>

class CEFeriekortTabel;
class CSettings;

/// Builds the rest holiday cards of a period: one per employee under ACF and accrual year
/// whose holiday pay was written down in the period, from the holiday ledger.
class CEFeriekortRestFil : public CEFeriekortFil
{
public:
    CEFeriekortRestFil(CLoenDatabase* database, EFeriekortKilder kilder);
    ~CEFeriekortRestFil() override;

    /// Collects and writes the file. False when no file was written: missing then names
    /// the employees without an employment date, or the write failed (after the message).
    /// ingenMedarbejdere is set when there is no card; kortListe gets one line per card.
    bool CreateFile(const std::string& filnavn, const std::string& seNr,
                    const platform::CDateTime& first, const platform::CDateTime& last,
                    const std::string& fhKode, bool femDage, std::string& missing,
                    bool& ingenMedarbejdere, std::vector<std::string>& kortListe);

private:
    void CollectCards();

    std::unique_ptr<CEFeriekortTabel> m_kort;
};

/// Builds the annual holiday cards of one accrual year for the chosen employees under ACF,
/// from their stored cards (computed and stored first when missing).
class CEFeriekortAarsFil : public CEFeriekortFil
{
public:
    CEFeriekortAarsFil(CLoenDatabase* database, const CSettings& settings,
                       EFeriekortKilder kilder);
    ~CEFeriekortAarsFil() override;

    /// cprNumre: plain 10-digit numbers in list order. False when no file was written:
    /// missing then names the employees without an employment date, or the write failed.
    /// forkerte names the cards whose stored total differs from a fresh computation,
    /// ikkeMedtaget the employees left out for lack of holiday pay or days.
    bool CreateFile(const std::string& filnavn, const std::string& seNr, int aar,
                    const std::string& fhKode, bool femDage,
                    const std::vector<std::string>& cprNumre, std::string& forkerte,
                    std::string& ikkeMedtaget, std::string& missing);

private:
    /// False, after a message, when a card could not be stored. An employee whose card
    /// could not be computed from all its rows is left out (UdeladteRapport()).
    bool CollectCards(const std::vector<std::string>& cprNumre, std::string& forkerte,
                      std::string& ikkeMedtaget);

    const CSettings& m_settings;
    int m_aar = 0;
};
