// Sections: reading inside the bytes; the header and the tables; a method's
// record and line numbers; the check.

#include "Runtime/Mono/ManagedSymbolFileBounds.h"

#include <cstdint>

namespace
{
// ---- Reading inside the bytes --------------------------------------------------------------
class BoundedReader
{
public:
    // The position may lie past the end, since it often comes straight from the file; the first
    // Byte call then fails.
    BoundedReader(const unsigned char* bytes, size_t size, uint64_t position)
        : m_Bytes(bytes), m_Size(size), m_Position(position)
    {
    }
    bool Byte(uint32_t& value)
    {
        if (m_Position >= m_Size)
            return false;
        value = m_Bytes[m_Position++];
        return true;
    }
    // A base-128 number of at most five bytes (32 bits), as the file stores them.
    bool Number(uint32_t& value)
    {
        // Each byte gives seven bits, lowest group first, and its top bit says that another
        // follows: 0xAC 0x02 is 44 + (2 << 7) = 300. A fifth byte with the top bit still set is
        // refused.
        value = 0;
        for (int shift = 0; shift < 35; shift += 7)
        {
            uint32_t byte = 0;
            if (!Byte(byte))
                return false;
            value |= (byte & 0x7f) << shift;
            if ((byte & 0x80) == 0)
                return true;
        }
        return false;
    }
    bool Skip(uint64_t count)
    {
        // Comparing with what is left avoids the overflow that position plus count could have. The
        // subtraction needs a position not past the end, which holds because callers read a byte
        // successfully before they skip.
        if (count > m_Size - m_Position)
            return false;
        m_Position += count;
        return true;
    }
    uint64_t Position() const { return m_Position; }

private:
    const unsigned char* m_Bytes;
    size_t m_Size;
    uint64_t m_Position;
};

uint32_t Read32(const unsigned char* p)
{
    // Built byte by byte, lowest first, so neither the alignment of the pointer nor the byte order
    // of the machine matters: 01 02 00 00 gives 513.
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// ---- The header and the tables -------------------------------------------------------------
const unsigned char kMagic[8] = {0x14, 0xa6, 0x7f, 0xfd, 0x23, 0x26, 0xe8, 0x45};
const uint32_t kMajorVersion = 50;
const size_t kHeaderSize = 8 + 4 + 4 + 16; // magic, major, minor, identifier
const size_t kOffsetTableSize = 20 * 4;

// Fields of the offset table, in 32-bit words.
enum OffsetTableField
{
    kTotalFileSize = 0,
    kCompileUnitCount = 3,
    kCompileUnitTableOffset = 4,
    kSourceCount = 6,
    kSourceTableOffset = 7,
    kMethodCount = 9,
    kMethodTableOffset = 10,
    kAnonymousScopeTableOffset = 14,
    kAnonymousScopeTableSize = 15,
    kLineRange = 17,
    kOpcodeBase = 18,
};

const uint64_t kIndexEntrySize = 8;   // compile units and sources: index, data offset
const uint64_t kMethodEntrySize = 12; // token, data offset, line-number table offset

// ---- A method's record and line numbers -----------------------------------------------------
// The record's flags: a column per row, and an end line and column per row.
const uint32_t kColumnsIncluded = 1u << 1;
const uint32_t kEndInfoIncluded = 1u << 2;

// The standard opcodes the runtime knows; any other below the opcode base
// aborts it.
enum LineOpcode : uint32_t
{
    kExtended = 0,
    kCopy = 1,
    kAdvanceOffset = 2,
    kAdvanceLine = 3,
    kSetFile = 4,
    kConstantAddOffset = 8,
};
const uint32_t kEndSequence = 1;

// Walks the program to its end marker; counts the rows it emits.
bool WalkLineNumbers(BoundedReader& reader, uint32_t opcodeBase, uint32_t sourceCount, uint32_t& rows,
                     std::string& reason)
{
    rows = 0;
    // Each turn consumes at least one byte, so the loop ends at the end marker or at the end of
    // the file.
    for (;;)
    {
        uint32_t opcode = 0, value = 0;
        if (!reader.Byte(opcode))
        {
            reason = "a line-number table runs past the end of the file";
            return false;
        }
        if (opcode == kExtended)
        {
            uint32_t size = 0, extended = 0;
            // The size counts the extended opcode's own byte, so with a size of 3 two more bytes
            // are skipped. A size of 0 must be refused first, or size - 1 would wrap to a huge
            // count.
            if (!reader.Byte(size) || size == 0 || !reader.Byte(extended) || !reader.Skip(size - 1))
            {
                reason = "a line-number table runs past the end of the file";
                return false;
            }
            // The end marker is the one way to succeed; other extended opcodes are stepped over
            // whole. The reader is left just behind the marker, where CheckMethod goes on to read
            // the columns.
            if (extended == kEndSequence)
                return true;
            continue;
        }
        // This test comes before the switch, so the file's opcode base decides what counts as a
        // standard opcode: with a base of 4, opcode 8 emits a row. These opcodes carry no
        // operands.
        if (opcode >= opcodeBase)
        {
            ++rows;
            continue;
        }
        switch (opcode)
        {
        case kCopy:
            ++rows;
            break;
        case kAdvanceOffset:
        case kAdvanceLine:
            // The value itself is not used; it is read to move past its bytes.
            if (!reader.Number(value))
            {
                reason = "a line-number table runs past the end of the file";
                return false;
            }
            break;
        case kSetFile:
            // Source files are numbered from 1: with three sources, 1 to 3 pass and 0 or 4 fails.
            // A number cut off by the end of the file gives the same reason.
            if (!reader.Number(value) || value == 0 || value > sourceCount)
            {
                reason = "a line-number table names a source file the file does not list";
                return false;
            }
            break;
        case kConstantAddOffset:
            break;
        default:
            reason = "a line-number table holds an unknown opcode";
            return false;
        }
    }
}

// Reads the seven numbers at the start of the record, checks those that refer to something else,
// then walks the line-number program and the columns stored right behind it.
bool CheckMethod(const unsigned char* bytes, size_t size, uint32_t dataOffset, uint32_t lineTableOffset,
                 uint32_t compileUnitCount, uint32_t sourceCount, uint32_t opcodeBase, std::string& reason)
{
    // compile unit, locals, namespace, code blocks, scope variables, real name, flags
    uint32_t fields[7];
    BoundedReader record(bytes, size, dataOffset);
    for (uint32_t& field : fields)
    {
        if (!record.Number(field))
        {
            reason = "a method's record runs past the end of the file";
            return false;
        }
    }
    // Compile units are numbered from 1, so 0 names none.
    if (fields[0] == 0 || fields[0] > compileUnitCount)
    {
        reason = "a method names a compile unit the file does not list";
        return false;
    }
    // Locals, code blocks, scope variables and the real name are file offsets and must start
    // inside the file. The namespace and the flags are not offsets, so they are left out.
    for (int i : {1, 3, 4, 5})
    {
        if (fields[i] >= size)
        {
            reason = "a method's record points past the end of the file";
            return false;
        }
    }
    BoundedReader lines(bytes, size, lineTableOffset);
    uint32_t rows = 0;
    if (!WalkLineNumbers(lines, opcodeBase, sourceCount, rows, reason))
        return false;
    // A row without a set file names the first source file.
    if (rows > 0 && sourceCount == 0)
    {
        reason = "a line-number table names a source file the file does not list";
        return false;
    }
    // The columns flag adds one number per row, the end flag two (line and column). With both set,
    // ten rows need thirty numbers.
    const uint32_t perRow = ((fields[6] & kColumnsIncluded) ? 1 : 0) + ((fields[6] & kEndInfoIncluded) ? 2 : 0);
    // The product is taken in 64 bits because up to three times a 32-bit row count may not fit in
    // 32. A huge count still ends early, as each number uses up at least one byte of the file.
    for (uint64_t i = 0; i < static_cast<uint64_t>(rows) * perRow; ++i)
    {
        uint32_t value = 0;
        if (!lines.Number(value))
        {
            reason = "a line-number table's columns run past the end of the file";
            return false;
        }
    }
    return true;
}

bool TableFits(uint64_t offset, uint64_t count, uint64_t entrySize, size_t size)
{
    // The offset is tested first so that the subtraction can't wrap, and dividing avoids an
    // overflow of count times entry size. In a file of 1000 bytes, a table at 904 with entries of
    // 12 has room for 96 / 12 = 8.
    return offset <= size && count <= (size - offset) / entrySize;
}
} // namespace

// ---- The check -------------------------------------------------------------------------------
bool ManagedSymbolFileFitsItsBytes(const unsigned char* bytes, size_t size, std::string& reason)
{
    // The header and the offset table take 32 + 80 = 112 bytes. The fixed-position reads below
    // rely on this test.
    if (bytes == nullptr || size < kHeaderSize + kOffsetTableSize)
    {
        reason = "it is shorter than its header";
        return false;
    }
    for (size_t i = 0; i < sizeof(kMagic); ++i)
    {
        if (bytes[i] != kMagic[i])
        {
            reason = "it is not a debug symbol file";
            return false;
        }
    }
    if (Read32(bytes + 8) != kMajorVersion)
    {
        reason = "its version is not " + std::to_string(kMajorVersion);
        return false;
    }
    const unsigned char* table = bytes + kHeaderSize;
    // Words are counted from the end of the header, so field 17 is read at byte 32 + 68 = 100.
    auto field = [table](OffsetTableField index) { return Read32(table + 4 * index); };
    // An exact match is required, so a file cut short and one with extra bytes at its end are both
    // refused.
    if (field(kTotalFileSize) != size)
    {
        reason = "it holds " + std::to_string(size) + " bytes, its header says " + std::to_string(field(kTotalFileSize));
        return false;
    }
    const uint32_t compileUnits = field(kCompileUnitCount), sources = field(kSourceCount),
                   methods = field(kMethodCount);
    // Once the tables are known to fit, the loops below can read their entries without further
    // bounds tests.
    if (!TableFits(field(kCompileUnitTableOffset), compileUnits, kIndexEntrySize, size) ||
        !TableFits(field(kSourceTableOffset), sources, kIndexEntrySize, size) ||
        !TableFits(field(kMethodTableOffset), methods, kMethodEntrySize, size) ||
        !TableFits(field(kAnonymousScopeTableOffset), field(kAnonymousScopeTableSize), 1, size))
    {
        reason = "a table runs past the end of the file";
        return false;
    }
    // A line range of 0 would make the runtime divide by zero on every special opcode.
    if (field(kLineRange) == 0 || field(kOpcodeBase) == 0 || field(kOpcodeBase) > 255)
    {
        reason = "its line-number settings are out of range";
        return false;
    }
    for (uint32_t i = 0; i < compileUnits; ++i)
    {
        // The data offset is the second word of an entry, hence the 4: for a table at 200, entry 2
        // has it at 200 + 16 + 4 = 220.
        if (Read32(bytes + field(kCompileUnitTableOffset) + i * kIndexEntrySize + 4) >= size)
        {
            reason = "a compile unit points past the end of the file";
            return false;
        }
    }
    for (uint32_t i = 0; i < sources; ++i)
    {
        // The record starts with the file name: its length, then its bytes.
        BoundedReader source(bytes, size, Read32(bytes + field(kSourceTableOffset) + i * kIndexEntrySize + 4));
        uint32_t nameLength = 0;
        // The skip moves over the name without reading it, which proves that its last byte lies
        // inside the file too.
        if (!source.Number(nameLength) || !source.Skip(nameLength))
        {
            reason = "a source file's record runs past the end of the file";
            return false;
        }
    }
    for (uint32_t i = 0; i < methods; ++i)
    {
        const unsigned char* entry = bytes + field(kMethodTableOffset) + i * kMethodEntrySize;
        // Word 1 of the entry is the record's offset and word 2 that of the line-number table; the
        // token in word 0 is not looked at. CheckMethod has already set the reason when it fails.
        if (!CheckMethod(bytes, size, Read32(entry + 4), Read32(entry + 8), compileUnits, sources,
                         field(kOpcodeBase), reason))
            return false;
    }
    return true;
}
