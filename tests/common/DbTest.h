#pragma once

#include "common/ServiceStandIns.h"
#include "common/TestSupport.h"
#include "data/CLoenDatabase.h"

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

} // namespace testsupport
