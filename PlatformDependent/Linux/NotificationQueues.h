#pragma once
// The queues of received notifications, local and remote, each a growable
// list of owned records (NotificationRecords.h) in the order they arrived:
// filled by the application delegate on the main thread, empty at start-up
// and cleared at exit. Their reader, the script notification service, is not
// bound in this system.

#include <vector>

#include "PlatformDependent/Linux/NotificationRecords.h"

// Each appends a record made from a copy of the platform's notification.
void QueueLocalNotification(const LocalNotification& notification);
void QueueRemoteNotification(const PlatformDictionary& payload);

const std::vector<LocalNotificationRecord>& GetLocalNotificationQueue();
const std::vector<RemoteNotificationRecord>& GetRemoteNotificationQueue();
void ClearNotificationQueues();
