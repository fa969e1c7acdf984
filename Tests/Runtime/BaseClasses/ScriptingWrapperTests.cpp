/*
 * Checks how an Object holds its scripting wrapper through the host's handles: pinned, weakened,
 * restored, and released on destruction. The fixture installs a host whose overrides forward to
 * free functions working on gRuntime, so handles can be inspected as plain map entries. Both
 * globals point at members of the fixture, so they are valid only between SetUp and TearDown.
 */
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "ObjectModelTestEnvironment.h"
#include "Runtime/BaseClasses/NullScriptingHost.h"

namespace
{
// A recording stand-in for the managed runtime's handles.
struct FakeRuntime
{
    // Starts at 1 because an object without a handle reports 0.
    uint32_t nextHandle = 1;
    std::map<uint32_t, ScriptingObjectPtr> handles;
    std::map<uint32_t, bool> weak;
    std::vector<ScriptingObjectPtr> clearedWrappers;
};
FakeRuntime* gRuntime = nullptr;

uint32_t NewPinned(ScriptingObjectPtr object)
{
    gRuntime->handles[gRuntime->nextHandle] = object;
    return gRuntime->nextHandle++;
}
uint32_t NewWeak(ScriptingObjectPtr object, bool)
{
    // Must come before NewPinned, which advances nextHandle; afterwards the mark would land on the
    // following handle.
    gRuntime->weak[gRuntime->nextHandle] = true;
    return NewPinned(object);
}
ScriptingObjectPtr Target(uint32_t handle)
{
    // Counted first because operator[] would insert an entry for an unknown handle and change the
    // sizes the tests check.
    return gRuntime->handles.count(handle) ? gRuntime->handles[handle] : nullptr;
}
void Free(uint32_t handle)
{
    // The mark in weak stays behind, which does no harm as handle numbers are not reused.
    gRuntime->handles.erase(handle);
}
void ClearNative(ScriptingObjectPtr object)
{
    gRuntime->clearedWrappers.push_back(object);
}

class FakeRuntimeHost : public NullScriptingHost
{
public:
    uint32_t NewPinnedHandle(ScriptingObjectPtr object) override { return NewPinned(object); }
    uint32_t NewWeakHandle(ScriptingObjectPtr object, bool track) override { return NewWeak(object, track); }
    ScriptingObjectPtr GetHandleTarget(uint32_t handle) override { return Target(handle); }
    void FreeHandle(uint32_t handle) override { Free(handle); }
    void ClearNativePointer(ScriptingObjectPtr object) override { ClearNative(object); }
};

class ScriptingWrapper : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gRuntime = &runtime;
        SetScriptingHost(&host);
    }
    void TearDown() override
    {
        // The host goes first, so no call can reach the functions above once gRuntime is null.
        SetScriptingHost(nullptr);
        gRuntime = nullptr;
    }
    FakeRuntime runtime;
    FakeRuntimeHost host;
    // A made-up address that the fake host stores and returns without reading through it.
    ScriptingObjectPtr wrapper = reinterpret_cast<ScriptingObjectPtr>(0x1000);
};
}

TEST_F(ScriptingWrapper, WrapperIsPinnedAndReleasedWithTheObject)
{
    Object* object = CreateObjectFromClassID(kEditorExtensionClassID, 0, kMemBaseObject, kCreateAndRegister);
    object->SetCachedScriptingObject(wrapper);
    EXPECT_EQ(object->GetCachedScriptingObject(), wrapper);
    ASSERT_NE(object->GetScriptHandle(), 0u);
    EXPECT_EQ(runtime.handles.size(), 1u);
    DestroyEngineObject(object);
    EXPECT_TRUE(runtime.handles.empty());
    EXPECT_EQ(runtime.clearedWrappers, (std::vector<ScriptingObjectPtr>{wrapper}));
}

TEST_F(ScriptingWrapper, WeakenAndRestore)
{
    ScopedObject object(18);
    object.get()->SetCachedScriptingObject(wrapper);
    object.get()->WeakenScriptHandle();
    EXPECT_EQ(object.get()->GetCachedScriptingObject(), nullptr);
    ASSERT_NE(object.get()->GetScriptHandle(), 0u);
    EXPECT_TRUE(runtime.weak[object.get()->GetScriptHandle()]);
    EXPECT_TRUE(object.get()->RestoreScriptHandle());
    EXPECT_EQ(object.get()->GetCachedScriptingObject(), wrapper);
    // Still one entry: weakening and restoring each free the old handle when they take a new one.
    EXPECT_EQ(runtime.handles.size(), 1u);

    // The wrapper was collected while weak.
    object.get()->WeakenScriptHandle();
    // With the map empty, Target returns null for the weak handle, which is how a collected
    // wrapper looks to the object.
    runtime.handles.clear();
    EXPECT_FALSE(object.get()->RestoreScriptHandle());
    EXPECT_EQ(object.get()->GetScriptHandle(), 0u);
    EXPECT_EQ(object.get()->GetCachedScriptingObject(), nullptr);
}
