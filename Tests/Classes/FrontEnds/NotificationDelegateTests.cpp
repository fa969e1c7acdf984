// The application delegate's notification entries over a recording
// notification service: the launch's local and remote notifications and
// every later one land in their queues as records, the token and a
// registration failure in the records; the absent service Linux has
// launches with none and never tells the delegate anything.
#include <gtest/gtest.h>

#include "Classes/AppController.h"
#include "PlatformDependent/Linux/NotificationQueues.h"
#include "PlatformDependent/Linux/NotificationRecords.h"
#include "Tests/Classes/FrontEnds/RecordingPlatformKits.h"

namespace
{
// The queues, the records and the installed kit are shared by the whole process, so each test
// starts from emptied queues with its own recording kit installed and leaves both cleared again.
// The kit is a member of the fixture, which is why TearDown must uninstall it before the fixture
// goes.
class NotificationDelegate : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ClearNotificationQueues();
        SetNotificationServiceKit(&kit);
    }
    void TearDown() override
    {
        // The listener is an AppController local to the test body and already destroyed here, so
        // the kit drops its pointer before anything else.
        kit.SetListener(nullptr);
        SetNotificationServiceKit(nullptr);
        ClearNotificationQueues();
    }
    // Nests the text as aps.alert and puts level beside aps, not inside it. The first should come
    // back as the record's alertBody, the second through userInfo.
    static PlatformDictionary Payload(const char* alert)
    {
        PlatformDictionary aps;
        aps.Set("alert", PlatformValue::Text(alert));
        PlatformDictionary payload;
        payload.Set("aps", PlatformValue::Dictionary(aps));
        payload.Set("level", PlatformValue::Number(3));
        return payload;
    }
    RecordingNotificationServiceKit kit;
};

TEST_F(NotificationDelegate, TheLaunchsNotificationsAndLaterOnesFillTheQueues)
{
    LocalNotification launchLocal;
    launchLocal.alertBody = "from the launch";
    // The launch options must be filled in before ListenForNotifications, since the queues are
    // checked straight after that call.
    kit.launchOptions.localNotification = launchLocal;
    kit.launchOptions.remoteNotification = Payload("pushed at launch");
    AppController controller;
    controller.ListenForNotifications();
    ASSERT_EQ(kit.listener, &controller);
    ASSERT_EQ(GetLocalNotificationQueue().size(), 1u);
    EXPECT_EQ(GetLocalNotificationQueue()[0].notification.alertBody, "from the launch");
    ASSERT_EQ(GetRemoteNotificationQueue().size(), 1u);
    EXPECT_EQ(GetRemoteNotificationQueue()[0].alertBody, "pushed at launch");

    LocalNotification later;
    later.alertBody = "later";
    kit.listener->DidReceiveLocalNotification(later);
    kit.listener->DidReceiveRemoteNotification(Payload("pushed later"));
    // A size of two with the later entry at index 1 shows that a new notification is appended and
    // the launch's one kept.
    ASSERT_EQ(GetLocalNotificationQueue().size(), 2u);
    EXPECT_EQ(GetLocalNotificationQueue()[1].notification.alertBody, "later");
    ASSERT_EQ(GetRemoteNotificationQueue().size(), 2u);
    const RemoteNotificationRecord& record = GetRemoteNotificationQueue()[1];
    EXPECT_EQ(record.alertBody, "pushed later");
    ASSERT_TRUE(record.userInfo.has_value());
    EXPECT_EQ(record.userInfo->Find("level")->GetNumber(), 3);
}

TEST_F(NotificationDelegate, TheTokenAndARegistrationFailureReachTheRecords)
{
    AppController controller;
    controller.ListenForNotifications();
    kit.listener->DidRegisterForRemoteNotifications({0xde, 0xad});
    EXPECT_EQ(GetDeviceToken(), (std::vector<std::uint8_t>{0xde, 0xad}));
    PlatformError error;
    error.localizedDescription = "no valid entitlement";
    kit.listener->DidFailToRegisterForRemoteNotifications(&error);
    EXPECT_EQ(GetRegistrationError(), "no valid entitlement");
    // A null error must replace the earlier description with a fixed text, not leave the old one
    // standing.
    kit.listener->DidFailToRegisterForRemoteNotifications(nullptr);
    EXPECT_EQ(GetRegistrationError(), "unknown error");
}

TEST_F(NotificationDelegate, OnLinuxNothingArrives)
{
    // Undoes the kit SetUp installed. The recording kit's listener staying null then proves that
    // the controller did not reach it.
    SetNotificationServiceKit(nullptr);
    AppController controller;
    controller.ListenForNotifications();
    EXPECT_TRUE(GetLocalNotificationQueue().empty());
    EXPECT_TRUE(GetRemoteNotificationQueue().empty());
    EXPECT_EQ(kit.listener, nullptr);
}
} // namespace
