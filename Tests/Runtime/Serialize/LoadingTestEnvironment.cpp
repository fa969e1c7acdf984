// Starts the object model once per test process with the base classes,
// Transform and the loading test class.
#include <gtest/gtest.h>

#include "Runtime/BaseClasses/BaseClassesRegistration.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/FolderOperations.h"
#include "Tests/Runtime/Serialize/LoadingTestClasses.h"
#include "Tests/Runtime/Serialize/SerializedFileTestClasses.h"

namespace
{
class LoadingEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        if (m_Started)
            return;
        m_Started = true;
        std::vector<ClassEntryFunction> entries(kBaseClassesEntries, kBaseClassesEntries + kBaseClassesEntryCount);
        entries.push_back(&RegisterClass_Transform);
        entries.push_back(&RegisterClass_LoadingAsset);
        RegisterAllClasses(entries.data(), static_cast<int>(entries.size()));
        InitializeObjectModel();
        SetDataFolder(GetFixtureFolder());
    }

    void TearDown() override { DeleteFileOrDirectory(GetFixtureFolder()); }

private:
    bool m_Started = false;
};

const ::testing::Environment* const gEnvironment = ::testing::AddGlobalTestEnvironment(new LoadingEnvironment);
}
