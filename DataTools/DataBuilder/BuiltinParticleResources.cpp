/*
 * Draws a soft dot into a texture, then makes a material that shows it through the shader the
 * caller passes in. The texture comes first because the material refers to it by instance ID. Both
 * are stored at path IDs looked up by class and name, and an ID of zero counts as a failure.
 */
#include "DataTools/DataBuilder/BuiltinParticleResources.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "DataTools/DataBuilder/DemoDataFolder.h"
#include "DataTools/DataBuilder/DemoShaders.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Shaders/Asset/Shader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/LogAssert.h"

// The header's extern declaration gives this constant external linkage; a const at namespace scope
// would otherwise be private to its source file.
const char* const kDefaultParticleMaterialName = "Default-Particle.mat";

namespace
{
const char* const kDefaultParticleTextureName = "Default-Particle.psd";
const int kDotSize = 64;

// White, its alpha falling smoothly from 255 at the centre to 0 at the edge
// of the inscribed circle; the first row first.
std::vector<std::uint8_t> SoftDot(int size)
{
    std::vector<std::uint8_t> pixels(std::size_t(size) * size * 4);
    const float centre = 0.5f * float(size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            // Measured from the pixel's middle, in units of the radius. For size 64 the four
            // central pixels are about 0.022 away, giving alpha 244, and a distance of 0.5 gives
            // 255 * 0.25, rounded to 64. Corners lie beyond 1, where fmax keeps the falloff at 0
            // so that squaring cannot make it rise again.
            const float dx = (float(x) + 0.5f - centre) / centre;
            const float dy = (float(y) + 0.5f - centre) / centre;
            const float falloff = std::fmax(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
            std::uint8_t* pixel = pixels.data() + (std::size_t(y) * size + x) * 4;
            pixel[0] = pixel[1] = pixel[2] = 255;
            pixel[3] = std::uint8_t(std::lround(255.0f * falloff * falloff));
        }
    return pixels;
}

// Checks everything before adding, so a null result leaves the file without the texture. The size
// comparison guards the memcpy, which needs the image to hold exactly the drawn bytes.
Texture2D* AddSoftDot(DemoDataBuild& build, const std::string& fileName)
{
    const int pathID = BuiltinResourcePathID(Texture2D::kClassID, kDefaultParticleTextureName);
    Texture2D* texture = build.Create<Texture2D>();
    const std::vector<std::uint8_t> pixels = SoftDot(kDotSize);
    if (pathID == 0 || texture == nullptr || !texture->InitTexture(kDotSize, kDotSize, kTexFormatRGBA32, 0, 1) ||
        std::size_t(texture->GetCompleteImageSize()) != pixels.size())
        return nullptr;
    texture->SetName(kDefaultParticleTextureName);
    std::memcpy(texture->GetRawImageData(), pixels.data(), pixels.size());
    build.GetFiles().AddObject(fileName, *texture, pathID);
    return texture;
}
} // namespace

Material* AddBuiltinParticleResources(DemoDataBuild& build, const std::string& fileName, Shader* alphaBlend)
{
    const int pathID = BuiltinResourcePathID(Material::kClassID, kDefaultParticleMaterialName);
    Texture2D* texture = AddSoftDot(build, fileName);
    // The material is created only when path ID, texture and shader are all there, so the one null
    // test below covers each failure.
    Material* material = pathID != 0 && texture != nullptr && alphaBlend != nullptr ? build.Create<Material>() : nullptr;
    if (material == nullptr)
    {
        ErrorString(std::string("The built-in particle resources could not be made"));
        return nullptr;
    }
    material->SetName(kDefaultParticleMaterialName);
    material->SetShaderReference(alphaBlend->GetInstanceID());
    OvanaTexEnv mainTexture;
    mainTexture.texture.SetInstanceID(texture->GetInstanceID());
    material->GetSavedProperties().texEnvs[FastPropertyName("_MainTex")] = mainTexture;
    build.GetFiles().AddObject(fileName, *material, pathID);
    return material;
}
