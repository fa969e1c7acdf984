#include "Classes/LowerResBlit.h"

#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/Texture/Texture.h"

namespace
{
const int kLowerResBlitHideFlags = 13;
const int kLowerResBlitAwakeMode = 4;

// A 2D texture whose device texture is a GL name the surface made; it
// uploads nothing and sets no sampler state (the surface set both). Not a
// registered class: only this unit makes one.
class LowerResBlitTexture : public Texture
{
public:
    LowerResBlitTexture(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode), m_OwnID(m_TexID) {}
    // The ID the texture was born with goes back to the device, never the wrapped name.
    ~LowerResBlitTexture() override { m_TexID = m_OwnID; }

    void Point(std::uint32_t glTexture, int width, int height)
    {
        m_TexID = TextureID(glTexture);
        m_Width = width;
        m_Height = height;
        SetTexelSize(1.0f / float(width), 1.0f / float(height));
    }

    TextureDimension GetDimension() const override { return kTexDim2D; }
    bool ExtractImage(ImageReference&, int) const override { return false; }
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    bool HasMipMap() const override { return false; }
    int CountMipmaps() const override { return 1; }
    void ReloadToGfxDevice() override {}
    void ApplySettings() override {}
    int GetRuntimeMemorySize() const override { return int(sizeof(LowerResBlitTexture)); }

private:
    TextureID m_OwnID;
    int m_Width = 1;
    int m_Height = 1;
};

int gTextureInstanceID = 0;

// Kept by instance ID: the engine's shutdown may destroy it before the surface goes.
LowerResBlitTexture* GetOrMakeTexture()
{
    if (Object* existing = Object::IDToPointer(gTextureInstanceID))
        if (LowerResBlitTexture* texture = dynamic_cast<LowerResBlitTexture*>(existing))
            return texture;
    LowerResBlitTexture* texture = NewObjectWithLabel<LowerResBlitTexture>(
        kMemTexture, OVANA_SOURCE_FILE, __LINE__, kMemTexture, kCreateAndRegister);
    AllocateAndAssignInstanceID(texture);
    texture->Reset();
    texture->SetHideFlags(kLowerResBlitHideFlags);
    texture->FinishLoad(kLowerResBlitAwakeMode);
    gTextureInstanceID = texture->GetInstanceID();
    return texture;
}
} // namespace

void LowerResBlit(std::uint32_t targetTexture, std::uint32_t targetWidth, std::uint32_t targetHeight,
                  std::uint32_t surfaceWidth, std::uint32_t surfaceHeight)
{
    if (targetWidth == 0 || targetHeight == 0)
        return;
    LowerResBlitTexture* texture = GetOrMakeTexture();
    RenderManager* renderManager = GetRenderManagerPtr();
    const Rectf saved = renderManager != nullptr ? renderManager->GetWindowRect() : Rectf();
    if (renderManager != nullptr)
        renderManager->SetWindowRect(Rectf(0.0f, 0.0f, float(surfaceWidth), float(surfaceHeight)));
    texture->Point(targetTexture, int(targetWidth), int(targetHeight));
    ImageFilters::Blit(texture, nullptr);
    if (renderManager != nullptr)
        renderManager->SetWindowRect(saved);
}

int GetLowerResBlitTextureID() { return gTextureInstanceID; }
