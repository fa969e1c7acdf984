// The editing operations of the mesh: per-channel setters, skin and bind
// poses, indices and submeshes, clearing, bounds and normals, and copying a
// mesh through a matrix. Every change ends with SetChannelsDirty.
//
// Sections: channel setters; positions; skin and bounds; indices and
// submeshes; whole-mesh operations.
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshIndexBytes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Filters/Mesh/MeshSkinning.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Shaders/VertexBuffers/VBO.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
// Each mask holds one bit, at the channel's own number, so sets of channels are joined with | and
// cut with & ~ in the form GetAvailableChannels returns.
const std::uint32_t kVertexBit = 1u << kShaderChannelVertex;
const std::uint32_t kNormalBit = 1u << kShaderChannelNormal;
const std::uint32_t kTangentBit = 1u << kShaderChannelTangent;
// 65000 stays under 65536, so every vertex number fits the two bytes an index takes in the index
// buffer.
const std::uint32_t kMaxMeshVertices = 65000;

// New vertices of a mesh that had none: what the other channels hold is not
// given, and zeros beat whatever the allocator left there.
void ZeroChannels(VertexData& data, std::uint32_t channelMask)
{
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        std::uint8_t* bytes = data.GetChannelDataPtr(channel);
        if ((channelMask & (1u << channel)) == 0 || bytes == nullptr)
            continue;
        const ChannelInfo& info = data.GetChannel(channel);
        // Only the element's own bytes are cleared, not the whole stride: in an interleaved stream
        // the rest of the stride belongs to other channels. Three 4-byte components give 12 bytes
        // per vertex, however far apart the vertices lie.
        const std::size_t size = std::size_t(GetChannelFormatSize(info.format)) * info.dimension;
        const std::size_t stride = std::size_t(data.GetChannelStride(channel));
        for (std::uint32_t v = 0; v < data.GetVertexCount(); ++v)
            std::memset(bytes + stride * v, 0, size);
    }
}

// The normal matrix of the copy's transform: its inverse transpose. A
// transform flattened along an axis (a scale of 0, as a layout quad's z)
// has no inverse, and the failed inverse would zero every normal and leave
// the face unlit; its cofactor matrix, the inverse transpose times the
// determinant where there is one, still turns a face lying in the flat
// plane onto the plane's normal (the copy's normals are normalised after).
Matrix3f CopyNormalMatrix(const Matrix4x4f& matrix)
{
    Matrix3f normalMatrix(matrix);
    // The columns are saved first because InvertTranspose works in place, and the fallback below
    // needs them as they were before the failed attempt.
    const Vector3f a = normalMatrix.GetColumn(0);
    const Vector3f b = normalMatrix.GetColumn(1);
    const Vector3f c = normalMatrix.GetColumn(2);
    if (normalMatrix.InvertTranspose())
        return normalMatrix;
    // With a scale of (2, 3, 0) the columns are (2, 0, 0), (0, 3, 0) and zero, so only Cross(a, b)
    // = (0, 0, 6) is left. A normal (0, 0, 1) becomes (0, 0, 6), which TransformNormal brings back
    // to (0, 0, 1).
    normalMatrix.SetColumn(0, Cross(b, c));
    normalMatrix.SetColumn(1, Cross(c, a));
    normalMatrix.SetColumn(2, Cross(a, b));
    return normalMatrix;
}

// Gives a vector of unit length, or exactly zero where the matrix leaves almost nothing of it, so
// that no near-zero length is divided by.
Vector3f TransformNormal(const Matrix3f& normalMatrix, const Vector3f& n)
{
    const Vector3f t = normalMatrix.MultiplyVector3(n);
    const float length = Magnitude(t);
    return length > 0.00001f ? t / length : Vector3f(0.0f, 0.0f, 0.0f);
}
} // namespace

// ---- Channel setters -------------------------------------------------------------------------------
template <class Element, class Convert>
void Mesh::SetChannel(int channel, const char* word, const Element* data, std::size_t count, Convert convert)
{
    // With stream compression on, the setter returns before anything changes and reports no error.
    if (m_StreamCompression != 0)
        return;
    // Must come before the first resize or write, as both touch vertex data the render thread may
    // still be using.
    WaitOnRenderThreadUse();
    const std::uint32_t bit = 1u << channel;
    const std::uint32_t vertexCount = GetVertexCount();
    // A null or empty array is a request to drop the channel, handled in the else branch by
    // resizing without its bit.
    if (data != nullptr && count != 0)
    {
        // A wrong count is refused before the layout is touched, so the channel keeps its old
        // content.
        if (count != vertexCount)
        {
            ErrorStringObject(Format("Mesh.%s is out of bounds. The supplied array needs to be the same size as "
                                     "the Mesh.vertices array.",
                                     word),
                              GetInstanceID());
            return;
        }
        // The layout is widened only for a channel the mesh lacks. This has to precede the
        // iterator below, which points into storage that a resize may replace.
        if (!m_VertexData.HasChannel(channel))
            ResizeVertices(vertexCount, GetAvailableChannels() | bit);
        using Stored = decltype(convert(*data));
        // The iterator steps over the type the converter returns, not the caller's Element:
        // SetColors passes float colours but writes what ConvertColorToRGBA32 gives.
        StrideIterator<Stored> it = MakeStrideIterator<Stored>(m_VertexData, channel);
        if (it.pointer != nullptr)
            for (std::uint32_t v = 0; v < vertexCount; ++v, ++it)
                *it = convert(data[v]);
    }
    else
        ResizeVertices(vertexCount, GetAvailableChannels() & ~bit);
    // The second argument is false because the indices did not change; SetIndicesImpl passes the
    // opposite, no channels and true.
    SetChannelsDirty(bit, false);
}

namespace
{
// The converter for data stored as it comes, so that plain and converting setters share
// SetChannel.
template <class T>
T Same(const T& value)
{
    return value;
}
} // namespace

void Mesh::SetNormals(const Vector3f* normals, std::size_t count)
{
    SetChannel(kShaderChannelNormal, "normals", normals, count, &Same<Vector3f>);
}

void Mesh::SetTangents(const Vector4f* tangents, std::size_t count)
{
    SetChannel(kShaderChannelTangent, "tangents", tangents, count, &Same<Vector4f>);
}

// A uvIndex other than 0 or 1 is ignored without an error.
void Mesh::SetUv(int uvIndex, const Vector2f* uv, std::size_t count)
{
    if (uvIndex == 0)
        SetChannel(kShaderChannelTexCoord0, "uv", uv, count, &Same<Vector2f>);
    else if (uvIndex == 1)
        SetChannel(kShaderChannelTexCoord1, "uv2", uv, count, &Same<Vector2f>);
}

// Writes the same channel as SetColors32, so whichever is called last decides the stored colours.
void Mesh::SetColors(const ColorRGBAf* colors, std::size_t count)
{
    SetChannel(kShaderChannelColor, "colors", colors, count, &ConvertColorToRGBA32);
}

void Mesh::SetColors32(const ColorRGBA8* colors, std::size_t count)
{
    SetChannel(kShaderChannelColor, "colors", colors, count, &Same<ColorRGBA8>);
}

// ---- Positions --------------------------------------------------------------------------------------
void Mesh::SetVertices(const Vector3f* positions, std::size_t count)
{
    if (m_StreamCompression != 0)
        return;
    // A null array counts as zero vertices whatever count says, which also keeps the copy loop
    // below from reading it.
    if (positions == nullptr)
        count = 0;
    // Too large an array is refused whole, not cut down to the limit.
    if (count > kMaxMeshVertices)
    {
        ErrorStringObject("Mesh.vertices is too large. A mesh may not have more than 65000 vertices.",
                          GetInstanceID());
        return;
    }
    const std::uint32_t newCount = std::uint32_t(count);
    const std::uint32_t oldCount = GetVertexCount();
    // Only shrinking can leave an index pointing past the end. Going from 10 vertices to 8 is
    // refused if any index is 8 or 9, so a caller replacing a mesh with a smaller one has to clear
    // or replace the indices first.
    if (oldCount > newCount)
    {
        const std::size_t indexCount = m_IndexBuffer.size() / 2;
        for (std::size_t i = 0; i < indexCount; ++i)
        {
            if (ReadIndex(m_IndexBuffer.data(), i) >= newCount)
            {
                ErrorStringObject("Mesh.vertices is too small. The supplied vertex array has less vertices than "
                                  "are referenced by the triangles array.",
                                  GetInstanceID());
                return;
            }
        }
    }
    WaitOnRenderThreadUse();
    // With an unchanged count the storage and layout stay, and only the positions are overwritten.
    if (newCount != oldCount)
    {
        ResizeVertices(newCount, GetAvailableChannels() | kVertexBit);
        const std::uint32_t others = GetAvailableChannels() & ~kVertexBit;
        // The added vertices have no values yet in the other channels. Growing from 4 to 6 fills
        // vertices 4 and 5 with defaults and leaves 0 to 3 alone; growing from 0 zeroes them all.
        if (newCount > oldCount && others != 0)
        {
            if (oldCount != 0)
                InitChannelsToDefault(oldCount, newCount - oldCount, others);
            else
                ZeroChannels(m_VertexData, others);
        }
    }
    // Taken after the resize and the filling, so that it points into the current storage.
    StrideIterator<Vector3f> it = MakeStrideIterator<Vector3f>(m_VertexData, kShaderChannelVertex);
    if (it.pointer != nullptr)
        for (std::uint32_t v = 0; v < newCount; ++v, ++it)
            *it = positions[v];
    SetChannelsDirty(kVertexBit, false);
    // Moving the same number of vertices leaves the bounds as they were; RecalculateBounds or
    // SetBounds brings them up to date.
    if (newCount != oldCount)
        RecalculateBounds();
}

// ---- Skin and bounds ---------------------------------------------------------------------------------
bool Mesh::SetBoneWeights(const BoneInfluence* influences, std::size_t count)
{
    WaitOnRenderThreadUse();
    // The caches are dropped ahead of the checks, so a refused call clears them too, while m_Skin
    // keeps its content.
    ClearSkinCaches();
    // Null or empty input removes the skin; otherwise there must be exactly one influence record
    // per vertex.
    if (influences == nullptr || count == 0)
        m_Skin.clear();
    else if (count != GetVertexCount())
    {
        ErrorStringObject("Mesh.boneWeights is out of bounds. The supplied array needs to be the same size as the "
                          "Mesh.vertices array.",
                          GetInstanceID());
        return false;
    }
    else
    {
        m_Skin.assign(influences, influences + count);
        NotifyObjectUsers(kOnDidModifyMesh);
    }
    // Skin data chooses the streams layout.
    ResizeVertices(GetVertexCount(), GetAvailableChannels());
    return true;
}

void Mesh::SetBindposes(const Matrix4x4f* poses, std::size_t count)
{
    // Zeroing the count makes the range below empty, so null clears the bind poses.
    if (poses == nullptr)
        count = 0;
    m_BindPose.assign(poses, poses + count);
}

void Mesh::SetBounds(const AABB& bounds)
{
    // The box is taken as given and the submeshes' boxes are not touched. It lasts until something
    // recomputes it, such as a SetVertices call that changes the vertex count.
    m_LocalAABB = bounds;
    NotifyObjectUsers(kOnDidModifyMeshBounds);
    NotifyIntermediateRenderersChanged();
}

// ---- Indices and submeshes ----------------------------------------------------------------------------
bool Mesh::SetIndices(const std::uint32_t* indices, std::uint32_t count, std::uint32_t subMesh, int topology)
{
    return SetIndicesImpl(indices, count, subMesh, topology);
}

bool Mesh::SetIndices(const std::uint16_t* indices, std::uint32_t count, std::uint32_t subMesh, int topology)
{
    return SetIndicesImpl(indices, count, subMesh, topology);
}

// Replaces one submesh's indices inside the buffer all submeshes share: check everything, resize
// the submesh's byte range, move the later submeshes' starts, write the indices, then derive the
// vertex range and bounds. Every check comes before the first change, so a false return leaves the
// indices and submeshes as they were.
template <class Index>
bool Mesh::SetIndicesImpl(const Index* indices, std::uint32_t count, std::uint32_t subMesh, int topology)
{
    WaitOnRenderThreadUse();
    // Null is accepted with a count of 0, which empties the submesh.
    if (indices == nullptr && count != 0)
    {
        ErrorStringObject("failed setting triangles. triangles is NULL", GetInstanceID());
        return false;
    }
    if (subMesh >= m_SubMeshes.size())
    {
        ErrorStringObject("Failed setting triangles. Submesh index is out of bounds.", GetInstanceID());
        return false;
    }
    // Only plain triangle lists are held to a multiple; other topologies pass with any count.
    if (topology == kMeshTriangles && count % 3 != 0)
    {
        ErrorStringObject("Failed setting triangles. The number of supplied triangle indices must be a multiple of 3.",
                          GetInstanceID());
        return false;
    }
    const std::uint32_t vertexCount = GetVertexCount();
    for (std::uint32_t i = 0; i < count; ++i)
    {
        if (std::uint32_t(indices[i]) >= vertexCount)
        {
            ErrorStringObject("Failed setting triangles. Some indices are referencing out of bounds vertices.",
                              GetInstanceID());
            return false;
        }
    }

    SubMesh& target = m_SubMeshes[subMesh];
    // A mesh whose indices went to the device after loading has no bytes to edit in place.
    if (std::uint64_t(target.firstByte) + 2ull * target.indexCount > m_IndexBuffer.size())
    {
        ErrorStringObject("Failed setting triangles. The mesh's indices are not readable.", GetInstanceID());
        return false;
    }
    // The change in bytes, signed and 64-bit because the unsigned counts would wrap when
    // shrinking. Going from 6 indices to 9 gives 6 bytes to insert, from 6 to 3 gives -6, so 6
    // bytes to erase.
    const std::int64_t delta = 2 * (std::int64_t(count) - std::int64_t(target.indexCount));
    // Growth goes in at the submesh's old end and shrinking cuts from its start. Which of its own
    // bytes survive does not matter, as all are rewritten below; what counts is that the later
    // submeshes' bytes shift as a block.
    if (delta > 0)
        m_IndexBuffer.insert(m_IndexBuffer.begin() + (target.firstByte + 2 * std::size_t(target.indexCount)),
                             std::size_t(delta), std::uint8_t(0));
    else if (delta < 0)
        m_IndexBuffer.erase(m_IndexBuffer.begin() + target.firstByte,
                            m_IndexBuffer.begin() + (target.firstByte + std::size_t(-delta)));
    target.indexCount = count;
    target.topology = topology;
    // Each later start is the end of the submesh before it, so submeshes must lie back to back in
    // order. If submesh 0 starts at byte 0 and now has 9 indices, submesh 1 starts at byte 18.
    for (std::size_t s = subMesh + 1; s < m_SubMeshes.size(); ++s)
        m_SubMeshes[s].firstByte = m_SubMeshes[s - 1].firstByte + 2 * m_SubMeshes[s - 1].indexCount;

    std::uint8_t* bytes = m_IndexBuffer.data() + target.firstByte;
    // The largest value as a start lets the first index replace it; an empty submesh gets 0
    // instead.
    std::uint32_t smallest = count != 0 ? 0xFFFFFFFFu : 0, largest = 0;
    for (std::uint32_t i = 0; i < count; ++i)
    {
        // Below the vertex count, so the low 16 bits are the index.
        const std::uint16_t index = std::uint16_t(indices[i]);
        std::memcpy(bytes + 2 * i, &index, sizeof(index));
        smallest = std::min<std::uint32_t>(smallest, index);
        largest = std::max<std::uint32_t>(largest, index);
    }
    target.firstVertex = smallest;
    // The range spans from the lowest to the highest index, with unused vertices between them
    // counted: indices 4, 5 and 9 give firstVertex 4 and vertexCount 6.
    target.vertexCount = count != 0 ? largest - smallest + 1 : 0;
    // Only this submesh's box can change here: the mesh's own box is built from all vertices, used
    // or not.
    RecalculateSubMeshBounds(target);
    NotifyObjectUsers(kOnDidModifyMeshBounds);
    NotifyIntermediateRenderersChanged();
    SetChannelsDirty(0, true);
    return true;
}

void Mesh::SetSubMeshCount(std::uint32_t count)
{
    WaitOnRenderThreadUse();
    const std::size_t current = m_SubMeshes.size();
    // With no submeshes left, SetIndices refuses every submesh number until the count is raised
    // again.
    if (count == 0)
    {
        m_IndexBuffer.clear();
        m_SubMeshes.clear();
    }
    else if (count < current)
    {
        // Cuts at the start of the first dropped submesh. The buffer may already be shorter than
        // that when the index bytes are gone, and the minimum keeps resize from growing it with
        // zeros.
        m_IndexBuffer.resize(std::min<std::size_t>(m_SubMeshes[count].firstByte, m_IndexBuffer.size()));
        m_SubMeshes.resize(count);
    }
    else if (count > current)
    {
        // New submeshes are empty and all start at the buffer's end, where SetIndicesImpl can
        // later insert their indices.
        SubMesh added;
        added.firstByte = std::uint32_t(m_IndexBuffer.size());
        m_SubMeshes.resize(count, added);
        RecalculateBounds();
    }
}

// ---- Whole-mesh operations -----------------------------------------------------------------------------
void Mesh::Clear(bool keepVertexLayout)
{
    WaitOnRenderThreadUse();
    // Read before the vertex data is emptied, since afterwards the mesh may no longer know which
    // channels it had to mark dirty.
    const std::uint32_t previousChannels = GetAvailableChannels();
    // One empty submesh stays, so SetIndices on submesh 0 works straight after Clear.
    m_SubMeshes.assign(1, SubMesh());
    m_IndexBuffer.clear();
    if (GetVertexCount() != 0)
    {
        // Keeping the layout leaves zero vertices but the same channels, which a later SetVertices
        // fills with zeros. Otherwise the old data is swapped into a local and released with it.
        if (keepVertexLayout)
            ResizeVertices(0, previousChannels);
        else
        {
            VertexData empty;
            m_VertexData.Swap(empty);
        }
    }
    m_Skin.clear();
    ClearSkinCaches();
    SetChannelsDirty(previousChannels, true);
}

// Boxes just the vertices the submesh's indices name. With no readable positions or indices the
// box becomes AABB::zero.
void Mesh::RecalculateSubMeshBounds(SubMesh& subMesh) const
{
    StrideIterator<Vector3f> positions = MakeStrideIterator<Vector3f>(m_VertexData, kShaderChannelVertex);
    const std::uint32_t vertexCount = GetVertexCount();
    MinMaxAABB box;
    bool any = false;
    if (positions.pointer != nullptr &&
        std::uint64_t(subMesh.firstByte) + 2ull * subMesh.indexCount <= m_IndexBuffer.size())
    {
        for (std::uint32_t i = 0; i < subMesh.indexCount; ++i)
        {
            const std::uint16_t index = ReadIndex(m_IndexBuffer.data() + subMesh.firstByte, i);
            // An index past the end is skipped, not read.
            if (index >= vertexCount)
                continue;
            box.Encapsulate(positions[index]);
            any = true;
        }
    }
    // The flag tells an empty box from a real one: without any point there is no centre or extent
    // to take.
    subMesh.localAABB = any ? AABB(box.GetCenter(), box.GetExtent()) : AABB::zero;
}

void Mesh::RecalculateBounds()
{
    StrideIterator<Vector3f> positions = MakeStrideIterator<Vector3f>(m_VertexData, kShaderChannelVertex);
    const std::uint32_t vertexCount = GetVertexCount();
    // Vertices whose bytes the device buffer took keep the bounds they had.
    if (vertexCount != 0 && positions.pointer == nullptr)
        return;
    MinMaxAABB box;
    for (std::uint32_t v = 0; v < vertexCount; ++v, ++positions)
        box.Encapsulate(*positions);
    // Every vertex counts here, even one no index names, so this box can be larger than the
    // submeshes' boxes together.
    m_LocalAABB = vertexCount != 0 ? AABB(box.GetCenter(), box.GetExtent()) : AABB::zero;
    for (SubMesh& subMesh : m_SubMeshes)
        RecalculateSubMeshBounds(subMesh);
    NotifyObjectUsers(kOnDidModifyMeshBounds);
    NotifyIntermediateRenderersChanged();
}

void Mesh::RecalculateNormals()
{
    if (m_StreamCompression != 0)
        return;
    WaitOnRenderThreadUse();
    const std::uint32_t vertexCount = GetVertexCount();
    // Normals come from the faces' positions: a mesh that stores none has nothing to compute them from.
    if (vertexCount != 0 && m_VertexData.GetDataPtr() != nullptr && m_VertexData.HasChannel(kShaderChannelVertex))
    {
        // Adding the channel may replace the storage, so the iterators for positions and normals
        // are made only after this.
        if (!m_VertexData.HasChannel(kShaderChannelNormal))
            ResizeVertices(vertexCount, GetAvailableChannels() | kNormalBit);
        dynamic_array<std::uint32_t> triangles(kMemGeometryTemp);
        // Strips and quads arrive already split, so the list can be walked in steps of three
        // across all submeshes.
        GetAllTriangles(triangles);
        // Every index is below the vertex count unless the vertices were cut
        // behind the mesh's back; such triangles are left out, not read past the end.
        std::size_t kept = 0;
        // The list is compacted in place. kept never passes t, so no unread entry is overwritten:
        // if the second of three triangles is bad, the third moves from entries 6 to 8 down to 3
        // to 5.
        for (std::size_t t = 0; t + 2 < triangles.size(); t += 3)
        {
            if (triangles[t] >= vertexCount || triangles[t + 1] >= vertexCount || triangles[t + 2] >= vertexCount)
                continue;
            triangles[kept++] = triangles[t];
            triangles[kept++] = triangles[t + 1];
            triangles[kept++] = triangles[t + 2];
        }
        triangles.resize_uninitialized(kept);
        // Line and point submeshes count as triples too; a short last triple is dropped.
        StrideIterator<Vector3f> normals = MakeStrideIterator<Vector3f>(m_VertexData, kShaderChannelNormal);
        CalculateNormals(MakeStrideIterator<Vector3f>(m_VertexData, kShaderChannelVertex), triangles.data(),
                         vertexCount, std::uint32_t(triangles.size() / 3), normals);
    }
    SetChannelsDirty(kNormalBit, false);
}

void Mesh::CopyTransformed(const Mesh& source, const Matrix4x4f& matrix)
{
    WaitOnRenderThreadUse();
    const VertexData& from = source.GetVertexData();
    const std::uint32_t vertexCount = from.GetVertexCount();
    const std::uint32_t channels = from.GetChannelMask();
    ResizeVertices(vertexCount, channels);
    // uv, uv2 and colours as they are; positions, normals and tangents are then
    // transformed in place where they are floats.
    if (from.GetDataPtr() != nullptr && m_VertexData.GetDataPtr() != nullptr)
        CopyChannels(vertexCount, channels, from, m_VertexData);

    // Channels in another format stay as copied, because reading them through float iterators
    // would misinterpret their bytes.
    auto isFloat = [&](int channel) {
        return m_VertexData.GetChannelDataPtr(channel) != nullptr &&
               m_VertexData.GetChannel(channel).format == kChannelFormatFloat;
    };
    if (isFloat(kShaderChannelVertex))
    {
        std::uint8_t* positions = m_VertexData.GetChannelDataPtr(kShaderChannelVertex);
        const std::size_t stride = std::size_t(m_VertexData.GetChannelStride(kShaderChannelVertex));
        // Source and destination are the same bytes with the same stride, so the points are
        // transformed where they lie.
        TransformPoints3x4Strided(matrix, positions, stride, positions, stride, vertexCount);
    }
    const Matrix3f normalMatrix = CopyNormalMatrix(matrix);
    if (isFloat(kShaderChannelNormal))
    {
        StrideIterator<Vector3f> n = MakeStrideIterator<Vector3f>(m_VertexData, kShaderChannelNormal);
        for (std::uint32_t v = 0; v < vertexCount; ++v, ++n)
            *n = TransformNormal(normalMatrix, *n);
    }
    if (isFloat(kShaderChannelTangent))
    {
        StrideIterator<Vector4f> t = MakeStrideIterator<Vector4f>(m_VertexData, kShaderChannelTangent);
        for (std::uint32_t v = 0; v < vertexCount; ++v, ++t)
        {
            // w is not part of the direction, so it is carried over unchanged.
            const Vector3f xyz = TransformNormal(normalMatrix, Vector3f(t->x, t->y, t->z));
            *t = Vector4f(xyz, t->w);
        }
    }

    // The vertices keep the source's count and order, so its indices, submesh ranges and skin fit
    // without renumbering.
    m_IndexBuffer = source.GetIndexBuffer();
    m_SubMeshes = source.GetSubMeshes();
    m_Skin = source.GetSkin();
    m_LocalAABB = source.GetLocalAABB();
    SetChannelsDirty(channels, true);
    ClearSkinCaches();
}
