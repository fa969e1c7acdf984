/* The grammar of the shader language: an LALR(1) parse with no error
   recovery. The parser's stack starts with 200 entries and doubles up to
   10000; "syntax error" and "memory exhausted" end the parse. The actions
   record what each construct declares in the parse state (ParseState.h).

   Sections: declarations; the shader and its items; passes; properties;
   tags and channels; state commands; fog and material; texture stages and
   combiners; programs; values. */

%define api.pure full
%define api.prefix {prismoda_yy}
%define api.token.prefix {TOK_}
%param {Prismoda::ParseState* state}

%code requires {
#include <cstdint>

#include "External/prismoda/Library/ParseTree.h"

namespace Prismoda
{
class ParseState;
}

struct ParserConstantVector
{
    float v[4];
};
}

%code {
#include <cstring>

#include "External/prismoda/Library/ParseState.h"
#include "External/prismoda/Library/ScannerInterface.h"
#include "Runtime/Shaders/Properties/FastPropertyName.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
int prismoda_yylex(PRISMODA_YYSTYPE* value, Prismoda::ParseState* state) { return Prismoda::Scan(value, *state); }

void prismoda_yyerror(Prismoda::ParseState* state, const char* message) { state->ParseError(message); }

// Releases a temporary string once its action has used it.
struct Consumed
{
    Prismoda::ParseState* state;
    char* text;
    ~Consumed() { state->FreeTempString(text); }
    operator const char*() const { return text; }
};

std::string UpperCase(const char* text)
{
    std::string upper(text);
    for (char& c : upper)
        c = ToUpper(c);
    return upper;
}

Prismoda::ParserFloatRef PropertyFloat(const char* name)
{
    return Prismoda::ParserFloatRef::Property(FastPropertyName(name).index);
}

std::uint32_t Combiner(int scale, int first, int operation, int last)
{
    return std::uint32_t(scale) << 24 | std::uint32_t(first) << 16 | std::uint32_t(operation) << 8 | std::uint32_t(last);
}
} // namespace

#define PRISMODA_JOIN2(a, b) a##b
#define PRISMODA_JOIN(a, b) PRISMODA_JOIN2(a, b)
#define USE(text) Consumed PRISMODA_JOIN(consumed, __COUNTER__){state, text}
}

%union {
    float number;
    int value;
    char* text;
    std::uint32_t word;
    Prismoda::ParserFloatRef floatRef;
    Prismoda::ParserVectorRef vectorRef;
    ParserConstantVector vector;
}

%token <text> NAME STRING BRACKETNAME
%token <number> NUMBER
%token <value> CMPFUNC TRUE FALSE CULLMODE BLENDFACTOR BLENDOP MASK FOGMODE TEXDIM TEXGENMODE COMBSRC CHANNEL COLORMATMODE
%token SHADER SUBSHADER CATEGORY PASS GRABPASS USEPASS PROPERTIES TAGS LOD NAMEKW FALLBACK DEPENDENCY PROGRAM SUBPROGRAM
%token COLOR FLOAT VECTOR RANGE MATRIX KEYWORDS CONSTBUFFER BINDCB SETBUFFER
%token LIGHTING ALPHATOMASK SEPARATESPECULAR ZWRITE ZTEST ALPHATEST CULL COLORMASK COLORMATERIAL BLEND BLENDOPKW
%token OFFSET FOG MATERIAL AMBIENT DIFFUSE SPECULAR EMISSION SHININESS BINDCHANNELS BIND SETTEXTURE
%token CONSTANTCOLOR COMBINE ONE QUAD DOUBLE LERP DOT3 DOT3RGBA LIGHTMAPMODE TEXGEN MODE DENSITY

%type <floatRef> float_value
%type <vectorRef> color_value
%type <vector> constant_vector
%type <value> bool_value operand combine_op scale
%type <word> combine_expr

/* Temporary strings of a failed parse go back to their allocator. */
%destructor { state->FreeTempString($$); } <text>

%%

/* ---- The shader and its items ---- */
shader
    : SHADER STRING { state->SetShaderName($2); } '{' properties_opt { state->AttachProperties(); } shader_items '}'
      { state->FreeTempString($2); }
    ;

shader_items
    : %empty
    | shader_items category
    | shader_items subshader
    | shader_items fallback_item
    ;

category
    : CATEGORY '{' { state->PushState(); } state_commands shader_items '}' { state->PopState(); }
    ;

subshader
    : SUBSHADER '{' { state->BeginSubShader(); } passes '}' { state->EndSubShader(); }
    ;

fallback_item
    : FALLBACK STRING { USE($2); state->SetFallback($2); }
    | FALLBACK STRING ',' NUMBER { USE($2); state->SetFallback($2); }
    | FALLBACK FALSE { state->Shader().fallbackOff = true; }
    | DEPENDENCY STRING '=' STRING { USE($2); USE($4); state->AddDependency($2, $4); }
    ;

/* ---- Passes ---- */
passes
    : state_commands pass_def
    | passes state_commands pass_def
    ;

pass_def
    : PASS '{' { state->BeginPass(); } state_commands texture_stages '}' { state->EndPass(); }
    | GRABPASS '{' { state->BeginGrabPass(); } grab_items '}' { state->EndGrabPass(); }
    | USEPASS STRING { USE($2); state->AddUsePass($2); }
    ;

grab_items
    : %empty
    | grab_items TAGS '{' tag_pairs '}' { state->MergeTags(state->GrabPass().tags); }
    | grab_items NAMEKW STRING { USE($3); state->GrabPass().name = UpperCase($3); }
    | grab_items STRING { USE($2); state->GrabPass().textureName = $2; }
    ;

/* ---- Properties ---- */
properties_opt
    : %empty
    | PROPERTIES '{' property_list '}'
    ;

property_list
    : %empty
    | property_list property
    ;

property
    : attributes NAME '(' STRING ',' type_and_default { USE($2); USE($4); state->EndProperty($2, $4); }
    ;

attributes
    : %empty { state->BeginProperty(); }
    | attributes BRACKETNAME { USE($2); state->AddAttribute($2); }
    ;

type_and_default
    : COLOR ')' '=' constant_vector
      {
          state->Property().type = Prismoda::ParserProperty::kColor;
          std::memcpy(state->Property().value, $4.v, sizeof($4.v));
      }
    | FLOAT ')' '=' constant_vector
      {
          state->Property().type = Prismoda::ParserProperty::kVector;
          std::memcpy(state->Property().value, $4.v, sizeof($4.v));
      }
    | VECTOR ')' '=' constant_vector
      {
          state->Property().type = Prismoda::ParserProperty::kVector;
          std::memcpy(state->Property().value, $4.v, sizeof($4.v));
      }
    | FLOAT ')' '=' NUMBER
      {
          state->Property().type = Prismoda::ParserProperty::kFloat;
          state->Property().value[0] = $4;
      }
    | RANGE '(' NUMBER ',' NUMBER ')' ')' '=' NUMBER
      {
          Prismoda::ParserProperty& property = state->Property();
          property.type = Prismoda::ParserProperty::kRange;
          property.value[0] = $9;
          property.value[1] = $3;
          property.value[2] = $5;
      }
    | TEXDIM ')' '=' STRING
      {
          USE($4);
          state->Property().type = Prismoda::ParserProperty::kTexture;
          state->Property().dimension = $1;
          state->Property().defaultTexture = $4;
      }
    | TEXDIM ')' '=' STRING '{' texture_options '}'
      {
          USE($4);
          state->Property().type = Prismoda::ParserProperty::kTexture;
          state->Property().dimension = $1;
          state->Property().defaultTexture = $4;
      }
    ;

texture_options
    : %empty
    | texture_options TEXDIM
    | texture_options TEXGEN TEXGENMODE { state->Property().texGenMode = $3; }
    | texture_options MATRIX BRACKETNAME { USE($3); state->Property().matrixName = $3; }
    | texture_options LIGHTMAPMODE
    ;

/* ---- Tags and channels ---- */
tag_pairs
    : %empty { state->BeginTags(); }
    | tag_pairs NAME '=' NAME { USE($2); USE($4); state->AddTag($2, $4); }
    | tag_pairs STRING '=' STRING { USE($2); USE($4); state->AddTag($2, $4); }
    ;

channel_binds
    : BIND STRING ',' CHANNEL { USE($2); state->BeginChannelBinds(); state->BindChannel($2, $4); }
    | channel_binds BIND STRING ',' CHANNEL { USE($3); state->BindChannel($3, $5); }
    ;

/* ---- State commands ---- */
state_commands
    : %empty
    | state_commands state_command
    ;

state_command
    : LOD NUMBER { state->Top().lod = Prismoda::TruncateToInt($2); }
    | NAMEKW STRING { USE($2); state->Top().name = UpperCase($2); }
    | TAGS '{' tag_pairs '}' { state->MergeTags(state->Top().tags); }
    | BINDCHANNELS '{' channel_binds '}' { state->MergeChannelBinds(); }
    | MATERIAL '{' { state->PushState(); } material_commands '}'
      {
          const Prismoda::ParserState& material = state->Top();
          Prismoda::ParserState& below = state->BelowTop();
          below.ambient = material.ambient;
          below.diffuse = material.diffuse;
          below.specular = material.specular;
          below.emission = material.emission;
          below.shininess = material.shininess;
          state->PopState();
      }
    | FOG '{' { state->PushState(); } fog_commands '}'
      {
          const Prismoda::ParserState& fog = state->Top();
          Prismoda::ParserState& below = state->BelowTop();
          below.fogColor = fog.fogColor;
          below.fogMode = fog.fogMode;
          below.fogDensity = fog.fogDensity;
          below.fogStart = fog.fogStart;
          below.fogEnd = fog.fogEnd;
          state->PopState();
      }
    | COLOR color_value { state->Top().color = $2; }
    | LIGHTING bool_value { state->Top().lighting = $2 != 0; }
    | ALPHATOMASK bool_value { state->Top().alphaToMask = $2 != 0; }
    | SEPARATESPECULAR bool_value { state->Top().separateSpecular = $2 != 0; }
    | ZWRITE bool_value { state->Top().zWrite = $2 != 0; }
    | ZTEST CMPFUNC { state->Top().zTest = $2; }
    | ZTEST FALSE { state->Top().zTest = 0; }
    | ALPHATEST CMPFUNC float_value { state->Top().alphaTest = $2; state->Top().alphaTestRef = $3; }
    | ALPHATEST FALSE { state->Top().alphaTest = 0; }
    | CULL CULLMODE { state->Top().cull = $2; }
    | CULL FALSE { state->Top().cull = 0; }
    | COLORMASK MASK { state->Top().colorMask = $2; }
    | COLORMATERIAL COLORMATMODE { state->Top().colorMaterial = $2; }
    | BLEND BLENDFACTOR BLENDFACTOR
      {
          Prismoda::ParserState& top = state->Top();
          top.srcBlend = top.srcBlendAlpha = $2;
          top.dstBlend = top.dstBlendAlpha = $3;
      }
    | BLEND BLENDFACTOR BLENDFACTOR ',' BLENDFACTOR BLENDFACTOR
      {
          Prismoda::ParserState& top = state->Top();
          top.srcBlend = $2;
          top.dstBlend = $3;
          top.srcBlendAlpha = $5;
          top.dstBlendAlpha = $6;
      }
    | BLEND FALSE
      {
          Prismoda::ParserState& top = state->Top();
          top.srcBlend = top.srcBlendAlpha = 1;
          top.dstBlend = top.dstBlendAlpha = 0;
      }
    | BLENDOPKW BLENDOP { state->Top().blendOp = state->Top().blendOpAlpha = $2; }
    | BLENDOPKW BLENDOP ',' BLENDOP { state->Top().blendOp = $2; state->Top().blendOpAlpha = $4; }
    | OFFSET NUMBER ',' NUMBER { state->Top().offsetFactor = $2; state->Top().offsetUnits = $4; }
    | PROGRAM STRING '{' subprograms '}' { USE($2); state->EndProgram($2); }
    ;

/* ---- Fog and material ---- */
fog_commands
    : %empty
    | fog_commands COLOR color_value { state->Top().fogColor = $3; }
    | fog_commands MODE FOGMODE { state->Top().fogMode = $3; }
    | fog_commands DENSITY float_value { state->Top().fogDensity = $3; }
    | fog_commands RANGE float_value ',' float_value { state->Top().fogStart = $3; state->Top().fogEnd = $5; }
    ;

material_commands
    : %empty
    | material_commands AMBIENT color_value { state->Top().ambient = $3; }
    | material_commands DIFFUSE color_value { state->Top().diffuse = $3; }
    | material_commands SPECULAR color_value { state->Top().specular = $3; }
    | material_commands EMISSION color_value { state->Top().emission = $3; }
    | material_commands SHININESS float_value { state->Top().shininess = $3; }
    ;

/* ---- Texture stages and combiners ---- */
texture_stages
    : %empty
    | texture_stages texture_stage
    ;

texture_stage
    : texture_stage_head
    | texture_stage_head '{' stage_commands '}'
    ;

texture_stage_head
    : SETTEXTURE BRACKETNAME { USE($2); state->BeginTexEnv($2); }
    ;

stage_commands
    : %empty
    | stage_commands CONSTANTCOLOR color_value
      {
          state->TexEnv().constantColor = $3;
          state->TexEnv().hasConstantColor = true;
      }
    | stage_commands COMBINE combine_expr
      {
          state->TexEnv().colorCombine = $3;
          state->TexEnv().alphaCombine = $3;
      }
    | stage_commands COMBINE combine_expr ',' combine_expr
      {
          state->TexEnv().colorCombine = $3;
          state->TexEnv().alphaCombine = $5 | 0x00040004u;
      }
    | stage_commands MATRIX BRACKETNAME { USE($3); state->TexEnv().matrix = FastPropertyName($3).index; }
    ;

/* Byte 3 the scale, byte 2 the first operand, byte 1 the operation, byte 0 the last operand. */
combine_expr
    : operand scale { $$ = Combiner($2, $1, 0, 0); }
    | operand combine_op operand scale { $$ = Combiner($4, $1, $2, $3); }
    | operand '*' operand scale { $$ = Combiner($4, $1, 1, $3); }
    | operand '*' operand '+' operand scale { $$ = Combiner($6, $1, 0xA0 + $3, $5); }
    | operand '*' operand '+' '-' operand scale { $$ = Combiner($7, $1, 0xC0 + $3, $6); }
    | operand '*' operand '-' operand scale { $$ = Combiner($6, $1, 0xE0 + $3, $5); }
    ;

operand
    : COMBSRC { $$ = $1; }
    | ONE '-' COMBSRC { $$ = $3 + 8; }
    ;

combine_op
    : '+' { $$ = 2; }
    | '+' '-' { $$ = 3; }
    | '-' { $$ = 4; }
    | DOT3 { $$ = 6; }
    | DOT3RGBA { $$ = 7; }
    | LERP '(' COMBSRC ')' { $$ = 0x80 + $3; }
    ;

scale
    : %empty { $$ = 1; }
    | DOUBLE { $$ = 2; }
    | QUAD { $$ = 4; }
    ;

/* ---- Programs ---- */
subprograms
    : %empty { state->BeginProgram(); }
    | subprograms SUBPROGRAM STRING '{' { state->BeginSubProgram($3); } subprogram_items '}'
      { USE($3); state->EndSubProgram(); }
    | subprograms SUBPROGRAM '{' { state->BeginSubProgram(nullptr); } subprogram_items '}' { state->EndSubProgram(); }
    ;

subprogram_items
    : %empty
    | subprogram_items subprogram_item
    ;

subprogram_item
    : STRING { USE($1); state->SubProgram().source = $1; }
    | BIND STRING CHANNEL
      {
          USE($2);
          state->SubProgram().channels.Bind(Prismoda::ShaderChannelFromName($2), $3, false, state->Errors());
      }
    | FLOAT NUMBER BRACKETNAME { USE($3); state->AddVectorParam($3, Prismoda::TruncateToInt($2), 1); }
    | VECTOR NUMBER BRACKETNAME { USE($3); state->AddVectorParam($3, Prismoda::TruncateToInt($2), 4); }
    | VECTOR NUMBER BRACKETNAME NUMBER
      {
          USE($3);
          state->AddVectorParam($3, Prismoda::TruncateToInt($2), Prismoda::TruncateToInt($4));
      }
    | MATRIX NUMBER BRACKETNAME { USE($3); state->AddMatrixParam($3, Prismoda::TruncateToInt($2), 4); }
    | MATRIX NUMBER BRACKETNAME NUMBER
      {
          USE($3);
          state->AddMatrixParam($3, Prismoda::TruncateToInt($2), Prismoda::TruncateToInt($4));
      }
    | SETTEXTURE NUMBER BRACKETNAME TEXDIM NUMBER
      {
          USE($3);
          state->AddTextureParam($3, Prismoda::TruncateToInt($2), Prismoda::TruncateToInt($5), $4);
      }
    | SETTEXTURE NUMBER BRACKETNAME TEXDIM
      {
          USE($3);
          const int unit = Prismoda::TruncateToInt($2);
          state->AddTextureParam($3, unit, unit, $4);
      }
    | SETTEXTURE BRACKETNAME TEXDIM { USE($2); state->AddTextureParamInOrder($2, $3); }
    | KEYWORDS '{' keyword_strings '}' { state->EndKeywords(); }
    | CONSTBUFFER STRING NUMBER
      {
          USE($2);
          state->SubProgram().constantBuffers.push_back({$2, {}, {}, Prismoda::TruncateToInt($3)});
      }
    | BINDCB STRING NUMBER
      {
          USE($2);
          state->SubProgram().constantBufferBindings.push_back({$2, Prismoda::TruncateToInt($3)});
      }
    | SETBUFFER NUMBER BRACKETNAME
      {
          USE($3);
          state->SubProgram().bufferParams.push_back({$3, Prismoda::TruncateToInt($2)});
      }
    ;

keyword_strings
    : %empty { state->BeginKeywords(); }
    | keyword_strings STRING { USE($2); state->AddKeyword($2); }
    ;

/* ---- Values ---- */
float_value
    : NUMBER { $$ = Prismoda::ParserFloatRef::Constant($1); }
    | BRACKETNAME { USE($1); $$ = PropertyFloat($1); }
    ;

bool_value
    : TRUE { $$ = 1; }
    | FALSE { $$ = 0; }
    ;

color_value
    : '(' float_value ',' float_value ',' float_value ',' float_value ')'
      {
          $$.x = $2;
          $$.y = $4;
          $$.z = $6;
          $$.w = $8;
          $$.property = -1;
      }
    | '(' float_value ',' float_value ',' float_value ')'
      {
          $$.x = $2;
          $$.y = $4;
          $$.z = $6;
          $$.w = Prismoda::ParserFloatRef::Constant(1);
          $$.property = -1;
      }
    | BRACKETNAME
      {
          USE($1);
          $$ = Prismoda::ParserVectorRef::Constant(0, 0, 0, 0);
          $$.property = FastPropertyName($1).index;
      }
    ;

constant_vector
    : '(' NUMBER ',' NUMBER ',' NUMBER ',' NUMBER ')' { $$ = ParserConstantVector{{$2, $4, $6, $8}}; }
    | '(' NUMBER ',' NUMBER ',' NUMBER ')' { $$ = ParserConstantVector{{$2, $4, $6, 1}}; }
    ;
