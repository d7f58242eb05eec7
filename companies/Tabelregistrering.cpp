#include "companies/Tabelregistrering.h"

#include "companies/CPostnrTabel.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CIndstillingsJournal.h"
#include "data/CSettings.h"
#include "data/TabelRegister.h"

namespace companies
{

void RegistrerTabeller()
{
    namespace reg = data::tabelregister;
    // A changed SE number moves the company's own row by its name as well (CFirmaTabeller).
    // A table of an older version gets the index that keeps one company per SE number.
    // Bringing the table up gives every company the signature older versions kept in the
    // settings.
    reg::Registrer({.navn = "Virksomhedsdata",
                    .brugernavn = "virksomhedens oplysninger",
                    .lav = reg::Klasse<CVirksomhedsdataTabel>(),
                    .opstart = [](CLoenDatabase* db,
                                  CSettings& settings) -> std::unique_ptr<CTabel> {
                        auto tabel = std::make_unique<CVirksomhedsdataTabel>(db, settings.sUnderskrift);
                        if (!tabel->TableExists())
                            tabel->CreateTable();
                        else
                            tabel->AddUniqueSeNrIndex();
                        return tabel;
                    },
                    .plads = 1,
                    .sletVirksomhed = reg::kSletSe});
    // The postal codes are read into memory at start-up.
    reg::Registrer({.navn = "Postnr",
                    .brugernavn = "postnumrene",
                    .opstart = [](CLoenDatabase* db, CSettings&) -> std::unique_ptr<CTabel> {
                        auto tabel = std::make_unique<CPostnrTabel>(db);
                        tabel->LoadAtStartup();
                        return tabel;
                    },
                    .plads = 7});
    // The settings changes not yet in the settings file: never moved nor deleted with a
    // company, as they record those changes themselves. What an earlier version's DOS
    // import left for the file joins them.
    reg::Registrer({.navn = CIndstillingsJournal::kTableName,
                    .brugernavn = "afdelinger, personalegrupper og kontoopsætning",
                    .opstart = reg::Opret<CIndstillingsJournal>(
                        [](CIndstillingsJournal& journal) { journal.OvertagAeldre(); })});
}

} // namespace companies
