/*
 * Lets materials work with shaders and property sheets through an interface that names shaders
 * only as Object or by instance ID. Most calls cast the object back to Shader and forward to it or
 * to the sheet; the rest supply fallbacks for a shader that is missing or has no runtime shader
 * yet. The casts are unchecked, so an Object passed in must really be a Shader.
 */
#include "Runtime/Shaders/Asset/ShaderMaterialHost.h"

#include "External/prismoda/Library/PropertySheet.h"
#include "External/prismoda/Library/Runtime/IntShader.h"
#include "External/prismoda/Library/Runtime/TexEnv.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Shaders/Asset/Shader.h"

namespace
{
Shader* OwnShader(std::int32_t instanceID)
{
    // ID 0 means no shader and skips the lookup. The static cast relies on the lookup being
    // restricted to the shader class ID.
    return instanceID != 0 ? static_cast<Shader*>(ResolveObjectOfClass(instanceID, kShaderClassID)) : nullptr;
}

class ShaderMaterialHost : public MaterialShaderHost
{
public:
    Object* ResolveShader(std::int32_t instanceID) override
    {
        Shader* shader = OwnShader(instanceID);
        // A missing shader is replaced by the shared default object, so a material still has
        // something to draw with.
        return shader != nullptr ? shader : Shader::GetDefault();
    }
    // Asks OwnShader directly, since ResolveShader's fallback would hide that the shader is
    // missing.
    bool IsResolvable(std::int32_t instanceID) override { return OwnShader(instanceID) != nullptr; }
    Prismoda::PropertySheet* MakeProperties(Object& shader) override
    {
        // A shader without a runtime shader gives a new, empty sheet rather than null.
        return static_cast<Shader&>(shader).MakeProperties();
    }
    Prismoda::PropertySheet* CopyProperties(const Prismoda::PropertySheet& source) override
    {
        return new Prismoda::PropertySheet(source);
    }
    int GetQueue(Object& shader) override
    {
        const Prismoda::IntShader* runtime = static_cast<Shader&>(shader).GetRuntimeShader();
        // A shader waiting to be parsed after a threaded load has no runtime shader; it reports
        // 2000, and asking does not start the parse.
        return runtime != nullptr ? runtime->GetQueue() : 2000;
    }
    int GetPassCount(Object& shader) override
    {
        const Prismoda::IntShader* runtime = static_cast<Shader&>(shader).GetRuntimeShader();
        // The subshader count is checked before the active subshader is fetched, as with none
        // there is nothing to fetch.
        if (runtime == nullptr || runtime->GetSubShaderCount() == 0)
            return 0;
        return runtime->GetActiveSubShader().GetValidPassCount();
    }
    const ChannelAssigns* SetPass(Object& shader, int subShader, int pass,
                                  const Prismoda::PropertySheet* sheet) override
    {
        // Gives null when there is no runtime shader or an index is out of range, so indices left
        // from another shader's layout are tolerated.
        return static_cast<Shader&>(shader).SetPass(subShader, pass, sheet);
    }
    const ChannelAssigns* SetShadowCasterPass(Object& shader, const Prismoda::PropertySheet* sheet) override
    {
        return static_cast<Shader&>(shader).SetShadowCasterPass(sheet);
    }
    void LinkMaterial(Object& shader, ListNode<Material>& node) override
    {
        // The material's node joins the shader's list of users, through which a shader that goes
        // away unlinks its materials.
        static_cast<Shader&>(shader).GetMaterialUsers().push_back(node);
    }
    void SetTextureWithPlacement(Prismoda::PropertySheet& sheet, FastPropertyName name, Texture* texture,
                                 const Vector2f& scale, const Vector2f& offset, const float pivot[2],
                                 float rotation) override
    {
        sheet.SetTextureWithPlacement(name, texture, scale.x, scale.y, offset.x, offset.y, pivot[0], pivot[1],
                                      rotation);
    }
    void SetTextureScaleOffsetComponent(Prismoda::PropertySheet& sheet, FastPropertyName name, int component,
                                        float value) override
    {
        sheet.SetTextureScaleOffsetComponent(name, component, value);
    }
    void SetTexture(Prismoda::PropertySheet& sheet, FastPropertyName name, Texture* texture) override
    {
        sheet.SetTexture(name, texture);
    }
    void SetTextureOffset(Prismoda::PropertySheet& sheet, FastPropertyName name, const Vector2f& offset) override
    {
        sheet.SetTextureOffset(name, offset.x, offset.y);
    }
    void SetTextureRotation(Prismoda::PropertySheet& sheet, FastPropertyName name, float degrees) override
    {
        sheet.SetTextureRotation(name, degrees);
    }
    Vector2f GetTextureOffset(const Prismoda::PropertySheet& sheet, FastPropertyName name) override
    {
        const Prismoda::TexEnv* environment = sheet.GetTexEnvRaw(name);
        // A name with no texture environment reads as (0, 0), the same as an offset that was set
        // to zero.
        return environment != nullptr ? Vector2f(environment->GetOffset()[0], environment->GetOffset()[1])
                                      : Vector2f(0.0f, 0.0f);
    }
    // Null only when the object cannot be created. Source that cannot be used still gives a
    // shader, one that draws with the default runtime shader, so callers who care must ask
    // IsSupported.
    Object* CreateShaderFromSource(const std::string& source, int hideFlags) override
    {
        Shader* shader =
            static_cast<Shader*>(CreateObjectFromClassID(kShaderClassID, 0, kMemTextAsset, kCreateAndRegister));
        if (shader == nullptr)
            return nullptr;
        shader->Reset();
        shader->SetHideFlags(hideFlags);
        shader->SetScript(source, false);
        // FinishLoad parses the stored text again and replaces what SetScript built, so the text
        // has to be set before this call.
        shader->FinishLoad(4);
        return shader;
    }
};

// Holds no data, so one instance serves all materials.
ShaderMaterialHost gHost;
} // namespace

MaterialShaderHost& GetShaderMaterialHost()
{
    return gHost;
}
