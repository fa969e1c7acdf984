#pragma once
// Material, as far as renderers need it: a named asset on a shader with its
// saved property values, that can be copied into an instance owned by one
// renderer. Building the run-time property sheet and drawing belong to the
// materials area, which extends this class.

#include <cstdint>

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Serialize/StoredValueTypes.h"
#include "Runtime/Shaders/SavedProperties.h"
#include "Runtime/Utilities/LinkedList.h"

class ChannelAssigns;
class Matrix4x4f;
class Texture;
namespace Prismoda
{
class PropertySheet;
}

struct ShaderClassTag
{
    enum : int { kClassID = kShaderClassID };
    static constexpr const char* kClassName = "Shader";
};

class Material : public NamedObject
{
    DECLARE_OBJECT_CLASS(Material, kMaterialClassID, NamedObject)
public:
    Material(MemoryLabel label, ObjectCreationMode mode);
    ~Material() override;

    // Instance ID of the renderer that owns this instance; 0 for a shared material.
    int32_t GetOwnerInstanceID() const { return m_OwnerInstanceID; }

    // The shader reference; 0 for none (the default shader stands in).
    const ForeignClassPPtr<ShaderClassTag>& GetShaderReference() const { return m_Shader; }
    void SetShaderReference(int32_t shaderInstanceID) { m_Shader.SetInstanceID(shaderInstanceID); }
    OvanaPropertySheet& GetSavedProperties() { return m_SavedProperties; }
    const OvanaPropertySheet& GetSavedProperties() const { return m_SavedProperties; }
    // The saved values are cleared, the shader's declared ones added.
    void Reset() override;
    // The next use builds the sheet again.
    void FinishLoad(int mode) override;

    // ---- The run-time sheet and drawing (through the shader host) ----
    // The shader object drawn with: the default one for no reference.
    Object* GetShader() const;
    // A shader: its declared properties join the saved ones and the sheet is
    // built anew. Null: no reference, the default shader's queue, the sheet kept.
    void SetShader(Object* shader);
    // The sheet from the shader's declared properties and the saved values.
    void BuildProperties();
    // The sheet, built first when there is none; null only when no shader
    // host can make one.
    Prismoda::PropertySheet* GetProperties();
    int GetActualRenderQueue();
    int GetPassCount();
    // The bindings to draw with, or null.
    const ChannelAssigns* SetPass(int pass, int subShader = 0);
    // A pass of another shader (a replacement) drawn with this material's
    // sheet; the material's own shader goes through SetPass.
    const ChannelAssigns* SetPassWithShader(int pass, Object& shader, int subShader);
    // Null when the shader has no shadow caster pass.
    const ChannelAssigns* SetShadowCasterPass();
    // Whether the material is in its shader's list of users.
    bool IsLinkedToShader() const { return m_ShaderLink.IsInList(); }

    // Saved entries change only where they exist; the sheet always.
    void SetFloat(FastPropertyName name, float value);
    // Stored as given; the sheet takes it in linear space when the colour
    // space is linear and the shader declares name a colour.
    void SetColor(FastPropertyName name, const ColorRGBAf& color);
    // Components outside 0..3 are ignored.
    void SetColorIndexed(FastPropertyName name, int component, float value);
    void SetTextureScaleOffsetIndexed(FastPropertyName name, int component, float value);
    // The sheet only: matrices are never saved.
    void SetMatrix(FastPropertyName name, const Matrix4x4f& matrix);
    // The saved entry keeps the texture's instance ID (0 for null).
    void SetTexture(FastPropertyName name, Texture* texture);
    // The saved entry's texture; null without an entry or a texture.
    Texture* GetTexture(FastPropertyName name) const;
    void SetTextureOffset(FastPropertyName name, const Vector2f& offset);
    // The sheet's offset; (0, 0) when the sheet has no such texture.
    Vector2f GetTextureOffset(FastPropertyName name);
    // Run time only: the saved angle is never written to a file.
    void SetTextureRotation(FastPropertyName name, float degrees);
    float GetFloat(FastPropertyName name);
    ColorRGBAf GetColor(FastPropertyName name);
    bool HasProperty(FastPropertyName name);

    // The shader's declared properties the saved maps lack, at their defaults.
    void AddNewShaderProperties();
    // Drops the sheet (engine clean-up, before the shader system goes); the
    // next use builds it again.
    void ReleaseProperties();
    // Leaves the shader's list of users.
    void UnlinkFromShader() { m_ShaderLink.RemoveFromList(); }

    // The renderer's own instance of material. Null stands for the built-in
    // "Default-Diffuse.mat"; a material the renderer already owns comes back
    // unchanged; anything else is copied, named with " (Instance)" appended
    // and owned by the renderer (0 without one). Never null. The flag only
    // matters outside the player.
    static Material* GetInstantiatedMaterial(Material* material, Object* owner, bool allowInEditMode);
    // A new material on shader, named after it, with its declared properties
    // saved and its sheet built.
    static Material* CreateMaterial(Object& shader, int hideFlags);
    // A new material with source's name, shader reference and saved values.
    static Material* CreateFromMaterial(const Material& source, int hideFlags);
    // A new shader from source text and a material on it, both with
    // hideFlags; null when no shader can be made.
    static Material* CreateFromShaderSource(const std::string& source, int hideFlags);

    DECLARE_OBJECT_SERIALIZE()

private:
    int32_t m_OwnerInstanceID;
    Prismoda::PropertySheet* m_Properties = nullptr;
    int32_t m_RenderQueue = 2000;
    ForeignClassPPtr<ShaderClassTag> m_Shader;
    OvanaPropertySheet m_SavedProperties;
    ListNode<Material> m_ShaderLink{this};

    // Joins the list of the shader the reference resolves to (not the default).
    void LinkToShader();
};

// The material with no shader reference (the default shader draws), made
// once from code with hide flags 13; drawn with when a renderer's material
// reference resolves to nothing. Made again after it is destroyed.
Material* GetDefaultShaderMaterial();

DECLARE_CLASS_ENTRY(Material)

template <class TransferFunction>
void Material::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer("m_Shader", m_Shader);
    transfer.Transfer("m_SavedProperties", m_SavedProperties);
}
