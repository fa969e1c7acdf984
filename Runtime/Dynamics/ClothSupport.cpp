#include "Runtime/Dynamics/ClothSupport.h"

#include <cstdlib>

#include "Runtime/Dynamics/PhysicsKit.h"
#include "Runtime/Filters/Deformation/SkinnedMeshFilter.h"

void* ControllerManagerAllocator::mallocDEBUG(std::size_t size, const char*, int) { return std::malloc(size); }
void* ControllerManagerAllocator::mallocDEBUG(std::size_t size, const char* fileName, int line, const char*, int)
{
    return mallocDEBUG(size, fileName, line);
}
void* ControllerManagerAllocator::malloc(std::size_t size) { return std::malloc(size); }
void* ControllerManagerAllocator::malloc(std::size_t size, int) { return malloc(size); }
void* ControllerManagerAllocator::realloc(void* memory, std::size_t size) { return std::realloc(memory, size); }
void ControllerManagerAllocator::free(void* memory) { std::free(memory); }

namespace
{
// The holder: the allocator and the manager's (empty) controller list. The
// rigid-body library has no controller manager of its own, so the holder
// is all there is until a controller class is added.
struct ControllerSupport
{
    ControllerManagerAllocator allocator;
    std::vector<void*> controllers;
};
ControllerSupport* gControllerSupport = nullptr;
} // namespace

void CreateControllerManager()
{
    if (gControllerSupport == nullptr)
        gControllerSupport = new ControllerSupport();
}

void DestroyControllerManager()
{
    delete gControllerSupport;
    gControllerSupport = nullptr;
}

bool HasControllerManager() { return gControllerSupport != nullptr; }

float SmoothClothDeltaTime(float smoothed, float deltaTime)
{
    if (smoothed == 0.0f)
        return deltaTime;
    return 0.01f * deltaTime + 0.99f * smoothed;
}

bool RunClothPass(std::vector<KitScene*>& clothScenes, KitSDK* sdk)
{
    if (clothScenes.empty())
        return false;
    // Every frame, cloth or not: skinned meshes rely on this pass.
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(false);
    // The kit holds no cloth, so a cloth scene has nothing to step.
    for (KitScene*& scene : clothScenes)
        if (scene != nullptr && sdk != nullptr)
        {
            sdk->ReleaseScene(scene);
            scene = nullptr;
        }
    return true;
}
