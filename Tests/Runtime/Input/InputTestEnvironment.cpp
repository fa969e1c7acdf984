/*
 * Starts the object model once for the test process and puts the time manager on a clock held in a
 * plain variable. A global gtest environment does this before the first test and undoes it after
 * the last. Each TimeManagerFixture then creates its own manager, and RunFrame moves the clock
 * before it runs Update and the fixed steps.
 */
#include "Tests/Runtime/Input/InputTestEnvironment.h"

#include <vector>

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/BaseClassesRegistration.h"
#include "Runtime/Input/InputRegistration.h"
#include "Tests/TestSupport/FunctionClock.h"

namespace
{
double gFakeNow = 0.0;

double FakeClock()
{
    return gFakeNow;
}

class InputEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        std::vector<ClassEntryFunction> entries(kBaseClassesEntries, kBaseClassesEntries + kBaseClassesEntryCount);
        entries.insert(entries.end(), kInputEntries, kInputEntries + kInputEntryCount);
        RegisterAllClasses(entries.data(), static_cast<int>(entries.size()));
        InitializeObjectModel();
        InstallFunctionClock(&FakeClock);
    }

    void TearDown() override
    {
        InstallFunctionClock(nullptr);
        CleanupAllClasses();
    }
};

// gtest owns and deletes the environment; the static initialiser registers it before main can
// start the tests.
const ::testing::Environment* const gEnvironment = ::testing::AddGlobalTestEnvironment(new InputEnvironment);
}

void SetFakeClock(double seconds)
{
    gFakeNow = seconds;
}

void AdvanceFakeClock(double seconds)
{
    gFakeNow += seconds;
}

double FakeClockNow()
{
    return gFakeNow;
}

TimeManagerFixture::TimeManagerFixture()
{
    // The clock variable outlives each test, so it is rewound before the new manager is created.
    SetFakeClock(0.0);
    m_TimeManager = static_cast<TimeManager*>(CreateObjectFromClassID(TimeManager::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    SetManagerPtrInContext(kTimeManager, m_TimeManager);
}

TimeManagerFixture::~TimeManagerFixture()
{
    DestroyEngineObject(m_TimeManager);
}

int TimeManagerFixture::RunFrame(double seconds)
{
    AdvanceFakeClock(seconds);
    m_TimeManager->Update();
    int steps = 0;
    while (m_TimeManager->StepFixedTime())
        ++steps;
    return steps;
}
