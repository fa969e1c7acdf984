/*
 * Keeps one bundle folder per process and makes sure that each planned way out of a scenario
 * passes through ExitScenario, which removes it. A failed check prints its message and leaves with
 * 1, so callers can go on as if the condition held.
 */
#include "Tests/Runtime/Misc/PlayerScenarioSupport.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "Runtime/BaseClasses/BaseClassesRegistration.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Tests/TestSupport/TemporaryFolder.h"

namespace
{
TemporaryFolder& BundleFolder()
{
    static TemporaryFolder folder;
    return folder;
}
}

void ExitScenario(int code)
{
    BundleFolder().Remove();
    _exit(code);
}

void Fail(const std::string& what)
{
    fprintf(stderr, "scenario check failed: %s\n", what.c_str());
    fflush(stderr);
    ExitScenario(1);
}

void Check(bool condition, const std::string& what)
{
    if (!condition)
        Fail(what);
}

std::string MakeDataFolder(const char* prefix)
{
    if (!BundleFolder().Create(prefix))
        Fail("no temporary folder");
    return BundleFolder().Path() + "/Data";
}

void WriteInSubprocess(const std::vector<ClassEntryFunction>& classList, const std::string& folder,
                       const WriteFiles& write)
{
    const pid_t child = fork();
    if (child == 0)
    {
        RegisterAllClasses(classList.data(), static_cast<int>(classList.size()));
        InitializeObjectModel();
        CallClassInitializeFunctions();
        // Leaves with _exit so that the child skips the exit handlers and static destructors it
        // inherited from the parent; the result of the write travels back as the exit code.
        _exit(write(folder) ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    Check(WIFEXITED(status) && WEXITSTATUS(status) == 0, "writing " + folder);
}
