#pragma once
// A texture environment: the run-time state of one texture property (what
// is bound and of which dimension, what the property declares, what stands
// in when nothing is assigned, the texture's UV scale and mip bias, the
// material's placement with the texture matrix built from it, an optional
// matrix property that replaces that matrix, and the texgen mode). Sheets
// own one per texture property; the device's built-in texture names and the
// six default environments are process-wide (ShaderGlobals.h). Bound
// textures tell their environments of UV-scale and mip-bias changes.
//
// Sections: records; the environment; binding.

#include <cstdint>

#include "External/prismoda/Library/PropertyReferences.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Shaders/Properties/FastPropertyName.h"

struct TextureEnvironmentRecord;

namespace Prismoda
{
class PropertySheet;

// ---- Records --------------------------------------------------------------------------------
// What the device receives for one texture unit (80 bytes).
struct TexEnvData
{
    TextureID textureID;
    std::int32_t propertyName;
    float mipBias;
    // Bits 0-3 dimension, 4-7 texgen mode, 8 the matrix is the identity.
    std::uint32_t packed;
    float matrix[16];

    int GetDimension() const { return int(packed & 0xF); }
    int GetTexGen() const { return int((packed >> 4) & 0xF); }
    bool IsIdentity() const { return (packed & 0x100) != 0; }
};
static_assert(sizeof(TexEnvData) == 80, "the device's texture unit record");

enum TexGenMode
{
    kTexGenModeNone = 0,
    kTexGenModeSphereMap = 1,
    kTexGenModeObject = 2,
    kTexGenModeEyeLinear = 3,
    kTexGenModeCubeReflect = 4,
    kTexGenModeCubeNormal = 5,
};

// ---- The environment ----------------------------------------------------------------------
class TexEnv : public TextureUser
{
public:
    TexEnv();
    // A declared property: dimension and declared dimension from it, its
    // default texture (-1 none), its matrix property (-1 none) and texgen mode.
    TexEnv(int dimension, FastPropertyName defaultTexture, FastPropertyName matrixProperty, int texGen);
    // Every field but the owner sheet and the scale-offset target; joins the
    // source's texture's users right after the source.
    TexEnv(const TexEnv& source);
    TexEnv& operator=(const TexEnv&) = delete;
    ~TexEnv() override = default;

    // -- Assignment.
    // Logs a mismatch against a declared dimension; the assignment stands.
    void SetTexture(TextureID textureID, int dimension, Texture* texture, Vector4f* scaleOffsetTarget);
    // Installs a built-in texture: its texel size goes to the output and to
    // the device's built-in vector at the index (-1: none).
    void SetTextureAndTexelSize(Texture* texture, Vector4f* texelSizeOut, int builtinVectorIndex);
    // Textures the render loops bind by ID: the assigned ID and dimension stay.
    void SetTextureIDWithUVScale(TextureID textureID, float uvScaleX, float uvScaleY);

    // -- Placement; each change rebuilds the matrix except as noted.
    void SetScaleOffsetComponent(int component, float value);
    void SetScale(float x, float y);
    void SetOffset(float x, float y);
    void SetPivot(float x, float y);
    void SetRotation(float degrees);
    void SetMatrix(const float matrix[16]);
    void ResetPlacement();
    void SetTexGen(int mode) { m_TexGen = mode; }
    // A stage naming a matrix property: the sheet's matrix replaces ours.
    void SetMatrixProperty(FastPropertyName name);

    // -- From the bound texture.
    void SetUVScale(float x, float y) override;
    void SetMipBias(float bias) override { m_MipBias = bias; }

    // The matrix to bind (ours or the sheet's, the UV scale applied) into out;
    // returns whether it is the identity.
    bool GetMatrix(const PropertySheet* sheet, float out[16]) const;

    // -- State.
    int GetDimension() const { return m_Dimension; }
    int GetDeclaredDimension() const { return m_DeclaredDimension; }
    TextureID GetTextureID() const { return m_TextureID; }
    TextureID GetEffectiveTextureID() const { return m_EffectiveTextureID; }
    int GetTexGen() const { return m_TexGen; }
    bool IsIdentity() const { return m_Identity != 0; }
    float GetMipBias() const { return m_MipBias; }
    const float* GetUVScale() const { return m_UVScale; }
    const float* GetScale() const { return m_Scale; }
    const float* GetOffset() const { return m_Offset; }
    const float* GetPivot() const { return m_Pivot; }
    float GetRotation() const { return m_Rotation; }
    const Matrix4x4f& GetOwnMatrix() const { return m_Matrix; }
    FastPropertyName GetMatrixProperty() const { return m_MatrixProperty; }
    FastPropertyName GetDefaultTextureName() const { return m_DefaultTexture; }
    PropertySheet* GetOwnerSheet() const { return m_OwnerSheet; }
    void SetOwnerSheet(PropertySheet* sheet) { m_OwnerSheet = sheet; }
    Vector4f* GetScaleOffsetTarget() const { return m_ScaleOffsetTarget; }
    bool IsTextureUser() const { return const_cast<TexEnv*>(this)->GetTextureUserNode().IsInList(); }
    void LeaveTextureUsers() { GetTextureUserNode().RemoveFromList(); }

    // -- Binding.
    // Fills the unit record; an environment without a texture takes the
    // default texture of its declared dimension for good.
    static void PrepareData(TexEnv& environment, FastPropertyName name, const PropertySheet* sheet,
                            TexEnvData& record);
    // Binds on the device; units 8 and above get no texture transform.
    static void ApplyToUnit(int unit, int samplerIndex, const TexEnvData& record);
    // 3D needs volume textures, cube maps the cube-map capability.
    static bool IsDimensionSupported(int dimension);

private:
    void RebuildMatrix();

    std::int32_t m_Dimension = 0;
    std::int32_t m_DeclaredDimension = 5;
    TextureID m_TextureID = 0;
    TextureID m_EffectiveTextureID = 0;
    PropertySheet* m_OwnerSheet = nullptr;
    Vector4f* m_ScaleOffsetTarget = nullptr;
    float m_UVScale[2] = {1.0f, 1.0f};
    float m_MipBias = 0.0f;
    Matrix4x4f m_Matrix;
    FastPropertyName m_MatrixProperty;
    float m_Scale[2] = {1.0f, 1.0f};
    float m_Offset[2] = {0.0f, 0.0f};
    float m_Pivot[2] = {0.0f, 0.0f};
    float m_Rotation = 0.0f;
    std::int32_t m_Identity = 1;
    std::int32_t m_TexGen = 0;
    FastPropertyName m_DefaultTexture;
};

// ---- Binding --------------------------------------------------------------------------------
// The environment of a fixed-function stage: its texture property of any
// dimension; a stage naming a matrix property sets it on the environment found.
TexEnv& GetTexEnvForBinding(const TextureEnvironmentRecord& stage, const PropertySheet* sheet);
} // namespace Prismoda
