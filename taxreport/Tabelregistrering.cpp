#include "taxreport/Tabelregistrering.h"

#include "data/TabelRegister.h"

namespace taxreport
{

void RegistrerTabeller()
{
    namespace reg = data::tabelregister;
    // What was reported stays with the reports: deleting an employee or a company leaves
    // these rows alone.
    reg::Registrer({.navn = "LetloenCPRdata",
                    .skiftCpr = "update %s set cpr = ? where cpr = ? and senr = ?",
                    .skiftSe = "update %s set senr = ? where senr = ?"});
    reg::Registrer({.navn = "LetloenSEdata", .skiftSe = "update %s set senr = ? where senr = ?"});
}

} // namespace taxreport
