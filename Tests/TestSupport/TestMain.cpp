/*
 * Runs the registered tests, with the calling thread set as the log's main thread first.
 */
#include <gtest/gtest.h>

#include "Runtime/Utilities/LogAssert.h"

int main(int argc, char** argv)
{
    SetLogMainThreadToCurrent();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
