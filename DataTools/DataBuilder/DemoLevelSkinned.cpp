/*
 * Builds a small skinned mesh with its renderer and two bones, and stores them in one scene file.
 * AddDemoSkinnedBar makes the mesh, the renderer and three placed game objects, and goes on only
 * when all of them exist. FillBarMesh then writes the skin, vertices, bind poses and indices,
 * which share one vertex numbering and one bone order. The renderer comes last, as it refers to
 * the mesh and to the bones' instance IDs.
 */
#include "DataTools/DataBuilder/DemoLevelSkinned.h"

#include <cstring>

#include "DataTools/DataBuilder/DemoDataFolder.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Filters/Deformation/SkinnedMeshFilter.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Math/FloatConstants.h"
#include "Runtime/Math/Rotation.h"

namespace
{
const int kColumns = 5;
const float kHalfHeight = 0.15f;
// Bind-time bone positions: the bar's two ends.
const Vector3f kBindBones[2] = {Vector3f(-1.0f, 0.0f, 0.0f), Vector3f(1.0f, 0.0f, 0.0f)};

// Vertices go column by column: the lower one of column c is 2c and the upper one 2c + 1. The
// skin, the positions and the indices rely on this numbering, so change it in all three loops
// together.
void FillBarMesh(Mesh& mesh)
{
    const std::uint32_t vertexCount = 2 * kColumns;
    const std::uint32_t channels = (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal);
    mesh.SetName("Skinned Bar");
    mesh.ResizeVertices(vertexCount, channels);
    // Each column leans from the left bone to the right one along the bar.
    BoneInfluence skin[vertexCount];
    for (int c = 0; c < kColumns; ++c)
        for (int row = 0; row < 2; ++row)
        {
            BoneInfluence& influence = skin[2 * c + row];
            // The right bone's share grows with the column: 0, 0.25, 0.5, 0.75, 1. The left bone
            // gets the rest, so the two weights add up to 1 in each vertex.
            influence.weight[1] = float(c) / float(kColumns - 1);
            influence.weight[0] = 1.0f - influence.weight[1];
            influence.boneIndex[0] = 0;
            influence.boneIndex[1] = 1;
        }
    mesh.SetBoneWeights(skin, vertexCount);
    // With a skin the vertices move to the skinned layout.
    mesh.ResizeVertices(vertexCount, channels);
    // The iterators are made after the second ResizeVertices, because ones taken earlier would
    // still describe the layout without a skin.
    auto positions = MakeStrideIterator<Vector3f>(mesh.GetVertexData(), kShaderChannelVertex);
    auto normals = MakeStrideIterator<Vector3f>(mesh.GetVertexData(), kShaderChannelNormal);
    for (int c = 0; c < kColumns; ++c)
        for (int row = 0; row < 2; ++row)
        {
            // Columns stand at x = -1, -0.5, 0, 0.5 and 1, so the end columns lie on the bind-time
            // bones that hold their full weight.
            const float x = -1.0f + 2.0f * float(c) / float(kColumns - 1);
            positions[2 * c + row] = Vector3f(x, row == 0 ? -kHalfHeight : kHalfHeight, 0.0f);
            normals[2 * c + row] = Vector3f(0.0f, 0.0f, -1.0f);
        }
    mesh.GetBindPoses().resize(2);
    // A bind pose takes a mesh vertex into its bone's space. The bones are not turned at bind
    // time, so the negated position is the whole inverse: for bone 1, x = 1 becomes 0.
    for (int b = 0; b < 2; ++b)
        mesh.GetBindPoses()[b].SetTranslate(-kBindBones[b]);

    std::uint16_t indices[6 * (kColumns - 1)];
    for (int c = 0; c < kColumns - 1; ++c)
    {
        // Two triangles per gap between columns, wound the same way. For c = 0 they are 0, 2, 3
        // and 0, 3, 1; the last gap, c = 3, reaches vertex 9.
        const std::uint16_t low = std::uint16_t(2 * c), high = std::uint16_t(2 * c + 1);
        const std::uint16_t quad[6] = {low, std::uint16_t(low + 2), std::uint16_t(low + 3),
                                       low, std::uint16_t(low + 3), high};
        std::memcpy(indices + 6 * c, quad, sizeof(quad));
    }
    // The buffer is sized in bytes: 24 indices of two bytes make 48. The submesh's indexCount
    // below counts indices instead.
    mesh.GetIndexBuffer().resize(sizeof(indices));
    std::memcpy(mesh.GetIndexBuffer().data(), indices, sizeof(indices));
    SubMesh subMesh;
    subMesh.indexCount = 6 * (kColumns - 1);
    subMesh.vertexCount = vertexCount;
    // Centre and half size of the unbent bar; the raised bone's pose is not part of it.
    subMesh.localAABB = AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(1.0f, kHalfHeight, 0.0f));
    mesh.GetSubMeshes().assign(1, subMesh);
    mesh.SetBounds(subMesh.localAABB);
}

// A game object with its transform at the position and rotation, stored in the file.
Transform* AddPlaced(DemoDataBuild& build, const std::string& fileName, const char* name, const Vector3f& position,
                     const Quaternionf& rotation)
{
    GameObject* gameObject = build.Create<GameObject>();
    Transform* transform = build.Create<Transform>();
    if (gameObject == nullptr || transform == nullptr)
        return nullptr;
    gameObject->SetName(name);
    gameObject->SetSelfActiveInternal(true);
    AttachDemoComponent(*gameObject, *transform);
    transform->SetLocalPositionWithoutNotification(position);
    transform->SetLocalRotationWithoutNotification(rotation);
    build.AddObject(fileName, *gameObject);
    build.AddObject(fileName, *transform);
    return transform;
}
} // namespace

SkinnedMeshRenderer* AddDemoSkinnedBar(DemoDataBuild& build, const std::string& fileName)
{
    Mesh* mesh = build.Create<Mesh>();
    SkinnedMeshRenderer* renderer = build.Create<SkinnedMeshRenderer>();
    const Quaternionf still = EulerToQuaternion(Vector3f(0.0f, 0.0f, 0.0f));
    Transform* bar = AddPlaced(build, fileName, "Skinned Bar", Vector3f(0.0f, 0.0f, 4.0f), still);
    Transform* left = AddPlaced(build, fileName, "Skinned Bar Bone 0", kBindBones[0] + Vector3f(0.0f, 0.0f, 4.0f),
                                still);
    // The bind pose has this bone at x = 1, y = 0 from the bar; here it is 0.2 nearer, 0.6 higher
    // and turned 40 degrees about z, converted to radians. The left bone keeps its bind offset, so
    // only this one bends the bar.
    Transform* right = AddPlaced(build, fileName, "Skinned Bar Bone 1", Vector3f(0.8f, 0.6f, 4.0f),
                                 EulerToQuaternion(Vector3f(0.0f, 0.0f, 40.0f * (kPI / 180.0f))));
    if (mesh == nullptr || renderer == nullptr || bar == nullptr || left == nullptr || right == nullptr)
        return nullptr;
    FillBarMesh(*mesh);
    build.AddObject(fileName, *mesh);

    AttachDemoComponent(bar->GetGameObject(), *renderer);
    // The order must match boneIndex and the bind poses in FillBarMesh: 0 is left, 1 is right.
    const int bones[2] = {left->GetInstanceID(), right->GetInstanceID()};
    renderer->SetBones(bones, 2);
    renderer->SetMesh(mesh);
    renderer->SetQuality(2);
    // Stored disabled: no render loop draws renderers yet, and an enabled one
    // would make the player's first frames allocate (its buffer, the scene
    // registry's first record), which start-up must have done.
    renderer->SetEnabled(false);
    build.AddObject(fileName, *renderer);
    return renderer;
}
