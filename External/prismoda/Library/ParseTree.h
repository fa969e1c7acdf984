#pragma once
// The parse tree of a shader's source: the declared properties and the
// sub-shaders with their passes, each pass holding a complete copy of the
// render state in force where it was written. Whoever gets a ParserShader
// owns it; deleting it deletes everything below it.
//
// Sections: values; render state; texture stages; sub-programs; passes;
// sub-shaders and the shader.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "External/prismoda/Library/ParserChannelAssigns.h"

namespace Prismoda
{
// Tag ID to tag ID (TagIDs.h).
using ParserTagMap = std::map<int, int>;

// ---- Values -----------------------------------------------------------------------------------
// A number, or the property it is read from.
struct ParserFloatRef
{
    float value;
    std::int32_t property; // -1: the constant value; else a FastPropertyName index

    static ParserFloatRef Constant(float value) { return {value, -1}; }
    static ParserFloatRef Property(std::int32_t property) { return {0.0f, property}; }
};

// Four components, or a vector property supplying the whole value.
struct ParserVectorRef
{
    ParserFloatRef x, y, z, w;
    std::int32_t property; // -1: the components apply

    static ParserVectorRef Constant(float x, float y, float z, float w)
    {
        return {ParserFloatRef::Constant(x), ParserFloatRef::Constant(y), ParserFloatRef::Constant(z),
                ParserFloatRef::Constant(w), -1};
    }
};

// ---- Render state -----------------------------------------------------------------------------
struct ParserState
{
    std::string name;
    int zTest = 4; // LEqual
    int alphaTest = 0;
    ParserFloatRef alphaTestRef = ParserFloatRef::Constant(0);
    ParserFloatRef shininess = ParserFloatRef::Constant(0);
    int cull = 2; // back
    bool zWrite = true;
    bool lighting = false;
    bool alphaToMask = false;
    int srcBlend = 1, dstBlend = 0, srcBlendAlpha = 1, dstBlendAlpha = 0;
    int blendOp = 0, blendOpAlpha = 0;
    int colorMask = 15;
    ParserVectorRef color = ParserVectorRef::Constant(0, 0, 0, 1);
    ParserVectorRef diffuse = ParserVectorRef::Constant(0, 0, 0, 1);
    ParserVectorRef ambient = ParserVectorRef::Constant(0, 0, 0, 1);
    ParserVectorRef specular = ParserVectorRef::Constant(0, 0, 0, 1);
    ParserVectorRef emission = ParserVectorRef::Constant(0, 0, 0, 1);
    bool separateSpecular = false;
    ParserFloatRef fogStart = ParserFloatRef::Constant(0);
    ParserFloatRef fogEnd = ParserFloatRef::Constant(0);
    ParserFloatRef fogDensity = ParserFloatRef::Constant(0);
    ParserVectorRef fogColor = ParserVectorRef::Constant(0, 0, 0, 0);
    int fogMode = -1; // the scene's fog mode
    float offsetFactor = 0, offsetUnits = 0;
    int colorMaterial = 0;
    ParserChannelAssigns channels;
    ParserTagMap tags;
    int lod = 0;

    // The state every parse starts from: the fog values read from the
    // device's built-in fog vectors.
    static ParserState MakeRoot();
};

// ---- Texture stages ---------------------------------------------------------------------------
struct ParserTexEnv
{
    std::int32_t texture = -1;
    std::int32_t matrix = -1;
    std::uint32_t colorCombine = 0x01010000;  // texture
    std::uint32_t alphaCombine = 0x01050004;  // texture alpha
    ParserVectorRef constantColor = ParserVectorRef::Constant(0, 0, 0, 0);
    bool hasConstantColor = false;
};

// ---- Sub-programs -----------------------------------------------------------------------------
struct ParserVectorParam
{
    std::string name;
    int index;
    int dimension;
};

struct ParserMatrixParam
{
    std::string name;
    int index;
    int rows;
};

struct ParserTextureParam
{
    std::string name;
    int unit;
    int sampler;
    int dimension;
};

struct ParserBufferParam
{
    std::string name;
    int index;
};

struct ParserConstantBuffer
{
    std::string name;
    std::vector<ParserMatrixParam> matrixParams;
    std::vector<ParserVectorParam> vectorParams;
    int size;
};

struct ParserConstantBufferBinding
{
    std::string name;
    int index;
};

struct ParserSubProgram
{
    std::string source;
    ParserChannelAssigns channels;
    std::uint64_t keywords = 0;
    std::vector<ParserVectorParam> vectorParams;
    std::vector<ParserMatrixParam> matrixParams;
    std::vector<ParserTextureParam> textureParams;
    std::vector<ParserBufferParam> bufferParams;
    std::vector<ParserConstantBuffer> constantBuffers;
    std::vector<ParserConstantBufferBinding> constantBufferBindings;

    ParserSubProgram();
};

using ParserSubProgramList = std::vector<std::unique_ptr<ParserSubProgram>>;

// Program kinds, the index of a pass's program slot: "vp" 1, "fp" 2, "gp" 3,
// "hp" 4, "dp" 5; 0 is never filled.
const int kProgramKindCount = 6;

// ---- Passes -----------------------------------------------------------------------------------
class ParserBasePass
{
public:
    enum Type
    {
        kNormalPass = 0,
        kUsePass = 1,
        kGrabPass = 2
    };
    explicit ParserBasePass(int type) : type(type) {}
    virtual ~ParserBasePass() = default;
    ParserBasePass(const ParserBasePass&) = delete;
    ParserBasePass& operator=(const ParserBasePass&) = delete;

    int type;
};

class ParserPass : public ParserBasePass
{
public:
    ParserPass() : ParserBasePass(kNormalPass) {}

    ParserState state;
    std::vector<ParserTexEnv> texEnvs;
    std::unique_ptr<ParserSubProgramList> programs[kProgramKindCount];
};

class ParserUsePass : public ParserBasePass
{
public:
    ParserUsePass() : ParserBasePass(kUsePass) {}
    std::string name; // as written
};

class ParserGrabPass : public ParserBasePass
{
public:
    ParserGrabPass() : ParserBasePass(kGrabPass) {}
    std::string name; // upper case
    std::string textureName;
    ParserTagMap tags;
};

// ---- Sub-shaders and the shader ---------------------------------------------------------------
struct ParserSubShader
{
    std::vector<std::unique_ptr<ParserBasePass>> passes;
    ParserTagMap tags;
    int lod = 0;
};

struct ParserProperty
{
    enum Type
    {
        kColor = 0,
        kVector = 1,
        kFloat = 2,
        kRange = 3,
        kTexture = 4
    };
    enum Flags
    {
        kHideInInspector = 1
    };
    std::string name;
    std::string description;
    int type = kColor;
    int flags = 0;
    float value[4] = {0, 0, 0, 0}; // Range: default, minimum, maximum
    std::string matrixName;
    std::string defaultTexture;
    int dimension = 5;
    int texGenMode = 0;
};

struct ParserShader
{
    std::vector<ParserProperty> properties;
    std::vector<std::unique_ptr<ParserSubShader>> subShaders;
    std::string name;
    std::string fallbackName;
    std::vector<std::pair<std::string, std::string>> dependencies;
    bool fallbackOff = false;
};
} // namespace Prismoda
