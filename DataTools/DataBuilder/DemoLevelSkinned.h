#pragma once
// The first level's skinned bar: a flat bar of five columns along x, skinned
// to two bones whose bind poses sit at its ends; in the scene the right bone
// is raised and turned, so the bar bends between them. The renderer is
// stored disabled.

#include <string>

class DemoDataBuild;
class SkinnedMeshRenderer;

// Its mesh, its game object with the renderer, and the two bone game
// objects, stored in the file; null (with a message) when a class is missing.
SkinnedMeshRenderer* AddDemoSkinnedBar(DemoDataBuild& build, const std::string& fileName);
