/*
 * Joins submeshes of several source meshes into one destination mesh, either as one submesh or as
 * one per instance, and can move the vertices by each instance's matrix. CombineMeshes first
 * checks the instances and adds up vertices, channels and bind poses, so that a refusal comes
 * before the destination is changed. The vertex pass then copies each valid instance's whole
 * vertex set, one behind the other. The index pass goes through the instances in the same order
 * and adds the vertices passed so far to each index, so it depends on both passes counting alike.
 */
#include "Runtime/Filters/Mesh/MeshCombiner.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/TextUtilities.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace
{
std::uint32_t Bit(int channel) { return 1u << channel; }

// Decides which instances count. The totals, the vertex copy and the index budget all use this
// test, so a change to it reaches all three together. The null test must come first, as the others
// read the mesh.
bool IsCombineInstanceValid(const CombineInstance& instance)
{
    return instance.mesh != nullptr && instance.subMeshIndex >= 0 &&
           instance.subMeshIndex < instance.mesh->GetSubMeshCount() &&
           instance.mesh->GetVertexData().GetDataPtr() != nullptr;
}

// Per instance: whether normals are renormalised, and their matrix.
struct NormalTransform
{
    // True when the matrix changes lengths differently by direction, so each result must be
    // brought back to length 1.
    bool nonUniform = false;
    Matrix3f matrix;
};

// Under a non-uniform scale normals need the transposed inverse to stay perpendicular to their
// surface: a scale of (2, 1, 1) turns into factors (0.5, 1, 1). Otherwise the upper 3x3 divided by
// the scale is enough, and no work per vertex is needed to keep the length.
NormalTransform NormalTransformOf(const Matrix4x4f& transform)
{
    NormalTransform result;
    float scale = 1.0f;
    if (transform.ComputeScaleType(scale, 1e-5f) == kMatrixNonUniformScale)
    {
        result.nonUniform = true;
        Matrix4x4f inverse;
        // Without an inverse the upper 3x3 itself (renormalised) keeps normals usable.
        if (InvertMatrix4x4_General3D(transform.m_Data, inverse.m_Data))
        {
            Matrix4x4f transposed;
            TransposeMatrix4x4(&inverse, &transposed);
            result.matrix = Matrix3f(transposed);
        }
        else
            result.matrix = Matrix3f(transform);
        return result;
    }
    result.matrix = Matrix3f(transform);
    // Takes the uniform scale out of all nine elements. With a scale of 2 each is halved, so a
    // unit normal stays a unit normal.
    for (int i = 0; i < 9; ++i)
        result.matrix[i] *= 1.0f / scale;
    return result;
}

// Used for tangent directions as well as normals.
Vector3f ApplyNormal(const NormalTransform& transform, const Vector3f& direction)
{
    const Vector3f result = transform.matrix.MultiplyVector3(direction);
    return transform.nonUniform ? result / Magnitude(result) : result;
}

// The number of indices of the submesh as a triangle list.
std::uint32_t TriangleListIndexCount(const Mesh& mesh, int subMesh)
{
    const SubMesh& sub = mesh.GetSubMeshes()[subMesh];
    // A strip of n indices holds n - 2 triangles, so 5 indices become 9. The test for fewer than 3
    // keeps the unsigned subtraction from wrapping to a huge count.
    if (sub.topology == kMeshTriangleStrip)
        return sub.indexCount < 3 ? 0 : 3 * sub.indexCount - 6;
    // Each quad becomes two triangles. The division drops an incomplete quad at the end: 10
    // indices give 2 quads and 12 indices.
    if (sub.topology == kMeshQuads)
        return sub.indexCount / 4 * 6;
    return sub.indexCount;
}

// Only the sign matters to the caller: a mirror such as a scale of (-1, 1, 1) gives -1. The
// elements are read column by column, and the translation plays no part.
float Determinant3x3(const Matrix4x4f& m)
{
    auto e = [&](int row, int column) { return m.m_Data[row + 4 * column]; };
    return (e(1, 0) * e(2, 1) - e(2, 0) * e(1, 1)) * e(0, 2) + (e(2, 0) * e(0, 1) - e(0, 0) * e(2, 1)) * e(1, 2) +
           (e(0, 0) * e(1, 1) - e(1, 0) * e(0, 1)) * e(2, 2);
}

// Writes one instance's indices at out; returns how many.
std::size_t CombineInstanceIndices(dynamic_array<std::uint32_t>& scratch, const CombineInstance& instance,
                                   std::uint16_t* out, std::uint32_t& vertexOffset)
{
    // Emptied first, so that the count below covers this instance alone although the buffer is
    // shared by all of them.
    scratch.clear();
    // Leaves before vertexOffset moves, since the vertex pass copies nothing for such an instance
    // either.
    if (instance.subMeshIndex < 0 || instance.subMeshIndex >= instance.mesh->GetSubMeshCount())
        return 0;
    const std::uint32_t base = vertexOffset;
    // Moves on by the whole mesh, not just the submesh, because the vertex pass copies all
    // vertices of a mesh. A mesh used by two instances is therefore stored twice.
    vertexOffset += instance.mesh->GetVertexCount();
    instance.mesh->GetTriangles(scratch, std::uint32_t(instance.subMeshIndex));
    const std::size_t count = scratch.size();
    // A mirroring transform turns the winding; so does a determinant that is not a number.
    const bool keepOrder = Determinant3x3(instance.transform) >= 0.0f;
    // Reading the list backwards flips each triangle: 0 1 2 3 4 5 becomes 5 4 3 2 1 0. With a base
    // of 100, index 3 is written as 103. The cast to 16 bits relies on the vertex limit checked in
    // CombineMeshes.
    for (std::size_t i = 0; i < count; ++i)
        out[i] = std::uint16_t(scratch[keepOrder ? i : count - 1 - i] + base);
    return count;
}

// Writes one channel for all vertices of the source, starting at offset in the destination, which
// must already have that channel and enough room. A negative or absent source channel writes the
// missing value instead, so no vertex is left unset.
template <class T>
void CopyOrFill(Mesh& destination, int channel, const Mesh& source, int sourceChannel, std::uint32_t offset,
                const T& missing)
{
    auto to = MakeStrideIterator<T>(destination.GetVertexData(), channel);
    const std::uint32_t count = source.GetVertexCount();
    const VertexData& data = source.GetVertexData();
    if (sourceChannel >= 0 && data.HasChannel(sourceChannel))
    {
        auto from = MakeStrideIterator<T>(data, sourceChannel);
        for (std::uint32_t v = 0; v < count; ++v)
            to[offset + v] = from[v];
    }
    else
        for (std::uint32_t v = 0; v < count; ++v)
            to[offset + v] = missing;
}

// vertexCount, mask and bindPoseCount must be totals over the same valid instances that the loop
// here visits, since the destination arrays are sized from them once and then filled by offset.
void CombineMeshVertices(const CombineInstance* instances, std::size_t count, Mesh& destination,
                         std::uint32_t vertexCount, std::uint32_t mask, bool skinned, std::size_t bindPoseCount,
                         bool useMatrices)
{
    destination.Clear(true);
    if (skinned)
    {
        // Starts with default influences, which remain for the vertices of instances that bring no
        // matching skin.
        destination.GetSkin().assign(vertexCount, BoneInfluence());
        destination.GetBindPoses().assign(bindPoseCount, Matrix4x4f{});
    }
    // Written in floats, then laid out in the destination's own layout at the end.
    destination.ResizeVertices(vertexCount, mask, destination.GetStreamsLayout(),
                               GetChannelsLayout(kChannelsLayoutFloat));
    VertexData& data = destination.GetVertexData();

    std::vector<NormalTransform> normalTransforms;
    // Holds one entry for each instance, including invalid ones, so that index i means the same in
    // both arrays.
    if (mask & (Bit(kShaderChannelNormal) | Bit(kShaderChannelTangent)))
        for (std::size_t i = 0; i < count; ++i)
            normalTransforms.push_back(NormalTransformOf(instances[i].transform));

    std::uint32_t offset = 0;
    std::size_t bindPoseOffset = 0;
    for (std::size_t i = 0; i < count; ++i)
    {
        const CombineInstance& instance = instances[i];
        if (!IsCombineInstanceValid(instance))
            continue;
        const Mesh& mesh = *instance.mesh;
        const VertexData& from = mesh.GetVertexData();
        const std::uint32_t n = mesh.GetVertexCount();

        // The destination pointer is advanced in bytes: at offset 100 with a stride of 12, writing
        // starts 1200 bytes in.
        if (useMatrices)
            TransformPoints3x4Strided(instance.transform, from.GetChannelDataPtr(kShaderChannelVertex),
                                      from.GetChannelStride(kShaderChannelVertex),
                                      data.GetChannelDataPtr(kShaderChannelVertex) +
                                          std::size_t(offset) * data.GetChannelStride(kShaderChannelVertex),
                                      data.GetChannelStride(kShaderChannelVertex), n);
        else
            CopyOrFill(destination, kShaderChannelVertex, mesh, kShaderChannelVertex, offset, Vector3f());
        if (mask & Bit(kShaderChannelNormal))
        {
            CopyOrFill(destination, kShaderChannelNormal, mesh, kShaderChannelNormal, offset, Vector3f(0, 1, 0));
            // Only normals that came from the source are turned. The upward default for meshes
            // without normals stays as it is.
            if (useMatrices && from.HasChannel(kShaderChannelNormal))
            {
                auto normals = MakeStrideIterator<Vector3f>(data, kShaderChannelNormal);
                for (std::uint32_t v = offset; v < offset + n; ++v)
                    normals[v] = ApplyNormal(normalTransforms[i], normals[v]);
            }
        }
        if (mask & Bit(kShaderChannelTangent))
        {
            CopyOrFill(destination, kShaderChannelTangent, mesh, kShaderChannelTangent, offset,
                       Vector4f(1, 0, 0, 1));
            if (useMatrices && from.HasChannel(kShaderChannelTangent))
            {
                auto tangents = MakeStrideIterator<Vector4f>(data, kShaderChannelTangent);
                for (std::uint32_t v = offset; v < offset + n; ++v)
                {
                    const Vector3f xyz = ApplyNormal(normalTransforms[i], Vector3f(tangents[v].x, tangents[v].y,
                                                                                   tangents[v].z));
                    // Only the direction is transformed. The w component is a sign for handedness
                    // and is carried over unchanged.
                    tangents[v] = Vector4f(xyz.x, xyz.y, xyz.z, tangents[v].w);
                }
            }
        }
        if (mask & Bit(kShaderChannelTexCoord0))
            CopyOrFill(destination, kShaderChannelTexCoord0, mesh, kShaderChannelTexCoord0, offset, Vector2f(0, 0));
        // A mesh without a second UV set repeats its first one here, and gets zeros only if it has
        // neither.
        if (mask & Bit(kShaderChannelTexCoord1))
            CopyOrFill(destination, kShaderChannelTexCoord1, mesh,
                       from.HasChannel(kShaderChannelTexCoord1) ? kShaderChannelTexCoord1 : kShaderChannelTexCoord0,
                       offset, Vector2f(0, 0));
        // White is the neutral value where a shader multiplies by vertex colour, so uncoloured
        // meshes keep their look beside coloured ones.
        if (mask & Bit(kShaderChannelColor))
            CopyOrFill(destination, kShaderChannelColor, mesh, kShaderChannelColor, offset,
                       ColorRGBA8(255, 255, 255, 255));

        if (skinned)
        {
            const Mesh::BoneInfluences& skin = mesh.GetSkin();
            Mesh::BoneInfluences& out = destination.GetSkin();
            // Influences are copied only if there is one for each vertex; otherwise the defaults
            // stay.
            if (skin.size() == n)
                for (std::uint32_t v = 0; v < n; ++v)
                {
                    out[offset + v] = skin[v];
                    // Bone indices count within their own mesh, so they move by the poses already
                    // stored. After a mesh with 20 poses, bone 3 becomes 23.
                    for (std::int32_t& bone : out[offset + v].boneIndex)
                        bone += std::int32_t(bindPoseOffset);
                }
            const Mesh::BindPoses& poses = mesh.GetBindPoses();
            std::copy(poses.begin(), poses.end(), destination.GetBindPoses().begin() + bindPoseOffset);
            // Advances even if the influences above were not copied, as the total in CombineMeshes
            // includes the poses of each valid instance.
            bindPoseOffset += poses.size();
        }
        // The same step that vertexOffset takes in the index pass.
        offset += n;
    }
}

void CombineMeshIndices(const CombineInstance* instances, std::size_t count, Mesh& destination, bool merge)
{
    // Merged output needs room for all instances at once, separate output only for the largest.
    // Instances of 36 and 12 indices need 48 when merged and 36 when not.
    std::size_t budget = 0;
    for (std::size_t i = 0; i < count; ++i)
        if (IsCombineInstanceValid(instances[i]))
        {
            const std::size_t n = TriangleListIndexCount(*instances[i].mesh, instances[i].subMeshIndex);
            budget = merge ? budget + n : std::max(budget, n);
        }
    // The extra element keeps the buffer from being empty when no instance has indices.
    std::vector<std::uint16_t> out(budget + 1);
    dynamic_array<std::uint32_t> scratch;
    scratch.reserve(budget + 1);
    std::uint32_t vertexOffset = 0;
    if (merge)
    {
        destination.SetSubMeshCount(1);
        std::size_t written = 0;
        // Each instance writes behind the previous one, and vertexOffset runs on through the calls
        // by reference.
        for (std::size_t i = 0; i < count; ++i)
            if (instances[i].mesh != nullptr)
                written += CombineInstanceIndices(scratch, instances[i], out.data() + written, vertexOffset);
        destination.SetIndices(out.data(), std::uint32_t(written), 0, kMeshTriangles);
        return;
    }
    // There is a submesh for each instance, even a null one, so submesh i belongs to instance i.
    // An invalid submesh index gives an empty index list.
    destination.SetSubMeshCount(std::uint32_t(count));
    for (std::size_t i = 0; i < count; ++i)
        if (instances[i].mesh != nullptr)
        {
            // Writes from the start of the buffer again for each instance, which is why the budget
            // needs to cover only the largest.
            const std::size_t written = CombineInstanceIndices(scratch, instances[i], out.data(), vertexOffset);
            destination.SetIndices(out.data(), std::uint32_t(written), std::uint32_t(i), kMeshTriangles);
        }
}
} // namespace

void CombineMeshes(const CombineInstance* instances, std::size_t count, Mesh& destination, bool mergeSubMeshes,
                   bool useMatrices)
{
    if (!destination.GetIsReadable())
    {
        ErrorStringObject(Format("Cannot combine into mesh that does not allow access: %s", destination.GetName()),
                          destination.GetInstanceID());
        return;
    }
    // A null mesh or a bad submesh index only brings a warning, and the instance is passed over
    // later. A mesh that cannot be read stops the whole call, even if its submesh index is bad as
    // well.
    for (std::size_t i = 0; i < count; ++i)
    {
        const Mesh* mesh = instances[i].mesh;
        if (mesh == nullptr)
        {
            WarningString(Format("Combine mesh instance %d is null.", int(i)));
            continue;
        }
        if (instances[i].subMeshIndex < 0 || instances[i].subMeshIndex >= mesh->GetSubMeshCount())
            WarningString(Format("Submesh index %d is invalid for mesh %s.", instances[i].subMeshIndex,
                                 mesh->GetName()));
        if (!mesh->GetIsReadable())
        {
            ErrorStringObject(Format("Cannot combine mesh that does not allow access: %s", mesh->GetName()),
                              mesh->GetInstanceID());
            return;
        }
    }

    // Summed in 64 bits so that many large meshes cannot wrap the total to a small number that
    // would pass the limit below.
    std::uint64_t vertexCount = 0;
    std::uint32_t mask = Bit(kShaderChannelVertex);
    bool anySkin = false;
    std::size_t bindPoseCount = 0;
    // The channels the vertex pass knows how to fill. Others that a source may have are dropped.
    const std::uint32_t optional = Bit(kShaderChannelNormal) | Bit(kShaderChannelTangent) |
                                   Bit(kShaderChannelTexCoord0) | Bit(kShaderChannelTexCoord1) |
                                   Bit(kShaderChannelColor);
    for (std::size_t i = 0; i < count; ++i)
    {
        if (!IsCombineInstanceValid(instances[i]))
            continue;
        const Mesh& mesh = *instances[i].mesh;
        vertexCount += mesh.GetVertexCount();
        // One mesh with a channel is enough to give it to the whole result; the vertex pass fills
        // in defaults for the rest.
        mask |= mesh.GetAvailableChannels() & optional;
        // Influences and bind poses must occur together in one mesh before the result becomes
        // skinned.
        anySkin = anySkin || (!mesh.GetSkin().empty() && !mesh.GetBindPoses().empty());
        bindPoseCount += mesh.GetBindPoses().size();
    }
    // 16-bit indices cannot reach past this: wrapped indices would draw the wrong vertices.
    if (vertexCount > kMaxCombinedVertices)
    {
        ErrorStringObject(Format("Cannot combine %u vertices into mesh %s: a mesh holds at most %u vertices",
                                 unsigned(vertexCount), destination.GetName(), unsigned(kMaxCombinedVertices)),
                          destination.GetInstanceID());
        return;
    }

    // Kept in a string of its own, because the vertex pass clears the destination; the name is put
    // back afterwards.
    const std::string name = destination.GetName();
    CombineMeshVertices(instances, count, destination, std::uint32_t(vertexCount), mask, anySkin, bindPoseCount,
                        useMatrices);
    destination.SetName(name.c_str());
    CombineMeshIndices(instances, count, destination, mergeSubMeshes);
    destination.RecalculateBounds();
    // Count and channels stay the same. Leaving out the layouts turns the float layout used for
    // writing into the destination's own, so this must come after the last access that expects
    // floats.
    destination.ResizeVertices(destination.GetVertexCount(), destination.GetAvailableChannels());
}
