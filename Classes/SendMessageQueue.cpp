/*
 * Moves script calls from native code to game objects in the scene. Entries wait as plain C++
 * values in a vector guarded by a mutex; ProcessSendMessageQueue takes the whole batch, finds each
 * object by name through a SendMessageTarget and hands over the method name and argument. The
 * scene's target converts the argument to managed objects with ConvertSendMessageValue and a
 * builder just before the call, so the queue itself holds no managed handles.
 */
#include "Classes/SendMessageQueue.h"

#include <utility>

#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Utilities/LogAssert.h"

// Sections: conversion; the queue; delivery; the scene's target.

// ---- Conversion ---------------------------------------------------------------------------------------
namespace
{
// Recursive: an array adds one level for its elements, counted from 1 at the outermost value. An
// array at depth 10 is still built, but its elements are at depth 11 and become null.
void* Convert(const SendMessageValue& value, SendMessageValueBuilder& builder, int depth)
{
    if (depth > kMaxSendMessageDepth)
        return nullptr;
    switch (value.type)
    {
    case SendMessageValue::kInteger:
        return builder.Integer(value.integer);
    case SendMessageValue::kFloat:
        return builder.Float(value.number);
    case SendMessageValue::kString:
        return builder.String(value.text);
    case SendMessageValue::kArray:
    {
        // The array is made at full length and filled by index, so an element that converts to
        // null keeps its slot: an integer 5 followed by a kNone gives two elements, 5 and null.
        void* array = builder.ObjectArray(static_cast<int>(value.elements.size()));
        for (size_t i = 0; i < value.elements.size(); ++i)
            builder.SetElement(array, static_cast<int>(i), Convert(value.elements[i], builder, depth + 1));
        return array;
    }
    default:
        return nullptr;
    }
}
} // namespace

void* ConvertSendMessageValue(const SendMessageValue& value, SendMessageValueBuilder& builder)
{
    return Convert(value, builder, 1);
}

// ---- The queue ----------------------------------------------------------------------------------------
void SendMessageQueue::Push(SendMessageEntry entry)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // The caller's strings and nested elements are moved rather than copied, which keeps the time
    // under the lock short.
    m_Entries.push_back(std::move(entry));
}

std::vector<SendMessageEntry> SendMessageQueue::TakeAll()
{
    std::vector<SendMessageEntry> taken;
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Swapping with an empty vector hands over all entries without copying them and leaves the
    // member empty in one step, so a concurrent Push lands either in this batch or in the next.
    taken.swap(m_Entries);
    return taken;
}

size_t SendMessageQueue::GetCount()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Entries.size();
}

SendMessageQueue& GetSendMessageQueue()
{
    // A function-local static is constructed once even when several threads make the first call
    // together.
    static SendMessageQueue queue;
    return queue;
}

// ---- Delivery -------------------------------------------------------------------------------------------
// The entries are taken out under the lock and delivered without it: a
// script that queues a message during delivery would otherwise wait on the
// lock forever, or have its message destroyed with the delivered ones.
void ProcessSendMessageQueue(SendMessageQueue& queue, SendMessageTarget& target)
{
    // The count may be out of date once its lock is released; an entry pushed after this check
    // stays queued for a later call.
    if (queue.GetCount() == 0)
        return;
    const std::vector<SendMessageEntry> entries = queue.TakeAll();
    for (const SendMessageEntry& entry : entries)
    {
        // The name is looked up at delivery, separately for each entry, so a script run by an
        // earlier message can change what a later one finds.
        void* object = target.FindObject(entry.objectName);
        if (object == nullptr)
        {
            PrintfConsole("SendMessage: object %s not found!\n", entry.objectName.c_str());
            continue;
        }
        if (!target.Deliver(object, entry.methodName, entry.argument))
            PrintfConsole("SendMessage: object %s does not have receiver for function %s!\n",
                          entry.objectName.c_str(), entry.methodName.c_str());
    }
}

// ---- The scene's target -----------------------------------------------------------------------------------
namespace
{
class ManagedValueBuilder : public SendMessageValueBuilder
{
public:
    void* Integer(int32_t value) override
    {
        // Boxing copies the value into a new managed object, so the address of a parameter is
        // enough.
        return mono_value_box(mono_domain_get(), mono_get_int32_class(), &value);
    }
    void* Float(float value) override { return mono_value_box(mono_domain_get(), mono_get_single_class(), &value); }
    void* String(const std::string& text) override
    {
        // Passing the byte length keeps text after an embedded zero byte, which a call relying on
        // the terminator would cut off.
        return mono_string_new_len(mono_domain_get(), text.data(), static_cast<unsigned>(text.size()));
    }
    void* ObjectArray(int count) override
    {
        return mono_array_new(mono_domain_get(), mono_get_object_class(), static_cast<uintptr_t>(count));
    }
    void SetElement(void* array, int index, void* element) override
    {
        // References go in through Mono's setter, which tells the garbage collector about the
        // store; a plain pointer write would bypass that.
        mono_array_setref(static_cast<MonoArray*>(array), index, static_cast<MonoObject*>(element));
    }
};

class SceneTarget : public SendMessageTarget
{
public:
    void* FindObject(const std::string& name) override
    {
        // The lookup reads a '/' as a path of parents, which a name is not;
        // a name with one is not found.
        if (name.empty() || name.find('/') != std::string::npos)
            return nullptr;
        Transform* transform = FindActiveGameObjectWithPath(name.c_str());
        return transform != nullptr ? transform->GetGameObjectPtr() : nullptr;
    }
    bool Deliver(void* object, const std::string& method, const SendMessageValue& argument) override
    {
        // Without a managed domain no argument can be built, so the message is reported as having
        // no receiver.
        if (mono_domain_get() == nullptr)
            return false;
        ManagedValueBuilder builder;
        MonoObject* value = static_cast<MonoObject*>(ConvertSendMessageValue(argument, builder));
        return SendMessageToScripts(*static_cast<GameObject*>(object), method.c_str(), value);
    }
};
} // namespace

void ProcessShellMessages()
{
    SceneTarget target;
    ProcessSendMessageQueue(GetSendMessageQueue(), target);
}
