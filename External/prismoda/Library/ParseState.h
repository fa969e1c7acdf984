#pragma once
// The state of one parse, handed to the scanner and to the grammar's
// actions: the stack of render states, the constructs being read, the
// program slots of the pass being parsed, the temporary strings of the
// scanner and the error list. One object per RunParser call.
//
// Sections: scanner services; the state stack; shader items; passes;
// properties; tags and channels; texture stages; programs.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "External/prismoda/Library/ParseTree.h"
#include "Runtime/Allocator/StackAllocator.h"

namespace Prismoda
{
class ShaderErrors;

// Numbers made integers (LOD, indices, units, rows, sizes) truncate toward
// zero and saturate at the int range; NaN gives 0.
int TruncateToInt(double value);

class ParseState
{
public:
    static const size_t kTempStringBlockSize = 32768;

    ParseState(int apiCode, ShaderErrors& errors);
    ~ParseState();
    ParseState(const ParseState&) = delete;
    ParseState& operator=(const ParseState&) = delete;

    // ---- Scanner services
    // A zero-terminated copy in the temporary string allocator.
    char* CopyTempString(const char* text, size_t length);
    void FreeTempString(char* text);
    // "Parse error: " and the text, at the current line.
    void ParseError(const char* message);
    void AddError(const std::string& message, bool warning = false);
    int line = 1;
    void* scanner = nullptr;

    // ---- The state stack (the root at the bottom)
    ParserState& Top() { return *m_States.back(); }
    void PushState();
    void PopState();
    // The state under the top one (for material and fog blocks).
    ParserState& BelowTop() { return *m_States[m_States.size() - 2]; }
    size_t StateDepth() const { return m_States.size(); }

    // ---- Shader items
    ParserShader& Shader() { return *m_Shader; }
    std::unique_ptr<ParserShader> TakeShader() { return std::move(m_Shader); }
    void SetShaderName(const char* name);
    void AttachProperties();
    void SetFallback(const char* name);
    void AddDependency(const char* name, const char* shaderName);

    // ---- Passes
    void BeginSubShader();
    void EndSubShader();
    void BeginPass();
    void EndPass();
    void BeginGrabPass();
    ParserGrabPass& GrabPass() { return *m_GrabPass; }
    void EndGrabPass();
    void AddUsePass(const char* name);

    // ---- Properties
    void BeginProperty();
    void AddAttribute(const char* attribute);
    ParserProperty& Property() { return m_Property; }
    void EndProperty(const char* name, const char* description);

    // ---- Tags and channels
    void BeginTags() { m_Tags.clear(); }
    void AddTag(const char* key, const char* value);
    // Adds the block's pairs without replacing keys already present.
    void MergeTags(ParserTagMap& into) const;
    void BeginChannelBinds() { m_Binds = ParserChannelAssigns(); }
    void BindChannel(const char* sourceName, int target);
    void MergeChannelBinds() { Top().channels.Merge(m_Binds); }

    // ---- Texture stages
    void BeginTexEnv(const char* textureName);
    ParserTexEnv& TexEnv() { return m_TexEnvs.back(); }

    // ---- Programs
    void BeginProgram();
    void EndProgram(const char* kind);
    // A null apiString: the sub-program is kept whatever the device.
    void BeginSubProgram(const char* apiString);
    ParserSubProgram& SubProgram() { return *m_SubProgram; }
    void EndSubProgram();
    void BeginKeywords() { m_KeywordMask = 0; }
    void AddKeyword(const char* keyword);
    void EndKeywords() { m_SubProgram->keywords = m_KeywordMask; }
    void AddVectorParam(const char* name, int index, int dimension);
    void AddMatrixParam(const char* name, int index, int rows);
    void AddTextureParam(const char* name, int unit, int sampler, int dimension);
    // Unit and sampler: the count of texture parameters so far.
    void AddTextureParamInOrder(const char* name, int dimension);

    StackAllocator& TempStrings() { return m_TempStrings; }
    size_t TempStringsOutsideBlock() const { return m_TempStringsOutsideBlock; }
    ShaderErrors& Errors() { return m_Errors; }

private:
    void ClearProgramSlots();

    int m_ApiCode;
    ShaderErrors& m_Errors;
    StackAllocator m_TempStrings;
    size_t m_TempStringsOutsideBlock = 0;
    std::unique_ptr<ParserShader> m_Shader;
    std::vector<std::unique_ptr<ParserState>> m_States;

    std::vector<ParserProperty> m_Properties;
    ParserProperty m_Property;
    std::vector<std::unique_ptr<ParserBasePass>> m_Passes;
    std::unique_ptr<ParserGrabPass> m_GrabPass;
    std::vector<ParserTexEnv> m_TexEnvs;
    ParserTagMap m_Tags;
    ParserChannelAssigns m_Binds;

    std::unique_ptr<ParserSubProgramList> m_ProgramSlots[kProgramKindCount];
    std::unique_ptr<ParserSubProgramList> m_Program;
    std::unique_ptr<ParserSubProgram> m_SubProgram;
    bool m_SkipSubProgram = false;
    std::uint64_t m_KeywordMask = 0;
};
} // namespace Prismoda
