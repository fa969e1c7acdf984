// Compressed container data decoded into memory blocks.
#include <algorithm>

#include "PlatformDependent/CommonWebPlugin/CompressedFileStream.h"

void CompressedFileStreamMemory::WriteDecompressed(std::uint32_t count)
{
    if (GetBlocks() == nullptr && !m_Blocks.Allocate(GetTotalSize()))
    {
        SetError(WebPluginPlatform::Format("Could not allocate decompress buffer blocks array (size %d)",
                                           static_cast<int>(GetTotalSize())));
        return;
    }
    m_Blocks.Write(GetProcessedSize(), GetOutputBuffer(), count);
}

// Files appear once all their bytes are decoded; the per-frame update reads
// the directory again as data arrives.
void CompressedFileStreamMemory::AddFile(const std::string& name, std::uint32_t start, std::uint32_t end)
{
    if (GetProcessedSize() >= end)
        RecordFile(name, start, end, GetBlocks());
}

bool CompressedFileStreamMemory::ReadDirectoryFromBlocks(bool discardErrors)
{
    return ReadDirectoryFromFirstBlock(GetBlocks(), GetProcessedSize(), discardErrors);
}

void CompressedFileStreamMemory::Finish()
{
    ReadDirectoryFromBlocks(false);
    CheckCRC();
    FreeDecoder();
}
