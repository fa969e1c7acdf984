// Whole start-ups, each in a process of its own (the class registry is
// process-wide): a writer process makes the "Data" folder with the writer
// library, then the engine starts on it. A scenario reports a failed check on
// standard error and exits with 1.
//
// Sections: test doubles and class list; scenario support; data folders;
// scenarios; tests.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "Classes/ClassRegistration.h"
#include "PlatformDependent/Linux/LinuxApplicationShell.h"
#include "PlatformDependent/Linux/ScreenManagerIPhone.h"
#include "Runtime/BaseClasses/BaseClassesRegistration.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Texture/LightmapSettings.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/GfxDevice/RendererServices.h"
#include "Runtime/GfxDevice/ShaderRuntime.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/EngineInitialization.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Network/AbsentNetworkPeer.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/NetworkingKit.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/FolderOperations.h"
#include "Tests/Runtime/Misc/PlayerScenarioSupport.h"
#include "Tests/Runtime/Serialize/SerializeTestHelpers.h"
#include "Tests/TestSupport/LogCapture.h"
#include "DataTools/DataBuilder/DemoDamagedReferences.h"
#include "DataTools/DataBuilder/DemoDataFolder.h"
#include "DataTools/SerializedFileWriter/ObjectFileSet.h"

// ---- Test doubles and class list ---------------------------------------------------------------
namespace
{
// The player's networking kit with peers that never start, as on Linux, each
// counting what it is asked; the counts outlive the peers, which the
// clean-up destroys.
struct PeerCounts
{
    int activeQueries = 0;
    int receives = 0;
    int startsAndConnects = 0;
    std::vector<int> shutdowns;
};

class CountingPeer : public AbsentNetworkPeer
{
public:
    explicit CountingPeer(PeerCounts& counts) : m_Counts(counts) {}
    bool Startup(int, int, std::uint16_t, int) override
    {
        ++m_Counts.startsAndConnects;
        return false;
    }
    bool Connect(const NetworkAddress&, const char*, int, int) override
    {
        ++m_Counts.startsAndConnects;
        return false;
    }
    void Shutdown(int waitMilliseconds) override { m_Counts.shutdowns.push_back(waitMilliseconds); }
    bool IsActive() const override
    {
        ++m_Counts.activeQueries;
        return false;
    }
    NetworkPacket* Receive() override
    {
        ++m_Counts.receives;
        return nullptr;
    }

private:
    PeerCounts& m_Counts;
};

class CountingNetworkingKit : public NullNetworkingKit
{
public:
    NetworkPeer* CreatePeer() override
    {
        m_Counts.emplace_back(new PeerCounts);
        CountingPeer* peer = new CountingPeer(*m_Counts.back());
        m_Peers[peer] = m_Counts.back().get();
        return peer;
    }
    // Asked while the peer lives: a freed peer's address may come back.
    PeerCounts* CountsOf(NetworkPeer* peer) const
    {
        const auto found = m_Peers.find(peer);
        return found != m_Peers.end() ? found->second : nullptr;
    }

private:
    std::vector<std::unique_ptr<PeerCounts>> m_Counts;
    std::map<NetworkPeer*, PeerCounts*> m_Peers;
};

// ---- Scenario support -------------------------------------------------------------------------
int ConsoleCount(const LogCapture& log, const std::string& text)
{
    const std::string console = log.Console();
    int count = 0;
    for (size_t at = console.find(text); at != std::string::npos; at = console.find(text, at + text.size()))
        ++count;
    return count;
}

// ---- Data folders --------------------------------------------------------------------------------
// What a mainData row holds instead of the slot's manager.
struct SlotOverride
{
    int localID;
    const char* className; // null: nothing at that local ID
};

// mainData with a default manager for every built slot at local ID slot + 1,
// then the overrides; adjust (when given) changes each object before it is written.
WriteFiles ManagersWith(std::vector<SlotOverride> overrides, std::function<void(Object&)> adjust = nullptr)
{
    return [overrides, adjust](const std::string& folder) {
        std::vector<Object*> made;
        auto make = [&made, &adjust](const char* className) -> Object* {
            Object* object = CreateObjectFromClassID(StringToClassID(className), 0, kMemBaseObject, kCreateAndRegister);
            if (object != nullptr)
            {
                object->Reset();
                if (adjust)
                    adjust(*object);
                made.push_back(object);
            }
            return object;
        };
        ObjectFileSet files;
        files.AddFile("mainData");
        for (int slot = 0; slot < kGlobalManagerCount; ++slot)
        {
            const char* className = kManagerSlotClassNames[slot];
            for (const SlotOverride& row : overrides)
                if (row.localID == slot + 1)
                    className = row.className;
            const RTTI* rtti = className != nullptr ? ClassIDToRTTI(StringToClassID(className)) : nullptr;
            if (rtti == nullptr || rtti->isAbstract)
                continue;
            if (Object* object = make(className))
                files.AddObject("mainData", *object, slot + 1);
        }
        const bool written = files.WriteAll(folder);
        for (auto object = made.rbegin(); object != made.rend(); ++object)
            DestroyEngineObject(*object);
        return written;
    };
}

// The time manager's three stored settings, set by reading them as a file
// would give them, so that values no setter accepts get in.
void StoreTimeSettings(Object& object, float fixedTimestep, float maximumTimestep, float timeScale)
{
    if (object.GetClassIDVirtual() != TimeManager::kClassID)
        return;
    const float fields[] = {fixedTimestep, maximumTimestep, timeScale};
    ByteVector bytes;
    bytes.assign(reinterpret_cast<const uint8_t*>(fields), reinterpret_cast<const uint8_t*>(fields) + sizeof(fields));
    ReadFromBytes(static_cast<TimeManager&>(object), bytes);
}

// ---- Scenarios ----------------------------------------------------------------------------------------
struct StartedEngine
{
    ~StartedEngine() { SetApplicationShell(nullptr); }
    NullGfxDevice device;
    LinuxApplicationShell shell;
};

void StartUpTo(const std::string& folder, bool expectNoGraphics, bool expectGraphics, StartedEngine& engine)
{
    SetNativeClassList(PlayerClassList().data(), static_cast<int>(PlayerClassList().size()));
    SetApplicationShell(&engine.shell);
    InstallPlayerModules();
    const std::string bundle = folder.substr(0, folder.size() - 5);
    Check(PlayerInitEngineNoGraphics(folder, bundle) == expectNoGraphics, "PlayerInitEngineNoGraphics result");
    if (!expectNoGraphics)
        return;
    SetGfxDevice(&engine.device);
    Check(PlayerInitEngineGraphics() == expectGraphics, "PlayerInitEngineGraphics result");
}

// The renderers' services, counting the objects still alive when the
// material caches are dropped (the clean-up's last step).
class CountingRenderServices : public NullRendererServices, public NullShaderRuntime
{
public:
    void DestroySharedHiddenTransform() override { DestroyIdentityTransform(); }
    void DropMaterialShaderCaches() override { liveObjects = Object::FindObjectsOfType(Object::kClassID, nullptr); }
    int liveObjects = -1;
};

// Shuts the player down and checks that its clean-up left no engine object:
// the count is taken when the shader caches are dropped, after every object
// was deleted.
void ShutdownLeavingNoLiveObject()
{
    CountingRenderServices counting;
    SetRendererServices(&counting);
    SetShaderRuntime(&counting);
    Check(ShutdownPlayer(true, true), "shutdown");
    SetShaderRuntime(nullptr);
    SetRendererServices(nullptr);
    Check(counting.liveObjects == 0, "no live object after clean-up: " + std::to_string(counting.liveObjects));
}

void DemoFolderStartsRunsAndCleansUp()
{
    const std::string folder = MakeDataFolder("ovana-startup");
    WriteInSubprocess(PlayerClassList(), folder, [](const std::string& out) { return WriteDemoDataFolder(out); });

    LogCapture log;
    CountingNetworkingKit networking;
    SetNetworkingKit(&networking);
    StartedEngine engine;
    StartUpTo(folder, true, true, engine);
    InitializeEngineGraphics();
    Check(ConsoleCount(log, "Initialize engine version: 4.0.1f2\n") == 1, "version line printed once:\n" + log.Console());

    PlayerLoadFirstLevel();
    const int storedSlots[] = {kPlayerSettings, kTagManager, kTimeManager, kDelayedCallManager, kBuildSettings,
                               kQualitySettings};
    for (int slot : storedSlots)
    {
        GameManager* manager = GetManagerFromSlot(slot);
        Check(manager != nullptr && manager->IsPersistent(), std::string("slot read from mainData: ") +
                                                                 kManagerSlotClassNames[slot]);
    }
    Check(GetManagerFromSlot(kNetworkManager) == nullptr, "slot 15 empty");
    MasterServerInterface* masterServer = dynamic_cast<MasterServerInterface*>(GetManagerFromSlot(kMasterServerInterface));
    Check(masterServer != nullptr && masterServer->IsPersistent(), "slot 16 holds the master-server client of mainData");
    PeerCounts* queryPeer = networking.CountsOf(masterServer->GetPeer());
    Check(queryPeer != nullptr, "the master-server client's peer comes from the networking kit");
    const int activeQueriesBeforeFrames = queryPeer->activeQueries;
    Check(GetLevelCount() == 3 && GetLoadedLevelIndex() == 0, "build settings levels");
    // The first level's lightmap settings: two pairs of its shared textures.
    const LightmapSettings* lightmaps = GetLightmapSettingsPtr();
    Check(lightmaps != nullptr && lightmaps->GetLightmapTextureIDCount() == 2 &&
              lightmaps->GetLightmapTextureIDs()[0].main != 0 && lightmaps->GetLightmapTextureIDs()[1].indirect != 0 &&
              lightmaps->GetLightmapTextureIDs()[0].third == 0 && lightmaps->GetLightmapTextureIDs()[1].third == 0,
          "slot 21 holds the first level's two lightmap pairs");

    bool sceneRootActive = false;
    std::vector<Object*> gameObjects;
    Object::FindObjectsOfType(GameObject::kClassID, &gameObjects);
    for (Object* object : gameObjects)
        if (std::string(object->GetName()) == "Main Scene Root")
            sceneRootActive = static_cast<GameObject*>(object)->IsActive() && !object->IsPersistent();
    Check(sceneRootActive, "the first level's game object is loaded and active");

    // The engine made the phone's screen manager; the device's creation gives
    // it the surface size, here the settings' 640 x 480 held in landscape.
    ScreenManagerIPhone* phoneScreen = dynamic_cast<ScreenManagerIPhone*>(GetScreenManagerPtr());
    Check(phoneScreen != nullptr, "the phone screen manager");
    phoneScreen->SetNativeResolution(640, 480);
    phoneScreen->SetScreenOrientation(3);
    // The null device reports no render textures of any size, which would refuse the request.
    GetDeviceCapabilities().hasNPOTRenderTextures = true;
    Check(GetScreenManager().GetWidth() == 640 && GetScreenManager().GetHeight() == 480, "640 x 480 surface");
    GetScreenManager().RequestResolution(320, 240, false, 60);
    Check(GetScreenManager().GetWidth() == 640, "a request waits for the next frame");

    for (int frame = 0; frame < 5; ++frame)
        PlayerLoop();
    Check(GetPlayerFrameCounter() == 5, "five frames");
    Check(GetScreenManager().GetWidth() == 320 && GetScreenManager().GetHeight() == 240, "request applied in a frame");
    // Each frame's network step finds the peer inactive and goes no further.
    Check(queryPeer->activeQueries == activeQueriesBeforeFrames + 5 && queryPeer->receives == 0 &&
              queryPeer->startsAndConnects == 0 && queryPeer->shutdowns.empty(),
          "the master-server client is stepped once a frame on its inactive peer (asked " +
              std::to_string(queryPeer->activeQueries - activeQueriesBeforeFrames) + " times)");

    ShutdownLeavingNoLiveObject();
    Check(queryPeer->shutdowns == std::vector<int>{100}, "the quit shuts the master-server client's peer down once");
    Check(log.Console().find("aster server") == std::string::npos, "no master-server line:\n" + log.Console());
    SetNetworkingKit(nullptr);
    Check(GetPersistentManagerPtr() == nullptr, "persistent manager deleted");
    Check(GetScreenManagerPtr() == nullptr, "screen manager deleted");
    for (const CapturedLog& message : log.Messages())
        Check(message.logType != 0, "no error logged: " + message.message);
    SetGfxDevice(nullptr);
    ExitScenario(0);
}

struct StoredTimeCase
{
    float fixedTimestep;
    float maximumTimestep;
    float timeScale;
    float expectedFixed;
    float expectedMaximum;
    float expectedScale;
    bool scaleRefused;
};

void LoadedTimeSettingsAreRepairedAndFramesEnd(const StoredTimeCase& c)
{
    const std::string folder = MakeDataFolder("ovana-startup");
    WriteInSubprocess(PlayerClassList(), folder, ManagersWith({}, [c](Object& object) {
                          StoreTimeSettings(object, c.fixedTimestep, c.maximumTimestep, c.timeScale);
                      }));
    LogCapture log;
    StartedEngine engine;
    StartUpTo(folder, true, true, engine);
    TimeManager& time = GetTimeManager();
    Check(time.IsPersistent(), "the time manager is the stored one");
    Check(time.GetFixedDeltaTime() == c.expectedFixed, "fixed timestep " + std::to_string(time.GetFixedDeltaTime()));
    Check(time.GetMaximumTimestep() == c.expectedMaximum,
          "maximum timestep " + std::to_string(time.GetMaximumTimestep()));
    Check(time.GetTimeScale() == c.expectedScale, "time scale " + std::to_string(time.GetTimeScale()));
    Check(log.Count("Time.timeScale is out of range. Needs to be between 0.01 and 100.") == (c.scaleRefused ? 1 : 0),
          "the refused time scale is reported");

    // A frame that never ends fails the scenario (SIGALRM) instead of the test run.
    alarm(10);
    PlayerLoadFirstLevel();
    for (int frame = 0; frame < 3; ++frame)
        PlayerLoop();
    alarm(0);
    Check(GetPlayerFrameCounter() == 3, "three frames");
    ExitScenario(0);
}

void NonManagerAtLocalIDFiveGivesADefaultSlotFour()
{
    const std::string folder = MakeDataFolder("ovana-startup");
    // Slot 15 has no class in this program: what its local ID holds is never read.
    WriteInSubprocess(PlayerClassList(), folder, ManagersWith({{5, "GameObject"}, {16, "TagManager"}}));

    LogCapture log;
    StartedEngine engine;
    StartUpTo(folder, true, true, engine);
    GameManager* scriptMapper = GetManagerFromSlot(kScriptMapper);
    Check(scriptMapper != nullptr && !scriptMapper->IsPersistent(), "slot 4 holds a new manager");
    Check(std::string(scriptMapper->GetName()) == "ScriptMapper", "named after its class");
    Check(GetManagerFromSlot(kNetworkManager) == nullptr, "slot 15 stays empty");
    const int32_t atSixteen = GetPersistentManager().PathAndLocalIDToInstanceID("mainData", 16);
    Check(Object::IDToPointer(atSixteen) == nullptr, "local ID 16 is not read");
    Check(log.Messages().empty(), "nothing reported");
    ExitScenario(0);
}

void MissingPreload(int localID, const char* replacement, const char* expected)
{
    const std::string folder = MakeDataFolder("ovana-startup");
    WriteInSubprocess(PlayerClassList(), folder, ManagersWith({{localID, replacement}}));
    LogCapture log;
    StartedEngine engine;
    StartUpTo(folder, false, false, engine);
    Check(ConsoleCount(log, expected) == 1, std::string("console has '") + expected + "':\n" + log.Console());
    ExitScenario(0);
}

void WrongGlobalManagerFailsTheLoad()
{
    const std::string folder = MakeDataFolder("ovana-startup");
    // Local ID 8 (slot 7, time manager) holds another global manager.
    WriteInSubprocess(PlayerClassList(), folder, ManagersWith({{8, "TagManager"}}));
    LogCapture log;
    StartedEngine engine;
    StartUpTo(folder, true, false, engine);
    Check(ConsoleCount(log, "PlayerInitEngineGraphics: Could not load global game manager #7\n\n") == 1, log.Console());
    ExitScenario(0);
}

void MissingMainData()
{
    const std::string folder = MakeDataFolder("ovana-startup");
    CreateDirectory(folder);
    LogCapture log;
    StartedEngine engine;
    StartUpTo(folder, false, false, engine);
    Check(ConsoleCount(log, "No mainData file was found, quitting player!\n") == 1, log.Console());
    ExitScenario(0);
}

// The demo with a reference that names an object of another class: the load
// repairs it, the frames run, and the clean-up leaves no object behind (nor
// destroys one twice, or one under an owner it does not have).
void DamagedReferencesAreRepairedAndCleanedUp(const DemoDamagedReferences& damage, const char* repair)
{
    const std::string folder = MakeDataFolder("ovana-startup");
    WriteInSubprocess(PlayerClassList(), folder, [&damage](const std::string& out) {
        DemoDataVariant variant;
        variant.changeObjects = damage.changeObjects;
        return WriteDemoDataFolder(out, variant);
    });
    LogCapture log;
    StartedEngine engine;
    StartUpTo(folder, true, true, engine);
    alarm(10);
    PlayerLoadFirstLevel();
    for (int frame = 0; frame < 3; ++frame)
        PlayerLoop();
    alarm(0);
    Check(log.Count(repair) == 1, std::string("the repair is reported: ") + repair + "\n" + log.Console());
    std::vector<Object*> gameObjects;
    Object::FindObjectsOfType(GameObject::kClassID, &gameObjects);
    for (const char* name : {"Main Scene Root", "Main Camera"})
    {
        GameObject* found = nullptr;
        for (Object* object : gameObjects)
            if (std::string(object->GetName()) == name)
                found = static_cast<GameObject*>(object);
        Transform* transform = found != nullptr ? GetTransform(*found) : nullptr;
        Check(transform != nullptr && transform->GetGameObjectPtr() == found,
              std::string(name) + " is loaded with a transform of its own");
    }
    ShutdownLeavingNoLiveObject();
    SetGfxDevice(nullptr);
    ExitScenario(0);
}

// ---- Tests ------------------------------------------------------------------------------------------------
class PlayerStartup : public ::testing::Test
{
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(PlayerStartup, DemoFolderStartsRunsFramesAndCleansUpEveryObject)
{
    EXPECT_EXIT(DemoFolderStartsRunsAndCleansUp(), ::testing::ExitedWithCode(0), "");
}

TEST_F(PlayerStartup, StoredTimeSettingsAreRepairedBeforeTheFirstFrameWhichEnds)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float third = 0.33333334f;
    const StoredTimeCase cases[] = {
        // Fixed timestep zero, negative, not a number: raised to 0.0001 s.
        {0.0f, third, 1.0f, 0.0001f, third, 1.0f, false},
        {-1.0f, third, 1.0f, 0.0001f, third, 1.0f, false},
        {nan, nan, 1.0f, 0.0001f, 0.0001f, 1.0f, false},
        // Time scale not a number, or far above the maximum: the setter refuses it.
        {0.02f, third, nan, 0.02f, third, 1.0f, true},
        {0.02f, third, 1e30f, 0.02f, third, 1.0f, true},
        // In range but extreme: kept, and the frames still end.
        {0.0001f, 1e30f, 99.0f, 0.0001f, 1e30f, 99.0f, false},
    };
    for (const StoredTimeCase& c : cases)
        EXPECT_EXIT(LoadedTimeSettingsAreRepairedAndFramesEnd(c), ::testing::ExitedWithCode(0), "")
            << c.fixedTimestep << " " << c.maximumTimestep << " " << c.timeScale;
}

TEST_F(PlayerStartup, NonManagerAtLocalIDFiveGivesADefaultManagerInSlotFour)
{
    EXPECT_EXIT(NonManagerAtLocalIDFiveGivesADefaultSlotFour(), ::testing::ExitedWithCode(0), "");
}

TEST_F(PlayerStartup, AMissingOrWrongPreloadManagerFailsWithItsSlot)
{
    struct Case
    {
        int localID;
        const char* replacement;
        const char* expected;
    };
    const Case cases[] = {
        {1, nullptr, "PlayerInitEngineNoGraphics settings: Could not preload global game manager #0\n"},
        {12, nullptr, "PlayerInitEngineNoGraphics settings: Could not preload global game manager #11\n"},
        {14, "TagManager", "PlayerInitEngineNoGraphics settings: Could not preload global game manager #13\n"},
    };
    for (const Case& c : cases)
        EXPECT_EXIT(MissingPreload(c.localID, c.replacement, c.expected), ::testing::ExitedWithCode(0), "")
            << c.expected;
}

TEST_F(PlayerStartup, AGlobalManagerOfTheWrongClassFailsTheLoad)
{
    EXPECT_EXIT(WrongGlobalManagerFailsTheLoad(), ::testing::ExitedWithCode(0), "");
}

TEST_F(PlayerStartup, NoMainDataFailsBeforeTheEngineStarts)
{
    EXPECT_EXIT(MissingMainData(), ::testing::ExitedWithCode(0), "");
}

TEST_F(PlayerStartup, AReferenceNamingAnObjectOfAnotherClassIsRepairedAndCleanedUp)
{
    // The line each damage's repair logs, by the damage's name.
    const std::map<std::string, const char*> repairs = {
        {"component-list-names-a-game-object", "Failed to load component (Transform)! Removing it!"},
        {"component-list-names-its-game-object", "Failed to load component (Camera)! Removing it!"},
        {"hierarchy-names-game-objects", "CheckConsistency: Transform child can't be loaded"},
    };
    ASSERT_EQ(int(repairs.size()), kDemoDamagedReferencesCount);
    for (int i = 0; i < kDemoDamagedReferencesCount; ++i)
    {
        const DemoDamagedReferences& damage = kDemoDamagedReferences[i];
        EXPECT_EXIT(DamagedReferencesAreRepairedAndCleanedUp(damage, repairs.at(damage.name)),
                    ::testing::ExitedWithCode(0), "")
            << damage.name;
    }
}
} // namespace
