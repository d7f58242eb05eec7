#include "companies/Tabelregistrering.h"

#include "companies/CVirksomhedsdataTabel.h"
#include "data/TabelRegister.h"

namespace companies
{

void RegistrerTabeller()
{
    namespace reg = data::tabelregister;
    // A changed SE number moves the company's own row by its name as well (CFirmaTabeller).
    reg::Registrer({.navn = "Virksomhedsdata",
                    .lav = reg::Klasse<CVirksomhedsdataTabel>(),
                    .sletVirksomhed = reg::kSletSe});
}

} // namespace companies
