// Starts the object model once per test process with the base classes and the
// serialized-file test classes.
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/FolderOperations.h"
#include "Tests/Runtime/Serialize/SerializedFileTestClasses.h"
#include "Tests/TestSupport/ObjectModelFixture.h"
#include "Tests/TestSupport/TestEnvironment.h"

namespace
{
void StartObjectModel()
{
    ClassEntryTable().Add(GetSerializedFileTestClassEntries()).RegisterAndInitialize();
    // Relative file names ("level0", ...) resolve inside the fixture folder.
    SetDataFolder(GetFixtureFolder());
}

void DeleteFixtureFolder()
{
    DeleteFileOrDirectory(GetFixtureFolder());
}

const ::testing::Environment* const gEnvironment =
    AddTestEnvironment(EnvironmentStart::kOncePerProcess, &StartObjectModel, &DeleteFixtureFolder);
}
