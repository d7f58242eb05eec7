#include "app/Tabelregistrering.h"

#include "companies/Tabelregistrering.h"
#include "data/TabelRegister.h"
#include "employees/Tabelregistrering.h"
#include "holiday/Tabelregistrering.h"
#include "payentry/Tabelregistrering.h"
#include "statistics/Tabelregistrering.h"
#include "taxreport/Tabelregistrering.h"

namespace app
{

void RegistrerTabeller()
{
    data::tabelregister::RegistrerTabeller();
    companies::RegistrerTabeller();
    employees::RegistrerTabeller();
    holiday::RegistrerTabeller();
    statistics::RegistrerTabeller();
    taxreport::RegistrerTabeller();
    payentry::RegistrerTabeller();
}

} // namespace app
