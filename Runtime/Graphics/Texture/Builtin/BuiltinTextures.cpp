/*
 * Fills small textures from per-pixel functions and publishes them by shader name, as
 * per-dimension defaults or through getters. InitializeBuiltinTextures drives it all: it creates
 * each texture, adjusts its sampling where needed, and passes it to InstallBuiltin or
 * SetDefaultTextureID. The getters' textures are remembered as instance IDs, not pointers, and
 * looked up again on each call. A texture that could not be created is carried along as null or ID
 * 0, so one failure does not stop the rest of the set.
 */
#include "Runtime/Graphics/Texture/Builtin/BuiltinTextures.h"

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "External/prismoda/Library/PropertySheet.h"
#include "External/prismoda/Library/Runtime/ShaderGlobals.h"
#include "Runtime/Graphics/Texture/Cubemap.h"
#include "Runtime/Graphics/Texture/GeneratedTextures.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Graphics/Texture/Texture3D.h"
#include "Runtime/Shaders/Properties/BuiltinShaderParams.h"

namespace
{
bool gBuiltinTexturesDone = false;
// Instance IDs; 0 means not built or not created, and ResolveTexture turns it into null.
std::int32_t gWhiteTexture = 0;
std::int32_t gBlackTexture = 0;
std::int32_t gAttenuationTexture = 0;
std::int32_t gHaloTexture = 0;

// The colour is a template argument because the maker takes a plain function pointer, which cannot
// carry values of its own.
template <std::uint8_t R, std::uint8_t G, std::uint8_t B, std::uint8_t A>
void GenerateColor(Texture2D*, std::uint8_t* pixel, int, int, int, int)
{
    pixel[0] = R;
    pixel[1] = G;
    pixel[2] = B;
    pixel[3] = A;
}

std::int32_t InstanceIDOf(const Texture2D* texture) { return texture != nullptr ? texture->GetInstanceID() : 0; }

Texture2D* ResolveTexture(std::int32_t instanceID)
{
    return instanceID != 0 ? DynamicCast<Texture2D>(Object::IDToPointer(instanceID)) : nullptr;
}

// The texture into the built-in texture environment of that name, and its
// texel size and size into the built-in vector "<name>_TexelSize".
void InstallBuiltin(const char* name, Texture* texture)
{
    if (texture == nullptr)
        return;
    // Stays -1 when no built-in vector has the texel-size name; the texture is then still
    // installed, with -1 passed as the vector.
    int vector = -1;
    int found = 0;
    if (IsBuiltinVectorParam((std::string(name) + "_TexelSize").c_str(), found))
        vector = found;
    int slot = 0;
    if (IsBuiltinTexEnvParam(name, slot))
        Prismoda::GetBuiltinTexEnv(slot).SetTextureAndTexelSize(texture, nullptr, vector);
}

TextureID TextureIDOf(const Texture* texture) { return texture != nullptr ? texture->GetTextureID() : 0; }

void GenerateDefaultVolume(std::uint8_t* pixel, int, int, int, int, int, int)
{
    pixel[0] = pixel[1] = pixel[2] = pixel[3] = 128;
}

void GenerateDefaultCube(std::uint8_t* texel, float, float, float)
{
    texel[0] = texel[1] = texel[2] = texel[3] = 128;
}

// The maker needs a generator to call for each voxel, but the mask is easier to write as whole
// slices afterwards.
void LeavePixel(std::uint8_t*, int, int, int, int, int, int) {}

// The LOD cross-fade's dither mask, 4 x 4 x 16 Alpha8 with point filtering:
// its slices are written whole, then uploaded again.
void MakeDitherMask()
{
    Texture3D* mask = CreateGeneratedTexture3D(4, 4, 16, kTexFormatAlpha8, &LeavePixel);
    if (mask == nullptr)
        return;
    // Alpha8 takes one byte per voxel, so the 4 x 4 x 16 volume has the 256 bytes that
    // FillDitherMask writes.
    FillDitherMask(mask->GetRawImageData());
    mask->GetSettings().m_FilterMode = 0;
    mask->GetSettings().m_Aniso = 0;
    mask->UpdateImageData(false);
    mask->ApplySettings();
    InstallBuiltin("_DitherMaskLOD", mask);
}

// Wrap mode 1 is clamp. With repeat, filtering at the end of a ramp would mix in the texel from
// its opposite end. Null is accepted, so a failed creation can be passed straight in.
void Clamp(Texture2D* texture)
{
    if (texture == nullptr)
        return;
    texture->GetSettings().m_WrapMode = 1;
    texture->ApplySettings();
}
} // namespace

void InitializeBuiltinTextures()
{
    if (gBuiltinTexturesDone)
        return;
    // Set before the work, so a call made during the build returns at once.
    // AreBuiltinTexturesInitialized therefore already answers true while the textures are being
    // made.
    gBuiltinTexturesDone = true;

    // Read as a normal, 127 maps to 127 / 255 * 2 - 1, about 0, and 255 maps to 1: a vector
    // pointing straight out of the surface.
    InstallBuiltin("bump", CreateGeneratedTexture(4, 4, kTexFormatRGBA32, &GenerateColor<127, 127, 255, 127>, false));
    Texture2D* white = CreateGeneratedTexture(4, 4, kTexFormatRGBA32, &GenerateColor<255, 255, 255, 255>, false);
    gWhiteTexture = InstanceIDOf(white);
    InstallBuiltin("white", white);
    Texture2D* black = CreateGeneratedTexture(4, 4, kTexFormatRGBA32, &GenerateColor<0, 0, 0, 0>, false);
    gBlackTexture = InstanceIDOf(black);
    // One texture object serves all five names, so a change to its pixels or settings would show
    // under each of them.
    for (const char* name : {"black", "lightmap", "ovana_Lightmap", "ovana_LightmapInd", "ovana_LightmapThird"})
        InstallBuiltin(name, black);
    InstallBuiltin("ovana_RandomRotation16",
                   CreateGeneratedTexture(16, 16, kTexFormatRGBA32, &GenerateRandomRotation, false));
    InstallBuiltin("red", CreateGeneratedTexture(4, 4, kTexFormatRGBA32, &GenerateColor<255, 0, 0, 0>, true));
    Texture2D* gray = CreateGeneratedTexture(4, 4, kTexFormatRGBA32, &GenerateColor<127, 127, 127, 127>, false);
    InstallBuiltin("gray", gray);
    InstallBuiltin("grey", gray);
    // The width of 256 matters: GenerateGreyRamp stores the column number as a byte, giving 0 to
    // 255 once across.
    Texture2D* ramp = CreateGeneratedTexture(256, 2, kTexFormatRGBA32, &GenerateGreyRamp, false);
    Clamp(ramp);
    InstallBuiltin("grayscaleRamp", ramp);
    InstallBuiltin("greyscaleRamp", ramp);
    Texture2D* halo = CreateGeneratedTexture(64, 64, kTexFormatAlpha8, &GenerateHaloFalloff, false);
    gHaloTexture = InstanceIDOf(halo);
    Clamp(halo);
    // The attenuation tail is faint, so 16 bits keep steps that 8 bits would merge; the 8-bit form
    // is the fallback for devices without Alpha16.
    Texture2D* attenuation =
        GetDeviceCapabilities().supportsTextureFormat[kTexFormatAlpha16]
            ? CreateGeneratedTexture16(1024, 1, kTexFormatAlpha16, &GenerateAttenuation16, false)
            : CreateGeneratedTexture(1024, 1, kTexFormatAlpha8, &GenerateAttenuation8, false);
    gAttenuationTexture = InstanceIDOf(attenuation);
    Clamp(attenuation);

    // What a texture environment with nothing assigned binds, per dimension.
    const Texture2D* default2D =
        CreateGeneratedTexture(16, 16, kTexFormatRGBA32, &GenerateColor<128, 128, 128, 128>, false);
    Prismoda::SetDefaultTextureID(Prismoda::kPropertyTexDim2D, TextureIDOf(default2D));
    if (GetDeviceCapabilities().has3DTextures)
        Prismoda::SetDefaultTextureID(
            Prismoda::kPropertyTexDim3D, TextureIDOf(CreateGeneratedTexture3D(1, 1, 1, kTexFormatRGBA32, &GenerateDefaultVolume)));
    if (GetDeviceCapabilities().hasCubeMaps)
        Prismoda::SetDefaultTextureID(Prismoda::kPropertyTexDimCube,
                                      TextureIDOf(CreateGeneratedCubemap(1, kTexFormatRGBA32, &GenerateDefaultCube)));
    if (GetDeviceCapabilities().has3DTextures)
        MakeDitherMask();
    // Copies the 2D default, so it has to run after that one has been set.
    Prismoda::SetDefaultTextureID(Prismoda::kPropertyTexDimAny, Prismoda::GetDefaultTextureID(Prismoda::kPropertyTexDim2D));
}

bool AreBuiltinTexturesInitialized() { return gBuiltinTexturesDone; }

// Gives 0 as long as the black texture does not exist.
TextureID GetDefaultLightmapTexture()
{
    const Texture2D* black = ResolveTexture(gBlackTexture);
    return black != nullptr ? black->GetTextureID() : 0;
}

Texture2D* GetAttenuationTexture() { return ResolveTexture(gAttenuationTexture); }
Texture2D* GetRenderSettingsBuiltinTexture() { return ResolveTexture(gHaloTexture); }
Texture2D* GetGUIDefaultTexture() { return ResolveTexture(gWhiteTexture); }
