/*
 * Registers the class doubles, notes the first instance ID handed out at run time, and installs
 * Record for chosen pairs of class and message before the handler table is built. The three list
 * and hook accessors return function-local statics, so each exists from its first use, whatever
 * order the globals of the test files are initialised in. Nothing here empties them, so their
 * contents carry over between tests in one process.
 */
#include "ObjectModelTestEnvironment.h"

#include <algorithm>

#include "ClassDoubles.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Tests/TestSupport/TestEnvironment.h"

std::vector<DeliveredMessage>& DeliveredMessages()
{
    static std::vector<DeliveredMessage> messages;
    return messages;
}

std::function<void(Object*)>& AfterMessageDelivered()
{
    static std::function<void(Object*)> hook;
    return hook;
}

std::vector<int>& ScriptDoubleHandledMessages()
{
    static std::vector<int> messages;
    return messages;
}

namespace
{
int32_t gFirstRuntimeInstanceID = 0;

void Record(Object* receiver, int messageID, MessageData& data)
{
    DeliveredMessages().push_back({receiver->GetClassIDVirtual(), receiver->GetInstanceID(), messageID, data.data});
    // The entry is pushed first, so the hook can already find this delivery at the back of the
    // list.
    if (AfterMessageDelivered())
        AfterMessageDelivered()(receiver);
}

bool ScriptDoubleCanHandle(Object*, int messageID, MessageData&)
{
    const std::vector<int>& handled = ScriptDoubleHandledMessages();
    return std::find(handled.begin(), handled.end(), messageID) != handled.end();
}

void StartObjectModel()
{
    ClassEntryTable().Add(GetClassDoubleEntries()).RegisterAndInitialize();

    // Before anything else is made at run time.
    Object* first = CreateObjectFromClassID(kEditorExtensionClassID, 0, kMemBaseObject, kCreateAndRegister);
    // Read before the destroy below, after which first must not be touched.
    gFirstRuntimeInstanceID = first->GetInstanceID();
    DestroyEngineObject(first);

    // Renderers handle transform changes; concrete renderers inherit it.
    RegisterMessageCallback(kRendererID, kOnTransformChanged, &Record, kIntMessageParameter);
    RegisterMessageCallback(kTransformID, kOnLayersChanged, &Record, 0);
    RegisterMessageCallback(kCameraID, kOnDidAddComponent, &Record, Component::kClassID);
    RegisterAllMessagesHandler(kMonoBehaviourID, &Record, &ScriptDoubleCanHandle);
    BuildMessageHandlerTable();
}

const ::testing::Environment* const gEnvironment =
    AddTestEnvironment(EnvironmentStart::kOncePerProcess, &StartObjectModel);
}

int32_t FirstRuntimeInstanceID()
{
    return gFirstRuntimeInstanceID;
}
