#include "statistics/Tabelregistrering.h"

#include "data/TabelRegister.h"
#include "statistics/CDiscoTabel.h"
#include "statistics/CStatTabeller.h"

namespace statistics
{

void RegistrerTabeller()
{
    namespace reg = data::tabelregister;
    reg::Tabel statistik = reg::MedarbejderTabel(CStatistikTabel::kTableName);
    statistik.opstart = reg::Opret<CStatistikTabel>();
    statistik.brugernavn = "statistik";
    statistik.plads = 13;
    // A row is dated with the start of the period it was made in.
    statistik.flytStart = "update %s set dato = ? where dato = ? and cpr_nr = ? and se_nr = ?";
    reg::Registrer(std::move(statistik));
    // A statistics run is a row of Statinfo; its rows in the other tables carry its id.
    reg::Registrer({.navn = CStatinfoTabel::kTableName,
                    .brugernavn = "statistikkens kørsler",
                    .opstart = reg::Opret<CStatinfoTabel>(),
                    .plads = 14,
                    .skiftSe = reg::kSkiftSe,
                    .koersler = "select id from %s where se_nr = ?",
                    .sletKoersel = "delete from %s where id = ?"});
    reg::Registrer({.navn = CStatcprTabel::kTableName,
                    .brugernavn = "statistikkens medarbejdere",
                    .opstart = reg::Opret<CStatcprTabel>(),
                    .plads = 15,
                    .skiftCprIKoersel = "update %s set cpr_nr = ? where cpr_nr = ? and statid = ?",
                    .sletKoersel = "delete from %s where statid = ?"});
    reg::Registrer({.navn = CStatrecTabel::kTableName,
                    .brugernavn = "statistikkens registreringer",
                    .opstart = reg::Opret<CStatrecTabel>(),
                    .plads = 16,
                    .sletKoersel = "delete from %s where statid = ?"});
    reg::Registrer({.navn = CStatudtrTabel::kTableName,
                    .brugernavn = "statistikkens udtræk",
                    .opstart = reg::Opret<CStatudtrTabel>(),
                    .plads = 17,
                    .skiftCprIKoersel = "update %s set cprnr = ? where cprnr = ? and statid = ?",
                    .sletKoersel = "delete from %s where statid = ?"});
    // The DISCO lists are filled from the program folder's reference files when empty;
    // without a conversion key file "DiscoKonv" stays empty.
    reg::Registrer({.navn = "Disco",
                    .brugernavn = "DISCO-koderne",
                    .opstart = reg::Opret<CDiscoTabel>([](CDiscoTabel& t) { t.FillWhenEmpty(); }),
                    .plads = 18});
    reg::Registrer(
        {.navn = "Disco08",
         .brugernavn = "DISCO-koderne",
         .opstart = reg::Opret<CDisco08Tabel>([](CDisco08Tabel& t) { t.FillWhenEmpty(); }),
         .plads = 19});
    reg::Registrer(
        {.navn = "DiscoKonv",
         .brugernavn = "DISCO-koderne",
         .opstart = reg::Opret<CDiscoKonvTabel>([](CDiscoKonvTabel& t) { t.FillWhenEmpty(); }),
         .plads = 20});
}

} // namespace statistics
