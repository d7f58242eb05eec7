#include "payments/Tabelregistrering.h"

#include "data/SatsTilfoejelse.h"
#include "data/TabelRegister.h"
#include "payments/CSatserTabel.h"

namespace payments
{

void RegistrerTabeller()
{
    namespace reg = data::tabelregister;
    // The dated rate sets fill the settings' rates: brought up after every other table.
    reg::Registrer({.navn = CSatserTabel::kTableName,
                    .brugernavn = "satserne",
                    .opstart = [](CLoenDatabase* db,
                                  CSettings& settings) -> std::unique_ptr<CTabel> {
                        auto tabel = std::make_unique<CSatserTabel>(db);
                        tabel->BringUp(settings);
                        return tabel;
                    },
                    .plads = reg::kEfterAlle});
    // A set added from below (the DOS import's ATP amounts) is written by this table.
    satsregister::SetTilfoej(TilfoejSats);
}

} // namespace payments
