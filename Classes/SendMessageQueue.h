#pragma once
// The native-to-script message queue: native code on any thread queues "call
// this method, with this optional argument, on the game object of this
// name"; the player loop delivers the queue once per frame on the main
// thread (its shell-messages step). A message queued while the queue is
// being delivered (by a script the delivery ran) waits for the next frame.
//
// Sections: the value; the queue; delivery.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// ---- The value ------------------------------------------------------------------------------------
struct SendMessageValue
{
    enum Type : int32_t
    {
        kNone = 0,
        kInteger = 2,
        kFloat = 3,
        kString = 4,
        kArray = 5,
    };
    int32_t type = kNone; // any other value: no argument
    int32_t integer = 0;
    float number = 0.0f;
    std::string text;
    std::vector<SendMessageValue> elements;
};

// What a value becomes on the script side; the managed runtime's in the
// player, a recording one in tests. Handles are opaque.
class SendMessageValueBuilder
{
public:
    virtual ~SendMessageValueBuilder() = default;
    virtual void* Integer(int32_t value) = 0;
    virtual void* Float(float value) = 0;
    virtual void* String(const std::string& text) = 0;
    virtual void* ObjectArray(int count) = 0;
    virtual void SetElement(void* array, int index, void* element) = 0;
};

// Converted values nest at most this deep; deeper ones are null.
enum : int { kMaxSendMessageDepth = 10 };
// Null for no argument, an unknown type or a value nested too deep.
void* ConvertSendMessageValue(const SendMessageValue& value, SendMessageValueBuilder& builder);

// ---- The queue -------------------------------------------------------------------------------------
struct SendMessageEntry
{
    std::string objectName;
    std::string methodName;
    SendMessageValue argument;
};

class SendMessageQueue
{
public:
    // Any thread.
    void Push(SendMessageEntry entry);
    // The entries queued so far, in order; the queue is left empty.
    std::vector<SendMessageEntry> TakeAll();
    size_t GetCount();

private:
    std::mutex m_Mutex;
    std::vector<SendMessageEntry> m_Entries;
};

// The process's queue, made on first use.
SendMessageQueue& GetSendMessageQueue();

// ---- Delivery ----------------------------------------------------------------------------------------
// Where the messages go: the scene's active game objects and their scripts.
class SendMessageTarget
{
public:
    virtual ~SendMessageTarget() = default;
    // The active game object of that name, or null.
    virtual void* FindObject(const std::string& name) = 0;
    // False when no script of the object has the method.
    virtual bool Deliver(void* object, const std::string& method, const SendMessageValue& argument) = 0;
};

// Delivers and then drops every entry taken from the queue, printing
// "SendMessage: object %s not found!" or "... does not have receiver for
// function %s!" for those that reach no script.
void ProcessSendMessageQueue(SendMessageQueue& queue, SendMessageTarget& target);
// The player loop's step: the process's queue to the scene's scripts.
void ProcessShellMessages();
