/*
 * Runs the GoogleTest tests once private folders and the change register are installed for the
 * process.
 */
#include "common/Aendringsregister.h"
#include "common/PrivateFolders.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    testsupport::InstallPrivateFolders();
    testsupport::InstallAendringsregister(argc > 0 ? argv[0] : "test");
    return RUN_ALL_TESTS();
}
