#pragma once
// What mesh collision data needs of the physics kit: its cooking of convex
// and triangle mesh descriptions into a memory stream, and the creation and
// release of kit meshes from such streams. The kit installs itself at physics
// start-up; with none installed (the player without physics) nothing is cooked.

#include <cstdint>
#include <vector>

class KitMesh; // opaque: the kit's convex or triangle mesh

// An in-memory byte stream the kit cooks into and loads meshes back from.
// Over a caller's buffer it reads and writes that memory without owning it;
// without one it owns a buffer that grows as it is written. Reads past the
// capacity copy nothing (typed reads give 0) and keep the read position.
class MemoryStream
{
public:
    explicit MemoryStream(std::uint8_t* buffer = nullptr, std::uint32_t size = 0);
    virtual ~MemoryStream();
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;

    virtual std::uint8_t readByte();
    virtual std::uint16_t readWord();
    virtual std::uint32_t readDword();
    virtual float readFloat();
    virtual double readDouble();
    virtual void readBuffer(void* dest, std::uint32_t size);
    virtual MemoryStream& storeByte(std::uint8_t value);
    virtual MemoryStream& storeWord(std::uint16_t value);
    virtual MemoryStream& storeDword(std::uint32_t value);
    virtual MemoryStream& storeFloat(float value);
    virtual MemoryStream& storeDouble(double value);
    virtual MemoryStream& storeBuffer(const void* data, std::uint32_t size);

    bool OwnsBuffer() const { return m_OwnsBuffer; }
    std::uint32_t GetReadPosition() const { return m_ReadPosition; }
    std::uint32_t GetWritePosition() const { return m_WritePosition; }
    std::uint32_t GetCapacity() const { return m_Capacity; }
    const std::uint8_t* GetBuffer() const { return m_Buffer; }

private:
    bool m_OwnsBuffer;
    std::uint32_t m_ReadPosition = 0;
    std::uint32_t m_WritePosition = 0;
    std::uint32_t m_Capacity;
    std::uint8_t* m_Buffer;
};

struct KitConvexMeshDesc
{
    std::uint32_t numVertices = 0;
    const void* points = nullptr;
    std::uint32_t pointStrideBytes = 0;
    std::uint32_t flags = 0; // 4: compute the convex hull
};

struct KitTriangleMeshDesc
{
    std::uint32_t numVertices = 0;
    std::uint32_t numTriangles = 0;
    std::uint32_t pointStrideBytes = 0;
    std::uint32_t triangleStrideBytes = 0;
    const void* points = nullptr;
    const void* triangles = nullptr;
    std::uint32_t flags = 0; // 2: 16-bit indices, 1: flip normals
    std::uint32_t materialIndexStride = 0;
    const void* materialIndices = nullptr;
    std::uint32_t heightFieldVerticalAxis = 255; // none
    float heightFieldVerticalExtent = 0.0f;
    const void* pmap = nullptr;
    float convexEdgeThreshold = 0.001f;
};

enum
{
    kKitConvexComputeHull = 4,
    kKitMesh16BitIndices = 2,
    kKitMeshFlipNormals = 1,
};

class PhysicsCookingKit
{
public:
    virtual ~PhysicsCookingKit() = default;
    virtual bool CookConvexMesh(const KitConvexMeshDesc& desc, MemoryStream& stream) = 0;
    virtual bool CookTriangleMesh(const KitTriangleMeshDesc& desc, MemoryStream& stream) = 0;
    virtual KitMesh* CreateConvexMesh(MemoryStream& stream) = 0;
    virtual KitMesh* CreateTriangleMesh(MemoryStream& stream) = 0;
    virtual void ReleaseTriangleMesh(KitMesh& mesh) = 0;
    virtual void ReleaseConvexMesh(KitMesh& mesh) = 0;
};

// The player without physics: nothing is cooked, made or released.
class NullPhysicsCookingKit : public PhysicsCookingKit
{
public:
    bool CookConvexMesh(const KitConvexMeshDesc&, MemoryStream&) override { return false; }
    bool CookTriangleMesh(const KitTriangleMeshDesc&, MemoryStream&) override { return false; }
    KitMesh* CreateConvexMesh(MemoryStream&) override { return nullptr; }
    KitMesh* CreateTriangleMesh(MemoryStream&) override { return nullptr; }
    void ReleaseTriangleMesh(KitMesh&) override {}
    void ReleaseConvexMesh(KitMesh&) override {}
};

// The caller keeps ownership; null puts the NullPhysicsCookingKit back.
void SetPhysicsSDK(PhysicsCookingKit* kit);
// The installed kit, else the NullPhysicsCookingKit.
PhysicsCookingKit& GetPhysicsSDK();
bool IsPhysicsSDKInstalled();
