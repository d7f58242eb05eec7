#include "pay/LoenBeregningService.h"

#include "data/MedarbejderServices.h"
#include "employees/CTFCache.h"
#include "employees/CTillaegFradragTabel.h"
#include "pay/CLoenBeregner.h"

#include <memory>

namespace pay
{

namespace
{
/// The line table the calculation of the employee tables reads from; a base so that it is
/// made before the calculator that keeps its address.
struct CEgenLinjetabel
{
    explicit CEgenLinjetabel(CLoenDatabase& database) : tfTabel(&database) {}
    CTillaegFradragTabel tfTabel;
};

/// The calculation with its own line table, as the employee tables use it.
class CLoenBeregning : private CEgenLinjetabel, public CLoenBeregner
{
public:
    CLoenBeregning(CLoenDatabase& database, const CSettings& settings)
        : CEgenLinjetabel(database), CLoenBeregner(&tfTabel, &database, settings)
    {
    }
};
} // namespace

void InstallLoenBeregning(const CSettings& settings)
{
    data::services::SetLoenBeregningFactory([&settings](CLoenDatabase& database) {
        return std::make_unique<CLoenBeregning>(database, settings);
    });
}

} // namespace pay
