/*
 * Works in two stages: each material slot of the visible nodes is first matched to a sub-shader
 * and filed as an entry, then the entries are sorted and drawn pass by pass. One copy of the
 * current camera's view matrix gives both the sort depths and the device's view. Entries point at
 * the nodes, materials and shader without owning them, so these have to stay alive until drawing
 * ends.
 */
#include "Runtime/Camera/RenderLoops/ReplacementShaderRendering.h"

#include <algorithm>

#include "External/prismoda/Library/TagIDs.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderLoops/LightmapSetup.h"
#include "Runtime/Camera/RenderLoops/RenderLoopShaders.h"
#include "Runtime/Camera/RenderLoops/SortDistance.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Filters/BaseRenderer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/Material.h"

namespace
{
// The third row of the column-major view matrix gives view-space z, negative in front of the
// camera. With no rotation and view[14] = -10, a centre at z = 4 gives -6 and one at z = 0 gives
// -10, the farther of the two.
float ViewDepthOf(const Matrix4x4f& view, const Vector3f& c)
{
    return view[2] * c.x + view[6] * c.y + view[10] * c.z + view[14];
}

bool DrawsBefore(const ReplacementEntry& a, const ReplacementEntry& b)
{
    // Grouping by sub-shader comes first; depth decides only within a group.
    if (a.subShaderIndex != b.subShaderIndex)
        return a.subShaderIndex < b.subShaderIndex;
    // Nearest first: -2 goes before -9.
    return a.viewDepth > b.viewDepth;
}
} // namespace

void AddReplacementEntry(ReplacementEntries& entries, Material* material, Object& shader, bool tagIsEmpty,
                         int tagID, VisibleNode& node, int materialIndex, float viewDepth)
{
    if (material == nullptr)
        material = GetDefaultShaderMaterial();
    // Even the default material can be absent; the slot then gets no entry.
    if (material == nullptr)
        return;
    int subShaderIndex = 0;
    if (!tagIsEmpty)
    {
        const Prismoda::IntShader* own = GetRuntimeShaderOf(material->GetShader());
        const int value = own != nullptr ? own->GetTag(tagID, true) : -1;
        // -1 stands both for a missing tag and for a shader without a parsed form.
        if (value == -1)
            return;
        const Prismoda::IntShader* replacement = GetRuntimeShaderOf(&shader);
        if (replacement == nullptr)
            return;
        // The first match wins, as the loop stops once the index is set: looking for 7 among the
        // values 3, 7, 7 gives sub-shader 1.
        subShaderIndex = -1;
        for (int i = 0; i < replacement->GetSubShaderCount() && subShaderIndex == -1; ++i)
        {
            const Prismoda::TagMap& tags = replacement->GetSubShader(i).tags;
            const Prismoda::TagMap::const_iterator found = tags.find(tagID);
            if (found != tags.end() && found->second == value)
                subShaderIndex = i;
        }
        if (subShaderIndex == -1)
            return;
    }
    // A NaN depth must not reach DrawsBefore, since std::sort needs a consistent order.
    entries.push_back(ReplacementEntry{OrderableDistance(viewDepth), subShaderIndex, material, &node, &shader, materialIndex});
}

void DrawReplacementEntries(const Matrix4x4f& view, ReplacementEntries& entries)
{
    std::sort(entries.begin(), entries.end(), &DrawsBefore);
    GfxDevice& device = GetGfxDevice();
    device.SetViewMatrix(view);
    for (ReplacementEntry& entry : entries)
    {
        // Inverse scale 1, no fade.
        device.GetBuiltinParamValues().SetInstanceVectorParam(kShaderInstanceVecScale,
                                                              Vector4f(0.0f, 0.0f, 0.0f, 1.0f));
        // With an empty tag, index 0 was filed without looking at the shader, so a shader with no
        // parsed form or no sub-shaders is first caught here.
        const Prismoda::IntShader* replacement = GetRuntimeShaderOf(entry.shader);
        if (replacement == nullptr || entry.subShaderIndex >= replacement->GetSubShaderCount())
            continue;
        const int passCount = replacement->GetSubShader(entry.subShaderIndex).GetPassCount();
        BaseRenderer* renderer = entry.visibleNode->renderer;
        for (int pass = 0; pass < passCount; ++pass)
        {
            const ChannelAssigns* channels =
                SetPassWithShader(*entry.material, pass, *entry.shader, entry.subShaderIndex);
            if (channels == nullptr || renderer == nullptr)
                continue;
            SetupObjectMatrix(entry.visibleNode->worldMatrix, entry.visibleNode->transformType);
            renderer->Render(renderer->GetSubsetIndex(entry.materialIndex), *channels);
        }
    }
}

void RenderSceneShaderReplacement(VisibleNodes& nodes, Object& shader, const char* tag)
{
    const bool tagIsEmpty = tag == nullptr || tag[0] == '\0';
    // The -1 is never looked up: an empty tag skips the tag search.
    const int tagID = tagIsEmpty ? -1 : TagNameToID(tag);
    RenderManager* manager = GetRenderManagerPtr();
    Camera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
    if (camera == nullptr)
        return;
    const Matrix4x4f view = camera->GetWorldToCameraMatrix();
    ReplacementEntries entries(kMemRenderer);
    // A starting capacity, not a limit: 100 nodes reserve 25 entries.
    entries.reserve(nodes.size() / 4);
    for (VisibleNode& node : nodes)
    {
        BaseRenderer* renderer = node.renderer;
        if (renderer == nullptr)
            continue;
        // Every slot of a node shares the depth of its bounds' centre.
        const float depth = ViewDepthOf(view, node.worldAABB.m_Center);
        const int count = renderer->GetMaterialCount();
        for (int i = 0; i < count; ++i)
            AddReplacementEntry(entries, renderer->GetMaterialPPtr(i).Resolve(), shader, tagIsEmpty, tagID, node, i,
                                depth);
    }
    DrawReplacementEntries(view, entries);
}
