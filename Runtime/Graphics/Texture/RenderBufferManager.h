#pragma once
// RenderBufferManager: the one pool of temporary render textures. Image
// filters, depth and shadow passes and the grab pass ask for a texture of a
// size and format, render into it and give it back; a returned texture
// waits in the idle list (most recently returned first) for a request with
// the same description, and one idle for more than 15 frames is destroyed.
// The pool names its textures by instance ID only, so a texture destroyed
// elsewhere is simply skipped. Main thread only.

#include <cstdint>
#include <list>
#include <set>

#include "Runtime/Allocator/PoolAllocator.h"

class RenderTexture;

class RenderBufferManager
{
public:
    // GetTempBuffer flags.
    enum : std::uint32_t
    {
        kCubeFlag = 1,
        kTransientFlag = 2,
        kDepthVariantFlag = 4,
    };
    // GetTempBuffer colour-space modes.
    enum
    {
        kFollowColorSpace = 0,
        kNeverSRGB = 1,
        kSRGB = 2,
    };
    // Idle longer than this many frames: destroyed.
    static const int kMaxIdleFrames = 15;

    // Width and height -1 take the current camera's pixel size. Null for a
    // cube that is not square and power of two, and for a size below 1
    // without a current camera (or of a cube).
    RenderTexture* GetTempBuffer(int width, int height, int depthFormat, int colorFormat, std::uint32_t flags = 0,
                                 int colorSpaceMode = kFollowColorSpace);
    // Null does nothing; a texture not handed out is logged and left alone.
    void ReleaseTempBuffer(RenderTexture* texture);
    // Once per frame: the next frame, and the long-idle textures destroyed.
    void GarbageCollect();
    // Every pooled texture, handed out or idle, destroyed.
    void Cleanup();

    int GetFrame() const { return m_Frame; }
    int GetIdleCount() const { return int(m_Idle.size()); }
    int GetInUseCount() const { return int(m_InUse.size()); }

private:
    struct IdleEntry
    {
        int frame;
        std::int32_t instanceID;
    };
    RenderTexture* TakeIdle(int width, int height, int depthFormat, int colorFormat, int dimension, bool srgb,
                            bool depthVariant);

    // Nodes come from pools of their own: reuse allocates nothing.
    std::list<IdleEntry, PoolAllocator<IdleEntry>> m_Idle;
    std::set<std::int32_t, std::less<std::int32_t>, PoolAllocator<std::int32_t>> m_InUse;
    int m_NameCounter = 0;
    int m_Frame = 0;
};

// The process's pool: made at engine start-up, freed (its textures left to
// Cleanup) at clean-up.
void InitRenderBufferManager();
void CleanupRenderBufferManager();
// Null outside start-up and clean-up.
RenderBufferManager* GetRenderBufferManagerPtr();
RenderBufferManager& GetRenderBufferManager();
