// The notification records: a remote payload's "aps" read into the alert,
// badge and sound whatever kind each entry is, every other entry in the
// user info in the payload's order; the registration error and the device
// token replaced by each new one; the queues; and the dictionary and the
// text, integer and boolean readings the payload reader relies on.
#include <gtest/gtest.h>

#include <limits>

#include "PlatformDependent/Linux/NotificationQueues.h"
#include "PlatformDependent/Linux/NotificationRecords.h"
#include "PlatformDependent/Linux/PlatformDictionary.h"

namespace
{
using Entries = std::vector<std::pair<std::string, PlatformValue>>;

// Builds a dictionary by setting the entries one after another, so they keep the order of the
// list. A repeated key would not add a second entry; it would replace the value at the first one's
// place.
PlatformDictionary Dict(const Entries& entries)
{
    PlatformDictionary dictionary;
    for (const auto& entry : entries)
        dictionary.Set(entry.first, entry.second);
    return dictionary;
}

PlatformValue Text(const char* text) { return PlatformValue::Text(text); }
PlatformValue Number(double number) { return PlatformValue::Number(number); }
PlatformValue Boolean(bool value) { return PlatformValue::Boolean(value); }
PlatformValue Nested(const Entries& entries) { return PlatformValue::Dictionary(Dict(entries)); }

// Wraps the entries as a payload whose only key is "aps", which is why the records made from it
// carry no user info.
PlatformDictionary WithAps(const Entries& aps) { return Dict({{"aps", Nested(aps)}}); }

TEST(RemoteNotificationRecord, TheAlertBadgeAndSoundOfAps)
{
    struct Case
    {
        const char* what;
        PlatformDictionary payload;
        std::string body;
        // True unless a "show-view" entry reads as false. An entry that cannot be read as a
        // boolean, such as a dictionary, leaves it true.
        bool hasAction;
        int badge;
        std::string sound;
    };
    // Badges are held to the 32-bit signed range: 1e12 and the text "99999999999" both end at this
    // maximum, and -1e12 ends at the minimum below.
    const int kMax = std::numeric_limits<std::int32_t>::max();
    const int kMin = std::numeric_limits<std::int32_t>::min();
    // Each row changes one thing and expects defaults elsewhere: empty body, action present, badge
    // 0, no sound. Numbers used as text are formatted, so 5 gives "5", and a true boolean gives
    // "1". A fractional badge is cut toward zero, so -3.9 gives -3, and one that is not a number
    // gives 0. Text badges are read up to the first character that is not a digit, so " 12 apples"
    // gives 12. The last row lists the entries in another order to show that order does not
    // matter.
    const Case cases[] = {
        {"alert as text", WithAps({{"alert", Text("Your turn")}}), "Your turn", true, 0, ""},
        {"alert dictionary", WithAps({{"alert", Nested({{"body", Text("Hi")}, {"show-view", Boolean(false)}})}}), "Hi",
         false, 0, ""},
        {"show-view true", WithAps({{"alert", Nested({{"show-view", Boolean(true)}})}}), "", true, 0, ""},
        {"show-view a number", WithAps({{"alert", Nested({{"show-view", Number(0)}})}}), "", false, 0, ""},
        {"show-view a text", WithAps({{"alert", Nested({{"show-view", Text("NO")}})}}), "", false, 0, ""},
        {"show-view a dictionary", WithAps({{"alert", Nested({{"show-view", Nested({})}})}}), "", true, 0, ""},
        {"alert a dictionary without body", WithAps({{"alert", Nested({{"loc-key", Text("K")}})}}), "", true, 0, ""},
        {"body a number", WithAps({{"alert", Nested({{"body", Number(7)}})}}), "7", true, 0, ""},
        {"alert an integer", WithAps({{"alert", Number(5)}}), "5", true, 0, ""},
        {"alert a fraction", WithAps({{"alert", Number(0.1)}}), "0.1", true, 0, ""},
        {"alert a boolean", WithAps({{"alert", Boolean(true)}}), "1", true, 0, ""},
        {"badge", WithAps({{"badge", Number(5)}}), "", true, 5, ""},
        {"badge a fraction", WithAps({{"badge", Number(-3.9)}}), "", true, -3, ""},
        {"badge too large", WithAps({{"badge", Number(1e12)}}), "", true, kMax, ""},
        {"badge too small", WithAps({{"badge", Number(-1e12)}}), "", true, kMin, ""},
        {"badge not a number", WithAps({{"badge", Number(std::numeric_limits<double>::quiet_NaN())}}), "", true, 0, ""},
        {"badge a text", WithAps({{"badge", Text(" 12 apples")}}), "", true, 12, ""},
        {"badge a text past the range", WithAps({{"badge", Text("99999999999")}}), "", true, kMax, ""},
        {"badge a text without digits", WithAps({{"badge", Text("many")}}), "", true, 0, ""},
        {"badge a dictionary", WithAps({{"badge", Nested({{"n", Number(3)}})}}), "", true, 0, ""},
        {"sound", WithAps({{"sound", Text("chime.caf")}}), "", true, 0, "chime.caf"},
        {"sound a dictionary", WithAps({{"sound", Nested({})}}), "", true, 0, ""},
        {"aps not a dictionary", Dict({{"aps", Text("alert")}}), "", true, 0, ""},
        {"all of aps", WithAps({{"sound", Text("s")}, {"badge", Number(2)}, {"alert", Text("a")}}), "a", true, 2, "s"},
    };
    for (const Case& c : cases)
    {
        const RemoteNotificationRecord record = MakeRemoteNotificationRecord(c.payload);
        EXPECT_EQ(record.alertBody, c.body) << c.what;
        EXPECT_EQ(record.hasAction, c.hasAction) << c.what;
        EXPECT_EQ(record.badgeNumber, c.badge) << c.what;
        EXPECT_EQ(record.soundName, c.sound) << c.what;
        // The user info is an optional that stays unset, rather than an empty dictionary, when
        // nothing besides "aps" was sent.
        EXPECT_FALSE(record.userInfo.has_value()) << c.what << ": only aps, so no user info";
    }
}

TEST(RemoteNotificationRecord, WithoutApsTheDefaultsAndEveryEntryInUserInfoInOrder)
{
    // The keys are deliberately not in alphabetical order, so a container that sorted them would
    // fail the index check below.
    const PlatformDictionary payload =
        Dict({{"z", Number(1)}, {"a", Text("x")}, {"m", Nested({{"deep", Boolean(true)}})}});
    const RemoteNotificationRecord record = MakeRemoteNotificationRecord(payload);
    EXPECT_EQ(record.alertBody, "");
    EXPECT_EQ(record.badgeNumber, 0);
    EXPECT_TRUE(record.hasAction);
    EXPECT_EQ(record.soundName, "");
    // ASSERT is needed here because the lines after it dereference the optional and index its
    // entries.
    ASSERT_TRUE(record.userInfo.has_value());
    ASSERT_EQ(record.userInfo->GetCount(), 3u);
    const char* keys[] = {"z", "a", "m"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(record.userInfo->GetEntries()[i].key, keys[i]);
    EXPECT_EQ(record.userInfo->Find("a")->GetText(), "x");
    // The nested dictionary is the payload's own, not a copy.
    EXPECT_EQ(record.userInfo->Find("m")->GetDictionary(), payload.Find("m")->GetDictionary());
}

TEST(RemoteNotificationRecord, ApsAmongOtherEntriesStaysOutOfUserInfo)
{
    const RemoteNotificationRecord record =
        MakeRemoteNotificationRecord(Dict({{"id", Number(9)}, {"aps", Nested({{"alert", Text("go")}})}}));
    EXPECT_EQ(record.alertBody, "go");
    ASSERT_TRUE(record.userInfo.has_value());
    EXPECT_EQ(record.userInfo->GetCount(), 1u);
    // Find returns a null pointer for a key that is not present.
    EXPECT_EQ(record.userInfo->Find("aps"), nullptr);
}

TEST(NotificationRecords, ASecondRegistrationFailureReplacesTheFirstAndNoneIsAnUnknownError)
{
    PlatformError first;
    first.localizedDescription = "no network";
    SetRegistrationError(&first);
    EXPECT_EQ(GetRegistrationError(), "no network");
    PlatformError second;
    second.localizedDescription = "not entitled";
    SetRegistrationError(&second);
    EXPECT_EQ(GetRegistrationError(), "not entitled");
    // A null error still replaces the stored text, so the earlier "not entitled" does not linger.
    SetRegistrationError(nullptr);
    EXPECT_EQ(GetRegistrationError(), "unknown error");
    PlatformError silent;
    // A code without a description is not turned into text; the result is the same as for a null
    // error.
    silent.code = 3010;
    SetRegistrationError(&silent);
    EXPECT_EQ(GetRegistrationError(), "unknown error");
}

TEST(NotificationRecords, TheDeviceTokenIsACopyReplacedByTheNext)
{
    std::vector<std::uint8_t> token = {1, 2, 3};
    SetDeviceToken(token);
    // Changing the caller's vector after the call must not reach the stored token, which still
    // starts with 1.
    token[0] = 9;
    EXPECT_EQ(GetDeviceToken(), (std::vector<std::uint8_t>{1, 2, 3}));
    // The new token is shorter than the old one, so leftover bytes from a partial overwrite would
    // show in the comparison.
    SetDeviceToken({7});
    EXPECT_EQ(GetDeviceToken(), (std::vector<std::uint8_t>{7}));
}

TEST(NotificationQueues, RecordsInArrivalOrderUntilCleared)
{
    // The queues are reached through free functions and so are shared by the whole process;
    // clearing first keeps records queued elsewhere from changing the counts below.
    ClearNotificationQueues();
    LocalNotification local;
    local.alertBody = "wake";
    local.userInfo.Set("k", Text("v"));
    QueueLocalNotification(local);
    // The queue must hold its own copy, so this later change does not show in the queued record,
    // which still says "wake".
    local.alertBody = "changed after queueing";
    // Remote payloads are turned into records on the way in, so the queue is read through
    // alertBody and not through the dictionary. Local notifications are instead kept whole in the
    // notification member of their record.
    QueueRemoteNotification(WithAps({{"alert", Text("one")}}));
    QueueRemoteNotification(WithAps({{"alert", Text("two")}}));
    ASSERT_EQ(GetLocalNotificationQueue().size(), 1u);
    EXPECT_EQ(GetLocalNotificationQueue()[0].notification.alertBody, "wake");
    EXPECT_EQ(GetLocalNotificationQueue()[0].notification.userInfo.Find("k")->GetText(), "v");
    ASSERT_EQ(GetRemoteNotificationQueue().size(), 2u);
    EXPECT_EQ(GetRemoteNotificationQueue()[0].alertBody, "one");
    EXPECT_EQ(GetRemoteNotificationQueue()[1].alertBody, "two");
    ClearNotificationQueues();
    EXPECT_TRUE(GetLocalNotificationQueue().empty());
    EXPECT_TRUE(GetRemoteNotificationQueue().empty());
}

TEST(PlatformDictionary, ASetKeyKeepsItsPlaceAndTakesTheNewValue)
{
    PlatformDictionary dictionary = Dict({{"a", Number(1)}, {"b", Number(2)}});
    // The new value may be of another kind: a number gives way to a text while the key stays first
    // and the count stays 2.
    dictionary.Set("a", Text("again"));
    ASSERT_EQ(dictionary.GetCount(), 2u);
    EXPECT_EQ(dictionary.GetEntries()[0].key, "a");
    EXPECT_EQ(dictionary.GetEntries()[0].value.GetText(), "again");
    EXPECT_EQ(dictionary.Find("c"), nullptr);
}

TEST(PlatformDictionary, TheReadingsOfTextsAndNumbers)
{
    struct BoolCase
    {
        const char* text;
        bool value;
    };
    // The results fit one rule: skip leading spaces, one sign and any zeros, then the next
    // character decides, with Y, T or a digit from 1 to 9 in either case meaning true. For "-0009"
    // that character is 9, so true; for "0x" it is x, so false. Running out of characters also
    // gives false.
    const BoolCase bools[] = {{"YES", true}, {"yes", true}, {"true", true}, {"T", true}, {"  7", true},
                              {"-0009", true}, {"+1", true}, {"NO", false}, {"0", false}, {"000", false},
                              {"", false}, {"  ", false}, {"-", false}, {"x1", false}, {"0x", false}};
    for (const BoolCase& c : bools)
        EXPECT_EQ(TextBoolValue(c.text), c.value) << "'" << c.text << "'";

    struct IntCase
    {
        const char* text;
        std::int32_t value;
    };
    // Leading white space and one sign are accepted, then digits up to the first other character;
    // without digits the result is 0. In "- 5" the space after the sign ends the number at once.
    // Values beyond the range stop at its ends instead of wrapping. The minimum is written as a
    // subtraction because 2147483648 does not fit in an int before the minus is applied.
    const IntCase ints[] = {{"42", 42}, {"  -17x", -17}, {"+8", 8}, {"", 0}, {"abc", 0}, {"2147483647", 2147483647},
                            {"2147483648", 2147483647}, {"-2147483648", -2147483647 - 1}, {"-99999999999999999999", -2147483647 - 1},
                            {"\t\n5", 5}, {"- 5", 0}};
    for (const IntCase& c : ints)
        EXPECT_EQ(TextIntValue(c.text), c.value) << "'" << c.text << "'";

    struct NumberCase
    {
        double number;
        const char* text;
    };
    // Whole numbers carry no decimal point and fractions no trailing zeros, while 1e20 switches to
    // exponent form. One third is written with 16 digits.
    const NumberCase numbers[] = {{5, "5"}, {-12, "-12"}, {0.1, "0.1"}, {1.5, "1.5"}, {1e20, "1e+20"},
                                  {1.0 / 3.0, "0.3333333333333333"}};
    for (const NumberCase& c : numbers)
        EXPECT_EQ(NumberText(c.number), c.text) << c.number;

    // A dictionary has no reading as text, integer or boolean, so each call returns false and must
    // leave its output untouched. Callers can therefore put a default in the variable first and
    // keep it on failure. The starting values differ from the empty string, 0 and false, so a
    // reader that reset its output would be noticed.
    std::string text = "kept";
    std::int32_t integer = 4;
    bool boolean = true;
    const PlatformValue dictionary = Nested({});
    EXPECT_FALSE(ValueAsText(dictionary, text));
    EXPECT_FALSE(ValueAsInt(dictionary, integer));
    EXPECT_FALSE(ValueAsBool(dictionary, boolean));
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(integer, 4);
    EXPECT_TRUE(boolean);
}
} // namespace
