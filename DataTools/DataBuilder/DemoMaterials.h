#pragma once
// The project's materials in the demo folder: the built-in
// "Default-Diffuse.mat" on "Diffuse" in "ovana default resources" at the path
// ID the built-in resource table names it by, and the demo's own, each on a
// demo shader with a colour and a demo texture, in the first level's shared
// assets.

#include <string>

#include "Runtime/Math/Color.h"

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

// A demo material: its shader, the colour property it sets and the demo
// texture (index into the textures given) its "_MainTex" shows.
struct DemoMaterialRow
{
    const char* name;
    DemoMaterialShader shader;
    const char* colorName;
    ColorRGBAf color;
    int texture;
};
inline const DemoMaterialRow kDemoMaterials[] = {
    {"DemoVertexLit", kDemoVertexLitShader, "_Color", ColorRGBAf(1.0f, 0.8f, 0.6f, 1.0f), 0},
    {"DemoTransparentCutout", kDemoTransparentCutoutShader, "_Color", ColorRGBAf(0.6f, 1.0f, 0.6f, 1.0f), 1},
    {"DemoParticlesAdditive", kDemoParticlesAdditiveShader, "_TintColor", ColorRGBAf(0.5f, 0.5f, 1.0f, 0.5f), 0},
};

void AddBuiltinMaterials(DemoDataBuild& build, const std::string& fileName, Shader* diffuse);
// shaders: kDemoMaterialShaderCount entries; textures: the two demo RGBA
// textures. A material whose shader or texture is missing is left out with a message.
void AddDemoMaterials(DemoDataBuild& build, const std::string& fileName, Shader* const* shaders,
                      Texture2D* const* textures);
