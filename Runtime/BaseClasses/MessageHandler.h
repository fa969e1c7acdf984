#pragma once
// The class-by-message handler table: each class's handlers by message ID,
// merged with its base classes' at start-up into one bit table, so sending a
// message to a component costs one bit test when its class does not handle it.
//
// Sections: handlers and forwarders; the handler table; registration; sending.

#include <map>
#include <type_traits>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/DynamicBitset.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"

class Object;

// ---- Handlers and forwarders ----------------------------------------------------------
using MessageCallback = void (*)(Object* receiver, int messageID, MessageData& data);
using CanHandleMessageCallback = bool (*)(Object* receiver, int messageID, MessageData& data);

struct MessageForwarder
{
    std::vector<MessageCallback> handlers;
    // Parameter class each handler expects; 0 accepts any.
    std::vector<int> parameterClassIDs;
    MessageCallback catchAllHandler = nullptr;
    CanHandleMessageCallback canHandleCheck = nullptr;

    MessageCallback GetHandler(int messageID) const
    {
        return static_cast<size_t>(messageID) < handlers.size() ? handlers[messageID] : nullptr;
    }
    int GetParameterClassID(int messageID) const
    {
        return static_cast<size_t>(messageID) < parameterClassIDs.size() ? parameterClassIDs[messageID] : 0;
    }
    // Takes every handler this forwarder lacks, and the catch-all when it has none.
    void MergeFrom(const MessageForwarder& base);
};

// ---- The handler table -------------------------------------------------------------------
class MessageHandler
{
public:
    bool HasMessageCallback(int classID, int messageID) const
    {
        const unsigned c = static_cast<unsigned>(classID);
        const unsigned m = static_cast<unsigned>(messageID);
        if (c >= static_cast<unsigned>(m_ClassCount) || m >= static_cast<unsigned>(m_MessageCount))
            return false;
        return m_Bits.test(c + static_cast<unsigned>(m_ClassCount) * m);
    }
    const MessageForwarder& GetForwarder(int classID) const { return m_Forwarders[classID]; }
    // Switches one class's handling of a message off, or back on when the
    // class has a handler for it: a sender that must not reach a whole
    // class for a while flips one bit instead of visiting its objects.
    void SetMessageCallbackEnabled(int classID, int messageID, bool enabled)
    {
        const unsigned c = static_cast<unsigned>(classID);
        const unsigned m = static_cast<unsigned>(messageID);
        if (c >= static_cast<unsigned>(m_ClassCount) || m >= static_cast<unsigned>(m_MessageCount))
            return;
        m_Bits.set(c + static_cast<unsigned>(m_ClassCount) * m,
                   enabled && m_Forwarders[classID].GetHandler(messageID) != nullptr);
    }

    int GetClassCount() const { return m_ClassCount; }
    int GetMessageCount() const { return m_MessageCount; }
    // IDs outside the table give an empty record (ID -1).
    MessageIdentifier MessageIDToMessageIdentifier(int messageID) const;
    const char* GetMessageName(int messageID) const;
    int GetMessageParameterClassID(int messageID) const;
    // -1 when no handler-table message has that name.
    int MessageNameToID(const std::string& name) const;

    void SetMessages(std::vector<MessageIdentifier> messages, std::map<std::string, int> ids);
    void Initialize(std::vector<MessageForwarder>& forwarders);

private:
    dynamic_bitset m_Bits;
    std::vector<MessageForwarder> m_Forwarders;
    int m_ClassCount = 0;
    int m_MessageCount = 0;
    std::vector<MessageIdentifier> m_Messages;
    std::map<std::string, int> m_NameToID;
};

MessageHandler& GetMessageHandler();

// ---- Registration -------------------------------------------------------------------------
// Called from the classes' initialize functions, after the IDs are assigned.
void RegisterMessageCallback(int classID, const MessageIdentifier& message, MessageCallback handler,
                             int parameterClassID);
void RegisterAllMessagesHandler(int classID, MessageCallback catchAllHandler, CanHandleMessageCallback canHandleCheck);
// Merges base-class handlers into derived classes; registrations after this
// have no effect on dispatch.
void BuildMessageHandlerTable();

// Adapters from member functions to handlers, e.g.
//   RegisterMessageCallback(Renderer::kClassID, kOnTransformChanged,
//       &MessageMethod<Renderer, int, &Renderer::TransformChanged>, kIntMessageParameter);
template <class T, void (T::*Method)()>
void MessageMethodNoParameter(Object* receiver, int, MessageData&)
{
    (static_cast<T*>(receiver)->*Method)();
}

template <class T, class P, void (T::*Method)(P)>
void MessageMethod(Object* receiver, int, MessageData& data)
{
    T* target = static_cast<T*>(receiver);
    if constexpr (std::is_same<P, int>::value)
        (target->*Method)(data.GetInt());
    else if constexpr (std::is_same<P, bool>::value)
        (target->*Method)(data.GetBool());
    else if constexpr (std::is_same<P, float>::value)
        (target->*Method)(data.GetFloat());
    else if constexpr (std::is_same<P, MessageData&>::value)
        (target->*Method)(data);
    else
        (target->*Method)(static_cast<P>(data.GetObject()));
}

// ---- Sending --------------------------------------------------------------------------------
void HandleMessage(const MessageForwarder& forwarder, Object* receiver, int messageID, MessageData& data);
// Delivers to one object when its class handles the message.
void SendMessageToObject(Object& object, const MessageIdentifier& message, MessageData& data);
