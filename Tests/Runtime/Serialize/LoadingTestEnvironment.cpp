// Starts the object model once per test process with the base classes,
// Transform and the loading test class.
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/FolderOperations.h"
#include "Tests/Runtime/Serialize/LoadingTestClasses.h"
#include "Tests/Runtime/Serialize/SerializedFileTestClasses.h"
#include "Tests/TestSupport/ObjectModelFixture.h"
#include "Tests/TestSupport/TestEnvironment.h"

namespace
{
void StartObjectModel()
{
    ClassEntryTable().Add(&RegisterClass_Transform).Add(&RegisterClass_LoadingAsset).RegisterAndInitialize();
    SetDataFolder(GetFixtureFolder());
}

void DeleteFixtureFolder()
{
    DeleteFileOrDirectory(GetFixtureFolder());
}

const ::testing::Environment* const gEnvironment =
    AddTestEnvironment(EnvironmentStart::kOncePerProcess, &StartObjectModel, &DeleteFixtureFolder);
}
