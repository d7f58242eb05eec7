#include "holiday/Tabelregistrering.h"

#include "data/TabelRegister.h"

namespace holiday
{

void RegistrerTabeller()
{
    namespace reg = data::tabelregister;
    reg::Registrer(reg::MedarbejderTabel("Ferieregnskab"));
    reg::Registrer({.navn = "GemtFerieregnskab",
                    .skiftCpr = "update %s set cprnr = ? where cprnr = ? and senr = ?",
                    .sletMedarbejder = "delete from %s where cprnr = ? and senr = ?",
                    .skiftSe = "update %s set senr = ? where senr = ?",
                    .sletVirksomhed = "delete from %s where senr = ?",
                    .flytSlut = "update %s set slutdato = ? where slutdato = ? and cprnr = ? and "
                                "senr = ?"});
    reg::Registrer(reg::MedarbejderTabel("EFeriekort"));
    reg::Tabel nedskriv = reg::MedarbejderTabel("Ferienedskriv");
    nedskriv.flytSlut =
        "update %s set slutdato = ? where slutdato = ? and cpr_nr = ? and se_nr = ?";
    reg::Registrer(std::move(nedskriv));
}

} // namespace holiday
