/*
 * Passes the employee tables' questions about holiday years on to the static functions of
 * CFerieAar, through an adapter without state of its own.
 */
#include "holiday/FerieAarService.h"

#include "employees/CFerieAar.h"

#include "data/MedarbejderServices.h"

namespace
{
class CFerieAarRegler : public data::services::IFerieAarRegler
{
public:
    int GetAfholdelsesaar(const platform::CDateTime& date) override
    {
        return CFerieAar::GetAfholdelsesaar(date);
    }
    void GetOptjeningsperiode(int aar, platform::CDateTime& first,
                              platform::CDateTime& last) override
    {
        CFerieAar::GetOptjeningsperiode(aar, first, last);
    }
};
} // namespace

namespace holiday
{

void InstallFerieAarRegler()
{
    // A factory is installed, not an object: each call of it makes a new adapter owned by the
    // caller.
    data::services::SetFerieAarReglerFactory([] { return std::make_unique<CFerieAarRegler>(); });
}

} // namespace holiday
