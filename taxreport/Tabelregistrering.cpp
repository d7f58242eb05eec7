/*
 * Registers this module's three tables in the shared table register, each with its name, a
 * start-up function and a place number. Two of them also carry the SQL that moves their rows to a
 * new CPR or SE number.
 */
#include "taxreport/Tabelregistrering.h"

#include "data/TabelRegister.h"
#include "taxreport/CLetloenTabeller.h"

namespace taxreport
{

void RegistrerTabeller()
{
    namespace reg = data::tabelregister;
    // What was reported stays with the reports: deleting an employee or a company leaves
    // these rows alone.
    reg::Registrer({.navn = CLetloenCPRdataTabel::kTableName,
                    .brugernavn = "skattekortanmodninger",
                    .opstart = reg::Opret<CLetloenCPRdataTabel>(),
                    .plads = 12,
                    .skiftCpr = "update %s set cpr = ? where cpr = ? and senr = ?",
                    .skiftSe = "update %s set senr = ? where senr = ?"});
    reg::Registrer({.navn = CLetloenSEdataTabel::kTableName,
                    .brugernavn = "indberetningens virksomheder",
                    .opstart = reg::Opret<CLetloenSEdataTabel>(),
                    .plads = 5,
                    .skiftSe = "update %s set senr = ? where senr = ?"});
    // No change statements are given for this table, so skiftCpr and skiftSe keep their defaults
    // here.
    reg::Registrer(
        {.navn = CLetloendataTabel::kTableName,
         .brugernavn = "indberetningen",
         .opstart = reg::Opret<CLetloendataTabel>(),
         .plads = 6});
}

} // namespace taxreport
