#pragma once

#include "app/CLoenAppCore.h"
#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace testsupport
{

/// The start's questions: no password is given, and an error of the start fails the test.
class CIngenStartDialoger : public IStartupDialogs
{
public:
    bool AskPassword(std::string&) override { return false; }
    void ShowStartupError(const std::string& message) override { ADD_FAILURE() << message; }
};

/// Fixture: a fresh program folder opened the way the program starts it: its settings and
/// the database with every table brought up. A test that computes as the program does
/// installs the services as well.
class StartetProgramTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        CIngenStartDialoger dialoger;
        m_core.LoadSettings();
        ASSERT_TRUE(m_core.OpenDatabase(dialoger));
        m_core.BringUpTables();
        m_db = m_core.GetDatabase();
    }
    void TearDown() override
    {
        m_core.Close();
        ProgramFolderTest::TearDown();
    }

    CLoenAppCore m_core;
    CLoenDatabase* m_db = nullptr;
};

} // namespace testsupport
