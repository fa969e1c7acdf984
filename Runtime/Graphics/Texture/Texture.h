#pragma once
// Texture: the base of every texture object. It owns the device texture ID,
// the sampler settings record and how it reaches the device, the stored
// colour space and lightmap format, the UV scale and texel size materials
// read, and the list of texture environments that display it. Beside it,
// the process-wide anisotropy mode and master texture limit the quality
// settings drive.
//
// Sections: the users of a texture; Texture; the stored settings record.

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/TextureSettings.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/TransferNamedType.h"
#include "Runtime/Utilities/LinkedList.h"

class GfxDevice;
class ImageReference;

// ---- The users of a texture ---------------------------------------------------------------
// What displays a texture implements (the shader library's texture
// environments, Prismoda::TexEnv): it joins the texture's list through its
// node and leaves it by itself. An interface here keeps textures below the
// shader library.
class TextureUser
{
public:
    TextureUser() : m_TextureUserNode(this) {}
    virtual ~TextureUser() = default;
    virtual void SetMipBias(float bias) = 0;
    virtual void SetUVScale(float x, float y) = 0;
    ListNode<TextureUser>& GetTextureUserNode() { return m_TextureUserNode; }

private:
    ListNode<TextureUser> m_TextureUserNode;
};

// ---- Texture ---------------------------------------------------------------------------
class Texture : public NamedObject
{
    DECLARE_OBJECT_CLASS(Texture, kTextureClassID, NamedObject)
public:
    Texture(MemoryLabel label, ObjectCreationMode mode);
    ~Texture() override;

    // Lightmap format and stored colour space 0.
    void Reset() override;
    // Filter into 0 to 2, wrap into 0 to 1, silently.
    void CheckConsistency() override;
    // A reached texture holds no references worth following.
    bool ShouldSkipReferenceScan() const override { return true; }

    // -- The operations every texture answers, in slot order.
    virtual TextureDimension GetDimension() const = 0;
    virtual bool ExtractImage(ImageReference& destination, int frame = 0) const = 0;
    virtual TextureID GetTextureID() const { return m_TexID; }
    // The ID materials and lightmaps bind, never overridden: for a 2D texture of
    // other than power-of-two size the copy scaled to fill the device size,
    // where GetTextureID answers the padded copy addressed texel by texel.
    TextureID GetMainTextureID() const { return m_TexID; }
    virtual int GetDataWidth() const = 0;
    virtual int GetDataHeight() const = 0;
    virtual int GetGLWidth() const { return GetDataWidth(); }
    virtual int GetGLHeight() const { return GetDataHeight(); }
    virtual bool HasMipMap() const = 0;
    virtual int CountMipmaps() const = 0;
    // The sampler settings to the device, then the mip bias to the users.
    virtual void ApplySettings();
    virtual void ReloadToGfxDevice() = 0;

    // -- Settings: a changed value is applied at once.
    GLTextureSettings& GetSettings() { return m_TextureSettings; }
    const GLTextureSettings& GetSettings() const { return m_TextureSettings; }
    void SetFilterMode(int mode);
    void SetWrapMode(int mode);
    int GetStoredColorSpace() const { return m_ColorSpace; }
    void SetStoredColorSpace(int space);
    // Stores without applying (render textures before their device storage exists).
    void SetStoredColorSpaceNoDirty(int space) { m_ColorSpace = space; }
    // The colour space the device receives: the stored one only while the
    // active colour space is linear.
    int GetDeviceColorSpace() const;
    int GetLightmapFormat() const { return m_LightmapFormat; }
    void SetLightmapFormat(int format) { m_LightmapFormat = format; }

    // -- What materials read.
    const Vector2f& GetUVScale() const { return m_UVScale; }
    void SetUVScale(float x, float y);
    const Vector2f& GetTexelSize() const { return m_TexelSize; }
    void AddUser(TextureUser& user);
    void NotifyMipBiasChanged();
    void NotifyUVScaleChanged();

    // -- Process-wide settings (main thread).
    // The quality level's anisotropic mode: 0 disabled, 1 per texture, 2
    // forced on; every loaded texture applies its settings again.
    static void SetAnisoLimit(int mode, bool force = false);
    // Uploads skip this many top mip levels; with reloadTextures every loaded
    // texture is uploaded again when the limit changed.
    static void SetMasterTextureLimit(int limit, bool reloadTextures);
    static int GetMasterTextureLimit();
    // ReloadToGfxDevice on every loaded texture (the device lost its storage).
    static void ReloadAll();

protected:
    void SetTexelSize(float x, float y) { m_TexelSize = Vector2f(x, y); }
    // The device the texture's IDs come from and go to: the installed one, or
    // a null device without one (no context: nothing reaches GL).
    static GfxDevice& TextureDevice();

    GLTextureSettings m_TextureSettings;
    TextureID m_TexID;
    int m_LightmapFormat = 0;
    int m_ColorSpace = 0;

private:
    Vector2f m_UVScale;
    Vector2f m_TexelSize;
    ListNode<TextureUser> m_Users;
};

DECLARE_CLASS_ENTRY(Texture)

// The sampler settings to the device for one texture ID.
void ApplyTextureSettings(const GLTextureSettings& settings, TextureID texture, TextureDimension dimension,
                          bool hasMipMap, int colorSpace);

// ---- The stored settings record -----------------------------------------------------------
template <>
struct StructTransfer<GLTextureSettings>
{
    static std::string GetTypeString() { return "GLTextureSettings"; }
    template <class TransferFunction>
    static void Transfer(GLTextureSettings& data, TransferFunction& transfer)
    {
        TransferAsInt(transfer, "m_FilterMode", data.m_FilterMode);
        TransferAsInt(transfer, "m_Aniso", data.m_Aniso);
        transfer.Transfer("m_MipBias", data.m_MipBias);
        TransferAsInt(transfer, "m_WrapMode", data.m_WrapMode);
    }
};
