/*
 * Enters three tables in the table register, each with its name, a wording for the user, a factory
 * for its class and a place number. The last two carry the same brugernavn, so that text alone
 * does not tell them apart.
 */
#include "print/Tabelregistrering.h"

#include "data/TabelRegister.h"
#include "print/CEgenUdskriftTabel.h"
#include "print/CSmtpSettingsTabel.h"

namespace print
{

void RegistrerTabeller()
{
    namespace reg = data::tabelregister;
    reg::Registrer({.navn = "SMTPSettings",
                    .brugernavn = "mailindstillingerne",
                    .opstart = reg::Opret<CSmtpSettingsTabel>(),
                    .plads = 25});
    reg::Registrer(
        {.navn = CEgenUdskriftTabel::kTableName,
         .brugernavn = "egne udskrifter",
         .opstart = reg::Opret<CEgenUdskriftTabel>(),
         .plads = 29});
    reg::Registrer({.navn = CEgenUdskriftFelterTabel::kTableName,
                    .brugernavn = "egne udskrifter",
                    .opstart = reg::Opret<CEgenUdskriftFelterTabel>(),
                    .plads = 30});
}

} // namespace print
