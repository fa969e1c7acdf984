// A level load through the real persistent manager, on files written with the
// serialized-file writer. It runs in a child process: the persistent manager
// becomes the object model's provider for the rest of the process.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "PreloadTestEnvironment.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/LoadOperations.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Utilities/File.h"
#include "Tests/TestSupport/LogCapture.h"
#include "DataTools/SerializedFileWriter/ObjectFileSet.h"

namespace
{
[[noreturn]] void Fail(const char* what)
{
    // Standard error is flushed by hand because _exit does not flush stdio buffers. It also skips
    // exit handlers and static destructors, which belong to the test process that was forked.
    fprintf(stderr, "check failed: %s\n", what);
    fflush(stderr);
    _exit(1);
}

// Stands in for the gtest assertions, whose results would be recorded only in the child's copy of
// memory. The parent sees nothing but the exit status, so the first failed check ends the child
// with 1.
void Check(bool condition, const char* what)
{
    if (!condition)
        Fail(what);
}

// "level1": a game object with a script that refers to a texture of
// "sharedassets1.assets".
std::string WriteLevelFiles()
{
    char folderTemplate[] = "/tmp/ovana-preload-XXXXXX";
    // mkdtemp replaces the X characters in place and returns a pointer into the same array. The
    // array must therefore be writable, and the path is copied into the returned string before the
    // array goes out of scope.
    const char* folder = mkdtemp(folderTemplate);
    Check(folder != nullptr, "temporary folder");

    GameObject& gameObject = CreateGameObject("Streamed", "Transform", nullptr);
    MonoBehaviour* script =
        static_cast<MonoBehaviour*>(CreateObjectFromClassID(MonoBehaviour::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    script->Reset();
    gameObject.AddComponentInternal(script);
    Texture2D* texture =
        static_cast<Texture2D*>(CreateObjectFromClassID(Texture2D::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    texture->Reset();
    texture->SetName("tex");
    // A texture with pixels: a loaded texture without any has nothing to upload and says so.
    Check(texture->InitTexture(4, 4, kTexFormatRGBA32, 0, 1), "texture initialised");
    script->reference = PPtr<Object>(texture->GetInstanceID());

    ObjectFileSet files;
    files.AddFile("level1");
    files.AddFile("sharedassets1.assets");
    files.AddObject("level1", gameObject);
    files.AddObject("level1", *GetTransform(gameObject));
    files.AddObject("level1", *script);
    files.AddObject("sharedassets1.assets", *texture);
    Check(files.WriteAll(folder), "files written");
    // The originals go once they are written, so a later search by name can only find the copy
    // that was read from the files.
    DestroyObjectChecked(&gameObject);
    DestroyEngineObject(texture);
    return folder;
}

GameObject* FindGameObjectNamed(const char* name)
{
    std::vector<Object*> gameObjects;
    Object::FindObjectsOfType(GameObject::kClassID, &gameObjects);
    for (Object* object : gameObjects)
        if (std::string(object->GetName()) == name)
            return static_cast<GameObject*>(object);
    return nullptr;
}

void LoadLevelThroughThePersistentManager()
{
    const std::string folder = WriteLevelFiles();
    Check(FindGameObjectNamed("Streamed") == nullptr, "the written scene is gone");
    // Becomes the process-wide instance; the child exits without tearing it down.
    new PathNamePersistentManager(0, 2);
    SetDataFolder(folder);
    // Takes out the recording fake that StartObjectModel installed for the whole run, so the reads
    // of this load do not end up there.
    SetThreadedLoading(nullptr);

    LogCapture log;
    PreloadManager manager;
    PreloadLevelOperation* operation =
        manager.LoadLevel("level1", "sharedassets1.assets", 1, PreloadLevelOperation::kLoadLevel, false);
    float lastProgress = 0.0f;
    // The sleep leaves time for the reads between frames. A load that never finishes gives up
    // after 1000 frames, at least 2 seconds, and fails the check after the loop instead of hanging
    // the run.
    for (int frame = 0; frame < 1000 && !operation->IsDone(); ++frame)
    {
        manager.UpdatePreloading();
        Check(operation->GetProgress() >= lastProgress, "progress never goes back");
        lastProgress = operation->GetProgress();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    Check(operation->IsDone(), "the load finished");
    Check(operation->GetProgress() == 1.0f, "progress 1.0");
    GameObject* loaded = FindGameObjectNamed("Streamed");
    Check(loaded != nullptr, "the level's game object is live");
    Check(!loaded->IsPersistent(), "a level's objects are not backed by the file");
    Check(loaded->GetComponentCount() == 2, "its transform and script are attached");
    // The script was added after the transform, so it is expected at index 1 of the two
    // components.
    MonoBehaviour* script = DynamicCast<MonoBehaviour>(loaded->GetComponentPtrAtIndex(1));
    Check(script != nullptr, "the script component");
    Object* texture = script->reference.Resolve();
    Check(texture != nullptr && std::string(texture->GetName()) == "tex", "the shared asset is loaded and kept");
    Check(texture->IsPersistent(), "a shared asset stays backed by its file");
    Check(GetLoadedLevelIndex() == 1, "the loaded level index");
    // The leading newline makes the text match only at the start of a console line, not in the
    // middle of a message.
    Check(log.Console().find("\nUnloading ") != std::string::npos, "the unused assets were collected");
    for (const CapturedLog& message : log.Messages())
        Check(message.logType != 0, ("nothing to repair: " + message.message).c_str());
    manager.Stop();
    operation->Release();
    for (const char* file : {"level1", "sharedassets1.assets"})
        unlink((folder + "/" + file).c_str());
    // rmdir removes only an empty folder, so both files are unlinked first.
    rmdir(folder.c_str());
    // Leaves with the status the parent expects. Returning instead would let the child carry on
    // with the parent's remaining tests.
    _exit(0);
}
} // namespace

TEST_F(PreloadFixture, ALevelLoadsThroughThePersistentManagersThreadedReads)
{
    // fork copies unflushed stdio buffers, so text still waiting here could be printed by both
    // processes.
    fflush(stdout);
    fflush(stderr);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0)
        LoadLevelThroughThePersistentManager();
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child killed by a signal, such as a crash, stops the test here. The exit status below has
    // a meaning only for a child that exited by itself.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
