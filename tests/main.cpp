#include "common/PrivateFolders.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    testsupport::InstallPrivateFolders();
    return RUN_ALL_TESTS();
}
