#include "ObjectModelTestEnvironment.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "ClassDoubles.h"
#include "Runtime/BaseClasses/BaseClassesRegistration.h"
#include "Runtime/BaseClasses/MessageHandler.h"

std::vector<DeliveredMessage>& DeliveredMessages()
{
    static std::vector<DeliveredMessage> messages;
    return messages;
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
}

bool ScriptDoubleCanHandle(Object*, int messageID, MessageData&)
{
    const std::vector<int>& handled = ScriptDoubleHandledMessages();
    return std::find(handled.begin(), handled.end(), messageID) != handled.end();
}

class ObjectModelEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // Repeated runs keep the process's start-up.
        if (m_Started)
            return;
        m_Started = true;
        std::vector<ClassEntryFunction> entries(kBaseClassesEntries, kBaseClassesEntries + kBaseClassesEntryCount);
        const std::vector<ClassEntryFunction>& doubles = GetClassDoubleEntries();
        entries.insert(entries.end(), doubles.begin(), doubles.end());
        RegisterAllClasses(entries.data(), static_cast<int>(entries.size()));
        InitializeObjectModel();

        // Before anything else is made at run time.
        Object* first = CreateObjectFromClassID(18, 0, kMemBaseObject, kCreateAndRegister);
        gFirstRuntimeInstanceID = first->GetInstanceID();
        DestroyEngineObject(first);

        // Renderers handle transform changes; concrete renderers inherit it.
        RegisterMessageCallback(kRendererID, kOnTransformChanged, &Record, kIntMessageParameter);
        RegisterMessageCallback(kTransformID, kOnLayersChanged, &Record, 0);
        RegisterMessageCallback(kCameraID, kOnDidAddComponent, &Record, Component::kClassID);
        RegisterAllMessagesHandler(kMonoBehaviourID, &Record, &ScriptDoubleCanHandle);
        BuildMessageHandlerTable();
    }

private:
    bool m_Started = false;
};

const ::testing::Environment* const gEnvironment = ::testing::AddGlobalTestEnvironment(new ObjectModelEnvironment);
}

int32_t FirstRuntimeInstanceID()
{
    return gFirstRuntimeInstanceID;
}
