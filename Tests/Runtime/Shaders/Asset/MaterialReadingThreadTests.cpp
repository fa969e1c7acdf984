// Materials read on the loading thread intern their property names while the
// main thread interns names of its own and some of the same: every name must
// come back as the one index both threads agree on, with its value.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Shaders/Material.h"
#include "Tests/Runtime/Serialize/SerializeTestHelpers.h"
#include "Tests/TestSupport/ObjectModelFixture.h"

namespace
{
constexpr int kMaterials = 40;
constexpr int kNamesPerMaterial = 25;
} // namespace

TEST(MaterialReadingThread, NamesInternedOnBothThreadsAgree)
{
    // Written from a stand-in sheet: names go out as strings, so the
    // writer's own interning is not what the reader relies on.
    std::vector<ByteVector> files;
    for (int m = 0; m < kMaterials; ++m)
    {
        ScopedObject written(kMaterialClassID);
        OvanaPropertySheet& saved = written.as<Material>().GetSavedProperties();
        for (int n = 0; n < kNamesPerMaterial; ++n)
            saved.floats[FastPropertyName(("_Written" + std::to_string(m) + "_" + std::to_string(n)).c_str())] =
                float(m * 100 + n);
        ByteVector bytes = WriteToBytes(written.as<Material>());
        // Rename in the bytes: "_Written" and "_Loaded\0" have the same length,
        // so the reader meets names never interned before.
        std::string text(bytes.begin(), bytes.end());
        for (size_t at = text.find("_Written"); at != std::string::npos; at = text.find("_Written", at))
            text.replace(at, 8, "_Loaded_");
        bytes.assign(reinterpret_cast<const std::uint8_t*>(text.data()),
                     reinterpret_cast<const std::uint8_t*>(text.data()) + text.size());
        files.push_back(bytes);
    }

    std::vector<ScopedObject*> materials;
    for (int m = 0; m < kMaterials; ++m)
        materials.push_back(new ScopedObject(kMaterialClassID));

    std::thread loading([&] {
        for (int m = 0; m < kMaterials; ++m)
            ReadFromBytes(materials[m]->as<Material>(), files[m]);
    });
    // The main thread interns its own names and, in the opposite order, the
    // ones being read.
    std::vector<FastPropertyName> mainNames;
    for (int m = kMaterials - 1; m >= 0; --m)
        for (int n = 0; n < kNamesPerMaterial; ++n)
        {
            mainNames.push_back(FastPropertyName(("_Main" + std::to_string(m) + "_" + std::to_string(n)).c_str()));
            mainNames.push_back(FastPropertyName(("_Loaded_" + std::to_string(m) + "_" + std::to_string(n)).c_str()));
        }
    loading.join();

    for (int m = 0; m < kMaterials; ++m)
    {
        const OvanaPropertySheet& read = materials[m]->as<Material>().GetSavedProperties();
        ASSERT_EQ(read.floats.size(), size_t(kNamesPerMaterial));
        for (int n = 0; n < kNamesPerMaterial; ++n)
        {
            const std::string name = "_Loaded_" + std::to_string(m) + "_" + std::to_string(n);
            const FastPropertyName key(name.c_str());
            ASSERT_EQ(read.floats.count(key), 1u) << name;
            EXPECT_EQ(read.floats.at(key), float(m * 100 + n));
            EXPECT_EQ(std::string(key.GetName()), name);
        }
    }
    std::set<int32_t> indices;
    for (const FastPropertyName& name : mainNames)
        indices.insert(name.index);
    EXPECT_EQ(indices.size(), mainNames.size()) << "distinct names, distinct indices";
    for (ScopedObject* material : materials)
        delete material;
}
