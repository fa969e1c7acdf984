/*
 * Sends small structs through the stream, remap and type tree transfers, then compares raw bytes,
 * field values and logged messages. Each struct under test lists its fields in one templated
 * Transfer, and that single list drives writing, reading, remapping and tree building alike, so
 * reordering fields shifts the byte offsets the tests spell out by hand. Most tests write an
 * object to a byte vector, sometimes overwrite a count or ID in it, and read it into a fresh
 * object. The resource image tests build their three stream words directly instead, since there
 * the array's data lies outside the stream.
 */
#include <gtest/gtest.h>

#include <set>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/BaseClasses/PersistentObjectProvider.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Tests/Runtime/Serialize/SerializeTestHelpers.h"
#include "Tests/Runtime/Serialize/SerializeTestTypes.h"
#include "Tests/TestSupport/LogCapture.h"

namespace
{
struct OneString
{
    std::string m_Value;
    DECLARE_SERIALIZE(OneString)
};
template <class TransferFunction>
void OneString::Transfer(TransferFunction& transfer)
{
    // The string's size varies, so the Align call after it has to stay: "abc" takes 4 count bytes
    // plus 3 characters and gets one zero byte to reach 8.
    TRANSFER(m_Value);
    transfer.Align();
}

TEST(StreamTransfer, StringIsCountPrefixedAndAligned)
{
    struct Case
    {
        const char* text;
        ByteVector bytes;
    };
    // These cover one byte of padding, an empty string that is only its count, and "abcd", whose 8
    // bytes already end on the boundary and get no padding.
    const Case cases[] = {
        {"abc", MakeBytes({3, 0, 0, 0, 'a', 'b', 'c', 0})},
        {"", MakeBytes({0, 0, 0, 0})},
        {"abcd", MakeBytes({4, 0, 0, 0, 'a', 'b', 'c', 'd'})},
    };
    for (const Case& c : cases)
    {
        OneString value{c.text};
        ByteVector bytes = WriteToBytes(value);
        EXPECT_EQ(AsStd(bytes), AsStd(c.bytes)) << c.text;
        OneString back;
        // The return value is the number of bytes consumed, so comparing it with the full size
        // shows that reading skips the padding too.
        EXPECT_EQ(ReadFromBytes(back, bytes), c.bytes.size());
        EXPECT_EQ(back.m_Value, c.text);
    }
}

// Every kind sees the same fields: write, read, write again gives the same
// bytes; an identity remap with write-back changes nothing.
class CountingFunctor : public GenerateIDFunctor
{
public:
    int32_t GenerateInstanceID(int32_t id, uint32_t flags) override
    {
        // The incoming ID is recorded before the offset is added, so seen holds the IDs as they
        // stood in the object, in transfer order. With the default offset of 0 the functor is an
        // identity mapping.
        seen.push_back({id, flags});
        return id + offset;
    }
    std::vector<std::pair<int32_t, uint32_t>> seen;
    int32_t offset = 0;
};

TEST(StreamTransfer, EveryKindRoundTripsEveryFieldType)
{
    TestEverything original = MakeSampleEverything();
    ByteVector bytes = WriteToBytes(original);

    TestEverything read;
    EXPECT_EQ(ReadFromBytes(read, bytes), bytes.size());
    EXPECT_EQ(AsStd(WriteToBytes(read)), AsStd(bytes));
    EXPECT_EQ(read.m_Name, "hello");
    EXPECT_EQ(read.m_Items.size(), 2u);
    EXPECT_EQ(read.m_Items[1].m_Label, "bcdef");
    EXPECT_EQ(read.m_Map.size(), 2u);
    EXPECT_EQ(read.m_Strings, original.m_Strings);
    EXPECT_EQ(read.m_Reference.instanceID, 42);

    CountingFunctor identity;
    // The last argument turns write-back on, so the returned IDs are stored into the object.
    // Because the functor returns them unchanged, any difference in the bytes written afterwards
    // would come from the remap pass itself.
    ReferenceRemapTransfer remap(identity, 0, true);
    read.Transfer(remap);
    EXPECT_EQ(AsStd(WriteToBytes(read)), AsStd(bytes));
    // References in transfer order: two items, the field, the map's values.
    const std::vector<int32_t> expected = {12, -14, 42, 2, 4};
    // This is an ASSERT because the loop below indexes seen by the expected size; going on with a
    // shorter list would read past its end.
    ASSERT_EQ(identity.seen.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(identity.seen[i].first, expected[i]);

    TypeTree tree;
    TypeTreeTransfer typeTree(tree, 0, nullptr, 0);
    typeTree.TransferRoot(read, "TestEverything");
    // The order matters as well as the names: children are compared one by one in the sequence
    // Transfer visits the fields. The size assertion below keeps i within this array.
    const char* names[] = {"m_SInt8", "m_UInt8", "m_Bool",  "m_SInt16", "m_UInt16",   "m_SInt32",
                           "m_UInt32", "m_SInt64", "m_Float", "m_Double", "m_Name",     "m_Items",
                           "m_Bytes",  "m_Reference", "m_Map", "m_Strings", "m_LocalPosition"};
    ASSERT_EQ(tree.m_Children.size(), sizeof(names) / sizeof(names[0]));
    size_t i = 0;
    for (const TypeTree& child : tree.m_Children)
        EXPECT_EQ(child.m_Name, names[i++]);
}

TEST(StreamTransfer, ReferenceWithoutFileFlagIsInstanceIDAndZero)
{
    // The reference starts at byte 8: 4 bytes for the leading integer and 4 for the empty string's
    // count, with no padding. Its own two words bring the total to 16.
    TestItem item{0, "", {-12}};
    ByteVector bytes = WriteToBytes(item);
    ASSERT_EQ(bytes.size(), 16u);
    int32_t pair[2];
    std::memcpy(pair, &bytes[8], 8);
    EXPECT_EQ(pair[0], -12);
    EXPECT_EQ(pair[1], 0);
    TestItem back;
    ReadFromBytes(back, bytes);
    EXPECT_EQ(back.m_Target.instanceID, -12);
}

class FakeFileIDs : public PersistentObjectProvider
{
public:
    Object* LoadFromActivationQueue(int32_t) override { return nullptr; }
    Object* ReadObject(int32_t) override { return nullptr; }
    bool IsObjectAvailable(int32_t) override { return false; }
    void UnpersistObject(int32_t, int) override {}
    // Inverse of InstanceIDToLocalIdentifier for even, non-negative IDs whose remainder by 1000 is
    // the doubled path ID: file 3 and path 5 give 3010, and 3010 splits back into 3 and 5. An odd
    // ID would lose its last bit in the division.
    int32_t FileIDToInstanceID(int32_t fileID, int32_t pathID) override { return 1000 * fileID + 2 * pathID; }
    void InstanceIDToLocalIdentifier(int32_t instanceID, int32_t& fileID, int32_t& pathID) override
    {
        fileID = instanceID / 1000;
        pathID = (instanceID % 1000) / 2;
    }
};

TEST(StreamTransfer, ReferenceWithFileFlagGoesThroughTheFileContext)
{
    FakeFileIDs fileIDs;
    // The provider is registered globally by address while the object lives on this test's stack,
    // so it has to be cleared again before the test returns.
    SetPersistentObjectProvider(&fileIDs);
    TestItem item{0, "", {3010}};
    // With the file flag the writer asks the provider to split the ID, so the stream holds the
    // pair (3, 5) rather than (3010, 0).
    ByteVector bytes = WriteToBytes(item, kReadWriteFromSerializedFile);
    int32_t pair[2];
    std::memcpy(pair, &bytes[8], 8);
    EXPECT_EQ(pair[0], 3);
    EXPECT_EQ(pair[1], 5);
    TestItem back;
    ReadFromBytes(back, bytes, kReadWriteFromSerializedFile);
    EXPECT_EQ(back.m_Target.instanceID, 3010);

    // Path ID 0 is null whatever the file ID; without the flag the pair is (ID, dropped).
    pair[1] = 0;
    std::memcpy(&bytes[8], pair, 8);
    ReadFromBytes(back, bytes, kReadWriteFromSerializedFile);
    EXPECT_EQ(back.m_Target.instanceID, 0);
    // The same bytes, now (3, 0), are read without the flag, so the first word is taken directly
    // as the instance ID and the provider's mapping plays no part.
    ReadFromBytes(back, bytes, 0);
    EXPECT_EQ(back.m_Target.instanceID, 3);
    SetPersistentObjectProvider(nullptr);
}

struct DeferredHolder
{
    // Holds either an object pointer or an instance ID not yet looked up. The test below checks
    // that a transfer moves the ID through without resolving it.
    DeferredObjectPtr<Object> m_Target;
    DECLARE_SERIALIZE(DeferredHolder)
};
template <class TransferFunction>
void DeferredHolder::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_Target);
}

TEST(StreamTransfer, PointerOrIDFieldsTakeTheirIDUnresolved)
{
    DeferredHolder holder;
    holder.m_Target.SetInstanceIDUnresolved(24);
    ByteVector bytes = WriteToBytes(holder);
    DeferredHolder back;
    ReadFromBytes(back, bytes);
    EXPECT_TRUE(back.m_Target.IsUnresolved());
    EXPECT_EQ(back.m_Target.GetInstanceID(), 24);

    CountingFunctor plusTwo;
    plusTwo.offset = 2;
    ReferenceRemapTransfer remap(plusTwo, 0, true);
    back.Transfer(remap);
    // An unresolved ID is stored with the lowest bit set, so 24 remapped by 2 becomes 26 and the
    // word reads 27. Remapping thus keeps the field in its unresolved form.
    EXPECT_EQ(back.m_Target.GetWord(), static_cast<uintptr_t>(26 | 1));

    TypeTree tree;
    TypeTreeTransfer typeTree(tree, 0, nullptr, 0);
    typeTree.TransferRoot(back, "DeferredHolder");
    // The tree names the field as an ordinary PPtr, matching what is on the stream, and not by its
    // C++ wrapper type.
    EXPECT_EQ(tree.m_Children.front().m_Type, "PPtr<Object>");
}

// ---- Damaged counts -------------------------------------------------------------
struct Counted
{
    std::vector<int32_t> m_Ints;
    std::vector<TestItem> m_Items;
    std::string m_Text;
    std::map<int32_t, int32_t> m_Map;
    int32_t m_After = 0;
    DECLARE_SERIALIZE(Counted)
};
template <class TransferFunction>
void Counted::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_Ints);
    TRANSFER(m_Items);
    TRANSFER(m_Text);
    transfer.Align();
    TRANSFER(m_Map);
    TRANSFER(m_After);
}

TEST(StreamTransfer, CountThatCannotFitIsRefusedBeforeAllocating)
{
    Counted original;
    original.m_Ints = {1, 2, 3};
    original.m_Items = {{1, "a", {2}}};
    original.m_Text = "text";
    original.m_Map = {{1, 2}};
    original.m_After = 77;
    const ByteVector good = WriteToBytes(original);
    // Sums what precedes the text: the int vector's count (4) and three ints (12), the item
    // vector's count (4) and one 20-byte item. That item is 4 for its integer, 8 for the padded
    // string "a" and 8 for the reference. The text count is therefore at 40, and changing the
    // sample values above means redoing this sum.
    const size_t textOffset = 4 + 12 + 4 + 20;

    struct Case
    {
        const char* what;
        size_t offset;
        int32_t count;
    };
    // Offsets point at count words: 0 for the ints, 16 for the items, 40 for the text and 48 for
    // the map, after the text's count and its four characters. The large values also probe size
    // arithmetic: 0x20000000 map entries of 8 bytes make 2^32, which would wrap to 0 in 32 bits.
    const Case cases[] = {
        {"huge int vector", 0, 0x7FFFFFFF},
        {"negative int vector", 0, -3},
        {"huge struct vector", 16, 0x10000000},
        {"huge string", textOffset, 0x40000000},
        {"negative string", textOffset, -1},
        {"huge map", textOffset + 8, 0x20000000},
    };
    for (const Case& c : cases)
    {
        // Starting from a fresh copy of the good bytes leaves exactly one damaged count per case.
        ByteVector bytes = good;
        std::memcpy(&bytes[c.offset], &c.count, 4);
        LogCapture capture;
        Counted read;
        EXPECT_LE(ReadFromBytes(read, bytes), bytes.size()) << c.what;
        // One bad count must give exactly one report, even though Transfer still goes on to the
        // fields after it. The capture is created inside the loop so that messages are counted per
        // case.
        ASSERT_EQ(capture.Messages().size(), 1u) << c.what;
        EXPECT_NE(capture.Messages()[0].message.find("The file 'MemoryStream' is corrupted! Remove it and launch ovana again!"),
                  std::string::npos)
            << c.what;
        // The undamaged sizes are the upper limits here: a refused count may leave the container
        // empty, but must not grow it beyond the three ints or four characters really present.
        EXPECT_LE(read.m_Ints.size(), 3u) << c.what;
        EXPECT_LE(read.m_Text.size(), 4u) << c.what;
    }
}

// ---- Typeless data ----------------------------------------------------------------
struct Typeless
{
    std::vector<uint8_t> m_Data;
    bool m_SkipOnRead = false;
    uint8_t m_Tail = 0;
    DECLARE_SERIALIZE(Typeless)
};
template <class TransferFunction>
void Typeless::Transfer(TransferFunction& transfer)
{
    int32_t size = static_cast<int32_t>(m_Data.size());
    // Passes the byte count by reference: writing emits the size taken from m_Data, while reading
    // replaces it with the count from the stream. The payload call has to follow with that same
    // size.
    transfer.TransferTypeless("m_Data", size);
    if constexpr (TransferFunction::IsReading())
    {
        m_Data.resize(static_cast<size_t>(size));
        // The buffer must be resized before its pointer is taken. A null pointer asks the reader
        // to step over the bytes without storing them.
        transfer.TransferTypelessData(size, m_SkipOnRead ? nullptr : m_Data.data());
    }
    else
        transfer.TransferTypelessData(size, m_Data.data());
    TRANSFER(m_Tail);
}

TEST(StreamTransfer, TypelessDataIsCountBytesAndAlignment)
{
    Typeless value{{1, 2, 3, 4, 5}, false, 9};
    ByteVector bytes = WriteToBytes(value);
    // Five bytes after the 4-byte count end at 9, so three zeros pad to 12 and m_Tail is byte 12.
    // The alignment comes from the typeless transfer itself, as Transfer makes no Align call.
    EXPECT_EQ(AsStd(bytes), AsStd(MakeBytes({5, 0, 0, 0, 1, 2, 3, 4, 5, 0, 0, 0, 9})));
    Typeless back;
    EXPECT_EQ(ReadFromBytes(back, bytes), bytes.size());
    EXPECT_EQ(back.m_Data, value.m_Data);
    EXPECT_EQ(back.m_Tail, 9);

    Typeless skipped;
    skipped.m_SkipOnRead = true;
    ReadFromBytes(skipped, bytes);
    // The tail only reads as 9 if skipping passes over the padding as well as the five data bytes.
    EXPECT_EQ(skipped.m_Tail, 9);

    Typeless empty{{}, false, 6};
    bytes = WriteToBytes(empty);
    // With no data the count already ends on a 4-byte boundary, so the tail follows at once and
    // the whole stream is 5 bytes.
    EXPECT_EQ(AsStd(bytes), AsStd(MakeBytes({0, 0, 0, 0, 6})));
    EXPECT_EQ(ReadFromBytes(empty, bytes), 5u);
    EXPECT_EQ(empty.m_Tail, 6);
}

// ---- Resource images ---------------------------------------------------------------
} // namespace

namespace
{
template <class Container>
struct ImageBacked
{
    Container m_Samples;
    int32_t m_After = 0;
    int slot = 0;
    static const char* GetTypeString() { return "ImageBacked"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // Selecting an image is done only when reading, and must come right before the array: it
        // makes the reader take the array as a count and an offset into that image instead of
        // inline elements. The slot picks the entry in the ResourceImageGroup.
        if constexpr (TransferFunction::IsReading())
            transfer.SetActiveResourceImage(slot);
        TRANSFER(m_Samples);
        TRANSFER(m_After);
    }
};

struct ImageFile
{
    std::string path = "/tmp/ovana-serialize-image-XXXXXX";
    ImageFile()
    {
        // mkstemp replaces the X characters in path itself, so the destructor later unlinks the
        // file that was really created. The stream from fdopen takes over the descriptor, and
        // fclose closes both.
        const int fd = mkstemp(&path[0]);
        const float samples[4] = {1, 2, 3, 4};
        FILE* file = fdopen(fd, "wb");
        std::fwrite(samples, 1, sizeof(samples), file);
        std::fclose(file);
    }
    ~ImageFile() { unlink(path.c_str()); }
};

// Reads the value with the image in slot 0, which is the default slot of ImageBacked, and returns
// the bytes consumed. A null image is allowed and stands for a missing one. The image has to
// outlive the value, since the array may point into its memory.
size_t ReadWithImage(ImageBacked<dynamic_array<float>>& value, ByteVector& bytes, ResourceImage* image)
{
    MemoryCacheReader cache(bytes);
    StreamReadTransfer transfer(0);
    ResourceImageGroup group;
    group.resourceImages[0] = image;
    transfer.SetResourceImageGroup(group);
    transfer.SetCacheReader(cache, 0, bytes.size());
    value.Transfer(transfer);
    return transfer.End();
}

ByteVector ImageWords(int32_t count, int32_t offset)
{
    ByteVector bytes;
    bytes.resize_initialized(12);
    // The element count comes first, then the offset in bytes. The 55 lands in m_After and shows
    // whether the reader consumed exactly the two words before it.
    const int32_t words[3] = {count, offset, 55};
    std::memcpy(bytes.data(), words, 12);
    return bytes;
}

TEST(StreamTransfer, ArrayBackedByResourceImagePointsIntoTheImage)
{
    ImageFile file;
    ResourceImage image(file.path, false);
    ImageBacked<dynamic_array<float>> value;
    // Two floats at byte 8 are the third and fourth of the file's samples 1, 2, 3, 4, so the first
    // element read is 3.
    ByteVector bytes = ImageWords(2, 8);
    EXPECT_EQ(ReadWithImage(value, bytes, &image), 12u);
    ASSERT_EQ(value.m_Samples.size(), 2u);
    EXPECT_EQ(value.m_Samples.data(), reinterpret_cast<float*>(image.GetData() + 8)) << "no copy";
    // The memory belongs to the image, so the array must not free it. Declaring value after image
    // also means it is destroyed first.
    EXPECT_FALSE(value.m_Samples.owns_data());
    EXPECT_EQ(value.m_Samples[0], 3.0f);
    EXPECT_EQ(value.m_After, 55);
}

TEST(StreamTransfer, ResourceImageOffsetOutsideTheImageIsRefused)
{
    ImageFile file;
    ResourceImage image(file.path, false);
    struct Case
    {
        int32_t count;
        int32_t offset;
    };
    // The image is 16 bytes. Two floats at 12 would end at 20, five at 0 also at 20, and one at 16
    // would start at the very end. Then come a negative count and a negative offset, and finally
    // 0x40000000 floats, whose byte size is 2^32 and would wrap to 0 in 32 bits.
    const Case cases[] = {{2, 12}, {5, 0}, {1, 16}, {-1, 0}, {1, -4}, {0x40000000, 0}};
    for (const Case& c : cases)
    {
        ImageBacked<dynamic_array<float>> value;
        ByteVector bytes = ImageWords(c.count, c.offset);
        LogCapture capture;
        EXPECT_EQ(ReadWithImage(value, bytes, &image), 12u);
        EXPECT_EQ(capture.Messages().size(), 1u) << c.count << " at " << c.offset;
        EXPECT_TRUE(capture.Contains("Resource image for 'MemoryStream' couldn't be loaded!"));
        EXPECT_EQ(value.m_Samples.data(), nullptr);
        EXPECT_EQ(value.m_After, 55) << "the stream goes on after the two words";
    }
}

TEST(StreamTransfer, ResourceImageWordsForOtherContainersLeaveThemUnchanged)
{
    ImageFile file;
    ResourceImage image(file.path, false);
    // A std::vector owns its storage and cannot be pointed into an image, so the two words are
    // consumed and its contents stay as they were. The setup is spelled out here because
    // ReadWithImage accepts only the dynamic_array form.
    ImageBacked<std::vector<float>> value;
    value.m_Samples = {9, 9};
    ByteVector bytes = ImageWords(2, 0);
    MemoryCacheReader cache(bytes);
    StreamReadTransfer transfer(0);
    ResourceImageGroup group;
    group.resourceImages[0] = &image;
    transfer.SetResourceImageGroup(group);
    transfer.SetCacheReader(cache, 0, bytes.size());
    value.Transfer(transfer);
    EXPECT_EQ(transfer.End(), 12u);
    EXPECT_EQ(value.m_Samples, std::vector<float>({9, 9}));
    EXPECT_EQ(value.m_After, 55);
}

TEST(StreamTransfer, MissingResourceImageIsReported)
{
    ImageBacked<dynamic_array<float>> value;
    ByteVector bytes = ImageWords(1, 0);
    LogCapture capture;
    ReadWithImage(value, bytes, nullptr);
    EXPECT_TRUE(capture.Contains("Resource image for 'MemoryStream' couldn't be loaded!"));
    EXPECT_EQ(value.m_Samples.data(), nullptr);
    EXPECT_EQ(value.m_After, 55);
}

TEST(StreamTransfer, StreamedResourceRecordsWhereItsDataLies)
{
    ResourceImage streamed("/data/clip.resource", true);
    ByteVector bytes = ImageWords(100, 64);
    MemoryCacheReader cache(bytes);
    StreamReadTransfer transfer(0);
    ResourceImageGroup group;
    group.resourceImages[2] = &streamed;
    transfer.SetResourceImageGroup(group);
    transfer.SetCacheReader(cache, 0, bytes.size());
    transfer.SetActiveResourceImage(2);
    uint32_t offset = 0, count = 0;
    std::string path;
    // Hands back the location without loading samples. The stream has the count first (100) and
    // then the offset (64), the reverse of the argument order here, and the path comes from the
    // image selected in slot 2.
    transfer.RecordStreamedResource(offset, count, path);
    EXPECT_EQ(offset, 64u);
    EXPECT_EQ(count, 100u);
    EXPECT_EQ(path, "/data/clip.resource");
    int32_t after = 0;
    transfer.Read(after);
    EXPECT_EQ(after, 55);
    transfer.End();
}

// ---- Remap meta flags ----------------------------------------------------------------
struct Flagged
{
    std::vector<TestReference> m_Followed;
    TestReference m_Plain;
    TestItem m_Nested;
    DECLARE_SERIALIZE(Flagged)
};
template <class TransferFunction>
void Flagged::Transfer(TransferFunction& transfer)
{
    // A flag given for a container or struct also applies to the references inside it: both vector
    // elements report this one, and m_Nested's inner reference reports 0x10.
    transfer.Transfer("m_Followed", m_Followed, kCollectReferenceMetaFlag);
    transfer.Transfer("m_Plain", m_Plain, 0x2);
    transfer.Transfer("m_Nested", m_Nested, 0x10);
}

TEST(ReferenceRemapTransfer, EachReferenceSeesTheUnionOfEnclosingFlags)
{
    Flagged value;
    value.m_Followed = {{2}, {4}};
    value.m_Plain = {6};
    value.m_Nested.m_Target = {8};
    CountingFunctor recorder;
    ReferenceRemapTransfer remap(recorder, 0, false);
    value.Transfer(remap);
    const std::vector<std::pair<int32_t, uint32_t>> expected = {
        {2, kCollectReferenceMetaFlag}, {4, kCollectReferenceMetaFlag}, {6, 0x2}, {8, 0x10}};
    EXPECT_EQ(recorder.seen, expected);
    // Flags must be removed again when each field is left; otherwise m_Plain would also have
    // reported the flag of m_Followed.
    EXPECT_EQ(remap.GetCurrentMetaFlags(), 0u);
}

struct Keyed
{
    std::set<TestReference> m_Set;
    DECLARE_SERIALIZE(Keyed)
};
template <class TransferFunction>
void Keyed::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_Set);
}

TEST(ReferenceRemapTransfer, WriteBackRebuildsKeyedContainers)
{
    Keyed value;
    value.m_Set = {{2}, {4}};
    CountingFunctor plusTen;
    plusTen.offset = 10;
    ReferenceRemapTransfer noWriteBack(plusTen, 0, false);
    value.Transfer(noWriteBack);
    // Without write-back the functor is still called, but the IDs it returns are dropped.
    EXPECT_EQ(value.m_Set, std::set<TestReference>({{2}, {4}}));
    ReferenceRemapTransfer writeBack(plusTen, 0, true);
    value.Transfer(writeBack);
    // Set elements are const because their order depends on them, so new IDs cannot be assigned in
    // place and the set has to be refilled: 2 and 4 become 12 and 14.
    EXPECT_EQ(value.m_Set, std::set<TestReference>({{12}, {14}}));
}
} // namespace
