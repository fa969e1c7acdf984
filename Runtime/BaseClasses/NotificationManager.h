#pragma once
// Notifications about one particular object ("OnDestroyedComponent") that
// observers anywhere in the scene register for, outside the handler table.

#include <map>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"

using NotificationCallback = void (*)(Object* target, void* userData);

class NotificationManager : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(NotificationManager, kNotificationManagerClassID, GlobalGameManager)
public:
    struct Registration
    {
        int32_t target;
        void* userData;
        NotificationCallback callback;
    };
    // Keyed by target instance ID; equal keys keep their registration order.
    using Observers = std::multimap<int32_t, Registration>;

    // Numbers the notification messages 0, 1, ... in name order.
    NotificationManager(MemoryLabel label, ObjectCreationMode mode);
    ~NotificationManager() override;

    void AddObserver(const MessageIdentifier& message, NotificationCallback callback, void* userData, Object* target);
    bool RemoveObserver(const MessageIdentifier& message, void* userData);
    // Calls every registration of target under message.
    void Post(const MessageIdentifier& message, Object* target);

    int GetMessageCount() const { return static_cast<int>(m_Observers.size()); }

private:
    Observers* ObserversFor(const MessageIdentifier& message);

    std::vector<Observers> m_Observers;
};

NotificationManager* GetNotificationManager();
void PostNotification(NotificationManager& manager, const MessageIdentifier& message, Object* target);

DECLARE_CLASS_ENTRY(NotificationManager)
