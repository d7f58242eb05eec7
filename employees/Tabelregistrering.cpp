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
    linjer.flytPeriode = "update %s set startdato = ?, slutdato = ? where startdato = ? and "
                         "slutdato = ? and cpr_nr = ? and se_nr = ?";
    reg::Registrer(std::move(linjer));
    reg::Tabel tael = reg::MedarbejderTabel("Tael");
    tael.flytSlut = "update %s set slut = ? where slut = ? and cpr_nr = ? and se_nr = ?";
    reg::Registrer(std::move(tael));
    reg::Tabel taeladm = reg::MedarbejderTabel("Taeladm");
    taeladm.flytSlut = "update %s set ophoer = ? where ophoer = ? and cpr_nr = ? and se_nr = ?";
    reg::Registrer(std::move(taeladm));
    reg::Registrer(
        reg::MedarbejderTabel(CSkattekortTabel::kTableName, reg::Klasse<CSkattekortTabel>()));

    // The company's counters and stock lines hold no employee.
    reg::Registrer(
        {.navn = "Taellevaerk", .skiftSe = reg::kSkiftSe, .sletVirksomhed = reg::kSletSe});
    reg::Registrer({.navn = CTfStockTabel::kTableName,
                    .lav = reg::Klasse<CTfStockTabel>(),
                    .skiftSe = reg::kSkiftSe,
                    .sletVirksomhed = reg::kSletSe});
}

} // namespace employees
