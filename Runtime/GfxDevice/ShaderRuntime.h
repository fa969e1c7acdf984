#pragma once
// ShaderRuntime: what the engine core and the cameras ask of the shader
// system (its start-up and clean-up, the material caches, built-in shaders by
// name). Provided by the shaders' asset module from its install; until then
// the NullShaderRuntime answers: nothing is set up or dropped and no shader
// is found or supported.
//
// Sections: the interface; the installer.

class Shader;

// ---- The interface -------------------------------------------------------------------------
class ShaderRuntime
{
public:
    virtual ~ShaderRuntime() = default;
    // -- Engine start-up.
    virtual void InitializeShaders() = 0;
    virtual void CreateDefaultShader() = 0;
    // -- Destroying the world and the engine's clean-up.
    // The grab passes' textures go before the render-texture pool does; they are not returned.
    virtual void ForgetGrabTextures() = 0;
    virtual void ResetShaderState() = 0;
    // Every material's sheet goes before the shader system's globals do.
    virtual void DropMaterialShaderCaches() = 0;
    virtual void DeleteShaderRuntime() = 0;
    // -- Built-in shaders by name, for blits and shadow blurs.
    virtual Shader* FindShaderByName(const char* name) = 0;
    virtual bool IsShaderSupported(const Shader& shader) = 0;
};

class NullShaderRuntime : public ShaderRuntime
{
public:
    void InitializeShaders() override {}
    void CreateDefaultShader() override {}
    void ForgetGrabTextures() override {}
    void ResetShaderState() override {}
    void DropMaterialShaderCaches() override {}
    void DeleteShaderRuntime() override {}
    Shader* FindShaderByName(const char*) override { return nullptr; }
    bool IsShaderSupported(const Shader&) override { return false; }
};

// ---- The installer ----------------------------------------------------------------------------
// The caller keeps ownership; null puts the NullShaderRuntime back.
void SetShaderRuntime(ShaderRuntime* runtime);
// The installed runtime, else the NullShaderRuntime.
ShaderRuntime& GetShaderRuntime();
bool IsShaderRuntimeInstalled();
