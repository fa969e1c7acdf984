// Plain container data copied into memory blocks.
#include "PlatformDependent/CommonWebPlugin/UncompressedFileStream.h"
#include "Runtime/Utilities/LogAssert.h"

bool UncompressedFileStream::CheckExpectedSize()
{
    // An "OvanaRaw" header without a complete size (or a smaller one than the
    // header) makes the expected size wrap to nearly 4 GiB.
    if (m_ExpectedSize <= kMaxWebStreamDataSize)
        return true;
    SetError(WebPluginPlatform::Format(
        "Invalid Ovana Web File (uncompressed size %u is larger than the limit of %u bytes).", m_ExpectedSize,
        kMaxWebStreamDataSize));
    return false;
}

void UncompressedFileStream::Feed(const std::uint8_t* data, std::uint32_t size)
{
    if (HasError())
        return;
    if (GetBlocks() == nullptr)
    {
        if (!CheckExpectedSize())
            return;
        if (!m_Blocks.Allocate(m_ExpectedSize))
        {
            SetError(WebPluginPlatform::Format("Could not allocate decompress buffer blocks array (size %d)",
                                               static_cast<int>(m_ExpectedSize)));
            return;
        }
    }
    const std::uint32_t position = m_Received.load();
    const std::uint64_t received = static_cast<std::uint64_t>(position) + size;
    if (received > m_ExpectedSize)
    {
        // Received stays a count of what arrived, so the end of the download
        // sees the length mismatch.
        m_Received.store(received > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(received));
        ErrorString(WebPluginPlatform::Format("Processing more than expected, %d < %d", static_cast<int>(received),
                                              static_cast<int>(m_ExpectedSize)));
        return;
    }
    m_Blocks.Write(position, data, size);
    // Published after the copy: the main thread reads up to this count.
    m_Received.store(static_cast<std::uint32_t>(received));
}

void UncompressedFileStream::AddFile(const std::string& name, std::uint32_t start, std::uint32_t end)
{
    if (GetProcessedSize() >= end)
        RecordFile(name, start, end, GetBlocks());
}

bool UncompressedFileStream::ReadDirectoryFromBlocks(bool discardErrors)
{
    return ReadDirectoryFromFirstBlock(GetBlocks(), GetProcessedSize(), discardErrors);
}

void UncompressedFileStream::Finish()
{
    ReadDirectoryFromBlocks(false);
    CheckCRC();
}
