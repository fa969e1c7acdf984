/*
 * Collects what has been parsed of a shader and moves it outward as blocks close: sub-programs
 * into a program, programs into slots by kind, slots and texture stages into a pass, passes into a
 * sub-shader, and that into m_Shader. The collecting members exist once and are not stacked, so
 * Begin and End calls must come in pairs and in nesting order. Render state works differently: it
 * lives on a stack of copies, so an inner block starts with the outer block's values and its
 * changes vanish when it ends. Errors go to the ShaderErrors object given at construction.
 */
#include "External/prismoda/Library/ParseState.h"

#include <climits>
#include <cmath>
#include <cstring>

#include "External/prismoda/Library/RunParser.h"
#include "External/prismoda/Library/ShaderErrors.h"
#include "External/prismoda/Library/TagIDs.h"
#include "Runtime/Shaders/Properties/FastPropertyName.h"
#include "Runtime/Shaders/Properties/ShaderKeywords.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace Prismoda
{
// Converting a double outside the range of int is undefined in C++, so such values are clamped
// first. Values inside it lose their fraction towards zero: 3.9 gives 3 and -3.9 gives -3.
int TruncateToInt(double value)
{
    // NaN fails both comparisons below and would reach the cast, so it needs its own test.
    if (std::isnan(value))
        return 0;
    if (value >= double(INT_MAX))
        return INT_MAX;
    if (value <= double(INT_MIN))
        return INT_MIN;
    return int(value);
}

ParseState::ParseState(int apiCode, ShaderErrors& errors)
    : m_ApiCode(apiCode), m_Errors(errors), m_TempStrings(kTempStringBlockSize, "ALLOC_TEMP_STRINGS"),
      m_Shader(new ParserShader())
{
    // The root state gives Top() something to return before any block is open.
    m_States.emplace_back(new ParserState(ParserState::MakeRoot()));
}

// Whatever a failed parse was inside of (states, passes, programs) goes with it.
ParseState::~ParseState() = default;

// ---- Scanner services ----------------------------------------------------------------------------
char* ParseState::CopyTempString(const char* text, size_t length)
{
    // One byte more than the text for the NUL. A failed allocation is passed on as a null result.
    char* copy = static_cast<char*>(m_TempStrings.Allocate(length + 1, 16));
    if (copy == nullptr)
        return nullptr;
    // Counts the strings that did not fit in the preallocated block; the end address is already
    // outside it.
    if (copy < m_TempStrings.GetBlockStart() || copy >= m_TempStrings.GetBlockEnd())
        ++m_TempStringsOutsideBlock;
    // The text is taken by length, so it may be a slice of a larger buffer without its own NUL.
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

void ParseState::FreeTempString(char* text)
{
    // Null is accepted because CopyTempString can return it.
    if (text != nullptr)
        m_TempStrings.Deallocate(text);
}

void ParseState::ParseError(const char* message) { AddError(std::string("Parse error: ") + message); }

// The error carries the value of line at the moment of this call.
void ParseState::AddError(const std::string& message, bool warning) { m_Errors.AddShaderError(message, line, warning); }

// ---- The state stack -----------------------------------------------------------------------------
void ParseState::PushState() { m_States.emplace_back(new ParserState(Top())); }

void ParseState::PopState()
{
    // The root state stays even if there are more pops than pushes.
    if (m_States.size() > 1)
        m_States.pop_back();
}

// ---- Shader items ----------------------------------------------------------------------------------
void ParseState::SetShaderName(const char* name)
{
    m_Shader->name = name;
    SetCurrentShaderName(name);
}

// Takes the properties finished so far, so it must come after the last EndProperty. Another call
// would replace the list in the shader.
void ParseState::AttachProperties() { m_Shader->properties = std::move(m_Properties); }

void ParseState::SetFallback(const char* name) { m_Shader->fallbackName = name; }

void ParseState::AddDependency(const char* name, const char* shaderName)
{
    m_Shader->dependencies.emplace_back(name, shaderName);
}

// ---- Passes ------------------------------------------------------------------------------------------
void ParseState::BeginSubShader()
{
    PushState();
    // Passes are gathered per sub-shader, so the list starts empty.
    m_Passes.clear();
}

void ParseState::EndSubShader()
{
    std::unique_ptr<ParserSubShader> subShader(new ParserSubShader());
    subShader->passes = std::move(m_Passes);
    // A moved-from vector has no guaranteed content, so it is cleared before it is used again.
    m_Passes.clear();
    // Tags and LOD must be read before PopState, which discards the state they are in.
    subShader->tags = Top().tags;
    subShader->lod = Top().lod;
    PopState();
    m_Shader->subShaders.push_back(std::move(subShader));
}

void ParseState::BeginPass()
{
    PushState();
    // Programs and texture stages are not inherited, unlike the state: those from outside the pass
    // are dropped here.
    ClearProgramSlots();
    m_TexEnvs.clear();
}

void ParseState::EndPass()
{
    std::unique_ptr<ParserPass> pass(new ParserPass());
    // The state is copied while it is still on top; after PopState, Top() would be the enclosing
    // block's.
    pass->state = Top();
    pass->texEnvs = std::move(m_TexEnvs);
    m_TexEnvs.clear();
    for (int kind = 0; kind < kProgramKindCount; ++kind)
        pass->programs[kind] = std::move(m_ProgramSlots[kind]);
    PopState();
    ClearProgramSlots();
    m_Passes.push_back(std::move(pass));
}

void ParseState::BeginGrabPass() { m_GrabPass.reset(new ParserGrabPass()); }

// Needs a BeginGrabPass before it, since the move leaves m_GrabPass null. The grab pass joins the
// same list as the other passes, which keeps their order.
void ParseState::EndGrabPass() { m_Passes.push_back(std::move(m_GrabPass)); }

void ParseState::AddUsePass(const char* name)
{
    std::unique_ptr<ParserUsePass> pass(new ParserUsePass());
    // Only the name is stored; no pass is looked up here.
    pass->name = name;
    m_Passes.push_back(std::move(pass));
}

// ---- Properties ----------------------------------------------------------------------------------
void ParseState::BeginProperty() { m_Property = ParserProperty(); }

void ParseState::AddAttribute(const char* attribute)
{
    // Other attributes are ignored without an error.
    if (StrICmp(attribute, "HideInInspector") == 0)
        m_Property.flags |= ParserProperty::kHideInInspector;
}

void ParseState::EndProperty(const char* name, const char* description)
{
    // Name and description arrive last, after the attributes and other values have been gathered
    // in m_Property.
    m_Property.name = name;
    m_Property.description = description;
    m_Properties.push_back(std::move(m_Property));
    // Resets the flags and other values so that nothing carries over into the next property.
    m_Property = ParserProperty();
}

// ---- Tags and channels -----------------------------------------------------------------------------
void ParseState::AddTag(const char* key, const char* value)
{
    // The key is converted in its own statement, so it comes before the value whatever evaluation
    // order the language standard gives. A repeated key takes the last value.
    const int keyID = TagNameToID(key);
    m_Tags[keyID] = TagNameToID(value);
}

void ParseState::MergeTags(ParserTagMap& into) const
{
    // insert leaves existing keys alone: if into maps 3 to 5 and m_Tags maps 3 to 9, the result
    // stays 5.
    for (const auto& pair : m_Tags)
        into.insert(pair);
}

void ParseState::BindChannel(const char* sourceName, int target)
{
    m_Binds.Bind(ShaderChannelFromName(sourceName), target, true, m_Errors);
}

// ---- Texture stages --------------------------------------------------------------------------------
void ParseState::BeginTexEnv(const char* textureName)
{
    m_TexEnvs.emplace_back();
    // The stage keeps the index of the texture's property name, not the text. Stages stay in the
    // order they were begun until EndPass takes them.
    m_TexEnvs.back().texture = FastPropertyName(textureName).index;
}

// ---- Programs ----------------------------------------------------------------------------------------
void ParseState::ClearProgramSlots()
{
    for (std::unique_ptr<ParserSubProgramList>& slot : m_ProgramSlots)
        slot.reset();
}

void ParseState::BeginProgram() { m_Program.reset(new ParserSubProgramList()); }

void ParseState::EndProgram(const char* kind)
{
    // Entry 0 is no real kind: it stands for "not found", and the loop starts at 1 so that strcmp
    // does not get the null pointer. "fp" gives slot 2.
    static const char* const kKinds[kProgramKindCount] = {nullptr, "vp", "fp", "gp", "hp", "dp"};
    int slot = 0;
    for (int k = 1; k < kProgramKindCount; ++k)
        if (std::strcmp(kind, kKinds[k]) == 0)
            slot = k;
    if (slot == 0)
    {
        AddError("Shader program had errors");
        // A program of unknown kind is thrown away with its sub-programs.
        m_Program.reset();
        return;
    }
    // The duplicate is reported, but the newer program still takes the slot and the earlier one is
    // destroyed.
    if (m_ProgramSlots[slot])
        AddError(std::string("Shader program of type '") + kind + "' already exists");
    m_ProgramSlots[slot] = std::move(m_Program);
}

void ParseState::BeginSubProgram(const char* apiString)
{
    m_SkipSubProgram = IsSubProgramForOtherAPI(m_ApiCode, apiString);
    // Created even when it will be skipped, because the Add...Param methods write through
    // m_SubProgram without testing it.
    m_SubProgram.reset(new ParserSubProgram());
}

void ParseState::EndSubProgram()
{
    // Kept only if it suits the API and a program is open; otherwise the reset below destroys it.
    if (!m_SkipSubProgram && m_Program)
        m_Program->push_back(std::move(m_SubProgram));
    m_SubProgram.reset();
    m_SkipSubProgram = false;
}

void ParseState::AddKeyword(const char* keyword)
{
    // A keyword refused because the map is full (index 64) has no bit.
    const int index = GetShaderKeyword(keyword);
    if (ShaderKeywordSet::IsIndex(index))
        m_KeywordMask |= ShaderKeywordSet::Bit(index);
}

namespace
{
// Vector and matrix parameters declared after a constant buffer go into the newest one.
template <class Param>
void AddToProgramOrBuffer(ParserSubProgram& subProgram, Param param, std::vector<Param> ParserSubProgram::*own,
                          std::vector<Param> ParserConstantBuffer::*inBuffer)
{
    // A vector declared before the first constant buffer stays with the sub-program. Once a buffer
    // exists, later ones cannot return to that list.
    if (!subProgram.constantBuffers.empty())
        (subProgram.constantBuffers.back().*inBuffer).push_back(std::move(param));
    else
        (subProgram.*own).push_back(std::move(param));
}
} // namespace

void ParseState::AddVectorParam(const char* name, int index, int dimension)
{
    AddToProgramOrBuffer(*m_SubProgram, ParserVectorParam{name, index, dimension}, &ParserSubProgram::vectorParams,
                         &ParserConstantBuffer::vectorParams);
}

void ParseState::AddMatrixParam(const char* name, int index, int rows)
{
    AddToProgramOrBuffer(*m_SubProgram, ParserMatrixParam{name, index, rows}, &ParserSubProgram::matrixParams,
                         &ParserConstantBuffer::matrixParams);
}

void ParseState::AddTextureParam(const char* name, int unit, int sampler, int dimension)
{
    // Textures stay with the sub-program even when constant buffers exist.
    m_SubProgram->textureParams.push_back({name, unit, sampler, dimension});
}

void ParseState::AddTextureParamInOrder(const char* name, int dimension)
{
    // The count so far serves as both unit and sampler, so the third texture gets 2 for each.
    // Textures added with explicit units count too, so mixing both methods can give the same unit
    // twice.
    const int count = int(m_SubProgram->textureParams.size());
    AddTextureParam(name, count, count, dimension);
}
} // namespace Prismoda
