#pragma once
// ShapeModule: where a new particle starts and in which direction it
// leaves. Shapes are a ball, a half ball, their shells, a cone's base disk,
// rim and volume, a box and a mesh (its vertices, edges or triangle
// surfaces). The system's start runs it right after the initial module for
// each range of new particles; the analytic bounds ask it for the box its
// particles can reach. Its mesh caches are flat arrays built on the main
// thread; the start (on a job worker) reads only them and its own
// generator.
//
// Sections: records; the module; its stored form.

#include <cstdint>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Graphics/ParticleSystem/ParticleBuffer.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemModule.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Serialize/TransferNamedType.h"
#include "Runtime/Utilities/LinkedList.h"
#include "Runtime/Utilities/dynamic_array.h"

class Mesh;
class Object;
class ParticleSystem;

// ---- Records ----------------------------------------------------------------------------------------
struct EmitVertex
{
    Vector3f position;
    Vector3f normal;  // (0, 0, 0) for a mesh without normals
    ColorRGBA8 color; // white for a mesh without colours
};

struct EmitTriangle
{
    float area;
    uint16_t indices[3]; // in the mesh's index order
};

// ---- The module ----------------------------------------------------------------------------------------
class ShapeModule : public ParticleSystemModule
{
public:
    enum : int { kShapeTypeCount = 10, kPlacementModeCount = 3 };
    enum ShapeType : int
    {
        kSphere = 0,
        kSphereShell = 1,
        kHemisphere = 2,
        kHemisphereShell = 3,
        kCone = 4,
        kBox = 5,
        kMeshShape = 6,
        kConeShell = 7,
        kConeVolume = 8,
        kConeVolumeShell = 9,
    };
    enum PlacementMode : int { kVertex = 0, kEdge = 1, kTriangle = 2 };

    ShapeModule();
    ShapeModule(const ShapeModule&) = delete;
    ShapeModule& operator=(const ShapeModule&) = delete;

    int type;
    float radius;
    float angle; // degrees
    float length;
    float boxX, boxY, boxZ;
    int placementMode;
    PPtr<Mesh> mesh;
    // The resolved mesh while the caches below are of it; null emits nothing.
    Mesh* cachedMesh;
    dynamic_array<EmitVertex> meshVertices;
    // Submesh 0's triangles, largest area first.
    dynamic_array<EmitTriangle> meshTriangles;
    // meshAreaSums[j]: the areas of triangles 0 .. j added in that order, so
    // the pick of the first triangle whose running sum reaches a target is a
    // binary search instead of a walk.
    dynamic_array<float> meshAreaSums;
    float totalArea;
    // Submesh 0's box, kept so that the bounds (on a job) never read the mesh.
    AABB meshBounds;
    // In the mesh's list of users; its data is the owner system, which the
    // mesh's messages reach.
    ListNode<Object> meshListener;
    bool randomDirection;
    ParticleRandom random;

    // Type into 0..9, placement into 0..2, angle into 0..90, radius at least
    // 0.01, the lengths at least 0.
    void CheckConsistency();

    // Main thread, at the owner's awake: resolves and follows the mesh,
    // builds the caches, seeds the generator.
    void FinishLoad(ParticleSystem& owner, const ParticleSystemMainSettings& settings);
    // With "randomSeed", or the next automatic seed when it is 0.
    void SeedRandom(const ParticleSystemMainSettings& settings);
    // Shapes particles [first, Count()) that the initial module has just
    // started, emitted with matrix M (its rotation only is applied here).
    void Start(const ParticleSystemMainSettings& settings, const ParticleSystemRuntime& runtime,
               ParticleBuffer& buffer, const Matrix4x4f& M, uint32_t first);
    // The box of the emission volume widened by travel along the possible
    // directions; replaces out.
    void CalculateProceduralBounds(MinMaxAABB& out, const Vector3f& scale, float travel1, float travel2) const;

    // The mesh's messages, passed on by the owner system on the main thread.
    void OnMeshDeleted();
    void OnMeshModified() { BuildMeshCache(); }
    void BuildMeshCache();
    // The index into meshTriangles of the first triangle whose running sum
    // of areas reaches target; 0 when none does.
    uint32_t PickTriangle(float target) const;

    static const char* GetTypeString() { return "ShapeModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    void StartFromMesh(ParticleBuffer& buffer, const Matrix4x4f& M, const Vector3f& scale, uint32_t first);
    void ClearMeshCaches();
};

// Moves particle i by p (component-wise times scale, turned by M's rotation)
// from its start position and sends it along d (normalised; a random one
// from two more draws of random when asked) at its start speed; sets its
// axis of rotation while the buffer has one.
void ApplyShapeSample(const Matrix4x4f& M, const Vector3f& scale, ParticleBuffer& buffer, uint32_t i,
                      const Vector3f& p, Vector3f d, ParticleRandom& random, bool useRandomDirection);

// ---- Its stored form --------------------------------------------------------------------------------------
template <class TransferFunction>
void ShapeModule::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    TransferEnabled(transfer);
    TransferAsInt(transfer, "type", type);
    transfer.Transfer("radius", radius);
    transfer.Transfer("angle", angle);
    transfer.Transfer("length", length);
    transfer.Transfer("boxX", boxX);
    transfer.Transfer("boxY", boxY);
    transfer.Transfer("boxZ", boxZ);
    TransferAsInt(transfer, "placementMode", placementMode);
    transfer.Transfer("m_Mesh", mesh);
    transfer.Transfer("randomDirection", randomDirection);
    transfer.Align();
}
