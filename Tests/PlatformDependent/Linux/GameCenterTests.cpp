// The Game Center service over a recording kit, with the script side
// recorded as call lines ("ProgressCallbackWrapper(0)"): the queue's order
// and arguments, availability by system version, authentication, the
// achievement cache, friends and users with their photos, leaderboards and
// their owners, and the local kit's own thread.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "PlatformDependent/Linux/GameCenter.h"
#include "PlatformDependent/Linux/LocalGameServicesKit.h"
#include "PlatformDependent/Linux/SystemInformation.h"
#include "Tests/PlatformDependent/Linux/RecordingGameServicesKit.h"
#include "Tests/TestSupport/LogCapture.h"

namespace
{
// Every call the service makes into scripts, in order.
class RecordingScripts : public GameCenterScripts
{
public:
    // Entry i of threads is the thread that made call i, so a test that clears one must clear the
    // other. The tests read both without the lock, which is why the kit's thread has to be idle
    // first.
    std::vector<std::string> calls;
    std::vector<std::thread::id> threads;
    // Kept apart from the calls, so a release does not show up in the expected call lists and has
    // to be checked here.
    std::vector<std::uintptr_t> released;
    int images = 0;

    void CallStatic(const char* method, int value) override
    {
        // The no-argument marker is written as empty brackets, so a test can tell a call without
        // an argument from one that passes 0.
        Add(std::string(method) + (value == kNoArgument ? "()" : "(" + std::to_string(value) + ")"));
    }
    void SetPlayer(const char* method, const GameServicesPlayer& player, int image, int index) override
    {
        // An image of 0 in this line means that the player was set before any image existed for
        // it.
        Add(std::string(method) + "(" + player.playerID + " image " + std::to_string(image) + ", " + std::to_string(index) + ")");
    }
    void SetImage(const char* method, int image, int index) override
    {
        Add(std::string(method) + "(image " + std::to_string(image) + ", " + std::to_string(index) + ")");
    }
    void SetAchievementDescription(const GameServicesAchievementDescription& description, int index) override
    {
        Add("SetAchievementDescription(" + description.identifier + ", " + std::to_string(index) + ")");
    }
    void DeliverAchievements(const std::vector<GameServicesAchievement>& achievements) override
    {
        Add("AchievementCallbackWrapper(" + std::to_string(achievements.size()) + " achievements)");
    }
    void DeliverScores(const std::vector<GameServicesScore>& scores) override
    {
        Add("ScoreLoaderCallbackWrapper(" + std::to_string(scores.size()) + " scores)");
    }
    void SetOwnerScores(std::uintptr_t owner, const std::vector<GameServicesScore>& scores) override
    {
        // The owner's number goes into the line, so a result delivered to the wrong owner fails
        // the comparison.
        Add("owner " + std::to_string(owner) + " SetScores(" + std::to_string(scores.size()) + " scores)");
    }
    void SetOwnerLocalScore(std::uintptr_t owner, const GameServicesScore& score) override
    {
        Add("owner " + std::to_string(owner) + " SetLocalScore(" + std::to_string(score.value) + ")");
    }
    void SetOwnerMaxRange(std::uintptr_t owner, std::uint32_t maxRange) override
    {
        Add("owner " + std::to_string(owner) + " SetMaxRange(" + std::to_string(maxRange) + ")");
    }
    void SetOwnerTitle(std::uintptr_t owner, const std::string& title) override
    {
        Add("owner " + std::to_string(owner) + " SetTitle(" + title + ")");
    }
    void ReleaseOwner(std::uintptr_t owner) override { released.push_back(owner); }
    int MakePlaceholderImage() override
    {
        RecordImageThread();
        // Placeholders count from 101 and real images from 201, but both share one counter. A
        // number thus tells the kind and the order: a real image made after one placeholder would
        // be 202.
        return 100 + ++images;
    }
    int MakeImage(const GameServicesImage&) override
    {
        RecordImageThread();
        return 200 + ++images;
    }
    // The threads textures were made on: engine objects are made on the main thread only.
    std::vector<std::thread::id> imageThreads;

private:
    void RecordImageThread()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        imageThreads.push_back(std::this_thread::get_id());
    }
    void Add(const std::string& call)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        calls.push_back(call);
        threads.push_back(std::this_thread::get_id());
    }
    // Not recursive: each helper that takes it only appends to the lists and calls nothing that
    // would lock again.
    std::mutex m_Mutex;
};

// The service prints on the console (its messages are not log entries).
bool Printed(const LogCapture& log, const std::string& text)
{
    return log.Console().find(text) != std::string::npos;
}

// Replaces the overrides as a whole and stays in force after the call, so whoever sets a version
// has to set it back when the test ends.
void UseSystemVersion(const char* version)
{
    SystemInformationOverrides overrides;
    overrides.systemVersion = version;
    SetSystemInformationOverrides(overrides);
}

// One service over a recording kit and recorded scripts, on a system version.
struct Rig
{
    explicit Rig(const char* version = "6.0", bool authenticated = true)
    {
        // The version and the sign-in state are set before the service is made, so that its
        // constructor already finds them in place.
        UseSystemVersion(version);
        kit.authenticated = authenticated;
        service.reset(new GameCenter(kit, scripts));
    }
    ~Rig() { UseSystemVersion(""); }

    // The calls that the queue delivers, one per frame, until it is empty.
    std::vector<std::string> DrainFrames()
    {
        // Remembers where the list stood, so that the result holds the queued calls and leaves out
        // those the service had already made directly. Tests rely on this to tell an immediate
        // answer from a queued one.
        const size_t before = scripts.calls.size();
        // ProcessCallbacks returns true for each frame that delivered something. A script that
        // kept queueing would keep this loop running.
        while (service->ProcessCallbacks())
        {
        }
        return std::vector<std::string>(scripts.calls.begin() + static_cast<long>(before), scripts.calls.end());
    }

    // The service works on the kit and the scripts it was given. It is declared after them and is
    // therefore destroyed before them.
    RecordingGameServicesKit kit;
    RecordingScripts scripts;
    std::unique_ptr<GameCenter> service;
};

using Calls = std::vector<std::string>;

// ---- The callback queue ------------------------------------------------------------------------
TEST(GameCenterQueue, DeliversOneEntryAFrameOldestFirst)
{
    Rig rig;
    // All ten entries are waiting before the first frame, so a drain that emptied the queue in one
    // go would fail the count after frame 0.
    for (int i = 0; i < 10; ++i)
        rig.service->GetQueue().QueueWithValue("ScoreCallbackWrapper", i);
    for (int frame = 0; frame < 10; ++frame)
    {
        ASSERT_TRUE(rig.service->ProcessCallbacks());
        ASSERT_EQ(rig.scripts.calls.size(), static_cast<size_t>(frame + 1));
        EXPECT_EQ(rig.scripts.calls.back(), "ScoreCallbackWrapper(" + std::to_string(frame) + ")");
    }
    // The eleventh frame finds nothing, and the false returned here is what ends the loop in
    // DrainFrames.
    EXPECT_FALSE(rig.service->ProcessCallbacks());
    EXPECT_EQ(rig.scripts.calls.size(), 10u);
}

TEST(GameCenterQueue, MinusOneThousandCallsWithoutArgumentAndEveryOtherValueIsPassed)
{
    Rig rig;
    // The neighbours -999 and -1001 are included because -1000 alone is the marker; a test for any
    // negative or any very small number would swallow them.
    const struct
    {
        int value;
        const char* call;
    } cases[] = {{-1000, "M()"}, {0, "M(0)"}, {-999, "M(-999)"}, {-1001, "M(-1001)"}, {1, "M(1)"}};
    for (const auto& c : cases)
        rig.service->GetQueue().QueueWithValue("M", c.value);
    // An entry without a method name is dropped when it is queued: seven entries go in, six calls
    // come out.
    rig.service->GetQueue().QueueWithValue(nullptr, 5);
    rig.service->GetQueue().Queue("N");
    EXPECT_EQ(rig.DrainFrames(), (Calls{"M()", "M(0)", "M(-999)", "M(-1001)", "M(1)", "N()"}));
}

// A script run by the drain queues again: the mutex is recursive and the
// new entry waits for the next frame.
TEST(GameCenterQueue, AScriptRunFromTheDrainMayQueueAgain)
{
    struct Requeueing : RecordingScripts
    {
        GameCenterCallbackQueue* queue = nullptr;
        void CallStatic(const char* method, int value) override
        {
            RecordingScripts::CallStatic(method, value);
            // Only the value 1 queues again, so the chain ends with A(2).
            if (value == 1)
                queue->QueueWithValue(method, 2);
        }
    } scripts;
    RecordingGameServicesKit kit;
    GameCenter service(kit, scripts);
    // The queue belongs to the service, so the pointer can be set only once the service exists,
    // and must be set before the first drain.
    scripts.queue = &service.GetQueue();
    service.GetQueue().QueueWithValue("A", 1);
    EXPECT_TRUE(service.ProcessCallbacks());
    EXPECT_EQ(scripts.calls, (Calls{"A(1)"}));
    // The entry made during the drain is still waiting. Had the drain looped until the queue was
    // empty, A(2) would have come in the same frame.
    EXPECT_EQ(service.GetQueue().GetCount(), 1);
    EXPECT_TRUE(service.ProcessCallbacks());
    EXPECT_EQ(scripts.calls, (Calls{"A(1)", "A(2)"}));
}

// ---- Availability and authentication -----------------------------------------------------------
TEST(GameCenterAuthentication, FollowsTheKitAndTheSystemVersion)
{
    // The service needs both the kit's player class and a version of at least 4.1. From 5.0 on, a
    // sign-in also loads the player's photo, and the photo's failure does not spoil the sign-in
    // itself.
    const struct
    {
        const char* version;
        bool hasClass;
        bool available;
        Calls direct;   // answered at once
        Calls queued;   // after the kit's handlers
        const char* printed;
        int photoLoads;
    } cases[] = {
        {"6.0", false, false, {"AuthenticateCallbackWrapper(0)"}, {}, "Warning, GameCenter is not supported on this device\n", 0},
        {"4.0", true, false, {"AuthenticateCallbackWrapper(0)"}, {}, "Warning, GameCenter is not supported on this device\n", 0},
        {"4.1", true, true, {}, {"AuthenticateCallbackWrapper(1)"}, "User authenticated\n", 0},
        {"4.3", true, true, {}, {"AuthenticateCallbackWrapper(1)"}, "User authenticated\n", 0},
        {"5.0", true, true, {}, {"AuthenticateCallbackWrapper(1)"},
         "User authenticated (>iOS5)\nFailed to download image: refused by the test\n"
         "The user probably does not have a profile photo set up\n", 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.version);
        LogCapture log;
        Rig rig(c.version, false);
        rig.kit.hasLocalPlayerClass = c.hasClass;
        // The rig made its service before the class flag was set, so a new one is made that starts
        // out with the flag in place.
        rig.service.reset(new GameCenter(rig.kit, rig.scripts));
        EXPECT_EQ(rig.service->IsAvailable(), c.available);
        rig.service->AuthenticateLocalPlayer();
        // Compared before the kit's handlers run. An unavailable service answers at this point, an
        // available one is still silent.
        EXPECT_EQ(rig.scripts.calls, c.direct);
        rig.kit.RunPending();
        EXPECT_EQ(rig.DrainFrames(), c.queued);
        EXPECT_NE(log.Console().find(c.printed), std::string::npos) << log.Console();
        int photos = 0;
        // Searching backwards from position 0 matches only at the start, so this counts the
        // requests that begin with the photo load's name.
        for (const std::string& request : rig.kit.requests)
            photos += request.rfind("LoadPlayerPhoto", 0) == 0 ? 1 : 0;
        EXPECT_EQ(photos, c.photoLoads);
        // The sign-in succeeds in each available case, so the two flags agree here.
        EXPECT_EQ(rig.service->IsLocalPlayerAuthenticated(), c.available);
    }
}

TEST(GameCenterAuthentication, AFailedSignInAndAnAlreadySignedInPlayer)
{
    {
        LogCapture log;
        Rig rig("6.0", false);
        // The refusal comes from the kit's handler, so the answer goes through the queue, unlike
        // the immediate one for an unavailable service.
        rig.kit.authenticationSucceeds = false;
        rig.service->AuthenticateLocalPlayer();
        rig.kit.RunPending();
        EXPECT_EQ(rig.DrainFrames(), (Calls{"AuthenticateCallbackWrapper(0)"}));
        EXPECT_TRUE(Printed(log, "Failed to authenticate local user refused by the test\n"));
    }
    // A player who is already signed in gets the answer directly, and the kit is not asked at all,
    // not even for a photo.
    Rig rig("6.0", true);
    rig.service->AuthenticateLocalPlayer();
    EXPECT_EQ(rig.scripts.calls, (Calls{"AuthenticateCallbackWrapper(1)"}));
    EXPECT_EQ(rig.kit.requests, (Calls{}));
}

TEST(GameCenterAuthentication, TheImageIsANewPlaceholderUntilSignedInThenTheCachedOne)
{
    Rig rig("6.0", false);
    // Before the sign-in nothing is cached, so each call makes a new placeholder and the two
    // numbers differ.
    const int first = rig.service->GetLocalPlayerImage();
    const int second = rig.service->GetLocalPlayerImage();
    EXPECT_NE(first, 0);
    EXPECT_NE(first, second);
    rig.service->AuthenticateLocalPlayer();
    rig.kit.RunPending();
    // By now the sign-in and the photo request have been handled, and repeated calls return the
    // same image instead of making more.
    const int signedIn = rig.service->GetLocalPlayerImage();
    EXPECT_EQ(rig.service->GetLocalPlayerImage(), signedIn);
    EXPECT_NE(signedIn, second);
}

TEST(GameCenterAuthentication, AnUnavailableServiceAnswersNoAndEmpty)
{
    // The kit says that the player is signed in. The service must still answer no, because the
    // version is too old for it to be available.
    Rig rig("3.1", true);
    EXPECT_FALSE(rig.service->IsLocalPlayerAuthenticated());
    EXPECT_EQ(rig.service->GetLocalPlayerAlias(), "");
    EXPECT_EQ(rig.service->GetLocalPlayerID(), "");
    EXPECT_FALSE(rig.service->IsLocalPlayerUnderage());
}

// ---- Achievements ------------------------------------------------------------------------------
GameServicesAchievement Cached(const char* id, double percent)
{
    GameServicesAchievement achievement;
    achievement.identifier = id;
    achievement.percentComplete = percent;
    return achievement;
}

TEST(GameCenterAchievements, AProgressAtOrBelowTheCachedOneIsNotReported)
{
    const struct
    {
        double cached;
        double reported;
        bool sent;
    } cases[] = {{60, 50, false}, {60, 60, false}, {60, 70, true}, {100, 120, false}, {99.5, 100, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.cached) + " then " + std::to_string(c.reported));
        LogCapture log;
        Rig rig;
        rig.kit.achievements = {Cached("a", c.cached)};
        // The load fills the cache and its handler must run before the report; otherwise the
        // report would first have to fill the cache itself.
        rig.service->LoadAchievements();
        rig.kit.RunPending();
        rig.scripts.calls.clear();
        rig.service->ReportAchievementProgress("a", c.reported);
        rig.kit.RunPending();
        EXPECT_EQ(rig.kit.achievementReports, c.sent ? 1 : 0);
        // A report that was held back still gets an answer, with 0, so the script is not left
        // waiting.
        EXPECT_EQ(rig.DrainFrames(), (Calls{c.sent ? "ProgressCallbackWrapper(1)" : "ProgressCallbackWrapper(0)"}));
        EXPECT_EQ(Printed(log, "Already reported a\n"), !c.sent);
        // The cache holds what was reported: the same report again is not sent.
        if (c.sent)
        {
            rig.service->ReportAchievementProgress("a", c.reported);
            EXPECT_EQ(rig.kit.achievementReports, 1);
        }
    }
}

TEST(GameCenterAchievements, WithoutACacheItIsPopulatedFirstAndAFailedPopulationAnswersNothing)
{
    {
        LogCapture log;
        Rig rig;
        rig.kit.achievements = {Cached("a", 10)};
        rig.service->SetShowDefaultAchievementBanner(true);
        // Nothing is cached yet, so the service loads the achievements first and sends the report
        // from that load's handler. The request list below shows this order, and a single
        // RunPending carries both steps through.
        rig.service->ReportAchievementProgress("b", 30);
        rig.kit.RunPending();
        EXPECT_EQ(rig.kit.requests, (Calls{"LoadAchievements", "ReportAchievement b 30 banner"}));
        EXPECT_TRUE(Printed(log, "Adding to cache a - 10.000000\n"));
        EXPECT_TRUE(Printed(log, "Looking for b, cache count is 1\n"));
        EXPECT_TRUE(Printed(log, "Reporting achievement b, with 30.000000\n"));
        EXPECT_EQ(rig.DrainFrames(), (Calls{"ProgressCallbackWrapper(1)"}));
    }
    {
        // Before 5.0 there is no completion banner.
        Rig rig("4.3");
        rig.service->SetShowDefaultAchievementBanner(true);
        rig.service->ReportAchievementProgress("b", 30);
        rig.kit.RunPending();
        EXPECT_EQ(rig.kit.requests.back(), "ReportAchievement b 30");
    }
    LogCapture log;
    Rig rig;
    // When the cache cannot be filled the report is given up: the message is printed, no callback
    // is queued and nothing is sent. This differs from a held-back report, which answers 0.
    rig.kit.achievementsFail = true;
    rig.service->ReportAchievementProgress("b", 30);
    rig.kit.RunPending();
    EXPECT_TRUE(Printed(log, "Failed to populate achievement cache\n"));
    EXPECT_EQ(rig.DrainFrames(), Calls{});
    EXPECT_EQ(rig.kit.achievementReports, 0);
}

TEST(GameCenterAchievements, LoadsDeliverTheirArrayAtOnceAndFailuresAnEmptyOne)
{
    Rig rig;
    rig.kit.achievements = {Cached("a", 10), Cached("b", 100)};
    rig.service->LoadAchievements();
    rig.kit.RunPending();
    // The array arrives from inside the kit's handler, before any frame is processed, because the
    // queue carries just a method name and a number. The empty drain at the end confirms that no
    // notice follows.
    EXPECT_EQ(rig.scripts.calls, (Calls{"AchievementCallbackWrapper(2 achievements)"}));
    rig.kit.achievementsFail = true;
    rig.service->LoadAchievements();
    rig.kit.RunPending();
    EXPECT_EQ(rig.scripts.calls.back(), "AchievementCallbackWrapper(0 achievements)");
    EXPECT_EQ(rig.DrainFrames(), Calls{});
}

TEST(GameCenterAchievements, DescriptionsThenTheirImagesThenTheTrigger)
{
    Rig rig;
    GameServicesAchievementDescription one, two;
    one.identifier = "one";
    two.identifier = "two";
    rig.kit.descriptions = {one, two};
    rig.service->LoadAchievementDescriptions();
    rig.kit.RunPending();
    // The clear comes first and carries the count, then the entries are set by index, and the
    // images follow by the same index. The trigger goes through the queue, so a script hears of
    // the load only after all its data is in place.
    EXPECT_EQ(rig.scripts.calls, (Calls{"ClearAchievementDescriptions(2)", "SetAchievementDescription(one, 0)",
                                        "SetAchievementDescription(two, 1)", "SetAchievementDescriptionImage(image 201, 0)",
                                        "SetAchievementDescriptionImage(image 202, 1)"}));
    EXPECT_EQ(rig.DrainFrames(), (Calls{"TriggerAchievementDescriptionCallback()"}));

    LogCapture log;
    // An empty list is a success: the old descriptions are cleared with a count of 0 and the
    // trigger still comes.
    rig.kit.descriptions.clear();
    rig.service->LoadAchievementDescriptions();
    rig.kit.RunPending();
    EXPECT_EQ(rig.scripts.calls.back(), "ClearAchievementDescriptions(0)");
    EXPECT_TRUE(Printed(log, "Achievement description loading was successful but none were returned\n"));
    EXPECT_EQ(rig.DrainFrames(), (Calls{"TriggerAchievementDescriptionCallback()"}));
}

// ---- Friends and users -------------------------------------------------------------------------
TEST(GameCenterFriends, ZeroFriendsOnFiveStillTriggerAndUnauthenticatedIsRefusedAtOnce)
{
    {
        // No friends means no photos, so the trigger cannot depend on a last photo arriving.
        Rig rig("5.0");
        rig.service->LoadFriends();
        rig.kit.RunPending();
        EXPECT_EQ(rig.scripts.calls, (Calls{"ClearFriends(0)"}));
        EXPECT_EQ(rig.DrainFrames(), (Calls{"TriggerFriendsCallbackWrapper(1)"}));
    }
    LogCapture log;
    Rig rig("6.0", false);
    // Refused before the kit is asked, and through a different method than the trigger that ends a
    // load.
    rig.service->LoadFriends();
    EXPECT_TRUE(Printed(log, "Must authenticate first\n"));
    EXPECT_EQ(rig.scripts.calls, (Calls{"FriendsCallbackWrapper(0)"}));
    EXPECT_EQ(rig.kit.requests, Calls{});
}

TEST(GameCenterFriends, PlayersGetPlaceholdersBeforeFiveAndTheirPhotosFromFive)
{
    {
        Rig rig("4.3");
        // Below 5.0 each player is set together with a placeholder, 101 and 102, so the load is
        // complete without asking for photos.
        rig.kit.friendIDs = {"f1", "f2"};
        rig.kit.players = {{"One", "f1", true}, {"Two", "f2", true}};
        rig.service->LoadFriends();
        rig.kit.RunPending();
        EXPECT_EQ(rig.scripts.calls, (Calls{"ClearFriends(2)", "SetFriends(f1 image 101, 0)", "SetFriends(f2 image 102, 1)"}));
        EXPECT_EQ(rig.DrainFrames(), (Calls{"TriggerFriendsCallbackWrapper(1)"}));
    }
    Rig rig("6.0");
    rig.kit.players = {{"One", "u1", false}};
    rig.kit.photoFails = false;
    // The second identifier matches no player. The list is cleared to 1, the number of players
    // returned and not the number asked for.
    const std::vector<std::string> ids = {"u1", "nobody"};
    rig.service->LoadUsers(&ids);
    rig.kit.RunPending();
    // From 5.0 on the player is set at once with image 0, and the photo follows by index when it
    // has loaded.
    EXPECT_EQ(rig.scripts.calls, (Calls{"ClearUsers(1)", "SetUser(u1 image 0, 0)", "SetUserImage(image 201, 0)"}));
    EXPECT_EQ(rig.DrainFrames(), (Calls{"TriggerUsersCallbackWrapper()"}));
}

TEST(GameCenterFriends, AFailedOrAbsentListTriggersWithNothingSet)
{
    LogCapture log;
    Rig rig;
    // When the list fails, no clear is sent, so the earlier users stay as they are, and the script
    // still gets its trigger.
    rig.kit.playersFail = true;
    const std::vector<std::string> ids = {"u1"};
    rig.service->LoadUsers(&ids);
    rig.kit.RunPending();
    EXPECT_TRUE(Printed(log, "Error while loading user list\n"));
    // Without a list the service queues the trigger by itself; no pending handler has to run for
    // it.
    rig.service->LoadUsers(nullptr);
    EXPECT_EQ(rig.scripts.calls, Calls{});
    EXPECT_EQ(rig.DrainFrames(), (Calls{"TriggerUsersCallbackWrapper()", "TriggerUsersCallbackWrapper()"}));
}

// Two loads whose photos arrive interleaved: each triggers after its own
// last photo (one shared counter would reach neither count, or the wrong one).
TEST(GameCenterFriends, EachLoadCountsItsOwnPhotos)
{
    Rig rig("6.0");
    rig.kit.players = {{"One", "u1", false}, {"Two", "u2", false}, {"Three", "u3", false}};
    rig.kit.friendIDs = {"u3"};
    const std::vector<std::string> two = {"u1", "u2"};
    rig.service->LoadUsers(&two);
    rig.service->LoadFriends();
    // Indices are positions among the pending handlers; a handler that asks for more appends to
    // the end. The users' list, then the friends' identifiers go first, which leaves photo u1,
    // photo u2 and the friends' list. Running index 2 replaces that list with photo u3.
    rig.kit.RunPendingAt(0); // the users' list: two photo loads held
    rig.kit.RunPendingAt(0); // the friends' identifiers
    rig.kit.RunPendingAt(2); // the friends' list: one photo load held
    ASSERT_EQ(rig.kit.PendingCount(), 3u);
    // The kit refuses photos unless told otherwise, so these loads fail. A failed photo counts as
    // arrived, or the trigger would not come.
    rig.kit.RunPendingAt(0); // the first user's photo
    rig.kit.RunPendingAt(1); // the friend's photo
    // The friends' single photo completes their load while one user photo is still held, so only
    // the friends' trigger may appear.
    EXPECT_EQ(rig.DrainFrames(), (Calls{"TriggerFriendsCallbackWrapper(1)"}));
    rig.kit.RunPendingAt(0); // the second user's photo
    EXPECT_EQ(rig.DrainFrames(), (Calls{"TriggerUsersCallbackWrapper()"}));
}

// ---- Scores and leaderboards -------------------------------------------------------------------
GameServicesScore MakeScore(std::int64_t value, int rank)
{
    GameServicesScore score;
    score.category = "board";
    score.value = value;
    score.rank = rank;
    // The identifier follows from the rank, so rank 2 belongs to player "p2".
    score.playerID = "p" + std::to_string(rank);
    return score;
}

TEST(GameCenterScores, ReportsAnswerThroughTheQueue)
{
    Rig rig;
    // A negative score is passed on unchanged, as the request line below shows.
    rig.service->ReportScore(-5, "board");
    rig.kit.reportFails = false;
    rig.kit.RunPending();
    rig.kit.reportFails = true;
    rig.service->ReportScore(7, "board");
    rig.kit.RunPending();
    EXPECT_EQ(rig.kit.requests, (Calls{"ReportScore board -5", "ReportScore board 7"}));
    EXPECT_EQ(rig.DrainFrames(), (Calls{"ScoreCallbackWrapper(1)", "ScoreCallbackWrapper(0)"}));
    // The kit is still set to refuse reports, but the reset answers 1: the flag concerns reports
    // and not the reset.
    rig.service->ResetAllAchievements();
    rig.kit.RunPending();
    EXPECT_EQ(rig.DrainFrames(), (Calls{"TriggerResetAchievementCallback(1)"}));
}

TEST(GameCenterScores, AnOwnedLoadFillsItsOwnerThenQueuesAndAnErrorOnlyQueuesFailure)
{
    LogCapture log;
    Rig rig;
    rig.kit.leaderboardResult.scores = {MakeScore(30, 1), MakeScore(20, 2)};
    rig.kit.leaderboardResult.hasLocalPlayerScore = true;
    rig.kit.leaderboardResult.localPlayerScore = MakeScore(20, 2);
    rig.kit.leaderboardResult.maxRange = 9;
    rig.kit.leaderboardResult.title = "Best";
    GcLeaderboardRecord* record = rig.service->CreateLeaderboardRecord(7, nullptr);
    // The numbers after the category are the first rank, the count, the player scope and the time
    // scope. They all differ, so a swapped pair would show in the checks on the recorded query.
    rig.service->SetLeaderboardQuery(*record, "board", 3, 4, 1, 0);
    // The record counts as loading from the query until the kit's handler has run.
    EXPECT_TRUE(rig.service->IsLeaderboardLoading(*record));
    rig.kit.RunPending();
    EXPECT_FALSE(rig.service->IsLeaderboardLoading(*record));
    ASSERT_EQ(rig.kit.queries.size(), 1u);
    EXPECT_EQ(rig.kit.queries[0].from, 3);
    EXPECT_EQ(rig.kit.queries[0].count, 4);
    EXPECT_EQ(rig.kit.queries[0].playerScope, 1);
    EXPECT_EQ(rig.kit.queries[0].timeScope, 0);
    // The owner is filled directly from the handler and the notice is queued, so by the time the
    // script is called its leaderboard holds the data.
    EXPECT_EQ(rig.scripts.calls, (Calls{"owner 7 SetScores(2 scores)", "owner 7 SetLocalScore(20)", "owner 7 SetMaxRange(9)",
                                        "owner 7 SetTitle(Best)"}));
    EXPECT_EQ(rig.DrainFrames(), (Calls{"LeaderboardCallbackWrapper(1)"}));

    rig.scripts.calls.clear();
    // A player without a score on the board is no error: a message is printed and the load still
    // reports 1.
    rig.kit.leaderboardResult.hasLocalPlayerScore = false;
    rig.service->SetLeaderboardQuery(*record, "board", 1, 1, 0, 2);
    rig.kit.RunPending();
    EXPECT_TRUE(Printed(log, "No local player score found\n"));
    EXPECT_EQ(rig.DrainFrames(), (Calls{"LeaderboardCallbackWrapper(1)"}));

    rig.scripts.calls.clear();
    // On an error the owner is not touched and keeps what the last load gave it; the script learns
    // of it from the 0.
    rig.kit.leaderboardFails = true;
    rig.service->SetLeaderboardQuery(*record, "board", 1, 1, 0, 2);
    rig.kit.RunPending();
    EXPECT_EQ(rig.scripts.calls, Calls{});
    EXPECT_EQ(rig.DrainFrames(), (Calls{"LeaderboardCallbackWrapper(0)"}));
    // The record was handed out by CreateLeaderboardRecord, and the caller has to give it back.
    rig.service->ReleaseLeaderboard(record);
}

TEST(GameCenterScores, AnUnownedLoadAsksForTheBestScoreAndDeliversAtOnceErrorsToo)
{
    Rig rig;
    rig.kit.leaderboardResult.scores = {MakeScore(30, 1)};
    rig.service->LoadLeaderboardScores("board");
    rig.kit.RunPending();
    ASSERT_EQ(rig.kit.queries.size(), 1u);
    // With no owner to set a range, the service asks for one score from rank 1 with time scope 2.
    EXPECT_EQ(rig.kit.queries[0].timeScope, 2);
    EXPECT_EQ(rig.kit.queries[0].from, 1);
    EXPECT_EQ(rig.kit.queries[0].count, 1);
    // A failed load delivers an empty array by the same direct call, so the script gets an answer
    // either way and nothing is queued.
    rig.kit.leaderboardFails = true;
    rig.service->LoadLeaderboardScores("board");
    rig.kit.RunPending();
    EXPECT_EQ(rig.scripts.calls, (Calls{"ScoreLoaderCallbackWrapper(1 scores)", "ScoreLoaderCallbackWrapper(0 scores)"}));
    EXPECT_EQ(rig.DrainFrames(), Calls{});
}

// A record released while its load is pending: the kit board and the owner's
// handle go at once, and the late result reaches no owner.
TEST(GameCenterScores, AReleasedRecordFreesItsBoardAndHandleOnceAndALateResultReachesNoOwner)
{
    Rig rig;
    GcLeaderboardRecord* record = rig.service->CreateLeaderboardRecord(9, nullptr);
    rig.service->SetLeaderboardQuery(*record, "board", 1, 10, 0, 2);
    // The board exists in the kit from the query on, before any result has arrived.
    EXPECT_EQ(rig.kit.LiveLeaderboards(), 1);
    rig.service->ReleaseLeaderboard(record);
    EXPECT_EQ(rig.kit.LiveLeaderboards(), 0);
    EXPECT_EQ(rig.scripts.released, (std::vector<std::uintptr_t>{9}));
    rig.kit.RunPending();
    EXPECT_EQ(rig.scripts.calls, Calls{});
    // The queued notice still comes, with 1, because the load itself succeeded. Only the calls to
    // the released owner are left out.
    EXPECT_EQ(rig.DrainFrames(), (Calls{"LeaderboardCallbackWrapper(1)"}));
    // Releasing null does nothing; the count of released handles stays at 1.
    rig.service->ReleaseLeaderboard(nullptr);
    EXPECT_EQ(rig.scripts.released.size(), 1u);
}

// ---- Screens -----------------------------------------------------------------------------------
TEST(GameCenterScreens, EachScreenLivesUntilTheKitClosesIt)
{
    Rig rig;
    rig.service->ShowLeaderboardUI();
    rig.service->ShowSpecificLeaderboardUI("board", 1);
    rig.service->ShowAchievementsUI();
    // The two spaces in the first line are an empty category between its separators; without a
    // choice of board the time scope is 2.
    EXPECT_EQ(rig.kit.requests, (Calls{"ShowLeaderboard  2", "ShowLeaderboard board 1", "ShowAchievements"}));
    // Three screens are open side by side, and each one goes when its own close handler runs.
    EXPECT_EQ(rig.service->GetOpenScreenCount(), 3);
    rig.kit.RunPending();
    EXPECT_EQ(rig.service->GetOpenScreenCount(), 0);
}

// ---- The local kit -----------------------------------------------------------------------------
// Frames until the kit and the main-thread work have settled: each round
// waits for the kit's handlers, then delivers one frame's work and notice.
Calls Settle(LocalGameServicesKit& kit, GameCenter& service, RecordingScripts& scripts, int rounds = 8)
{
    // Each round delivers at most one queued notice, so the default of eight rounds covers at most
    // eight; a test that expects more has to ask for more rounds.
    Calls delivered;
    for (int round = 0; round < rounds; ++round)
    {
        kit.WaitUntilIdle();
        // Taken after the wait, so calls that the kit's own thread made meanwhile are not part of
        // the result. What is returned was delivered by ProcessCallbacks on the calling thread.
        const size_t before = scripts.calls.size();
        service.ProcessCallbacks();
        delivered.insert(delivered.end(), scripts.calls.begin() + static_cast<long>(before), scripts.calls.end());
    }
    return delivered;
}

TEST(LocalGameServicesKit, RunsHandlersOnItsThreadAndKeepsScoresAndAchievements)
{
    LogCapture log;
    UseSystemVersion("6.0");
    RecordingScripts scripts;
    LocalGameServicesKit kit;
    GameCenter service(kit, scripts);
    service.AuthenticateLocalPlayer();
    EXPECT_EQ(Settle(kit, service, scripts), (Calls{"AuthenticateCallbackWrapper(1)"}));
    EXPECT_TRUE(service.IsLocalPlayerAuthenticated());
    EXPECT_EQ(service.GetLocalPlayerAlias(), LocalGameServicesKit::kPlayerAlias);
    EXPECT_TRUE(Printed(log, "Failed to download image: The player has no photo.\n"
                             "The user probably does not have a profile photo set up\n"));
    // The photo's placeholder was made on this thread, not the kit's.
    ASSERT_EQ(scripts.imageThreads.size(), 1u);
    EXPECT_EQ(scripts.imageThreads[0], std::this_thread::get_id());

    // Both lists are cleared together so that their entries keep matching.
    scripts.calls.clear();
    scripts.threads.clear();
    service.ReportScore(5, "b");
    service.ReportScore(9, "b");
    service.ReportScore(7, "other");
    service.ReportAchievementProgress("a", 40);
    service.LoadFriends();
    service.ShowSpecificLeaderboardUI("b", 2);
    kit.WaitUntilIdle();
    // Scores are listed from high to low, so 9 stands above 5 although it was reported later. The
    // 7 went to another board and does not appear.
    EXPECT_TRUE(Printed(log, "Leaderboard screen b: 2 scores\n  1. L:0001 b 9\n  2. L:0001 b 5\n"));
    EXPECT_EQ(service.GetOpenScreenCount(), 0);
    EXPECT_EQ(kit.GetAchievementReportCount(), 1);
    // The data-carrying call comes from the kit's thread at once.
    EXPECT_EQ(scripts.calls, (Calls{"ClearFriends(0)"}));
    EXPECT_NE(scripts.threads[0], std::this_thread::get_id());
    EXPECT_EQ(Settle(kit, service, scripts),
              (Calls{"ScoreCallbackWrapper(1)", "ScoreCallbackWrapper(1)", "ScoreCallbackWrapper(1)", "ProgressCallbackWrapper(1)",
                     "TriggerFriendsCallbackWrapper(1)"}));

    const std::vector<std::string> ids = {LocalGameServicesKit::kPlayerID};
    service.LoadUsers(&ids);
    // Clearing and setting the user happened on the kit's thread during the wait, which leaves
    // them out of this list. Making the image was put off to the main thread. It is 102, the
    // second placeholder, as the player has no photo.
    EXPECT_EQ(Settle(kit, service, scripts), (Calls{"SetUserImage(image 102, 0)", "TriggerUsersCallbackWrapper()"}));
    for (std::thread::id thread : scripts.imageThreads)
        EXPECT_EQ(thread, std::this_thread::get_id());

    GcLeaderboardRecord* record = service.CreateLeaderboardRecord(3, nullptr);
    // Starting at rank 2, a count of 5 finds a single score, because the board holds just 9 and 5.
    // The local player's score is still the best one, 9.
    service.SetLeaderboardQuery(*record, "b", 2, 5, 0, 2);
    kit.WaitUntilIdle();
    EXPECT_EQ(scripts.calls.back(), "owner 3 SetTitle(b)");
    // The owner gets four calls in a fixed order: scores, local score, range and title. Counting
    // back from the end reaches them whatever was recorded before.
    EXPECT_EQ(scripts.calls[scripts.calls.size() - 4], "owner 3 SetScores(1 scores)");
    EXPECT_EQ(scripts.calls[scripts.calls.size() - 3], "owner 3 SetLocalScore(9)");
    // Released before the queue is drained; the notice of the finished load is delivered all the
    // same.
    service.ReleaseLeaderboard(record);
    EXPECT_EQ(Settle(kit, service, scripts), (Calls{"LeaderboardCallbackWrapper(1)"}));
    // There is no Rig here to put the version back, so the test does it itself.
    UseSystemVersion("");
}

TEST(LocalGameServicesKit, AStoppedKitDropsItsRequests)
{
    LocalGameServicesKit kit;
    // Stopped before the request is made. The handler must not run at all, and waiting for a
    // stopped kit has to return and not hang.
    kit.Stop();
    bool ran = false;
    kit.ReportScore("b", 1, [&ran](const GameServicesError*) { ran = true; });
    kit.WaitUntilIdle();
    EXPECT_FALSE(ran);
}
} // namespace
