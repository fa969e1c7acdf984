#pragma once
// Cubemap: six square power-of-two faces stored as the six frames of a
// Texture2D and uploaded as one cube texture (only where the device has cube
// maps); it is always clamped. It also keeps the list of source textures it
// was built from, which nothing reads.

#include <vector>

#include "Runtime/Graphics/Texture/Texture2D.h"

class Cubemap : public Texture2D
{
    DECLARE_OBJECT_CLASS(Cubemap, kCubemapClassID, Texture2D)
public:
    static const int kFaceCount = 6;

    Cubemap(MemoryLabel label, ObjectCreationMode mode);
    ~Cubemap() override {}

    TextureDimension GetDimension() const override { return kTexDimCUBE; }
    // Faces that are not square powers of two are refused, logged; the image count is always 6.
    bool InitTexture(int width, int height, int format, std::uint32_t options = 0, int imageCount = 1) override;
    void UploadTexture(bool dontUseSubImage) override;
    void RebuildMipMap() override;

    const std::vector<PPtr<Texture2D>>& GetSourceTextures() const { return m_SourceTextures; }

    DECLARE_OBJECT_SERIALIZE()

private:
    std::vector<PPtr<Texture2D>> m_SourceTextures;
};

DECLARE_CLASS_ENTRY(Cubemap)

template <class TransferFunction>
void Cubemap::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer("m_SourceTextures", m_SourceTextures);
    transfer.Align();
}
