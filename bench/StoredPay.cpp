// The benchmarks time reads and runs of stored pay rows, as they did before the services
// failed loudly: no pay calculation, the pay as stored (a benchmark that needs the
// calculation installs it itself).
#include "common/ServiceStandIns.h"

namespace
{
const testsupport::CNoCalculationStoredPay g_storedPay;
} // namespace
