/*
 * Parses a push payload into a record and keeps the device token and last registration error in
 * process-wide variables. One pass over the payload hands "aps" to ReadAps, which passes its alert
 * on to ReadAlert, and copies the other entries into the user info. A field is written only when
 * its value converts, so the record's defaults stand for whatever is absent.
 */
#include "PlatformDependent/Linux/NotificationRecords.h"

namespace
{
std::vector<std::uint8_t> gDeviceToken;
std::string gRegistrationError;

void ReadAlert(const PlatformValue& alert, RemoteNotificationRecord& record)
{
    if (const PlatformDictionary* fields = alert.GetDictionary())
    {
        if (const PlatformValue* body = fields->Find("body"))
            ValueAsText(*body, record.alertBody);
        // Without "show-view" the action stays on, the record's default.
        if (const PlatformValue* showView = fields->Find("show-view"))
            ValueAsBool(*showView, record.hasAction);
        return;
    }
    ValueAsText(alert, record.alertBody);
}

void ReadAps(const PlatformDictionary& aps, RemoteNotificationRecord& record)
{
    if (const PlatformValue* alert = aps.Find("alert"))
        ReadAlert(*alert, record);
    if (const PlatformValue* badge = aps.Find("badge"))
        ValueAsInt(*badge, record.badgeNumber);
    if (const PlatformValue* sound = aps.Find("sound"))
        ValueAsText(*sound, record.soundName);
}
} // namespace

// ---- Making records ----------------------------------------------------------------------------------
RemoteNotificationRecord MakeRemoteNotificationRecord(const PlatformDictionary& payload)
{
    RemoteNotificationRecord record;
    for (const PlatformDictionary::Entry& entry : payload.GetEntries())
    {
        if (entry.key == "aps")
        {
            // An "aps" of another kind is dropped; it does not fall through to the user info.
            if (const PlatformDictionary* aps = entry.value.GetDictionary())
                ReadAps(*aps, record);
            continue;
        }
        // Created at the first other key, so a payload holding just "aps" leaves the optional
        // unset, not holding an empty dictionary.
        if (!record.userInfo)
        {
            record.userInfo.emplace();
            record.userInfo->Reserve(payload.GetCount());
        }
        record.userInfo->Set(entry.key, entry.value);
    }
    return record;
}

LocalNotificationRecord MakeLocalNotificationRecord(const LocalNotification& notification)
{
    return LocalNotificationRecord{notification};
}

// ---- The token and the error -------------------------------------------------------------------------
void SetDeviceToken(const std::vector<std::uint8_t>& token) { gDeviceToken = token; }

const std::vector<std::uint8_t>& GetDeviceToken() { return gDeviceToken; }

void SetRegistrationError(const PlatformError* error)
{
    gRegistrationError = error != nullptr && error->localizedDescription ? *error->localizedDescription
                                                                           : std::string("unknown error");
}

const std::string& GetRegistrationError() { return gRegistrationError; }
