#pragma once
// The kit-side support that stays active although no character-controller
// or cloth class exists: the controller manager's holder for the physics
// lifetime, and the per-frame cloth pass, which smooths its delta time and
// runs the skinned-mesh pass that feeds cloth every frame while physics runs.

#include <cstddef>
#include <vector>

class KitScene;
class KitSDK;

// The controller manager's allocations bypass the engine's memory manager.
class ControllerManagerAllocator
{
public:
    virtual ~ControllerManagerAllocator() = default;
    virtual void* mallocDEBUG(std::size_t size, const char* fileName, int line);
    virtual void* mallocDEBUG(std::size_t size, const char* fileName, int line, const char* className,
                              int memoryType);
    virtual void* malloc(std::size_t size);
    virtual void* malloc(std::size_t size, int memoryType);
    virtual void* realloc(void* memory, std::size_t size);
    virtual void free(void* memory);
    virtual void check() {}
};

// Called at the end of physics start-up and at physics clean-up.
void CreateControllerManager();
void DestroyControllerManager();
bool HasControllerManager();

// The first frame takes the delta time as it is; later ones move 1% towards it.
float SmoothClothDeltaTime(float smoothed, float deltaTime);

// Without cloth scenes (physics never started) nothing runs. Otherwise the
// skinned meshes of cloth sources are prepared, every frame whether any
// cloth exists or not, and every cloth scene that holds no cloth is
// released. True when the skinned-mesh pass ran.
bool RunClothPass(std::vector<KitScene*>& clothScenes, KitSDK* sdk);
