// The benchmarks run with the services the program installs at start: the pay calculation
// (with a new program folder's settings), the tax-card lookup and the holiday-year rules,
// so that a current row read or stored is calculated as the program calculates it.
#include "bench/ProgramServices.h"
#include "employees/SkattekortOpslag.h"
#include "holiday/FerieAarService.h"
#include "pay/LoenBeregningService.h"

namespace
{
struct CProgramServices
{
    CProgramServices()
    {
        pay::InstallLoenBeregning(settings);
        employees::InstallSkattekortOpslag();
        holiday::InstallFerieAarRegler();
    }
    CSettings settings = NewProgramSettings();
};

const CProgramServices g_services;
} // namespace
