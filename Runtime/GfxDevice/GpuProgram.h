#pragma once
// GPU programs and their parameter lists. A pass carries its programs as
// texts whose prefix names the kind; only OpenGL ES 2.0 programs ("!!GLES")
// run here, and the device makes them. Each program keeps a parameter list:
// material properties by interned name, and the per-draw built-ins by slot.
//
// Sections: programs; parameter lists; program kinds.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Shaders/Properties/BuiltinShaderParams.h"
#include "Runtime/Shaders/Properties/FastPropertyName.h"
#include "Runtime/Utilities/dynamic_array.h"

class GpuProgramParameters;
namespace Prismoda
{
class ShaderErrors;
class SubProgram;
}

// Program types of GfxDevice::SetShaders and SetTexture.
enum ShaderType
{
    kShaderNone = 0,
    kShaderVertex = 1,
    kShaderFragment = 2,
    kShaderTypeCount = 3
};

// ---- Programs -------------------------------------------------------------------------
class GpuProgram
{
public:
    // Kind of the GLSL ES program.
    static constexpr int kKindGLSLES20 = 6;

    GpuProgram() = default;
    virtual ~GpuProgram() = default;
    GpuProgram(const GpuProgram&) = delete;
    GpuProgram& operator=(const GpuProgram&) = delete;

    bool IsSupported() const { return !m_NotSupported; }
    // A program the device could build but cannot run (more textures than units).
    void MarkNotSupported() { m_NotSupported = true; }
    int GetKind() const { return m_Kind; }
    const std::string& GetSourceCode() const { return m_SourceCode; }

protected:
    int m_Kind = -1;
    bool m_NotSupported = false;
    std::string m_SourceCode;
};

class GpuProgramGL : public GpuProgram
{
public:
    // Binds the program and feeds its uniforms from the list's values.
    virtual void ApplyGpuProgram(const GpuProgramParameters& params, const std::uint8_t* values) = 0;
};

// ---- Parameter lists ---------------------------------------------------------------------------
class GpuProgramParameters
{
public:
    struct ValueParameter
    {
        FastPropertyName name;
        std::int32_t index;
        std::int32_t arraySize; // always 1
        std::uint8_t rowCount;
        std::uint8_t colCount;
    };
    struct NameLookup
    {
        FastPropertyName name;
        std::int16_t kind; // -1: a value parameter
        std::int16_t position;
    };
    struct TextureParameter
    {
        FastPropertyName name;
        int index;
        int samplerIndex;
        int dimension;
    };
    struct BufferParameter
    {
        FastPropertyName name;
        int index;
    };
    struct PerDrawMatrixBinding
    {
        std::int32_t index = -1; // -1: the program does not use it
        std::int16_t rowCount = 0;
        std::int16_t colCount = 0;
    };
    struct PerDrawVectorBinding
    {
        std::int32_t index = -1;
        std::int32_t dimension = 0;
    };

    enum Status
    {
        kStatusEmpty = 0,
        kStatusFilling = 1,
        kStatusReady = 2
    };

    // Bytes of value storage per parameter.
    static constexpr int kVectorSize = 16;
    static constexpr int kMatrixSize = 68;
    static constexpr int kTextureSize = 80;
    static constexpr int kBufferSize = 4;

    void AddVectorParam(int index, int dimension, const char* name);
    void AddMatrixParam(int index, const char* name, int rowCount, int colCount);
    void AddTextureParam(const char* name, int index, int samplerIndex, int dimension);
    void AddBufferParam(int index, const char* name);

    // Sorts the value parameters by name and builds the lookup.
    void MakeReady();
    // Null when the list has no value parameter of that name.
    const ValueParameter* FindParam(FastPropertyName name);

    const dynamic_array<ValueParameter>& GetValueParams() const { return m_ValueParams; }
    const std::vector<TextureParameter>& GetTextureParams() const { return m_TextureParams; }
    const dynamic_array<BufferParameter>& GetBufferParams() const { return m_BufferParams; }
    const PerDrawMatrixBinding& GetPerDrawMatrix(BuiltinShaderPerDrawMatrix which) const { return m_PerDrawMatrices[which]; }
    const PerDrawVectorBinding& GetPerDrawVector() const { return m_PerDrawVector; }
    int GetValuesSize() const { return m_ValuesSize; }
    int GetStatus() const { return m_Status; }

private:
    dynamic_array<ValueParameter> m_ValueParams{kMemDynamicArray};
    dynamic_array<NameLookup> m_Lookup{kMemDynamicArray};
    std::vector<TextureParameter> m_TextureParams;
    dynamic_array<BufferParameter> m_BufferParams{kMemDynamicArray};
    PerDrawMatrixBinding m_PerDrawMatrices[kShaderInstanceMatCount];
    PerDrawVectorBinding m_PerDrawVector;
    int m_ValuesSize = 0;
    int m_Status = kStatusEmpty;
};

// ---- Program kinds ---------------------------------------------------------------------------------
// Makes the GLSL ES program of a "!!GLES" text (the text after the prefix).
using GLESProgramFactory = GpuProgram* (*)(void* context, Prismoda::SubProgram* owner, const std::string& source);

// The program for a text, by its prefix: null for kinds that cannot run on
// this renderer (with a console line or an error in `errors` where the kind
// calls for one). "!!GLES" texts go to the factory on renderers 8 and 10.
GpuProgram* CreateGpuProgramForRenderer(int rendererType, Prismoda::SubProgram* owner, const std::string& source,
                                        Prismoda::ShaderErrors& errors, GLESProgramFactory factory,
                                        void* factoryContext);
// Whether the shader loader may keep the sub-shader holding this program.
bool CheckGpuProgramUsable(int rendererType, const char* source);
// The same for the installed device's renderer.
bool CheckGpuProgramUsable(const char* source);
