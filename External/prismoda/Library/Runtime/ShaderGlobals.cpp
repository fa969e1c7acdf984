/*
 * Owns the shader system's process-wide property state and controls its lifetime.
 * InitializePrismoda does its work once until CleanupPrismoda clears the flag, while the
 * environment tables are also built by the first accessor that needs them. TexEnv reads back
 * through here: a built-in texture name leads to a built-in environment, and an environment still
 * without a texture takes the default ID stored for its declared dimension. References from the
 * environment accessors die with CleanupShaderPropertyGlobals.
 */
#include "External/prismoda/Library/Runtime/ShaderGlobals.h"

#include <memory>

#include "External/prismoda/Library/PropertySheet.h"
#include "External/prismoda/Library/Runtime/GrabTextures.h"
#include "External/prismoda/Library/Runtime/IntShader.h"
#include "External/prismoda/Library/TagIDs.h"
#include "Runtime/Shaders/Properties/ShaderKeywords.h"

namespace Prismoda
{
namespace
{
struct Environments
{
    // Entry i is declared for dimension i, so GetDefaultTexEnv can index by dimension. None names
    // a default texture, so PrepareData takes the ID from GetDefaultTextureID when the effective
    // ID is 0.
    TexEnv defaults[kPropertyTexDimCount] = {
        TexEnv(0, FastPropertyName(), FastPropertyName(), 0), TexEnv(1, FastPropertyName(), FastPropertyName(), 0),
        TexEnv(2, FastPropertyName(), FastPropertyName(), 0), TexEnv(3, FastPropertyName(), FastPropertyName(), 0),
        TexEnv(4, FastPropertyName(), FastPropertyName(), 0), TexEnv(5, FastPropertyName(), FastPropertyName(), 0)};
    TexEnv builtins[kShaderTexEnvCount];
};

std::unique_ptr<Environments> gEnvironments;
bool gPrismodaInitialized = false;
TextureID gDefaultTextureIDs[kPropertyTexDimCount] = {};

Environments& GetEnvironments()
{
    if (!gEnvironments)
        gEnvironments.reset(new Environments());
    return *gEnvironments;
}
} // namespace

void InitializePrismoda()
{
    if (gPrismodaInitialized)
        return;
    gPrismodaInitialized = true;
    SetGlobalMaximumLOD(0x7fffffff);
    InitializeShaderPropertyGlobals();
}

void CleanupPrismoda()
{
    // Grab textures belong to the pool, which is gone or going by now.
    ForgetGrabTextures();
    // The environments hold property names, so they go before the name table that gives those
    // names meaning.
    CleanupShaderPropertyGlobals();
    CleanupFastPropertyNames();
    CleanupTagIDs();
    DestroyShaderKeywordMap();
    gPrismodaInitialized = false;
}

void InitializeShaderPropertyGlobals()
{
    if (GetGlobalPropertySheet() == nullptr)
        SetGlobalPropertySheet(new PropertySheet());
    GetEnvironments();
}

void CleanupShaderPropertyGlobals()
{
    if (PropertySheet* global = GetGlobalPropertySheet())
    {
        // The global pointer is cleared first, so nothing run by the release can reach the sheet
        // through it.
        SetGlobalPropertySheet(nullptr);
        global->Release();
    }
    gEnvironments.reset();
}

TexEnv& GetDefaultTexEnv(int dimension)
{
    if (dimension < 0 || dimension >= kPropertyTexDimCount)
        dimension = kPropertyTexDimAny;
    return GetEnvironments().defaults[dimension];
}

TexEnv& GetBuiltinTexEnv(int position) { return GetEnvironments().builtins[position]; }

TexEnv* FindBuiltinTexEnv(FastPropertyName name)
{
    if (!name.IsBuiltinTexEnv() || name.BuiltinIndex() >= kShaderTexEnvCount)
        return nullptr;
    return &GetBuiltinTexEnv(name.BuiltinIndex());
}

TextureID GetDefaultTextureID(int dimension)
{
    if (dimension < 0 || dimension >= kPropertyTexDimCount)
        return 0;
    return gDefaultTextureIDs[dimension];
}

void SetDefaultTextureID(int dimension, TextureID texture)
{
    if (dimension >= 0 && dimension < kPropertyTexDimCount)
        gDefaultTextureIDs[dimension] = texture;
}
} // namespace Prismoda
