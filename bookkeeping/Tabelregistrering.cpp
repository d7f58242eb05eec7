/*
 * Enters the table that holds the e-conomic connection in the shared table register, with its
 * name, description, start-up function and place number.
 */
#include "bookkeeping/Tabelregistrering.h"

#include "bookkeeping/COekonomiskTabel.h"
#include "data/TabelRegister.h"

namespace bookkeeping
{

void RegistrerTabeller()
{
    namespace reg = data::tabelregister;
    reg::Registrer({.navn = "oekonomisk",
                    .brugernavn = "forbindelsen til e-conomic",
                    .opstart = reg::Opret<COekonomiskTabel>(), .plads = 26});
}

} // namespace bookkeeping
