/*
 * Supplies the parse-tree defaults that need code: the root render state, whose fog values refer
 * to properties, and a new sub-program's parameter lists.
 */
#include "External/prismoda/Library/ParseTree.h"

#include "Runtime/Shaders/Properties/FastPropertyName.h"

namespace Prismoda
{
ParserState ParserState::MakeRoot()
{
    ParserState root;
    root.fogStart = ParserFloatRef::Property(FastPropertyName("ovana_FogStart").index);
    root.fogEnd = ParserFloatRef::Property(FastPropertyName("ovana_FogEnd").index);
    root.fogDensity = ParserFloatRef::Property(FastPropertyName("ovana_FogDensity").index);
    root.fogColor.property = FastPropertyName("ovana_FogColor").index;
    return root;
}

ParserSubProgram::ParserSubProgram()
{
    // Reserves capacity only: the lists start empty and may outgrow it.
    vectorParams.reserve(8);
    matrixParams.reserve(4);
    textureParams.reserve(4);
}
} // namespace Prismoda
