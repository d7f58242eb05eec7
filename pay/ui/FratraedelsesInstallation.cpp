// The leaving allowance that the data sheet's master-data page runs, installed by a static
// initialiser: the program and the window tests link the ui library whole to keep it.

#include "employees/ui/FerieHandlinger.h"
#include "pay/CFratraedelsesferie.h"

namespace
{
const bool kInstalled = [] {
    feriehandlinger::Installed().fratraedelse =
        [](CLoenDatabase* database, const CSettings& settings, const CMedarbejderData& periode,
           const std::string& ordning, int aar, double loen, double pct) {
            const CFratraedelsesferie::Resultat r =
                CFratraedelsesferie(database, settings).Run(periode, ordning, aar, loen, pct);
            return feriehandlinger::Fratraedelse{
                .linjer = r.udfald == CFratraedelsesferie::Udfald::Linjer,
                .opdaterEIndkomst = r.opdaterEIndkomst,
                .bruttoLinjer = r.bruttoLinjer,
                .besked = r.besked};
        };
    return true;
}();
} // namespace
