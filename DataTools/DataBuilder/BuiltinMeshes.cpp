// Sections: the shapes; building a mesh; the file.
#include "DataTools/DataBuilder/BuiltinMeshes.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "DataTools/DataBuilder/BuiltinFont.h"
#include "DataTools/DataBuilder/DemoDataFolder.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Utilities/LogAssert.h"

// ---- The shapes -------------------------------------------------------------------------------------
namespace
{
const float kPi = 3.14159265358979f;

struct ShapeData
{
    std::vector<Vector3f> positions;
    std::vector<Vector3f> normals;
    std::vector<Vector2f> uv;
    std::vector<std::uint32_t> triangles;

    std::uint32_t Add(const Vector3f& position, const Vector3f& normal, const Vector2f& texCoord)
    {
        positions.push_back(position);
        normals.push_back(normal);
        uv.push_back(texCoord);
        return std::uint32_t(positions.size() - 1);
    }
    // (b - a) x (c - a) points out of the shape, as the recalculated normals do.
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d)
    {
        triangles.insert(triangles.end(), {a, b, c, a, c, d});
    }
};

// A unit cube about the origin: four vertices of its own per face.
void Cube(ShapeData& shape)
{
    const struct
    {
        Vector3f normal, up, right;
    } faces[6] = {
        {Vector3f(0, 0, 1), Vector3f(0, 1, 0), Vector3f(-1, 0, 0)}, {Vector3f(0, 0, -1), Vector3f(0, 1, 0), Vector3f(1, 0, 0)},
        {Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1)},  {Vector3f(-1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, -1)},
        {Vector3f(0, 1, 0), Vector3f(0, 0, 1), Vector3f(1, 0, 0)},  {Vector3f(0, -1, 0), Vector3f(0, 0, -1), Vector3f(1, 0, 0)},
    };
    for (const auto& face : faces)
    {
        const Vector3f centre = face.normal * 0.5f;
        const Vector3f u = face.right * 0.5f, v = face.up * 0.5f;
        const std::uint32_t a = shape.Add(centre - u - v, face.normal, Vector2f(0, 0));
        const std::uint32_t b = shape.Add(centre - u + v, face.normal, Vector2f(0, 1));
        const std::uint32_t c = shape.Add(centre + u + v, face.normal, Vector2f(1, 1));
        const std::uint32_t d = shape.Add(centre + u - v, face.normal, Vector2f(1, 0));
        shape.Quad(a, b, c, d);
    }
}

// Rings of a surface of revolution about y: ring r at height y[r] with radius
// radius[r] and normal direction (n.x scaled round the axis, n.y).
struct Ring
{
    float y, radius, normalOut, normalUp, v;
};

void Revolve(ShapeData& shape, const std::vector<Ring>& rings, int segments)
{
    const std::uint32_t first = std::uint32_t(shape.positions.size());
    for (const Ring& ring : rings)
        for (int s = 0; s <= segments; ++s)
        {
            const float angle = 2.0f * kPi * float(s) / float(segments);
            const float cx = std::cos(angle), cz = std::sin(angle);
            const Vector3f normal(ring.normalOut * cx, ring.normalUp, ring.normalOut * cz);
            shape.Add(Vector3f(ring.radius * cx, ring.y, ring.radius * cz), normal,
                      Vector2f(float(s) / float(segments), ring.v));
        }
    const std::uint32_t stride = std::uint32_t(segments + 1);
    for (std::uint32_t r = 0; r + 1 < rings.size(); ++r)
        for (std::uint32_t s = 0; s < std::uint32_t(segments); ++s)
        {
            // At a pole one of the quad's triangles has no area: it is left out.
            const std::uint32_t a = first + r * stride + s;
            if (rings[r + 1].radius != 0.0f)
                shape.triangles.insert(shape.triangles.end(), {a, a + stride, a + stride + 1});
            if (rings[r].radius != 0.0f)
                shape.triangles.insert(shape.triangles.end(), {a, a + stride + 1, a + 1});
        }
}

// Hemisphere rings (or a whole sphere) of radius 0.5 with centre at height centreY.
void SphereRings(std::vector<Ring>& rings, float centreY, int firstStep, int lastStep, int steps, float v0, float v1)
{
    for (int i = firstStep; i <= lastStep; ++i)
    {
        const float latitude = -0.5f * kPi + kPi * float(i) / float(steps);
        // The poles exactly on the axis.
        const bool pole = i == 0 || i == steps;
        const float out = pole ? 0.0f : std::cos(latitude), up = pole ? (i == 0 ? -1.0f : 1.0f) : std::sin(latitude);
        const float t = float(i - firstStep) / float(lastStep - firstStep);
        rings.push_back(Ring{centreY + 0.5f * up, 0.5f * out, out, up, v0 + (v1 - v0) * t});
    }
}

void Sphere(ShapeData& shape)
{
    std::vector<Ring> rings;
    SphereRings(rings, 0.0f, 0, 16, 16, 0.0f, 1.0f);
    Revolve(shape, rings, 24);
}

void Cap(ShapeData& shape, float y, float up, int segments)
{
    const std::uint32_t centre = shape.Add(Vector3f(0, y, 0), Vector3f(0, up, 0), Vector2f(0.5f, 0.5f));
    const std::uint32_t first = std::uint32_t(shape.positions.size());
    for (int s = 0; s <= segments; ++s)
    {
        const float angle = 2.0f * kPi * float(s) / float(segments);
        shape.Add(Vector3f(0.5f * std::cos(angle), y, 0.5f * std::sin(angle)), Vector3f(0, up, 0),
                  Vector2f(0.5f + 0.5f * std::cos(angle), 0.5f + 0.5f * std::sin(angle)));
    }
    for (int s = 0; s < segments; ++s)
    {
        const std::uint32_t a = first + std::uint32_t(s), b = a + 1;
        if (up > 0)
            shape.triangles.insert(shape.triangles.end(), {centre, b, a});
        else
            shape.triangles.insert(shape.triangles.end(), {centre, a, b});
    }
}

// Radius 0.5, from y = -1 to 1, closed at both ends.
void Cylinder(ShapeData& shape)
{
    Revolve(shape, {Ring{-1.0f, 0.5f, 1.0f, 0.0f, 0.0f}, Ring{1.0f, 0.5f, 1.0f, 0.0f, 1.0f}}, 24);
    Cap(shape, 1.0f, 1.0f, 24);
    Cap(shape, -1.0f, -1.0f, 24);
}

// 10 x 10 units on the xz plane facing up, 10 x 10 quads.
void Plane(ShapeData& shape)
{
    const int cells = 10;
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x)
            shape.Add(Vector3f(5.0f - float(x), 0.0f, 5.0f - float(z)), Vector3f(0, 1, 0),
                      Vector2f(float(x) / cells, float(z) / cells));
    const std::uint32_t stride = cells + 1;
    for (std::uint32_t z = 0; z < std::uint32_t(cells); ++z)
        for (std::uint32_t x = 0; x < std::uint32_t(cells); ++x)
        {
            const std::uint32_t a = z * stride + x;
            shape.Quad(a, a + stride, a + stride + 1, a + 1);
        }
}

// Radius 0.5, 2 units tall: two hemispheres joined by a cylinder.
void Capsule(ShapeData& shape)
{
    std::vector<Ring> rings;
    SphereRings(rings, -0.5f, 0, 8, 16, 0.0f, 0.25f);
    SphereRings(rings, 0.5f, 8, 16, 16, 0.75f, 1.0f);
    Revolve(shape, rings, 24);
}

void (*const kShapeBuilders[])(ShapeData&) = {&Cube, &Sphere, &Cylinder, &Plane, &Capsule};

// Every mesh row of the resource table; the newer names are the same shapes.
const struct
{
    const char* name;
    BuiltinMeshShape shape;
} kBuiltinMeshes[] = {
    {"Cube.fbx", kBuiltinCube},          {"Sphere.fbx", kBuiltinSphere},         {"Cylinder.fbx", kBuiltinCylinder},
    {"Plane.fbx", kBuiltinPlane},        {"Capsule.fbx", kBuiltinCapsule},       {"New-Sphere.fbx", kBuiltinSphere},
    {"New-Cylinder.fbx", kBuiltinCylinder}, {"New-Plane.fbx", kBuiltinPlane}, {"New-Capsule.fbx", kBuiltinCapsule},
};
} // namespace

// ---- Building a mesh -----------------------------------------------------------------------------------
void BuildBuiltinMesh(Mesh& mesh, BuiltinMeshShape shape)
{
    ShapeData data;
    kShapeBuilders[shape](data);
    const std::size_t count = data.positions.size();
    mesh.SetVertices(data.positions.data(), count);
    mesh.SetNormals(data.normals.data(), count);
    mesh.SetUv(0, data.uv.data(), count);
    mesh.SetIndices(data.triangles.data(), std::uint32_t(data.triangles.size()), 0, kMeshTriangles);
    mesh.RecalculateBounds();
}

// ---- The file -----------------------------------------------------------------------------------------------
void AddBuiltinResources(DemoDataBuild& build, const std::string& fileName)
{
    // The path IDs come from the table the player looks the names up in.
    BuiltinResourceManager table;
    table.RegisterBuiltinResources(nullptr);
    for (const auto& entry : kBuiltinMeshes)
    {
        const BuiltinResource* row = nullptr;
        for (const BuiltinResource& resource : table.GetResources())
            if (resource.classID == Mesh::kClassID && std::strcmp(resource.name, entry.name) == 0)
                row = &resource;
        Mesh* mesh = build.Create<Mesh>();
        if (row == nullptr || mesh == nullptr)
        {
            ErrorString(std::string("No built-in mesh row for ") + entry.name);
            continue;
        }
        mesh->SetName(entry.name);
        BuildBuiltinMesh(*mesh, entry.shape);
        build.GetFiles().AddObject(fileName, *mesh, row->resourceID);
    }
    AddBuiltinFont(build, fileName);
}
