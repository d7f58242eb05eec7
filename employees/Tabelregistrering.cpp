/*
 * Enters six tables in the shared table register, each with its start-up creator, the name users
 * see and its place number. The four employee tables start from what MedarbejderTabel fills in and
 * add their own statements; the two company tables are written out as whole entries. Each
 * description is moved into the register, so everything must be set before its Registrer call.
 */
#include "employees/Tabelregistrering.h"

#include "data/TabelRegister.h"
#include "employees/CSkattekortTabel.h"
#include "employees/CTaelTabel.h"
#include "employees/CTaeladmTabel.h"
#include "employees/CTaellevaerkTabel.h"
#include "employees/CTfStockTabel.h"
#include "employees/CTillaegFradragTabel.h"

namespace employees
{

void RegistrerTabeller()
{
    namespace reg = data::tabelregister;
    reg::Tabel linjer = reg::MedarbejderTabel(CTillaegFradragTabel::kTableName,
                                              reg::Klasse<CTillaegFradragTabel>());
    linjer.opstart = reg::Opret<CTillaegFradragTabel>();
    linjer.brugernavn = "tillæg og fradrag";
    linjer.plads = 3;
    // Lines dated on or before 1 January 1980 stay whatever the cut-off.
    linjer.sletLoensedlerFoer = "delete from %s where slutdato>#01-01-1980# and slutdato<?";
    // The parameters are bound by position: new start, new end, old start, old end, then the CPR
    // and SE numbers. Swapping the new and old dates would make the update look for the wrong
    // period.
    linjer.flytPeriode = "update %s set startdato = ?, slutdato = ? where startdato = ? and "
                         "slutdato = ? and cpr_nr = ? and se_nr = ?";
    reg::Registrer(std::move(linjer));
    reg::Tabel tael = reg::MedarbejderTabel(CTaelTabel::kTableName);
    tael.opstart = reg::Opret<CTaelTabel>();
    tael.brugernavn = "tællere";
    tael.plads = 10;
    // Only the end date moves here: the new end is bound first, then the old end and the two keys.
    tael.flytSlut = "update %s set slut = ? where slut = ? and cpr_nr = ? and se_nr = ?";
    reg::Registrer(std::move(tael));
    reg::Tabel taeladm = reg::MedarbejderTabel(CTaeladmTabel::kTableName);
    taeladm.opstart = reg::Opret<CTaeladmTabel>();
    taeladm.brugernavn = "tællere";
    taeladm.plads = 9;
    // The end date's column is ophoer in this table, but the parameters come in the same order as
    // for the other employee counter table.
    taeladm.flytSlut = "update %s set ophoer = ? where ophoer = ? and cpr_nr = ? and se_nr = ?";
    reg::Registrer(std::move(taeladm));
    reg::Tabel skattekort =
        reg::MedarbejderTabel(CSkattekortTabel::kTableName, reg::Klasse<CSkattekortTabel>());
    skattekort.opstart = reg::Opret<CSkattekortTabel>();
    skattekort.brugernavn = "skattekort";
    skattekort.plads = 11;
    reg::Registrer(std::move(skattekort));

    // The company's counters and stock lines hold no employee.
    reg::Registrer({.navn = CTaellevaerkTabel::kTableName,
                    .brugernavn = "tællere",
                    .opstart = reg::Opret<CTaellevaerkTabel>(),
                    .plads = 8,
                    .skiftSe = reg::kSkiftSe,
                    .sletVirksomhed = reg::kSletSe});
    // Designated initialisers must follow the order in which the members are declared, and a
    // member left out, such as flytPeriode, keeps its default.
    reg::Registrer({.navn = CTfStockTabel::kTableName,
                    .brugernavn = "faste tillæg og fradrag",
                    .lav = reg::Klasse<CTfStockTabel>(),
                    .opstart = reg::Opret<CTfStockTabel>(),
                    .plads = 21,
                    .skiftSe = reg::kSkiftSe,
                    .sletVirksomhed = reg::kSletSe});
}

} // namespace employees
