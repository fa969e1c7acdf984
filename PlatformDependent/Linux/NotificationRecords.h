#pragma once
// The notification records scripts would read: a remote notification's
// payload parsed into its alert, badge, sound and other entries, copies of
// local notifications, the push service's device token and the last
// registration error. The script notification service that reads them is not
// bound in this system; the records wait in their queues
// (NotificationQueues.h) and the token and error live for the process.
//
// Sections: records; making records; the token and the error.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "PlatformDependent/Linux/NotificationServiceKit.h"

// ---- Records ---------------------------------------------------------------------------------------
struct RemoteNotificationRecord
{
    std::string alertBody;
    bool hasAction = true;
    std::int32_t badgeNumber = 0;
    std::string soundName;
    // The payload's entries other than "aps"; none until one exists.
    std::optional<PlatformDictionary> userInfo;
};

struct LocalNotificationRecord
{
    LocalNotification notification;
};

// ---- Making records ----------------------------------------------------------------------------------
// Every key in the payload's order: "aps" gives the alert ("alert" as text,
// or a dictionary with "body" and "show-view"), "badge" and "sound"; any
// other key goes to the user info. An entry of a kind that has no text,
// number or boolean to give (a dictionary where one is read, an "aps" that
// is no dictionary) leaves the record's value as it was.
RemoteNotificationRecord MakeRemoteNotificationRecord(const PlatformDictionary& payload);
LocalNotificationRecord MakeLocalNotificationRecord(const LocalNotification& notification);

// ---- The token and the error -------------------------------------------------------------------------
// A copy replaces the stored one.
void SetDeviceToken(const std::vector<std::uint8_t>& token);
const std::vector<std::uint8_t>& GetDeviceToken();
// The error's localized description, or "unknown error" without one (or without an error).
void SetRegistrationError(const PlatformError* error);
// Empty until a registration fails.
const std::string& GetRegistrationError();
