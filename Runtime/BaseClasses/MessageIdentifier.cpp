// Sections: message records; ID assignment; the built-in messages.
#include "Runtime/BaseClasses/MessageIdentifier.h"

#include <algorithm>
#include <map>
#include <string>

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Utilities/LogAssert.h"

// ---- Message records ---------------------------------------------------------------
std::vector<MessageIdentifier*>& MessageIdentifier::GetRegisteredMessages()
{
    // A local static, because global messages add themselves from their constructors, possibly
    // before this file's globals exist. It is complete before the first such constructor ends, so
    // it is destroyed after those globals and their destructors can still use it.
    static std::vector<MessageIdentifier*> messages;
    return messages;
}

// The name pointers are stored, not copied, so the text must outlive the message; string literals
// do. The ID stays -1 until InitializeMessageIdentifiers assigns one.
MessageIdentifier::MessageIdentifier(const char* name, int options_, int parameterClassID_,
                                     const char* scriptParameterName_)
    : messageName(name), scriptParameterName(scriptParameterName_), messageID(-1),
      parameterClassID(parameterClassID_), options(options_), m_InList(true)
{
    // The list holds this object's address, which the destructor takes out again.
    GetRegisteredMessages().push_back(this);
}

// Copies stay out of the list. Otherwise the records in the handler's table and short-lived
// results would be listed too, and would be taken for further definitions of the same message.
MessageIdentifier::MessageIdentifier(const MessageIdentifier& other)
    : messageName(other.messageName), scriptParameterName(other.scriptParameterName),
      messageID(other.messageID), parameterClassID(other.parameterClassID), options(other.options),
      m_InList(false)
{
}

// m_InList is left alone on purpose: being listed belongs to the object at this address, not to
// the values it holds. Copying the flag could leave a dangling pointer in the list or make a
// listed object skip its removal.
MessageIdentifier& MessageIdentifier::operator=(const MessageIdentifier& other)
{
    messageName = other.messageName;
    scriptParameterName = other.scriptParameterName;
    messageID = other.messageID;
    parameterClassID = other.parameterClassID;
    options = other.options;
    return *this;
}

MessageIdentifier::~MessageIdentifier()
{
    if (!m_InList)
        return;
    std::vector<MessageIdentifier*>& messages = GetRegisteredMessages();
    messages.erase(std::remove(messages.begin(), messages.end(), this), messages.end());
}

void MessageIdentifier::Cleanup()
{
    // The flags are cleared before the list goes, so messages destroyed later do not search it. An
    // ID assignment after this would find none of the earlier messages.
    std::vector<MessageIdentifier*>& messages = GetRegisteredMessages();
    for (MessageIdentifier* message : messages)
        message->m_InList = false;
    std::vector<MessageIdentifier*>().swap(messages);
}

// ---- ID assignment ----------------------------------------------------------------------
static bool SameText(const char* a, const char* b)
{
    // strcmp must not be given null, so a missing name equals only another missing name.
    if (a == nullptr || b == nullptr)
        return a == b;
    return std::strcmp(a, b) == 0;
}

// Returns one message per name, the first registered, in name order. The pointers refer to the
// registered objects themselves, so they are valid only while those live.
std::map<std::string, const MessageIdentifier*> CollectMessageIdentifiers(bool notificationMessages)
{
    std::map<std::string, const MessageIdentifier*> byName;
    for (const MessageIdentifier* message : MessageIdentifier::GetRegisteredMessages())
    {
        // The two groups are kept apart, so a notification message and a handler-table message may
        // share a name without being reported as a conflict.
        const bool isNotification = (message->options & MessageIdentifier::kUseNotificationManager) != 0;
        if (isNotification != notificationMessages)
            continue;
        // emplace leaves an existing entry as it is. Later definitions are only compared with the
        // first, and a conflict is logged while the first one stands.
        auto inserted = byName.emplace(message->messageName, message);
        if (inserted.second)
            continue;
        const MessageIdentifier* first = inserted.first->second;
        const std::string name = message->messageName;
        if (first->parameterClassID != message->parameterClassID ||
            !SameText(first->scriptParameterName, message->scriptParameterName))
            ErrorString("There are conflicting definitions of the message: " + name +
                        ". The parameter of one message has to be the same across all definitions of that message.");
        if (first->options != message->options)
            ErrorString("There are conflicting options of the message: " + name);
    }
    return byName;
}

// IDs follow name order, not construction order, so the same set of names gives the same IDs
// however the files are linked. Names registered as B, A, B give A the ID 0 and both B objects the
// ID 1. Handlers can be registered only after this.
void InitializeMessageIdentifiers()
{
    std::map<std::string, const MessageIdentifier*> byName = CollectMessageIdentifiers(false);
    std::vector<MessageIdentifier> records;
    std::map<std::string, int> ids;
    records.reserve(byName.size());
    for (auto& entry : byName)
    {
        // Taken before the push, so the ID equals the record's index, which is how MessageHandler
        // looks records up.
        const int id = static_cast<int>(records.size());
        ids.emplace(entry.first, id);
        records.push_back(*entry.second);
        records.back().messageID = id;
    }
    // Goes over the full list rather than byName, which holds one object per name: each duplicate
    // definition needs the shared ID as well, since senders and registrations use their own
    // object.
    for (MessageIdentifier* message : MessageIdentifier::GetRegisteredMessages())
    {
        auto found = ids.find(message->messageName);
        // A notification message can share a name with a table message, so the name alone is not
        // enough; without the flag test it would be given an ID that is not its own.
        if (found != ids.end() && (message->options & MessageIdentifier::kUseNotificationManager) == 0)
            message->messageID = found->second;
    }
    // Comes last because the loop above still searches ids, which is empty to rely on once moved.
    GetMessageHandler().SetMessages(std::move(records), std::move(ids));
}

// ---- The built-in messages (in creation order) --------------------------------------------
MessageIdentifier kOnTriggerEnter("OnTriggerEnter", 1, 56);
// The arguments are the option bits, the parameter class ID and, for some, the script parameter
// name. Both this ID and the options must match in every definition of the same name.
MessageIdentifier kOnTriggerExit("OnTriggerExit", 1, 56);
MessageIdentifier kOnTriggerStay("OnTriggerStay", 1, 56);
MessageIdentifier kOnCollisionEnter("OnCollisionEnter", 1, 100004);
MessageIdentifier kOnCollisionExit("OnCollisionExit", 1, 100004);
MessageIdentifier kOnCollisionStay("OnCollisionStay", 1, 100004);
MessageIdentifier kOnJointBreak("OnJointBreak", 1, 100002);
// With no option bits set this is not flagged for scripts, so a class that has only a catch-all
// does not receive it.
MessageIdentifier kOnTransformChanged("OnTransformChanged", 0, 100000);
MessageIdentifier kOnParticleCollision("OnParticleCollision", 1, 1);
// Parameter class 0 means that no type is declared. Initialize then refuses a handler that
// declares a nonzero one.
MessageIdentifier kOnDidModifyMeshValidity("OnDidModifyMeshValidity", 0, 0);
MessageIdentifier kOnDidModifyMeshDelete("OnDidModifyMeshDelete", 0, 0);
MessageIdentifier kOnDidModifyMeshBounds("OnDidModifyMeshBounds", 0, 0);
MessageIdentifier kOnDidModifyMesh("OnDidModifyMesh", 0, 0);
MessageIdentifier kOnLayersChanged("OnLayersChanged", 0, 0);
MessageIdentifier kOnDestroyedComponent("OnDestroyedComponent", 2, 0);
MessageIdentifier kOnDidAddComponent("OnDidAddComponent", 0, 2);
MessageIdentifier kOnBecameVisible("OnBecameVisible", 1, 0);
MessageIdentifier kOnBecameInvisible("OnBecameInvisible", 1, 0);
// Options are tested as a bit mask, so 5 sets bits 1 and 4 together.
MessageIdentifier kOnWillRenderObject("OnWillRenderObject", 5, 0);
MessageIdentifier kOnPreCull("OnPreCull", 5, 0);
MessageIdentifier kOnPostRender("OnPostRender", 5, 0);
MessageIdentifier kOnPreRender("OnPreRender", 5, 0);
MessageIdentifier kOnControllerColliderHit("OnControllerColliderHit", 1, 100003);
MessageIdentifier kOnAnimatorMove("OnAnimatorMove", 1, 0);
// A different name makes this a separate message from OnAnimatorMove, with its own ID. A handler
// declaring parameter class 100006 fits this one and is refused for the other.
MessageIdentifier kOnAnimatorMoveBuiltin("OnAnimatorMoveBuiltin", 0, 100006);
MessageIdentifier kOnAnimatorIK("OnAnimatorIK", 1, 100000);
// Created late but sorted ahead of the names beginning with On, so its ID is lower than theirs.
MessageIdentifier kForceRecreateCollider("ForceRecreateCollider", 0, 0);
MessageIdentifier kShiftLightmapIndex("ShiftLightmapIndex", 1, 100000);
// Several messages here share parameter class 100000 and differ only in the script name. Defining
// this one again without the name would be reported as a conflict, because null does not match
// text.
MessageIdentifier kOnServerInitialized("OnServerInitialized", 1, 100000, "NetworkPlayer");
MessageIdentifier kOnPlayerConnected("OnPlayerConnected", 1, 100000, "NetworkPlayer");
MessageIdentifier kOnConnectedToServer("OnConnectedToServer", 1, 0);
MessageIdentifier kOnPlayerDisconnected("OnPlayerDisconnected", 1, 100000, "NetworkPlayer");
MessageIdentifier kOnDisconnectedFromServer("OnDisconnectedFromServer", 1, 100000, "NetworkDisconnection");
MessageIdentifier kOnFailedToConnect("OnFailedToConnect", 1, 100000, "NetworkConnectionError");
MessageIdentifier kOnFailedToConnectToMasterServer("OnFailedToConnectToMasterServer", 1, 100000, "NetworkConnectionError");
MessageIdentifier kOnDisconnectedFromMasterServer("OnDisconnectedFromMasterServer", 1, 100000, "NetworkDisconnection");
MessageIdentifier kOnMasterServerEvent("OnMasterServerEvent", 1, 100000, "MasterServerEvent");
MessageIdentifier kOnLevelWasLoaded("OnLevelWasLoaded", 1, 100000);
// Handlers must declare 100001 or 0 here; the 100000 that suits OnLevelWasLoaded would be refused.
MessageIdentifier kOnApplicationPause("OnApplicationPause", 1, 100001);
MessageIdentifier kOnApplicationFocus("OnApplicationFocus", 1, 100001);
MessageIdentifier kOnApplicationQuit("OnApplicationQuit", 1, 0);
MessageIdentifier kOnTerrainChanged("OnTerrainChanged", 1, 100000, "TerrainChangedFlags");
MessageIdentifier kSetLightmapIndex("SetLightmapIndex", 1, 100000);
MessageIdentifier kOnDidModifyAnimatorController("OnDidModifyAnimatorController", 0, 0);
MessageIdentifier kOnDidModifyMotion("OnDidModifyMotion", 0, 0);
MessageIdentifier kOnDidModifyAnimationClipDelete("OnDidModifyAnimationClipDelete", 0, 0);
MessageIdentifier kOnDidVelocityChange("OnDidVelocityChange", 4, 100005);
MessageIdentifier kOnDidModifyAvatar("OnDidModifyAvatar", 0, 0);
