/*
 * Checks the bounds check for debug symbol files against a real symbol file: the untouched file
 * must pass, while edited or shortened copies must be refused. Positions inside the file are read
 * from its own offset table, so the edits land on live records. The damage test also compares the
 * reason given, which shows that the intended check did the refusing.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "Runtime/Mono/ManagedSymbolFileBounds.h"
#include "Runtime/Utilities/File.h"

namespace
{
// The engine image's symbols, as the compiler wrote them: a thousand methods
// with line-number tables and columns.
std::string EngineSymbols()
{
    std::string bytes;
    ReadFileToString(bytes, std::string(OVANA_DEMO_DATA_FOLDER) + "/Managed/OvanaEngine.dll.mdb");
    return bytes;
}

bool Fits(const std::string& bytes, std::string& reason)
{
    return ManagedSymbolFileFitsItsBytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), reason);
}

uint32_t Get32(const std::string& bytes, size_t offset)
{
    // Goes from the highest byte down, since the file stores the lowest byte first. The unsigned
    // cast stops a byte such as 0xff from filling the upper bits.
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[offset + i]);
    return value;
}

void Put32(std::string& bytes, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<char>(value >> (8 * i));
}

// Offsets in the file: the offset table follows a 32-byte header.
const size_t kTable = 32;
// Fields are four bytes wide: field 10 lies at 32 + 40 = 72 and field 17 at 32 + 68 = 100.
size_t Field(int index)
{
    return kTable + 4 * static_cast<size_t>(index);
}
const int kMethodTableOffsetField = 10;
const int kLineRangeField = 17;
} // namespace

TEST(ManagedSymbolFileBounds, TheCompilersSymbolsFit)
{
    const std::string symbols = EngineSymbols();
    // A file that could not be read gives an empty string, which ends the test here.
    ASSERT_GT(symbols.size(), 4096u);
    std::string reason;
    EXPECT_TRUE(Fits(symbols, reason)) << reason;
}

TEST(ManagedSymbolFileBounds, DamageTheRuntimeWouldTrustIsRefused)
{
    const std::string good = EngineSymbols();
    ASSERT_GT(good.size(), 4096u);
    const uint32_t methodTable = Get32(good, Field(kMethodTableOffsetField));
    // The third word of the first method record is used as a file offset to that method's
    // line-number table.
    const uint32_t firstLineTable = Get32(good, methodTable + 8);
    const struct
    {
        const char* name;
        // The lambdas capture nothing, so they convert to plain function pointers and get both
        // offsets as arguments.
        void (*damage)(std::string&, uint32_t methodTable, uint32_t firstLineTable);
        const char* reason;
    } cases[] = {
        {"cut inside the header", [](std::string& b, uint32_t, uint32_t) { b.resize(100); },
         "it is shorter than its header"},
        {"cut at the end", [](std::string& b, uint32_t, uint32_t) { b.resize(b.size() - 1); }, "bytes, its header says"},
        {"other magic", [](std::string& b, uint32_t, uint32_t) { b[0] ^= 1; }, "it is not a debug symbol file"},
        {"other version", [](std::string& b, uint32_t, uint32_t) { Put32(b, 8, 49); }, "its version is not 50"},
        {"line range of zero", [](std::string& b, uint32_t, uint32_t) { Put32(b, Field(kLineRangeField), 0); },
         "its line-number settings are out of range"},
        {"method table past the end",
         [](std::string& b, uint32_t, uint32_t) { Put32(b, Field(kMethodTableOffsetField), uint32_t(b.size() - 4)); },
         "a table runs past the end of the file"},
        {"method count past the end", [](std::string& b, uint32_t, uint32_t) { Put32(b, Field(9), 0x10000000); },
         "a table runs past the end of the file"},
        {"method record past the end",
         [](std::string& b, uint32_t table, uint32_t) { Put32(b, table + 4, uint32_t(b.size())); },
         "a method's record runs past the end of the file"},
        {"line table past the end",
         [](std::string& b, uint32_t table, uint32_t) { Put32(b, table + 8, uint32_t(b.size() + 100)); },
         "a line-number table runs past the end of the file"},
        {"unknown standard opcode", [](std::string& b, uint32_t, uint32_t lines) { b[lines] = 5; },
         "a line-number table holds an unknown opcode"},
        {"source file not listed",
         [](std::string& b, uint32_t, uint32_t lines) {
             // File 16383, in two bytes: beyond any count the library reaches.
             b[lines] = 4;
             // Seven bits a byte, low group first, with the top bit meaning that more follows: 127
             // + (127 << 7) = 16383.
             b[lines + 1] = static_cast<char>(0xff);
             b[lines + 2] = 0x7f;
         },
         "a line-number table names a source file the file does not list"},
    };
    for (const auto& c : cases)
    {
        std::string damaged = good;
        // Both offsets come from the undamaged file, so they stay right whatever the edit does to
        // the copy.
        c.damage(damaged, methodTable, firstLineTable);
        std::string reason;
        EXPECT_FALSE(Fits(damaged, reason)) << c.name;
        // A refusal alone is not enough, since a different check might have caught the damage
        // first.
        EXPECT_NE(reason.find(c.reason), std::string::npos) << c.name << ": " << reason;
    }
}

// Every shorter copy is refused: its stored size no longer matches, and no
// read of the check goes past the copy (the sanitizer build proves it).
TEST(ManagedSymbolFileBounds, EveryCutIsRefused)
{
    const std::string good = EngineSymbols();
    ASSERT_GT(good.size(), 4096u);
    // Samples the lengths 0, 97, 194 and so on; the full length is never reached, so each copy
    // must be refused.
    for (size_t cut = 0; cut < good.size(); cut += 97)
    {
        std::string reason;
        EXPECT_FALSE(Fits(good.substr(0, cut), reason)) << cut;
    }
}
