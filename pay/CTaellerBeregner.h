#pragma once

#include <memory>

class CLoenDatabase;
class CMedarbejderData;
class CTaeladmTabel;
class CTaellevaerkTabel;
class CTaelTabel;
class CTillaegFradragTabel;

/// Brings the counter values ("Tael") of one employee's pay period up to date after the
/// period's record was saved: sums of addition/deduction lines, formulas over the other
/// counters, and the running totals.
class CTaellerBeregner
{
public:
    /// The period's lines are read through the line table; not owned.
    CTaellerBeregner(CTillaegFradragTabel* tfTabel, CLoenDatabase* database);
    virtual ~CTaellerBeregner();
    CTaellerBeregner(const CTaellerBeregner&) = delete;
    CTaellerBeregner& operator=(const CTaellerBeregner&) = delete;

    /// Updates the counter rows of the record's employee and period end; a record without
    /// an end date changes nothing. False when a write failed.
    bool Recompute(const CMedarbejderData& m);

private:
    struct Tabeller;

    CTillaegFradragTabel* m_tfTabel;
    std::unique_ptr<CTaellevaerkTabel> m_taellevaerk;
    std::unique_ptr<CTaeladmTabel> m_taeladm;
    std::unique_ptr<CTaelTabel> m_tael;
};
