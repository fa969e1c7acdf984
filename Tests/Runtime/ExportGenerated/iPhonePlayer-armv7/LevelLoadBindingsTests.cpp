// A background level load started from script code, through the real
// preload and persistent managers, on a level file made by the serialized-file
// writer. A process of its own: the persistent manager it makes stays the
// object model's provider to the end.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "BindingCalls.h"
#include "DataTools/SerializedFileWriter/ObjectFileSet.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Misc/ThreadedLoading.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/TextAsset.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Utilities/File.h"
#include "Tests/TestSupport/LogCapture.h"
#include "Tests/TestSupport/ManagedRuntimeFixture.h"

namespace
{
OVANA_USE_MANAGED_RUNTIME();

// Scans the live objects by class and compares names. The test calls it before the load, expecting
// 0, and after it, expecting 1.
int CountTextAssetsNamed(const char* name)
{
    std::vector<Object*> assets;
    Object::FindObjectsOfType(kTextAssetClassID, &assets);
    int count = 0;
    for (Object* asset : assets)
        count += std::string(asset->GetName()) == name ? 1 : 0;
    return count;
}

// "level0", the file of build level 1, holding one text asset.
void WriteLevelZero()
{
    TextAsset* asset =
        static_cast<TextAsset*>(CreateObjectFromClassID(kTextAssetClassID, 0, kMemBaseObject, kCreateAndRegister));
    asset->SetName("FromLevelZero");
    asset->SetScriptText("level text");
    ObjectFileSet files;
    files.AddFile("level0");
    files.AddObject("level0", *asset);
    ASSERT_TRUE(files.WriteAll(GetDataFolder()));
    // The source asset goes away once it is written. Otherwise it would be counted too, and the
    // test could not tell it from the one read back from the file.
    DestroyEngineObject(asset);
}
}

TEST(LevelLoadBindings, LoadLevelAdditiveAsyncLoadsAWrittenLevelThroughThePreloadManager)
{
    GetTestMonoManager();
    BuildSettings* build = static_cast<BuildSettings*>(
        CreateObjectFromClassID(kBuildSettingsClassID, 0, kMemBaseObject, kCreateAndRegister));
    // Level indices count from 0, so the Int(1) passed to LoadAdditive below picks "Extra".
    build->levels = {"Start", "Extra"};
    build->FinishLoad(0);
    SetManagerPtrInContext(kBuildSettings, build);
    WriteLevelZero();
    ASSERT_EQ(CountTextAssetsNamed("FromLevelZero"), 0);
    new PathNamePersistentManager(0, 2);
    SetThreadedLoading(nullptr);

    MonoObject* operation = BindingCall("LoadAdditive").Int(1).Invoke();
    ASSERT_NE(operation, nullptr);
    // The only reference to the operation is a native local, so the handle keeps it from being
    // collected while the loop polls it.
    const uint32_t pin = mono_gchandle_new(operation, false);
    bool done = false;
    // The test plays the part of the frame loop: update on this thread, ask the script side
    // whether it is done, then sleep 2 ms to let loading go on. The limit of 1000 rounds turns a
    // load that never ends into a failure instead of a hang.
    for (int frame = 0; frame < 1000 && !done; ++frame)
    {
        GetPreloadManager().UpdatePreloading();
        done = BindingCall("IsDone").Object(operation).Value<MonoBoolean>() != 0;
        if (!done)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(done);
    EXPECT_EQ(BindingCall("Progress").Object(operation).Value<float>(), 1.0f);
    EXPECT_EQ(CountTextAssetsNamed("FromLevelZero"), 1);
    mono_gchandle_free(pin);
    GetPreloadManager().Stop();
    // Taken out of the context before it is destroyed, so the context is not left pointing at a
    // dead object.
    SetManagerPtrInContext(kBuildSettings, nullptr);
    DestroyEngineObject(build);
}
