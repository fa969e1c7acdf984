#pragma once
// The first level's lit scene above the level's meshes: two opaque
// diffuse cubes, a transparent cube between them and a point light drawn
// per pixel. Built once the built-in cube and shaders exist.

#include <string>

class DemoDataBuild;
class GameObject;

// levelFile: the first level's file, which the objects join. Returns the
// left diffuse cube's game object (null when the cubes could not be made).
GameObject* AddDemoLevelLighting(DemoDataBuild& build, const std::string& levelFile);
// A diffuse cube behind the main camera, which no frame shows: for variants
// that watch what the cull reports.
GameObject* AddDemoCubeOutOfView(DemoDataBuild& build, const std::string& levelFile);
