#pragma once
// Drawing a camera's visible renderers with another shader: each material
// keeps its values, the passes come from the replacement shader's sub-shader
// that states the same value of a tag as the material's own shader (or its
// first sub-shader for an empty tag). No lights, lightmaps or batches.

#include <cstdint>

#include "Runtime/Camera/Culler.h"
#include "Runtime/Utilities/dynamic_array.h"

class Material;
class Object;

struct ReplacementEntry
{
    float viewDepth;
    int32_t subShaderIndex;
    Material* material;
    VisibleNode* visibleNode;
    Object* shader;
    int32_t materialIndex;
};
using ReplacementEntries = dynamic_array<ReplacementEntry>;

// Uses the render manager's current camera for the view; nothing without one.
void RenderSceneShaderReplacement(VisibleNodes& nodes, Object& shader, const char* tag);
// Appends one entry, or nothing when the material's shader lacks the tag or
// no replacement sub-shader offers its value. A null material is the default one.
void AddReplacementEntry(ReplacementEntries& entries, Material* material, Object& shader, bool tagIsEmpty,
                         int tagID, VisibleNode& node, int materialIndex, float viewDepth);
void DrawReplacementEntries(const Matrix4x4f& view, ReplacementEntries& entries);
