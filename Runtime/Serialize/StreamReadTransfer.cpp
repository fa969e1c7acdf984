/*
 * Reads a streamed array's count, then its offset, and swaps the pending image request for the
 * path of that image.
 */
#include "Runtime/Serialize/StreamReadTransfer.h"

void StreamReadTransfer::RecordStreamedResource(uint32_t& offset, uint32_t& count, std::string& path)
{
    Read(count);
    Read(offset);
    ResourceImage* image = m_Cache.GetActiveResourceImage();
    if (image == nullptr)
        m_Cache.ReadFromResourceImage(0, 0);
    path = image != nullptr ? image->GetStreamedPath() : std::string();
    m_Cache.ClearActiveResourceImage();
}
