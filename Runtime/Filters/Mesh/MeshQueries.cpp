// What the mesh's readers get: indices and triangles per submesh, the
// channels as plain arrays, and the per-bone bounds of the skinned vertices.
//
// Sections: indices and triangles; channels; bone bounds.
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshIndexBytes.h"

#include <cstring>

#include "Runtime/Geometry/Destripify.h"
#include "Runtime/Utilities/LogAssert.h"

// ---- Indices and triangles ---------------------------------------------------------------------------
namespace
{
// The submesh's indices, or none when its bytes are gone or out of reach.
const std::uint8_t* SubMeshBytes(const Mesh::IndexBuffer& buffer, const SubMesh& subMesh)
{
    // The sum is done in 64 bits so that a large firstByte cannot wrap and pass the test. A
    // submesh at byte 12 with 6 indices needs a buffer of at least 24 bytes.
    if (subMesh.indexCount == 0 || std::uint64_t(subMesh.firstByte) + 2ull * subMesh.indexCount > buffer.size())
        return nullptr;
    return buffer.data() + subMesh.firstByte;
}

// Widens the 16-bit indices to 32 bits behind what out already holds. The new entries may start
// uninitialised because the loop writes each one.
void AppendRaw(const std::uint8_t* bytes, std::uint32_t count, dynamic_array<std::uint32_t>& out)
{
    const std::size_t start = out.size();
    out.resize_uninitialized(start + count);
    for (std::uint32_t i = 0; i < count; ++i)
        out[start + i] = ReadIndex(bytes, i);
}

// Turns one submesh into a triangle list according to its topology. It appends rather than
// replaces, which lets GetAllTriangles join the submeshes; topologies other than strips and quads
// are passed on index by index.
void AppendTriangles(const Mesh::IndexBuffer& buffer, const SubMesh& subMesh, dynamic_array<std::uint32_t>& out)
{
    const std::uint8_t* bytes = SubMeshBytes(buffer, subMesh);
    if (bytes == nullptr)
        return;
    if (subMesh.topology == kMeshTriangleStrip)
    {
        // The buffer is only 2-byte aligned in principle: read through a copy.
        dynamic_array<std::uint16_t> strip(kMemGeometryTemp);
        strip.resize_uninitialized(subMesh.indexCount);
        std::memcpy(strip.data(), bytes, 2 * std::size_t(subMesh.indexCount));
        DestripifyAppend16(strip.data(), strip.size(), out);
    }
    else if (subMesh.topology == kMeshQuads)
    {
        // The division drops an incomplete last quad: 10 indices make 2 quads and so 12 output
        // indices.
        const std::uint32_t quads = subMesh.indexCount / 4;
        const std::size_t start = out.size();
        out.resize_uninitialized(start + 6 * std::size_t(quads));
        for (std::uint32_t q = 0; q < quads; ++q)
        {
            const std::uint32_t a = ReadIndex(bytes, 4 * q), b = ReadIndex(bytes, 4 * q + 1),
                                c = ReadIndex(bytes, 4 * q + 2), d = ReadIndex(bytes, 4 * q + 3);
            // The quad is split along its a-c diagonal, and both triangles keep the quad's
            // winding.
            const std::uint32_t triangles[6] = {a, b, c, a, c, d};
            std::memcpy(out.data() + start + 6 * std::size_t(q), triangles, sizeof(triangles));
        }
    }
    else
        AppendRaw(bytes, subMesh.indexCount, out);
}
} // namespace

// Returns the indices as stored, whatever the topology; GetTriangles is the one that converts.
void Mesh::GetIndices(dynamic_array<std::uint32_t>& out, std::uint32_t subMesh) const
{
    // Cleared before the checks, so a bad submesh number or missing bytes leaves an empty list,
    // not old content.
    out.clear();
    if (subMesh >= m_SubMeshes.size())
    {
        ErrorStringObject("Failed getting indices. Submesh index is out of bounds.", GetInstanceID());
        return;
    }
    if (const std::uint8_t* bytes = SubMeshBytes(m_IndexBuffer, m_SubMeshes[subMesh]))
        AppendRaw(bytes, m_SubMeshes[subMesh].indexCount, out);
}

void Mesh::GetTriangles(dynamic_array<std::uint32_t>& out, std::uint32_t subMesh) const
{
    out.clear();
    if (subMesh >= m_SubMeshes.size())
    {
        ErrorStringObject("Failed getting triangles. Submesh index is out of bounds.", GetInstanceID());
        return;
    }
    AppendTriangles(m_IndexBuffer, m_SubMeshes[subMesh], out);
}

// Submeshes whose bytes cannot be read add nothing, so the result may cover only part of the mesh.
void Mesh::GetAllTriangles(dynamic_array<std::uint32_t>& out) const
{
    out.clear();
    for (const SubMesh& subMesh : m_SubMeshes)
        AppendTriangles(m_IndexBuffer, subMesh, out);
}

void Mesh::GetStrips(dynamic_array<std::uint32_t>& out, std::uint32_t subMesh) const
{
    out.clear();
    if (subMesh >= m_SubMeshes.size())
    {
        ErrorStringObject("Failed getting triangles. Submesh index is out of bounds.", GetInstanceID());
        return;
    }
    const SubMesh& record = m_SubMeshes[subMesh];
    // A submesh that is not a strip gives an empty list without an error.
    if (record.topology != kMeshTriangleStrip)
        return;
    if (const std::uint8_t* bytes = SubMeshBytes(m_IndexBuffer, record))
        AppendRaw(bytes, record.indexCount, out);
}

// ---- Channels ----------------------------------------------------------------------------------------
namespace
{
// T is the stored element type and must match the channel's layout. The caller's array needs room
// for GetVertexCount() elements, since no size is passed; if the channel has no bytes, it is left
// untouched.
template <class T, class Out, class Convert>
void CopyOut(const VertexData& data, int channel, Out* out, Convert convert)
{
    StrideIterator<T> it = MakeStrideIterator<T>(data, channel);
    if (it.pointer == nullptr || out == nullptr)
        return;
    for (std::uint32_t v = 0; v < data.GetVertexCount(); ++v, ++it)
        out[v] = convert(*it);
}

template <class T>
T Same(const T& value)
{
    return value;
}
} // namespace

void Mesh::GetVertices(Vector3f* out) const
{
    CopyOut<Vector3f>(m_VertexData, kShaderChannelVertex, out, &Same<Vector3f>);
}

// Any uvIndex but 0 and 1 leaves the caller's array as it was.
void Mesh::GetUv(int uvIndex, Vector2f* out) const
{
    if (uvIndex == 0 || uvIndex == 1)
        CopyOut<Vector2f>(m_VertexData, uvIndex == 0 ? kShaderChannelTexCoord0 : kShaderChannelTexCoord1, out,
                          &Same<Vector2f>);
}

void Mesh::GetColors(ColorRGBAf* out) const
{
    CopyOut<ColorRGBA8>(m_VertexData, kShaderChannelColor, out,
                        [](const ColorRGBA8& c) { return c.ToColorRGBAf(); });
}

void Mesh::GetColors32(ColorRGBA8* out) const
{
    CopyOut<ColorRGBA8>(m_VertexData, kShaderChannelColor, out, &Same<ColorRGBA8>);
}

// ---- Bone bounds ---------------------------------------------------------------------------------------
const Mesh::GeometryVector<MinMaxAABB>& Mesh::GetCachedBonesBounds()
{
    const std::size_t boneCount = m_BindPose.size();
    // The size doubles as the mark of a filled cache: boxes are rebuilt only when their number
    // differs from the number of bind poses, as after the cache was emptied.
    if (m_CachedBonesAABB.size() == boneCount)
        return m_CachedBonesAABB;
    // Each bone starts with an empty box, and one that moves no vertex keeps it, so readers must
    // expect such boxes.
    m_CachedBonesAABB.assign(boneCount, MinMaxAABB());
    StrideIterator<Vector3f> positions = MakeStrideIterator<Vector3f>(m_VertexData, kShaderChannelVertex);
    // The smaller count keeps both arrays in range when skin and vertices differ in length;
    // without positions the loop does not run.
    const std::size_t count = positions.pointer != nullptr ? std::min<std::size_t>(GetVertexCount(), m_Skin.size()) : 0;
    for (std::size_t v = 0; v < count; ++v, ++positions)
    {
        const BoneInfluence& influence = m_Skin[v];
        for (int k = 0; k < 4; ++k)
        {
            const int bone = influence.boneIndex[k];
            // An influence on a bone without a bind pose has no space to be bounded in.
            if (!(influence.weight[k] > 0.0f) || bone < 0 || std::size_t(bone) >= boneCount)
                continue;
            // The bind pose takes the vertex from mesh space into the bone's space. The weight
            // only decides whether a vertex counts, not how much: a weight of 0.1 widens the box
            // as fully as 1.
            m_CachedBonesAABB[bone].Encapsulate(m_BindPose[bone].MultiplyPoint3(*positions));
        }
    }
    return m_CachedBonesAABB;
}
