#include "payentry/Tabelregistrering.h"

#include "data/TabelRegister.h"

namespace payentry
{

void RegistrerTabeller()
{
    namespace reg = data::tabelregister;
    // The import register keeps line ids only: a changed CPR or SE number leaves it alone,
    // a deletion takes the ids of the deleted lines out before the lines go.
    reg::Registrer({.navn = "GemImportLinje",
                    .foerst = true,
                    .sletMedarbejder = "delete from %s where tf_id in (select id from "
                                       "Tillaeg_fradrag where cpr_nr = ? and se_nr = ?)",
                    .sletVirksomhed = "delete from %s where tf_id in (select id from "
                                      "Tillaeg_fradrag where se_nr = ?)"});
}

} // namespace payentry
