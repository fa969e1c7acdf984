#pragma once
// The GLSL ES texts of a fixed-function key: a vertex shader for transform,
// vertex lighting (at most four lights, unrolled), texture-coordinate
// transforms and fog factors; a fragment shader for the texture combiners,
// fog and alpha test. Every declaration carries its own precision, so no
// precision line is put in front. The uniforms use the built-in names the
// device feeds to every program.

#include <cstdint>
#include <string>

struct FixedFunctionStateGLES20;

std::string GenerateVertexShaderGLES20(const FixedFunctionStateGLES20& key);
std::string GenerateFragmentShaderGLES20(const FixedFunctionStateGLES20& key);

// Forms of a combiner statement: the whole colour, its RGB or its alpha.
enum CombinerFormGLES20
{
    kCombinerFormRGBA = 0,
    kCombinerFormRGB = 1,
    kCombinerFormAlpha = 2
};

// Appends the statement of one combiner descriptor of a unit ("        color
// = ...;\n"); a dot product in the alpha form appends nothing. Logs
// "Combiner function not supported by OpenGLES, defaulting to LERP!" and
// "Error: Unsupported combiner operation %d\n" where the descriptor asks for
// what cannot be generated.
void AppendCombinerStatementGLES20(std::string& out, std::uint32_t descriptor, int unit, CombinerFormGLES20 form);
