// The cooking stream's buffer handling: bounded reads, and writes that grow
// an owned buffer in steps (4096 bytes, or twice a larger write).
#include "Runtime/Filters/Mesh/PhysicsCookingKit.h"

#include <cstring>

#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Allocator/MemoryMacros.h"

MemoryStream::MemoryStream(std::uint8_t* buffer, std::uint32_t size)
    : m_OwnsBuffer(buffer == nullptr), m_Capacity(size), m_Buffer(buffer)
{
    if (m_OwnsBuffer)
        m_Buffer = static_cast<std::uint8_t*>(OVANA_MALLOC_ALIGNED(kMemFile, size, 16));
}

MemoryStream::~MemoryStream()
{
    if (m_OwnsBuffer)
        OVANA_FREE(kMemFile, m_Buffer);
}

void MemoryStream::readBuffer(void* dest, std::uint32_t size)
{
    // Compared in 64 bits: a huge size must not wrap past the test.
    if (std::uint64_t(m_ReadPosition) + size > m_Capacity)
        return;
    if (size != 0)
        std::memcpy(dest, m_Buffer + m_ReadPosition, size);
    m_ReadPosition += size;
}

namespace
{
template <class T>
T ReadValue(MemoryStream& stream)
{
    T value = 0;
    stream.readBuffer(&value, sizeof(value));
    return value;
}
} // namespace

std::uint8_t MemoryStream::readByte() { return ReadValue<std::uint8_t>(*this); }
std::uint16_t MemoryStream::readWord() { return ReadValue<std::uint16_t>(*this); }
std::uint32_t MemoryStream::readDword() { return ReadValue<std::uint32_t>(*this); }
float MemoryStream::readFloat() { return ReadValue<float>(*this); }
double MemoryStream::readDouble() { return ReadValue<double>(*this); }

MemoryStream& MemoryStream::storeBuffer(const void* data, std::uint32_t size)
{
    // "At least": a write of exactly the free room grows too, so the buffer
    // always keeps a spare byte.
    if (std::uint64_t(m_WritePosition) + size >= m_Capacity)
    {
        const std::uint32_t growth = size <= 4096 ? 4096 : 2 * size;
        std::uint8_t* grown = static_cast<std::uint8_t*>(OVANA_MALLOC_ALIGNED(kMemFile, m_Capacity + growth, 16));
        if (m_WritePosition != 0)
            std::memcpy(grown, m_Buffer, m_WritePosition);
        if (m_OwnsBuffer)
            OVANA_FREE(kMemFile, m_Buffer);
        m_Buffer = grown;
        m_OwnsBuffer = true;
        m_Capacity += growth;
    }
    if (size != 0)
        std::memcpy(m_Buffer + m_WritePosition, data, size);
    m_WritePosition += size;
    return *this;
}

MemoryStream& MemoryStream::storeByte(std::uint8_t value) { return storeBuffer(&value, sizeof(value)); }
MemoryStream& MemoryStream::storeWord(std::uint16_t value) { return storeBuffer(&value, sizeof(value)); }
MemoryStream& MemoryStream::storeDword(std::uint32_t value) { return storeBuffer(&value, sizeof(value)); }
MemoryStream& MemoryStream::storeFloat(float value) { return storeBuffer(&value, sizeof(value)); }
MemoryStream& MemoryStream::storeDouble(double value) { return storeBuffer(&value, sizeof(value)); }
