/*
 * Stores employees, tax cards and plain tables for tests of pay periods, in the fixture's own
 * database. The constructor registers the tables and installs the pay calculation before a test
 * body runs. Medarbejder only fills in a record; Gem writes it, and GemMedSkattekort does both for
 * each number and adds a tax card from the period's first day. The writing helpers hold a named
 * CAendring until they return, so the names nest when one helper calls another.
 */
#include "pay/PeriodeTestSupport.h"

#include "app/Tabelregistrering.h"
#include "data/CMedarbejdereTabel.h"
#include "employees/SkattekortTestSupport.h"
#include "pay/CLoenVisning.h"
#include "pay/LoenBeregningService.h"
#include "platform/db/Aendring.h"

#include <gtest/gtest.h>

namespace testsupport
{

PeriodeTest::PeriodeTest()
{
    app::RegistrerTabeller();
    pay::InstallLoenBeregning(m_settings);
}

PeriodeTest::~PeriodeTest() = default;

CMedarbejderData PeriodeTest::Medarbejder(const std::string& cprNr, const Loenperiode& periode,
                                          int afloenPeriode)
{
    CMedarbejderData m = MakeMedarbejder(kSeA, cprNr, true);
    m.startdato = periode.start;
    m.slutdato = periode.slut;
    m.dispdato = periode.disp;
    m.foedsel = platform::CDateTime(1980, 1, 1);
    m.afloen_periode = afloenPeriode;
    m.afloen_form = 0;
    m.fast_lon = 20000;
    // Only afloenPeriode 0, the monthly default, gets 1 here; any other value gets 0.
    m.antal_md_fradrag = afloenPeriode == 0 ? 1 : 0;
    return m;
}

VistePerioder PeriodeTest::Viste(const std::string& cprNr, CLoenDatabase* db)
{
    VistePerioder vist;
    EXPECT_TRUE(CLoenVisning(db != nullptr ? db : &m_db, m_settings).Perioder(kSeA, cprNr, &vist));
    return vist;
}

void PeriodeTest::Gem(const CMedarbejderData& m, bool addNew)
{
    const platform::db::CAendring aendringsnavn("testsupport::PeriodeTest::Gem", platform::db::kUdenSkaerm);
    CMedarbejdereTabel tabel(&m_db);
    // The assertion leaves Gem only, not its caller: GemMedSkattekort would go on to the tax card
    // with the test already marked as failed.
    ASSERT_TRUE(tabel.Save(m, addNew));
}

void PeriodeTest::GemMedSkattekort(const std::vector<std::string>& cprNumre,
                                   const Loenperiode& periode)
{
    const platform::db::CAendring aendringsnavn("testsupport::PeriodeTest::GemMedSkattekort", platform::db::kUdenSkaerm);
    for (const std::string& cpr : cprNumre)
    {
        Gem(Medarbejder(cpr, periode));
        Skattekort(cpr, periode.start);
    }
}

void PeriodeTest::Skattekort(const std::string& cprNr, const platform::CDateTime& fra)
{
    const platform::db::CAendring aendringsnavn("testsupport::PeriodeTest::Skattekort", platform::db::kUdenSkaerm);
    GemSkattekort(&m_db, kSeA, cprNr, fra);
}

void PeriodeTest::LavTabel(const std::string& name, const std::string& columns)
{
    const platform::db::CAendring aendringsnavn("testsupport::PeriodeTest::LavTabel", platform::db::kUdenSkaerm);
    m_db.GetDatabase().Execute("create table " + name + " (" + columns + ")");
}

} // namespace testsupport
