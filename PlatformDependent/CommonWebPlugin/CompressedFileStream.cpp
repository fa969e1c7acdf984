// LZMA decoding shared by the compressed file streams: the LZMA header, then
// the compressed bytes decoded through one 262144-byte output buffer.
#include "PlatformDependent/CommonWebPlugin/CompressedFileStream.h"

#include <lzma/LzmaDec.h>

#include <algorithm>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Returns null when memory runs out, so that LzmaDec_Allocate reports an error and the stream
// fails with a message.
void* LzmaAlloc(void*, size_t size)
{
    return MallocWithLabel(size, 16, kMemFile, kAllocateOptionReturnNullIfOutOfMemory, OVANA_SOURCE_FILE, __LINE__);
}
void LzmaFree(void*, void* address) { FreeWithLabel(address, kMemFile); }
ISzAlloc g_LzmaAllocator = {&LzmaAlloc, &LzmaFree};
// The decoder never makes a dictionary smaller than this.
const std::uint32_t kLzmaMinimumDictionary = 1u << 12;

// Bytes A0 86 01 00 give 100000. Each byte is widened before its shift, as shifting a plain int by
// 24 could reach the sign bit.
std::uint32_t ReadLittleEndianUInt32(const std::uint8_t* bytes)
{
    return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
           (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
}
} // namespace

struct LzmaDecoderState
{
    CLzmaDec decoder;
};

CompressedFileStream::~CompressedFileStream() { FreeDecoder(); }

// Can be called repeatedly, since each pointer is cleared once freed. m_LzmaHeaderRead stays set,
// so call it only when no more data has to be decoded.
void CompressedFileStream::FreeDecoder()
{
    if (m_Decoder)
    {
        LzmaDec_Free(&m_Decoder->decoder, &g_LzmaAllocator);
        OVANA_DELETE(m_Decoder, kMemFile);
        m_Decoder = nullptr;
    }
    if (m_OutputBuffer)
    {
        FreeWithLabel(m_OutputBuffer, kMemFile);
        m_OutputBuffer = nullptr;
    }
}

// The 13 bytes must arrive together in the first Feed, as a shorter piece is an error and is not
// kept for later. The uncompressed size is read from the four bytes at offset 5.
bool CompressedFileStream::ReadLzmaHeader(const std::uint8_t* data, std::uint32_t size)
{
    if (size < kLzmaHeaderSize)
    {
        SetError(WebPluginPlatform::Format("Invalid Ovana Web File (LZMA header to short, got %d, needed %d).",
                                           static_cast<int>(size), static_cast<int>(kLzmaHeaderSize)));
        return false;
    }
    const std::uint32_t uncompressedSize = ReadLittleEndianUInt32(data + LZMA_PROPS_SIZE);
    if (uncompressedSize > kMaxWebStreamDataSize)
    {
        SetError(WebPluginPlatform::Format(
            "Invalid Ovana Web File (uncompressed size %u is larger than the limit of %u bytes).", uncompressedSize,
            kMaxWebStreamDataSize));
        return false;
    }

    // Nothing is ever decoded from further back than the data itself, so a
    // dictionary larger than the data (the properties may ask for 4 GiB) is
    // cut down to it; decoding is unchanged.
    std::uint8_t props[LZMA_PROPS_SIZE];
    std::copy(data, data + LZMA_PROPS_SIZE, props);
    // Data of 100000 bytes limits the dictionary to 100000; data of 1000 bytes gives 4096.
    const std::uint32_t dictionaryLimit = std::max<std::uint32_t>(uncompressedSize, kLzmaMinimumDictionary);
    if (ReadLittleEndianUInt32(props + 1) > dictionaryLimit)
    {
        for (int i = 0; i < 4; ++i)
            props[1 + i] = static_cast<std::uint8_t>(dictionaryLimit >> (8 * i));
    }

    m_Decoder = OVANA_NEW(LzmaDecoderState, kMemFile);
    // Clears the pointers that LzmaDec_Allocate and LzmaDec_Free look at, so it has to come before
    // both.
    LzmaDec_Construct(&m_Decoder->decoder);
    SRes result = LzmaDec_Allocate(&m_Decoder->decoder, props, LZMA_PROPS_SIZE, &g_LzmaAllocator);
    if (result != SZ_OK)
    {
        OVANA_DELETE(m_Decoder, kMemFile);
        m_Decoder = nullptr;
        SetError(WebPluginPlatform::Format(
            "Invalid Ovana Web File (Couldn't Decode LZMA Header, Error %d, props: %02x%02x%02x%02x%02x)",
            static_cast<int>(result), data[0], data[1], data[2], data[3], data[4]));
        return false;
    }
    LzmaDec_Init(&m_Decoder->decoder);
    m_UncompressedSize = uncompressedSize;
    m_OutputBuffer = static_cast<std::uint8_t*>(MallocWithLabel(
        kDecompressBufferSize, 16, kMemFile, kAllocateOptionReturnNullIfOutOfMemory, OVANA_SOURCE_FILE, __LINE__));
    // The decoder stays allocated here and is released by the destructor; the error keeps Feed
    // from using it.
    if (m_OutputBuffer == nullptr)
    {
        PrintfConsole("Could not allocate small decompress buffer block (size %d)\n",
                      static_cast<int>(kDecompressBufferSize));
        SetError("Invalid Ovana Web File (Decompression Failure).");
        return false;
    }
    // Set last, so that Feed decodes only with both the decoder and the output buffer in place.
    m_LzmaHeaderRead = true;
    return true;
}

// Decodes one piece of input in steps of at most one output buffer and hands each step to
// WriteDecompressed. The decoder keeps its state between calls, so after the header the input may
// be cut anywhere. After an error, further calls do nothing.
void CompressedFileStream::Feed(const std::uint8_t* data, std::uint32_t size)
{
    if (HasError())
        return;
    if (!m_LzmaHeaderRead)
    {
        if (!ReadLzmaHeader(data, size))
            return;
        data += kLzmaHeaderSize;
        size -= kLzmaHeaderSize;
    }

    while (size > 0)
    {
        const std::uint32_t remaining = m_UncompressedSize - m_Produced.load();
        // Bytes after the end of the data have nothing left to decode into.
        if (remaining == 0)
            return;
        // Both sizes go in as limits and come back as the bytes really written and consumed.
        SizeT outSize = std::min(kDecompressBufferSize, remaining);
        SizeT inSize = size;
        ELzmaStatus status;
        // The last step asks the decoder to end exactly there. For 700000 bytes with full buffers,
        // the steps are 262144, 262144 and 175712, and only the third uses LZMA_FINISH_END.
        const ELzmaFinishMode finishMode = remaining <= kDecompressBufferSize ? LZMA_FINISH_END : LZMA_FINISH_ANY;
        SRes result = LzmaDec_DecodeToBuf(&m_Decoder->decoder, m_OutputBuffer, &outSize, data, &inSize, finishMode,
                                          &status);
        if (result != SZ_OK)
        {
            SetError("Invalid Ovana Web File (Decompression Failure).");
            return;
        }
        if (outSize > 0)
        {
            // Called before m_Produced grows, so that GetProcessedSize inside it gives the
            // position where this step's bytes begin.
            WriteDecompressed(static_cast<std::uint32_t>(outSize));
            if (HasError())
                return;
            m_Produced.fetch_add(static_cast<std::uint32_t>(outSize));
        }
        data += inSize;
        size -= static_cast<std::uint32_t>(inSize);
        // A stream that ended early (end mark) takes no more input.
        if (inSize == 0 && outSize == 0)
            return;
    }
}
