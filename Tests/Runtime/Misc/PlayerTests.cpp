/*
 * Checks the player's process-wide state from outside: pause, quit, frame rate, level paths, the
 * keep list and the slots of the global managers. A test builds a PlayerFixture first, changes
 * state through the free functions, then compares the recorded messages and service calls with
 * exact lists, so an extra or missing call fails as well as a wrong one. Because one engine serves
 * the whole process, a test that empties a slot, swaps the level list or installs a shell of its
 * own also puts things back before it ends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <unistd.h>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/ApplicationShell.h"
#include "Runtime/Misc/AudioServices.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/EngineInitialization.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/FolderOperations.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Tests/Runtime/Misc/PlayerTestEnvironment.h"
#include "Tests/TestSupport/LogCapture.h"
#include "Tests/TestSupport/TemporaryFolder.h"

namespace
{
// Compares whole strings, so "A:OnApplicationPause(true)" counts neither the message with false
// nor the one heard by another object.
int CountEvent(const std::string& event)
{
    return static_cast<int>(std::count(PlayerEvents().begin(), PlayerEvents().end(), event));
}

// ---- Pause ------------------------------------------------------------------------------------
std::vector<std::string>& ServiceCalls()
{
    // Built at the first call, so the global doubles can use the list without depending on the
    // order in which globals are constructed.
    static std::vector<std::string> calls;
    return calls;
}
// Audio and shell doubles write into one list, which lets a test check the order of calls across
// both services.
class RecordingAudio : public NullAudioServices
{
public:
    void SetPaused(bool paused) override { ServiceCalls().push_back(paused ? "audio paused" : "audio resumed"); }
};
RecordingAudio gRecordingAudio;

class RecordingShell : public NullApplicationShell
{
public:
    void OnPlayerResume() override { ServiceCalls().push_back("resume hook"); }
    void CursorLeftWindow() override { ServiceCalls().push_back("cursor left"); }
};
RecordingShell gRecordingShell;

// The fixture puts the Null shell back.
void InstallRecordingServices()
{
    ServiceCalls().clear();
    // Both doubles are globals, so the installed pointers stay valid after the test's own scope
    // ends.
    SetApplicationShell(&gRecordingShell);
    SetAudioServices(&gRecordingAudio);
}

TEST(PlayerPause, PausingTwiceSendsOneMessageAndAudioPauseIsIgnoredWhilePaused)
{
    PlayerFixture fixture;
    fixture.MakeListener("A");
    InstallRecordingServices();

    SetPlayerPauseState(kPlayerPaused);
    SetPlayerPauseState(kPlayerPaused);
    EXPECT_EQ(1, CountEvent("A:OnApplicationPause(true)"));
    // An audio pause asked for while fully paused must not lower the state to kPlayerPausedAudio.
    SetPlayerPauseState(kPlayerPausedAudio);
    EXPECT_EQ(kPlayerPaused, GetPlayerPause());
    SetPlayerPauseState(kPlayerRunning);
    EXPECT_EQ(1, CountEvent("A:OnApplicationPause(false)"));
    // Four requests lead to four calls, two for the first pause and two for the resume. The
    // repeated pause and the ignored audio pause therefore reached neither service. Audio changes
    // before the shell is told, in both directions.
    EXPECT_EQ((std::vector<std::string>{"audio paused", "cursor left", "audio resumed", "resume hook"}),
              ServiceCalls());
}

// A listener can get false without an earlier true: entering the audio pause is silent, but
// leaving it sends the normal resume message.
TEST(PlayerPause, AudioPauseSendsNothingAndResumingFromItSendsFalse)
{
    PlayerFixture fixture;
    fixture.MakeListener("A");
    SetPlayerPauseState(kPlayerPausedAudio);
    EXPECT_EQ(kPlayerPausedAudio, GetPlayerPause());
    EXPECT_TRUE(PlayerEvents().empty());
    SetPlayerPauseState(kPlayerRunning);
    EXPECT_EQ((std::vector<std::string>{"A:OnApplicationPause(false)"}), PlayerEvents());
}

TEST(PlayerPause, NothingIsStoredBeforeTheGlobalManagersExist)
{
    PlayerFixture fixture;
    GameManager* build = GetManagerFromSlot(kBuildSettings);
    // An empty build settings slot stands for the time before start-up has made the managers. The
    // manager itself stays alive, and its pointer is kept to refill the slot.
    SetManagerPtrInContext(kBuildSettings, nullptr);
    SetPlayerPauseState(kPlayerPaused);
    SetManagerPtrInContext(kBuildSettings, build);
    EXPECT_EQ(kPlayerRunning, GetPlayerPause());
}

TEST(PlayerPause, InactiveGameObjectsHearNothing)
{
    PlayerFixture fixture;
    PlayerMessageListener& listener = fixture.MakeListener("Hidden");
    listener.GetGameObject().Deactivate(Component::kNormalDeactivate);
    // Both directions are tried while the object is inactive, so neither the pause nor the resume
    // message may reach it.
    SetPlayerPauseState(kPlayerPaused);
    SetPlayerPauseState(kPlayerRunning);
    EXPECT_TRUE(PlayerEvents().empty());
}

// ---- Quit ----------------------------------------------------------------------------------------
TEST(PlayerQuit, ACancelledQuitThatIsNotForcedKeepsTheEngineRunning)
{
    PlayerFixture fixture;
    // The listener hears the quit message once and vetoes it. The veto must make ShutdownPlayer
    // return false and also drop the quit request, or a later check of IsQuitRequested would still
    // end the player.
    fixture.MakeListener("Q").cancelQuit = true;
    EXPECT_FALSE(ShutdownPlayer(true, false));
    EXPECT_EQ(kPlayerRunning, GetPlayerPause());
    EXPECT_EQ(1, CountEvent("Q:OnApplicationQuit"));
    EXPECT_FALSE(IsQuitRequested());
    // Still running: frames go on.
    const uint32_t before = GetPlayerFrameCounter();
    fixture.RunFrame();
    EXPECT_EQ(before + 1, GetPlayerFrameCounter());
}

// The counterpart of the cancelled quit: with no veto the request stays set after the message has
// been sent.
TEST(PlayerQuit, NotifyWithoutCancelLeavesTheQuitRequested)
{
    PlayerFixture fixture;
    fixture.MakeListener("Q");
    EXPECT_TRUE(NotifyPlayerQuit(false));
    EXPECT_TRUE(IsQuitRequested());
    EXPECT_EQ(1, CountEvent("Q:OnApplicationQuit"));
}

// ---- Values and accessors --------------------------------------------------------------------
TEST(PlayerValues, DontDestroyOnLoadKeepsDuplicatesAndNullAsZero)
{
    PlayerFixture fixture;
    PlayerMessageListener& listener = fixture.MakeListener("Keep");
    DontDestroyOnLoad(&listener.GetGameObject());
    DontDestroyOnLoad(&listener.GetGameObject());
    DontDestroyOnLoad(nullptr);
    const dynamic_array<int32_t>& list = GetKeepOnLoadList();
    // The checks below index the list, so a wrong size has to end the test here. Three calls give
    // three entries: the same ID twice, then 0 for the null object.
    ASSERT_EQ(3u, list.size());
    EXPECT_EQ(listener.GetGameObject().GetInstanceID(), list[0]);
    EXPECT_EQ(list[0], list[1]);
    EXPECT_EQ(0, list[2]);
}

class FrameRateShell : public NullApplicationShell
{
public:
    void TargetFrameRateChanged(int framesPerSecond) override { frameRateSeen = framesPerSecond; }
    int frameRateSeen = 0;
};

TEST(PlayerValues, TargetFrameRateStartsAtMinusOneAndTellsTheShell)
{
    PlayerFixture fixture;
    EXPECT_EQ(-1, GetTargetFrameRate());
    FrameRateShell shell;
    SetApplicationShell(&shell);
    SetTargetFrameRate(30);
    // The shell lives on this test's stack, so it is taken out before it goes out of scope. Its
    // recorded value can still be read afterwards.
    SetApplicationShell(nullptr);
    EXPECT_EQ(30, GetTargetFrameRate());
    EXPECT_EQ(30, shell.frameRateSeen);
}

TEST(PlayerValues, FirstLevelIsLevelZero)
{
    PlayerFixture fixture;
    PlayerLoadFirstLevel();
    EXPECT_EQ(0, GetLoadedLevelIndex());
    EXPECT_TRUE(GetKeepOnLoadList().empty());
    // Every slot whose class is built is filled, per-level ones included;
    // slot 15 has no class in this program and stays empty.
    for (int slot = 0; slot < kManagerSlotCount; ++slot)
        EXPECT_EQ(GetManagerContext().classIDs[slot] != -1, GetManagerFromSlot(slot) != nullptr) << "slot " << slot;
    // The loop above would also accept a slot that had both a class and a manager, so the empty
    // slot is checked by itself.
    EXPECT_EQ(nullptr, GetManagerFromSlot(kNetworkManager));
}

// A data folder with the level files that the build settings name.
class LevelFolder
{
public:
    LevelFolder()
    {
        EXPECT_TRUE(m_Folder.Create("ovana-player-levels"));
        // The old folder must be read before it is replaced, since the destructor has nothing else
        // to restore it from.
        m_OldDataFolder = GetDataFolder();
        SetDataFolder(m_Folder.Path());
        // Level files are numbered one behind the level index: index 1 reads "level0" and index 2
        // reads "level1". Writing just "level0" makes index 1 loadable and leaves index 2 listed
        // without a file.
        WriteFileBytes("x", 1, AppendPathName(m_Folder.Path(), "level0"));
    }
    // A destructor's body runs before the members are destroyed, so the data folder has already
    // moved away when the temporary folder goes.
    ~LevelFolder() { SetDataFolder(m_OldDataFolder); }

private:
    TemporaryFolder m_Folder;
    std::string m_OldDataFolder;
};

TEST(PlayerValues, LevelAndAssetPathByIndexAndByName)
{
    PlayerFixture fixture;
    LevelFolder folder;
    BuildSettings& build = GetBuildSettings();
    const std::vector<std::string> oldLevels = build.levels;
    build.levels = {"Assets/A.scene", "Assets/B.scene", "Assets/C.scene"};
    // FinishLoad follows each change of the level list, here and when the old list is put back at
    // the end.
    build.FinishLoad(0);

    std::string levelPath, assetPath;
    // A value no lookup here returns, so the check for 1 proves that the index was written.
    int index = 99;
    // With an empty name the index decides. Index 1 gives "level0" but "sharedassets1.assets": the
    // asset file carries the index itself, the level file one less.
    EXPECT_TRUE(GetLevelAndAssetPath("", 1, levelPath, assetPath, index));
    EXPECT_EQ("level0", levelPath);
    EXPECT_EQ("sharedassets1.assets", assetPath);
    EXPECT_EQ(1, index);

    // A name matches without folder, extension or case: "b" finds "Assets/B.scene" at position 1.
    EXPECT_TRUE(GetLevelAndAssetPath("b", -1, levelPath, assetPath, index));
    EXPECT_EQ(1, index);

    LogCapture log;
    // Listed but its file is not in the data folder, and not listed at all.
    EXPECT_FALSE(GetLevelAndAssetPath("C", -1, levelPath, assetPath, index));
    // A failed lookup overwrites the results of the one before: the index goes from 1 to -1 and
    // the path from "level0" to empty.
    EXPECT_EQ(-1, index);
    EXPECT_EQ("", levelPath);
    EXPECT_FALSE(GetLevelAndAssetPath("Nowhere", -1, levelPath, assetPath, index));
    // The number in brackets is the position found in the list: 2 for the listed C, -1 for a name
    // that is not there.
    EXPECT_EQ(1, log.Count("Level 'C' (2) couldn't be loaded because it has not been added to the build settings.\n"
                           "To add a level to the build settings use the menu File->Build Settings..."));
    EXPECT_EQ(1, log.Count("Level 'Nowhere' (-1) couldn't be loaded"));

    // By index there is no name: the index, and the file the build settings give, name the level.
    EXPECT_FALSE(GetLevelAndAssetPath("", 2, levelPath, assetPath, index));
    EXPECT_EQ(1, log.Count("Level 2 couldn't be loaded because its file '" + PathToAbsolutePath("level1") +
                           "' is missing."));
    // The list has three entries, so 7 is out of range and gets the build settings message, not
    // the one about a missing file.
    EXPECT_FALSE(GetLevelAndAssetPath("", 7, levelPath, assetPath, index));
    EXPECT_EQ(1, log.Count("Level 7 couldn't be loaded because it has not been added to the build settings.\n"
                           "To add a level to the build settings use the menu File->Build Settings..."));

    build.levels = oldLevels;
    build.FinishLoad(0);
}

TEST(PlayerValues, RunInBackgroundSetToTrueResumes)
{
    PlayerFixture fixture;
    fixture.MakeListener("R");
    // Starting from false makes the later call with true a real change of the setting.
    SetRunInBackground(false);
    SetPlayerPauseState(kPlayerPaused);
    SetRunInBackground(true);
    EXPECT_TRUE(GetRunInBackground());
    EXPECT_EQ(kPlayerRunning, GetPlayerPause());
    SetRunInBackground(false);
}
} // namespace

namespace
{
// ---- Manager slots ---------------------------------------------------------------------------------
TEST(ManagerSlots, ADuplicateManagerAfterALevelLoadIsReportedOnceAndTheRunningOneStays)
{
    PlayerFixture fixture;
    GameManager* running = GetManagerFromSlot(kTimeManager);
    Object* duplicate = CreateObjectFromClassID(TimeManager::kClassID, 0, kMemBaseObject, kCreateAndRegister);
    duplicate->Reset();
    LoadedObjectQueue queue;
    LogCapture log;
    // The queue is empty, so the duplicate is found among the live objects and not through the
    // queue.
    AwakeAndAssignGameManagers(queue);
    EXPECT_EQ(1, log.Count("Multiple managers are loaded of type: TimeManager"));
    EXPECT_EQ(running, GetManagerFromSlot(kTimeManager));
    EXPECT_EQ(duplicate, Object::IDToPointer(duplicate->GetInstanceID())) << "the other stays loaded";
    // Destroying the duplicate must not clear the slot, which belongs to the other instance of the
    // same class.
    DestroyEngineObject(duplicate);
    EXPECT_EQ(running, GetManagerFromSlot(kTimeManager));
}

TEST(ManagerSlots, ValidationNamesEachGlobalSlotsProblem)
{
    PlayerFixture fixture;
    Object* duplicate = CreateObjectFromClassID(TimeManager::kClassID, 0, kMemBaseObject, kCreateAndRegister);
    duplicate->Reset();
    GameManager* build = GetManagerFromSlot(kBuildSettings);
    // A manager that is gone entirely: its slot's class has no live object.
    std::string error;
    // After this the build pointer dangles, so the checks below read the slot instead.
    DestroyEngineObject(build);
    ValidateGlobalManagers(error);
    EXPECT_EQ(" Too many instances of TimeManager Missing BuildSettings", error);
    // With two live instances validation empties the slot; it does not choose one of them.
    EXPECT_EQ(nullptr, GetManagerFromSlot(kTimeManager));
    EXPECT_EQ(nullptr, GetManagerFromSlot(kBuildSettings));

    // Put things back: one time manager, and new defaults for what is missing.
    DestroyEngineObject(duplicate);
    LoadedObjectQueue queue;
    AwakeAndAssignGameManagers(queue);
    // Emptied first, so that an empty string afterwards proves that the second validation had
    // nothing to report.
    error.clear();
    ValidateGlobalManagers(error);
    EXPECT_EQ("", error);
    ASSERT_NE(nullptr, GetManagerFromSlot(kBuildSettings));
    EXPECT_STREQ("BuildSettings", GetManagerFromSlot(kBuildSettings)->GetName());
}
} // namespace
