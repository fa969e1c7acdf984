/*
 * Loads a file into one 16-byte aligned block that the object owns and frees, or just notes the
 * path when streamed, leaving the data null and the size 0.
 */
#include "Runtime/Serialize/ResourceImage.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/LogAssert.h"

ResourceImage::ResourceImage(const std::string& path, bool streamed) : m_Data(nullptr), m_Size(0)
{
    if (streamed)
    {
        m_StreamedPath = path;
        return;
    }
    File file;
    m_Size = GetFileLength(path);
    // For size 0 nothing is allocated, and the read count of 0 matches, so no error is logged.
    if (m_Size > 0)
        m_Data = static_cast<uint8_t*>(OVANA_MALLOC_ALIGNED(kMemResource, m_Size, 16));
    const bool opened = file.Open(path, kReadPermission, kSilentReturnOnOpenFail);
    const int read = opened && m_Data != nullptr ? file.Read(0, m_Data, static_cast<int>(m_Size)) : 0;
    if (static_cast<size_t>(read) != m_Size)
        ErrorString("Resource image couldn't be loaded completely");
    file.Close();
}

ResourceImage::~ResourceImage() { OVANA_FREE(kMemResource, m_Data); }
