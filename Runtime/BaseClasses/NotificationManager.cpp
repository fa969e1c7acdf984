/*
 * Delivers messages about one object to the callbacks registered under that message and that
 * object's instance ID. Construction numbers the registered notification messages and makes one
 * observer table for each number, so the records must be in the process-wide list before the
 * manager is created. From then on a message ID is an index into m_Observers. Adding, removing and
 * posting all reach their table through ObserversFor, and nothing here takes a lock.
 */
#include "Runtime/BaseClasses/NotificationManager.h"

IMPLEMENT_OBJECT_CLASS(NotificationManager, kConcreteClass)

NotificationManager::NotificationManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode)
{
    std::map<std::string, const MessageIdentifier*> byName = CollectMessageIdentifiers(true);
    m_Observers.resize(byName.size());
    std::map<std::string, int> ids;
    // The size is read before the insertion, so names sorted as OnA, OnB get 0 and 1, matching the
    // indices of m_Observers.
    for (auto& entry : byName)
        ids.emplace(entry.first, static_cast<int>(ids.size()));
    // Walks the full list rather than byName, so that two records sharing a name both receive the
    // same ID.
    for (MessageIdentifier* message : MessageIdentifier::GetRegisteredMessages())
    {
        if ((message->options & MessageIdentifier::kUseNotificationManager) == 0)
            continue;
        auto found = ids.find(message->messageName);
        if (found != ids.end())
            message->messageID = found->second;
    }
}

NotificationManager::~NotificationManager() {}

NotificationManager::Observers* NotificationManager::ObserversFor(const MessageIdentifier& message)
{
    if ((message.options & MessageIdentifier::kUseNotificationManager) == 0)
        return nullptr;
    // A negative ID becomes a huge unsigned value here, so the single comparison below rejects it
    // as well.
    const size_t id = static_cast<size_t>(message.messageID);
    return id < m_Observers.size() ? &m_Observers[id] : nullptr;
}

void NotificationManager::AddObserver(const MessageIdentifier& message, NotificationCallback callback,
                                      void* userData, Object* target)
{
    Observers* observers = ObserversFor(message);
    if (observers == nullptr || callback == nullptr)
        return;
    // A null target files the registration under key 0, which only a Post with a null target or an
    // instance ID of 0 looks up.
    const int32_t key = target ? target->GetInstanceID() : 0;
    // Inserting with an equal key places the entry after the existing ones.
    observers->emplace(key, Registration{key, userData, callback});
}

// Removes every registration with this userData under the message, whatever its target or
// callback, and reports whether there was one.
bool NotificationManager::RemoveObserver(const MessageIdentifier& message, void* userData)
{
    Observers* observers = ObserversFor(message);
    if (observers == nullptr)
        return false;
    bool removed = false;
    for (auto it = observers->begin(); it != observers->end();)
    {
        if (it->second.userData == userData)
        {
            // Erasing invalidates the iterator, so the loop continues from the one erase returns.
            it = observers->erase(it);
            removed = true;
        }
        else
        {
            ++it;
        }
    }
    return removed;
}

void NotificationManager::Post(const MessageIdentifier& message, Object* target)
{
    Observers* observers = ObserversFor(message);
    if (observers == nullptr)
        return;
    const int32_t key = target ? target->GetInstanceID() : 0;
    // Every observer of the target hears of it, not only the earliest: the
    // others would keep pointers to a destroyed object. Callbacks may change
    // the registrations, so the matching ones are taken first.
    auto range = observers->equal_range(key);
    if (range.first == range.second)
        return;
    std::vector<Registration> matching;
    for (auto it = range.first; it != range.second; ++it)
        matching.push_back(it->second);
    for (const Registration& registration : matching)
        registration.callback(target, registration.userData);
}

NotificationManager* GetNotificationManager()
{
    // Gives null when the slot is empty or holds an object of another class.
    return DynamicCast<NotificationManager>(GetManagerFromSlot(kNotificationManager));
}

void PostNotification(NotificationManager& manager, const MessageIdentifier& message, Object* target)
{
    manager.Post(message, target);
}
