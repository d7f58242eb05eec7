#include "print/Tabelregistrering.h"

#include "data/TabelRegister.h"
#include "print/CEgenUdskriftTabel.h"
#include "print/CSmtpSettingsTabel.h"

namespace print
{

void RegistrerTabeller()
{
    namespace reg = data::tabelregister;
    reg::Registrer({.navn = "SMTPSettings", .opstart = reg::Opret<CSmtpSettingsTabel>(),
                    .plads = 25});
    reg::Registrer(
        {.navn = CEgenUdskriftTabel::kTableName, .opstart = reg::Opret<CEgenUdskriftTabel>(),
         .plads = 29});
    reg::Registrer({.navn = CEgenUdskriftFelterTabel::kTableName,
                    .opstart = reg::Opret<CEgenUdskriftFelterTabel>(),
                    .plads = 30});
}

} // namespace print
