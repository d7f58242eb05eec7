#include "employees/Tabelregistrering.h"

#include "data/TabelRegister.h"
#include "employees/CSkattekortTabel.h"
#include "employees/CTfStockTabel.h"
#include "employees/CTillaegFradragTabel.h"

namespace employees
{

void RegistrerTabeller()
{
    namespace reg = data::tabelregister;
    reg::Tabel linjer = reg::MedarbejderTabel(CTillaegFradragTabel::kTableName,
                                              reg::Klasse<CTillaegFradragTabel>());
    // Lines dated on or before 1 January 1980 stay whatever the cut-off.
    linjer.sletLoensedlerFoer = "delete from %s where slutdato>#01-01-1980# and slutdato<?";
    reg::Registrer(std::move(linjer));
    reg::Registrer(reg::MedarbejderTabel("Tael"));
    reg::Registrer(reg::MedarbejderTabel("Taeladm"));
    reg::Registrer(
        reg::MedarbejderTabel(CSkattekortTabel::kTableName, reg::Klasse<CSkattekortTabel>()));

    // The company's counters and stock lines hold no employee.
    reg::Registrer(
        {.navn = "Taellevaerk", .skiftSe = reg::kSkiftSe, .sletVirksomhed = reg::kSletSe});
    reg::Registrer({.navn = CTfStockTabel::kTableName,
                    .lav = reg::Klasse<CTfStockTabel>(),
                    .sletVirksomhed = reg::kSletSe});
}

} // namespace employees
