// The physics bindings from script code over the real kit: ray casts (no
// direction, a long direction, the ray overload, the layer mask), the
// collider's switch, and the managed form of a collision report from either
// side, with the test assembly's Collision and ContactPoint classes; a
// collision message to script handlers with and without that form.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/DynamicsRegistration.h"
#include "Runtime/Dynamics/Kit/BulletCooking.h"
#include "Runtime/Dynamics/Kit/BulletPhysicsKit.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/PhysicsBindings.h"
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/ScriptingCollision.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingConversions.h"
#include "Runtime/Scripting/ScriptingObjectConversion.h"
#include "Runtime/Mono/ScriptCollisionConverter.h"
#include "Tests/Runtime/Mono/ScriptComponentFixture.h"
#include "Tests/TestSupport/ManagedRuntimeFixture.h"

namespace
{
OVANA_MANAGED_RUNTIME_SETUP(UseManagedRuntimeWithPhysicsClasses(kDynamicsEntries, kDynamicsEntryCount));

const void* CallOf(const InternalCallFamily& family, const char* name)
{
    for (int i = 0; i < family.count; ++i)
        if (std::strcmp(family.entries[i].name, name) == 0)
            return family.entries[i].function;
    return nullptr;
}

class PhysicsBindingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The runtime's class start-up ran without a kit: physics starts now.
        SetPhysicsKit(&GetBulletPhysicsKit());
        SetPhysicsSDK(&GetBulletCookingKit());
        PhysicsManager::InitializeClass();
        GetTestMonoManager();
        physics = static_cast<PhysicsManager*>(
            CreateObjectFromClassID(PhysicsManager::kClassID, 0, kMemBaseObject, kCreateAndRegister));
        SetManagerPtrInContext(kPhysicsManager, physics);
        physics->FinishLoad(0);
    }

    void TearDown() override
    {
        for (GameObject* gameObject : made)
            DestroyObjectChecked(gameObject);
        SetManagerPtrInContext(kPhysicsManager, nullptr);
        DestroyEngineObject(physics);
    }

    // A unit box whose top is at y 0.5 above (x, 0, 0), on layer.
    BoxCollider& Box(const char* name, float x, int layer = 0)
    {
        GameObject& gameObject = CreateGameObject(name, "Transform", "BoxCollider", nullptr);
        gameObject.SetLayer(layer);
        FindComponent<Transform>(gameObject)->SetPosition(Vector3f(x, 0.0f, 0.0f));
        made.push_back(&gameObject);
        BoxCollider& box = *FindComponent<BoxCollider>(gameObject);
        box.OnLayersChanged();
        return box;
    }

    static std::string Call(const char* method, void** arguments, int count)
    {
        MonoMethod* found = mono_class_get_method_from_name(GetTestClass("PhysicsCases"), method, count);
        EXPECT_NE(found, nullptr) << method;
        if (found == nullptr)
            return "";
        MonoObject* thrown = nullptr;
        MonoObject* result = mono_runtime_invoke(found, nullptr, arguments, &thrown);
        EXPECT_EQ(thrown, nullptr) << method;
        return result != nullptr ? ScriptingStringToUTF8(reinterpret_cast<MonoString*>(result)) : "";
    }

    static std::string Down(float x, int mask)
    {
        void* arguments[] = {&x, &mask};
        return Call("Down", arguments, 2);
    }

    PhysicsManager* physics = nullptr;
    std::vector<GameObject*> made;
};
} // namespace

TEST_F(PhysicsBindingsTest, ARayOfNoDirectionMissesAndClearsTheHitsCollider)
{
    Box("Floor", 0.0f);
    EXPECT_EQ(Call("NoDirection", nullptr, 0), "False null False");
}

TEST_F(PhysicsBindingsTest, TheRayOverloadAndALongDirectionHitAsTheOriginOverloadDoes)
{
    Box("Floor", 0.0f);
    EXPECT_EQ(Down(0.0f, -1), "hit Floor 0.500|hit Floor 0.500|hit Floor 0.500|True");
    EXPECT_EQ(Down(5.0f, -1), "miss|miss|miss|False");
}

TEST_F(PhysicsBindingsTest, AHitRecordInAnArrayKeepsItsColliderThroughACollection)
{
    Box("Floor", 0.0f);
    EXPECT_EQ(Call("IntoTheHeap", nullptr, 0), "True Floor null");
}

TEST_F(PhysicsBindingsTest, AMaskOfBitTwoSeesLayerTwoOnly)
{
    Box("Plain", 0.0f, 0);
    Box("Ignored", 3.0f, 2);
    EXPECT_EQ(Down(0.0f, 1 << 2), "miss|miss|miss|False");
    EXPECT_EQ(Down(3.0f, 1 << 2), "hit Ignored 0.500|hit Ignored 0.500|hit Ignored 0.500|True");
    EXPECT_EQ(Down(3.0f, ~(1 << 2)), "miss|miss|miss|False");
    EXPECT_EQ(Call("LayerMaskConversions", nullptr, 0), "4");
}

TEST_F(PhysicsBindingsTest, SettingTheEnabledSwitchToItsValueKeepsTheShape)
{
    BoxCollider& box = Box("Floor", 0.0f);
    KitShape* shape = box.GetShape();
    using SetEnabled = void (*)(MonoObject*, MonoBoolean);
    SetEnabled set = reinterpret_cast<SetEnabled>(CallOf(kColliderInternalCalls, "OvanaEngine.Collider::set_enabled"));
    ASSERT_NE(set, nullptr);
    set(GetManagedWrapper(&box), 1);
    EXPECT_EQ(box.GetShape(), shape);
    set(GetManagedWrapper(&box), 0);
    EXPECT_EQ(box.GetShape(), nullptr);
}

TEST_F(PhysicsBindingsTest, TheTriggerFlagReadsAsTheColliderHoldsIt)
{
    BoxCollider& box = Box("Floor", 0.0f);
    void* arguments[] = {GetManagedWrapper(&box)};
    EXPECT_EQ(Call("TriggerFlags", arguments, 1), "False False");
    box.SetIsTrigger(true);
    EXPECT_EQ(Call("TriggerFlags", arguments, 1), "True True");
    box.SetIsTrigger(false);
    EXPECT_EQ(Call("TriggerFlags", arguments, 1), "False False");
}

TEST_F(PhysicsBindingsTest, ACollisionIsDescribedFromTheReceivingSide)
{
    BoxCollider& first = Box("First", 0.0f);
    BoxCollider& second = Box("Second", 3.0f);
    ContactRecord record;
    record.colliderA = &first;
    record.colliderB = &second;
    record.relativeVelocity = Vector3f(2.0f, 0.0f, 0.0f);
    record.contacts.push_back(ContactPointRecord{&first, &second, Vector3f::zero, Vector3f(0.0f, 1.0f, 0.0f)});
    const struct
    {
        std::uint8_t swapped;
        const char* described;
    } cases[] = {
        // Clear: side A is told; B is described, the velocity negated, the normals as stored.
        {0, "-2.000 null Second 1 [1.000 First Second]"},
        // Set: side B is told; A is described, the velocity as stored, the normals negated.
        {1, "2.000 null First 1 [-1.000 Second First]"},
    };
    for (const auto& c : cases)
    {
        record.swapped = c.swapped;
        MonoObject* collision = ConvertCollisionToScripting(record);
        ASSERT_NE(collision, nullptr);
        void* arguments[] = {collision};
        EXPECT_EQ(Call("Describe", arguments, 1), c.described);
    }
    record.contacts.clear();
    void* arguments[] = {ConvertCollisionToScripting(record)};
    EXPECT_EQ(Call("Describe", arguments, 1), "2.000 null First 0");

    // The conversion wrote the classes of the common slots, the test
    // assembly's: a contact point of two vectors and two references.
    MonoClass* point = GetTestMonoManager().GetCommonClasses().Class(static_cast<CommonScriptingPosition>(45));
    ASSERT_NE(point, nullptr);
    const int pointBytes = sizeof(void*) == 8 ? 40 : 32;
    EXPECT_EQ(mono_array_element_size(mono_array_class_get(point, 1)), pointBytes);
    EXPECT_EQ(mono_object_get_class(static_cast<MonoObject*>(arguments[0])),
              GetTestMonoManager().GetCommonClasses().Class(kCommonCollision));
}

// A handler with no parameter runs; one of any object gets the managed
// Collision, or null where the script library has no Collision (as the
// engine's own has none), the message still being delivered.
TEST_F(ScriptComponentTest, CollisionHandlersRunWithTheManagedFormOrWithNullWithoutIt)
{
    MonoBehaviour& receiver = AddBehaviour("CollisionReceiver");
    Journal();
    ContactRecord record;
    record.contacts.push_back(ContactPointRecord{nullptr, nullptr, Vector3f::zero, Vector3f(0.0f, 1.0f, 0.0f)});
    MessageData data;
    data.type = kCollisionMessageParameter;
    data.data = reinterpret_cast<intptr_t>(&record);
    const MessageIdentifier* messages[] = {&kOnCollisionEnter, &kOnCollisionExit, &kOnCollisionStay};
    for (const MessageIdentifier* message : messages)
        SendMessageToObject(receiver, *message, data);
    EXPECT_EQ(Journal(), "OnCollisionEnter Collision 1 OnCollisionExit OnCollisionStay Collision 1");

    NullScriptCollisionConverter none;
    SetScriptCollisionConverter(&none);
    for (const MessageIdentifier* message : messages)
        SendMessageToObject(receiver, *message, data);
    EXPECT_EQ(Journal(), "OnCollisionEnter null OnCollisionExit OnCollisionStay null");
    kPhysicsBindingsModule.install();
}
