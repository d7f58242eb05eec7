#include "statistics/Tabelregistrering.h"

#include "data/TabelRegister.h"

namespace statistics
{

void RegistrerTabeller()
{
    namespace reg = data::tabelregister;
    reg::Tabel statistik = reg::MedarbejderTabel("Statistik");
    // A row is dated with the start of the period it was made in.
    statistik.flytStart = "update %s set dato = ? where dato = ? and cpr_nr = ? and se_nr = ?";
    reg::Registrer(std::move(statistik));
    // A statistics run is a row of Statinfo; its rows in the other tables carry its id.
    reg::Registrer({.navn = "Statinfo",
                    .skiftSe = reg::kSkiftSe,
                    .koersler = "select id from %s where se_nr = ?",
                    .sletKoersel = "delete from %s where id = ?"});
    reg::Registrer({.navn = "statcpr",
                    .skiftCprIKoersel = "update %s set cpr_nr = ? where cpr_nr = ? and statid = ?",
                    .sletKoersel = "delete from %s where statid = ?"});
    reg::Registrer({.navn = "Statrec", .sletKoersel = "delete from %s where statid = ?"});
    reg::Registrer({.navn = "Statudtr",
                    .skiftCprIKoersel = "update %s set cprnr = ? where cprnr = ? and statid = ?",
                    .sletKoersel = "delete from %s where statid = ?"});
}

} // namespace statistics
