#pragma once
// Where the per-frame update opens the complete files of a memory web stream:
// the persistent manager's Lock, IsFileOpen and LoadFileFromMemoryBlocks. The
// web plugin's module (WebPluginRegistration.cpp) installs the bridge to the
// persistent manager; without an opener the files are only listed.

#include <cstdint>
#include <string>

class WebStreamFileOpener
{
public:
    virtual ~WebStreamFileOpener() = default;
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
    virtual bool IsFileOpen(const std::string& path) = 0;
    virtual bool LoadFileFromMemoryBlocks(const std::string& path, std::uint8_t** blocks, std::uint32_t start,
                                          std::uint32_t end) = 0;
};

// Without the web plugin's module: no file is open and none is loaded.
class NullWebStreamFileOpener : public WebStreamFileOpener
{
public:
    void Lock() override {}
    void Unlock() override {}
    bool IsFileOpen(const std::string&) override { return false; }
    bool LoadFileFromMemoryBlocks(const std::string&, std::uint8_t**, std::uint32_t, std::uint32_t) override
    {
        return false;
    }
};

// The caller keeps ownership; null puts the NullWebStreamFileOpener back.
void SetWebStreamFileOpener(WebStreamFileOpener* opener);
// The installed opener, else the NullWebStreamFileOpener.
WebStreamFileOpener& GetWebStreamFileOpener();
bool IsWebStreamFileOpenerInstalled();
