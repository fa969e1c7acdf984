/*
 * Keeps two tables, one for types and one for fields, that the Register functions fill and the Get
 * functions expose read-only. The tables hold the pointers they are given, so the strings must
 * outlive them, and names are compared by content.
 */
#include "Runtime/Serialize/RenameRegistry.h"

namespace
{
// Made on first use, so registrations from static start-up code are safe.
TypeRenameTable& TypeRenames()
{
    static TypeRenameTable table;
    return table;
}

FieldRenameTable& FieldRenames()
{
    static FieldRenameTable table;
    return table;
}

struct TypeRename
{
    const char* oldName;
    const char* newName;
};

// An old name may appear in several rows, as Vector3f does, and each row stays a separate
// candidate. A row is a single step: vector_set leads to set, and nothing here follows on to
// vector.
const TypeRename kBuiltinTypeRenames[] = {
    {"PPtr<TransformComponent>", "PPtr<Transform>"},
    {"PPtr<FileTexture>", "PPtr<Texture2D>"},
    {"PPtr<FileTexture>", "PPtr<Texture>"},
    {"PPtr<Animation>", "PPtr<AnimationClip>"},
    {"PPtr<GOComponent>", "PPtr<Component>"},
    {"PPtr<Script>", "PPtr<TextAsset>"},
    {"UniqueIdentifier", "GUID"},
    {"Vector3f", "Vector2f"},
    {"Vector3f", "Vector4f"},
    {"vector_set", "set"},
    {"vector_map", "map"},
    {"map", "vector"},
    {"set", "vector"},
    {"list", "vector"},
    {"deque", "vector"},
    {"dynamic_array", "vector"},
    {"TypelessData", "dynamic_array"},
    {"tricky_vector", "vector"},
    {"PPtr<DataTemplate>", "PPtr<Prefab>"},
    {"PPtr<EditorExtension>", "PPtr<Object>"},
    {"GUIStyle", "vector"},
    {"Generic Mono", "GUIStyle"},
    {"Generic Mono", "RectOffset"},
    {"Generic Mono", "GUIStyleState"},
    {"PPtr<$Texture2D>", "PPtr<Texture2D>"},
    {"PPtr<$Font>", "PPtr<Font>"},
};
} // namespace

void RegisterTypeRename(const char* oldTypeName, const char* newTypeName)
{
    TypeRenameTable& table = TypeRenames();
    // upper_bound keeps equal keys in registration order.
    table.insert(table.upper_bound(oldTypeName), std::make_pair(oldTypeName, newTypeName));
}

void RegisterFieldRename(const char* className, const char* oldFieldName, const char* newFieldName)
{
    // Keyed by the new name, so a current field finds all its old names; repeating a registration
    // changes nothing.
    FieldRenames()[std::make_pair(className, newFieldName)].insert(oldFieldName);
}

void RegisterBuiltinTypeRenames()
{
    // A second call would add every row again, since the table is a multimap.
    for (const TypeRename& rename : kBuiltinTypeRenames)
        RegisterTypeRename(rename.oldName, rename.newName);
}

const TypeRenameTable& GetTypeRenames() { return TypeRenames(); }
const FieldRenameTable& GetFieldRenames() { return FieldRenames(); }
