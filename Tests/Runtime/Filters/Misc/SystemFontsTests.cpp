// The system font table, the folder scan and the system font map.
#include <cstring>
#include <fstream>
#include <iterator>

#include "FontTestEnvironment.h"
#include "Runtime/Filters/Misc/SystemFonts.h"
#include "Runtime/Utilities/ApplicationPaths.h"
#include "Tests/TestSupport/TemporaryFolder.h"

namespace
{
// Iterating over the stream buffer skips no whitespace, so the bytes come back exactly as stored.
// A file that cannot be opened gives an empty vector, and MakeCollection indexes the result
// directly, so its paths must exist.
std::vector<std::uint8_t> ReadFileBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// TrueType numbers are stored with the high byte first. The bytes 00 01 00 00 give 0x00010000,
// whatever the byte order of the machine. Widening before the shift keeps a first byte of 0x80 or
// more out of the sign bit of an int.
std::uint32_t ReadBig32(const std::uint8_t* at)
{
    return std::uint32_t(at[0]) << 24 | std::uint32_t(at[1]) << 16 | std::uint32_t(at[2]) << 8 | at[3];
}

void WriteBig32(std::uint8_t* at, std::uint32_t value)
{
    at[0] = std::uint8_t(value >> 24);
    at[1] = std::uint8_t(value >> 16);
    at[2] = std::uint8_t(value >> 8);
    at[3] = std::uint8_t(value);
}

// A font collection of whole TrueType files, each with its table offsets
// moved to where it lies in the collection.
std::vector<std::uint8_t> MakeCollection(const std::vector<std::string>& paths)
{
    // The header is a tag, a version and a font count of 4 bytes each, then one 4-byte offset per
    // font: three paths give 12 + 12 = 24 bytes.
    const std::uint32_t headerSize = 12 + 4 * std::uint32_t(paths.size());
    std::vector<std::uint8_t> collection(headerSize, 0);
    std::memcpy(collection.data(), "ttcf", 4);
    WriteBig32(&collection[4], 0x00010000);
    WriteBig32(&collection[8], std::uint32_t(paths.size()));
    for (size_t i = 0; i < paths.size(); ++i)
    {
        // Starting each font on a multiple of 4 keeps its tables on the alignment they had in
        // their own file.
        while (collection.size() % 4 != 0)
            collection.push_back(0);
        const std::uint32_t base = std::uint32_t(collection.size());
        WriteBig32(&collection[12 + 4 * i], base);
        std::vector<std::uint8_t> font = ReadFileBytes(paths[i]);
        // The number of tables is a 16-bit value, high byte first, at byte 4 of the font.
        const int tableCount = int(font[4]) << 8 | font[5];
        for (int t = 0; t < tableCount; ++t)
        {
            // The table directory starts at byte 12 with 16-byte entries, and an entry's offset
            // field lies 8 bytes in. For the second table that is 12 + 16 + 8 = byte 36.
            std::uint8_t* offset = &font[12 + 16 * t + 8];
            // Offsets in a collection count from the start of the whole file. A table at 300 in a
            // font placed at 1000 must therefore read 1300.
            WriteBig32(offset, ReadBig32(offset) + base);
        }
        collection.insert(collection.end(), font.begin(), font.end());
    }
    return collection;
}

// Points the platform's font folder at a temporary one and sets the global font map aside, so a
// test sees just the files it writes.
class SystemFonts : public FontFixture
{
protected:
    void SetUp() override
    {
        FontFixture::SetUp();
        ASSERT_TRUE(folder.Create("system-fonts"));
        m_Saved = GetPlatformFolders();
        PlatformFolders folders = m_Saved;
        folders.fonts = folder.Path();
        SetPlatformFolders(folders);
        // m_SavedMap starts empty, so the swap leaves the global map empty for the test and holds
        // the former entries until TearDown swaps them back.
        m_SavedMap.swap(GetSystemFontMap());
    }
    void TearDown() override
    {
        SetPlatformFolders(m_Saved);
        m_SavedMap.swap(GetSystemFontMap());
        FontFixture::TearDown();
    }
    // An empty file has a name for the scan to find but no font data to read, which shows whether
    // an entry came from the table.
    void Touch(const std::string& name) { WriteFile(folder.Path() + "/" + name, {}); }

    TemporaryFolder folder;

private:
    PlatformFolders m_Saved;
    SystemFontMap m_SavedMap;
};

// The tests that need real font data read it from this folder, so the DejaVu fonts must be
// installed there.
const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/";
} // namespace

TEST_F(SystemFonts, TheTableDescribesItsFilesWithoutOpeningThem)
{
    EXPECT_EQ(GetSystemFontTableSize(), 117);
    // The rows are looked up by file name without folder or extension. GeezaProBold has the style
    // name "Bold" but style flags 0, which is why it later shares a key with the regular Geeza Pro
    // file.
    struct
    {
        const char* file;
        const char* family;
        const char* style;
        int styleFlags;
        long faceFlags;
    } const rows[] = {
        {"Arial", "Arial", "Regular", 0, 0x59},
        {"ArialBoldItalic", "Arial", "Bold Italic", 3, 0x59},
        {"CourierNew", "Courier New", "Regular", 0, 0x1f},
        {"HiraginoKakuGothicProNW6", "Hiragino Kaku Gothic ProN", "W6", 2, 0x39},
        {"STHeiti-Light", "Heiti TC", "Light", 0, 0x1b},
        {"_PO_Papyrus", "Papyrus", "Regular", 0, 0x19},
        {"_H__PO_Didot", "Didot", "Regular", 0, 0x19},
        {"_H_AvenirNext", "Avenir Next", "Bold", 2, 0x59},
        {"GeezaProBold", "Geeza Pro", "Bold", 0, 0x19},
    };
    for (const auto& row : rows)
    {
        std::string family, style;
        // No row expects -1, so a lookup that returned true without filling in the flags would
        // fail below.
        int styleFlags = -1;
        long faceFlags = -1;
        ASSERT_TRUE(LookupSystemFontTable(row.file, family, style, styleFlags, faceFlags)) << row.file;
        EXPECT_EQ(family, row.family);
        EXPECT_EQ(style, row.style);
        EXPECT_EQ(styleFlags, row.styleFlags);
        EXPECT_EQ(faceFlags, row.faceFlags);
    }
    std::string family, style;
    int styleFlags = 0;
    long faceFlags = 0;
    EXPECT_FALSE(LookupSystemFontTable("DejaVuSans", family, style, styleFlags, faceFlags));
}

TEST_F(SystemFonts, KnownFilesAreMappedByTheTableAndTheSuffixTestIsCaseSensitive)
{
    // Empty files: opening any of them would fail, so these come from the table.
    for (const char* name : {"Arial.ttf", "ArialBold.ttf", "ArialItalic.ttf", "Verdana.TTF", "notes.txt"})
        Touch(name);
    // Verdana.TTF is left out for its upper-case suffix and notes.txt for its kind. The comparison
    // covers the order of the paths as well as their presence.
    std::vector<std::string> paths;
    ScanSystemFontFolder(paths);
    EXPECT_EQ(paths, std::vector<std::string>({folder.Path() + "/Arial.ttf", folder.Path() + "/ArialBold.ttf",
                                               folder.Path() + "/ArialItalic.ttf"}));
    BuildSystemFontMap();
    const SystemFontMap& map = GetSystemFontMap();
    // Stops the test on a wrong count, before at() would throw for a missing key.
    ASSERT_EQ(map.size(), 3u);
    EXPECT_EQ(map.at(FontFaceKey("Arial", 0)).path, folder.Path() + "/Arial.ttf");
    EXPECT_EQ(map.at(FontFaceKey("Arial", kFontStyleBold)).path, folder.Path() + "/ArialBold.ttf");
    EXPECT_EQ(map.at(FontFaceKey("Arial", kFontStyleItalic)).path, folder.Path() + "/ArialItalic.ttf");

    // A name ending in the letters without a dot counts.
    WriteFile(folder.Path() + "/sansttf", ReadFileBytes(kDejaVu + "DejaVuSans.ttf"));
    // The same vector is passed again with three paths still in it. A count of 4 shows that the
    // scan replaces the contents; appending would give 7.
    ScanSystemFontFolder(paths);
    EXPECT_EQ(paths.size(), 4u);
}

TEST_F(SystemFonts, EveryFaceOfACollectionIsFiled)
{
    WriteFile(folder.Path() + "/Three.ttc",
              MakeCollection({kDejaVu + "DejaVuSans.ttf", kDejaVu + "DejaVuSans-Bold.ttf", kDejaVu + "DejaVuSerif.ttf"}));
    BuildSystemFontMap();
    const SystemFontMap& map = GetSystemFontMap();
    // One file gives three entries here, told apart by family and style. The face index is the
    // font's position in the list given to MakeCollection, so the serif face gets 2.
    ASSERT_EQ(map.size(), 3u);
    EXPECT_EQ(map.at(FontFaceKey("DejaVu Sans", 0)).faceIndex, 0);
    EXPECT_EQ(map.at(FontFaceKey("DejaVu Sans", kFontStyleBold)).faceIndex, 1);
    EXPECT_EQ(map.at(FontFaceKey("DejaVu Serif", 0)).faceIndex, 2);
    // The third face opens from the collection.
    Font& font = MakeFont(true, 16);
    // The list is empty so that no listed fallback font can supply the face in place of the
    // requested one.
    std::vector<PPtr<Font>> noFallbacks;
    FT_FaceRec_* face = GetFontFace(font.GetFaceMap(), FontFaceKey("DejaVu Serif", 0), noFallbacks);
    EXPECT_NE(face, nullptr);
}

TEST_F(SystemFonts, AFileWithThePlainStyleNameWinsItsKey)
{
    // Both pairs share a key. Geeza Pro's later file is called "Bold": the first stays.
    // Papyrus's later file is "Regular": it replaces the first.
    for (const char* name : {"GeezaPro.ttf", "GeezaProBold.ttf", "Papyrus.ttf", "_PO_Papyrus.ttf"})
        Touch(name);
    BuildSystemFontMap();
    const SystemFontMap& map = GetSystemFontMap();
    // In byte order '.' comes before 'B', so GeezaPro.ttf precedes GeezaProBold.ttf, and 'P' comes
    // before '_', so Papyrus.ttf precedes _PO_Papyrus.ttf. The outcome for a shared key depends on
    // the files being taken in that order.
    EXPECT_EQ(map.at(FontFaceKey("Geeza Pro", 0)).path, folder.Path() + "/GeezaPro.ttf");
    EXPECT_EQ(map.at(FontFaceKey("Papyrus", 0)).path, folder.Path() + "/_PO_Papyrus.ttf");
}

TEST_F(SystemFonts, AMissingFolderGivesAnEmptyMap)
{
    // Changes the fonts path alone and keeps the other folders. The fixture's TearDown restores
    // the saved set, so the test need not undo this.
    PlatformFolders folders = GetPlatformFolders();
    folders.fonts = folder.Path() + "/missing";
    SetPlatformFolders(folders);
    BuildSystemFontMap();
    EXPECT_TRUE(GetSystemFontMap().empty());
}
