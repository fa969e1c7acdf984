#pragma once
// What a material asks of its shader. Shaders live in a later area (the
// shader asset, on the text asset), so that area's module installs the
// implementation; until then the NullMaterialShaderHost answers: no shader,
// no sheet, queue 2000, no passes, nothing drawn. Sheets are made, copied and
// given textures here too: those parts of the sheet live with the shaders.
//
// Sections: the interface; the Null answers; the installer.

#include <cstdint>
#include <string>

#include "Runtime/Math/Vector2.h"
#include "Runtime/Shaders/Properties/FastPropertyName.h"
#include "Runtime/Utilities/LinkedList.h"

class ChannelAssigns;
class Material;
class Object;
class Texture;
namespace Prismoda
{
class IntShader;
class PropertySheet;
}

// ---- The interface ----------------------------------------------------------------------
class MaterialShaderHost
{
public:
    virtual ~MaterialShaderHost() = default;
    // The shader a reference names; the default shader object for 0 or a
    // reference that resolves to nothing (null only without one).
    virtual Object* ResolveShader(std::int32_t instanceID) = 0;
    // Whether the reference resolves to a shader of its own (not the default).
    virtual bool IsResolvable(std::int32_t instanceID) = 0;
    // A new sheet with the shader's declared properties (the caller holds
    // it), or a copy of another sheet; null when none can be made.
    virtual Prismoda::PropertySheet* MakeProperties(Object& shader) = 0;
    virtual Prismoda::PropertySheet* CopyProperties(const Prismoda::PropertySheet& source) = 0;
    virtual int GetQueue(Object& shader) = 0;
    // The parsed form the render loops read sub-shaders, passes and tags
    // from; null while the shader has none.
    virtual const Prismoda::IntShader* GetRuntimeShader(Object& shader) = 0;
    // Valid passes of the active sub-shader.
    virtual int GetPassCount(Object& shader) = 0;
    virtual const ChannelAssigns* SetPass(Object& shader, int subShader, int pass,
                                          const Prismoda::PropertySheet* sheet) = 0;
    // The shader's shadow caster pass with the sheet; null when it has none.
    virtual const ChannelAssigns* SetShadowCasterPass(Object& shader, const Prismoda::PropertySheet* sheet) = 0;
    // Moves a material's node into the shader's list of the materials using it.
    virtual void LinkMaterial(Object& shader, ListNode<Material>& node) = 0;
    // The texture half of the sheet (texture, placement).
    virtual void SetTextureWithPlacement(Prismoda::PropertySheet& sheet, FastPropertyName name, Texture* texture,
                                         const Vector2f& scale, const Vector2f& offset, const float pivot[2],
                                         float rotation) = 0;
    // 0, 1 scale x, y; 2, 3 offset x, y.
    virtual void SetTextureScaleOffsetComponent(Prismoda::PropertySheet& sheet, FastPropertyName name,
                                                int component, float value) = 0;
    virtual void SetTexture(Prismoda::PropertySheet& sheet, FastPropertyName name, Texture* texture) = 0;
    virtual void SetTextureOffset(Prismoda::PropertySheet& sheet, FastPropertyName name, const Vector2f& offset) = 0;
    virtual void SetTextureRotation(Prismoda::PropertySheet& sheet, FastPropertyName name, float degrees) = 0;
    // The offset of the sheet's own environment for name; (0, 0) without one.
    virtual Vector2f GetTextureOffset(const Prismoda::PropertySheet& sheet, FastPropertyName name) = 0;
    // A new shader object made from code with source as its text (parsed),
    // or null when shaders cannot be made.
    virtual Object* CreateShaderFromSource(const std::string& source, int hideFlags) = 0;
};

// ---- The Null answers ---------------------------------------------------------------------
class NullMaterialShaderHost : public MaterialShaderHost
{
public:
    Object* ResolveShader(std::int32_t) override { return nullptr; }
    bool IsResolvable(std::int32_t) override { return false; }
    Prismoda::PropertySheet* MakeProperties(Object&) override { return nullptr; }
    Prismoda::PropertySheet* CopyProperties(const Prismoda::PropertySheet&) override { return nullptr; }
    int GetQueue(Object&) override { return 2000; }
    const Prismoda::IntShader* GetRuntimeShader(Object&) override { return nullptr; }
    int GetPassCount(Object&) override { return 0; }
    const ChannelAssigns* SetPass(Object&, int, int, const Prismoda::PropertySheet*) override { return nullptr; }
    const ChannelAssigns* SetShadowCasterPass(Object&, const Prismoda::PropertySheet*) override { return nullptr; }
    void LinkMaterial(Object&, ListNode<Material>&) override {}
    void SetTextureWithPlacement(Prismoda::PropertySheet&, FastPropertyName, Texture*, const Vector2f&,
                                 const Vector2f&, const float[2], float) override
    {
    }
    void SetTextureScaleOffsetComponent(Prismoda::PropertySheet&, FastPropertyName, int, float) override {}
    void SetTexture(Prismoda::PropertySheet&, FastPropertyName, Texture*) override {}
    void SetTextureOffset(Prismoda::PropertySheet&, FastPropertyName, const Vector2f&) override {}
    void SetTextureRotation(Prismoda::PropertySheet&, FastPropertyName, float) override {}
    Vector2f GetTextureOffset(const Prismoda::PropertySheet&, FastPropertyName) override { return Vector2f(0.0f, 0.0f); }
    Object* CreateShaderFromSource(const std::string&, int) override { return nullptr; }
};

// ---- The installer --------------------------------------------------------------------------
// The caller keeps ownership; null puts the Null answers back.
void SetMaterialShaderHost(MaterialShaderHost* host);
MaterialShaderHost& GetMaterialShaderHost();
bool IsMaterialShaderHostInstalled();
