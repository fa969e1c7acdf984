#pragma once
// What the occlusion loader fuzzer and its seed maker share: the object
// model with the renderers' and the cameras' classes, started once, and a
// few registered renderers whose instance IDs the seeds name (both
// processes make them in the same order, so the IDs agree).

#include <vector>

#include "Runtime/BaseClasses/BaseClassesRegistration.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Camera/CameraRegistration.h"
#include "Runtime/Camera/SceneSettings.h"
#include "Runtime/Filters/FiltersRegistration.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Graphics/Transform/Transform.h"

enum : int { kFuzzRendererCount = 6 };

inline std::vector<Renderer*>& FuzzRenderers()
{
    static std::vector<Renderer*> renderers;
    return renderers;
}

inline void StartOcclusionObjectModel()
{
    std::vector<ClassEntryFunction> entries(kBaseClassesEntries, kBaseClassesEntries + kBaseClassesEntryCount);
    entries.push_back(&RegisterClass_Transform);
    entries.insert(entries.end(), kFiltersEntries, kFiltersEntries + kFiltersEntryCount);
    entries.insert(entries.end(), kCameraEntries, kCameraEntries + kCameraEntryCount);
    RegisterAllClasses(entries.data(), static_cast<int>(entries.size()));
    InitializeObjectModel();
    CallClassInitializeFunctions();
    BuildMessageHandlerTable();
    kCameraModule.install();
    for (int i = 0; i < kFuzzRendererCount; ++i)
    {
        GameObject& gameObject = *static_cast<GameObject*>(
            CreateObjectFromClassID(GameObject::kClassID, 0, kMemBaseObject, kCreateAndRegister));
        gameObject.Reset();
        Object& transform = *CreateObjectFromClassID(Transform::kClassID, 0, kMemBaseObject, kCreateAndRegister);
        transform.Reset();
        Object& renderer = *CreateObjectFromClassID(MeshRenderer::kClassID, 0, kMemBaseObject, kCreateAndRegister);
        renderer.Reset();
        gameObject.AddComponentInternal(static_cast<Component*>(&transform));
        gameObject.AddComponentInternal(static_cast<Component*>(&renderer));
        gameObject.Activate();
        FuzzRenderers().push_back(static_cast<Renderer*>(&renderer));
    }
    Renderer::UpdateAllDirtyRenderers();
}
