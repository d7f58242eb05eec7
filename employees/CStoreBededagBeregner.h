#pragma once

#include "data/CLoenDatabase.h"
#include "data/VistAnsat.h"
#include "employees/CTillaegFradragData.h"

#include <string>

class CMedarbejderData;
class CMedarbejdereExtraData;

/// The Store bededag supplement of salaried employees: the pay base of earlier periods
/// on which the 0.45 % supplement is computed.
class CStoreBededagBeregner
{
public:
    explicit CStoreBededagBeregner(CLoenDatabase* database);

    /// The pay base of the employee's periods that end within the months from
    /// fromYear/fromMonth to toYear/toMonth, both included (months 1 to 12).
    double SumBase(const CMedarbejderData& m, int fromYear, int fromMonth, int toYear,
                   int toMonth);
    /// Sets the extra record's stBedGrundlag for the record's period: the base of the
    /// months a May or August payout covers, for salaried employees with supplement
    /// choice 2 from 2024 on; 0 otherwise.
    void ComputeBase(const CMedarbejderData& m, CMedarbejdereExtraData& extra);

    /// The supplement line of a period for a base: 0.45 %, counting for AM-contribution only.
    static CTillaegFradragData Linje(const CMedarbejderData& m, double base);
    /// Adds the supplement line for the months to the record's period; nothing for an
    /// employee who is not salaried. False when the line could not be stored.
    [[nodiscard]] bool InsertLine(const CMedarbejderData& m, int fromYear, int fromMonth,
                                  int toYear, int toMonth);
    /// "Indsæt tillæg": in one write transaction, while the employee's current row is still
    /// the one read as vist (another period or another number is a change), the line for
    /// the months is added to his current period as it is read there. True when it is
    /// stored, or there is nothing to store (no period, not salaried); false when nothing
    /// was stored, told once: the employee gone or changed meanwhile, or the write failed.
    [[nodiscard]] bool IndsaetTillaeg(const std::string& seNr, const VistAnsat& vist,
                                      int fromYear, int fromMonth, int toYear, int toMonth);

private:
    CLoenDatabase* m_database;
};
