#pragma once

#include "common/TestSupport.h"
#include "data/CLoenDatabase.h"

namespace testsupport
{

/// A fresh program folder with a new, empty database "loendb.mdb" open in it.
class DbTest : public ProgramFolderTest
{
protected:
    void SetUp() override { m_db.Create(m_folder.File("loendb.mdb").string()); }
    void TearDown() override
    {
        m_db.CloseAll();
        ProgramFolderTest::TearDown();
    }

    CLoenDatabase m_db;
};

} // namespace testsupport
