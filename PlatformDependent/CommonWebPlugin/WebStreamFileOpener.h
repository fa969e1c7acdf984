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

void SetWebStreamFileOpener(WebStreamFileOpener* opener);
WebStreamFileOpener* GetWebStreamFileOpener();
