#pragma once
// The project's own shader sources, built in from the text files of
// DataTools/DataBuilder/Shaders: the stand-in shader, the built-in GUI text
// shader and the demo's shaders.

#include <cstddef>

struct EmbeddedTextFile
{
    const char* fileName;
    const char* text; // not counting the zero after it
    size_t length;
};

extern const EmbeddedTextFile kDemoShaderSources[];
extern const int kDemoShaderSourcesCount;
