#pragma once
// NotificationServiceKit: the platform's delivery of notifications to the
// application delegate: local notifications as they fire, remote ones from
// its push service, the push service's device token and its registration
// failures, and the notifications the application was launched with.
//
// Linux has no push service and nothing fires local notifications: the
// NullNotificationServiceKit launches with none and never tells its
// listener anything. A test installs a kit that delivers.
//
// Sections: the platform's notification; the listener; the interface; the
// absent kit; the installer.

#include <cstdint>
#include <optional>
#include <vector>

#include "PlatformDependent/Linux/PlatformDictionary.h"
#include "PlatformDependent/Linux/PlatformError.h"

// ---- The platform's notification ----------------------------------------------------------------
// A local notification as the platform hands one over (the records keep copies).
struct LocalNotification
{
    double fireDate = 0.0; // seconds since 1970-01-01 UTC; 0: none
    std::string timeZone;  // empty: the fire date is absolute
    int repeatInterval = 0;
    std::string alertBody;
    std::string alertAction;
    bool hasAction = true;
    std::string alertLaunchImage;
    int applicationIconBadgeNumber = 0;
    std::string soundName;
    PlatformDictionary userInfo;
};

// ---- The listener ---------------------------------------------------------------------------------
// The application delegate's side, on the main thread.
class NotificationServiceListener
{
public:
    virtual ~NotificationServiceListener() = default;
    virtual void DidReceiveLocalNotification(const LocalNotification& notification) = 0;
    virtual void DidReceiveRemoteNotification(const PlatformDictionary& payload) = 0;
    virtual void DidRegisterForRemoteNotifications(const std::vector<std::uint8_t>& deviceToken) = 0;
    // Null: the platform gave no error object.
    virtual void DidFailToRegisterForRemoteNotifications(const PlatformError* error) = 0;
};

// The launch options' notifications.
struct NotificationLaunchOptions
{
    std::optional<LocalNotification> localNotification;
    std::optional<PlatformDictionary> remoteNotification;
};

// ---- The interface --------------------------------------------------------------------------------
class NotificationServiceKit
{
public:
    virtual ~NotificationServiceKit() = default;
    virtual NotificationLaunchOptions GetLaunchOptions() = 0;
    // The listener told from now on (null: none); the kit keeps no ownership.
    virtual void SetListener(NotificationServiceListener* listener) = 0;
};

// ---- The absent kit ---------------------------------------------------------------------------------
class NullNotificationServiceKit : public NotificationServiceKit
{
public:
    NotificationLaunchOptions GetLaunchOptions() override { return NotificationLaunchOptions(); }
    void SetListener(NotificationServiceListener*) override {}
};

// ---- The installer ----------------------------------------------------------------------------------
// The caller keeps ownership; null puts the NullNotificationServiceKit back.
void SetNotificationServiceKit(NotificationServiceKit* kit);
NotificationServiceKit& GetNotificationServiceKit();
bool IsNotificationServiceKitInstalled();
