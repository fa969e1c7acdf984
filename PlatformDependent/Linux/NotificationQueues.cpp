/*
 * Keeps two process-wide lists of received notifications, turning each one into a record as it is
 * queued and appending it. Nothing here locks them, so queueing, reading and clearing must not
 * overlap across threads.
 */
#include "PlatformDependent/Linux/NotificationQueues.h"

namespace
{
std::vector<LocalNotificationRecord> gLocalQueue;
std::vector<RemoteNotificationRecord> gRemoteQueue;
} // namespace

void QueueLocalNotification(const LocalNotification& notification)
{
    gLocalQueue.push_back(MakeLocalNotificationRecord(notification));
}

void QueueRemoteNotification(const PlatformDictionary& payload)
{
    gRemoteQueue.push_back(MakeRemoteNotificationRecord(payload));
}

// A reference to the live list: queueing or clearing may invalidate iterators held into it.
const std::vector<LocalNotificationRecord>& GetLocalNotificationQueue() { return gLocalQueue; }
const std::vector<RemoteNotificationRecord>& GetRemoteNotificationQueue() { return gRemoteQueue; }

void ClearNotificationQueues()
{
    gLocalQueue.clear();
    gRemoteQueue.clear();
    // The memory goes too: the queues are empty as at start-up.
    gLocalQueue.shrink_to_fit();
    gRemoteQueue.shrink_to_fit();
}
