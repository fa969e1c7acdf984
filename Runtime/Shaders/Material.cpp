// Sections: class; colour spaces; the sheet; values; drawing; instances.
#include "Runtime/Shaders/Material.h"

#include <cmath>
#include <string>

#include "External/prismoda/Library/PropertySheet.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Math/ColorSpaceConversion.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Shaders/MaterialShaderHost.h"

#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

// ---- Class ------------------------------------------------------------------------------------
IMPLEMENT_OBJECT_CLASS(Material, kConcreteClass)
IMPLEMENT_OBJECT_SERIALIZE(Material)

Material::Material(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode), m_OwnerInstanceID(0) {}

namespace
{
// The shared material of GetDefaultShaderMaterial. The destructor clears it, so the next request
// makes a new one instead of returning a dead pointer.
Material* gDefaultShaderMaterial = nullptr;
}

Material::~Material()
{
    if (this == gDefaultShaderMaterial)
        gDefaultShaderMaterial = nullptr;
    ReleaseProperties();
    m_SavedProperties.Clear();
}

// The order matters: AddNewShaderProperties only fills in names that are missing, so the old
// values must be cleared first, and BuildProperties reads the saved values, so it comes last.
void Material::Reset()
{
    Super::Reset();
    ReleaseProperties();
    UnlinkFromShader();
    m_SavedProperties.Clear();
    AddNewShaderProperties();
    BuildProperties();
}

// A sheet made before the load reflects the earlier values and shader. Dropping it makes
// GetProperties build a new one from what was loaded.
void Material::FinishLoad(int mode)
{
    Super::FinishLoad(mode);
    ReleaseProperties();
    UnlinkFromShader();
}

// Gives up the material's reference and clears the pointer, so a second call does nothing and
// GetProperties starts afresh. Values that were set on the sheet alone, such as matrices, are lost
// here.
void Material::ReleaseProperties()
{
    if (m_Properties != nullptr)
        m_Properties->Release();
    m_Properties = nullptr;
}

// ---- Colour spaces ------------------------------------------------------------------------------
namespace
{
bool IsLinear()
{
    return GetActiveColorSpace() == kLinearColorSpace;
}

// The sheet's value of a colour property: linear in a linear colour space.
ColorRGBAf ToSheet(const Prismoda::PropertySheet& sheet, FastPropertyName name, const ColorRGBAf& color)
{
    if (!sheet.IsColorProperty(name) || !IsLinear())
        return color;
    // Alpha is coverage rather than light, so it passes unconverted.
    return ColorRGBAf(GammaToLinearSpace(color.r), GammaToLinearSpace(color.g), GammaToLinearSpace(color.b), color.a);
}
} // namespace

// ---- The sheet -----------------------------------------------------------------------------------
Object* Material::GetShader() const
{
    // The host may answer with the default shader for one that is missing, so the result need not
    // be the object that m_Shader names, and callers check it for null too.
    return GetMaterialShaderHost().ResolveShader(m_Shader.GetInstanceID());
}

void Material::SetShader(Object* shader)
{
    // The link belongs to the former shader and has to go before BuildProperties links the new
    // one.
    UnlinkFromShader();
    if (shader == nullptr)
    {
        // With ID 0 the queue comes from whatever the host resolves in place of a shader, and the
        // function returns before the saved values or the sheet are touched.
        m_Shader.SetInstanceID(0);
        if (Object* standIn = GetShader())
            m_RenderQueue = GetMaterialShaderHost().GetQueue(*standIn);
        return;
    }
    m_Shader.SetInstanceID(shader->GetInstanceID());
    // The saved maps need entries for the new shader's names before anything is set, because the
    // setters update saved entries but do not create them.
    AddNewShaderProperties();
    BuildProperties();
}

// Makes a sheet holding the shader's defaults, then lays the saved values over it and links the
// material to the shader. When there is no shader or no sheet, m_Properties stays null and the
// next GetProperties tries again.
void Material::BuildProperties()
{
    ReleaseProperties();
    MaterialShaderHost& host = GetMaterialShaderHost();
    Object* shader = GetShader();
    if (shader == nullptr)
        return;
    m_RenderQueue = host.GetQueue(*shader);
    m_Properties = host.MakeProperties(*shader);
    if (m_Properties == nullptr)
        return;
    m_Properties->SetOwnerMaterial(this);
    // Only what the shader declares takes a saved value.
    for (const auto& entry : m_Properties->GetFloats())
    {
        const auto saved = m_SavedProperties.floats.find(entry.first);
        if (saved != m_SavedProperties.floats.end())
            m_Properties->SetFloat(entry.first, saved->second);
    }
    for (const auto& entry : m_Properties->GetVectors())
    {
        const auto saved = m_SavedProperties.colors.find(entry.first);
        if (saved != m_SavedProperties.colors.end())
        {
            // Saved colours stay as the caller gave them and are converted only on the way to the
            // sheet, so a rebuild does not convert them twice.
            const ColorRGBAf color = ToSheet(*m_Properties, entry.first, saved->second);
            m_Properties->SetVector(entry.first, color.r, color.g, color.b, color.a);
        }
    }
    for (const auto& entry : m_Properties->GetTextures())
    {
        const auto saved = m_SavedProperties.texEnvs.find(entry.first);
        // Without a saved entry the sheet keeps what the shader declared for this texture.
        if (saved == m_SavedProperties.texEnvs.end())
            continue;
        const OvanaTexEnv& env = saved->second;
        host.SetTextureWithPlacement(*m_Properties, entry.first, static_cast<Texture*>(env.texture.Resolve()),
                                     env.scale, env.offset, env.pivot, env.rotation);
    }
    LinkToShader();
}

void Material::LinkToShader()
{
    MaterialShaderHost& host = GetMaterialShaderHost();
    const int32_t shaderID = m_Shader.GetInstanceID();
    // Tested before resolving, since the host can answer a missing shader with the default one and
    // the material would then be linked to that.
    if (!host.IsResolvable(shaderID))
        return;
    if (Object* shader = host.ResolveShader(shaderID))
        host.LinkMaterial(*shader, m_ShaderLink);
}

// Builds the sheet on first use after it was dropped. The result can still be null, so callers
// test it.
Prismoda::PropertySheet* Material::GetProperties()
{
    if (m_Properties == nullptr)
        BuildProperties();
    return m_Properties;
}

// Adds a saved entry for each property the shader declares and the material lacks. insert leaves
// existing entries alone: a saved 0.7 stays when the shader's default is 0.5. Values saved for an
// earlier shader stay as well and apply again if that shader returns.
void Material::AddNewShaderProperties()
{
    MaterialShaderHost& host = GetMaterialShaderHost();
    Object* shader = GetShader();
    if (shader == nullptr)
        return;
    Prismoda::PropertySheet* defaults = host.MakeProperties(*shader);
    if (defaults == nullptr)
        return;
    for (const auto& entry : defaults->GetFloats())
        m_SavedProperties.floats.insert(entry);
    for (const auto& entry : defaults->GetVectors())
    {
        // A texture's own "_ST" and "_TexelSize" values are not colours.
        bool companion = false;
        // A texture entry points at its companion vectors inside the same sheet, so they are
        // recognised by address and not by name. This works only while entry is a reference; a
        // copy would have an address of its own and match nothing.
        for (const auto& texture : defaults->GetTextures())
            companion = companion || texture.second.scaleOffset == &entry.second ||
                        texture.second.texelSize == &entry.second;
        if (!companion)
            m_SavedProperties.colors.insert(
                std::make_pair(entry.first, ColorRGBAf(entry.second.x, entry.second.y, entry.second.z, entry.second.w)));
    }
    for (const auto& entry : defaults->GetTextures())
    {
        OvanaTexEnv env;
        if (const Vector4f* scaleOffset = entry.second.scaleOffset)
        {
            // The vector packs scale in x and y, offset in z and w: (2, 2, 0.5, 0) becomes scale
            // (2, 2) and offset (0.5, 0).
            env.scale = Vector2f(scaleOffset->x, scaleOffset->y);
            env.offset = Vector2f(scaleOffset->z, scaleOffset->w);
        }
        // The entry takes over the placement only; the shader's default texture is not copied into
        // it.
        m_SavedProperties.texEnvs.insert(std::make_pair(entry.first, env));
    }
    // This sheet served only to read the defaults. The pointers used above lead into it, so it is
    // released last.
    defaults->Release();
}

int Material::GetActualRenderQueue()
{
    // Called for its side effect: BuildProperties is what refreshes m_RenderQueue. With a sheet
    // already in place the stored queue is returned as it stands.
    GetProperties();
    return m_RenderQueue;
}

// ---- Values ----------------------------------------------------------------------------------------
void Material::SetFloat(FastPropertyName name, float value)
{
    // The setters share this pattern: the saved value changes only if the name has an entry, while
    // the sheet is set in either case. A name without an entry therefore takes effect now but is
    // gone after the next rebuild.
    const auto saved = m_SavedProperties.floats.find(name);
    if (saved != m_SavedProperties.floats.end())
        saved->second = value;
    if (Prismoda::PropertySheet* sheet = GetProperties())
        sheet->SetFloat(name, value);
}

void Material::SetColor(FastPropertyName name, const ColorRGBAf& color)
{
    const auto saved = m_SavedProperties.colors.find(name);
    if (saved != m_SavedProperties.colors.end())
        saved->second = color;
    if (Prismoda::PropertySheet* sheet = GetProperties())
    {
        // The saved copy above keeps the caller's colour; only the sheet's copy is converted.
        const ColorRGBAf value = ToSheet(*sheet, name, color);
        sheet->SetVector(name, value.r, value.g, value.b, value.a);
    }
}

void Material::SetColorIndexed(FastPropertyName name, int component, float value)
{
    // Animation names a component; one outside the colour would write past it.
    if (component < 0 || component > 3)
        return;
    const auto saved = m_SavedProperties.colors.find(name);
    if (saved != m_SavedProperties.colors.end())
        saved->second.GetPtr()[component] = value;
    if (Prismoda::PropertySheet* sheet = GetProperties())
    {
        const float converted = sheet->IsColorProperty(name) && IsLinear() ? GammaToLinearSpace(value) : value;
        sheet->SetVectorComponent(name, component, converted);
    }
}

void Material::SetTextureScaleOffsetIndexed(FastPropertyName name, int component, float value)
{
    if (component < 0 || component > 3)
        return;
    const auto saved = m_SavedProperties.texEnvs.find(name);
    if (saved != m_SavedProperties.texEnvs.end())
    {
        OvanaTexEnv& env = saved->second;
        // Same order as the packed vector: components 0 and 1 are the scale, 2 and 3 the offset,
        // so component 2 changes offset.x.
        float* const fields[4] = {&env.scale.x, &env.scale.y, &env.offset.x, &env.offset.y};
        *fields[component] = value;
    }
    if (Prismoda::PropertySheet* sheet = GetProperties())
        GetMaterialShaderHost().SetTextureScaleOffsetComponent(*sheet, name, component, value);
}

// Matrices have no saved map, so the value lives on the sheet alone and must be set again after a
// rebuild.
void Material::SetMatrix(FastPropertyName name, const Matrix4x4f& matrix)
{
    if (Prismoda::PropertySheet* sheet = GetProperties())
        sheet->SetMatrix(name, matrix);
}

void Material::SetTexture(FastPropertyName name, Texture* texture)
{
    const auto saved = m_SavedProperties.texEnvs.find(name);
    // A null texture is saved as ID 0, which clears the reference but keeps the entry and its
    // placement.
    if (saved != m_SavedProperties.texEnvs.end())
        saved->second.texture.SetInstanceID(texture != nullptr ? texture->GetInstanceID() : 0);
    if (Prismoda::PropertySheet* sheet = GetProperties())
        GetMaterialShaderHost().SetTexture(*sheet, name, texture);
}

// Answers from the saved map and not from the sheet, so it builds nothing and can be const. A
// texture set under a name without a saved entry reads back as null.
Texture* Material::GetTexture(FastPropertyName name) const
{
    const auto saved = m_SavedProperties.texEnvs.find(name);
    if (saved == m_SavedProperties.texEnvs.end())
        return nullptr;
    return static_cast<Texture*>(saved->second.texture.Resolve());
}

void Material::SetTextureOffset(FastPropertyName name, const Vector2f& offset)
{
    const auto saved = m_SavedProperties.texEnvs.find(name);
    if (saved != m_SavedProperties.texEnvs.end())
        saved->second.offset = offset;
    if (Prismoda::PropertySheet* sheet = GetProperties())
        GetMaterialShaderHost().SetTextureOffset(*sheet, name, offset);
}

// Unlike GetTexture this reads the sheet, building it if needed, and gives zero when there is
// none.
Vector2f Material::GetTextureOffset(FastPropertyName name)
{
    const Prismoda::PropertySheet* sheet = GetProperties();
    return sheet != nullptr ? GetMaterialShaderHost().GetTextureOffset(*sheet, name) : Vector2f(0.0f, 0.0f);
}

void Material::SetTextureRotation(FastPropertyName name, float degrees)
{
    const auto saved = m_SavedProperties.texEnvs.find(name);
    // Saved too, so that BuildProperties can pass the angle on with scale, offset and pivot.
    if (saved != m_SavedProperties.texEnvs.end())
        saved->second.rotation = degrees;
    if (Prismoda::PropertySheet* sheet = GetProperties())
        GetMaterialShaderHost().SetTextureRotation(*sheet, name, degrees);
}

float Material::GetFloat(FastPropertyName name)
{
    const Prismoda::PropertySheet* sheet = GetProperties();
    if (sheet == nullptr)
        return 0.0f;
    const auto found = sheet->GetFloats().find(name);
    // A missing name reads as 0 just like a stored 0; HasProperty tells the two apart.
    return found != sheet->GetFloats().end() ? found->second : 0.0f;
}

ColorRGBAf Material::GetColor(FastPropertyName name)
{
    const Prismoda::PropertySheet* sheet = GetProperties();
    if (sheet == nullptr)
        return ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f);
    const auto found = sheet->GetVectors().find(name);
    if (found == sheet->GetVectors().end())
        return ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f);
    const Vector4f& v = found->second;
    // Undoes the conversion of ToSheet under the same conditions, so a colour set and read back is
    // the same up to rounding. Alpha was not converted on the way in and is not here.
    if (!sheet->IsColorProperty(name) || !IsLinear())
        return ColorRGBAf(v.x, v.y, v.z, v.w);
    return ColorRGBAf(LinearToGammaSpace(v.x), LinearToGammaSpace(v.y), LinearToGammaSpace(v.z), v.w);
}

bool Material::HasProperty(FastPropertyName name)
{
    const Prismoda::PropertySheet* sheet = GetProperties();
    return sheet != nullptr && sheet->HasProperty(name);
}

// ---- Drawing ----------------------------------------------------------------------------------------
int Material::GetPassCount()
{
    Object* shader = GetShader();
    return shader != nullptr ? GetMaterialShaderHost().GetPassCount(*shader) : 0;
}

const ChannelAssigns* Material::SetPass(int pass, int subShader)
{
    // Fetched before drawing so that a dropped sheet is rebuilt first. It may be null and is
    // passed on as it is.
    Prismoda::PropertySheet* sheet = GetProperties();
    Object* shader = GetShader();
    if (shader == nullptr)
        return nullptr;
    return GetMaterialShaderHost().SetPass(*shader, subShader, pass, sheet);
}

const ChannelAssigns* Material::SetPassWithShader(int pass, Object& shader, int subShader)
{
    // IDs are compared, so the material's own shader takes the normal path through GetShader.
    // Another shader is drawn with this material's sheet, which was built from the properties of
    // its own shader.
    if (shader.GetInstanceID() == m_Shader.GetInstanceID())
        return SetPass(pass, subShader);
    return GetMaterialShaderHost().SetPass(shader, subShader, pass, GetProperties());
}

const ChannelAssigns* Material::SetShadowCasterPass()
{
    Prismoda::PropertySheet* sheet = GetProperties();
    Object* shader = GetShader();
    return shader != nullptr ? GetMaterialShaderHost().SetShadowCasterPass(*shader, sheet) : nullptr;
}

// ---- Instances ----------------------------------------------------------------------------------
namespace
{
const char* const kDefaultMaterialName = "Default-Diffuse.mat";
const char* const kInstanceSuffix = " (Instance)";
}

namespace
{
// Made from code: registered, reset and finished as a load from code is.
Material* NewMaterialFromCode(int hideFlags)
{
    Material* material =
        static_cast<Material*>(CreateObjectFromClassID(Material::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    material->Reset();
    // Drops the sheet and the link that Reset has just made, so the material comes back without a
    // sheet. The callers build one, or the first GetProperties does.
    material->FinishLoad(4);
    material->SetHideFlags(hideFlags);
    return material;
}
} // namespace

Material* Material::CreateMaterial(Object& shader, int hideFlags)
{
    Material* material = NewMaterialFromCode(hideFlags);
    material->SetName(shader.GetName());
    // Set before the next two calls, because both find the shader through m_Shader.
    material->m_Shader.SetInstanceID(shader.GetInstanceID());
    material->AddNewShaderProperties();
    material->BuildProperties();
    return material;
}

Material* Material::CreateFromMaterial(const Material& source, int hideFlags)
{
    Material* material = NewMaterialFromCode(hideFlags);
    material->SetName(source.GetName());
    material->m_Shader.SetInstanceID(source.m_Shader.GetInstanceID());
    // Replaces the entries that Reset put in. The sheet is then built from these maps, so values
    // that exist only on the source's sheet do not carry over, unlike in GetInstantiatedMaterial.
    material->m_SavedProperties = source.m_SavedProperties;
    material->BuildProperties();
    return material;
}

Material* Material::CreateFromShaderSource(const std::string& source, int hideFlags)
{
    Object* shader = GetMaterialShaderHost().CreateShaderFromSource(source, hideFlags);
    return shader != nullptr ? CreateMaterial(*shader, hideFlags) : nullptr;
}

Material* GetDefaultShaderMaterial()
{
    // Made on first request and shared from then on, until that material is destroyed.
    if (gDefaultShaderMaterial == nullptr)
        gDefaultShaderMaterial = NewMaterialFromCode(13);
    return gDefaultShaderMaterial;
}

// Gives an owner a material of its own to change. For owner 42 the first call makes a copy marked
// 42, and a later call with that copy returns it unchanged, while owner 43 would get a new copy. A
// null owner has ID 0, which is excluded from the match, so each such call makes a new instance.
Material* Material::GetInstantiatedMaterial(Material* material, Object* owner, bool)
{
    const int32_t ownerID = owner != nullptr ? owner->GetInstanceID() : 0;
    // The lookup may fail as well, so the code below still has to allow for null.
    if (material == nullptr)
        material = static_cast<Material*>(GetBuiltinResourceManager().GetResource(kClassID, kDefaultMaterialName));
    if (material != nullptr && ownerID != 0 && material->m_OwnerInstanceID == ownerID)
        return material;

    Material* instance = static_cast<Material*>(CreateObjectFromClassID(kClassID, 0, kMemBaseObject, kCreateAndRegister));
    instance->Reset();
    // Without the built-in resources the instance still stands for the default material.
    std::string name = kDefaultMaterialName;
    if (material != nullptr)
    {
        name = material->GetName();
        instance->m_Shader = material->m_Shader;
        // The maps as they stand, run-time pivots and angles included.
        instance->m_SavedProperties = material->m_SavedProperties;
        // The copy draws as the source does now, set values included.
        instance->ReleaseProperties();
        // When the source has no sheet, the instance is left without one too, and GetProperties
        // later builds it from the copied maps.
        if (material->m_Properties != nullptr)
            instance->m_Properties = GetMaterialShaderHost().CopyProperties(*material->m_Properties);
        // The copy needs the instance as its owner and not the source.
        if (instance->m_Properties != nullptr)
            instance->m_Properties->SetOwnerMaterial(instance);
        // Copied by hand, since BuildProperties, which normally sets the queue, does not run on
        // this path.
        instance->m_RenderQueue = material->m_RenderQueue;
    }
    // The suffix is added each time: "Brick" becomes "Brick (Instance)", and an instance of that
    // ends in the suffix twice.
    instance->SetName((name + kInstanceSuffix).c_str());
    instance->m_OwnerInstanceID = ownerID;
    // BuildProperties, which otherwise makes the link, has not run since the shader was copied
    // over. The call waits until m_Shader has its final value.
    instance->LinkToShader();
    return instance;
}
