// The demo's "Particles" in the real player, each start-up in a process of
// its own (the class registry is process-wide): the count after the first
// second and in the steady state, the same particles at 0, 1, 4 and 8 job
// workers, hostile values that still end every frame, and no heap call in a
// frame once the system has grown; its "Smoke" culled while the camera
// looks away, rebuilt when it looks back; and its "Debris" above the ground.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "DataTools/DataBuilder/DemoDataFolder.h"
#include "DataTools/DataBuilder/DemoHostileParticles.h"
#include "DataTools/DataBuilder/DemoLevelParticles.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystem.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Misc/EngineInitialization.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Serialize/ByteVector.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Tests/Runtime/Misc/PlayerScenarioSupport.h"
#include "Tests/TestSupport/FunctionClock.h"
#include "Tests/TestSupport/LogCapture.h"

namespace
{
// The first frame lasts 0.02 s on the time manager's clock; each later one 1/60 s.
double gClockSeconds = 0.0;
double ReadTestClock() { return gClockSeconds; }

void StartPlayer(NullGfxDevice& device, int workers, const DemoDataVariant& variant = DemoDataVariant())
{
    const std::string folder = MakeDataFolder("ovana-particles");
    WriteInSubprocess(PlayerClassList(), folder,
                      [&variant](const std::string& out) { return WriteDemoDataFolder(out, variant); });
    GetMemoryManager().ThreadInitialize(MemoryManager::kMainThreadTempSize);
    InstallFunctionClock(&ReadTestClock);
    SetNativeClassList(PlayerClassList().data(), static_cast<int>(PlayerClassList().size()));
    InstallPlayerModules();
    SetJobWorkerCount(workers);
    const std::string bundle = folder.substr(0, folder.size() - 5);
    Check(PlayerInitEngineNoGraphics(folder, bundle), "PlayerInitEngineNoGraphics");
    SetGfxDevice(&device);
    Check(PlayerInitEngineGraphics(), "PlayerInitEngineGraphics");
    PlayerLoadFirstLevel();
}

ParticleSystem* FindParticlesNamed(const char* name)
{
    std::vector<Object*> found;
    Object::FindObjectsOfType(ParticleSystem::kClassID, &found);
    for (Object* object : found)
    {
        ParticleSystem* system = static_cast<ParticleSystem*>(object);
        if (system->GetGameObjectPtr() != nullptr && std::strcmp(system->GetGameObject().GetName(), name) == 0)
            return system;
    }
    return nullptr;
}

// The first level's "Particles" (its "Sparks" play beside them).
ParticleSystem& DemoParticles()
{
    ParticleSystem* system = FindParticlesNamed("Particles");
    Check(system != nullptr, "the first level holds \"Particles\"");
    return *system;
}

void Frames(int count)
{
    for (int i = 0; i < count; ++i)
    {
        gClockSeconds += GetPlayerFrameCounter() == 0 ? 0.02 : 1.0 / 60.0;
        PlayerLoop();
    }
}

void CheckCount(uint32_t count, uint32_t expected, const char* when)
{
    Check(count + 1 >= expected && count <= expected + 1,
          std::string(when) + ": " + std::to_string(count) + " particles, wanted " + std::to_string(expected) + " +- 1");
}

// The particles' bytes after the frames, written to path for the parent to compare.
void CountsAndBytes(int workers, const std::string& path)
{
    LogCapture log;
    NullGfxDevice device;
    StartPlayer(device, workers);
    Frames(60);
    ParticleSystem& system = DemoParticles();
    CheckCount(system.GetParticleCount(), 70, "after the first second");
    Frames(150);
    CheckCount(system.GetParticleCount(), 80, "150 frames later");
    const ParticleBuffer& p = system.GetLiveBuffer();
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(p.position.data()), std::streamsize(p.Count() * sizeof(Vector3f)));
    out.write(reinterpret_cast<const char*>(p.velocity.data()), std::streamsize(p.Count() * sizeof(Vector3f)));
    out.write(reinterpret_cast<const char*>(p.lifetime.data()), std::streamsize(p.Count() * sizeof(float)));
    out.write(reinterpret_cast<const char*>(p.randomSeed.data()), std::streamsize(p.Count() * sizeof(uint32_t)));
    Check(out.good(), "the particles are written");
    out.close();
    Check(log.Messages().empty(), "nothing logged: " + (log.Messages().empty() ? std::string() : log.Messages()[0].message));
    ExitScenario(0);
}

void NoHeapCallsOnceGrown()
{
    LogCapture log;
    NullGfxDevice device;
    StartPlayer(device, 4);
    // Five and a half seconds: every system reaches its steady count (the
    // debris lives 5 s), every job group and chunk has its room.
    Frames(330);
    for (int frame = 0; frame < 100; ++frame)
    {
        const uint64_t before = GetMemoryManager().GetHeapAllocationCallCount();
        Frames(1);
        const uint64_t calls = GetMemoryManager().GetHeapAllocationCallCount() - before;
        Check(calls == 0, std::to_string(calls) + " heap calls in frame " + std::to_string(frame));
    }
    Check(DemoParticles().GetParticleCount() > 0, "the system plays");
    ExitScenario(0);
}

// Values a damaged or hostile file can leave in a system, set straight into
// the demo's system (past the read's own limits) at 0 and at 8 workers:
// every frame ends, the capacity holds, and a grow no memory can hold
// stops the emission instead of the player.
struct HostileCase
{
    const char* what;
    void (*apply)(ParticleSystem&);
};

const HostileCase kHostileCases[] = {
    {"speed 1e9", [](ParticleSystem& s) { s.GetMainSettings().speed = 1e9f; }},
    {"speed NaN", [](ParticleSystem& s) { s.GetMainSettings().speed = std::numeric_limits<float>::quiet_NaN(); }},
    {"speed inf", [](ParticleSystem& s) { s.GetMainSettings().speed = std::numeric_limits<float>::infinity(); }},
    {"lengthInSec inf",
     [](ParticleSystem& s) { s.GetMainSettings().lengthInSec = std::numeric_limits<float>::infinity(); }},
    {"maxNumParticles 2^31-1 at a huge rate",
     [](ParticleSystem& s) {
         s.GetInitialModule().maxNumParticles = 2147483647;
         s.GetEmissionModule().rate.SetScalar(1e12f);
     }},
    {"minMaxState 7",
     [](ParticleSystem& s) {
         s.GetEmissionModule().rate.minMaxState = 7;
         s.GetInitialModule().startLifetime.minMaxState = 7;
         s.GetInitialModule().startColor.minMaxState = 7;
     }},
    {"look modules minMaxState 7",
     [](ParticleSystem& s) {
         s.GetColorModule().value.minMaxState = 7;
         s.GetSizeModule().value.minMaxState = 7;
         s.GetRotationModule().value.minMaxState = 7;
     }},
    {"look modules NaN",
     [](ParticleSystem& s) {
         s.GetSizeModule().value.scalar = std::numeric_limits<float>::quiet_NaN();
         s.GetRotationModule().value.scalar = std::numeric_limits<float>::infinity();
         s.GetSizeModule().value.minMaxState = kMinMaxScalar;
         s.GetRotationModule().value.minMaxState = kMinMaxScalar;
     }},
    {"forces minMaxState 7",
     [](ParticleSystem& s) {
         for (ParticleSystemModule* module : std::initializer_list<ParticleSystemModule*>{
                  &s.GetVelocityModule(), &s.GetForceModule(), &s.GetExternalForcesModule(), &s.GetClampVelocityModule()})
             module->enabled = true;
         s.GetVelocityModule().y.minMaxState = 7;
         s.GetForceModule().x.minMaxState = 7;
         s.GetClampVelocityModule().magnitude.minMaxState = 7;
     }},
    {"forces NaN, dampen NaN",
     [](ParticleSystem& s) {
         s.GetVelocityModule().enabled = s.GetForceModule().enabled = s.GetClampVelocityModule().enabled = true;
         s.GetVelocityModule().x.scalar = std::numeric_limits<float>::quiet_NaN();
         s.GetForceModule().y.scalar = std::numeric_limits<float>::infinity();
         s.GetForceModule().randomizePerFrame = true;
         s.GetClampVelocityModule().dampen = std::numeric_limits<float>::quiet_NaN();
         s.GetClampVelocityModule().separateAxis = true;
         s.GetClampVelocityModule().inWorldSpace = true;
     }},
    {"prewarm, lifetime 1e8",
     [](ParticleSystem& s) {
         s.GetMainSettings().prewarm = true;
         s.GetInitialModule().startLifetime.SetScalar(1e8f);
         s.GetVelocityModule().enabled = true;
     }},
    {"shape radius inf, angle NaN",
     [](ParticleSystem& s) {
         s.GetShapeModule().radius = std::numeric_limits<float>::infinity();
         s.GetShapeModule().angle = std::numeric_limits<float>::quiet_NaN();
         s.GetShapeModule().randomDirection = true;
     }},
};

void HostileSystemsEndEveryFrame(int workers)
{
    NullGfxDevice device;
    StartPlayer(device, workers);
    Frames(5);
    ParticleSystem& system = DemoParticles();
    ByteVector original;
    Check(WriteObjectToVector(system, original), "the demo system is written");
    for (const HostileCase& c : kHostileCases)
    {
        ReadObjectFromVector(system, original);
        c.apply(system);
        system.GetRuntime().stopped = true;
        system.Play();
        Frames(20);
        const ParticleBuffer& p = system.GetLiveBuffer();
        const int capacity = std::max(system.GetInitialModule().maxNumParticles, 0);
        Check(p.Count() <= uint32_t(capacity), std::string(c.what) + ": within the capacity");
        for (uint32_t i = 0; i < p.Count(); ++i)
            Check(std::isfinite(p.lifetime[i]), std::string(c.what) + ": finite lifetimes");
    }
    ExitScenario(0);
}

// The player on a copy of the demo whose first level also holds the hostile
// systems, as their file stores them: every frame ends (a frame's steps and
// its particle-steps are bounded), each system keeps its capacity and the
// read's limits, and a grow no memory can hold stops the emission.
void HostileCopyEndsEveryFrame(int workers)
{
    // A frame that never ends fails the scenario instead of stalling the suite.
    alarm(120);
    LogCapture log;
    NullGfxDevice device;
    DemoDataVariant variant;
    variant.changeObjects = &AddDemoHostileParticles;
    StartPlayer(device, workers, variant);
    Frames(120);
    for (int i = 0; i < kDemoHostileParticlesCount; ++i)
    {
        const DemoHostileParticles& c = kDemoHostileParticles[i];
        ParticleSystem* system = FindParticlesNamed(c.name);
        Check(system != nullptr, std::string(c.name) + ": loaded");
        const ParticleSystemMainSettings& settings = system->GetMainSettings();
        Check(settings.speed == c.readSpeed, std::string(c.name) + ": speed " + std::to_string(settings.speed));
        Check(settings.lengthInSec == c.readLengthInSec, std::string(c.name) + ": length");
        Check(system->GetInitialModule().maxNumParticles == c.readMaxNumParticles, std::string(c.name) + ": capacity");
        const ParticleBuffer& p = system->GetLiveBuffer();
        Check(p.Count() <= uint32_t(c.readMaxNumParticles), std::string(c.name) + ": within the capacity");
        for (uint32_t k = 0; k < p.Count(); ++k)
            Check(std::isfinite(p.lifetime[k]) && p.lifetime[k] >= 0.0f, std::string(c.name) + ": lifetimes");
        Check(system->IsPlaying() != c.subEmitter, std::string(c.name) + (c.subEmitter ? ": stopped" : ": still playing"));
    }
    // The read's limits on the shape and the sheet, and what the mesh shape
    // makes of meshes it cannot use.
    Check(FindParticlesNamed("Particles shape type 12, radius inf")->GetShapeModule().type == ShapeModule::kConeVolumeShell,
          "a shape type past the last reads as the last");
    const UVModule& sheet = FindParticlesNamed("Particles look modules minMaxState 7, 2^31-1 tiles")->GetUVModule();
    Check(sheet.animationType == UVModule::kSingleRow && sheet.rowIndex == 0, "the sheet's type and row read into range");
    Check(FindParticlesNamed("Particles look modules NaN")->GetUVModule().cycles == 1.0f, "endless cycles read as one");
    Check(FindParticlesNamed("Particles mesh shape, point mesh")->GetShapeModule().cachedMesh == nullptr,
          "a point mesh is no emitter");
    Check(FindParticlesNamed("Particles mesh shape, empty mesh")->GetShapeModule().meshTriangles.empty(),
          "an empty mesh has no triangles");
    Check(FindParticlesNamed("Particles mesh shape, strip mesh")->GetShapeModule().meshTriangles.size() == 2,
          "a strip's degenerate triangles are dropped");
    Check(FindParticlesNamed("Particles mesh shape, no area")->GetShapeModule().totalArea == 0.0f,
          "triangles of one point have no area");
    // No memory holds 2^31 particles: the system plays on without any.
    Check(FindParticlesNamed("Particles maxNumParticles 2^31-1 rate 1e12")->GetParticleCount() == 0,
          "the failed grow emits nothing");
    // The ordinary demo system beside them plays as ever.
    Check(FindParticlesNamed("Particles")->GetParticleCount() > 0, "the demo system plays");
    Check(log.Messages().empty(), "nothing logged: " + (log.Messages().empty() ? std::string() : log.Messages()[0].message));
    ExitScenario(0);
}

// ---- Collision in the player ------------------------------------------------------------------
// "Debris" bounces off the ground's mesh collider (y -1): no particle ends
// a frame below it; "Fountain" splashes where its drops land.
void DebrisStaysAboveTheGround(int workers)
{
    LogCapture log;
    NullGfxDevice device;
    StartPlayer(device, workers);
    ParticleSystem* debris = FindParticlesNamed("Debris");
    ParticleSystem* splash = FindParticlesNamed("Splash");
    Check(debris != nullptr && splash != nullptr, "the first level holds \"Debris\" and \"Splash\"");
    const float kGround = -1.0f;
    uint32_t rising = 0, splashes = 0;
    for (int frame = 0; frame < 300; ++frame)
    {
        Frames(1);
        const ParticleBuffer& p = debris->GetLiveBuffer();
        for (uint32_t i = 0; i < p.Count(); ++i)
        {
            Check(p.position[i].y >= kGround,
                  "frame " + std::to_string(frame) + ": a piece at (" + std::to_string(p.position[i].x) + ", " +
                      std::to_string(p.position[i].y) + ", " + std::to_string(p.position[i].z) +
                      ") moving at " + std::to_string(p.velocity[i].y) + ", below the ground");
            // Low and moving up: it has bounced.
            if (p.position[i].y < kGround + 0.3f && p.velocity[i].y > 0.5f)
                ++rising;
        }
        splashes = std::max(splashes, splash->GetParticleCount());
    }
    Check(debris->GetParticleCount() > 10, "the debris piles up");
    Check(rising > 0, "pieces bounce off the ground");
    Check(splashes >= 8, "the fountain splashes");
    Check(log.Messages().empty(), "nothing logged: " + (log.Messages().empty() ? std::string() : log.Messages()[0].message));
    ExitScenario(0);
}

// ---- Culling in the player ----------------------------------------------------------------------
// Beside the level's "Smoke", a twin of it whose stretched renderer keeps
// it from ever being culled.
void AddSmokeTwin(DemoDataBuild& build)
{
    if (ParticleSystem* twin = AddDemoSmoke(build, kDemoDataFiles[0].fileName, "Smoke twin", Vector3f(-6.0f, 0.0f, 9.0f)))
        DemoParticleRendererOf(*twin)->SetRenderMode(ParticleSystemRenderer::kStretchedBillboard);
}

Transform& MainCameraTransform()
{
    std::vector<Object*> cameras;
    Object::FindObjectsOfType(Camera::kClassID, &cameras);
    Check(!cameras.empty(), "the first level has a camera");
    Transform* transform = FindComponent<Transform>(static_cast<Camera*>(cameras[0])->GetGameObject());
    Check(transform != nullptr, "the camera has a transform");
    return *transform;
}

void SmokeCulledAndRebuilt(int workers)
{
    LogCapture log;
    NullGfxDevice device;
    DemoDataVariant variant;
    variant.changeObjects = &AddSmokeTwin;
    StartPlayer(device, workers, variant);
    Frames(30);
    ParticleSystem* smoke = FindParticlesNamed("Smoke");
    ParticleSystem* twin = FindParticlesNamed("Smoke twin");
    Check(smoke != nullptr && twin != nullptr, "the level holds \"Smoke\" and its twin");
    Check(smoke->CanCull() && !twin->CanCull(), "only \"Smoke\" may be culled");
    Check(smoke->GetPlayingIndex() >= 0, "\"Smoke\" plays");
    Transform& camera = MainCameraTransform();
    const Quaternionf ahead = camera.GetRotation();
    // Half a turn about the vertical: nothing of the level is in view.
    camera.SetRotation(ahead * Quaternionf(0.0f, 1.0f, 0.0f, 0.0f));
    Frames(2);
    Check(smoke->GetRuntime().culled, "\"Smoke\" is culled while out of view");
    Check(smoke->GetPlayingIndex() == -1 && smoke->GetParticleCount() == 0, "culled, it leaves the playing list empty");
    Check(twin->GetPlayingIndex() >= 0 && twin->GetParticleCount() > 0, "the twin plays on");
    // 7.3 s later the camera looks back.
    Frames(438);
    camera.SetRotation(ahead);
    Frames(1);
    Check(!smoke->GetRuntime().culled && smoke->GetPlayingIndex() >= 0, "seen again, \"Smoke\" plays");
    CheckCount(smoke->GetParticleCount(), twin->GetParticleCount(), "rebuilt against its twin");
    Frames(60);
    CheckCount(smoke->GetParticleCount(), twin->GetParticleCount(), "a second later");
    Check(log.Messages().empty(), "nothing logged: " + (log.Messages().empty() ? std::string() : log.Messages()[0].message));
    ExitScenario(0);
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ParticlePlayer : public ::testing::Test
{
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(ParticlePlayer, TheDemoSystemHoldsItsCountsAndTheSameParticlesAtAnyWorkerCount)
{
    std::vector<std::string> bytes;
    for (int workers : {0, 1, 4, 8})
    {
        // The scenario's process runs this test again from its start: a
        // fixed name in the test's own folder reaches it.
        const std::string path = "particle-bytes-" + std::to_string(workers) + ".bin";
        std::remove(path.c_str());
        EXPECT_EXIT(CountsAndBytes(workers, path), ::testing::ExitedWithCode(0), "") << workers << " workers";
        bytes.push_back(ReadFile(path));
        std::remove(path.c_str());
        EXPECT_FALSE(bytes.back().empty()) << workers << " workers";
    }
    for (size_t i = 1; i < bytes.size(); ++i)
        EXPECT_TRUE(bytes[i] == bytes[0]) << "run " << i << " differs from the run without workers";
}

TEST_F(ParticlePlayer, HostileValuesEndEveryFrameWithAndWithoutWorkers)
{
    for (int workers : {0, 8})
        EXPECT_EXIT(HostileSystemsEndEveryFrame(workers), ::testing::ExitedWithCode(0), "") << workers << " workers";
}

TEST_F(ParticlePlayer, AHostileCopyOfTheDemoEndsEveryFrameWithAndWithoutWorkers)
{
    for (int workers : {0, 8})
        EXPECT_EXIT(HostileCopyEndsEveryFrame(workers), ::testing::ExitedWithCode(0), "") << workers << " workers";
}

TEST_F(ParticlePlayer, NoDebrisEndsAFrameBelowTheGroundOver300Frames)
{
    for (int workers : {0, 4})
        EXPECT_EXIT(DebrisStaysAboveTheGround(workers), ::testing::ExitedWithCode(0), "") << workers << " workers";
}

TEST_F(ParticlePlayer, TheSmokeLeavesTheListOutOfViewAndComesBackLikeATwinNeverCulled)
{
    for (int workers : {0, 4})
        EXPECT_EXIT(SmokeCulledAndRebuilt(workers), ::testing::ExitedWithCode(0), "") << workers << " workers";
}

TEST_F(ParticlePlayer, FramesOfAGrownSystemMakeNoHeapCall)
{
    // Without the engine's global operator new (address-sanitizer builds) the
    // heap calls of plain C++ code never reach the memory manager.
    const uint64_t before = GetMemoryManager().GetHeapAllocationCallCount();
    ::operator delete(::operator new(16));
    if (GetMemoryManager().GetHeapAllocationCallCount() == before)
        GTEST_SKIP() << "global operator new does not go through the memory manager in this build";
    EXPECT_EXIT(NoHeapCallsOnceGrown(), ::testing::ExitedWithCode(0), "");
}
} // namespace
