#pragma once
// The values of shader properties by interned name: floats, vectors (colours
// and the texture companions "_ST" and "_TexelSize" included), matrices in a
// float pool, and texture properties, each owning its texture environment.
// Three kinds exist: a parsed shader's default sheet, each material's copy of
// it, and the one global sheet. Render-time lookups never fail: they fall
// back from the device's built-in values through the sheet and the global
// sheet to a default, and report where the value came from.
//
// The value half (floats, vectors, matrices, lookups) is built before the
// graphics device, which resolves pass operands through it; the texture half
// (Runtime/PropertySheetTextures.cpp) reaches textures and the device.
//
// Sections: sources and records; the sheet; the global sheet.

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Shaders/Properties/FastPropertyName.h"
#include "Runtime/Threads/ThreadSharedObject.h"
#include "Runtime/Utilities/dynamic_array.h"

class Material;
class Texture;

namespace Prismoda
{
class TexEnv;

// ---- Sources and records --------------------------------------------------------------
// Where a render-time lookup found its value.
enum PropertySource
{
    kPropertyFromSheet = 0,
    kPropertyFromGlobalSheet = 1,
    kPropertyFromBuiltin = 2,
    kPropertyUnnamed = 3,
    kPropertyNotFound = 4,
};

// Texture dimensions as properties declare them; 5 accepts any texture.
enum PropertyTextureDimension
{
    kPropertyTexDimNone = 0,
    kPropertyTexDim1D = 1,
    kPropertyTexDim2D = 2,
    kPropertyTexDim3D = 3,
    kPropertyTexDimCube = 4,
    kPropertyTexDimAny = 5,
    kPropertyTexDimCount = 6,
};

// "NONE", "1D", "2D", "3D", "cubemap", "any"; "unknown" outside them.
const char* GetTextureDimensionName(int dimension);

struct MatrixValue
{
    const float* values;
    int count;
};

// ---- The sheet --------------------------------------------------------------------------
class PropertySheet : public ThreadSharedObject
{
public:
    // Both companion pointers point into this sheet's vectors (a node-based
    // map, so they stay valid) or into the device's built-in vectors.
    struct TextureProperty
    {
        TexEnv* texEnv = nullptr;
        Vector4f* scaleOffset = nullptr;
        Vector4f* texelSize = nullptr;
    };
    struct MatrixEntry
    {
        std::uint32_t offset;
        std::uint32_t count;
    };
    using Floats = std::map<FastPropertyName, float>;
    using Vectors = std::map<FastPropertyName, Vector4f>;
    using Matrices = std::map<FastPropertyName, MatrixEntry>;
    using Textures = std::map<FastPropertyName, TextureProperty>;
    using ColorNames = std::set<FastPropertyName>;

    PropertySheet();
    // An independent copy (a material's sheet from its shader's default
    // sheet): new texture environments, companions resolved in the copy.
    PropertySheet(const PropertySheet& source);
    PropertySheet& operator=(const PropertySheet&) = delete;
    // Each texture environment leaves its texture's users and is destroyed,
    // through the texture half's deleter. Defined in the value half: the
    // class's vtable and type information live in this library, and a
    // release a compiler devirtualizes anywhere reaches nothing above it.
    ~PropertySheet() override;

    // -- Values.
    void SetFloat(FastPropertyName name, float value) { m_Floats[name] = value; }
    // True when the entry is new.
    bool SetVector(FastPropertyName name, float x, float y, float z, float w);
    bool SetVector(FastPropertyName name, const Vector4f& value);
    // A new entry starts as (0, 0, 0, 0); components outside 0..3 change nothing.
    void SetVectorComponent(FastPropertyName name, int component, float value);
    // count floats; an entry reserving at least that many is overwritten in
    // place, otherwise new space is taken at the end of the pool (what is
    // given up is not reclaimed while the sheet lives).
    void SetMatrix(FastPropertyName name, int count, const float* values);
    void SetMatrix(FastPropertyName name, const Matrix4x4f& matrix) { SetMatrix(name, 16, matrix.GetPtr()); }
    void AddColorPropertyName(FastPropertyName name) { m_ColorNames.insert(name); }

    bool HasProperty(FastPropertyName name) const;
    bool IsColorProperty(FastPropertyName name) const { return m_ColorNames.count(name) != 0; }
    // Null (and count untouched) when the sheet has no such matrix.
    const float* GetMatrixStorage(FastPropertyName name, int* count) const;

    // -- Textures (Runtime/PropertySheetTextures.cpp).
    // Every setter first gets or creates the property (declared "any", no
    // texture, no default texture). SetTexture returns its environment.
    TexEnv* SetTexture(FastPropertyName name, Texture* texture);
    void SetTextureWithPlacement(FastPropertyName name, Texture* texture, float scaleX, float scaleY, float offsetX,
                                 float offsetY, float pivotX, float pivotY, float rotation);
    // 0, 1 scale x, y; 2, 3 offset x, y.
    void SetTextureScaleOffsetComponent(FastPropertyName name, int component, float value);
    void SetTextureOffset(FastPropertyName name, float x, float y);
    void SetTextureRotation(FastPropertyName name, float degrees);
    TextureProperty& GetOrCreateTextureProperty(FastPropertyName name);
    // Adds a property with its own environment (the parser's declared textures).
    TextureProperty& AddTextureProperty(FastPropertyName name, const TexEnv& environment);
    TexEnv* GetTexEnvRaw(FastPropertyName name) const;
    const TextureProperty* GetTextureProperty(FastPropertyName name) const;

    // The estimate a material adds to its size.
    std::size_t GetMemoryUsage() const;

    Material* GetOwnerMaterial() const { return m_OwnerMaterial; }
    void SetOwnerMaterial(Material* material) { m_OwnerMaterial = material; }
    const Floats& GetFloats() const { return m_Floats; }
    const Vectors& GetVectors() const { return m_Vectors; }
    const Matrices& GetMatrices() const { return m_Matrices; }
    const Textures& GetTextures() const { return m_Textures; }
    std::size_t GetFloatPoolSize() const { return m_FloatPool.size(); }

    // -- Render-time lookups. A null sheet reads the global sheet only; the
    // source, when asked for, is one of PropertySource. They never allocate.
    static const float* GetFloatValue(const PropertySheet* sheet, FastPropertyName name, int* source = nullptr);
    static const Vector4f* GetVectorValue(const PropertySheet* sheet, FastPropertyName name, int* source = nullptr);
    // wanted: a number of floats, 16 for a matrix.
    static MatrixValue GetMatrixValue(const PropertySheet* sheet, FastPropertyName name, int wanted,
                                      int* source = nullptr);
    // The environment to bind for a texture property of the wanted dimension
    // (5: any); the default environment of that dimension when nothing fits.
    static TexEnv* GetTexEnv(const PropertySheet* sheet, FastPropertyName name, int wanted, int* source = nullptr);
    // The dimension and texgen mode of the environment the name finds; -1, -1 if none.
    static void GetTexEnvInfo(const PropertySheet* sheet, FastPropertyName name, int& dimension, int& texGen);

private:
    // Points the triple's missing companions at their vectors.
    void UpdateTextureCompanions(FastPropertyName name, TextureProperty& property);
    TextureProperty& InsertTextureProperty(FastPropertyName name, TexEnv* environment);
    // The texture half of SetTexture and SetTextureWithPlacement.
    TextureProperty& AssignTexture(FastPropertyName name, Texture* texture, int line);
    void UpdateScaleOffset(TextureProperty& property);

    Floats m_Floats;
    Vectors m_Vectors;
    Matrices m_Matrices;
    dynamic_array<float> m_FloatPool;
    Textures m_Textures;
    ColorNames m_ColorNames;
    Material* m_OwnerMaterial = nullptr;
    // Destroys one texture environment. The texture half makes every
    // environment the sheet owns and sets this with the first of them; a
    // sheet without textures never needs it.
    using TexEnvDeleter = void (*)(TexEnv* environment);
    TexEnvDeleter m_DeleteTexEnv = nullptr;
};

// ---- The global sheet ----------------------------------------------------------------------
// Null until the shader system's globals are made (InitializeShaderPropertyGlobals).
PropertySheet* GetGlobalPropertySheet();
void SetGlobalPropertySheet(PropertySheet* sheet);
} // namespace Prismoda
