#pragma once
// The built-in shader parameters: values no material sets (matrices, lights,
// fog, time, screen and shadow data, built-in textures), known to shaders by
// fixed names. Five name tables map a name to its index; the value store
// lives in the graphics device, and interned property names carry a tag for
// the vector, matrix and texture tables (FastPropertyName).
//
// Sections: index spaces; name tables and lookups; the value store.

#include <cstdint>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"

// ---- Index spaces ---------------------------------------------------------------------
// Vectors (index = position in the name list); the named ones are those the
// devices write themselves.
enum BuiltinShaderVectorParam
{
    kShaderVecLightColor0 = 0,
    kShaderVecLightPosition0 = 8,
    kShaderVecLightSpotDirection0 = 16,
    kShaderVecLightAtten0 = 24,
    kShaderVecLightModelAmbient = 32,
    kShaderVecFFColor = 101,
    kShaderVecTextureEnvColor0 = 102,
    kShaderVecFFMatEmission = 110,
    kShaderVecFFMatAmbient = 111,
    kShaderVecFFMatDiffuse = 112,
    kShaderVecFFMatSpecular = 113,
    kShaderVecFFMatShininess = 114,
    kShaderVecFFAlphaTestRef = 115,
    kShaderVecFFFogColor = 116,
    kShaderVecFFFogParams = 117,
    kShaderVecCount = 118
};

enum BuiltinShaderMatrixParam
{
    kShaderMatView = 0,
    kShaderMatProj = 1,
    kShaderMatViewProj = 2,
    kShaderMatWorldToCamera = 3,
    kShaderMatCameraToWorld = 4,
    kShaderMatWorldToShadow = 5, // 5..8: the four cascades
    kShaderMatLightmap = 9,
    kShaderMatProjector = 10,
    kShaderMatProjectorDistance = 11,
    kShaderMatProjectorClip = 12,
    kShaderMatGUIClip = 13,
    kShaderMatLight = 14,
    kShaderMatCount = 15
};

enum BuiltinShaderTexEnvParam
{
    kShaderTexEnvWhite = 0,
    kShaderTexEnvCount = 14
};

// Bound per program and per draw; these names are never tagged.
enum BuiltinShaderPerDrawMatrix
{
    kShaderInstanceMatMVP = 0,
    kShaderInstanceMatMV = 1,
    kShaderInstanceMatObjectToWorld = 2,
    kShaderInstanceMatWorldToObject = 3,
    kShaderInstanceMatTransMV = 4,
    kShaderInstanceMatInvTransMV = 5,
    kShaderInstanceMatTexture0 = 6, // 6..13: texture units 0 to 7
    kShaderInstanceMatNormalMatrix = 14,
    kShaderInstanceMatCount = 15
};

enum BuiltinShaderPerDrawVector
{
    kShaderInstanceVecScale = 0,
    kShaderInstanceVecCount = 1
};

// Tags of interned property names (bits 30 and 31).
const std::uint32_t kBuiltinTagMask = 0xC0000000u;
const std::uint32_t kBuiltinTagVector = 0x40000000u;
const std::uint32_t kBuiltinTagMatrix = 0x80000000u;
const std::uint32_t kBuiltinTagTexEnv = 0xC0000000u;

// ---- Name tables and lookups ---------------------------------------------------------------
// Builds the five tables (names and aliases); later calls do nothing. Every
// lookup below builds them on first use too. Thread-safe.
void InitializeBuiltinShaderParamNames();
void CleanupBuiltinShaderParamNames();

// False (and index unchanged) when the name is in no table of that kind.
bool IsBuiltinVectorParam(const char* name, int& index);
bool IsBuiltinMatrixParam(const char* name, int& index);
bool IsBuiltinTexEnvParam(const char* name, int& index);
bool IsBuiltinPerDrawMatrixParam(const char* name, int& index);
bool IsBuiltinPerDrawVectorParam(const char* name, int& index);

// The name of an index from the source lists (never an alias); null for an
// index outside the table.
const char* GetBuiltinVectorParamName(int index);
const char* GetBuiltinMatrixParamName(int index);
const char* GetBuiltinTexEnvParamName(int index);
const char* GetBuiltinPerDrawMatrixParamName(int index);
const char* GetBuiltinPerDrawVectorParamName(int index);

// The reference lookup: a string comparison against each entry of the table
// sorted by name, in order. The lookups above use a hash of the same entries;
// this one is kept to measure against.
bool ScanBuiltinVectorParam(const char* name, int& index);

// ---- The value store ----------------------------------------------------------------------------
// The built-in texture environments are the shader library's texture
// environments (Prismoda::GetBuiltinTexEnv); the vectors and matrices live here.
class BuiltinShaderParamValues
{
public:
    // Everything zero except the x of the first four light positions, so an
    // unset light points along +x.
    BuiltinShaderParamValues();

    const Vector4f& GetVectorParam(BuiltinShaderVectorParam param) const { return m_Vectors[param]; }
    Vector4f& GetWritableVectorParam(BuiltinShaderVectorParam param) { return m_Vectors[param]; }
    void SetVectorParam(BuiltinShaderVectorParam param, const Vector4f& value) { m_Vectors[param] = value; }

    const Matrix4x4f& GetMatrixParam(BuiltinShaderMatrixParam param) const { return m_Matrices[param]; }
    void SetMatrixParam(BuiltinShaderMatrixParam param, const Matrix4x4f& value) { m_Matrices[param] = value; }

    // The per-draw "ovana_Scale": (0, 0, 0, inverse scale) once set.
    const Vector4f& GetInstanceVectorParam(BuiltinShaderPerDrawVector) const { return m_InstanceScale; }
    void SetInstanceVectorParam(BuiltinShaderPerDrawVector, const Vector4f& value) { m_InstanceScale = value; }

private:
    Vector4f m_Vectors[kShaderVecCount];
    Matrix4x4f m_Matrices[kShaderMatCount];
    Vector4f m_InstanceScale;
};

// The store the property lookups read: the installed graphics device's
// (SetGfxDevice), or a store of defaults while there is none, so a lookup
// never meets a missing device.
BuiltinShaderParamValues& GetActiveBuiltinParamValues();
void SetActiveBuiltinParamValues(BuiltinShaderParamValues* values);
