#pragma once

#include "holiday/CEFeriekortBeregner.h"
#include "holiday/CEFeriekortTabel.h"

#include <string>

class CLoenDatabase;
class CSettings;

/// The rules of the card dialog: one employee's holiday card of one accrual year, computed
/// and stored on opening when missing, fetched again on request, stored on "Gem og afslut".
/// Only the days and the net holiday pay are shown, and can be changed only under "acf".
class CEFeriekortRedigering
{
public:
    CEFeriekortRedigering(CLoenDatabase* database, const CSettings& settings, std::string cprNr,
                          std::string seNr, int aar);

    /// Reads the stored card; when there is none, computes it and stores it as a new row.
    void Aabn();
    /// "eFeriekort for <CPR-nr.> <navn>".
    std::string Titel();
    /// True when the employee's holiday-pay payer is exactly "acf".
    bool Redigerbar();
    int Aar() const { return m_aar; }
    const CEFeriekortData& Kort() const { return m_laest.raekke; }

    /// Asks "Overskriv data i dette feriekort?"; only on yes computes the card anew and
    /// stores it over its row. True when the card changed; false, after a message, when it
    /// could not be computed whole or stored, and the card stays as it was.
    [[nodiscard]] bool HentData();
    /// Stores the card with the typed days and net holiday pay (every amount with the two
    /// decimals it is shown with, the total as net holiday pay plus the SH and free-choice
    /// surplus). False, after a Danish message, when it could not be stored.
    bool Gem(double feriedage, double netto);

    /// An amount field's text normalised: "75,5" becomes "75,50", "1234,5" "1.234,50".
    static std::string Omformater(const std::string& tekst);
    /// The amount as the fields show it.
    static std::string Vis(double beloeb);
    static double Laes(const std::string& tekst);

private:
    /// Stores the card over the row of the card shown, while that row is still as shown.
    /// False after a message: changed from another workstation, or not stored (the cause).
    [[nodiscard]] bool GemOver(const CEFeriekortData& kort);

    CLoenDatabase* m_database;
    std::string m_cprNr;
    std::string m_seNr;
    int m_aar;
    CEFeriekortBeregner m_beregner;
    /// The card shown, with the look it was read under.
    fletning::Laest<CEFeriekortData> m_laest;
};
