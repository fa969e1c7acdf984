#pragma once
// The game's text tables as built in: the files of DataTools/DataBuilder/GameTexts.

#include "DataTools/DataBuilder/DemoShaderSources.h"

extern const EmbeddedTextFile kGameTextSources[];
extern const int kGameTextSourcesCount;
