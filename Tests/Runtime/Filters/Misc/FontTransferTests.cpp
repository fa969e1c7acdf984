// The font's stored form.
#include <cstring>

#include "FontTestEnvironment.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Serialize/TypeTree.h"

namespace
{
using FontTransfer = FontFixture;

// The last place the float's bytes occur.
size_t FindFloat(const ByteVector& bytes, float value)
{
    std::uint8_t pattern[4];
    std::memcpy(pattern, &value, 4);
    // The size of the vector doubles as the "not found" answer, also for fewer than four bytes.
    // The search moves by single bytes and compares exact bit patterns.
    size_t found = bytes.size();
    // Adding 4 to i, rather than taking 4 from the size, avoids unsigned wrap-around on a short
    // vector.
    for (size_t i = 0; i + 4 <= bytes.size(); ++i)
        if (std::memcmp(&bytes[i], pattern, 4) == 0)
            found = i;
    return found;
}
} // namespace

TEST_F(FontTransfer, TheFieldsTravelInOrder)
{
    Font& source = MakeFont(false, 12);
    source.SetAscent(9.5f);
    source.GetFontNamesForEditing() = {"abc"};
    // Three bytes are used on purpose: the stored form pads them to four, and the read must still
    // return three.
    source.GetFontData() = {'x', 'y', 'z'};
    CharacterInfo info;
    info.index = 65;
    info.width = 4.0f;
    info.flipped = true;
    source.GetCharacterInfos().push_back(info);
    source.GetKerningValuesForEditing().push_back(std::make_pair(KerningPair('A', 'V'), -1.5f));

    ByteVector bytes;
    // The total is 160 bytes. It rests on the alignment after the name, after the bool in the
    // record, after each kerning key, and after the byte arrays, so dropping one of these would
    // shift the fields behind it.
    ASSERT_TRUE(WriteObjectToVector(source, bytes));
    // name 4 + 12 ("Test Font" aligned), six 4-byte fields, material 8, one
    // record 4 + 4 + 16 + 16 + 4 + 4, texture 8, kerning 4 + 8, pixel scale 4,
    // data 4 + 4, size, ascent, style 12, names 4 + 8, fallbacks 4, mode 4.
    EXPECT_EQ(bytes.size(), 16u + 24u + 8u + 48u + 8u + 12u + 4u + 8u + 12u + 12u + 4u + 4u);

    // Made with size 0 and no names, so matching values can only have come from the bytes.
    Font& read = MakeFont(false, 0);
    ASSERT_TRUE(ReadObjectFromVector(read, bytes));
    EXPECT_EQ(read.GetFontSize(), 12);
    EXPECT_EQ(read.GetAscent(), 9.5f);
    EXPECT_EQ(read.GetFontNames(), std::vector<std::string>({"abc"}));
    EXPECT_EQ(read.GetFontData().size(), 3u);
    ASSERT_EQ(read.GetCharacterInfos().size(), 1u);
    EXPECT_TRUE(read.GetCharacterInfos()[0].flipped);
    ASSERT_EQ(read.GetKerningValues().size(), 1u);
    EXPECT_EQ(read.GetKerningValues()[0].second, -1.5f);
}

TEST_F(FontTransfer, TheStoredSizeTruncatesAndKerningIsSorted)
{
    Font& source = MakeFont(false, 12);
    KerningValues& kerning = source.GetKerningValuesForEditing();
    // The pairs are added in reverse, each with its expected rank as its value. They sort by first
    // character, then by second: (A, B), (A, Z), (B, A).
    kerning.push_back(std::make_pair(KerningPair('B', 'A'), 3.0f));
    kerning.push_back(std::make_pair(KerningPair('A', 'Z'), 2.0f));
    kerning.push_back(std::make_pair(KerningPair('A', 'B'), 1.0f));
    ByteVector bytes;
    ASSERT_TRUE(WriteObjectToVector(source, bytes));
    // From the end: mode, fallbacks, names (none), style and ascent, then the size.
    const size_t at = bytes.size() - 24;
    // The 24 bytes are six fields of four each. Confirming that 12.0 sits there keeps the patch
    // below from landing in another field if the layout changes.
    ASSERT_EQ(FindFloat(bytes, 12.0f), at);
    // The size is stored as a float but held as an int. 12.7 tells truncation, which gives 12,
    // from rounding, which would give 13.
    const float stored = 12.7f;
    std::memcpy(&bytes[at], &stored, 4);

    Font& read = MakeFont(false, 0);
    ASSERT_TRUE(ReadObjectFromVector(read, bytes));
    EXPECT_EQ(read.GetFontSize(), 12);
    const KerningValues& sorted = read.GetKerningValues();
    ASSERT_EQ(sorted.size(), 3u);
    EXPECT_EQ(sorted[0].second, 1.0f);
    EXPECT_EQ(sorted[1].second, 2.0f);
    EXPECT_EQ(sorted[2].second, 3.0f);

    // A size no int holds reads as 0.
    const float huge = 1e30f;
    // Converting an out-of-range float to int is undefined in C++, so the reader needs a range
    // check before it. The same object is read again, so its 12 must be replaced by 0 and not
    // kept.
    std::memcpy(&bytes[at], &huge, 4);
    ASSERT_TRUE(ReadObjectFromVector(read, bytes));
    EXPECT_EQ(read.GetFontSize(), 0);
}

TEST_F(FontTransfer, ADynamicFontNeitherWritesNorKeepsItsTable)
{
    Font& font = MakeFont(true, 16);
    font.AddCharacterInfo(Rectf(), Rectf(), 3.0f, 'a', false, 0, 0);
    ByteVector dynamicBytes;
    ASSERT_TRUE(WriteObjectToVector(font, dynamicBytes));

    Font& bitmap = MakeFont(false, 16);
    // One record is enough to show that the dynamic reader takes it from the stream and then
    // discards it.
    bitmap.GetCharacterInfos().push_back(CharacterInfo());
    ByteVector bitmapBytes;
    ASSERT_TRUE(WriteObjectToVector(bitmap, bitmapBytes));

    // Read the bitmap font's bytes (one stored record) with the convert case turned dynamic.
    const size_t convertCase = 16 + 20;
    // The convert case lies at byte 36: 16 for the name, then five 4-byte fields, from the ASCII
    // offset to the character padding.
    const std::int32_t dynamicCase = Font::kConvertCaseDynamic;
    std::memcpy(&bitmapBytes[convertCase], &dynamicCase, 4);
    Font& read = MakeFont(true, 0);
    ASSERT_TRUE(ReadObjectFromVector(read, bitmapBytes));
    EXPECT_TRUE(read.IsDynamic());
    EXPECT_TRUE(read.GetCharacterInfos().empty());
    // The size is stored after the character table, so reading 16 shows the dropped record was
    // still consumed in full.
    EXPECT_EQ(read.GetFontSize(), 16);

    // Written, the dynamic font's table is empty: the bytes of a bitmap font without records.
    Font& empty = MakeFont(false, 16);
    // The texture and the names are made equal because they are stored too. The convert case is
    // then the only field that differs, and it is patched below.
    empty.SetTexture(font.GetTexturePPtr());
    empty.GetFontNamesForEditing() = font.GetFontNames();
    ByteVector emptyBytes;
    ASSERT_TRUE(WriteObjectToVector(empty, emptyBytes));
    std::memcpy(&emptyBytes[convertCase], &dynamicCase, 4);
    // Both fonts got the same object name and size from MakeFont, so equal bytes mean that the
    // record for 'a' was not written.
    EXPECT_TRUE(std::vector<std::uint8_t>(dynamicBytes.begin(), dynamicBytes.end()) ==
                std::vector<std::uint8_t>(emptyBytes.begin(), emptyBytes.end()));
}

TEST_F(FontTransfer, TheTypeTreeNamesTheFields)
{
    Font& font = MakeFont(false, 12);
    TypeTree tree;
    BuildTypeTreeForObject(font, tree);
    // Each child is flattened to "name:type", so one comparison covers the names, the types and
    // the order in which the fields are stored.
    std::vector<std::string> names;
    for (const TypeTree& child : tree.m_Children)
        names.push_back(child.m_Name + ":" + child.m_Type);
    EXPECT_EQ(names, std::vector<std::string>(
                         {"m_Name:string", "m_AsciiStartOffset:int", "m_Kerning:float", "m_LineSpacing:float",
                          "m_CharacterSpacing:int", "m_CharacterPadding:int", "m_ConvertCase:int",
                          "m_DefaultMaterial:PPtr<Material>", "m_CharacterRects:vector", "m_Texture:PPtr<Texture>",
                          "m_KerningValues:map", "m_PixelScale:float", "m_FontData:vector", "m_FontSize:float",
                          "m_Ascent:float", "m_DefaultStyle:unsigned int", "m_FontNames:vector",
                          "m_FallbackFonts:vector", "m_FontRenderingMode:int"}));
    EXPECT_EQ(tree.m_Version, 4);
    // An array's element is reached through the "Array.data" nodes, and every record shares that
    // one description.
    const TypeTree* record = TypeTree::FindByPath(tree, "m_CharacterRects.Array.data");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->m_Type, "CharacterInfo");
    EXPECT_EQ(record->m_Version, 2);
    EXPECT_EQ(TypeTree::FindByPath(tree, "m_CharacterRects.Array.data.index")->m_Type, "unsigned int");
    // A map is described as an array of pairs: data.first is the kerning pair and its own second
    // is the right-hand character, stored in 16 bits.
    const TypeTree* kerningKey = TypeTree::FindByPath(tree, "m_KerningValues.Array.data.first.second");
    ASSERT_NE(kerningKey, nullptr);
    EXPECT_EQ(kerningKey->m_Type, "UInt16");
    EXPECT_EQ(TypeTree::FindByPath(tree, "m_FontData.Array.data")->m_Type, "char");
    EXPECT_EQ(TypeTree::FindByPath(tree, "m_Texture")->m_MetaFlag & 1u, 1u);
}
