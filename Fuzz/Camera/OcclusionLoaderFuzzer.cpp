// Bytes read as a level's SceneSettings (the occlusion data, the query mode,
// the renderer and portal entries), then set up by the scene registry and
// culled with and without the occlusion query, over a registry holding a
// few renderers.
#include <cstdint>
#include <cstdio>

#include "Fuzz/Camera/OcclusionLoaderSupport.h"
#include "Runtime/Camera/Culler.h"
#include "Runtime/Camera/OvanaScene.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
volatile int gSink = 0;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetConsoleStream(std::fopen("/dev/null", "w"));
    SetLogMainThreadToCurrent();
    StartOcclusionObjectModel();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    SceneSettings* settings = static_cast<SceneSettings*>(
        CreateObjectFromClassID(SceneSettings::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    ByteVector bytes;
    bytes.assign(data, data + size);
    // An empty vector has no storage for the block reader to start from.
    if (!bytes.empty())
        ReadObjectFromVector(*settings, bytes);
    SetManagerPtrInContext(kSceneSettings, settings);
    settings->FinishLoad(3);

    OvanaScene& scene = *GetOvanaScene();
    VisibleNodes visible;
    Culler culler;
    for (bool occlusion : {true, false})
    {
        scene.BeginCameraRender();
        CullingParameters parameters;
        parameters.cullingMask = ~0u;
        parameters.useOcclusionCulling = occlusion;
        parameters.planeCount = 0;
        culler.Cull(parameters, nullptr, visible);
        gSink = static_cast<int>(visible.size()) + scene.GetNodeCount();
        scene.EndCameraRender();
    }
    // The written form is the block as read.
    ByteVector written;
    WriteObjectToVector(*settings, written);
    gSink = static_cast<int>(written.size());

    SetManagerPtrInContext(kSceneSettings, nullptr);
    DestroyEngineObject(settings);
    scene.CleanupOcclusion();
    scene.ResetVisibility();
    // Every renderer is back at a handle that names it.
    for (Renderer* renderer : FuzzRenderers())
        if (renderer->GetSceneHandle() < 0 || scene.GetRendererNode(renderer->GetSceneHandle()).renderer !=
                                                   static_cast<BaseRenderer*>(renderer))
            __builtin_trap();
    return 0;
}
