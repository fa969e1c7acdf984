// Seeds of the mesh loader fuzzer, made by the mesh writer: a mode byte
// (bit 0 half vertices on the device, bit 1 not readable), then a stored
// mesh: two submeshes in floats, a skinned split, half and byte-normal
// layouts, strips and quads, an empty mesh, and meshes stored compressed;
// with mode bit 2, a rotation-curve form.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Fuzz/Filters/MeshLoaderSupport.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Fuzz/FuzzSeedFile.h"

namespace
{
struct Seed
{
    unsigned char mode;
    std::uint32_t vertexCount;
    std::uint32_t channels;
    int layout;
    bool skinned;
    int topology;
    std::vector<std::vector<std::uint16_t>> subMeshes;
    int compression = 0; // stored quantised at this level
};

void Build(Mesh& mesh, const Seed& seed)
{
    if (seed.skinned)
        mesh.GetSkin().resize(seed.vertexCount);
    mesh.SetStreamCompression(seed.layout);
    mesh.ResizeVertices(seed.vertexCount, seed.channels, seed.skinned ? kStreamsLayoutSkinned : kStreamsLayoutSingle,
                        GetChannelsLayout(seed.layout));
    VertexData& data = mesh.GetVertexData();
    for (std::uint32_t i = 0; i < data.GetDataSize(); ++i)
        data.GetDataPtr()[i] = std::uint8_t(i * 29 + 3);
    mesh.GetSubMeshes().clear();
    for (const std::vector<std::uint16_t>& indices : seed.subMeshes)
    {
        SubMesh subMesh;
        subMesh.firstByte = std::uint32_t(mesh.GetIndexBuffer().size());
        subMesh.indexCount = std::uint32_t(indices.size());
        subMesh.topology = seed.topology;
        mesh.GetIndexBuffer().resize(subMesh.firstByte + 2 * indices.size());
        if (!indices.empty())
            std::memcpy(mesh.GetIndexBuffer().data() + subMesh.firstByte, indices.data(), 2 * indices.size());
        mesh.GetSubMeshes().push_back(subMesh);
    }
    mesh.GetBindPoses().resize(seed.skinned ? 2 : 0);
    mesh.SetMeshCompression(seed.compression);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 1;
    SetConsoleStream(std::fopen("/dev/null", "w"));
    StartMeshObjectModel();
    const Seed seeds[] = {
        {0, 6, 0x0F, 0, false, 0, {{0, 1, 2}, {3, 4, 5, 3, 5, 4}}},
        {2, 5, 0x2F, 0, true, 0, {{0, 1, 2, 2, 3, 4}}},
        {1, 4, 0x3F, 1, false, 1, {{0, 1, 2, 3}}},
        {3, 4, 0x23, 2, false, 2, {{0, 1, 2, 3}}},
        {0, 0, 0x01, 0, false, 0, {{}}},
        {2, 5, 0x3F, 0, true, 0, {{0, 1, 2, 2, 3, 4}}, 1},
        {0, 6, 0x1B, 0, false, 1, {{0, 1, 2, 3}, {3, 4, 5}}, 3},
    };
    int index = 0;
    for (const Seed& seed : seeds)
    {
        Mesh& mesh = NewMesh();
        Build(mesh, seed);
        ByteVector bytes;
        WriteObjectToVector(mesh, bytes);
        DestroyEngineObject(&mesh);
        const std::string path = std::string(argv[1]) + "/seed-" + std::to_string(index++);
        if (!WriteSeedFile(path, {std::uint8_t(seed.mode)}, bytes.data(), bytes.size()))
            return 1;
    }

    // A rotation curve with separate out-slopes, for the mode that reads the bytes as its compressed form.
    RotationCurveForm::KeptRotationCurve curve;
    KeyframeT<Quaternionf> key;
    for (int i = 0; i < 3; ++i)
    {
        key.time = 0.5f * float(i);
        key.value = Quaternionf(0.6f, 0.0f, 0.0f, i == 1 ? -0.8f : 0.8f);
        key.inSlope = Quaternionf(0.1f * float(i), -1.0f, 0.5f, 0.0f);
        key.outSlope = Quaternionf(0.0f, 1.0f, 0.25f * float(i), -0.5f);
        curve.keys.push_back(key);
    }
    CompressedAnimationCurve compressed;
    compressed.CompressQuatCurve(curve);
    const std::vector<std::uint8_t> form = RotationCurveForm::Write(compressed);
    const std::uint8_t curveMode = 4;
    if (!WriteSeedFile(std::string(argv[1]) + "/seed-rotation-curve", {curveMode}, form.data(), form.size()))
        return 1;
    return 0;
}
