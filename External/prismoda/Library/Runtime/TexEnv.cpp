// Sections: construction; assignment; placement and the matrix; binding.
#include "External/prismoda/Library/Runtime/TexEnv.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "External/prismoda/Library/PropertySheet.h"
#include "External/prismoda/Library/Runtime/ShaderGlobals.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "External/prismoda/Library/TextureEnvironment.h"
#include "Runtime/Utilities/LogAssert.h"

namespace Prismoda
{
namespace
{
const float kPlacementEpsilon = 1e-6f;
const double kPi = 3.14159265358979323846;

// The effective ID a default-texture name stands for: a built-in texture
// environment's (only names tagged for that table), else the global sheet's
// texture property of that name.
TextureID DefaultTextureIDFor(FastPropertyName name)
{
    if (!name.IsValid())
        return 0;
    // Tagged indices belong to the built-in tables. One tagged for another table finds no
    // environment and yields 0 rather than falling through to the global sheet.
    if (std::uint32_t(name.index) >= kBuiltinTagVector)
    {
        TexEnv* builtin = FindBuiltinTexEnv(name);
        return builtin != nullptr ? builtin->GetEffectiveTextureID() : 0;
    }
    const PropertySheet* global = GetGlobalPropertySheet();
    TexEnv* environment = global != nullptr ? global->GetTexEnvRaw(name) : nullptr;
    return environment != nullptr ? environment->GetEffectiveTextureID() : 0;
}
} // namespace

// ---- Construction --------------------------------------------------------------------------
TexEnv::TexEnv() = default;

// The default texture's name is only stored here; SetTexture looks it up when given ID 0. A matrix
// property clears the identity flag, since its value is unknown until GetMatrix reads a sheet.
TexEnv::TexEnv(int dimension, FastPropertyName defaultTexture, FastPropertyName matrixProperty, int texGen)
    : m_Dimension(dimension), m_DeclaredDimension(dimension), m_MatrixProperty(matrixProperty),
      m_Identity(matrixProperty.IsValid() ? 0 : 1), m_TexGen(texGen), m_DefaultTexture(defaultTexture)
{
}

// The list node starts fresh and m_ScaleOffsetTarget is left out, so the copy does not take over
// the source's vector.
TexEnv::TexEnv(const TexEnv& source)
    : TextureUser(), m_Dimension(source.m_Dimension), m_DeclaredDimension(source.m_DeclaredDimension),
      m_TextureID(source.m_TextureID), m_EffectiveTextureID(source.m_EffectiveTextureID), m_MipBias(source.m_MipBias),
      m_Matrix(source.m_Matrix), m_MatrixProperty(source.m_MatrixProperty), m_Rotation(source.m_Rotation),
      m_Identity(source.m_Identity), m_TexGen(source.m_TexGen), m_DefaultTexture(source.m_DefaultTexture)
{
    std::memcpy(m_UVScale, source.m_UVScale, sizeof(m_UVScale));
    std::memcpy(m_Scale, source.m_Scale, sizeof(m_Scale));
    std::memcpy(m_Offset, source.m_Offset, sizeof(m_Offset));
    std::memcpy(m_Pivot, source.m_Pivot, sizeof(m_Pivot));
    // The copy joins the user list right after the source, so it follows the same texture. The
    // cast is needed to reach the list links.
    TexEnv& original = const_cast<TexEnv&>(source);
    if (original.GetTextureUserNode().IsInList())
        ListNode<TextureUser>::InsertBefore(*original.GetTextureUserNode().GetNext(), GetTextureUserNode());
}

// ---- Assignment ------------------------------------------------------------------------------
void TexEnv::SetTexture(TextureID textureID, int dimension, Texture* texture, Vector4f* scaleOffsetTarget)
{
    m_ScaleOffsetTarget = scaleOffsetTarget;
    m_TextureID = textureID;
    // ID 0 means nothing is assigned: the default-texture name is resolved now, and if that gives
    // 0 too, PrepareData falls back to the default texture of the declared dimension.
    m_EffectiveTextureID = textureID != 0 ? textureID : DefaultTextureIDFor(m_DefaultTexture);
    m_Dimension = dimension;
    m_UVScale[0] = m_UVScale[1] = 1.0f;
    m_MipBias = 0.0f;
    if (texture == nullptr)
    {
        // No longer bound to it: its later UV-scale and mip-bias changes are not ours.
        LeaveTextureUsers();
        return;
    }
    m_UVScale[0] = texture->GetUVScale().x;
    m_UVScale[1] = texture->GetUVScale().y;
    m_MipBias = texture->GetSettings().m_MipBias;
    texture->AddUser(*this);
    const int textureDimension = texture->GetDimension();
    // A mismatch is only logged; the texture stays assigned with the dimension the caller gave.
    if (m_DeclaredDimension != kPropertyTexDimAny && textureDimension != m_DeclaredDimension)
    {
        char message[160];
        std::snprintf(message, sizeof(message),
                      "Error assigning %s texture to %s texture property: Dimensions must match",
                      GetTextureDimensionName(textureDimension), GetTextureDimensionName(m_DeclaredDimension));
        LogMessage(message, 0, "External/prismoda/Library/texenv", 221, kLogModeError);
    }
}

void TexEnv::SetTextureAndTexelSize(Texture* texture, Vector4f* texelSizeOut, int builtinVectorIndex)
{
    // With no texture, texelSizeOut and the built-in vector are left as they were.
    if (texture == nullptr)
    {
        SetTexture(0, 0, nullptr, nullptr);
        return;
    }
    SetTexture(texture->GetMainTextureID(), texture->GetDimension(), texture, nullptr);
    const Vector4f texelSize(texture->GetTexelSize().x, texture->GetTexelSize().y, float(texture->GetGLWidth()),
                             float(texture->GetGLHeight()));
    if (texelSizeOut != nullptr)
        *texelSizeOut = texelSize;
    if (builtinVectorIndex >= 0 && builtinVectorIndex < kShaderVecCount)
        GetActiveBuiltinParamValues().SetVectorParam(BuiltinShaderVectorParam(builtinVectorIndex), texelSize);
}

void TexEnv::SetTextureIDWithUVScale(TextureID textureID, float uvScaleX, float uvScaleY)
{
    // Only the effective ID changes; m_TextureID and the dimension stay as they were. Leaving the
    // user list below keeps the former texture from overwriting the UV scale given here.
    m_EffectiveTextureID = textureID;
    m_MipBias = 0.0f;
    m_UVScale[0] = uvScaleX;
    m_UVScale[1] = uvScaleY;
    LeaveTextureUsers();
    m_ScaleOffsetTarget = nullptr;
}

void TexEnv::SetUVScale(float x, float y)
{
    m_UVScale[0] = x;
    m_UVScale[1] = y;
    // The vector holds scale times UV scale, then the offset unscaled: scale 2 with UV scale 0.5
    // writes 1.
    if (m_ScaleOffsetTarget != nullptr)
        *m_ScaleOffsetTarget = Vector4f(m_Scale[0] * x, m_Scale[1] * y, m_Offset[0], m_Offset[1]);
}

// ---- Placement and the matrix -------------------------------------------------------------------
void TexEnv::RebuildMatrix()
{
    // Builds a column-major matrix that scales and rotates about the pivot and then adds the
    // offset, so the pivot itself lands on pivot plus offset. At scale 2, pivot 0.5 and no
    // rotation or offset, the translation is 0.5 - 1 = -0.5, and u = 0.5 maps to 1 - 0.5 = 0.5.
    float c = 1.0f;
    float s = 0.0f;
    if (m_Rotation != 0.0f)
    {
        // A rotation of 90 gives pi/2, so c is about 0 and s is 1; with unit scale and pivot (0.5,
        // 0.5), (u, v) becomes (v, 1 - u).
        const float radians = float(m_Rotation / 360.0f * 2.0 * kPi);
        c = std::cos(radians);
        s = std::sin(radians);
    }
    const float sx = m_Scale[0], sy = m_Scale[1];
    const float px = m_Pivot[0], py = m_Pivot[1];
    m_Matrix.SetIdentity();
    m_Matrix[0] = c * sx;
    m_Matrix[1] = -s * sx;
    m_Matrix[4] = s * sy;
    m_Matrix[5] = c * sy;
    m_Matrix[12] = px + m_Offset[0] - c * sx * px - s * sy * py;
    m_Matrix[13] = py + m_Offset[1] + s * sx * px - c * sy * py;
}

void TexEnv::SetScale(float x, float y)
{
    // Both components must be near 1 to be snapped; (1, 2) is stored as given. The identity flag
    // is not raised again here, because an offset, rotation or matrix property may still be in
    // force.
    if (std::fabs(x - 1.0f) < kPlacementEpsilon && std::fabs(y - 1.0f) < kPlacementEpsilon)
    {
        m_Scale[0] = m_Scale[1] = 1.0f;
    }
    else
    {
        m_Scale[0] = x;
        m_Scale[1] = y;
        m_Identity = 0;
    }
    RebuildMatrix();
}

void TexEnv::SetOffset(float x, float y)
{
    if (std::fabs(x) < kPlacementEpsilon && std::fabs(y) < kPlacementEpsilon)
    {
        m_Offset[0] = m_Offset[1] = 0.0f;
    }
    else
    {
        m_Offset[0] = x;
        m_Offset[1] = y;
        m_Identity = 0;
    }
    RebuildMatrix();
}

void TexEnv::SetPivot(float x, float y)
{
    m_Pivot[0] = x;
    m_Pivot[1] = y;
    // The identity flag can stay: with scale 1 and no rotation the pivot terms cancel, px - px =
    // 0, and only the offset is left.
    RebuildMatrix();
}

void TexEnv::SetRotation(float degrees)
{
    // The negated test also clears the flag for NaN, which fails the comparison. The angle is
    // stored as given, even when tiny.
    if (!(std::fabs(degrees) < kPlacementEpsilon))
        m_Identity = 0;
    m_Rotation = degrees;
    RebuildMatrix();
}

void TexEnv::SetScaleOffsetComponent(int component, float value)
{
    // Components 0 and 1 are the scale, 2 and 3 the offset; other indices are ignored.
    if (component < 0 || component > 3)
        return;
    m_Identity = 0;
    float* const targets[4] = {&m_Scale[0], &m_Scale[1], &m_Offset[0], &m_Offset[1]};
    *targets[component] = value;
    if (m_Rotation != 0.0f)
    {
        RebuildMatrix();
        return;
    }
    // Without rotation the placement is written straight in: the pivot no
    // longer enters until the next full rebuild.
    m_Matrix[0] = m_Scale[0];
    m_Matrix[5] = m_Scale[1];
    m_Matrix[12] = m_Offset[0];
    m_Matrix[13] = m_Offset[1];
}

void TexEnv::SetMatrix(const float matrix[16])
{
    // A valid property would win over m_Matrix in GetMatrix, so it is dropped. Scale, offset,
    // pivot and rotation are not updated, and the next RebuildMatrix overwrites the matrix given
    // here.
    m_MatrixProperty = FastPropertyName();
    std::memcpy(m_Matrix.GetPtr(), matrix, sizeof(float) * 16);
    m_Identity = 0;
}

void TexEnv::ResetPlacement()
{
    m_MatrixProperty = FastPropertyName();
    m_Matrix.SetIdentity();
    m_Identity = 1;
    m_Scale[0] = m_Scale[1] = 1.0f;
    m_Offset[0] = m_Offset[1] = 0.0f;
    m_Pivot[0] = m_Pivot[1] = 0.0f;
    m_Rotation = 0.0f;
}

void TexEnv::SetMatrixProperty(FastPropertyName name)
{
    m_MatrixProperty = name;
    m_Identity = 0;
}

bool TexEnv::GetMatrix(const PropertySheet* sheet, float out[16]) const
{
    // A named property is looked up on each call and replaces the placement matrix entirely.
    const float* source = m_MatrixProperty.IsValid()
                              ? PropertySheet::GetMatrixValue(sheet, m_MatrixProperty, 16).values
                              : m_Matrix.GetPtr();
    std::memcpy(out, source, sizeof(float) * 16);
    bool identity = m_Identity != 0 && !m_MatrixProperty.IsValid();
    if (m_UVScale[0] != 1.0f || m_UVScale[1] != 1.0f)
    {
        // Scaling rows 0 and 1 of every column applies the UV scale after the matrix: scale 2,
        // offset 0.25 and UV scale 0.5 give out[0] = 1 and out[12] = 0.125.
        for (int column = 0; column < 4; ++column)
        {
            out[column * 4 + 0] *= m_UVScale[0];
            out[column * 4 + 1] *= m_UVScale[1];
        }
        identity = false;
    }
    return identity;
}

// ---- Binding ---------------------------------------------------------------------------------------
void TexEnv::PrepareData(TexEnv& environment, FastPropertyName name, const PropertySheet* sheet, TexEnvData& record)
{
    std::memset(&record, 0, sizeof(record));
    // The fallback is written into the environment, so later calls find it there until a new
    // assignment replaces it. The ID follows the declared dimension, while a dimension of none or
    // any becomes 2D.
    if (environment.m_EffectiveTextureID == 0)
    {
        environment.m_EffectiveTextureID = GetDefaultTextureID(environment.m_DeclaredDimension);
        if (environment.m_Dimension == kPropertyTexDimNone || environment.m_Dimension == kPropertyTexDimAny)
            environment.m_Dimension = kPropertyTexDim2D;
    }
    record.textureID = environment.m_EffectiveTextureID;
    record.propertyName = name.index;
    record.mipBias = environment.m_MipBias;
    const bool identity = environment.GetMatrix(sheet, record.matrix);
    // Bits 0 to 3 hold the dimension, 4 to 7 the texgen mode and bit 8 the identity flag;
    // dimension 2, texgen 1 and identity give 0x112.
    record.packed = (std::uint32_t(environment.m_Dimension) & 0xF) | ((std::uint32_t(environment.m_TexGen) & 0xF) << 4) |
                    (identity ? 0x100u : 0u);
}

void TexEnv::ApplyToUnit(int unit, int samplerIndex, const TexEnvData& record)
{
    if (!IsGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    const TextureDimension dimension = TextureDimension(record.GetDimension());
    device.SetTexture(kShaderFragment, unit, samplerIndex, record.textureID, dimension, record.mipBias);
    // Units up to 7 also take a texture transform; higher ones get the texture alone.
    if (unit <= 7)
        device.SetTextureTransform(unit, dimension, record.GetTexGen(), record.IsIdentity(), record.matrix);
}

bool TexEnv::IsDimensionSupported(int dimension)
{
    if (dimension == kPropertyTexDim3D)
        return GetDeviceCapabilities().has3DTextures;
    if (dimension == kPropertyTexDimCube)
        return GetDeviceCapabilities().hasCubeMaps;
    return true;
}

TexEnv& GetTexEnvForBinding(const TextureEnvironmentRecord& stage, const PropertySheet* sheet)
{
    TexEnv& environment = *PropertySheet::GetTexEnv(sheet, stage.texture, kPropertyTexDimAny);
    // The name is stored in the environment itself and stays after this binding; a stage without
    // one leaves the environment's present matrix source in force.
    if (stage.matrixProperty.IsValid())
        environment.SetMatrixProperty(stage.matrixProperty);
    return environment;
}
} // namespace Prismoda
