#pragma once
// The first level's lit scene above the level's meshes: two opaque
// diffuse cubes, a transparent cube between them and a point light drawn
// per pixel. Built once the built-in cube and shaders exist.

#include <string>

class DemoDataBuild;

// levelFile: the first level's file, which the objects join.
void AddDemoLevelLighting(DemoDataBuild& build, const std::string& levelFile);
