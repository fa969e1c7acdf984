// Any bytes as a remote notification's payload (NotificationPayloadBytes.h:
// deep nesting, "alert" a number or a dictionary, "badge" a text, keys
// repeated) made into its record: whatever the payload does not give keeps
// its default (empty body and sound, badge 0, has-action true), an "alert"
// text is the body, and every entry but "aps" is in the user info in the
// payload's order; the text readings of any bytes never fail.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "Fuzz/PlatformDependent/Linux/NotificationPayloadBytes.h"
#include "PlatformDependent/Linux/NotificationRecords.h"

namespace
{
void Require(bool condition)
{
    if (!condition)
        std::abort();
}

void CheckDefaults(const PlatformDictionary& payload, const RemoteNotificationRecord& record)
{
    const PlatformValue* apsValue = payload.Find("aps");
    const PlatformDictionary* aps = apsValue != nullptr ? apsValue->GetDictionary() : nullptr;
    const PlatformValue* alert = aps != nullptr ? aps->Find("alert") : nullptr;
    const PlatformDictionary* alertFields = alert != nullptr ? alert->GetDictionary() : nullptr;
    if (alert == nullptr || (alertFields != nullptr && alertFields->Find("body") == nullptr))
        Require(record.alertBody.empty());
    if (alert == nullptr || alertFields == nullptr || alertFields->Find("show-view") == nullptr)
        Require(record.hasAction);
    if (alert != nullptr && alert->GetKind() == PlatformValue::kText)
        Require(record.alertBody == alert->GetText());
    const PlatformValue* badge = aps != nullptr ? aps->Find("badge") : nullptr;
    if (badge == nullptr || badge->GetKind() == PlatformValue::kDictionary)
        Require(record.badgeNumber == 0);
    else if (badge->GetKind() == PlatformValue::kNumber && std::fabs(badge->GetNumber()) < 2e9 &&
             badge->GetNumber() == std::trunc(badge->GetNumber()))
        Require(record.badgeNumber == static_cast<std::int32_t>(badge->GetNumber()));
    const PlatformValue* sound = aps != nullptr ? aps->Find("sound") : nullptr;
    if (sound == nullptr || sound->GetKind() == PlatformValue::kDictionary)
        Require(record.soundName.empty());

    const size_t others = payload.GetCount() - (apsValue != nullptr ? 1 : 0);
    Require(record.userInfo.has_value() == (others != 0));
    if (others == 0)
        return;
    Require(record.userInfo->GetCount() == others);
    size_t at = 0;
    for (const PlatformDictionary::Entry& entry : payload.GetEntries())
    {
        if (entry.key == "aps")
            continue;
        const PlatformDictionary::Entry& kept = record.userInfo->GetEntries()[at++];
        Require(kept.key == entry.key && kept.value.GetKind() == entry.value.GetKind());
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const PlatformDictionary payload = payload_bytes::ReadPayloadBytes(data, size);
    const RemoteNotificationRecord record = MakeRemoteNotificationRecord(payload);
    CheckDefaults(payload, record);

    // Every reading of the input as a text, and a number's text reads back as it.
    const std::string text(reinterpret_cast<const char*>(data), size);
    TextIntValue(text);
    TextBoolValue(text);
    if (size >= 8)
    {
        double number;
        std::memcpy(&number, data, sizeof(number));
        if (std::isfinite(number))
            Require(std::strtod(NumberText(number).c_str(), nullptr) == number);
    }
    return 0;
}
