#include "app/Tabelregistrering.h"

#include "bookkeeping/Tabelregistrering.h"
#include "companies/Tabelregistrering.h"
#include "data/TabelRegister.h"
#include "employees/Tabelregistrering.h"
#include "holiday/Tabelregistrering.h"
#include "payentry/Tabelregistrering.h"
#include "payments/Tabelregistrering.h"
#include "print/Tabelregistrering.h"
#include "statistics/Tabelregistrering.h"
#include "taxreport/Tabelregistrering.h"

namespace app
{

void RegistrerTabeller()
{
    // The order of the calls is the register's order, which the operations on an employee
    // or a company walk (the tables marked to go first before the rest); start-up brings
    // the tables up by the place each one gives.
    data::tabelregister::RegistrerTabeller();
    companies::RegistrerTabeller();
    employees::RegistrerTabeller();
    holiday::RegistrerTabeller();
    statistics::RegistrerTabeller();
    taxreport::RegistrerTabeller();
    payentry::RegistrerTabeller();
    print::RegistrerTabeller();
    bookkeeping::RegistrerTabeller();
    payments::RegistrerTabeller();
}

} // namespace app
