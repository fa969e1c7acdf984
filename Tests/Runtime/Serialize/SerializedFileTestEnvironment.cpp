// Starts the object model once per test process with the base classes and the
// serialized-file test classes.
#include <gtest/gtest.h>

#include "Runtime/BaseClasses/BaseClassesRegistration.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/FolderOperations.h"
#include "Tests/Runtime/Serialize/SerializedFileTestClasses.h"

namespace
{
class SerializedFileEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        if (m_Started)
            return;
        m_Started = true;
        std::vector<ClassEntryFunction> entries(kBaseClassesEntries, kBaseClassesEntries + kBaseClassesEntryCount);
        const std::vector<ClassEntryFunction>& tests = GetSerializedFileTestClassEntries();
        entries.insert(entries.end(), tests.begin(), tests.end());
        RegisterAllClasses(entries.data(), static_cast<int>(entries.size()));
        InitializeObjectModel();
        // Relative file names ("level0", ...) resolve inside the fixture folder.
        SetDataFolder(GetFixtureFolder());
    }

    void TearDown() override { DeleteFileOrDirectory(GetFixtureFolder()); }

private:
    bool m_Started = false;
};

const ::testing::Environment* const gEnvironment =
    ::testing::AddGlobalTestEnvironment(new SerializedFileEnvironment);
}
