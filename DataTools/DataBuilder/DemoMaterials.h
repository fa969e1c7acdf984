#pragma once
// The project's materials in the demo folder: the built-in
// "Default-Diffuse.mat" on "Diffuse" in "ovana default resources" at the path
// ID the built-in resource table names it by, and the demo's own, each on a
// demo shader with a colour and a demo texture, in the first level's shared
// assets.

#include <string>

class DemoDataBuild;
class Shader;
class Texture2D;

// Shaders the demo materials are made on, in the order the demo shaders are made.
enum DemoMaterialShader
{
    kDemoUnlitShader,
    kDemoVertexLitShader,
    kDemoTransparentCutoutShader,
    kDemoParticlesAdditiveShader,
    kDemoMaterialShaderCount
};

void AddBuiltinMaterials(DemoDataBuild& build, const std::string& fileName, Shader* diffuse);
// shaders: kDemoMaterialShaderCount entries; textures: the two demo RGBA
// textures. A material whose shader or texture is missing is left out with a message.
void AddDemoMaterials(DemoDataBuild& build, const std::string& fileName, Shader* const* shaders,
                      Texture2D* const* textures);
