// Writes seed containers for WebContainerFuzzer into the folder given.
#include <cstdio>
#include <string>

#include "DataTools/WebContainerWriter/WebContainerWriter.h"
#include "Fuzz/FuzzSeedFile.h"

namespace
{
bool WriteSeed(const std::string& folder, const std::string& name, const Bytes& bytes)
{
    // The empty prefix puts the container at the very first byte of the file, which is where the
    // fuzzer starts parsing the header.
    return WriteSeedFile(folder + "/" + name, {}, bytes.data(), bytes.size());
}

// The fuzzer reads the disk-cache choice and the expected CRC from the
// header's unused word; the writer leaves it 0, so patch it in.
Bytes WithUnusedWord(Bytes container, std::uint32_t value)
{
    // The sum is 27, so bytes 27 to 30 are overwritten and the container must hold at least 31
    // bytes.
    const std::size_t at = 9 + 4 + 6 + 8;  // signature, version, the two version strings
    // Most significant byte first: a value of 1 is stored as 0, 0, 0, 1.
    for (int i = 0; i < 4; ++i)
        container[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
    return container;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <seed folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const std::vector<ContainedFile> small = {{"mainData", MakePatternBytes(300, 1)}, {"level0", MakePatternBytes(200, 2)}};
    // Together 152500 bytes, more than one 131072-byte chunk, so the raw container needs a second
    // round of the fuzzer's feeding loop.
    const std::vector<ContainedFile> multiBlock = {{"mainData", MakePatternBytes(2000, 3)},
                                                   {"sharedassets0.assets", MakePatternBytes(150000, 4)},
                                                   {"level0", MakePatternBytes(500, 5)}};
    WebContainerOptions compressed;
    WebContainerOptions raw;
    raw.compressed = false;
    WebContainerOptions oldVersion;
    oldVersion.streamVersion = 1;
    oldVersion.compressed = false;
    WebContainerOptions twoLevels;
    twoLevels.levelsBeforeLoad = 0;
    twoLevels.levelEnds = ContainedFileEnds(multiBlock);
    twoLevels.levelEnds.resize(2);

    // &= does not short-circuit: after a failed write the remaining seeds are still written, and
    // the exit code reports the failure.
    bool ok = true;
    ok &= WriteSeed(folder, "compressed-small", MakeWebContainer(small, compressed));
    ok &= WriteSeed(folder, "raw-small", MakeWebContainer(small, raw));
    ok &= WriteSeed(folder, "raw-version1", MakeWebContainer(small, oldVersion));
    ok &= WriteSeed(folder, "compressed-multiblock", MakeWebContainer(multiBlock, twoLevels));
    ok &= WriteSeed(folder, "raw-multiblock", MakeWebContainer(multiBlock, raw));
    // A low byte of 1 selects the disk-cache stream; the expected CRC becomes 1 >> 8, which is 0.
    ok &= WriteSeed(folder, "compressed-disk", WithUnusedWord(MakeWebContainer(small, compressed), 1));
    ok &= WriteSeed(folder, "raw-disk", WithUnusedWord(MakeWebContainer(small, raw), 1));
    // The shift puts the CRC's lower 24 bits where the fuzzer looks for them and leaves the low
    // byte 0, which selects the memory stream.
    ok &= WriteSeed(folder, "raw-crc", WithUnusedWord(MakeWebContainer(small, raw), ContainerCRC(small) << 8));
    ok &= WriteSeed(folder, "empty-directory", MakeWebContainer({}, raw));
    return ok ? 0 : 1;
}
