/*
 * Keeps the process-wide slot for the notification kit; installing, fetching and the installed
 * check all go through it, so they share one state.
 */
#include "PlatformDependent/Linux/NotificationServiceKit.h"

#include "Runtime/Utilities/ServiceSlot.h"

namespace
{
ServiceSlot<NotificationServiceKit, NullNotificationServiceKit> gNotificationServiceKit;
}

void SetNotificationServiceKit(NotificationServiceKit* kit) { gNotificationServiceKit.Set(kit); }
NotificationServiceKit& GetNotificationServiceKit() { return gNotificationServiceKit.Get(); }
bool IsNotificationServiceKitInstalled() { return gNotificationServiceKit.IsInstalled(); }
