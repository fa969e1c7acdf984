/*
 * Lets mesh tests observe what a mesh sends to the graphics device without drawing anything. The
 * fixture installs its device after the base setup, a mesh asks that device for a buffer, and the
 * buffer counts each vertex and index upload and records what arrived. Tests build a mesh, fill
 * it, trigger a load or a buffer request, then read the counters through the mesh's own buffer.
 * Flags on the device shape the buffers it makes afterwards, so they have to be set before the
 * mesh gets its buffer.
 */
#pragma once
// Mesh test support: a vertex buffer that counts what it is handed (and keeps
// its own copy of the vertices, as a device whose GL buffer holds them), a
// device that makes such buffers, and the filters fixture with that device
// installed and helpers that build meshes.

#include <cstring>
#include <vector>

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Tests/Runtime/Filters/FiltersTestEnvironment.h"

class CountingVBO : public BufferedVBO
{
public:
    void UpdateVertexData(const VertexBufferData& buffer) override
    {
        ++vertexUploads;
        // This copies the description, including its buffer pointer, not the bytes behind it. The
        // call below hands the same description to the base class.
        lastVertices = buffer;
        BufferVertexData(buffer);
    }
    void UpdateIndexData(const IndexBufferData& buffer) override
    {
        ++indexUploads;
        indices.assign(buffer.indices, buffer.indices + buffer.count);
    }
    void DrawVBO(const ChannelAssigns&, std::uint32_t, std::uint32_t, GfxPrimitiveType, std::uint32_t,
                 std::uint32_t) override {}
    void DrawCustomIndexed(const ChannelAssigns&, const std::uint16_t*, std::uint32_t, GfxPrimitiveType,
                           std::uint32_t, std::uint32_t, std::uint32_t) override {}
    bool IsVertexBufferLost() const override { return lost; }
    bool IsUsingSourceVertices() const override { return usesSourceVertices; }
    bool IsUsingSourceIndices() const override { return usesSourceIndices; }

    int vertexUploads = 0;
    int indexUploads = 0;
    VertexBufferData lastVertices{};
    std::vector<std::uint16_t> indices;
    bool lost = false;
    bool usesSourceVertices = false;
    bool usesSourceIndices = false;
};

class CountingDevice : public NullGfxDevice
{
public:
    VBO* CreateVBO() override
    {
        CountingVBO* vbo = new CountingVBO();
        // Read once at creation: changing the device's flag later leaves existing buffers as they
        // are.
        vbo->usesSourceVertices = sourceVertices;
        LinkVBO(*vbo);
        ++created;
        return vbo;
    }
    void DeleteVBO(VBO* vbo) override
    {
        ++deleted;
        UnlinkAndDeleteVBO(vbo);
    }
    int created = 0;
    int deleted = 0;
    bool sourceVertices = false;
};

class MeshFixture : public FiltersFixture
{
protected:
    void SetUp() override
    {
        FiltersFixture::SetUp();
        SetGfxDevice(&device);
    }
    void TearDown() override
    {
        // The base teardown runs with the device still installed. The pointer is cleared
        // afterwards because the device is a member and dies with the fixture.
        FiltersFixture::TearDown();
        SetGfxDevice(nullptr);
    }

    Mesh& MakeMesh(const char* name = "M")
    {
        Mesh& mesh = *static_cast<Mesh*>(CreateObjectFromClassID(Mesh::kClassID, 0, kMemBaseObject, kCreateAndRegister));
        mesh.Reset();
        mesh.SetName(name);
        return mesh;
    }

    // count vertices with the channels of mask (positions (v, 2v, 3v), other channels a byte pattern)
    // and one submesh per index list, back to back.
    static void Fill(Mesh& mesh, std::uint32_t count, std::uint32_t mask,
                     const std::vector<std::vector<std::uint16_t>>& subMeshes, int topology = kMeshTriangles)
    {
        mesh.ResizeVertices(count, mask);
        VertexData& data = mesh.GetVertexData();
        // Byte i becomes (i * 13 + 1) mod 256, so bytes 0, 1 and 20 hold 1, 14 and 5. This covers
        // the whole block and therefore has to come before the positions are written.
        for (std::uint32_t i = 0; i < data.GetDataSize(); ++i)
            data.GetDataPtr()[i] = std::uint8_t(i * 13 + 1);
        // Without a position channel the iterator's pointer is null and the loop below does
        // nothing.
        auto positions = MakeStrideIterator<Vector3f>(data, kShaderChannelVertex);
        for (std::uint32_t v = 0; positions.pointer != nullptr && v < count; ++v)
            positions[v] = Vector3f(float(v), 2.0f * float(v), 3.0f * float(v));
        mesh.GetSubMeshes().clear();
        mesh.GetIndexBuffer().clear();
        for (const std::vector<std::uint16_t>& indices : subMeshes)
        {
            SubMesh subMesh;
            // Offsets are in bytes, not indices: lists of 3 and 6 indices start at bytes 0 and 6,
            // and the buffer ends up 18 bytes long.
            subMesh.firstByte = std::uint32_t(mesh.GetIndexBuffer().size());
            subMesh.indexCount = std::uint32_t(indices.size());
            subMesh.topology = topology;
            mesh.GetIndexBuffer().resize(subMesh.firstByte + 2 * indices.size());
            // An empty vector may return a null data pointer, which memcpy must not be given even
            // for zero bytes.
            if (!indices.empty())
                std::memcpy(mesh.GetIndexBuffer().data() + subMesh.firstByte, indices.data(), 2 * indices.size());
            mesh.GetSubMeshes().push_back(subMesh);
        }
    }

    // The cast holds for buffers made by CountingDevice; a mesh without a buffer gives null.
    static CountingVBO* VBOOf(Mesh& mesh) { return static_cast<CountingVBO*>(mesh.GetVBO()); }

    CountingDevice device;
};
