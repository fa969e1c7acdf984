#pragma once
// The first level's mesh renderers and their meshes (see DemoLevelMeshes.cpp).
// Made after the demo materials, which they draw with.

#include <string>

class DemoDataBuild;

void AddDemoLevelMeshes(DemoDataBuild& build, const std::string& fileName);
