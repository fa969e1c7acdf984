#pragma once
// The built-in primitive meshes of "ovana default resources": cube, sphere,
// cylinder, plane and capsule, built with the mesh's own editing operations
// and stored at the path IDs the built-in resource manager names them by.

#include <string>

class DemoDataBuild;
class Mesh;

// The shapes, by the file's resource names.
enum BuiltinMeshShape
{
    kBuiltinCube,
    kBuiltinSphere,
    kBuiltinCylinder,
    kBuiltinPlane,
    kBuiltinCapsule,
};

// Fills an empty mesh with the shape: positions, unit normals, uv, one
// triangle submesh and bounds.
void BuildBuiltinMesh(Mesh& mesh, BuiltinMeshShape shape);

// The file's objects: every mesh row of the built-in resource table, then the built-in font.
void AddBuiltinResources(DemoDataBuild& build, const std::string& fileName);
