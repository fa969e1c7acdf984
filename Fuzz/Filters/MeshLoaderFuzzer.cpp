// Stored meshes come from data files: whatever the bytes, reading them as a
// mesh (decoding its compressed form when it has a compression level) and finishing its load (the checks, the layout for the device, the
// upload into a vertex buffer that copies every byte it is handed, and
// requests for every channel), then reading its triangles, stripifying them
// and recalculating its normals and bounds, must end in a message, never a
// crash or a read past the mesh's data. With mode bit 4 the bytes are a
// rotation-curve form instead, decompressed into a curve.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "Fuzz/Filters/MeshLoaderSupport.h"
#include "Runtime/Geometry/Destripify.h"
#include "Runtime/Geometry/Stripify.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
volatile std::uint32_t gSink;

// Keeps a copy of the vertices (so every described stream byte is read) and sums the indices.
class CopyingVBO : public BufferedVBO
{
public:
    void UpdateVertexData(const VertexBufferData& buffer) override { BufferVertexData(buffer); }
    void UpdateIndexData(const IndexBufferData& buffer) override
    {
        std::uint32_t sum = 0;
        for (int i = 0; i < buffer.count; ++i)
            sum += buffer.indices[i];
        gSink = sum;
    }
    void DrawVBO(const ChannelAssigns&, std::uint32_t, std::uint32_t, GfxPrimitiveType, std::uint32_t,
                 std::uint32_t) override {}
    void DrawCustomIndexed(const ChannelAssigns&, const std::uint16_t*, std::uint32_t, GfxPrimitiveType,
                           std::uint32_t, std::uint32_t, std::uint32_t) override {}
    bool IsVertexBufferLost() const override { return false; }
};

class CopyingDevice : public NullGfxDevice
{
public:
    VBO* CreateVBO() override
    {
        VBO* vbo = new CopyingVBO();
        LinkVBO(*vbo);
        return vbo;
    }
};

CopyingDevice* gDevice;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetConsoleStream(std::fopen("/dev/null", "w"));
    SetLogMainThreadToCurrent();
    StartMeshObjectModel();
    gDevice = new CopyingDevice();
    SetGfxDevice(gDevice);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The first byte chooses the load: readable or not, and the device's half support.
    const std::uint8_t mode = size > 0 ? data[0] : 0;
    if (mode & 4)
    {
        const CompressedAnimationCurve form = RotationCurveForm::Read(data + 1, size - 1);
        RotationCurveForm::KeptRotationCurve curve;
        form.DecompressQuatCurve(curve);
        for (const KeyframeT<Quaternionf>& key : curve.keys)
        {
            std::uint32_t bits;
            std::memcpy(&bits, &key.value.w, sizeof(bits));
            gSink = bits;
        }
        return 0;
    }
    ByteVector bytes;
    if (size > 1)
        bytes.assign(data + 1, data + size);
    GetDeviceCapabilities().hasHalfFloatVertices = (mode & 1) != 0;
    Mesh& mesh = NewMesh();
    // An empty vector has no storage for the block reader to start from.
    if (!bytes.empty())
        ReadObjectFromVector(mesh, bytes);
    if (mode & 2)
        mesh.SetIsReadable(false);
    mesh.FinishLoad(0);
    mesh.GetSharedVBO(kShaderChannelsAll);
    for (int s = 0; s < mesh.GetSubMeshCount(); ++s)
        if (const std::uint16_t* indices = mesh.GetSubMeshBuffer16(s))
            gSink = mesh.GetSubMeshes()[s].indexCount > 0 ? indices[mesh.GetSubMeshes()[s].indexCount - 1] : 0;
    gSink = std::uint32_t(mesh.GetPrimitiveCount());

    dynamic_array<std::uint32_t> triangles(kMemGeometryTemp);
    dynamic_array<std::uint32_t> strip(kMemGeometryTemp);
    for (int s = 0; s < mesh.GetSubMeshCount(); ++s)
    {
        mesh.GetTriangles(triangles, std::uint32_t(s));
        if (Stripify(triangles.data(), triangles.size(), strip))
            gSink = std::uint32_t(CountTrianglesInStrip32(strip.data(), strip.size()));
    }
    mesh.RecalculateNormals();
    mesh.RecalculateBounds();
    std::uint32_t extentBits;
    std::memcpy(&extentBits, &mesh.GetLocalAABB().m_Extent.x, sizeof(extentBits));
    gSink = extentBits;
    DestroyEngineObject(&mesh);
    return 0;
}
