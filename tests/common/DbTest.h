#pragma once

#include "app/Tabelregistrering.h"
#include "common/ServiceStandIns.h"
#include "common/StandardSettings.h"
#include "common/TestSupport.h"
#include "data/CLoenDatabase.h"
#include "platform/db/Aendring.h"

namespace testsupport
{

/// A fresh program folder with a new, empty database "loendb.mdb" open in it; employee rows
/// read back with their stored pay unless a test installs a calculation.
class DbTest : public ProgramFolderTest
{
protected:
    void SetUp() override { m_db.Create(m_folder.File("loendb.mdb").string()); }
    void TearDown() override
    {
        m_db.CloseAll();
        ProgramFolderTest::TearDown();
    }

    CNoCalculationStoredPay m_storedPay;
    CLoenDatabase m_db;
};

/// Every table brought up on db as the program's start-up leaves a new installation's, with
/// a new installation's settings: what a window finds, since the program opens none before
/// its start-up is done.
inline void BringUpTables(CLoenDatabase& db)
{
    const platform::db::CAendring opstart("opstart", platform::db::kUdenSkaerm);
    CStandardSettings indstillinger;
    app::BringUpTables(&db, indstillinger);
}

/// A DbTest whose database has every table brought up as start-up leaves it: the fixture of
/// a window's test.
class StartetDbTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        BringUpTables(m_db);
    }
};

} // namespace testsupport
