// The mesh family (OvanaEngine.Mesh): each call resolves its receiver to a
// Mesh (a null, destroyed or non-mesh one raises the null-reference exception
// and the call returns at once). Channel and index access is gated on the
// mesh being readable: a refused call logs "Not allowed to ..." with the
// mesh's name and gives an empty array or changes nothing.
//
// The runtime's collector moves arrays: every managed array is read into
// native memory before anything that may allocate managed memory (logging
// can call a script's log handler), and a fresh array is filled at once.
//
// Sections: arrays; creation and flags; vertex channels; indices and
// submeshes; skin, bounds and combining; the table.

#include <cstring>

#include "Runtime/ExportGenerated/iPhonePlayer-armv7/RenderBindings.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshCombiner.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Geometry/Destripify.h"
#include "Runtime/Geometry/Stripify.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingConversions.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingObjectConversion.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
// Positions of the common script classes this family makes arrays of.
const CommonScriptingPosition kVector2Class = CommonScriptingPosition(3);
// NewArray and CopyArrayOut look classes up by these numbers, so each must match its slot in the
// common class table. The size check in NewArray catches only some mistakes: Vector4 and Color
// elements are both 16 bytes, so swapping positions 5 and 13 would pass it and hand script arrays
// of the wrong class.
const CommonScriptingPosition kVector3Class = CommonScriptingPosition(4);
const CommonScriptingPosition kVector4Class = CommonScriptingPosition(5);
const CommonScriptingPosition kMatrix4x4Class = CommonScriptingPosition(9);
const CommonScriptingPosition kColorClass = CommonScriptingPosition(13);
const CommonScriptingPosition kColor32Class = CommonScriptingPosition(14);
const CommonScriptingPosition kBoneWeightClass = CommonScriptingPosition(60);

// The managed value types these arrays hold have exactly these sizes; the
// copies below move whole elements between the two.
static_assert(sizeof(Vector2f) == 8 && sizeof(Vector3f) == 12 && sizeof(Vector4f) == 16, "vector sizes");
static_assert(sizeof(ColorRGBAf) == 16 && sizeof(ColorRGBA8) == 4, "colour sizes");
// No array here holds an AABB. Its size matters because the bounds calls at the end read and write
// one through a pointer given by the runtime.
static_assert(sizeof(Matrix4x4f) == 64 && sizeof(BoneInfluence) == 32 && sizeof(AABB) == 24, "skin and box sizes");

Mesh* Self(MonoObject* self)
{
    return GetNativeFromManaged<Mesh>(self);
}

// ---- Arrays ---------------------------------------------------------------------------------------
MonoClass* CommonClass(CommonScriptingPosition position)
{
    // Without a manager the class is null. NewArray then returns null, and CopyArrayOut refuses
    // the array with the argument exception.
    MonoManager* manager = GetMonoManagerPtr();
    return manager != nullptr ? manager->GetCommonClasses().Class(position) : nullptr;
}

// A new array of count elements of the class, filled from source (count
// elements of the element's size); null when the class is missing.
MonoArray* NewArray(CommonScriptingPosition position, const void* source, std::size_t elementSize,
                    std::size_t count)
{
    MonoClass* klass = CommonClass(position);
    // Null comes back for a missing class, while a size mismatch below gives an empty array. An
    // element size of 0 skips the size test, which is how EmptyArray asks for a length of zero.
    if (klass == nullptr)
        return nullptr;
    // Never copy more than the managed elements hold.
    if (elementSize != 0 && mono_class_array_element_size(klass) != int(elementSize))
        count = 0;
    MonoArray* array = mono_array_new(mono_domain_get(), klass, count);
    // The raw copy suits only element types that hold no managed references, because it bypasses
    // any write barrier of the collector. With a null source and a non-zero count the elements
    // keep the zeros mono_array_new gives them.
    if (array != nullptr && count != 0 && source != nullptr)
        std::memcpy(mono_array_addr_with_size(array, int(elementSize), 0), source, elementSize * count);
    return array;
}

MonoArray* EmptyArray(CommonScriptingPosition position)
{
    return NewArray(position, nullptr, 0, 0);
}

MonoArray* IntArray(const dynamic_array<std::uint32_t>& indices)
{
    // The bits are copied unchanged from unsigned to signed, so an index above 2147483647 shows up
    // negative in script: 4294967295 reads as -1.
    return NewArray(kCommonSystemInt32, indices.data(), sizeof(std::uint32_t), indices.size());
}

// The elements of a managed array copied out, after checking that they are
// of the expected class: another class raises the argument exception and
// gives false. Null gives no elements.
template <class T>
bool CopyArrayOut(MonoArray* array, CommonScriptingPosition position, dynamic_array<T>& out)
{
    // Clearing first means a refused array leaves out empty. Null also leaves it empty but returns
    // true, so callers cannot tell a null array from one of length zero.
    out.clear();
    if (array == nullptr)
        return true;
    MonoClass* element = mono_class_get_element_class(mono_object_get_class(reinterpret_cast<MonoObject*>(array)));
    MonoClass* expected = CommonClass(position);
    // The element class must be the very same class, not merely one of equal size, so a UInt32
    // array is refused where Int32 is expected. The size test then guards the memcpy below, which
    // moves sizeof(T) bytes per element.
    if (expected == nullptr || element != expected || mono_array_element_size(mono_object_get_class(
                                                          reinterpret_cast<MonoObject*>(array))) != int(sizeof(T)))
    {
        RaiseManagedException("System", "ArgumentException", "The array's elements are of type %s, not %s.",
                              element != nullptr ? mono_class_get_name(element) : "unknown",
                              expected != nullptr ? mono_class_get_name(expected) : "unknown");
        return false;
    }
    const std::size_t count = mono_array_length(array);
    // Leaving the memory uninitialised is fine because the copy overwrites all of it: four Vector3
    // values fill 4 * 12 = 48 bytes. The pointer into the managed array is used at once and not
    // kept.
    out.resize_uninitialized(count);
    if (count != 0)
        std::memcpy(out.data(), mono_array_addr_with_size(array, int(sizeof(T)), 0), count * sizeof(T));
    return true;
}

// The readability gate: false, with the message, for a mesh that keeps its
// data on the graphics device only.
bool CanAccess(const Mesh& mesh, const char* what)
{
    // Callers that still need a managed array must copy it out before calling this, since a
    // refusal logs. The text in what completes the sentence, so "access uv" gives "Not allowed to
    // access uv on mesh" and the name.
    if (mesh.GetIsReadable())
        return true;
    ErrorStringObject(Format("Not allowed to %s on mesh '%s'", what, mesh.GetName()).c_str(), mesh.GetInstanceID());
    return false;
}

// ---- Creation and flags -----------------------------------------------------------------------------
void Mesh_Internal_Create(MonoObject* self)
{
    Object* object = CreateObjectFromClassID(kMeshClassID, 0, kMemGeometry, kCreateAndRegister);
    if (object == nullptr)
        return;
    // Reset runs before the wrapper is attached, so script cannot reach the mesh through self
    // until its defaults are set. FinishLoad comes last, with the wrapper in place. A null self
    // still creates and finishes the mesh, only without a wrapper.
    object->Reset();
    if (self != nullptr)
        AttachManagedWrapper(*object, self);
    object->FinishLoad(4);
}

// Two table entries, get_isReadable and get_canAccess, point at this function, so a change here
// alters both. It asks the mesh directly instead of going through CanAccess, so an unreadable mesh
// gives false without a log message.
MonoBoolean Mesh_get_isReadable(MonoObject* self)
{
    Mesh* mesh = Self(self);
    return mesh != nullptr && mesh->GetIsReadable();
}

void Mesh_Clear(MonoObject* self, MonoBoolean keepVertexLayout)
{
    // No readability gate is applied here. Any non-zero byte from script counts as true for
    // keepVertexLayout.
    if (Mesh* mesh = Self(self))
        mesh->Clear(keepVertexLayout != 0);
}

void Mesh_MarkDynamic(MonoObject* self)
{
    Mesh* mesh = Self(self);
    // An unreadable mesh is skipped silently here, unlike in RecalculateCall, which logs the
    // refusal.
    if (mesh != nullptr && mesh->GetIsReadable())
        mesh->MarkDynamic();
}

void Mesh_Optimize(MonoObject* self)
{
    // The result is dropped: the call only checks the receiver, raising the exception for a bad
    // one, and leaves the mesh as it is.
    Self(self);
}

// A table entry carries only a name and a function address, so the method to run and the message
// text are template arguments. Each instantiation is then a plain function that takes just the
// receiver, as the script side calls it.
template <void (Mesh::*Recalculate)(), const char* const* What>
void RecalculateCall(MonoObject* self)
{
    Mesh* mesh = Self(self);
    if (mesh != nullptr && CanAccess(*mesh, *What))
        (mesh->*Recalculate)();
}
// A string literal cannot be a template argument, so the text sits in a named constant and
// RecalculateCall takes the constant's address.
const char* const kRecalculateNormals = "call RecalculateNormals()";
const char* const kRecalculateBounds = "call RecalculateBounds()";

// ---- Vertex channels ------------------------------------------------------------------------------------
// One channel's values, one element per vertex, stepping by its stream's
// stride. Only float channels are copied: a channel stored in another format
// has elements of another size, read as floats it would run past the data.
template <class T>
MonoArray* CopyChannel(const Mesh& mesh, int channel, CommonScriptingPosition position)
{
    const VertexData& data = mesh.GetVertexData();
    const ChannelInfo& info = data.GetChannel(channel);
    const std::uint8_t* source = data.GetChannelDataPtr(channel);
    // A channel that is absent, not float or without data gives an empty array, not null, so
    // script can read its length without a null test.
    if (!info.IsValid() || info.format != kChannelFormatFloat || source == nullptr)
        return EmptyArray(position);
    const std::size_t count = data.GetVertexCount();
    // Channels may be interleaved in one stream, so the source steps by the stride while the
    // output is packed. With a stride of 32 and Vector3f elements, vertex 2 is read at byte 64 and
    // written at byte 24.
    const int stride = data.GetChannelStride(channel);
    MonoClass* klass = CommonClass(position);
    if (klass == nullptr)
        return nullptr;
    if (mono_class_array_element_size(klass) != int(sizeof(T)))
        return EmptyArray(position);
    MonoArray* array = mono_array_new(mono_domain_get(), klass, count);
    // This is a raw pointer into the managed array. It stays good because the loop allocates
    // nothing managed; keep logging and other managed allocations out from here to the return.
    T* out = reinterpret_cast<T*>(mono_array_addr_with_size(array, int(sizeof(T)), 0));
    for (std::size_t i = 0; i < count; ++i, source += stride)
        std::memcpy(out + i, source, sizeof(T));
    return array;
}

// What distinguishes one channel's get and set calls from another's. GetChannel and SetChannel
// take the address of such a constant as a template argument, so the constants must be at
// namespace scope.
struct ChannelCall
{
    int channel;
    // The class of the managed elements. It must fit the T used with this constant in the table,
    // for instance kVector3Class with Vector3f; otherwise reads give empty arrays and writes are
    // refused.
    CommonScriptingPosition position;
    const char* what;
};
const ChannelCall kVertices = {kShaderChannelVertex, kVector3Class, "access vertices"};
const ChannelCall kNormals = {kShaderChannelNormal, kVector3Class, "access normals"};
const ChannelCall kTangents = {kShaderChannelTangent, kVector4Class, "access tangents"};
const ChannelCall kUv = {kShaderChannelTexCoord0, kVector2Class, "access uv"};
const ChannelCall kUv2 = {kShaderChannelTexCoord1, kVector2Class, "access uv2"};

template <class T, const ChannelCall* Call>
MonoArray* GetChannel(MonoObject* self)
{
    Mesh* mesh = Self(self);
    if (mesh == nullptr)
        return nullptr;
    // Null is returned only for a bad receiver or a missing element class; a refused read gives an
    // empty array of the right class.
    if (!CanAccess(*mesh, Call->what))
        return EmptyArray(Call->position);
    return CopyChannel<T>(*mesh, Call->channel, Call->position);
}

// The values are copied out of the managed array first; the mesh checks
// their count against its vertex count and logs its own errors.
template <class T, const ChannelCall* Call, void (*Write)(Mesh&, const T*, std::size_t)>
void SetChannel(MonoObject* self, MonoArray* values)
{
    Mesh* mesh = Self(self);
    if (mesh == nullptr)
        return;
    // The copy comes before the gate because a refusal logs, and after that the managed array must
    // not be read. As a result an array of the wrong class raises its exception even when the mesh
    // is unreadable.
    dynamic_array<T> copy(kMemDynamicArray);
    if (!CopyArrayOut(values, Call->position, copy))
        return;
    if (!CanAccess(*mesh, Call->what))
        return;
    // Null and empty arrays from script both reach the writer as a null pointer with count 0.
    Write(*mesh, copy.empty() ? nullptr : copy.data(), copy.size());
}

// SetChannel needs every writer to have the same shape: mesh, values, count. These small functions
// adapt the mesh's own setters to it.
void WriteVertices(Mesh& mesh, const Vector3f* values, std::size_t count)
{
    mesh.SetVertices(values, count);
}
void WriteNormals(Mesh& mesh, const Vector3f* values, std::size_t count)
{
    mesh.SetNormals(values, count);
}
void WriteTangents(Mesh& mesh, const Vector4f* values, std::size_t count)
{
    mesh.SetTangents(values, count);
}
// The set number must agree with the channel constant paired with the writer in the table: 0 here
// goes with kUv and TexCoord0, 1 in WriteUv2 with kUv2 and TexCoord1.
void WriteUv(Mesh& mesh, const Vector2f* values, std::size_t count)
{
    mesh.SetUv(0, values, count);
}
void WriteUv2(Mesh& mesh, const Vector2f* values, std::size_t count)
{
    mesh.SetUv(1, values, count);
}
void WriteColors(Mesh& mesh, const ColorRGBAf* values, std::size_t count)
{
    mesh.SetColors(values, count);
}
void WriteColors32(Mesh& mesh, const ColorRGBA8* values, std::size_t count)
{
    mesh.SetColors32(values, count);
}

// Both colour constants name the same mesh channel and share one message. They differ in the
// managed class: Color has four floats (16 bytes), Color32 four bytes, so ten vertices give 160 or
// 40 bytes.
const ChannelCall kColors = {kShaderChannelColor, kColorClass, "access colors"};
const ChannelCall kColors32 = {kShaderChannelColor, kColor32Class, "access colors"};

// The mesh converts its stored colours; no colour channel gives an empty array.
template <class T, const ChannelCall* Call, void (Mesh::*Read)(T*) const>
MonoArray* GetColorChannel(MonoObject* self)
{
    Mesh* mesh = Self(self);
    if (mesh == nullptr)
        return nullptr;
    // The gate is tested first so that an unreadable mesh logs its message. The later tests return
    // the same empty array without one.
    if (!CanAccess(*mesh, Call->what) || !mesh->GetVertexData().HasChannel(kShaderChannelColor) ||
        mesh->GetVertexData().GetChannelDataPtr(kShaderChannelColor) == nullptr)
        return EmptyArray(Call->position);
    dynamic_array<T> colors(kMemDynamicArray);
    // Read receives a bare pointer with no length, so the buffer must be sized to the vertex count
    // beforehand. Converting into native memory also means the managed array is allocated
    // afterwards and filled in one copy.
    colors.resize_uninitialized(mesh->GetVertexCount());
    (mesh->*Read)(colors.data());
    return NewArray(Call->position, colors.data(), sizeof(T), colors.size());
}

// ---- Indices and submeshes ----------------------------------------------------------------------------------
MonoArray* Mesh_get_triangles(MonoObject* self)
{
    Mesh* mesh = Self(self);
    if (mesh == nullptr)
        return nullptr;
    // When access is refused the list stays empty and script gets an array of length zero rather
    // than null.
    dynamic_array<std::uint32_t> indices(kMemDynamicArray);
    if (CanAccess(*mesh, "access triangles"))
        mesh->GetAllTriangles(indices);
    return IntArray(indices);
}

// Shared by GetTriangles and GetIndices, which differ only in the mesh method and the message. A
// null What would leave out the readability gate; both table entries pass a text.
template <void (Mesh::*Read)(dynamic_array<std::uint32_t>&, std::uint32_t) const, const char* const* What>
MonoArray* GetSubMeshIndices(MonoObject* self, int subMesh)
{
    Mesh* mesh = Self(self);
    if (mesh == nullptr)
        return nullptr;
    dynamic_array<std::uint32_t> indices(kMemDynamicArray);
    if (What == nullptr || CanAccess(*mesh, *What))
        (mesh->*Read)(indices, std::uint32_t(subMesh));
    return IntArray(indices);
}
const char* const kGetTriangles = "call GetTriangles()";
const char* const kGetIndices = "call GetIndices()";

// The submesh's triangles as one strip.
MonoArray* Mesh_GetTriangleStrip(MonoObject* self, int subMesh)
{
    Mesh* mesh = Self(self);
    if (mesh == nullptr)
        return nullptr;
    dynamic_array<std::uint32_t> triangles(kMemDynamicArray);
    dynamic_array<std::uint32_t> strip(kMemDynamicArray);
    mesh->GetTriangles(triangles, std::uint32_t(subMesh));
    // A submesh without triangles skips Stripify and gives an empty array.
    if (!triangles.empty())
        Stripify(triangles.data(), triangles.size(), strip);
    return IntArray(strip);
}

bool CopyIndicesOut(MonoArray* indices, dynamic_array<std::uint32_t>& out)
{
    // Values are taken bit for bit as unsigned, with no range check at this point: -1 in script
    // becomes 4294967295 in the list.
    return CopyArrayOut(indices, kCommonSystemInt32, out);
}

void Mesh_set_triangles(MonoObject* self, MonoArray* triangles)
{
    Mesh* mesh = Self(self);
    dynamic_array<std::uint32_t> indices(kMemDynamicArray);
    // The order of the tests matters: the receiver first, then the copy out of the managed array,
    // and last the gate, which may log. SetTriangles and SetIndices follow the same order.
    if (mesh == nullptr || !CopyIndicesOut(triangles, indices) || !CanAccess(*mesh, "access triangles"))
        return;
    // Assigning the whole triangle list collapses the mesh to a single submesh: one with three
    // submeshes ends with one, holding all the given indices. SetTriangles below replaces one
    // submesh and leaves the count alone.
    mesh->SetSubMeshCount(1);
    mesh->SetIndices(indices.data(), std::uint32_t(indices.size()), 0, kPrimitiveTriangles);
}

void Mesh_SetTriangles(MonoObject* self, MonoArray* triangles, int subMesh)
{
    Mesh* mesh = Self(self);
    dynamic_array<std::uint32_t> indices(kMemDynamicArray);
    if (mesh == nullptr || !CopyIndicesOut(triangles, indices) || !CanAccess(*mesh, "call SetTriangles()"))
        return;
    mesh->SetIndices(indices.data(), std::uint32_t(indices.size()), std::uint32_t(subMesh), kPrimitiveTriangles);
}

void Mesh_SetIndices(MonoObject* self, MonoArray* values, int topology, int subMesh)
{
    Mesh* mesh = Self(self);
    dynamic_array<std::uint32_t> indices(kMemDynamicArray);
    if (mesh == nullptr || !CopyIndicesOut(values, indices) || !CanAccess(*mesh, "call SetIndices()"))
        return;
    // The topology goes to the mesh as script gave it, whereas the triangle calls above fix it to
    // kPrimitiveTriangles.
    mesh->SetIndices(indices.data(), std::uint32_t(indices.size()), std::uint32_t(subMesh), topology);
}

void Mesh_SetTriangleStrip(MonoObject* self, MonoArray* values, int subMesh)
{
    Mesh* mesh = Self(self);
    dynamic_array<std::uint32_t> strip(kMemDynamicArray);
    if (mesh == nullptr || !CopyIndicesOut(values, strip))
        return;
    // The mesh is given a plain triangle list, so the strip is expanded first: the strip 0 1 2 3
    // stands for two triangles, which makes six indices.
    dynamic_array<std::uint32_t> triangles(kMemDynamicArray);
    DestripifyAppend(strip.data(), strip.size(), triangles);
    mesh->SetIndices(triangles.data(), std::uint32_t(triangles.size()), std::uint32_t(subMesh), kPrimitiveTriangles);
}

int Mesh_get_subMeshCount(MonoObject* self)
{
    Mesh* mesh = Self(self);
    return mesh != nullptr ? mesh->GetSubMeshCount() : 0;
}

void Mesh_set_subMeshCount(MonoObject* self, int count)
{
    Mesh* mesh = Self(self);
    if (mesh == nullptr)
        return;
    // The sign is tested before the cast below, which would turn -1 into a request for 4294967295
    // submeshes.
    if (count < 0)
    {
        ErrorStringObject("subMeshCount can't be set to negative value", mesh->GetInstanceID());
        return;
    }
    mesh->SetSubMeshCount(std::uint32_t(count));
}

// Compared unsigned, so a negative index is out of bounds too.
int Mesh_GetTopology(MonoObject* self, int subMesh)
{
    Mesh* mesh = Self(self);
    if (mesh == nullptr)
        return 0;
    // With two submeshes, 0 and 1 pass, while 2 and -1 (4294967295 as unsigned) are logged and
    // give 0.
    if (std::uint32_t(subMesh) >= std::uint32_t(mesh->GetSubMeshCount()))
    {
        ErrorStringObject("Failed getting topology. Submesh index is out of bounds.", mesh->GetInstanceID());
        return 0;
    }
    return mesh->GetSubMeshes()[subMesh].topology;
}

int Mesh_get_vertexCount(MonoObject* self)
{
    Mesh* mesh = Self(self);
    return mesh != nullptr ? int(mesh->GetVertexCount()) : 0;
}

// ---- Skin, bounds and combining -------------------------------------------------------------------------
MonoArray* Mesh_get_bindposes(MonoObject* self)
{
    Mesh* mesh = Self(self);
    if (mesh == nullptr)
        return nullptr;
    // There is no readability gate here, so an unreadable mesh still gives its bind poses; the
    // bone weights below are read the same way.
    const Mesh::BindPoses& poses = mesh->GetBindPoses();
    return NewArray(kMatrix4x4Class, poses.data(), sizeof(Matrix4x4f), poses.size());
}

void Mesh_set_bindposes(MonoObject* self, MonoArray* values)
{
    Mesh* mesh = Self(self);
    dynamic_array<Matrix4x4f> poses(kMemDynamicArray);
    // An array of the wrong class raises and leaves the mesh's poses untouched, while a null or
    // empty one is passed on as no poses at all.
    if (mesh != nullptr && CopyArrayOut(values, kMatrix4x4Class, poses))
        mesh->SetBindposes(poses.empty() ? nullptr : poses.data(), poses.size());
}

MonoArray* Mesh_get_boneWeights(MonoObject* self)
{
    Mesh* mesh = Self(self);
    if (mesh == nullptr)
        return nullptr;
    const Mesh::BoneInfluences& skin = mesh->GetSkin();
    return NewArray(kBoneWeightClass, skin.data(), sizeof(BoneInfluence), skin.size());
}

void Mesh_set_boneWeights(MonoObject* self, MonoArray* values)
{
    Mesh* mesh = Self(self);
    dynamic_array<BoneInfluence> weights(kMemDynamicArray);
    if (mesh != nullptr && CopyArrayOut(values, kBoneWeightClass, weights))
        mesh->SetBoneWeights(weights.empty() ? nullptr : weights.data(), weights.size());
}

void Mesh_INTERNAL_get_bounds(MonoObject* self, AABB* out)
{
    // For a bad receiver out is not written, so the caller's value stays as it was.
    if (Mesh* mesh = Self(self))
        *out = mesh->GetLocalAABB();
}

void Mesh_INTERNAL_set_bounds(MonoObject* self, const AABB* bounds)
{
    if (Mesh* mesh = Self(self))
        mesh->SetBounds(*bounds);
}

// The offsets of the combine element's fields inside an array element, read
// from the class so that the layout is the runtime's own.
struct CombineElementLayout
{
    // The distance from one array element to the next, as the runtime lays them out with any
    // padding; the three offsets count from the start of an element. The -1 values are
    // placeholders until GetCombineElementLayout returns true.
    int size = 0;
    int mesh = -1;
    int subMesh = -1;
    int transform = -1;
};

bool GetCombineElementLayout(MonoArray* array, CombineElementLayout& layout)
{
    MonoClass* arrayClass = mono_object_get_class(reinterpret_cast<MonoObject*>(array));
    MonoClass* element = mono_class_get_element_class(arrayClass);
    // CombineInstance is recognised by name and namespace, not by a position in the common class
    // table as the other element types are. On any failure the function returns before writing to
    // layout.
    if (element == nullptr || std::strcmp(mono_class_get_name(element), "CombineInstance") != 0 ||
        std::strcmp(mono_class_get_namespace(element), "OvanaEngine") != 0)
        return false;
    MonoClassField* mesh = mono_class_get_field_from_name(element, "m_Mesh");
    MonoClassField* subMesh = mono_class_get_field_from_name(element, "m_SubMeshIndex");
    MonoClassField* transform = mono_class_get_field_from_name(element, "m_Transform");
    if (mesh == nullptr || subMesh == nullptr || transform == nullptr)
        return false;
    // Field offsets of a value type count the boxed object's header.
    const int header = int(sizeof(MonoObject));
    // On a 32-bit build the header is two pointers, 8 bytes, so a field the runtime reports at
    // offset 12 lies at byte 4 of the array element.
    layout.size = mono_array_element_size(arrayClass);
    layout.mesh = int(mono_field_get_offset(mesh)) - header;
    layout.subMesh = int(mono_field_get_offset(subMesh)) - header;
    layout.transform = int(mono_field_get_offset(transform)) - header;
    return true;
}

// Each element is copied out (the mesh as its instance ID) before any mesh is
// resolved, since resolving may load and so allocate.
void Mesh_CombineMeshes(MonoObject* self, MonoArray* combine, MonoBoolean mergeSubMeshes, MonoBoolean useMatrices)
{
    Mesh* destination = Self(self);
    if (destination == nullptr)
        return;
    // Null raises here, unlike in the channel and index setters, which take a null array as an
    // empty one.
    if (combine == nullptr)
    {
        RaiseNullException("combine array is null");
        return;
    }
    CombineElementLayout layout;
    if (!GetCombineElementLayout(combine, layout))
    {
        RaiseManagedException("System", "ArgumentException", "CombineMeshes takes an array of CombineInstance.");
        return;
    }
    const std::size_t count = mono_array_length(combine);
    dynamic_array<CombineInstance> instances(kMemDynamicArray);
    dynamic_array<std::int32_t> meshIDs(kMemDynamicArray);
    // The native copies are sized and given defaults before the loop, so the loop itself only
    // fills in fields.
    instances.resize_initialized(count, CombineInstance());
    meshIDs.resize_initialized(count, 0);
    for (std::size_t i = 0; i < count; ++i)
    {
        const char* element = mono_array_addr_with_size(combine, layout.size, i);
        MonoObject* meshWrapper = nullptr;
        std::memcpy(&meshWrapper, element + layout.mesh, sizeof(meshWrapper));
        // The wrapper pointer is turned into a plain integer at once. The ID stays valid when the
        // collector moves objects, which a stored pointer would not.
        meshIDs[i] = GetInstanceIDFromScriptingWrapper(meshWrapper);
        std::memcpy(&instances[i].subMeshIndex, element + layout.subMesh, sizeof(int));
        std::memcpy(&instances[i].transform, element + layout.transform, sizeof(Matrix4x4f));
    }
    // From here on combine is not touched, so resolving an ID may allocate freely. An object that
    // is not a Mesh leaves a null mesh in its instance for CombineMeshes to handle.
    for (std::size_t i = 0; i < count; ++i)
        instances[i].mesh = DynamicCast<Mesh>(static_cast<Object*>(PPtr<Object>(meshIDs[i])));
    // An empty array skips both loops and still reaches this call, with a count of 0.
    CombineMeshes(instances.data(), count, *destination, mergeSubMeshes != 0, useMatrices != 0);
}

// ---- The table ---------------------------------------------------------------------------------------------
const InternalCallEntry kMeshCalls[] = {
    {"OvanaEngine.Mesh::Internal_Create", InternalCall(&Mesh_Internal_Create)},
    {"OvanaEngine.Mesh::Clear", InternalCall(&Mesh_Clear)},
    {"OvanaEngine.Mesh::get_isReadable", InternalCall(&Mesh_get_isReadable)},
    {"OvanaEngine.Mesh::get_canAccess", InternalCall(&Mesh_get_isReadable)},
    {"OvanaEngine.Mesh::get_vertices", InternalCall(&GetChannel<Vector3f, &kVertices>)},
    {"OvanaEngine.Mesh::set_vertices", InternalCall(&SetChannel<Vector3f, &kVertices, &WriteVertices>)},
    {"OvanaEngine.Mesh::get_normals", InternalCall(&GetChannel<Vector3f, &kNormals>)},
    {"OvanaEngine.Mesh::set_normals", InternalCall(&SetChannel<Vector3f, &kNormals, &WriteNormals>)},
    {"OvanaEngine.Mesh::get_tangents", InternalCall(&GetChannel<Vector4f, &kTangents>)},
    {"OvanaEngine.Mesh::set_tangents", InternalCall(&SetChannel<Vector4f, &kTangents, &WriteTangents>)},
    {"OvanaEngine.Mesh::get_uv", InternalCall(&GetChannel<Vector2f, &kUv>)},
    {"OvanaEngine.Mesh::set_uv", InternalCall(&SetChannel<Vector2f, &kUv, &WriteUv>)},
    {"OvanaEngine.Mesh::get_uv2", InternalCall(&GetChannel<Vector2f, &kUv2>)},
    {"OvanaEngine.Mesh::set_uv2", InternalCall(&SetChannel<Vector2f, &kUv2, &WriteUv2>)},
    {"OvanaEngine.Mesh::get_colors", InternalCall(&GetColorChannel<ColorRGBAf, &kColors, &Mesh::GetColors>)},
    {"OvanaEngine.Mesh::set_colors", InternalCall(&SetChannel<ColorRGBAf, &kColors, &WriteColors>)},
    {"OvanaEngine.Mesh::get_colors32", InternalCall(&GetColorChannel<ColorRGBA8, &kColors32, &Mesh::GetColors32>)},
    {"OvanaEngine.Mesh::set_colors32", InternalCall(&SetChannel<ColorRGBA8, &kColors32, &WriteColors32>)},
    {"OvanaEngine.Mesh::RecalculateBounds",
     InternalCall(&RecalculateCall<&Mesh::RecalculateBounds, &kRecalculateBounds>)},
    {"OvanaEngine.Mesh::RecalculateNormals",
     InternalCall(&RecalculateCall<&Mesh::RecalculateNormals, &kRecalculateNormals>)},
    {"OvanaEngine.Mesh::Optimize", InternalCall(&Mesh_Optimize)},
    {"OvanaEngine.Mesh::get_triangles", InternalCall(&Mesh_get_triangles)},
    {"OvanaEngine.Mesh::set_triangles", InternalCall(&Mesh_set_triangles)},
    {"OvanaEngine.Mesh::GetTriangles", InternalCall(&GetSubMeshIndices<&Mesh::GetTriangles, &kGetTriangles>)},
    {"OvanaEngine.Mesh::SetTriangles", InternalCall(&Mesh_SetTriangles)},
    {"OvanaEngine.Mesh::GetIndices", InternalCall(&GetSubMeshIndices<&Mesh::GetIndices, &kGetIndices>)},
    {"OvanaEngine.Mesh::SetIndices", InternalCall(&Mesh_SetIndices)},
    {"OvanaEngine.Mesh::GetTopology", InternalCall(&Mesh_GetTopology)},
    {"OvanaEngine.Mesh::get_vertexCount", InternalCall(&Mesh_get_vertexCount)},
    {"OvanaEngine.Mesh::get_subMeshCount", InternalCall(&Mesh_get_subMeshCount)},
    {"OvanaEngine.Mesh::set_subMeshCount", InternalCall(&Mesh_set_subMeshCount)},
    {"OvanaEngine.Mesh::SetTriangleStrip", InternalCall(&Mesh_SetTriangleStrip)},
    {"OvanaEngine.Mesh::GetTriangleStrip", InternalCall(&Mesh_GetTriangleStrip)},
    {"OvanaEngine.Mesh::CombineMeshes", InternalCall(&Mesh_CombineMeshes)},
    {"OvanaEngine.Mesh::get_boneWeights", InternalCall(&Mesh_get_boneWeights)},
    {"OvanaEngine.Mesh::set_boneWeights", InternalCall(&Mesh_set_boneWeights)},
    {"OvanaEngine.Mesh::get_bindposes", InternalCall(&Mesh_get_bindposes)},
    {"OvanaEngine.Mesh::set_bindposes", InternalCall(&Mesh_set_bindposes)},
    {"OvanaEngine.Mesh::MarkDynamic", InternalCall(&Mesh_MarkDynamic)},
    {"OvanaEngine.Mesh::INTERNAL_get_bounds", InternalCall(&Mesh_INTERNAL_get_bounds)},
    {"OvanaEngine.Mesh::INTERNAL_set_bounds", InternalCall(&Mesh_INTERNAL_set_bounds)},
};
}

// The functions above are stored through casts to the common InternalCall type, so the compiler
// does not compare their parameters with the script declarations. Changing a parameter list or a
// return type here must be matched on the script side by hand.
const InternalCallFamily kMeshInternalCalls = MakeInternalCallFamily("OvanaEngine.Mesh", kMeshCalls);
