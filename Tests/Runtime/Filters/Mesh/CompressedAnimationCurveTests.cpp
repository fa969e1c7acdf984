// The rotation-curve packing: the 32-bit quaternion layout, key times in
// hundredths, the in- and out-slopes, the order in which the curve is told of
// its new modes, and stored forms that do not hold together.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Filters/Mesh/CompressedAnimationCurve.h"
#include "Runtime/Filters/Mesh/PackedBitVector.h"
#include "Tests/Runtime/Filters/Mesh/UnpackedInts.h"
#include "Tests/TestSupport/LogCapture.h"

namespace
{
// Stands in for legacy animation's rotation curve and records the calls that matter for its caches.
class RecordingRotationCurve : public RotationCurve
{
public:
    std::vector<KeyframeT<Quaternionf>> keys;
    int preInfinity = 0;
    int postInfinity = 0;
    std::string path;
    // Only key assignment, the two modes and cache resets are logged. SetPath leaves no entry, so
    // the expected lists below do not mention the path.
    std::vector<std::string> calls;

    std::size_t GetKeyCount() const override { return keys.size(); }
    const KeyframeT<Quaternionf>& GetKey(std::size_t index) const override { return keys[index]; }
    void AssignKeys(const KeyframeT<Quaternionf>* first, std::size_t count) override
    {
        // Replaces all earlier keys, and a count of 0 leaves the curve empty while still logging
        // "keys". The test of damaged forms depends on both.
        keys.assign(first, first + count);
        calls.push_back("keys");
    }
    int GetPreInfinity() const override { return preInfinity; }
    int GetPostInfinity() const override { return postInfinity; }
    void SetPreInfinity(int mode) override
    {
        preInfinity = mode;
        calls.push_back("pre");
    }
    void SetPostInfinity(int mode) override
    {
        postInfinity = mode;
        calls.push_back("post");
    }
    const std::string& GetPath() const override { return path; }
    void SetPath(const std::string& newPath) override { path = newPath; }
    void InvalidateCache() override { calls.push_back("invalidate"); }
};

KeyframeT<Quaternionf> Key(float time, Quaternionf value, Quaternionf inSlope, Quaternionf outSlope)
{
    KeyframeT<Quaternionf> key;
    key.time = time;
    key.value = value;
    key.inSlope = inSlope;
    key.outSlope = outSlope;
    return key;
}

// In- and out-slopes agree on every key unless `separateOutSlopes` is set, and then only the
// middle key differs. That single key is what decides whether out-slopes are stored.
RecordingRotationCurve ThreeKeyCurve(bool separateOutSlopes)
{
    RecordingRotationCurve curve;
    // Together the two slopes reach from -1 to 1 in either form of the curve. This is the range of
    // 2 from which the slope tolerance further down is worked out.
    const Quaternionf slope(0.5f, -0.25f, 0.0f, 1.0f);
    const Quaternionf otherSlope(-1.0f, 0.0f, 0.75f, 0.5f);
    // The last key has a negative w as its largest component, so the round trips also cover the
    // sign flag.
    curve.keys = {Key(0.0f, Quaternionf(0, 0, 0, 1), slope, slope),
                  Key(0.5f, Quaternionf(0.5f, 0.5f, 0.5f, 0.5f), slope, separateOutSlopes ? otherSlope : slope),
                  Key(1.26f, Quaternionf(0.0f, 0.6f, 0.0f, -0.8f), otherSlope, otherSlope)};
    curve.preInfinity = 1;
    curve.postInfinity = 2;
    curve.path = "Root/Arm";
    return curve;
}
} // namespace

TEST(CompressedAnimationCurve, TheLargestComponentIsDroppedAndFlagged)
{
    const Quaternionf negativeW(0.0f, 0.0f, 0.0f, -1.0f);
    PackedQuatVector packed;
    CompressedAnimationCurve::PackQuaternions(packed, &negativeW, 1);
    ASSERT_EQ(packed.m_NumItems, 1u);
    // One quaternion fills 32 bits: 3 of flags, then 9 + 10 + 10 for the three components kept.
    ASSERT_EQ(packed.m_Data.size(), 4u);
    // The low two flag bits hold the index of the dropped component and the third is set when it
    // was negative: w is index 3, so 3 + 4 = 7.
    EXPECT_EQ(PackedBitVector::ReadBits(packed.m_Data.data(), 0, 3), 7u);
    // x follows w, so it gets 9 bits; y and z 10: trunc(0.5 x 511) and trunc(0.5 x 1023).
    EXPECT_EQ(PackedBitVector::ReadBits(packed.m_Data.data(), 3, 9), 255u);
    EXPECT_EQ(PackedBitVector::ReadBits(packed.m_Data.data(), 12, 10), 511u);
    EXPECT_EQ(PackedBitVector::ReadBits(packed.m_Data.data(), 22, 10), 511u);
    Quaternionf out;
    CompressedAnimationCurve::UnpackQuaternions(packed, &out);
    // Zero lies between two codes and does not come back exactly: 255 decodes to 255 / 511 x 2 - 1
    // = -1/511, which is just the tolerance. The 10-bit components are off by only 1/1023.
    for (int j = 0; j < 3; ++j)
        EXPECT_NEAR(out[j], 0.0f, 1.0f / 511.0f) << j;
    // w is not stored but rebuilt from unit length. With the small errors of x, y and z the root
    // is about 0.999997, and the flag supplies the minus sign.
    EXPECT_NEAR(out.w, -1.0f, 1e-5f);
    EXPECT_LT(out.w, 0.0f);
}

TEST(CompressedAnimationCurve, QuaternionsComeBackWithinTheirQuantisation)
{
    // Ties go to the first component; every index and sign is exercised.
    const std::vector<Quaternionf> values = {Quaternionf(0.5f, 0.5f, 0.5f, 0.5f), Quaternionf(-0.8f, 0.6f, 0, 0),
                                             Quaternionf(0, 0.6f, 0.8f, 0), Quaternionf(0.36f, -0.48f, -0.8f, 0),
                                             Quaternionf(0.1f, 0.2f, 0.3f, 0.927362f)};
    PackedQuatVector packed;
    CompressedAnimationCurve::PackQuaternions(packed, values.data(), values.size());
    EXPECT_EQ(PackedBitVector::ReadBits(packed.m_Data.data(), 0, 3), 0u);
    // Each quaternion starts on a multiple of 32 bits, so bit 32 is the second and bit 96 the
    // fourth. The second drops a negative x (0 + 4) and the fourth a negative z (2 + 4).
    EXPECT_EQ(PackedBitVector::ReadBits(packed.m_Data.data(), 32, 3), 4u);
    EXPECT_EQ(PackedBitVector::ReadBits(packed.m_Data.data(), 96, 3), 6u);
    std::vector<Quaternionf> out(values.size());
    CompressedAnimationCurve::UnpackQuaternions(packed, out.data());
    // A 9-bit step is 2/511, about 0.004. The wider tolerance leaves room for the rebuilt
    // component, which collects the errors of the other three.
    for (std::size_t i = 0; i < values.size(); ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(out[i][j], values[i][j], 0.01f) << i << " " << j;
}

TEST(CompressedAnimationCurve, KeyTimesAreStoredAsHundredthDifferencesAndDecodeBack)
{
    RecordingRotationCurve curve = ThreeKeyCurve(false);
    CompressedAnimationCurve compressed;
    compressed.CompressQuatCurve(curve);
    // Times 0, 0.5 and 1.26 are 0, 50 and 126 hundredths, and the last is stored as 126 - 50 = 76.
    EXPECT_EQ(Unpacked(compressed.m_Times), (std::vector<std::uint32_t>{0, 50, 76}));
    // Three keys with four components each. The out-slopes equal the in-slopes and take no room.
    EXPECT_EQ(compressed.m_Slopes.m_NumItems, 12u);
    EXPECT_EQ(compressed.m_Slopes.m_BitSize, 6);
    EXPECT_EQ(compressed.m_Path, "Root/Arm");

    RecordingRotationCurve decoded;
    EXPECT_TRUE(compressed.DecompressQuatCurve(decoded));
    ASSERT_EQ(decoded.keys.size(), 3u);
    // Times are compared without a tolerance: the running sums 0, 50 and 126 have to turn back
    // into the very floats that went in.
    EXPECT_EQ(decoded.keys[0].time, 0.0f);
    EXPECT_EQ(decoded.keys[1].time, 0.5f);
    EXPECT_EQ(decoded.keys[2].time, 1.26f);
    EXPECT_EQ(decoded.path, "Root/Arm");
    EXPECT_EQ(decoded.preInfinity, 1);
    EXPECT_EQ(decoded.postInfinity, 2);
    // The caches are reset after each mode is set.
    EXPECT_EQ(decoded.calls, (std::vector<std::string>{"keys", "pre", "invalidate", "post", "invalidate"}));
}

TEST(CompressedAnimationCurve, OutSlopesAreStoredOnlyWhenSomeKeyNeedsThem)
{
    for (bool separate : {false, true})
    {
        RecordingRotationCurve curve = ThreeKeyCurve(separate);
        CompressedAnimationCurve compressed;
        compressed.CompressQuatCurve(curve);
        // One differing key makes the out-slopes of all three keys stored: 3 x 4 x 2 = 24. With 12
        // items the decoder has to fill the out-slopes from the in-slopes, which the last check in
        // the loop confirms.
        EXPECT_EQ(compressed.m_Slopes.m_NumItems, separate ? 24u : 12u);
        RecordingRotationCurve decoded;
        ASSERT_TRUE(compressed.DecompressQuatCurve(decoded));
        // 6 bits over a range of 2.
        const float step = 2.0f / 63.0f;
        for (std::size_t i = 0; i < curve.keys.size(); ++i)
            for (int j = 0; j < 4; ++j)
            {
                EXPECT_NEAR(decoded.keys[i].value[j], curve.keys[i].value[j], 0.01f) << separate << i << j;
                EXPECT_NEAR(decoded.keys[i].inSlope[j], curve.keys[i].inSlope[j], step) << separate << i << j;
                EXPECT_NEAR(decoded.keys[i].outSlope[j], curve.keys[i].outSlope[j], step) << separate << i << j;
            }
    }
}

TEST(CompressedAnimationCurve, AFormThatDoesNotHoldTogetherGivesNoKeysAndOneMessage)
{
    RecordingRotationCurve curve = ThreeKeyCurve(true);
    CompressedAnimationCurve good;
    good.CompressQuatCurve(curve);
    struct Case
    {
        const char* name;
        // The lambdas in the table capture nothing, so they convert to this plain function
        // pointer.
        void (*damage)(CompressedAnimationCurve&);
    };
    // Three keys allow 12 or 24 slopes. The case with 13 keeps the data of 24, so the bytes
    // suffice and only the count is wrong.
    const Case cases[] = {
        {"times above 32 bits", [](CompressedAnimationCurve& c) { c.m_Times.m_BitSize = 33; }},
        {"times data short", [](CompressedAnimationCurve& c) { c.m_Times.m_Data.pop_back(); }},
        {"fewer values than times", [](CompressedAnimationCurve& c) { c.m_Values.m_NumItems = 2; }},
        {"values data short", [](CompressedAnimationCurve& c) { c.m_Values.m_Data.pop_back(); }},
        {"huge 0-bit times", [](CompressedAnimationCurve& c) {
             // Items of 0 bits need no data, so a check of the data size alone would let any count
             // of times through. The values get the same count, so a mismatch between the two is
             // not what refuses this form.
             c.m_Times.m_BitSize = 0;
             c.m_Times.m_NumItems = 0xFFFFFFFFu;
             c.m_Values.m_NumItems = 0xFFFFFFFFu;
         }},
        {"slopes neither 4 nor 8 a key", [](CompressedAnimationCurve& c) { c.m_Slopes.m_NumItems = 13; }},
        {"slopes data short", [](CompressedAnimationCurve& c) { c.m_Slopes.m_Data.pop_back(); }},
        {"slopes above 32 bits", [](CompressedAnimationCurve& c) { c.m_Slopes.m_BitSize = 40; }},
    };
    for (const Case& test : cases)
    {
        // Copied afresh for each case, so one damage does not add to the next.
        CompressedAnimationCurve damaged = good;
        test.damage(damaged);
        // The target starts with three keys, so an empty result proves that the old ones were
        // removed.
        RecordingRotationCurve decoded = ThreeKeyCurve(false);
        LogCapture log;
        EXPECT_FALSE(damaged.DecompressQuatCurve(decoded)) << test.name;
        EXPECT_TRUE(decoded.keys.empty()) << test.name;
        EXPECT_EQ(log.Count("Rotation curve 'Root/Arm' has a corrupted compressed form; it loads without keys"), 1)
            << test.name;
        // A refused form still goes through the whole sequence of a good one, with an empty key
        // list, so the caches are reset here too.
        EXPECT_EQ(decoded.calls, (std::vector<std::string>{"keys", "pre", "invalidate", "post", "invalidate"}));
    }
}

TEST(CompressedAnimationCurve, DamagedComponentsStillGiveFiniteQuaternions)
{
    // All three stored components at their largest: their squares sum to 3.
    PackedQuatVector packed;
    packed.m_NumItems = 1;
    // Flag bits of 7 mean a dropped, negative w. The other three decode to 1, which leaves 1 - 3 =
    // -2 under the root: without a clamp to 0, w would be NaN.
    packed.m_Data.assign(4, 0xFF);
    Quaternionf out;
    CompressedAnimationCurve::UnpackQuaternions(packed, &out);
    for (int j = 0; j < 4; ++j)
        EXPECT_TRUE(std::isfinite(out[j])) << j;
    // -0.0 and 0.0 compare equal, so this checks the clamp and not the sign.
    EXPECT_EQ(out.w, -0.0f);
}
