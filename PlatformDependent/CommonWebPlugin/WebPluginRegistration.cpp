#include "PlatformDependent/CommonWebPlugin/WebPluginRegistration.h"

#include <vector>

#include "PlatformDependent/CommonWebPlugin/DownloadStreamProvider.h"
#include "PlatformDependent/CommonWebPlugin/FileStream.h"
#include "PlatformDependent/CommonWebPlugin/OvanaWebStream.h"
#include "PlatformDependent/CommonWebPlugin/WebStreamFileOpener.h"
#include "Runtime/Misc/PlayerLoopHooks.h"
#include "Runtime/Serialize/PersistentManager.h"

namespace
{
// Reaches the persistent manager of the moment: the player makes it after the
// modules are installed and deletes it before they are uninstalled. Without
// one every file counts as open, so nothing is loaded.
class PersistentManagerFileOpener : public WebStreamFileOpener
{
public:
    void Lock() override
    {
        if (PersistentManager* persistent = GetPersistentManagerPtr())
            persistent->Lock();
    }

    void Unlock() override
    {
        if (PersistentManager* persistent = GetPersistentManagerPtr())
            persistent->Unlock();
    }

    bool IsFileOpen(const std::string& path) override
    {
        PersistentManager* persistent = GetPersistentManagerPtr();
        return persistent == nullptr || persistent->IsFileOpen(path);
    }

    bool LoadFileFromMemoryBlocks(const std::string& path, std::uint8_t** blocks, std::uint32_t start,
                                  std::uint32_t end) override
    {
        PersistentManager* persistent = GetPersistentManagerPtr();
        if (persistent == nullptr || blocks == nullptr)
            return false;
        // The blocks from the stream's start up to the one holding the file's end.
        const std::vector<std::uint8_t*> covering(blocks, blocks + (end + kWebStreamBlockSize - 1) / kWebStreamBlockSize);
        return persistent->LoadFileFromMemoryBlocks(path, covering, start, end);
    }
};

PersistentManagerFileOpener gFileOpener;
DownloadStreamProvider gDownloadStreams;

void InstallWebPlugin()
{
    SetWebStreamFileOpener(&gFileOpener);
    SetDownloadWebStreams(&gDownloadStreams);
    SetPlayerLoopHook(kHookUpdateWebStreams, &OvanaWebStream::UpdateAll);
}

void UninstallWebPlugin()
{
    SetPlayerLoopHook(kHookUpdateWebStreams, nullptr);
    SetDownloadWebStreams(nullptr);
    SetWebStreamFileOpener(nullptr);
}
} // namespace

const EngineModule kWebPluginModule = {"WebPlugin", nullptr, 0, &InstallWebPlugin, &UninstallWebPlugin};
