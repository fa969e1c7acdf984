/*
 * Checks the tables that map renamed types and fields, which are filled by the Register calls and
 * shared by the whole process. Type renames go from an old name to its new names and are read
 * through NewNamesOf. Field renames go from a class and new name to a set of old names. Nothing
 * here clears the tables, so the second test measures growth from a starting size.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Serialize/RenameRegistry.h"

namespace
{
std::vector<std::string> NewNamesOf(const char* oldName)
{
    std::vector<std::string> names;
    auto range = GetTypeRenames().equal_range(oldName);
    for (auto it = range.first; it != range.second; ++it)
        names.push_back(it->second);
    return names;
}

TEST(RenameRegistry, BuiltinTypeRenamesKeepRegistrationOrder)
{
    RegisterBuiltinTypeRenames();
    EXPECT_EQ(NewNamesOf("Vector3f"), std::vector<std::string>({"Vector2f", "Vector4f"}));
    // These names are not in alphabetical order, so they tell registration order from sorted
    // order; the Vector3f answer would fit both.
    EXPECT_EQ(NewNamesOf("Generic Mono"), std::vector<std::string>({"GUIStyle", "RectOffset", "GUIStyleState"}));
    EXPECT_EQ(NewNamesOf("PPtr<$Font>"), std::vector<std::string>({"PPtr<Font>"}));
    // The string's buffer has another address than the registered literal, so comparing keys by
    // pointer would find nothing.
    std::string key = "TypelessData";
    EXPECT_EQ(NewNamesOf(key.c_str()), std::vector<std::string>({"dynamic_array"})) << "keys compare by bytes";
}

TEST(RenameRegistry, SamePairTwiceIsKeptTwiceForTypesButOnceForFields)
{
    const size_t before = GetTypeRenames().size();
    RegisterTypeRename("PPtr<LodMesh>", "PPtr<Mesh>");
    RegisterTypeRename("PPtr<LodMesh>", "PPtr<Mesh>");
    EXPECT_EQ(GetTypeRenames().size(), before + 2);

    RegisterFieldRename("Animation", "m_PlayFixedFrameRate", "m_AnimatePhysics");
    RegisterFieldRename("Animation", "m_PlayFixedFrameRate", "m_AnimatePhysics");
    // The repeated pair adds nothing to the set, and m_OlderName comes first by byte order ('O'
    // before 'P') although it was registered last.
    RegisterFieldRename("Animation", "m_OlderName", "m_AnimatePhysics");
    const auto found = GetFieldRenames().find(std::make_pair("Animation", "m_AnimatePhysics"));
    ASSERT_NE(found, GetFieldRenames().end());
    EXPECT_EQ(found->second.size(), 2u);
    EXPECT_STREQ(*found->second.begin(), "m_OlderName");
}
} // namespace
