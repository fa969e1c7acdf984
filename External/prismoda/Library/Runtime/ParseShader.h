#pragma once
// Turns a shader's source text into its runtime shader: the parse, then the
// build from the parse tree (property sheet, sub-shaders with their passes,
// UsePass borrowing, the fallback's sub-shaders, dependencies, and pruning of
// what cannot run on the device).

#include <cstddef>
#include <memory>

#include "External/prismoda/Library/ParseTree.h"

namespace Prismoda
{
class IntShader;
class ShaderErrors;

// The runtime shader, or null (parse errors, or nothing can run here). The
// parse tree, when there is one, goes to parseTree. dependencies is the
// shader asset's dependency list handed to the shader lookup unread.
IntShader* ParseShader(const char* source, size_t length, void* dependencies, bool baked,
                       std::unique_ptr<ParserShader>& parseTree, ShaderErrors& errors, int apiCode);

// The build alone, from a tree without errors.
IntShader* ResolveFallbackAndUsePasses(const ParserShader& tree, void* dependencies, bool baked,
                                       ShaderErrors& errors);
} // namespace Prismoda
