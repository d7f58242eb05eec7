#include "payentry/Tabelregistrering.h"

#include "data/TabelRegister.h"
#include "payentry/CGemImportTabel.h"

namespace payentry
{

void RegistrerTabeller()
{
    namespace reg = data::tabelregister;
    // The import register keeps line ids only: a changed CPR or SE number leaves it alone,
    // a deletion takes the ids of the deleted lines out before the lines go.
    reg::Registrer({.navn = CGemImportTabel::kTableName,
                    .brugernavn = "importerede løndata",
                    .opstart = reg::Opret<CGemImportTabel>(),
                    .plads = 22});
    // Beside the import register, the ids of the lines each import wrote.
    reg::Registrer({.navn = "GemImportLinje",
                    .brugernavn = "importerede løndata",
                    .opstart = [](CLoenDatabase* db, CSettings&) -> std::unique_ptr<CTabel> {
                        auto tabel = std::make_unique<CGemImportTabel>(db);
                        tabel->BringUpLinjer();
                        return tabel;
                    },
                    .plads = 32,
                    .foerst = true,
                    .sletMedarbejder = "delete from %s where tf_id in (select id from "
                                       "Tillaeg_fradrag where cpr_nr = ? and se_nr = ?)",
                    .sletVirksomhed = "delete from %s where tf_id in (select id from "
                                      "Tillaeg_fradrag where se_nr = ?)"});
}

} // namespace payentry
