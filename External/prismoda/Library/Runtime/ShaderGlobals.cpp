#include "External/prismoda/Library/Runtime/ShaderGlobals.h"

#include <memory>

#include "External/prismoda/Library/PropertySheet.h"

namespace Prismoda
{
namespace
{
struct Environments
{
    TexEnv defaults[kPropertyTexDimCount] = {
        TexEnv(0, FastPropertyName(), FastPropertyName(), 0), TexEnv(1, FastPropertyName(), FastPropertyName(), 0),
        TexEnv(2, FastPropertyName(), FastPropertyName(), 0), TexEnv(3, FastPropertyName(), FastPropertyName(), 0),
        TexEnv(4, FastPropertyName(), FastPropertyName(), 0), TexEnv(5, FastPropertyName(), FastPropertyName(), 0)};
    TexEnv builtins[kShaderTexEnvCount];
};

std::unique_ptr<Environments> gEnvironments;
TextureID gDefaultTextureIDs[kPropertyTexDimCount] = {};

Environments& GetEnvironments()
{
    if (!gEnvironments)
        gEnvironments.reset(new Environments());
    return *gEnvironments;
}
} // namespace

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
