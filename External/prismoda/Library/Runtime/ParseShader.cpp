/*
 * Builds a runtime shader from source text in two stages: ParseShader gets a parse tree, and
 * ResolveFallbackAndUsePasses converts it to sub-shaders, passes, programs and a default property
 * sheet. The conversion works from the outside in, creating device state objects on the way and
 * gathering into each sub-shader the properties its passes refer to. Fallbacks, dependencies and
 * UsePass references go through the shader lookup, which may run a nested parse. The shader
 * returned has not been through PostParseSetup, which picks its active sub-shader and queue.
 */
#include "External/prismoda/Library/Runtime/ParseShader.h"

#include <algorithm>

#include "External/prismoda/Library/ParseState.h"
#include "External/prismoda/Library/PropertySheet.h"
#include "External/prismoda/Library/RunParser.h"
#include "External/prismoda/Library/Runtime/IntShader.h"
#include "External/prismoda/Library/Runtime/Program.h"
#include "External/prismoda/Library/Runtime/SubProgram.h"
#include "External/prismoda/Library/Runtime/TexEnv.h"
#include "External/prismoda/Library/ShaderErrors.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"

namespace Prismoda
{
namespace
{
// A UsePass shader name longer than this is not split (not supported).
const size_t kMaxUsePassShaderName = 255;

using PropertyList = std::vector<FastPropertyName>;

// Index -1 marks a constant, which refers to no property. The search keeps the list free of
// duplicates and in order of first use.
void AddReferenced(PropertyList& list, std::int32_t index)
{
    if (index == -1)
        return;
    FastPropertyName name;
    name.index = index;
    if (std::find(list.begin(), list.end(), name) == list.end())
        list.push_back(name);
}

// A property index other than -1 wins, and the parsed constant is then ignored.
FloatRef ConvertFloatRef(const ParserFloatRef& parsed)
{
    if (parsed.property == -1)
        return FloatRef::Constant(parsed.value);
    FastPropertyName name;
    name.index = parsed.property;
    return FloatRef::Property(name);
}

// Either one property supplies the whole vector, or each component is converted alone, so a vector
// can mix a property in x with constants in y, z and w.
VectorRef ConvertVectorRef(const ParserVectorRef& parsed)
{
    if (parsed.property != -1)
    {
        FastPropertyName name;
        name.index = parsed.property;
        return VectorRef::Property(name);
    }
    VectorRef result;
    result.x = ConvertFloatRef(parsed.x);
    result.y = ConvertFloatRef(parsed.y);
    result.z = ConvertFloatRef(parsed.z);
    result.w = ConvertFloatRef(parsed.w);
    return result;
}

void AddReferenced(PropertyList& list, const ParserVectorRef& parsed)
{
    if (parsed.property != -1)
    {
        AddReferenced(list, parsed.property);
        return;
    }
    for (const ParserFloatRef* component : {&parsed.x, &parsed.y, &parsed.z, &parsed.w})
        AddReferenced(list, component->property);
}

// Numbers and colours that may name a property stay references in the state, while blend, depth
// and raster settings are turned into device objects here, so a graphics device must exist. Each
// property referred to is also added to the referenced list, even if the feature using it is
// switched off.
void ConvertParsedState(const ParserState& parsed, ShaderState& state, PropertyList& referenced)
{
    state.alphaRef = ConvertFloatRef(parsed.alphaTestRef);
    state.shininess = ConvertFloatRef(parsed.shininess);
    state.fogStart = ConvertFloatRef(parsed.fogStart);
    state.fogEnd = ConvertFloatRef(parsed.fogEnd);
    state.fogDensity = ConvertFloatRef(parsed.fogDensity);
    state.color = ConvertVectorRef(parsed.color);
    state.diffuse = ConvertVectorRef(parsed.diffuse);
    state.ambient = ConvertVectorRef(parsed.ambient);
    state.specular = ConvertVectorRef(parsed.specular);
    state.emission = ConvertVectorRef(parsed.emission);
    state.fogColor = ConvertVectorRef(parsed.fogColor);
    state.lighting = parsed.lighting;
    state.alphaToMask = parsed.alphaToMask;
    state.separateSpecular = parsed.separateSpecular;
    state.fogMode = parsed.fogMode;
    state.colorMaterial = parsed.colorMaterial;

    GfxDevice& device = GetGfxDevice();
    GfxBlendState blend;
    blend.srcBlend = parsed.srcBlend;
    blend.dstBlend = parsed.dstBlend;
    blend.srcBlendAlpha = parsed.srcBlendAlpha;
    blend.dstBlendAlpha = parsed.dstBlendAlpha;
    blend.blendOp = parsed.blendOp;
    blend.blendOpAlpha = parsed.blendOpAlpha;
    blend.renderTargetWriteMask = parsed.colorMask;
    blend.alphaTest = parsed.alphaTest;
    // Alpha-to-mask is needed twice: as a field of the state and as part of the device's blend
    // object.
    blend.alphaToMask = parsed.alphaToMask;
    state.blendState = device.CreateBlendState(blend);
    GfxDepthState depth;
    depth.depthWrite = parsed.zWrite;
    depth.depthFunc = parsed.zTest;
    state.depthState = device.CreateDepthState(depth);
    GfxRasterState raster;
    raster.cullMode = parsed.cull;
    // The units are any number the text holds; out of range they clamp.
    raster.depthBias = TruncateToInt(parsed.offsetUnits);
    raster.slopeDepthBias = parsed.offsetFactor;
    state.rasterState = device.CreateRasterState(raster);

    AddReferenced(referenced, parsed.shininess.property);
    for (const ParserVectorRef* vector : {&parsed.color, &parsed.diffuse, &parsed.ambient, &parsed.specular,
                                          &parsed.emission})
        AddReferenced(referenced, *vector);
    AddReferenced(referenced, parsed.fogStart.property);
    AddReferenced(referenced, parsed.fogEnd.property);
    AddReferenced(referenced, parsed.fogDensity.property);
    AddReferenced(referenced, parsed.fogColor);
    AddReferenced(referenced, parsed.alphaTestRef.property);
}

SubProgram* ConvertParsedSubProgram(const ParserSubProgram& parsed, ShaderErrors& errors)
{
    // A text this device cannot run is left out, not reported: the program
    // then has no variant, and the sub-shader gives way to the next one.
    if (!CheckGpuProgramUsable(parsed.source.c_str()))
        return nullptr;
    SubProgram* subProgram = new SubProgram(parsed.source, errors);
    ChannelAssigns& channels = subProgram->GetChannels();
    // Channels the sub-program already has after construction take precedence. The parsed bindings
    // are used only while the target map is empty, and if it is still empty the vertex position is
    // bound, so the program is not left without an input.
    if (channels.GetTargetMap() == 0)
        channels.FromParser(parsed.channels);
    if (channels.GetTargetMap() == 0)
        channels.Bind(kShaderChannelVertex, kVertexCompVertex);

    // A GLSL ES program has already read its uniforms and their locations
    // from the linked program; the value indices written in the text are not
    // locations of it, and uploading to them would hit another uniform or none.
    const GpuProgram* gpuProgram = subProgram->GetGpuProgram();
    const bool readsOwnValues = gpuProgram != nullptr && gpuProgram->GetKind() == GpuProgram::kKindGLSLES20;
    // Each parameter set receives the same parsed parameters. Textures and buffers are added to
    // them all, while vectors and matrices are left out for programs that read their own.
    for (int set = 0; set < subProgram->GetParameterSetCount(); ++set)
    {
        GpuProgramParameters& params = subProgram->GetParams(set);
        if (!readsOwnValues)
        {
            for (const ParserVectorParam& p : parsed.vectorParams)
                params.AddVectorParam(p.index, p.dimension, p.name.c_str());
            for (const ParserMatrixParam& p : parsed.matrixParams)
                params.AddMatrixParam(p.index, p.name.c_str(), p.rows, 4);
        }
        params.MakeReady();
        for (const ParserTextureParam& p : parsed.textureParams)
            params.AddTextureParam(p.name.c_str(), p.unit, p.sampler, p.dimension);
        for (const ParserBufferParam& p : parsed.bufferParams)
            params.AddBufferParam(p.index, p.name.c_str());
    }
    // Too many textures mark the program as unsupported instead of dropping it here. With a limit
    // of 8 image units, nine texture parameters mark it and eight do not.
    if (subProgram->GetGpuProgram() != nullptr &&
        int(parsed.textureParams.size()) > GetDeviceCapabilities().maxTexImageUnits)
        subProgram->GetGpuProgram()->MarkNotSupported();
    return subProgram;
}

Program* ConvertParsedProgram(const ParserSubProgramList& list, ShaderErrors& errors)
{
    Program* program = new Program(int(list.size()));
    // A variant the device cannot run arrives as null but is still handed over together with its
    // keywords, so AddSubProgram has to cope with a null sub-program.
    for (const std::unique_ptr<ParserSubProgram>& parsed : list)
        program->AddSubProgram(ConvertParsedSubProgram(*parsed, errors), parsed->keywords);
    return program;
}

void MergeTags(TagMap& target, const ParserTagMap& source)
{
    // Insert leaves an existing key alone, so a tag already in the target wins over the one from
    // the source.
    for (const std::pair<const int, int>& tag : source)
        target.insert(tag);
}

// Converts one ordinary pass. The caller owns the result, and the referenced list belongs to the
// sub-shader and is shared by all its ordinary passes.
Pass* ConvertParsedPass(const ParserPass& parsed, ShaderErrors& errors, PropertyList& referenced)
{
    Pass* pass = new Pass(Pass::kNormalPass);
    ConvertParsedState(parsed.state, pass->state, referenced);
    pass->channels.FromParser(parsed.state.channels);
    MergeTags(pass->tags, parsed.state.tags);
    pass->name = parsed.state.name;
    for (int kind = 0; kind < kProgramKindCount; ++kind)
    {
        if (!parsed.programs[kind])
            continue;
        Program* program = ConvertParsedProgram(*parsed.programs[kind], errors);
        // The channels reported for each program kind are combined, so extraChannels covers them
        // all.
        pass->extraChannels |= pass->state.SetProgram(kind, program);
        // Gives up the reference that came with new; from here on the pass's state is what keeps
        // the program alive.
        program->Release();
    }
    // Sized once before the loop, so stage i matches parsed entry i and the references taken below
    // stay valid.
    pass->stages.resize(parsed.texEnvs.size());
    for (size_t i = 0; i < parsed.texEnvs.size(); ++i)
    {
        const ParserTexEnv& source = parsed.texEnvs[i];
        TextureEnvironmentRecord& stage = pass->stages[i];
        // The parser has already turned these names into indices, so they are copied directly
        // instead of being looked up again.
        stage.texture.index = source.texture;
        stage.matrixProperty.index = source.matrix;
        stage.colorCombiner = source.colorCombine;
        stage.alphaCombiner = source.alphaCombine;
        if (source.hasConstantColor)
        {
            stage.constantColor = ConvertVectorRef(source.constantColor);
            stage.hasConstantColor = true;
        }
        // Only the matrix and the constant colour are listed as referenced; the stage's texture is
        // not added.
        AddReferenced(referenced, source.matrix);
        if (source.hasConstantColor)
            AddReferenced(referenced, source.constantColor);
    }
    return pass;
}

Pass* ConvertParsedGrabPass(const ParserGrabPass& parsed)
{
    Pass* pass = new Pass(Pass::kGrabPass);
    pass->name = parsed.name;
    MergeTags(pass->tags, parsed.tags);
    // Without a name in the text, Init is skipped and grabTextureName keeps its default value.
    if (!parsed.textureName.empty())
        pass->grabTextureName.Init(parsed.textureName.c_str());
    return pass;
}

// Appends the passes a UsePass names; false when it names none.
bool ResolveUsePass(const std::string& reference, SubShader& target, void* dependencies, bool baked,
                    ShaderErrors& errors)
{
    // Splitting at the last slash allows slashes within the shader name: "Legacy/Diffuse/BASE"
    // splits at position 14 into shader "Legacy/Diffuse" and pass "BASE". "/BASE" has its slash at
    // 0, so no shader name, and is refused.
    const size_t slash = reference.rfind('/');
    if (slash == std::string::npos || slash == 0 || slash > kMaxUsePassShaderName)
    {
        errors.AddShaderError("UsePass: unable to separate shader/passname part in '" + reference + "'", -1, false);
        return false;
    }
    const IntShader* shader = FindShaderForParser(reference.substr(0, slash), dependencies, baked);
    // An unknown or empty shader fails without adding an error here, unlike a reference that
    // cannot be split.
    if (shader == nullptr || shader->GetSubShaderCount() == 0)
        return false;
    // Only the other shader's first sub-shader is searched, and a name that matches no pass there
    // counts as failure.
    return shader->GetSubShader(0).AppendPassesNamed(reference.substr(slash + 1), target) > 0;
}

SubShader* ConvertParsedSubShader(const ParserSubShader& parsed, void* dependencies, bool baked,
                                  ShaderErrors& errors)
{
    SubShader* subShader = new SubShader();
    for (const std::unique_ptr<ParserBasePass>& base : parsed.passes)
    {
        // The type field decides which static_cast is made, so it must agree with the object's
        // real class. Passes are appended in text order, which puts the ones from a UsePass where
        // the reference stood.
        switch (base->type)
        {
        case ParserBasePass::kNormalPass:
            subShader->AppendPass(
                ConvertParsedPass(static_cast<const ParserPass&>(*base), errors, subShader->referencedProperties));
            break;
        case ParserBasePass::kGrabPass:
            subShader->AppendPass(ConvertParsedGrabPass(static_cast<const ParserGrabPass&>(*base)));
            break;
        case ParserBasePass::kUsePass:
            if (!ResolveUsePass(static_cast<const ParserUsePass&>(*base).name, *subShader, dependencies, baked,
                                errors))
            {
                // One unresolved UsePass discards the whole sub-shader, including passes already
                // converted. The null tells the caller to leave it out and carry on with the next.
                delete subShader;
                return nullptr;
            }
            break;
        default:
            break;
        }
    }
    MergeTags(subShader->tags, parsed.tags);
    subShader->lod = parsed.lod;
    return subShader;
}

// Builds the sheet of default values from the Properties the tree lists. The caller receives the
// reference that comes with new.
PropertySheet* MakeDefaultSheet(const ParserShader& tree)
{
    PropertySheet* sheet = new PropertySheet();
    for (const ParserProperty& property : tree.properties)
    {
        const FastPropertyName name(property.name.c_str());
        switch (property.type)
        {
        case ParserProperty::kColor:
            // A colour is stored as a vector like kVector, with its name registered as a colour as
            // well.
            sheet->AddColorPropertyName(name);
            sheet->SetVector(name, property.value[0], property.value[1], property.value[2], property.value[3]);
            break;
        case ParserProperty::kVector:
            sheet->SetVector(name, property.value[0], property.value[1], property.value[2], property.value[3]);
            break;
        case ParserProperty::kFloat:
        case ParserProperty::kRange:
            // Only value[0] reaches the sheet, for a range just as for a plain float.
            sheet->SetFloat(name, property.value[0]);
            break;
        case ParserProperty::kTexture:
        {
            // Names missing from the text are left at their defaults, so the TexEnv is created
            // without a default texture name or matrix name.
            FastPropertyName defaultTexture, matrix;
            if (!property.defaultTexture.empty())
                defaultTexture.Init(property.defaultTexture.c_str());
            if (!property.matrixName.empty())
                matrix.Init(property.matrixName.c_str());
            sheet->AddTextureProperty(name, TexEnv(property.dimension, defaultTexture, matrix, property.texGenMode));
            break;
        }
        default:
            break;
        }
    }
    return sheet;
}
} // namespace

// Assembles the shader in an order the later steps rely on: sheet, own sub-shaders, fallback
// copies, pruning. The result can have no sub-shaders at all, which the caller must check, and the
// caller owns it.
IntShader* ResolveFallbackAndUsePasses(const ParserShader& tree, void* dependencies, bool baked,
                                       ShaderErrors& errors)
{
    // The list must be emptied before the first lookup, since the UsePass, fallback and dependency
    // lookups below all receive it.
    ClearShaderDependencies(dependencies, baked);
    IntShader* shader = new IntShader();
    if (!tree.fallbackName.empty() && tree.fallbackName == tree.name)
    {
        char message[512];
        // A shader naming itself as fallback gets an error and keeps an empty fallback, so
        // AppendFallbackSubShaders returns at once and the build goes on. A very long name is cut
        // to fit the buffer.
        snprintf(message, sizeof message, "can't fallback to the same shader name '%s'", tree.name.c_str());
        errors.AddShaderError(message, 0, true);
    }
    else
        shader->fallback = tree.fallbackName;
    shader->dependencies = tree.dependencies;
    // The sheet has to be in place before pruning, because the support test and the channel masks
    // both read it. The shader takes over the reference.
    shader->SetProperties(MakeDefaultSheet(tree));
    for (const std::unique_ptr<ParserSubShader>& parsed : tree.subShaders)
        if (SubShader* subShader = ConvertParsedSubShader(*parsed, dependencies, baked, errors))
            shader->AppendSubShader(subShader);
    // The fallback's copies follow the shader's own sub-shaders, which are therefore preferred
    // when both fit. Pruning comes last so that it tests both kinds.
    shader->AppendFallbackSubShaders(dependencies, baked);
    shader->ResolveDependenciesAndPrune(dependencies, baked);
    return shader;
}

// Returns a shader the caller owns, or null. Earlier messages in errors are cleared, and parseTree
// is replaced in every case, so a tree that parsed remains available even when no shader could be
// built from it.
IntShader* ParseShader(const char* source, size_t length, void* dependencies, bool baked,
                       std::unique_ptr<ParserShader>& parseTree, ShaderErrors& errors, int apiCode)
{
    errors.Clear();
    parseTree = RunParser(source, length, apiCode, errors);
    // A tree can come back together with errors, so both are tested; such a tree is kept but not
    // converted.
    if (!parseTree || errors.HasErrors())
        return nullptr;
    // States and combiners are the device's; without one nothing can be built.
    if (!IsGfxDevice())
        return nullptr;
    IntShader* shader = ResolveFallbackAndUsePasses(*parseTree, dependencies, baked, errors);
    if (shader->GetSubShaderCount() == 0)
    {
        // The list is empty when nothing survived conversion and pruning, fallback copies
        // included. With the fallback switched off in the text the result is still null, but this
        // error is not added.
        if (!parseTree->fallbackOff)
            errors.AddShaderError("No subshaders can run on this graphics card", -1, true);
        delete shader;
        return nullptr;
    }
    return shader;
}
} // namespace Prismoda
