#pragma once
// A side file loaded whole into memory; arrays read from a serialized file may
// point into it instead of holding their own copy.

#include <cstddef>
#include <cstdint>
#include <string>

class ResourceImage
{
public:
    // A streamed image only remembers its path; any other is read in whole.
    ResourceImage(const std::string& path, bool streamed);
    ~ResourceImage();
    ResourceImage(const ResourceImage&) = delete;
    ResourceImage& operator=(const ResourceImage&) = delete;

    uint8_t* GetData() const { return m_Data; }
    size_t GetSize() const { return m_Size; }
    const std::string& GetStreamedPath() const { return m_StreamedPath; }

private:
    uint8_t* m_Data;
    size_t m_Size;
    std::string m_StreamedPath;
};

enum { kResourceImageSlotCount = 3 };

// The images a serialized file offers its objects (not owned).
struct ResourceImageGroup
{
    ResourceImage* resourceImages[kResourceImageSlotCount] = {nullptr, nullptr, nullptr};
};
