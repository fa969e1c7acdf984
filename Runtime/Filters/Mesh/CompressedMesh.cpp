// The mesh compressor (run when a mesh with a compression level is written)
// and decompressor (run when one is read). The decompressor checks the whole
// stored form before it writes anything: the file is not trusted.
#include "Runtime/Filters/Mesh/CompressedMesh.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/PackedBitVector.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
struct LevelBits
{
    int positions;
    int uvs;
    int directions;
};

// Higher levels store fewer bits: a position takes 3 x 20 = 60 bits at level 1 and 3 x 10 = 30 at
// level 3, against 96 as floats. A level outside 1 to 3 gets 0 bits throughout.
LevelBits BitsOfLevel(int level)
{
    switch (level)
    {
    case 1: return {20, 16, 8};
    case 2: return {16, 10, 8};
    case 3: return {10, 8, 6};
    default: return {0, 0, 0};
    }
}

// Below 65536, so a 16-bit index can reach each vertex of a mesh that passes the check.
const int kMaxCompressedVertices = 65000;
// A vector of 0 bits needs no bytes; more items than this in one is taken as damage.
const std::uint32_t kMaxItemsWithoutBits = 1u << 20;

std::uint32_t Bit(int channel) { return 1u << channel; }

// A direction from its stored x and y and the sign of its z.
Vector3f DecodeDirection(float x, float y, bool positiveZ)
{
    float z;
    // For a unit vector t is z squared: x 0.6 and y 0 give z 0.8. Quantised x and y can come out
    // slightly too long, which makes t negative; z is then 0 and x and y are scaled back to length
    // 1. In that case the length is above 1, so the divisions cannot be by zero.
    const float t = 1.0f - x * x - y * y;
    if (t >= 0.0f)
        z = std::sqrt(t);
    else
    {
        z = 0.0f;
        const float length = std::sqrt(x * x + y * y);
        x /= length;
        y /= length;
    }
    return Vector3f(x, y, positiveZ ? z : -z);
}

template <class Vector>
bool CountIs(const Vector& vector, std::uint64_t expected)
{
    return vector.m_NumItems == expected;
}

// Walks the stored weights vertex by vertex; false when the walk needs more
// bone indices than are stored or more vertices than the mesh has.
bool SkinWalkFits(const std::vector<std::uint32_t>& weights, std::uint32_t boneIndexCount, std::uint32_t vertexCount)
{
    // Has to follow the same steps as the skin loop in Decompress, which relies on this check for
    // its array accesses. Weights 31, 10, 10, 5 stand for two vertices: the first ends at once
    // with one bone, the second ends after three weights with sum 25 and so needs a fourth bone, 5
    // indices in all.
    std::uint32_t bones = 0, vertex = 0, inVertex = 0, sum = 0;
    for (std::uint32_t q : weights)
    {
        if (vertex >= vertexCount)
            return false;
        ++bones;
        ++inVertex;
        sum += q;
        if (sum >= 31 || inVertex == 3)
        {
            if (sum < 31)
                ++bones;
            ++vertex;
            inVertex = 0;
            sum = 0;
        }
    }
    return bones <= boneIndexCount;
}
} // namespace

// ---- Compress -----------------------------------------------------------------------------------
void CompressedMesh::Compress(const Mesh& mesh, int level)
{
    *this = CompressedMesh();
    const LevelBits bits = BitsOfLevel(level);
    // The channels are read as floats, whatever the mesh holds.
    const VertexData& source = mesh.GetVertexData();
    // Declared out here because data may point at it for the rest of the method.
    VertexData floats;
    const VertexData* data = &source;
    const ChannelsLayout& floatLayout = GetChannelsLayout(kChannelsLayoutFloat);
    if (!source.ConformsToChannelsLayout(floatLayout))
    {
        floats.Resize(source.GetVertexCount(), source.GetChannelMask(), kStreamsLayoutSingle, floatLayout);
        CopyChannels(source.GetVertexCount(), source.GetChannelMask(), source, floats);
        data = &floats;
    }
    const std::uint32_t count = data->GetVertexCount();
    const int vertices = int(count);
    auto stride = [&](int channel) { return data->GetChannelStride(channel); };
    auto pointer = [&](int channel) { return reinterpret_cast<const float*>(data->GetChannelDataPtr(channel)); };
    const bool hasVertices = data->HasChannel(kShaderChannelVertex) && pointer(kShaderChannelVertex) != nullptr;

    if (hasVertices)
        PackedBitVector::PackFloats(m_Vertices, pointer(kShaderChannelVertex), 3, stride(kShaderChannelVertex),
                                    vertices, bits.positions, false);

    const Mesh::IndexBuffer& indexBuffer = mesh.GetIndexBuffer();
    std::vector<std::uint16_t> indices(indexBuffer.size() / 2);
    // memcpy must not get a null pointer even for 0 bytes, and an empty vector may return one.
    if (!indices.empty())
        std::memcpy(indices.data(), indexBuffer.data(), indices.size() * 2);
    PackedBitVector::PackInts16(m_Triangles, indices.data(), indices.size());

    const bool hasUV = data->HasChannel(kShaderChannelTexCoord0);
    const bool hasUV2 = data->HasChannel(kShaderChannelTexCoord1);
    if (hasUV && hasUV2)
    {
        // Both sets go into one vector, first UV0 of every vertex, then UV1: with 100 vertices UV1
        // starts at float 200 of 400. Decompress recognises the second set by the count of four
        // floats a vertex.
        std::vector<float> both(std::size_t(count) * 4);
        auto uv = MakeStrideIterator<Vector2f>(*data, kShaderChannelTexCoord0);
        auto uv2 = MakeStrideIterator<Vector2f>(*data, kShaderChannelTexCoord1);
        for (std::uint32_t v = 0; v < count; ++v)
        {
            both[2 * v] = uv[v].x;
            both[2 * v + 1] = uv[v].y;
            both[2 * (count + v)] = uv2[v].x;
            both[2 * (count + v) + 1] = uv2[v].y;
        }
        PackedBitVector::PackFloats(m_UV, both.data(), 2, 8, vertices * 2, bits.uvs, true);
    }
    else if (hasUV)
        PackedBitVector::PackFloats(m_UV, pointer(kShaderChannelTexCoord0), 2, stride(kShaderChannelTexCoord0),
                                    vertices, bits.uvs, true);
    else if (hasUV2)
        ErrorString("Mesh compression doesn't work on Meshes wich only have a UV1 channel but no UV0 channel. UVs "
                    "will be dropped.");

    std::vector<std::uint32_t> signs;
    if (data->HasChannel(kShaderChannelNormal))
    {
        // Takes x and y and steps over z by the stride; DecodeDirection rebuilds z from them and
        // the sign stored next.
        PackedBitVector::PackFloats(m_Normals, pointer(kShaderChannelNormal), 2, stride(kShaderChannelNormal),
                                    vertices, bits.directions, false);
        auto normals = MakeStrideIterator<Vector3f>(*data, kShaderChannelNormal);
        signs.resize(count);
        for (std::uint32_t v = 0; v < count; ++v)
            signs[v] = normals[v].z > 0.0f ? 1 : 0;
        PackedBitVector::PackInts(m_NormalSigns, signs.data(), signs.size());
    }
    if (data->HasChannel(kShaderChannelTangent))
    {
        PackedBitVector::PackFloats(m_Tangents, pointer(kShaderChannelTangent), 2, stride(kShaderChannelTangent),
                                    vertices, bits.directions, false);
        auto tangents = MakeStrideIterator<Vector4f>(*data, kShaderChannelTangent);
        signs.resize(std::size_t(count) * 2);
        for (std::uint32_t v = 0; v < count; ++v)
        {
            // Two signs a vertex, z then w. Of w nothing but the sign survives, so it comes back
            // as 1 or -1.
            signs[2 * v] = tangents[v].z > 0.0f ? 1 : 0;
            signs[2 * v + 1] = tangents[v].w > 0.0f ? 1 : 0;
        }
        PackedBitVector::PackInts(m_TangentSigns, signs.data(), signs.size());
    }
    if (data->HasChannel(kShaderChannelColor))
    {
        auto colors = MakeStrideIterator<ColorRGBA8>(*data, kShaderChannelColor);
        std::vector<std::uint32_t> values(count);
        for (std::uint32_t v = 0; v < count; ++v)
            values[v] = colors[v].GetUInt32();
        PackedBitVector::PackInts(m_Colors, values.data(), values.size());
    }

    const Mesh::BoneInfluences& skin = mesh.GetSkin();
    if (!skin.empty())
    {
        std::vector<std::uint32_t> weights, bones;
        for (const BoneInfluence& influence : skin)
        {
            // The highest slot with a nonzero weight, or 0. A zero weight in a lower slot is still
            // stored, which keeps the slot order.
            int last = 0;
            for (int j = 3; j >= 1 && last == 0; --j)
                if (influence.weight[j] != 0.0f)
                    last = j;
            std::uint32_t sum = 0;
            int appended = 0;
            for (int j = 0; j < 3; ++j)
            {
                // Weights become whole 31sts, cut down. 0.4, 0.3, 0.2 and 0.1 store 12, 9 and 6,
                // and the fourth is left to be implied as 31 - 27 = 4.
                const std::uint32_t q = std::uint32_t(influence.weight[j] * 31.0f);
                weights.push_back(q);
                bones.push_back(std::uint32_t(influence.boneIndex[j]));
                sum += q;
                ++appended;
                // Stops where the reader does: it ends a vertex at sum 31 or after three weights,
                // and a further weight would be read as the next vertex's.
                if (j == last || sum >= 31)
                    break;
            }
            // No separator is stored, so a vertex has to end by the reader's rule. After three
            // weights a bone index is added for the implied fourth. With one or two, the rest lost
            // by truncation goes to the last weight: 0.75 and 0.25 give 23 and 7, and the 7
            // becomes 8 to reach 31.
            if (appended == 3 && sum < 31)
                bones.push_back(std::uint32_t(influence.boneIndex[3]));
            else if (appended <= 2 && sum < 31)
                weights.back() += 31 - sum;
        }
        PackedBitVector::PackInts(m_Weights, weights.data(), weights.size());
        PackedBitVector::PackInts(m_BoneIndices, bones.data(), bones.size());
    }
}

// ---- Decompress ---------------------------------------------------------------------------------
bool CompressedMesh::Decompress(Mesh& mesh) const
{
    // Emptied before the checks, so a refused form leaves the mesh without vertices, indices and
    // skin instead of with its earlier ones.
    mesh.GetIndexBuffer().clear();
    mesh.GetSkin().clear();
    mesh.ResizeVertices(0, 0);

    const PackedBitVectorFloat* floats[] = {&m_Vertices, &m_UV, &m_BindPoses, &m_Normals, &m_Tangents};
    const PackedBitVectorInt* ints[] = {&m_Weights, &m_NormalSigns, &m_TangentSigns, &m_BoneIndices, &m_Triangles,
                                        &m_Colors};
    // Has to pass before the item counts are used as sizes below. The cap on vectors of 0 bits
    // matters because their count is not backed by stored bytes and could otherwise ask for a huge
    // allocation.
    auto sound = [](const auto& vector) {
        return PackedBitVector::IsSound(vector) &&
               (vector.m_BitSize != 0 || vector.m_NumItems <= kMaxItemsWithoutBits);
    };
    for (const PackedBitVectorFloat* vector : floats)
        if (!sound(*vector))
            return false;
    for (const PackedBitVectorInt* vector : ints)
        if (!sound(*vector))
            return false;

    const std::uint32_t n = m_Vertices.m_NumItems / 3;
    const std::uint64_t n64 = n;
    if (m_Vertices.m_NumItems % 3 != 0 || n > std::uint32_t(kMaxCompressedVertices))
        return false;
    // n > 0 is needed because without vertices an absent UV vector would match as 4 * 0 items.
    const bool hasUV2 = n > 0 && CountIs(m_UV, 4 * n64);
    // Each vertex attribute is either absent or has the exact count for n. The unpacking below
    // writes whole vectors into arrays sized from n, so a longer one would overrun them, and a
    // short sign vector would leave directions without a sign of their own.
    const bool perVertexCountsFit =
        (m_UV.m_NumItems == 0 || CountIs(m_UV, 2 * n64) || hasUV2) &&
        (m_Normals.m_NumItems == 0 || (CountIs(m_Normals, 2 * n64) && CountIs(m_NormalSigns, n64))) &&
        (m_Tangents.m_NumItems == 0 || (CountIs(m_Tangents, 2 * n64) && CountIs(m_TangentSigns, 2 * n64))) &&
        (m_Colors.m_NumItems == 0 || CountIs(m_Colors, n64)) && m_BindPoses.m_NumItems % 16 == 0;
    if (!perVertexCountsFit)
        return false;

    std::vector<std::uint16_t> indices(m_Triangles.m_NumItems);
    // Wider values would not fit the 16-bit indices they are unpacked into.
    if (m_Triangles.m_BitSize > 16)
        return false;
    PackedBitVector::UnpackInts16(m_Triangles, indices.data());
    for (std::uint16_t index : indices)
        if (index >= n)
            return false;

    std::vector<std::uint32_t> weights, bones;
    if (m_Weights.m_NumItems != 0)
    {
        weights.resize(m_Weights.m_NumItems);
        bones.resize(m_BoneIndices.m_NumItems);
        PackedBitVector::UnpackInts(m_Weights, weights.data());
        PackedBitVector::UnpackInts(m_BoneIndices, bones.data());
        // The last check: nothing after it returns false, so the decoded data is written whole or
        // not at all.
        if (!SkinWalkFits(weights, m_BoneIndices.m_NumItems, n))
            return false;
    }

    // Everything holds together: write.
    Mesh::IndexBuffer& indexBuffer = mesh.GetIndexBuffer();
    indexBuffer.resize(indices.size() * 2);
    if (!indices.empty())
        std::memcpy(indexBuffer.data(), indices.data(), indexBuffer.size());

    // The mask has to be complete before ResizeVertices, which lays out the vertex data from it.
    std::uint32_t mask = 0;
    if (m_Vertices.m_NumItems != 0)
        mask |= Bit(kShaderChannelVertex);
    if (m_Normals.m_NumItems != 0)
        mask |= Bit(kShaderChannelNormal);
    if (m_UV.m_NumItems != 0)
        mask |= Bit(kShaderChannelTexCoord0);
    if (hasUV2)
        mask |= Bit(kShaderChannelTexCoord1);
    if (m_Colors.m_NumItems != 0)
        mask |= Bit(kShaderChannelColor);
    if (m_Tangents.m_NumItems != 0)
        mask |= Bit(kShaderChannelTangent);
    if (!weights.empty())
        mesh.GetSkin().assign(n, BoneInfluence()); // before the layout: a skinned mesh has its own streams
    // The decoded values are floats: the float layout, whatever the stream compression.
    mesh.ResizeVertices(n, mask, mesh.GetStreamsLayout(), GetChannelsLayout(kChannelsLayoutFloat));
    VertexData& data = mesh.GetVertexData();
    auto out = [&](int channel) { return reinterpret_cast<float*>(data.GetChannelDataPtr(channel)); };
    auto stride = [&](int channel) { return data.GetChannelStride(channel); };
    const int vertices = int(n);

    if (mask & Bit(kShaderChannelVertex))
        PackedBitVector::UnpackFloats(m_Vertices, out(kShaderChannelVertex), 3, stride(kShaderChannelVertex), 0,
                                      vertices);
    // The count stops the first set after n pairs when the vector also holds a second one, which
    // starts at float 2 * n.
    if (mask & Bit(kShaderChannelTexCoord0))
        PackedBitVector::UnpackFloats(m_UV, out(kShaderChannelTexCoord0), 2, stride(kShaderChannelTexCoord0), 0,
                                      vertices);
    if (hasUV2)
        PackedBitVector::UnpackFloats(m_UV, out(kShaderChannelTexCoord1), 2, stride(kShaderChannelTexCoord1),
                                      2 * vertices, vertices);

    // Compress packs no bind poses, so its own output leaves the mesh's poses untouched here. The
    // remainder check above guarantees whole matrices of 16 floats, so a count other than 0 means
    // that poses[0] exists.
    if (m_BindPoses.m_NumItems != 0)
    {
        Mesh::BindPoses& poses = mesh.GetBindPoses();
        poses.resize(m_BindPoses.m_NumItems / 16);
        PackedBitVector::UnpackFloats(m_BindPoses, poses[0].m_Data, 16, sizeof(Matrix4x4f));
    }

    std::vector<float> xy(std::size_t(n) * 2);
    std::vector<std::uint32_t> signs;
    if (mask & Bit(kShaderChannelNormal))
    {
        PackedBitVector::UnpackFloats(m_Normals, xy.data(), 2, 8);
        signs.resize(n);
        PackedBitVector::UnpackInts(m_NormalSigns, signs.data());
        auto normals = MakeStrideIterator<Vector3f>(data, kShaderChannelNormal);
        for (std::uint32_t v = 0; v < n; ++v)
            normals[v] = DecodeDirection(xy[2 * v], xy[2 * v + 1], signs[v] != 0);
    }
    if (mask & Bit(kShaderChannelTangent))
    {
        PackedBitVector::UnpackFloats(m_Tangents, xy.data(), 2, 8);
        // Interleaved as Compress wrote them: entry 2 * v is the sign of z, 2 * v + 1 that of w.
        signs.resize(std::size_t(n) * 2);
        PackedBitVector::UnpackInts(m_TangentSigns, signs.data());
        auto tangents = MakeStrideIterator<Vector4f>(data, kShaderChannelTangent);
        for (std::uint32_t v = 0; v < n; ++v)
        {
            const Vector3f d = DecodeDirection(xy[2 * v], xy[2 * v + 1], signs[2 * v] != 0);
            tangents[v] = Vector4f(d.x, d.y, d.z, signs[2 * v + 1] != 0 ? 1.0f : -1.0f);
        }
    }
    if (mask & Bit(kShaderChannelColor))
    {
        std::vector<std::uint32_t> values(n);
        PackedBitVector::UnpackInts(m_Colors, values.data());
        auto colors = MakeStrideIterator<ColorRGBA8>(data, kShaderChannelColor);
        for (std::uint32_t v = 0; v < n; ++v)
            colors[v] = ColorRGBA8(values[v]);
    }

    if (!weights.empty())
    {
        Mesh::BoneInfluences& skin = mesh.GetSkin();
        // Runs over the stored bone indices, while vertex moves on when the sum reaches 31 or
        // three weights are read. SkinWalkFits has made the same walk, so neither runs past its
        // array. Slots not written keep the zeros from assign.
        std::size_t bone = 0;
        std::uint32_t vertex = 0, sum = 0;
        int j = 0;
        for (std::uint32_t q : weights)
        {
            BoneInfluence& influence = skin[vertex];
            influence.weight[j] = float(double(q) / 31.0);
            influence.boneIndex[j] = std::int32_t(bones[bone++]);
            ++j;
            sum += q;
            if (sum >= 31 || j == 3)
            {
                if (sum < 31)
                {
                    // The fourth weight is what is missing from 31: after 12, 9 and 6 it is 4 /
                    // 31, about 0.129.
                    influence.weight[3] = float(double(31 - sum) / 31.0);
                    influence.boneIndex[3] = std::int32_t(bones[bone++]);
                }
                ++vertex;
                j = 0;
                sum = 0;
            }
        }
    }
    return true;
}
