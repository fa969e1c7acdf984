/*
 * Keeps the device's sampler state and the users of a texture in step with its stored settings.
 * The setters for filter, wrap and colour space store a changed value and call the virtual
 * ApplySettings, which sends a range-checked copy to the device and then the mip bias to each
 * user. Users sit in a ring headed by the texture itself. The process-wide calls change a shared
 * setting or answer a device reload by walking the textures and calling the same virtual methods.
 */
#include "Runtime/Graphics/Texture/Texture.h"

#include <vector>

#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Serialize/PersistentManager.h"

IMPLEMENT_OBJECT_CLASS(Texture, kAbstractClass)

namespace
{
int gMasterTextureLimit = 0;

// Every loaded object whose class derives from Texture.
std::vector<Texture*> LoadedTextures()
{
    std::vector<Object*> objects;
    Object::FindObjectsOfType(kTextureClassID, &objects);
    std::vector<Texture*> textures;
    textures.reserve(objects.size());
    for (Object* object : objects)
        textures.push_back(static_cast<Texture*>(object));
    return textures;
}
} // namespace

Texture::Texture(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_UVScale(1.0f, 1.0f), m_TexelSize(1.0f, 1.0f)
{
    // Without a device the ID comes from a static call, so a texture can be constructed before one
    // is installed.
    m_TexID = IsGfxDevice() ? GetGfxDevice().CreateTextureID() : GfxDevice::NextTextureID();
    ListNode<TextureUser>::InitializeHead(m_Users);
}

Texture::~Texture()
{
    if (IsGfxDevice())
        GetGfxDevice().FreeTextureID(m_TexID);
    // Users are unlinked, not deleted: each pass takes the first node out until the head is alone
    // in the ring.
    while (!ListNode<TextureUser>::IsEmpty(m_Users))
        m_Users.GetNext()->RemoveFromList();
    // The head is not a member: unlinking it here keeps its destructor from touching freed nodes.
    m_Users.RemoveFromList();
}

void Texture::Reset()
{
    Super::Reset();
    m_LightmapFormat = 0;
    m_ColorSpace = 0;
}

void Texture::CheckConsistency()
{
    Super::CheckConsistency();
    m_TextureSettings.CheckConsistency();
}

void Texture::ApplySettings()
{
    ApplyTextureSettings(m_TextureSettings, GetTextureID(), GetDimension(), HasMipMap(), GetDeviceColorSpace());
    NotifyMipBiasChanged();
}

void Texture::SetFilterMode(int mode)
{
    if (m_TextureSettings.m_FilterMode == mode)
        return;
    m_TextureSettings.m_FilterMode = mode;
    ApplySettings();
}

void Texture::SetWrapMode(int mode)
{
    if (m_TextureSettings.m_WrapMode == mode)
        return;
    m_TextureSettings.m_WrapMode = mode;
    ApplySettings();
}

void Texture::SetStoredColorSpace(int space)
{
    if (m_ColorSpace == space)
        return;
    m_ColorSpace = space;
    ApplySettings();
}

int Texture::GetDeviceColorSpace() const
{
    // With 1 stored, the device receives 1 while the active space is 1, and 0 otherwise.
    return GetActiveColorSpace() == 1 ? m_ColorSpace : 0;
}

void Texture::SetUVScale(float x, float y)
{
    m_UVScale = Vector2f(x, y);
    NotifyUVScaleChanged();
}

void Texture::AddUser(TextureUser& user)
{
    // Inserting before the head appends to the ring. The new user is told nothing here; it hears
    // the bias and scale at the next notification.
    ListNode<TextureUser>::InsertBefore(m_Users, user.GetTextureUserNode());
}

void Texture::NotifyMipBiasChanged()
{
    // The next node is read after the call, so a user must not leave the list inside SetMipBias.
    for (ListNode<TextureUser>* node = m_Users.GetNext(); node != &m_Users; node = node->GetNext())
        node->GetData()->SetMipBias(m_TextureSettings.m_MipBias);
}

void Texture::NotifyUVScaleChanged()
{
    for (ListNode<TextureUser>* node = m_Users.GetNext(); node != &m_Users; node = node->GetNext())
        node->GetData()->SetUVScale(m_UVScale.x, m_UVScale.y);
}

void Texture::SetAnisoLimit(int mode, bool force)
{
    if (!TextureSettings::SetAnisoMode(mode, force))
        return;
    for (Texture* texture : LoadedTextures())
        texture->ApplySettings();
}

void Texture::SetMasterTextureLimit(int limit, bool reloadTextures)
{
    if (limit == gMasterTextureLimit)
        return;
    // Stored before the walk, so a reload that reads the limit sees the new value.
    gMasterTextureLimit = limit;
    if (reloadTextures)
        for (Texture* texture : LoadedTextures())
            texture->ReloadToGfxDevice();
}

int Texture::GetMasterTextureLimit() { return gMasterTextureLimit; }

void Texture::ReloadAll()
{
    std::vector<int32_t> ids;
    Object::FindAllDerivedObjects(kTextureClassID, &ids);
    for (int32_t id : ids)
    {
        Object* object = Object::IDToPointer(id);
        PersistentManager* manager = GetPersistentManagerPtr();
        // An ID may have no object in memory; it is then read through the manager, which can also
        // yield null.
        if (object == nullptr && manager != nullptr)
            object = manager->ReadObject(id);
        if (object != nullptr)
            static_cast<Texture*>(object)->ReloadToGfxDevice();
    }
}

void ApplyTextureSettings(const GLTextureSettings& settings, TextureID texture, TextureDimension dimension,
                          bool hasMipMap, int)
{
    // The OpenGL ES devices ignore the colour space: it is not part of their call.
    if (!IsGfxDevice())
        return;
    // Values not yet through CheckConsistency (set from code) are held in range too.
    GLTextureSettings checked = settings;
    // Only the copy is changed: a filter mode of 5 reaches the device within 0 to 2 while the
    // caller's record still holds 5.
    checked.CheckConsistency();
    GetGfxDevice().SetTextureParams(texture, dimension, TextureFilterMode(checked.m_FilterMode),
                                    TextureWrapMode(checked.m_WrapMode), settings.GetAppliedAniso(), hasMipMap);
}
