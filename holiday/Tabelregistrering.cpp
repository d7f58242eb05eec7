/*
 * Registers the four holiday tables with the table register, each with its start-up factory, user
 * name, place and SQL statements. Three start from the register's employee-table defaults and
 * change some members, while GemtFerieregnskab spells its statements out. In the statements shown,
 * %s stands where the table name goes.
 */
#include "holiday/Tabelregistrering.h"

#include "data/TabelRegister.h"
#include "holiday/CEFeriekortTabel.h"
#include "holiday/CFerienedskrivTabel.h"
#include "holiday/CFerieregnskabTabel.h"
#include "holiday/CGemtFerieregnskabTabel.h"

namespace holiday
{

void RegistrerTabeller()
{
    namespace reg = data::tabelregister;
    reg::Tabel regnskab = reg::MedarbejderTabel(CFerieregnskabTabel::kTableName);
    regnskab.opstart = reg::Opret<CFerieregnskabTabel>();
    regnskab.brugernavn = "ferieregnskab";
    regnskab.plads = 4;
    reg::Registrer(std::move(regnskab));
    // The placeholders are positional, with the new value first: flytSlut takes the new slutdato,
    // the old one, cprnr and senr. skiftSe and sletVirksomhed have no employee condition, so they
    // reach every row of the company.
    reg::Registrer({.navn = CGemtFerieregnskabTabel::kTableName,
                    .brugernavn = "ferieregnskab",
                    .opstart = reg::Opret<CGemtFerieregnskabTabel>(),
                    .plads = 24,
                    .skiftCpr = "update %s set cprnr = ? where cprnr = ? and senr = ?",
                    .sletMedarbejder = "delete from %s where cprnr = ? and senr = ?",
                    .skiftSe = "update %s set senr = ? where senr = ?",
                    .sletVirksomhed = "delete from %s where senr = ?",
                    .flytSlut = "update %s set slutdato = ? where slutdato = ? and cprnr = ? and "
                                "senr = ?"});
    reg::Tabel kort = reg::MedarbejderTabel(CEFeriekortTabel::kTableName);
    kort.opstart = reg::Opret<CEFeriekortTabel>();
    kort.brugernavn = "feriekort";
    kort.plads = 23;
    reg::Registrer(std::move(kort));
    // The write-down table is created once, together with the conversion of the older
    // ledger rows that recorded write-downs of new-act years.
    reg::Tabel nedskriv = reg::MedarbejderTabel(CFerienedskrivTabel::kTableName);
    // A lambda replaces reg::Opret here because CreateAndConvert has to run on the new object
    // before it is handed over.
    nedskriv.opstart = [](CLoenDatabase* db, CSettings&) -> std::unique_ptr<CTabel> {
        auto tabel = std::make_unique<CFerienedskrivTabel>(db);
        tabel->CreateAndConvert();
        return tabel;
    };
    nedskriv.brugernavn = "ferieregnskab";
    nedskriv.plads = 31;
    // This table spells its key columns cpr_nr and se_nr, unlike the cprnr and senr of
    // GemtFerieregnskab, so that statement cannot be reused here.
    nedskriv.flytSlut =
        "update %s set slutdato = ? where slutdato = ? and cpr_nr = ? and se_nr = ?";
    reg::Registrer(std::move(nedskriv));
}

} // namespace holiday
