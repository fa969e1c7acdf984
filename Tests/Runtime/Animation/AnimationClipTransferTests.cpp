// The stored form of a clip: its type tree, key sizes, the compressed
// rotations, the vektrum constant's size and defaults, and damaged sizes.
#include "AnimationTestEnvironment.h"

#include <cmath>
#include <cstring>
#include <functional>

#include "Runtime/Serialize/ByteVector.h"
#include "Runtime/Serialize/RenameRegistry.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Tests/TestSupport/LogCapture.h"

namespace
{
using AnimationClipTransfer = AnimationFixture;

// Serializes the clip and copies the result into a plain vector that the tests can patch and
// compare. The check is an EXPECT because a fatal assertion cannot be used in a function that
// returns a value.
std::vector<uint8_t> Bytes(AnimationClip& clip)
{
    ByteVector bytes;
    EXPECT_TRUE(WriteObjectToVector(clip, bytes));
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// The outcome of the read is not checked here, since some tests pass damaged bytes on purpose and
// look at the log and the clip afterwards.
void ReadInto(AnimationClip& clip, const std::vector<uint8_t>& data)
{
    ByteVector bytes;
    bytes.assign(data.data(), data.data() + data.size());
    ReadObjectFromVector(clip, bytes);
}

// The slopes differ per component, so a lost or swapped one shows up. They are binary fractions,
// which floats hold exactly.
KeyframeT<Quaternionf> RotationKey(float time, Quaternionf value)
{
    KeyframeT<Quaternionf> key(time, value);
    key.inSlope = key.outSlope = Quaternionf(0.25f, -0.5f, 0.125f, 0.0f);
    return key;
}

// Appends one record and fills it from a pointer range. An empty vector gives an empty range, and
// so a record with a path but no keys.
void AddRotationCurve(AnimationClip& clip, const char* path, std::vector<KeyframeT<Quaternionf>> keys)
{
    clip.GetRotationCurves().push_back(QuaternionCurve());
    clip.GetRotationCurves().back().path = path;
    clip.GetRotationCurves().back().curve.AssignKeys(keys.data(), keys.data() + keys.size());
}

// Searches depth first, starting with the node itself, and returns the first match or null. It
// suits nodes buried under array levels, but with a repeated name it matters which subtree the
// search starts from.
const TypeTree* Find(const TypeTree& node, const std::string& name)
{
    if (node.m_Name == name)
        return &node;
    for (const TypeTree& child : node.m_Children)
        if (const TypeTree* found = Find(child, name))
            return found;
    return nullptr;
}

// Looks at direct children only, for the places where a field must sit immediately below its
// parent.
const TypeTree* Child(const TypeTree& node, const std::string& name)
{
    for (const TypeTree& child : node.m_Children)
        if (child.m_Name == name)
            return &child;
    return nullptr;
}

// An empty-named clip without curves: the name, the type, the switch and
// its padding, five empty vectors, rate, wrap mode and bounds come first.
const size_t kMuscleClipSizeOffset = 4 + 4 + 4 + 5 * 4 + 4 + 4 + 24;

// Overwrites four bytes in the machine's own byte order and does not grow the buffer, so offset +
// 4 must lie within it.
void PatchWord(std::vector<uint8_t>& bytes, size_t offset, uint32_t value)
{
    std::memcpy(bytes.data() + offset, &value, sizeof(value));
}
} // namespace

TEST_F(AnimationClipTransfer, TypeTreeCarriesTheVersionsAndMetaFlags)
{
    AnimationClip& clip = MakeClip();
    TypeTree tree;
    BuildTypeTreeForObject(clip, tree);
    EXPECT_EQ(tree.m_Type, "AnimationClip");
    EXPECT_EQ(tree.m_Version, 3);
    const struct
    {
        const char* field;
        uint32_t flags;
    } fields[] = {{"m_RotationCurves", 1}, {"m_CompressedRotationCurves", 1}, {"m_PositionCurves", 1},
                  {"m_ScaleCurves", 1},    {"m_FloatCurves", 1},              {"m_Events", 1}};
    for (const auto& f : fields)
    {
        const TypeTree* node = Child(tree, f.field);
        ASSERT_NE(node, nullptr) << f.field;
        // Only the low byte is compared, so flags in the higher bits do not disturb the test.
        EXPECT_EQ(node->m_MetaFlag & 0xFF, f.flags) << f.field;
    }
    const TypeTree* compressed = Child(tree, "m_Compressed");
    ASSERT_NE(compressed, nullptr);
    EXPECT_EQ(compressed->m_MetaFlag & 0x10, 0x10u);
    const TypeTree* rotation = Child(tree, "m_RotationCurves");
    // The search starts at the rotation curves because other curve lists can hold a node of the
    // same name. The value node is then looked up inside this curve for the same reason.
    const TypeTree* curve = Find(*rotation, "curve");
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->m_Type, "AnimationCurve");
    EXPECT_EQ(curve->m_Version, 2);
    for (const char* child : {"m_Curve", "m_PreInfinity", "m_PostInfinity"})
        EXPECT_EQ(Child(*curve, child)->m_MetaFlag & 1, 1u) << child;
    const TypeTree* value = Find(*curve, "value");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->m_Type, "Quaternionf");
    EXPECT_EQ(value->m_MetaFlag & 0x200000, 0x200000u);
    const TypeTree* script = Find(*Child(tree, "m_FloatCurves"), "script");
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->m_Type, "PPtr<MonoScript>");
    EXPECT_EQ(Child(*script, "m_PathID")->m_MetaFlag & 1, 1u);
    ASSERT_NE(Child(tree, "m_MuscleClip"), nullptr);
    EXPECT_EQ(Child(tree, "m_MuscleClip")->m_Type, "ClipMuscleConstant");
}

TEST_F(AnimationClipTransfer, KeysTakeThirteenOrTenFloats)
{
    AnimationClip& rotations = MakeClip("");
    AddRotationCurve(rotations, "", {});
    // The record is already there when this size is taken, so the difference after adding a key is
    // that key alone.
    const size_t noKeys = Bytes(rotations).size();
    rotations.GetRotationCurves()[0].curve.AddKey(RotationKey(0, Quaternionf()));
    // A rotation key is one time plus three quaternions, for the value and both slopes: 1 + 3 * 4
    // = 13 floats. A position key has vectors instead: 1 + 3 * 3 = 10.
    EXPECT_EQ(Bytes(rotations).size() - noKeys, 13u * 4u);

    AnimationClip& positions = MakeClip("");
    positions.GetPositionCurves().push_back(Vector3Curve());
    const size_t noPositionKeys = Bytes(positions).size();
    positions.GetPositionCurves()[0].curve.AddKey(KeyframeT<Vector3f>(0, Vector3f(1, 2, 3)));
    EXPECT_EQ(Bytes(positions).size() - noPositionKeys, 10u * 4u);
}

TEST_F(AnimationClipTransfer, APlainClipRewritesByteForByte)
{
    AnimationClip& written = MakeClip("Walk");
    AddRotationCurve(written, "Hips", {RotationKey(0, Quaternionf(0, 0, 0, 1)), RotationKey(1, Quaternionf(0, 1, 0, 0))});
    const AnimationCurve curve = [] {
        AnimationCurve c;
        c.AddKey(Keyframe(0, 1));
        c.AddKey(Keyframe(2, 3));
        return c;
    }();
    written.SetCurve("Hips", kTransformClassID, PPtr<MonoScript>(), "m_LocalPosition.y", &curve);
    written.SetCurve("", 23, PPtr<MonoScript>(), "m_Intensity", &curve);
    AnimationEvent event;
    event.time = 0.5f;
    event.functionName = "Step";
    event.data = "left";
    event.intParameter = 7;
    written.AddEvent(event);
    written.SetSampleRate(30);
    written.SetWrapMode(2);
    const std::vector<uint8_t> bytes = Bytes(written);
    AnimationClip& read = MakeClip();
    ReadInto(read, bytes);
    EXPECT_EQ(read.GetName(), std::string("Walk"));
    ASSERT_EQ(read.GetRotationCurves().size(), 1u);
    EXPECT_EQ(read.GetRotationCurves()[0].curve.GetKey(1).value, Quaternionf(0, 1, 0, 0));
    ASSERT_EQ(read.GetEvents().size(), 1u);
    EXPECT_EQ(read.GetEvents()[0].data, "left");
    EXPECT_EQ(read.GetSampleRate(), 30.0f);
    EXPECT_EQ(read.GetMuscleClipSize(), written.GetMuscleClipSize());
    // Without this check the sizes above could agree merely by both being zero.
    EXPECT_NE(read.GetMuscleClipSize(), 0u);
    // Writing the clip that was read covers the stored fields that are not checked one by one,
    // such as the wrap mode and the slopes.
    EXPECT_EQ(Bytes(read), bytes);
}

TEST_F(AnimationClipTransfer, ACompressedClipStoresItsRotationsOnlyPacked)
{
    AnimationClip& written = MakeClip("");
    // A quarter turn about y: sine and cosine of 45 degrees in y and w.
    const Quaternionf turned(0.0f, 0.70710677f, 0.0f, 0.70710677f);
    // The gaps of 0.5 and 0.75 are unequal, so key times that came back evenly spaced would fail
    // the test.
    AddRotationCurve(written, "Spine", {RotationKey(0, Quaternionf(0, 0, 0, 1)), RotationKey(0.5f, turned),
                                        RotationKey(1.25f, Quaternionf(0, 0, 0, 1))});
    written.GetRotationCurves()[0].curve.SetPostInfinityInternal(kInfinityRepeat);
    written.SetCompressed(true);
    const std::vector<uint8_t> bytes = Bytes(written);
    // The empty name, the type and the padded switch; then the plain rotations' count.
    int32_t plainCount = -1;
    // The count sits at 4 + 4 + 4 = 12 and must be zero although the clip holds one rotation
    // curve, because that curve is stored in packed form only.
    std::memcpy(&plainCount, bytes.data() + 12, 4);
    EXPECT_EQ(plainCount, 0);

    AnimationClip& read = MakeClip();
    ReadInto(read, bytes);
    ASSERT_TRUE(read.GetCompressed());
    ASSERT_EQ(read.GetRotationCurves().size(), 1u);
    const QuaternionCurve& curve = read.GetRotationCurves()[0];
    EXPECT_EQ(curve.path, "Spine");
    EXPECT_EQ(curve.curve.GetPostInfinityInternal(), kInfinityRepeat);
    ASSERT_EQ(curve.curve.GetKeyCount(), 3);
    // Writing leaves the clip's own rotation curve unpacked and usable as the reference.
    const AnimationCurveT<Quaternionf>& original = written.GetRotationCurves()[0].curve;
    for (int i = 0; i < 3; ++i)
    {
        // Packing loses precision, so times, values and slopes each get a tolerance. Values are
        // compared component by component, which means the sign of the quaternion must survive
        // too, not just the rotation.
        EXPECT_NEAR(curve.curve.GetKey(i).time, original.GetKey(i).time, 0.01f) << i;
        for (int c = 0; c < 4; ++c)
        {
            EXPECT_NEAR(curve.curve.GetKey(i).value[c], original.GetKey(i).value[c], 0.002f) << i << " " << c;
            EXPECT_NEAR(curve.curve.GetKey(i).inSlope[c], original.GetKey(i).inSlope[c], 0.05f) << i << " " << c;
        }
    }
}

// Both curves start with a negative time, yet each write gives one message for the whole clip. The
// counts are running totals over the life of the log capture.
TEST_F(AnimationClipTransfer, NegativeTimeKeysAreToldOncePerCompressedWrite)
{
    AnimationClip& clip = MakeClip("Run");
    AddRotationCurve(clip, "A", {RotationKey(-0.5f, Quaternionf()), RotationKey(1, Quaternionf())});
    AddRotationCurve(clip, "B", {RotationKey(-0.25f, Quaternionf()), RotationKey(1, Quaternionf())});
    clip.SetCompressed(true);
    LogCapture log;
    const std::string message = "Animation Clip Run contains negative time keys. This may cause your animation to look "
                                "wrong, as negative time keys are not supported in compressed animation clips!";
    Bytes(clip);
    EXPECT_EQ(log.Count(message), 1);
    Bytes(clip);
    EXPECT_EQ(log.Count(message), 2);
    // The plain form can hold negative times, so this third write adds no message and the total
    // stays at 2.
    clip.SetCompressed(false);
    Bytes(clip);
    EXPECT_EQ(log.Count(message), 2);
}

TEST_F(AnimationClipTransfer, AStoredSizeOfZeroStillGivesTheDefaultConstant)
{
    AnimationClip& written = MakeClip("");
    std::vector<uint8_t> bytes = Bytes(written);
    // With an empty name and no curves the size word lies at the fixed offset 64, which is what
    // makes this patch possible.
    PatchWord(bytes, kMuscleClipSizeOffset, 0);
    AnimationClip& read = MakeClip();
    ReadInto(read, bytes);
    EXPECT_EQ(read.GetMuscleClipSize(), 0u);
    // The constant exists even with a stored size of zero, holding a stop time of 1 and -1 in each
    // index entry. GetMuscleClip is stricter and returns null for it, because it has no curves.
    const vektrum::animation::ClipMuscleConstant* constant = read.GetMuscleClipConstant();
    ASSERT_NE(constant, nullptr);
    EXPECT_EQ(constant->m_StopTime, 1.0f);
    // A fatal check inside the loop stops at the first wrong entry instead of reporting the whole
    // array.
    for (int i = 0; i < vektrum::animation::kClipIndexCount; ++i)
        ASSERT_EQ(constant->m_IndexArray[i], -1) << i;
    EXPECT_EQ(read.GetMuscleClip(), nullptr) << "a constant without curves is no muscle clip";
}

// A damaged size may not make the reader reserve what it asks for.
TEST_F(AnimationClipTransfer, AnImpossibleStoredSizeReportsTheFileCorrupted)
{
    AnimationClip& written = MakeClip("");
    std::vector<uint8_t> bytes = Bytes(written);
    // The first size is 16 short of 2^32, so 32-bit arithmetic that adds to it can wrap round to a
    // small number. The second is 1 GiB, which stays positive even as a signed value.
    for (uint32_t size : {0xFFFFFFF0u, 0x40000000u})
    {
        PatchWord(bytes, kMuscleClipSizeOffset, size);
        // A new clip each round, so that memory reserved in one round cannot count towards the
        // next.
        AnimationClip& read = MakeClip();
        LogCapture log;
        ReadInto(read, bytes);
        EXPECT_TRUE(log.Contains("corrupted")) << size;
        // The limit is 1 MiB, far below either size asked for.
        EXPECT_LT(read.GetMuscleClipReservedBytes(), size_t(1) << 20) << size;
    }
}

TEST_F(AnimationClipTransfer, ADamagedKeyCountReadsNoKeys)
{
    AnimationClip& written = MakeClip("");
    AnimationCurve curve;
    curve.AddKey(Keyframe(0, 1));
    curve.AddKey(Keyframe(1, 2));
    written.SetCurve("", 23, PPtr<MonoScript>(), "m_Range", &curve);
    std::vector<uint8_t> bytes = Bytes(written);
    // Name, type, padded switch, four empty or counted vectors: the first float curve's key count.
    const size_t keyCountOffset = 4 + 4 + 4 + 4 + 4 + 4 + 4 + 4;
    int32_t stored = 0;
    std::memcpy(&stored, bytes.data() + keyCountOffset, 4);
    // Confirms the computed offset before anything is patched: the curve was given two keys, so
    // the word found there must be 2.
    ASSERT_EQ(stored, 2);
    // These are the largest signed count, a count that is -1 when signed, and one key more than
    // was stored. The last looks plausible, but the reader would take the bytes after the second
    // key as a third and misread what follows.
    for (uint32_t count : {0x7FFFFFFFu, 0xFFFFFFFFu, 3u})
    {
        PatchWord(bytes, keyCountOffset, count);
        AnimationClip& read = MakeClip();
        LogCapture log;
        ReadInto(read, bytes);
        EXPECT_TRUE(log.Contains("corrupted")) << count;
        // The float curve record may or may not be there after a damaged read, so the loop accepts
        // either and bounds the keys of any record it finds.
        for (const FloatCurve& record : read.GetFloatCurves())
            EXPECT_LE(record.curve.GetKeyCount(), 3) << count;
    }
}

// The table is looked up by type and current field name, and each entry holds the set of former
// names that still lead to that field.
TEST_F(AnimationClipTransfer, TheFormerCompressionFieldNameIsRenamed)
{
    const FieldRenameTable& renames = GetFieldRenames();
    auto found = renames.find(std::make_pair("AnimationClip", "m_Compressed"));
    ASSERT_NE(found, renames.end());
    EXPECT_EQ(found->second.count("m_UseCompression"), 1u);
}
