#pragma once

#include "platform/DateTime.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CLoenDatabase;
class CMedarbejderData;
/// The addition/deduction cache of the employee subsystem; only passed through here.
class CTFCache;
class CTillaegFradragData;

/// What the employee tables use of the pay calculation, the tax cards and the holiday-year
/// rules. Those subsystems install their implementations at start-up. Asking for one that
/// is not installed is a programming error that stops the program: a missing calculation
/// must never pass for a row read with its stored pay.
namespace data::services
{

/// The tax-card values that a current employee row is aligned with.
struct SkattekortVaerdier
{
    int type = -1;
    double traekprocent = 0.0;
    double frikort = 0.0;
    double dagFradrag = 0.0;
    double ugeFradrag = 0.0;
    double fradrag14Dage = 0.0;
    double mdFradrag = 0.0;
};

/// The payslip calculation, which the pay subsystem implements: the employee tables and
/// the data sheet's pages compute through it.
class ILoenBeregning
{
public:
    virtual ~ILoenBeregning() = default;
    /// Positions the cache on the employee's addition/deduction lines of the period.
    virtual void SeekCache(CTFCache& cache, const std::string& seNr, const std::string& cprNr,
                           const platform::CDateTime& slutdato) = 0;
    /// Sets the record's age-dependent flags (atp_beret, mp_beret) from its birth date and
    /// period end; returns the difference of the two calendar years.
    virtual int SetAgeFlags(CMedarbejderData& record) const = 0;
    /// Computes the record's payslip in place. Lines come from the cache (already
    /// positioned on the employee's period) when given, else from the list when given,
    /// else from the addition/deduction table. False when a row it needs (the lines, the
    /// extra record, the company) could not be read: the amounts are not to be kept.
    /// Not virtual, so that the compiler holds every caller to the result.
    [[nodiscard]] bool Compute(CMedarbejderData& record,
                               const std::vector<CTillaegFradragData>* linjer, CTFCache* cache)
    {
        return DoCompute(record, linjer, cache);
    }

private:
    virtual bool DoCompute(CMedarbejderData& record,
                           const std::vector<CTillaegFradragData>* linjer, CTFCache* cache) = 0;
};

/// The tax-card table's lookup of the card valid at a date.
class ISkattekortOpslag
{
public:
    virtual ~ISkattekortOpslag() = default;
    /// True when the employee has a card dated on or before the date (false for date 0).
    virtual bool FindValidCard(const std::string& seNr, const std::string& cprNr,
                               const platform::CDateTime& date, SkattekortVaerdier& card) = 0;
};

/// The holiday-year rules.
class IFerieAarRegler
{
public:
    virtual ~IFerieAarRegler() = default;
    /// The accrual year whose holiday is being taken at the date.
    virtual int GetAfholdelsesaar(const platform::CDateTime& date) = 0;
    /// First and last day of an accrual year.
    virtual void GetOptjeningsperiode(int aar, platform::CDateTime& first,
                                      platform::CDateTime& last) = 0;
};

using LoenBeregningFactory = std::function<std::unique_ptr<ILoenBeregning>(CLoenDatabase&)>;
using SkattekortOpslagFactory =
    std::function<std::unique_ptr<ISkattekortOpslag>(CLoenDatabase&)>;
using FerieAarReglerFactory = std::function<std::unique_ptr<IFerieAarRegler>()>;

/// Installs an implementation (an empty function removes it) and returns the one it
/// replaces, so that whoever installs one for a while can put the previous one back.
LoenBeregningFactory SetLoenBeregningFactory(LoenBeregningFactory factory);
SkattekortOpslagFactory SetSkattekortOpslagFactory(SkattekortOpslagFactory factory);
FerieAarReglerFactory SetFerieAarReglerFactory(FerieAarReglerFactory factory);

/// A new object of the installed implementation; a programming error (data::Programfejl,
/// naming the service) when none is installed.
std::unique_ptr<ILoenBeregning> MakeLoenBeregning(CLoenDatabase& db);
std::unique_ptr<ISkattekortOpslag> MakeSkattekortOpslag(CLoenDatabase& db);
std::unique_ptr<IFerieAarRegler> MakeFerieAarRegler();

} // namespace data::services
