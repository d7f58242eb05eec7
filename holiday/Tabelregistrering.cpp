#include "holiday/Tabelregistrering.h"

#include "data/TabelRegister.h"

namespace holiday
{

void RegistrerTabeller()
{
    namespace reg = data::tabelregister;
    reg::Registrer(reg::MedarbejderTabel("Ferieregnskab"));
    // The saved balances and the holiday cards keep the SE number they were made under.
    reg::Registrer({.navn = "GemtFerieregnskab",
                    .skiftCpr = "update %s set cprnr = ? where cprnr = ? and senr = ?",
                    .sletMedarbejder = "delete from %s where cprnr = ? and senr = ?",
                    .sletVirksomhed = "delete from %s where senr = ?",
                    .flytSlut = "update %s set slutdato = ? where slutdato = ? and cprnr = ? and "
                                "senr = ?"});
    reg::Tabel kort = reg::MedarbejderTabel("EFeriekort");
    kort.skiftSe = nullptr;
    reg::Registrer(std::move(kort));
    reg::Tabel nedskriv = reg::MedarbejderTabel("Ferienedskriv");
    nedskriv.flytSlut =
        "update %s set slutdato = ? where slutdato = ? and cpr_nr = ? and se_nr = ?";
    reg::Registrer(std::move(nedskriv));
}

} // namespace holiday
