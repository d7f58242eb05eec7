#pragma once

#include <vector>

class CMedarbejderData;
class CTFCache;
class CTillaegFradragData;

/// The payslip calculation as the employee pages use it; the pay subsystem's calculator
/// implements it.
class ILoenberegner
{
public:
    virtual ~ILoenberegner() = default;
    /// Computes the record in place. Lines come from the cache (already positioned on the
    /// employee's period) when given, else from the list when given, else from the table.
    virtual void Compute(CMedarbejderData& m, const std::vector<CTillaegFradragData>* linjer,
                         CTFCache* cache) = 0;
};
