/*
 * Wraps two plain functions in an environment whose SetUp and TearDown GoogleTest calls around the
 * tests of a run.
 */
#include "Tests/TestSupport/TestEnvironment.h"

namespace
{
class FunctionEnvironment : public ::testing::Environment
{
public:
    FunctionEnvironment(EnvironmentStart start, void (*setUp)(), void (*tearDown)())
        : m_Start(start), m_SetUp(setUp), m_TearDown(tearDown)
    {
    }

    void SetUp() override
    {
        // m_Started outlives a run, so with kOncePerProcess a second SetUp stops here.
        if (m_Start == EnvironmentStart::kOncePerProcess && m_Started)
            return;
        m_Started = true;
        m_SetUp();
    }

    void TearDown() override
    {
        if (m_TearDown != nullptr)
            m_TearDown();
    }

private:
    EnvironmentStart m_Start;
    void (*m_SetUp)();
    void (*m_TearDown)();
    bool m_Started = false;
};
}

const ::testing::Environment* AddTestEnvironment(EnvironmentStart start, void (*setUp)(), void (*tearDown)())
{
    // GoogleTest takes ownership and deletes the environment itself.
    return ::testing::AddGlobalTestEnvironment(new FunctionEnvironment(start, setUp, tearDown));
}
