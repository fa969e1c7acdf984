#pragma once
// What the second and third levels show: a main camera, a sun, a warm lamp
// and diffuse cubes on the built-in cube, placed by a table per level, and
// the level's render settings with the demo sky. Built once the built-in cube
// and the default diffuse material exist.

#include <string>

class DemoDataBuild;
class Material;

// level: 1 for "level0", 2 for "level1"; sky may be null (the cameras then
// clear to their colour). Logs and makes nothing for another level or
// without the built-in cube and material.
void AddDemoLevelScenery(DemoDataBuild& build, const std::string& levelFile, int level, Material* sky);
