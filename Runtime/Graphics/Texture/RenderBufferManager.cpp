/*
 * Lends render textures by description and takes them back for reuse. A request first searches the
 * idle list and creates a texture only on a miss; the texture's ID then sits in the in-use set
 * until its release moves it to the front of the idle list, stamped with the present frame. An ID
 * is thus in one of the two containers at a time, and the stamp is what the per-frame collection
 * measures age by.
 */
#include "Runtime/Graphics/Texture/RenderBufferManager.h"

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture/RenderManagerQuery.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
RenderBufferManager* gManager = nullptr;

bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }

RenderTexture* Resolve(std::int32_t instanceID)
{
    return instanceID != 0 ? DynamicCast<RenderTexture>(Object::IDToPointer(instanceID)) : nullptr;
}

int DefaultFormat() { return IsGfxDevice() ? GetGfxDevice().GetDefaultRTFormat() : int(kRTFormatARGB32); }
int DefaultHDRFormat() { return IsGfxDevice() ? GetGfxDevice().GetDefaultHDRRTFormat() : int(kRTFormatARGBHalf); }
} // namespace

void InitRenderBufferManager()
{
    if (gManager == nullptr)
        gManager = new RenderBufferManager();
}

void CleanupRenderBufferManager()
{
    // Deleting the manager destroys none of its textures, so Cleanup has to run before this while
    // the IDs are still known.
    delete gManager;
    gManager = nullptr;
}

RenderBufferManager* GetRenderBufferManagerPtr() { return gManager; }
// Dereferences without a check: valid only between InitRenderBufferManager and
// CleanupRenderBufferManager.
RenderBufferManager& GetRenderBufferManager() { return *gManager; }

RenderTexture* RenderBufferManager::TakeIdle(int width, int height, int depthFormat, int colorFormat, int dimension,
                                             bool srgb, bool depthVariant)
{
    // The first match wins, which is the most recently returned one. An entry whose texture is
    // gone is passed over here and stays listed until GarbageCollect ages it out.
    for (auto entry = m_Idle.begin(); entry != m_Idle.end(); ++entry)
    {
        RenderTexture* texture = Resolve(entry->instanceID);
        if (texture == nullptr)
            continue;
        if (texture->GetDepthFormat() == depthFormat && texture->GetColorFormat() == colorFormat &&
            texture->GetDimension() == dimension && texture->GetSRGB() == srgb &&
            texture->IsDepthVariant() == depthVariant && texture->GetWidth() == width &&
            texture->GetHeight() == height)
        {
            // The ID is read from the list node, so it has to be copied into the set before erase
            // frees that node.
            m_InUse.insert(entry->instanceID);
            m_Idle.erase(entry);
            return texture;
        }
    }
    return nullptr;
}

RenderTexture* RenderBufferManager::GetTempBuffer(int width, int height, int depthFormat, int colorFormat,
                                                  std::uint32_t flags, int colorSpaceMode)
{
    // Formats 7 and 9 stand for the device's defaults and are resolved before the search, because
    // TakeIdle compares with the concrete format a texture stores.
    if (colorFormat == 7)
        colorFormat = DefaultFormat();
    if (colorFormat == 9)
        colorFormat = DefaultHDRFormat();
    const int dimension = (flags & kCubeFlag) != 0 ? kTexDimCUBE : kTexDim2D;
    const bool transient = (flags & kTransientFlag) != 0;
    const bool depthVariant = (flags & kDepthVariantFlag) != 0;
    // The format is already resolved here, so a request for format 9 never counts as sRGB.
    const bool srgb = (colorSpaceMode == kSRGB || (colorSpaceMode == kFollowColorSpace && GetActiveColorSpace() == 1)) &&
                      colorFormat != DefaultHDRFormat();

    if (width < 1 || height < 1)
    {
        float cameraWidth = 0.0f;
        float cameraHeight = 0.0f;
        if (dimension == kTexDimCUBE || !GetRenderManagerQuery().GetCurrentCameraPixelSize(cameraWidth, cameraHeight))
            return nullptr;
        // Adding 0.5 before the cut to an integer rounds to the nearest pixel: 639.6 becomes 640.
        if (height == -1)
            height = int(unsigned(cameraHeight + 0.5f));
        if (width == -1)
            width = int(unsigned(cameraWidth + 0.5f));
    }
    if (dimension == kTexDimCUBE && (!IsPowerOfTwo(width) || width != height))
        return nullptr;

    if (RenderTexture* texture = TakeIdle(width, height, depthFormat, colorFormat, dimension, srgb, depthVariant))
    {
        // A reused texture still carries its last user's sampler settings, so they go back to the
        // defaults with wrap mode 1.
        texture->GetSettings() = GLTextureSettings();
        texture->GetSettings().m_WrapMode = 1;
        texture->SetTransient(transient);
        if (transient)
            texture->DiscardContents();
        return texture;
    }

    ++m_NameCounter;
    RenderTexture* texture = static_cast<RenderTexture*>(
        CreateObjectFromClassID(kRenderTextureClassID, 0, kMemTexture, kCreateAndRegister));
    if (texture == nullptr)
        return nullptr;
    texture->Reset();
    texture->SetHideFlags(4);
    texture->SetName(Format("TempBuffer %d", m_NameCounter).c_str());
    texture->SetWidth(width);
    texture->SetHeight(height);
    // The colour format has to be set before SetSRGB, which checks it, and FinishLoad comes last
    // because it corrects and lists the finished description. No surface is made here;
    // RenderTexture::SetActive creates them on first use.
    texture->SetColorFormat(colorFormat);
    texture->SetDepthFormat(depthFormat);
    texture->SetDimension(dimension);
    texture->SetSRGB(srgb);
    texture->SetDepthVariant(depthVariant);
    texture->FinishLoad(4);
    m_InUse.insert(texture->GetInstanceID());
    return texture;
}

void RenderBufferManager::ReleaseTempBuffer(RenderTexture* texture)
{
    if (texture == nullptr)
        return;
    // A second release of the same texture also ends here, since the first one moved its ID out of
    // the set.
    auto found = m_InUse.find(texture->GetInstanceID());
    if (found == m_InUse.end())
    {
        LogMessageString("Attempting to release RenderTexture that were not gotten as a temp buffer", 0,
                         "Runtime/Graphics/RenderBufferManager", __LINE__, kLogModeError, texture->GetInstanceID(),
                         0);
        return;
    }
    m_InUse.erase(found);
    m_Idle.push_front(IdleEntry{m_Frame, texture->GetInstanceID()});
}

void RenderBufferManager::GarbageCollect()
{
    ++m_Frame;
    for (auto entry = m_Idle.begin(); entry != m_Idle.end();)
    {
        // A texture returned in frame 10 survives frame 25 (age 15) and goes in frame 26. An entry
        // stamped later than the present frame is dropped too.
        if (m_Frame - entry->frame > kMaxIdleFrames || entry->frame > m_Frame)
        {
            const std::int32_t instanceID = entry->instanceID;
            // The ID is copied and the entry erased first, so the list no longer names the texture
            // while it is being destroyed.
            entry = m_Idle.erase(entry);
            DestroyEngineObject(Resolve(instanceID));
        }
        else
            ++entry;
    }
}

void RenderBufferManager::Cleanup()
{
    // Textures still handed out are destroyed as well, so pointers their users hold are dead after
    // this.
    for (std::int32_t instanceID : m_InUse)
        DestroyEngineObject(Resolve(instanceID));
    m_InUse.clear();
    for (const IdleEntry& entry : m_Idle)
        DestroyEngineObject(Resolve(entry.instanceID));
    m_Idle.clear();
}
