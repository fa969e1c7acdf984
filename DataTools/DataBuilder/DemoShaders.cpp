/*
 * Turns the embedded shader sources into Shader objects stored in the data files. Each one passes
 * through AddShaderFromSource, which finds the text by file name, parses it to learn the declared
 * name, stores the text and lists the shader in the registry. Built-in shaders get their path IDs
 * from the built-in resource table, the demo's own the next free ones. SetDemoShaderRegistry has
 * to come before the shaders are added, as those made while no registry is set are not listed
 * later.
 */
#include "DataTools/DataBuilder/DemoShaders.h"

#include <cstring>
#include <iterator>
#include <memory>

#include "DataTools/DataBuilder/DemoDataFolder.h"
#include "DataTools/DataBuilder/DemoShaderSources.h"
#include "External/prismoda/Library/RunParser.h"
#include "External/prismoda/Library/ShaderErrors.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Shaders/Asset/ScriptMapper.h"
#include "Runtime/Shaders/Asset/Shader.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Shared by AddShaderFromSource, which lists shaders in it, and FindRegisteredShader. It is
// borrowed, so it must be set to null or replaced before the mapper goes away.
ScriptMapper* gRegistry = nullptr;

// Resource name in the built-in table, and the source it is written from.
const struct
{
    const char* resourceName;
    const char* sourceFileName;
} kBuiltinShaders[] = {
    {"Normal-Diffuse.shader", "Normal-Diffuse.prismoda"},
    {"Normal-VertexLit.shader", "Normal-VertexLit.prismoda"},
    {"Internal-GUITextureClip.shader", "Internal-GUITextureClip.prismoda"},
    {"Internal-GUITextureClipText.shader", "Internal-GUITextureClipText.prismoda"},
    {"Internal-GUITexture.shader", "Internal-GUITexture.prismoda"},
    {"Internal-GUITextureBlit.shader", "Internal-GUITextureBlit.prismoda"},
    {"Internal-BlitCopy.shader", "Internal-BlitCopy.prismoda"},
    {"Internal-Halo.shader", "Internal-Halo.prismoda"},
    {"Particle Alpha Blend.shader", "Particle-AlphaBlend.prismoda"},
};

// AddDemoShaders returns its shaders in this order, and the demo materials pick theirs by
// DemoMaterialShader, so a change here needs the same change in that enum.
const char* const kDemoShaderFiles[] = {
    "Demo-Unlit.prismoda",
    "Demo-VertexLit.prismoda",
    "Demo-TransparentCutout.prismoda",
    "Demo-ParticlesAdditive.prismoda",
};

const EmbeddedTextFile* FindSource(const char* sourceFileName)
{
    for (int i = 0; i < kDemoShaderSourcesCount; ++i)
        if (std::strcmp(kDemoShaderSources[i].fileName, sourceFileName) == 0)
            return &kDemoShaderSources[i];
    return nullptr;
}

} // namespace

int BuiltinResourcePathID(int classID, const char* resourceName)
{
    // A fresh table is filled and searched on each call, so nothing is kept between calls. Class
    // and name must both match, and 0 is kept for "not found".
    BuiltinResourceManager table;
    table.RegisterBuiltinResources(nullptr);
    for (const BuiltinResource& resource : table.GetResources())
        if (resource.classID == classID && std::strcmp(resource.name, resourceName) == 0)
            return resource.resourceID;
    return 0;
}

void SetDemoShaderRegistry(ScriptMapper* registry)
{
    gRegistry = registry;
}

Shader* AddShaderFromSource(DemoDataBuild& build, const std::string& fileName, const char* sourceFileName,
                            int pathID)
{
    const EmbeddedTextFile* source = FindSource(sourceFileName);
    if (source == nullptr)
    {
        ErrorString(std::string("No shader source ") + sourceFileName);
        return nullptr;
    }
    // The name the source declares; the player parses it on its device.
    Prismoda::ShaderErrors errors;
    // The tree serves to check the source and to read its name, and is freed on return. What gets
    // stored is the source text.
    const std::unique_ptr<Prismoda::ParserShader> tree =
        Prismoda::RunParser(source->text, source->length, kGfxRendererOpenGLES20, errors);
    if (!tree || errors.HasErrors())
    {
        ErrorString(std::string("The shader source ") + sourceFileName + " does not parse");
        return nullptr;
    }
    Shader* shader = build.Create<Shader>();
    if (shader == nullptr)
        return nullptr;
    shader->SetName(tree->name.c_str());
    shader->SetScriptText(std::string(source->text, source->length));
    build.GetFiles().AddObject(fileName, *shader, pathID);
    // Listed under the parsed name, the one FindRegisteredShader is asked for, not under the
    // source's file name.
    if (gRegistry != nullptr)
        gRegistry->AddShader(shader, tree->name);
    return shader;
}

std::vector<Shader*> AddBuiltinShaders(DemoDataBuild& build, const std::string& fileName)
{
    std::vector<Shader*> shaders;
    for (const auto& row : kBuiltinShaders)
    {
        const int pathID = BuiltinResourcePathID(Shader::kClassID, row.resourceName);
        if (pathID == 0)
        {
            ErrorString(std::string("No built-in shader row for ") + row.resourceName);
            // The null keeps the result in step with kBuiltinShaders. Without it, each later
            // shader would move up one place and FindBuiltinShader would return the wrong one.
            shaders.push_back(nullptr);
            continue;
        }
        shaders.push_back(AddShaderFromSource(build, fileName, row.sourceFileName, pathID));
    }
    return shaders;
}

Shader* FindBuiltinShader(const std::vector<Shader*>& shaders, const char* resourceName)
{
    // Entry i of the vector belongs to row i of the table. Both lengths are checked, so a shorter
    // or an empty vector simply gives null.
    for (std::size_t i = 0; i < shaders.size() && i < std::size(kBuiltinShaders); ++i)
        if (std::strcmp(kBuiltinShaders[i].resourceName, resourceName) == 0)
            return shaders[i];
    return nullptr;
}

Shader* FindRegisteredShader(const std::string& name)
{
    return gRegistry != nullptr ? gRegistry->FindShader(name) : nullptr;
}

std::vector<Shader*> AddDemoShaders(DemoDataBuild& build, const std::string& fileName)
{
    std::vector<Shader*> shaders;
    // One failed source leaves a null in its place, and the others keep their positions.
    for (const char* sourceFileName : kDemoShaderFiles)
        shaders.push_back(AddShaderFromSource(build, fileName, sourceFileName, 0));
    return shaders;
}
