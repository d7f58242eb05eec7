#include "companies/Tabelregistrering.h"

#include "companies/CKestrupIndstillingerTabel.h"
#include "companies/CPostnrTabel.h"
#include "companies/CVirksomhedsdataTabel.h"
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
                    .opstart = [](CLoenDatabase* db, CSettings&) -> std::unique_ptr<CTabel> {
                        auto tabel = std::make_unique<CPostnrTabel>(db);
                        tabel->LoadAtStartup();
                        return tabel;
                    },
                    .plads = 7});
    // The DOS import's settings follow their company: a company deleted or given a new SE
    // number takes its row with it.
    reg::Registrer({.navn = CKestrupIndstillingerTabel::kTableName,
                    .opstart = reg::Opret<CKestrupIndstillingerTabel>(),
                    .skiftSe = reg::kSkiftSe,
                    .sletVirksomhed = reg::kSletSe});
}

} // namespace companies
