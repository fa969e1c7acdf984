/*
 * Checks how component messages are numbered, matched with handlers and delivered. The first tests
 * look at the tables alone: IDs given by sorted name, conflicting definitions, and handlers
 * refused for their parameter class. The MessageDelivery tests then build a game object from class
 * doubles, send to it and read the shared log behind DeliveredMessages(). Adding a component
 * itself sends a message, so a test that counts deliveries clears that log once its game object is
 * built. TearDown destroys the components before the game object, unless a handler has already
 * destroyed them all.
 */
#include <gtest/gtest.h>

#include "ClassDoubles.h"
#include "ObjectModelTestEnvironment.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Tests/TestSupport/LogCapture.h"

namespace
{
struct ExpectedID
{
    const MessageIdentifier* message;
    int id;
};
}

TEST(MessageIdentifiers, IDsFollowByteOrderOfNames)
{
    // Upper-case F sorts before O and O before S, so ForceRecreateCollider gets 0 and the two
    // names in S come last. Those differ at their second letter, e before h, which gives 45 and
    // 46.
    const ExpectedID cases[] = {
        {&kForceRecreateCollider, 0}, {&kOnAnimatorIK, 1},     {&kOnApplicationQuit, 6},
        {&kOnCollisionEnter, 9},       {&kOnDidAddComponent, 14}, {&kOnLayersChanged, 29},
        {&kOnTransformChanged, 40},    {&kOnWillRenderObject, 44}, {&kSetLightmapIndex, 45},
        {&kShiftLightmapIndex, 46},
    };
    for (const ExpectedID& c : cases)
        EXPECT_EQ(c.message->messageID, c.id) << c.message->messageName;
    const MessageHandler& handler = GetMessageHandler();
    // IDs run from 0 without gaps, so 47 messages end at ID 46.
    EXPECT_EQ(handler.GetMessageCount(), 47);
    // This name belongs to the notification manager's separate numbering, so the lookup here gives
    // -1.
    EXPECT_EQ(handler.MessageNameToID("OnDestroyedComponent"), -1);
    EXPECT_STREQ(handler.GetMessageName(46), "ShiftLightmapIndex");
    EXPECT_EQ(handler.GetMessageParameterClassID(29), 0);
    EXPECT_EQ(handler.MessageIDToMessageIdentifier(28).scriptParameterName, nullptr);
    EXPECT_STREQ(handler.MessageIDToMessageIdentifier(33).scriptParameterName, "NetworkPlayer");
    // An ID beyond the table gives an identifier whose own ID is -1, so callers can test for it.
    EXPECT_EQ(handler.MessageIDToMessageIdentifier(999).messageID, -1);
}

TEST(MessageIdentifiers, ConflictingDefinitionsAreReportedAndFirstStays)
{
    // The four identifiers are never passed on, yet the collection below finds them: constructing
    // one is enough to register it. The one constructed first is the one that stays.
    MessageIdentifier first("zzConflict", 1, 0);
    MessageIdentifier otherParameter("zzConflict", 1, kIntMessageParameter);
    MessageIdentifier otherScriptType("zzConflict", 1, 0, "NetworkPlayer");
    MessageIdentifier otherOptions("zzConflict", 5, 0);
    // Capture begins after the definitions are made, so the counts cover what collecting them
    // reports.
    LogCapture log;
    auto byName = CollectMessageIdentifiers(false);
    EXPECT_EQ(byName["zzConflict"], &first);
    // Compared with first, otherParameter differs in parameter class and otherScriptType in script
    // parameter name, which makes two reports. otherOptions has the same parameter and differs
    // only in options, 5 against 1, so it is reported by the other text.
    EXPECT_EQ(log.Count("There are conflicting definitions of the message: zzConflict. The parameter of one "
                        "message has to be the same across all definitions of that message."),
              2);
    EXPECT_EQ(log.Count("There are conflicting options of the message: zzConflict"), 1);
}

TEST(MessageHandlerTable, HandlerWithOtherParameterClassIsRefused)
{
    MessageIdentifier message("OnProbe", 0, kIntMessageParameter);
    // The record is built by hand, so its ID is set here. It must agree with its index in records
    // and with the name map passed to SetMessages.
    message.messageID = 0;
    std::vector<MessageIdentifier> records{message};
    MessageHandler handler;
    handler.SetMessages(records, {{"OnProbe", 0}});
    // Indexed by class ID, and the handlers inside each entry by message ID. Entry 0 stays empty
    // to stand for a class without handlers.
    std::vector<MessageForwarder> forwarders(3);
    auto noop = [](Object*, int, MessageData&) {};
    forwarders[1].handlers = {noop};
    // The message carries an int and this handler expects a float, so Initialize reports the two
    // class IDs and drops the handler.
    forwarders[1].parameterClassIDs = {kFloatMessageParameter};
    forwarders[2].handlers = {noop};
    // Parameter class 0 is accepted although the message has an int parameter.
    forwarders[2].parameterClassIDs = {0};
    LogCapture log;
    handler.Initialize(forwarders);
    EXPECT_TRUE(log.Contains("The message: OnProbe in the class with classID: 1 uses a parameter type that is "
                             "different from the message's parameter type: 100002 != 100000."));
    EXPECT_FALSE(handler.HasMessageCallback(1, 0));
    EXPECT_TRUE(handler.HasMessageCallback(2, 0));
    // Three ways of having no handler follow: class 0 has an empty entry, class 3 lies past the
    // three entries, and message ID -1 is out of range. Each must answer false.
    EXPECT_FALSE(handler.HasMessageCallback(0, 0));
    EXPECT_FALSE(handler.HasMessageCallback(3, 0));
    EXPECT_FALSE(handler.HasMessageCallback(2, -1));
}

class MessageDelivery : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DeliveredMessages().clear();
        ScriptDoubleHandledMessages().clear();
        gameObject = static_cast<GameObject*>(CreateObjectFromClassID(kGameObjectClassID, 0, kMemBaseObject, kCreateAndRegister));
    }
    void TearDown() override
    {
        // The hook may capture the fixture, so it is removed before anything else is destroyed and
        // before the fixture goes away.
        AfterMessageDelivered() = nullptr;
        // Null means that a test's hook has already destroyed the game object and its components.
        if (gameObject == nullptr)
            return;
        while (gameObject->GetComponentCount() > 0)
        {
            // The pointer is fetched before the removal, because afterwards index 0 is the next
            // component. Detaching before destroying keeps the game object from holding a dead
            // pointer.
            Component* component = gameObject->GetComponentPtrAtIndex(0);
            gameObject->RemoveComponentAtIndex(0);
            DestroyEngineObject(component);
        }
        DestroyEngineObject(gameObject);
        ScriptDoubleHandledMessages().clear();
    }
    Component* Add(int classID)
    {
        Component* component =
            static_cast<Component*>(CreateObjectFromClassID(classID, 0, kMemBaseObject, kCreateAndRegister));
        gameObject->AddComponentInternal(component);
        return component;
    }
    GameObject* gameObject = nullptr;
};

TEST_F(MessageDelivery, EachHandlingComponentInListOrderScriptsGetTheRest)
{
    Component* transform = Add(kTransformID);
    Component* meshRenderer = Add(kMeshRendererID);
    Component* script = Add(kMonoBehaviourID);
    Add(33);
    // Building the game object has already logged messages to the components; without this the
    // counts below would include them.
    DeliveredMessages().clear();

    MessageData changed(9);
    SendComponentMessage(*gameObject, kOnTransformChanged, changed);
    // Inherited from the renderer base; options 0 never reach scripts.
    ASSERT_EQ(DeliveredMessages().size(), 1u);
    EXPECT_EQ(DeliveredMessages()[0].instanceID, meshRenderer->GetInstanceID());
    EXPECT_EQ(DeliveredMessages()[0].data, 9);

    DeliveredMessages().clear();
    MessageData none;
    // No built-in component here handles this message, so the script is the sole receiver.
    SendComponentMessage(*gameObject, kOnBecameVisible, none);
    ASSERT_EQ(DeliveredMessages().size(), 1u);
    EXPECT_EQ(DeliveredMessages()[0].instanceID, script->GetInstanceID());
    EXPECT_EQ(DeliveredMessages()[0].messageID, kOnBecameVisible.messageID);

    DeliveredMessages().clear();
    // 31 is the highest valid layer. The change sends kOnLayersChanged, which the transform
    // handles and the renderer does not.
    gameObject->SetLayer(31);
    EXPECT_EQ(gameObject->GetLayer(), 31u);
    ASSERT_EQ(DeliveredMessages().size(), 1u);
    EXPECT_EQ(DeliveredMessages()[0].instanceID, transform->GetInstanceID());
    EXPECT_EQ(DeliveredMessages()[0].messageID, kOnLayersChanged.messageID);
}

TEST_F(MessageDelivery, AHandlerDestroyingTheWholeGameObjectEndsTheSend)
{
    Add(kMeshRendererID);
    // Two components handle the message, so a send that went on after the first delivery would
    // show up as a second log entry, or touch destroyed memory.
    Add(kMeshRendererID);
    DeliveredMessages().clear();
    // Runs inside the first delivery, while the send is still going through the components.
    // Setting gameObject to null tells TearDown that nothing is left to destroy.
    AfterMessageDelivered() = [this](Object*) {
        while (gameObject->GetComponentCount() > 0)
        {
            Component* component = gameObject->GetComponentPtrAtIndex(0);
            gameObject->RemoveComponentAtIndex(0);
            DestroyEngineObject(component);
        }
        DestroyEngineObject(gameObject);
        gameObject = nullptr;
    };
    // The hook sets the member to null during the send, so the receiver is held in a local. It
    // points to a destroyed object once the send returns.
    GameObject* receiver = gameObject;
    MessageData changed(1);
    SendComponentMessage(*receiver, kOnTransformChanged, changed);
    EXPECT_EQ(DeliveredMessages().size(), 1u);
    EXPECT_EQ(gameObject, nullptr);
}

TEST_F(MessageDelivery, SendMessageToObjectUsesTheObjectsClass)
{
    ScopedObject renderer(137);
    MessageData data(3);
    SendMessageToObject(*renderer.get(), kOnTransformChanged, data);
    // The class has a handler for the first message but none for this one, so only one delivery is
    // logged. No game object takes part.
    SendMessageToObject(*renderer.get(), kOnLayersChanged, data);
    ASSERT_EQ(DeliveredMessages().size(), 1u);
    EXPECT_EQ(DeliveredMessages()[0].classID, 137);
}

TEST_F(MessageDelivery, AddingAComponentTellsTheOthers)
{
    Component* camera = Add(kCameraID);
    Component* transform = Add(kTransformID);
    ASSERT_EQ(DeliveredMessages().size(), 2u);
    // Index 1 holds the message sent when the transform was added; its data is the new component's
    // address as an integer.
    EXPECT_EQ(DeliveredMessages()[1].instanceID, camera->GetInstanceID());
    EXPECT_EQ(DeliveredMessages()[1].data, reinterpret_cast<intptr_t>(transform));
    EXPECT_EQ(transform->GetGameObjectPtr(), gameObject);
    EXPECT_EQ(gameObject->GetComponentIndex(transform), 1);
    // A camera is a kind of behaviour, so the search that accepts derived classes finds it, while
    // the exact search below does not.
    EXPECT_EQ(FindComponentOfClass(*gameObject, kBehaviourID), camera);
    EXPECT_EQ(FindComponentOfExactClass(*gameObject, kBehaviourID), nullptr);
    EXPECT_EQ(FindComponentOfExactClass(*gameObject, kTransformID), transform);
    EXPECT_EQ(gameObject->CountDerivedComponents(Component::kClassID), 2);
    EXPECT_STREQ(transform->GetName(), "");
    // A component has no name of its own here: setting it renames the game object, and reading it
    // returns the game object's name.
    transform->SetName("Hero");
    EXPECT_STREQ(gameObject->GetName(), "Hero");
}

TEST_F(MessageDelivery, NothingHappensForAnEmptyGameObjectOrAComponentWithoutOne)
{
    MessageData none;
    SendComponentMessage(*gameObject, kOnBecameVisible, none);
    ScopedObject loose(kTransformID);
    loose.as<Component>().SendMessageAny(kOnLayersChanged, none);
    EXPECT_TRUE(DeliveredMessages().empty());
    // Without a game object to ask, the name falls back to the class name, not to the empty
    // string.
    EXPECT_STREQ(loose.get()->GetName(), "Transform");
}

TEST_F(MessageDelivery, WillHandleMessageAsksTheScriptOnlyForScriptMessages)
{
    Add(kMonoBehaviourID);
    EXPECT_FALSE(gameObject->WillHandleMessage(kOnBecameVisible));
    ScriptDoubleHandledMessages().push_back(kOnBecameVisible.messageID);
    EXPECT_TRUE(gameObject->WillHandleMessage(kOnBecameVisible));
    // Listing the message in the script double changes nothing, because this message is not meant
    // for scripts and the script is not asked. The answer turns true only once a transform, which
    // has a handler, is added.
    ScriptDoubleHandledMessages().push_back(kOnLayersChanged.messageID);
    EXPECT_FALSE(gameObject->WillHandleMessage(kOnLayersChanged));
    Add(kTransformID);
    EXPECT_TRUE(gameObject->WillHandleMessage(kOnLayersChanged));
}

TEST_F(MessageDelivery, LayerOutOfRangeIsRefused)
{
    LogCapture log;
    // 32 is the first value past the range. It is reported and the layer keeps its old value, 0.
    gameObject->SetLayer(32);
    EXPECT_TRUE(log.Contains("A game object can only be in one layer. The layer needs to be in the range [0...31]"));
    EXPECT_EQ(gameObject->GetLayer(), 0u);
}

TEST_F(MessageDelivery, HideFlagsReachEveryComponent)
{
    Component* transform = Add(kTransformID);
    gameObject->SetHideFlags(5);
    EXPECT_EQ(transform->GetHideFlags(), 5);
    // Added after the flags were set, yet it takes them from the game object too.
    Component* camera = Add(kCameraID);
    EXPECT_EQ(camera->GetHideFlags(), 5);
}

TEST_F(MessageDelivery, RemovingAComponentDetachesIt)
{
    Component* transform = Add(kTransformID);
    Component* camera = Add(kCameraID);
    // Removes the transform; the camera moves down from index 1 to 0.
    gameObject->RemoveComponentAtIndex(0);
    EXPECT_EQ(transform->GetGameObjectPtr(), nullptr);
    EXPECT_EQ(gameObject->GetComponentCount(), 1);
    EXPECT_EQ(gameObject->GetComponentPtrAtIndex(0), camera);
    // An index past the end is ignored.
    gameObject->RemoveComponentAtIndex(5);
    EXPECT_EQ(gameObject->GetComponentCount(), 1);
    // Removal only detaches, and TearDown destroys just the components still attached, so the test
    // destroys this one itself.
    DestroyEngineObject(transform);
}
