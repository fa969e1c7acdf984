#include "AnimationTestEnvironment.h"

#include "Runtime/Animation/AnimationRegistration.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Tests/TestSupport/TestEnvironment.h"

std::vector<std::string>& HeardMessages()
{
    static std::vector<std::string> messages;
    return messages;
}

namespace
{
const ClassDoubleRecord kDoubles[] = {
    {kClipUserClassID, "ClipUser", NamedObject::kClassID, &ProduceDouble<ClipUser>},
};

void RecordMessage(Object* receiver, int messageID, MessageData&)
{
    HeardMessages().push_back(GetMessageHandler().GetMessageName(messageID) + std::string(" ") + receiver->GetName());
}

void StartObjectModel()
{
    ClassEntryTable entries;
    entries.Add(kAnimationEntries, kAnimationEntryCount).Add(ClassDoubleEntries<kDoubles, 1>());
    entries.RegisterAndInitialize(kClipUserClassID + 1);
    CallClassInitializeFunctions();
    RegisterMessageCallback(kClipUserClassID, kOnDidModifyMotion, &RecordMessage, kNoMessageParameter);
    RegisterMessageCallback(kClipUserClassID, kOnDidModifyAnimationClipDelete, &RecordMessage, kNoMessageParameter);
    BuildMessageHandlerTable();
}

const ::testing::Environment* const gEnvironment =
    AddTestEnvironment(EnvironmentStart::kOncePerProcess, &StartObjectModel);
} // namespace
