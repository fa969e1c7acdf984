// Sections: forwarders; the handler table; registration; sending.
#include "Runtime/BaseClasses/MessageHandler.h"

#include <algorithm>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Utilities/LogAssert.h"

// ---- Forwarders ----------------------------------------------------------------------------
void MessageForwarder::MergeFrom(const MessageForwarder& base)
{
    // Both vectors grow to the longer list and stay the same length, so one index fits both: 3 own
    // slots merged with a base's 5 give 5, the new ones null and 0.
    const size_t size = std::max(handlers.size(), base.handlers.size());
    handlers.resize(size, nullptr);
    parameterClassIDs.resize(size, 0);
    for (size_t i = 0; i < base.handlers.size(); ++i)
    {
        // Only gaps are filled, so a class's own handler overrides its base's. The parameter class
        // moves with its handler because Initialize checks the two as a pair.
        if (handlers[i] == nullptr && base.handlers[i] != nullptr)
        {
            handlers[i] = base.handlers[i];
            parameterClassIDs[i] = base.parameterClassIDs[i];
        }
    }
    if (catchAllHandler == nullptr)
        catchAllHandler = base.catchAllHandler;
}

// ---- The handler table ------------------------------------------------------------------------
MessageHandler& GetMessageHandler()
{
    // Built on the first call, so it can be used whatever order other files' globals are
    // constructed in.
    static MessageHandler handler;
    return handler;
}

// Must run before Initialize, which takes the message count from the name map and indexes the
// records with it. Each record's position has to be its message ID.
void MessageHandler::SetMessages(std::vector<MessageIdentifier> messages, std::map<std::string, int> ids)
{
    m_Messages = std::move(messages);
    m_NameToID = std::move(ids);
}

MessageIdentifier MessageHandler::MessageIDToMessageIdentifier(int messageID) const
{
    // The cast turns a negative ID such as -1 into a huge value, so one comparison rejects both
    // ends of the range.
    if (static_cast<size_t>(messageID) < m_Messages.size())
        return m_Messages[messageID];
    // A copy of any record, emptied: copies never enter the process-wide list.
    MessageIdentifier none(kOnTriggerEnter);
    none.messageName = "";
    none.scriptParameterName = nullptr;
    none.messageID = -1;
    none.parameterClassID = 0;
    none.options = 0;
    return none;
}

const char* MessageHandler::GetMessageName(int messageID) const
{
    return static_cast<size_t>(messageID) < m_Messages.size() ? m_Messages[messageID].messageName : "";
}

int MessageHandler::GetMessageParameterClassID(int messageID) const
{
    return static_cast<size_t>(messageID) < m_Messages.size() ? m_Messages[messageID].parameterClassID : 0;
}

int MessageHandler::MessageNameToID(const std::string& name) const
{
    auto found = m_NameToID.find(name);
    return found != m_NameToID.end() ? found->second : -1;
}

// Needs the records from SetMessages. The forwarders are copied, so the caller may discard its own
// afterwards.
void MessageHandler::Initialize(std::vector<MessageForwarder>& forwarders)
{
    m_Forwarders = forwarders;
    m_ClassCount = static_cast<int>(m_Forwarders.size());
    m_MessageCount = static_cast<int>(m_NameToID.size());
    m_Bits.resize(0);
    m_Bits.resize(static_cast<uint32_t>(m_ClassCount) * static_cast<uint32_t>(m_MessageCount), false);

    for (int k = 0; k < m_ClassCount; ++k)
    {
        const MessageForwarder& forwarder = m_Forwarders[k];
        for (int m = 0; m < m_MessageCount; ++m)
        {
            const MessageIdentifier& message = m_Messages[m];
            // A catch-all counts only for messages flagged for scripts. For other messages the
            // class needs a specific handler, its own or inherited, or its bit stays false.
            bool handles = forwarder.GetHandler(m) != nullptr ||
                           (forwarder.catchAllHandler != nullptr &&
                            (message.options & MessageIdentifier::kSendToScripts) != 0);
            // A mismatch clears the bit even if a catch-all exists, so SendMessageToObject does
            // not pass a payload of one type to a handler expecting another. A handler declaring
            // 100000 for a message that carries 100004 is reported and left off.
            const int declared = forwarder.GetParameterClassID(m);
            if (declared != 0 && declared != message.parameterClassID)
            {
                handles = false;
                ErrorString(std::string("The message: ") + message.messageName +
                            " in the class with classID: " + std::to_string(k) +
                            " uses a parameter type that is different from the message's parameter type: " +
                            std::to_string(declared) + " != " + std::to_string(message.parameterClassID) + ".");
            }
            // Bits are grouped by message, one per class: with 3 classes, class 1 and message 2
            // use bit 1 + 3 * 2 = 7. HasMessageCallback computes the same index, so the two must
            // change together.
            m_Bits.set(static_cast<uint32_t>(k) + static_cast<uint32_t>(m_ClassCount) * m, handles);
        }
    }
}

// ---- Registration -----------------------------------------------------------------------------
namespace
{
std::vector<MessageForwarder>& StagingForwarders()
{
    static std::vector<MessageForwarder> staging;
    return staging;
}

// Room for every component class, and for any class that registers beyond them.
MessageForwarder& StagingForwarderFor(int classID)
{
    // -2 means not looked up yet, as -1 is the answer when there are no component classes. Taking
    // the last ID as the highest relies on the list being in ascending order.
    static int highestComponentClass = -2;
    if (highestComponentClass == -2)
    {
        std::vector<int> components;
        FindAllDerivedClasses(2, components, false);
        highestComponentClass = components.empty() ? -1 : components.back();
    }
    std::vector<MessageForwarder>& staging = StagingForwarders();
    // The class ID is the index, hence the extra one: a highest component of 200 gives 201
    // entries, and a later class 300 grows the list to 301.
    const size_t needed = static_cast<size_t>(std::max(highestComponentClass, classID) + 1);
    if (staging.size() < needed)
        staging.resize(needed);
    // The reference holds only until the list next grows, so callers use it at once and do not
    // keep it.
    return staging[classID];
}
}

void RegisterMessageCallback(int classID, const MessageIdentifier& message, MessageCallback handler,
                             int parameterClassID)
{
    // A message has ID -1 until InitializeMessageIdentifiers has run, so a registration made
    // before that is dropped silently.
    if (classID < 0 || message.messageID < 0)
        return;
    MessageForwarder& forwarder = StagingForwarderFor(classID);
    const size_t id = static_cast<size_t>(message.messageID);
    if (forwarder.handlers.size() <= id)
    {
        forwarder.handlers.resize(id + 1, nullptr);
        forwarder.parameterClassIDs.resize(id + 1, 0);
    }
    // Registering the same class and message again replaces the earlier handler.
    forwarder.handlers[id] = handler;
    forwarder.parameterClassIDs[id] = parameterClassID;
}

void RegisterAllMessagesHandler(int classID, MessageCallback catchAllHandler, CanHandleMessageCallback canHandleCheck)
{
    if (classID < 0)
        return;
    MessageForwarder& forwarder = StagingForwarderFor(classID);
    forwarder.catchAllHandler = catchAllHandler;
    forwarder.canHandleCheck = canHandleCheck;
}

void BuildMessageHandlerTable()
{
    std::vector<MessageForwarder>& staging = StagingForwarders();
    std::vector<int> classes;
    FindAllDerivedClasses(0, classes, false);
    // Sized by the last ID, which again relies on ascending order. An empty list still gives one
    // entry.
    const size_t classCount = classes.empty() ? 1 : static_cast<size_t>(classes.back() + 1);
    if (staging.size() < classCount)
        staging.resize(classCount);

    for (int k : classes)
    {
        // Walks from the nearest base outwards. As MergeFrom fills only gaps, the nearest
        // ancestor's handler wins. Whether a base was itself merged earlier makes no difference,
        // since what it inherited came from the same chain in the same order.
        for (int a = GetSuperClassID(k); a != 0; a = GetSuperClassID(a))
        {
            if (static_cast<size_t>(a) < staging.size())
                staging[k].MergeFrom(staging[a]);
        }
    }
    GetMessageHandler().Initialize(staging);
    // Swapping with a temporary releases the storage, which clear() need not do. It comes after
    // Initialize has taken its copy.
    std::vector<MessageForwarder>().swap(staging);
}

// ---- Sending -------------------------------------------------------------------------------------
void HandleMessage(const MessageForwarder& forwarder, Object* receiver, int messageID, MessageData& data)
{
    // A specific handler takes precedence over the catch-all, and with neither the message is
    // dropped.
    if (MessageCallback handler = forwarder.GetHandler(messageID))
        handler(receiver, messageID, data);
    else if (forwarder.catchAllHandler)
        forwarder.catchAllHandler(receiver, messageID, data);
}

void SendMessageToObject(Object& object, const MessageIdentifier& message, MessageData& data)
{
    const MessageHandler& handler = GetMessageHandler();
    const int classID = object.GetClassIDVirtual();
    // This test also checks the range of both IDs, which GetForwarder does not, so it has to come
    // first. A message still at ID -1 is simply not delivered.
    if (handler.HasMessageCallback(classID, message.messageID))
        HandleMessage(handler.GetForwarder(classID), &object, message.messageID, data);
}
