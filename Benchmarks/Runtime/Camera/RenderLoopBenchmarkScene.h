#pragma once
// What the render-loop benchmarks build their scenes from: the classes with
// shaders (registered once a process), game objects with a transform,
// materials on a shader made from source text, unit-box renderers in a grid
// and the visible nodes culling would hand the loops for them.

#include <vector>

#include "Runtime/Camera/Culler.h"
#include "Runtime/Math/Vector3.h"

class Camera;
class GameObject;
class Material;
class Object;
class Renderer;

void StartRenderLoopBenchmarkClasses();
GameObject& MakeBenchObject(const Vector3f& position);
// A new component of classID, reset and added to gameObject.
Object& AddBenchComponent(GameObject& gameObject, int classID);
// An active camera at position looking along +z.
Camera& MakeBenchCamera(const Vector3f& position);
// count materials on one shader parsed from source.
std::vector<Material*> MakeBenchMaterials(const char* source, int count);
// count unit boxes in a 100 x 100 grid, material i % materials for box i.
std::vector<Renderer*> MakeBenchBoxes(int count, const std::vector<Material*>& materials);
// The nodes of the first count renderers, all visible, unscaled.
VisibleNodes MakeVisibleNodes(const std::vector<Renderer*>& renderers, int count);
