#pragma once
// The shell's notification centre: observers by name, told synchronously in
// the order they were added when a notification is posted on the main thread.

#include <functional>
#include <string>

using NotificationObserver = std::function<void(const std::string& name, const void* object)>;

// A handle for RemoveNotificationObserver; never 0.
int AddNotificationObserver(const std::string& name, NotificationObserver observer);
void RemoveNotificationObserver(int handle);
void PostNotification(const std::string& name, const void* object);
