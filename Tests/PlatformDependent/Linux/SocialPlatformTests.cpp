// The script social platform over the real bindings and scripting bridge,
// with a recording kit under the process's Game Center service: the local
// user, the gate of unauthenticated requests, the entry points' lists,
// records and their conversions, GcLeaderboard records (second loads,
// Dispose, finalisers), the queue through the player loop's hook, every
// binding with nulls, and the local kit's thread calling into scripts.
#include <gtest/gtest.h>

#include <string>

#include "PlatformDependent/Linux/GameCenter.h"
#include "PlatformDependent/Linux/GameCenterScriptBridge.h"
#include "PlatformDependent/Linux/LocalGameServicesKit.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageEncoding.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Scripting/Backend/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingConversions.h"
#include "Tests/PlatformDependent/Linux/RecordingGameServicesKit.h"
#include "Tests/TestSupport/LogCapture.h"
#include "Tests/TestSupport/ManagedRuntimeFixture.h"

namespace
{
OVANA_USE_MANAGED_RUNTIME();

RecordingGameServicesKit& Kit()
{
    static RecordingGameServicesKit kit;
    return kit;
}

GameCenterScriptBridge& Bridge()
{
    static GameCenterScriptBridge bridge;
    return bridge;
}

MonoObject* Call(const char* method)
{
    ScriptingInvocation invocation("OvanaTests", "SocialCases", method);
    EXPECT_NE(invocation.method, nullptr) << method;
    return invocation.Invoke();
}

std::string Text(const char* method)
{
    return ScriptingStringToUTF8(reinterpret_cast<MonoString*>(Call(method)));
}

template <class Add>
std::string TextWith(const char* method, Add add)
{
    ScriptingInvocation invocation("OvanaTests", "SocialCases", method);
    add(invocation.arguments);
    return ScriptingStringToUTF8(reinterpret_cast<MonoString*>(invocation.Invoke()));
}

void CallWithLong(const char* method, int64_t number)
{
    ScriptingInvocation invocation("OvanaTests", "SocialCases", method);
    invocation.arguments.AddObject(reinterpret_cast<MonoObject*>(&number));
    invocation.Invoke();
}

// A fresh platform over the recording kit, signed in or not.
class SocialPlatform : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GetTestMonoManager();
        SetGameServicesKit(&Kit());
        SetGameCenterScripts(&Bridge());
        GetGameCenter();
        Kit().RunPending();
        while (GetGameCenter().ProcessCallbacks())
        {
        }
        Kit().requests.clear();
        Kit().queries.clear();
        Kit().authenticated = false;
        Kit().leaderboardFails = false;
        Kit().leaderboardResult = GameServicesLeaderboardResult();
        Call("Reset");
    }

    void DrainFrames()
    {
        while (GetGameCenter().ProcessCallbacks())
        {
        }
    }
};

// ---- The local user and the gate ---------------------------------------------------------------
TEST_F(SocialPlatform, TheLocalUserIsOneObjectWithTheDefaultsBeforeSignIn)
{
    EXPECT_EQ(Text("LocalUserTwice"), "same True, Uninitialized, 0, authenticated False, friend False, state Offline");
}

TEST_F(SocialPlatform, AnUnauthenticatedScoreReportAnswersFalseAtOnceAndLogsTheCheckOnce)
{
    LogCapture log;
    CallWithLong("ReportScore", 12);
    EXPECT_EQ(Text("Results"), "score False");
    EXPECT_EQ(log.Count("Not authenticated"), 1);
    EXPECT_EQ(Kit().requests, std::vector<std::string>{});
}

TEST_F(SocialPlatform, SignInThroughTheQueueFillsTheLocalUserAndReportsThenReachTheKit)
{
    Call("Authenticate");
    EXPECT_EQ(Text("Results"), "");
    Kit().RunPending();
    EXPECT_EQ(Text("Results"), "");
    ProcessGameCenterCallbacks();
    EXPECT_EQ(Text("Results"), "authenticated True Tester T:1");
    CallWithLong("ReportScore", 77);
    Kit().RunPending();
    ProcessGameCenterCallbacks();
    EXPECT_EQ(Text("Results"), "authenticated True Tester T:1;score True");
    EXPECT_EQ(Kit().requests.back(), "ReportScore board 77");
}

TEST_F(SocialPlatform, OfTwoAchievementLoadsOnlyTheSecondCallbackRunsOncePerLoad)
{
    Kit().authenticated = true;
    Kit().achievements = {GameServicesAchievement{"a", 10, false, false, 0, false}};
    Call("LoadAchievementsTwice");
    Kit().RunPending();
    EXPECT_EQ(Text("Results"), "second 1;second 1");
}

TEST_F(SocialPlatform, ProgressOnACachedAchievementAnswersThroughTheQueue)
{
    Kit().authenticated = true;
    Kit().achievements = {GameServicesAchievement{"cached", 60, false, false, 0, false}};
    GetGameCenter().LoadAchievements();
    Kit().RunPending();
    const int reports = Kit().achievementReports;
    ScriptingInvocation low("OvanaTests", "SocialCases", "ReportProgress");
    low.arguments.AddString("cached");
    double fifty = 50;
    low.arguments.AddObject(reinterpret_cast<MonoObject*>(&fifty));
    low.Invoke();
    Kit().RunPending();
    DrainFrames();
    EXPECT_EQ(Kit().achievementReports, reports);
    EXPECT_EQ(Text("Results"), "progress False");
}

TEST_F(SocialPlatform, FriendsWithoutSignInAnswerAtOnceAndZeroFriendsTriggerThroughTheQueue)
{
    LogCapture log;
    Call("LoadFriends");
    EXPECT_EQ(Text("Results"), "friends False 0");
    EXPECT_NE(log.Console().find("Must authenticate first\n"), std::string::npos);
    Kit().authenticated = true;
    Kit().friendIDs.clear();
    Call("LoadFriends");
    Kit().RunPending();
    DrainFrames();
    EXPECT_EQ(Text("Results"), "friends False 0;friends True 0");
}

TEST_F(SocialPlatform, TheUserImageBeforeSignInIsANewPlaceholderEachTime)
{
    EXPECT_EQ(Text("UserImageTwice"), "76x76, new each time True");
    Texture2D* image = dynamic_cast<Texture2D*>(Object::IDToPointer(GetGameCenter().GetLocalPlayerImage()));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetTextureFormat(), kTexFormatARGB32);
    EXPECT_FALSE(image->HasMipMap());
    EXPECT_EQ(image->GetDataHeight(), 76);
}

// A player's photo: a texture of the size the kit reports, holding the
// photo's pixels; a photo that does not decode still gives a texture.
TEST_F(SocialPlatform, APhotoBecomesATextureOfItsSizeHoldingItsPixels)
{
    const unsigned char pixels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    GameServicesImage photo;
    photo.width = 2.9f;
    photo.height = 2.2f;
    ASSERT_TRUE(ConvertImageToPNGBuffer(ImageReference(2, 2, 8, kTexFormatRGBA32, const_cast<unsigned char*>(pixels)),
                                        photo.png));
    Texture2D* texture = dynamic_cast<Texture2D*>(Object::IDToPointer(Bridge().MakeImage(photo)));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetDataWidth(), 2);
    EXPECT_EQ(texture->GetDataHeight(), 2);
    // The encoder and the decoder both turn the rows over, so the stored rows
    // come back as they were; samples fall on texel corners.
    const ColorRGBAf red = texture->GetPixelBilinear(0, 0.0f, 0.0f);
    EXPECT_NEAR(red.r, 1.0f, 1e-3f);
    EXPECT_NEAR(red.g, 0.0f, 1e-3f);
    const ColorRGBAf blue = texture->GetPixelBilinear(0, 0.0f, 0.5f);
    EXPECT_NEAR(blue.b, 1.0f, 1e-3f);
    EXPECT_NEAR(blue.r, 0.0f, 1e-3f);

    GameServicesImage damaged;
    damaged.width = 4;
    damaged.height = 4;
    damaged.png = {1, 2, 3};
    EXPECT_NE(Object::IDToPointer(Bridge().MakeImage(damaged)), nullptr);
}

// ---- Entry points and records ------------------------------------------------------------------
TEST_F(SocialPlatform, ListsKeepTheirEntriesAtTheSameSizeAndRefuseIndicesOutside)
{
    EXPECT_EQ(Text("ClearFriendsKeepsTheSameSize"), "kept True f0 f1 f2, then f0 g1 f2, resized null null");
    LogCapture log;
    EXPECT_EQ(Text("SetUserOutsideTheList"), "u0 null");
    EXPECT_EQ(log.Count("Index number"), 2);
    EXPECT_EQ(log.Messages().size(), 4u);
    EXPECT_EQ(Text("AchievementDescriptionsOutsideTheCache"), "IndexOutOfRangeException");
}

TEST_F(SocialPlatform, RecordsConvertByTheirRules)
{
    EXPECT_EQ(Text("Records"), "flag2 False, flag1 True, low 4294967295, both -1, high 4294967296, date0 1970-01-01 00:00:00, "
                               "completed True, board 1-10 0 2 False, score rank -1");
    EXPECT_EQ(Text("SetScoresWithoutABoard"), "nothing");
}

// ---- GcLeaderboard records ---------------------------------------------------------------------
TEST_F(SocialPlatform, ASecondLoadReleasesTheFirstRecordAndDisposeTwiceFreesOnce)
{
    const int before = Kit().LiveLeaderboards();
    Call("NewRecord");
    Call("RecordLoad");
    EXPECT_EQ(Kit().LiveLeaderboards(), before + 1);
    Call("RecordLoadWithUsers");
    EXPECT_EQ(Kit().LiveLeaderboards(), before + 1);
    ASSERT_FALSE(Kit().queries.empty());
    EXPECT_EQ(Kit().queries.back().from, 1);
    EXPECT_EQ(Kit().queries.back().count, 10);
    EXPECT_EQ(Kit().queries.back().playerScope, 0);
    EXPECT_EQ(Kit().queries.back().timeScope, 1);
    EXPECT_EQ(Kit().requests.back(), "LoadLeaderboard board");
    EXPECT_EQ(Text("RecordDispose"), "handle 0");
    EXPECT_EQ(Kit().LiveLeaderboards(), before);
    EXPECT_EQ(Text("RecordDispose"), "handle 0");
    // The load still pending reaches no owner.
    Kit().RunPending();
    DrainFrames();
}

TEST_F(SocialPlatform, GetLoadingAnswersForTheFirstRecordOfTheBoard)
{
    Kit().authenticated = true;
    Call("NewRecord");
    EXPECT_EQ(TextWith("GetLoading", [](InvocationArguments& a) { a.AddBoolean(true); }), "False");
    Call("LoadBoard");
    EXPECT_EQ(TextWith("GetLoading", [](InvocationArguments& a) { a.AddBoolean(true); }), "True");
    Kit().RunPending();
    Call("LoadBoard");
    // The second load is pending; the first record's is done.
    EXPECT_EQ(TextWith("GetLoading", [](InvocationArguments& a) { a.AddBoolean(true); }), "False");
    EXPECT_EQ(TextWith("GetLoading", [](InvocationArguments& a) { a.AddBoolean(false); }), "False");
    Kit().RunPending();
    DrainFrames();
}

// The scores reach the board whole even when the runtime collects while the
// native side fills them (this process runs with a small nursery, so the
// fills of a long result collect many times).
TEST_F(SocialPlatform, ALoadedBoardGetsEveryScoreLocalScoreRangeAndTitle)
{
    Kit().authenticated = true;
    std::string expected;
    // The array is large enough to sit in the old generation from the start
    // and the strings young: a store without the write barrier is lost at the
    // next minor collection.
    for (int i = 0; i < 2000; ++i)
    {
        GameServicesScore score;
        score.category = "board";
        score.value = 5000000000LL - i;
        score.rank = i + 1;
        score.playerID = "player-" + std::to_string(i) + std::string(200, 'p');
        score.formattedValue = std::to_string(score.value) + " points";
        Kit().leaderboardResult.scores.push_back(score);
        expected += (i ? " " : "") + std::to_string(i + 1) + ":" + std::to_string(score.value) + ":" + score.playerID + ":" +
                    score.formattedValue + ":board";
    }
    Kit().leaderboardResult.hasLocalPlayerScore = true;
    Kit().leaderboardResult.localPlayerScore = Kit().leaderboardResult.scores[3];
    Kit().leaderboardResult.maxRange = 4000000000u;
    Kit().leaderboardResult.title = "Longest";
    Call("NewRecord");
    Call("LoadBoard");
    Kit().RunPending();
    mono_gc_collect(mono_gc_max_generation());
    EXPECT_EQ(Text("BoardScores"), expected);
    DrainFrames();
    EXPECT_EQ(Text("Results"), "board True 2000 Longest 4000000000 4999999997");

    Kit().leaderboardFails = true;
    Call("NewRecord");
    Call("LoadBoard");
    Kit().RunPending();
    DrainFrames();
    EXPECT_EQ(Text("BoardScores"), "");
    EXPECT_EQ(Text("Results"), "board True 2000 Longest 4000000000 4999999997;board False 0 Invalid 0 0");
}

TEST_F(SocialPlatform, FinalisedLeaderboardsReleaseTheirRecords)
{
    Call("CollectAndFinalise");
    const int before = Kit().LiveLeaderboards();
    ScriptingInvocation drop("OvanaTests", "SocialCases", "DropLoadedBoards");
    drop.arguments.AddInt(20);
    drop.Invoke();
    EXPECT_EQ(Kit().LiveLeaderboards(), before + 20);
    Call("CollectAndFinalise");
    // The collector scans stacks conservatively: a stale word may keep the
    // last board or two alive; every other one is finalised and released.
    EXPECT_LE(Kit().LiveLeaderboards(), before + 2);
    Kit().RunPending();
    DrainFrames();
}

// ---- Every binding with nulls ------------------------------------------------------------------
TEST_F(SocialPlatform, EveryBindingTakesNullsWithoutACrash)
{
    LogCapture log;
    // Unauthenticated, the gated requests answer at once: a null callback
    // raises there, a null board is never looked at.
    EXPECT_EQ(Text("NullArguments"), "ok,ok,ok,ok,ok,ok,ok,ok,ok,False,ok,NullReferenceException,NullReferenceException,"
                                     "NullReferenceException,ok,False,NullReferenceException,NullReferenceException,ok,ok");
    Kit().authenticated = true;
    Call("Authenticate");
    DrainFrames();
    EXPECT_EQ(Text("NullArguments"), "ok,ok,ok,ok,ok,ok,ok,ok,ok,False,ok,NullReferenceException,NullReferenceException,"
                                     "NullReferenceException,NullReferenceException,False,ok,ok,ok,ok");
    Kit().RunPending();
    DrainFrames();
}

// ---- The local kit's thread --------------------------------------------------------------------
TEST(SocialKitThreads, HandlersOnTheKitThreadCallScriptsAttached)
{
    GetTestMonoManager();
    Call("Reset");
    LocalGameServicesKit kit;
    GameCenterScriptBridge bridge;
    GameCenter service(kit, bridge);
    service.LoadFriends();
    service.AuthenticateLocalPlayer();
    kit.WaitUntilIdle();
    service.LoadFriends();
    service.ReportScore(5, "b");
    const std::vector<std::string> ids = {LocalGameServicesKit::kPlayerID};
    service.LoadUsers(&ids);
    service.LoadAchievements();
    // Sign-in, the friends' and the users' triggers and the score report,
    // one a frame; the photos' textures are made on this thread meanwhile.
    int delivered = 0;
    for (int frame = 0; frame < 8; ++frame)
    {
        kit.WaitUntilIdle();
        delivered += service.ProcessCallbacks() ? 1 : 0;
    }
    EXPECT_EQ(delivered, 4);
    // The list was filled from the kit's thread, attached for each call, and
    // its image on this one.
    EXPECT_EQ(Text("UsersList"), std::string(LocalGameServicesKit::kPlayerID) + "/Local Player/True");
}
} // namespace
