// Resources.UnloadUnusedAssets from script code through the real preload
// manager: the handle comes back at once, and the sweep runs, and says so,
// only when the load queue reaches it. A process of its own: the sweep sees
// every object of the process.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "BindingCalls.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Misc/ThreadedLoading.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Tests/TestSupport/LogCapture.h"
#include "Tests/TestSupport/ManagedRuntimeFixture.h"

namespace
{
OVANA_USE_MANAGED_RUNTIME();
const char kSweepLine[] = "Unloading ";
}

TEST(UnloadBindings, TheOperationComesBackAtOnceAndTheSweepFollowsFromTheQueue)
{
    GetTestMonoManager();
    new PathNamePersistentManager(0, 2);
    SetThreadedLoading(nullptr);
    LogCapture log;

    MonoObject* operation = BindingCall("Services", "UnloadUnusedAssets").Invoke();
    ASSERT_NE(operation, nullptr);
    const uint32_t pin = mono_gchandle_new(operation, false);
    EXPECT_FALSE(BindingCall("IsDone").Object(operation).Value<MonoBoolean>());
    EXPECT_EQ(log.Console().find(kSweepLine), std::string::npos);

    bool done = false;
    for (int frame = 0; frame < 1000 && !done; ++frame)
    {
        GetPreloadManager().UpdatePreloading();
        done = BindingCall("IsDone").Object(operation).Value<MonoBoolean>() != 0;
        if (!done)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(done);
    EXPECT_NE(log.Console().find("unused Assets to reduce memory usage."), std::string::npos) << log.Console();
    mono_gchandle_free(pin);
    GetPreloadManager().Stop();
}
