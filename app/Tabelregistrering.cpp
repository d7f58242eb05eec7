#include "app/Tabelregistrering.h"

#include "bookkeeping/Tabelregistrering.h"
#include "companies/Tabelregistrering.h"
#include "data/CTabel.h"
#include "data/TabelRegister.h"
#include "employees/Tabelregistrering.h"
#include "holiday/Tabelregistrering.h"
#include "payentry/Tabelregistrering.h"
#include "payments/Tabelregistrering.h"
#include "print/Tabelregistrering.h"
#include "statistics/Tabelregistrering.h"
#include "taxreport/Tabelregistrering.h"

#include "platform/ProgramFolder.h"

#include <memory>
#include <vector>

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

void BringUpTables(CLoenDatabase* db, CSettings& settings)
{
    // The reference files the tables are filled from ship with the program.
    platform::EnsureReferenceFiles();
    RegistrerTabeller();
    // Every registered table, in start-up's order; the table objects live until every
    // table is up.
    std::vector<std::unique_ptr<CTabel>> tabeller;
    for (const data::tabelregister::Tabel* tabel : data::tabelregister::Opstartsorden())
        tabeller.push_back(tabel->opstart(db, settings));
}

} // namespace app
