#pragma once
// A global test environment made of two plain functions, for the start-up a
// whole test process shares.

#include <gtest/gtest.h>

enum class EnvironmentStart
{
    // setUp runs at the first SetUp only: repeated runs (--gtest_repeat) keep
    // what the process started.
    kOncePerProcess,
    // setUp runs before every run (tearDown is expected to undo it).
    kEveryRun,
};

// Registers the environment with GoogleTest; tearDown may be null. Meant for
// the initialiser of a namespace-scope constant, so it runs before main.
const ::testing::Environment* AddTestEnvironment(EnvironmentStart start, void (*setUp)(),
                                                 void (*tearDown)() = nullptr);
