// The real player on the demo "Data" folder with 10^3 mesh renderers added
// to its first level, in a process of its own: the first frame registers
// them at handles 0..999, and later frames allocate nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/ClassRegistration.h"
#include "DataTools/DataBuilder/DemoDataFolder.h"
#include "DataTools/DataBuilder/DemoScriptFields.h"
#include "PlatformDependent/Linux/LinuxApplicationShell.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/OvanaScene.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Misc/EngineInitialization.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Tests/Runtime/Misc/PlayerScenarioSupport.h"

namespace
{
// A lower bound, not the exact total: the demo level brings renderers of its own.
const int kRendererCount = 1000;

// The demo folder, its first level ("mainData") holding the renderers too.
bool WriteFolderWithRenderers(const std::string& folder)
{
    DemoDataBuild build;
    AddDemoDataFiles(build);
    for (int i = 0; i < kRendererCount; ++i)
    {
        GameObject* gameObject = build.Create<GameObject>();
        Transform* transform = build.Create<Transform>();
        MeshFilter* filter = build.Create<MeshFilter>();
        MeshRenderer* renderer = build.Create<MeshRenderer>();
        if (!gameObject || !transform || !filter || !renderer)
            return false;
        gameObject->SetName(("Renderer " + std::to_string(i)).c_str());
        // Saved as active, since the scenario expects each of these renderers to be registered
        // once the level runs.
        gameObject->SetSelfActiveInternal(true);
        for (Component* component : {static_cast<Component*>(transform), static_cast<Component*>(filter),
                                     static_cast<Component*>(renderer)})
        {
            // The link has to be made in both directions: the game object lists the component
            // together with its class ID, and the component points back to the game object.
            gameObject->GetComponentContainerInternal().push_back(
                GameObject::ComponentPair{component->GetClassIDVirtual(), DeferredObjectPtr<Component>(component)});
            component->SetGameObjectInternal(gameObject);
        }
        // The game object and its three components are four separate objects, and each is added to
        // the level's file on its own.
        for (Object* object : {static_cast<Object*>(gameObject), static_cast<Object*>(transform),
                               static_cast<Object*>(filter), static_cast<Object*>(renderer)})
            build.AddObject("mainData", *object);
    }
    // The result is kept for the return so that the script images are dropped whether or not the
    // writing succeeded.
    const bool written = build.GetFiles().WriteAll(folder);
    ForgetDemoScriptImages();
    return written;
}

// Checks two things on one running player: that handles and renderers match one to one, and that
// frames in which nothing changes make no heap call.
void RenderersRegisterOnTheFirstFrameAndIdleFramesAllocateNothing()
{
    const std::string folder = MakeDataFolder("ovana-scene-registry");
    WriteInSubprocess(PlayerClassList(), folder, &WriteFolderWithRenderers);

    NullGfxDevice device;
    LinuxApplicationShell shell;
    SetNativeClassList(PlayerClassList().data(), static_cast<int>(PlayerClassList().size()));
    SetApplicationShell(&shell);
    InstallPlayerModules();
    Check(PlayerInitEngineNoGraphics(folder, folder.substr(0, folder.size() - 5)), "engine start");
    // Installed between the two halves of start-up, so the graphics half already finds a device.
    SetGfxDevice(&device);
    Check(PlayerInitEngineGraphics(), "graphics start");
    InitializeEngineGraphics();
    PlayerLoadFirstLevel();

    OvanaScene* scene = GetOvanaScene();
    Check(scene != nullptr, "the scene registry exists");
    // The registry is examined only after this first frame, because the renderers register during
    // it and not while the level loads.
    PlayerLoop();
    // The thousand and the demo level's own, its particle renderers (and
    // its legacy particles' renderer) among them.
    std::vector<Object*> renderers;
    // The three searches collect into the same vector, so its size is the total over all three
    // classes.
    Object::FindObjectsOfType(MeshRenderer::kClassID, &renderers);
    Object::FindObjectsOfType(kParticleSystemRendererClassID, &renderers);
    Object::FindObjectsOfType(kParticleRendererClassID, &renderers);
    const int rendererCount = static_cast<int>(renderers.size());
    // Both halves are needed. The equality alone would hold if the added renderers had never been
    // loaded, and the lower bound alone would miss renderers left unregistered.
    Check(rendererCount >= kRendererCount && scene->GetNodeCount() == rendererCount,
          "registered: " + std::to_string(scene->GetNodeCount()) + " of " + std::to_string(rendererCount));
    // With n renderers, each holding a different handle from 0 to n - 1, no handle can be free or
    // shared. One flag for each handle is enough to prove it.
    std::vector<bool> taken(rendererCount, false);
    for (Object* object : renderers)
    {
        const SceneHandle handle = static_cast<Renderer*>(object)->GetSceneHandle();
        // The range is tested before the handle is used as an index into "taken".
        Check(handle >= 0 && handle < rendererCount && !taken[handle], "one renderer per handle");
        Check(scene->GetRendererNode(handle).renderer == static_cast<BaseRenderer*>(static_cast<Renderer*>(object)),
              "the node names its renderer");
        taken[handle] = true;
    }

    // Ten frames to warm up, so that buffers which grow on first use have reached their size
    // before the counter is read.
    for (int frame = 0; frame < 10; ++frame)
        PlayerLoop();
    const uint64_t before = GetMemoryManager().GetHeapAllocationCallCount();
    for (int frame = 0; frame < 20; ++frame)
        PlayerLoop();
    // The difference is taken before the message below is put together, so the strings built for
    // it are not counted. A single call per frame would already show as 20.
    const uint64_t calls = GetMemoryManager().GetHeapAllocationCallCount() - before;
    Check(calls == 0, "heap calls in 20 idle frames: " + std::to_string(calls));

    Check(ShutdownPlayer(true, true), "shutdown");
    SetGfxDevice(nullptr);
    SetApplicationShell(nullptr);
    ExitScenario(0);
}
}

TEST(PlayerSceneRegistry, RenderersRegisterOnTheFirstFrameAndIdleFramesAllocateNothing)
{
    // The player runs in a newly started process, so its heap counter and registry are not touched
    // by other tests in this program.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RenderersRegisterOnTheFirstFrameAndIdleFramesAllocateNothing(), ::testing::ExitedWithCode(0), "");
}
