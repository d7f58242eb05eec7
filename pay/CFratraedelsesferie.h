#pragma once

#include <optional>
#include <string>

class CLoenDatabase;
class CMedarbejderData;
class CSettings;

/// The holiday allowance of a salaried employee who leaves, for one accrual year: the
/// allowance as an addition before tax and its net amount as a deduction after tax in the
/// period, with the year's holiday ledger row or system write-down. One run writes whole or
/// not at all; a second run for the same year replaces what the first one wrote in the
/// period.
class CFratraedelsesferie
{
public:
    static constexpr const char* kMemo = "Tilføjet af systemet ifm. fratrædelse";

    enum class Udfald
    {
        /// Nothing to do (own scheme in the freeze year, no days left): already said.
        Stoppet,
        /// The two lines were written; the view must reload and store the employee.
        Linjer,
        /// Own holiday-card scheme: only the gross write-down was written.
        KunNedskrivning,
        /// Nothing was written (a failure, already said).
        Fejl
    };

    struct Resultat
    {
        Udfald udfald = Udfald::Stoppet;
        /// The allowance before scaling by days left, and the net amount.
        double godtgoerelse = 0.0;
        double netto = 0.0;
        /// Sum of the period's gross allowance lines: for the eIndkomst page of periods
        /// ending before 1 September 2019.
        double bruttoLinjer = 0.0;
        bool opdaterEIndkomst = false;
        /// The notice for the user after the view has stored the employee.
        std::string besked;
    };

    CFratraedelsesferie(CLoenDatabase* database, const CSettings& settings);

    /// Runs for the accrual year, the holiday-entitled pay and the percent, on the view's
    /// scratch record of the period (stored and refreshed just before); ordning is the
    /// employee's holiday-pay scheme code.
    Resultat Run(const CMedarbejderData& scratch, const std::string& ordning, int aar,
                 double loen, double pct);

    /// The gross allowance lines of the period: additions before tax, amount only, whose
    /// text holds "Feriegodtgørelse for 2". None when the lines could not be read.
    [[nodiscard]] std::optional<double> SumFeriegodtgoerelse(const CMedarbejderData& periode);

private:
    CLoenDatabase* m_database;
    const CSettings& m_settings;
};
