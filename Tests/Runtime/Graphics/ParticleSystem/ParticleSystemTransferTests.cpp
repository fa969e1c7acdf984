// The stored form of a particle system: written bytes read back to the same
// bytes, the emission's counts stored before its times, and the limits the
// read applies to damaged values.
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "ParticleTestEnvironment.h"
#include "Runtime/Serialize/ByteVector.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Serialize/TypeTree.h"

namespace
{
using ParticleSystemTransfer = ParticleFixture;

// Writes the system into a ByteVector and copies it to a std::vector, so tests can compare whole
// streams with == and alter single bytes. The system is taken by non-const reference because
// writing can change it: storing switches a disabled initial module back on.
std::vector<uint8_t> Bytes(ParticleSystem& system)
{
    ByteVector bytes;
    EXPECT_TRUE(WriteObjectToVector(system, bytes));
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// The reverse of Bytes: copies the raw bytes into a ByteVector and reads them into an existing
// system. Tests judge the outcome by the system's fields afterwards.
void Read(ParticleSystem& system, const std::vector<uint8_t>& raw)
{
    ByteVector bytes;
    bytes.assign(raw.data(), raw.data() + raw.size());
    ReadObjectFromVector(system, bytes);
}

// Returns the offset of the first byte-for-byte match, at any alignment, or -1. Writing the bound
// as i + size <= raw.size() keeps a pattern longer than the data from wrapping the unsigned
// subtraction, so it simply finds nothing.
long Find(const std::vector<uint8_t>& raw, const void* pattern, size_t size)
{
    for (size_t i = 0; i + size <= raw.size(); ++i)
        if (std::memcmp(raw.data() + i, pattern, size) == 0)
            return long(i);
    return -1;
}

// Overwrites the first stored occurrence of one value with another of the same width. The old
// value must therefore occur nowhere earlier in the stream, and T must have the stored size: 56789
// and -5 are both ints, so four bytes replace four.
template <class T>
void Patch(std::vector<uint8_t>& raw, T from, T to)
{
    const long at = Find(raw, &from, sizeof(T));
    // A failed ASSERT returns from this helper only. It keeps the copy from using offset -1, while
    // the calling test records the failure and goes on with unpatched bytes.
    ASSERT_GE(at, 0);
    std::memcpy(raw.data() + at, &to, sizeof(T));
}
} // namespace

TEST_F(ParticleSystemTransfer, WrittenBytesReadBackToTheSameBytes)
{
    ParticleSystem& system = MakeSystem();
    system.GetMainSettings().lengthInSec = 3.5f;
    system.GetMainSettings().randomSeed = 77;
    system.GetInitialModule().gravityModifier = 0.25f;
    system.GetInitialModule().startColor.minMaxState = kMinMaxGradientTwoGradients;
    system.GetInitialModule().startColor.maxGradient.m_Keys[1] = ColorRGBA8(10, 20, 30, 40);
    system.GetEmissionModule().rate.minMaxState = kMinMaxCurve;
    system.GetEmissionModule().burstCountUsed = 2;
    const std::vector<uint8_t> written = Bytes(system);

    ParticleSystem& copy = MakeSystem("Copy");
    Read(copy, written);
    // Comparing whole streams also covers fields not named here. A field left out of both the
    // write and the read would still match, which is why some values are checked directly as well.
    EXPECT_EQ(Bytes(copy), written);
    EXPECT_EQ(copy.GetMainSettings().lengthInSec, 3.5f);
    EXPECT_EQ(copy.GetMainSettings().randomSeed, 77u);
    EXPECT_EQ(copy.GetInitialModule().startColor.maxGradient.m_Keys[1].GetUInt32(), ColorRGBA8(10, 20, 30, 40).GetUInt32());
    // A system just read is not taken for predictable until it is awoken.
    EXPECT_TRUE(copy.GetRuntime().settingsChanged);
}

// The type tree names every field and type as files store them: the main
// settings inline, the sixteen modules under their own names, the composite
// values under theirs.
TEST_F(ParticleSystemTransfer, TheTypeTreeNamesTheStoredFieldsAndTypes)
{
    ParticleSystem& system = MakeSystem();
    TypeTree tree;
    BuildTypeTreeForObject(system, tree);
    std::string fields;
    // Writes each child as name:type, or as the bare name when both are equal. So lengthInSec
    // gives "lengthInSec:float " and a module gives just "InitialModule ".
    for (const TypeTree& child : tree.m_Children)
        fields += child.m_Name + (child.m_Name == child.m_Type ? "" : ":" + child.m_Type) + " ";
    // One joined string checks order as well as names and types, so a field that is added, removed
    // or moved fails here.
    EXPECT_EQ(fields,
              "m_GameObject:PPtr<GameObject> lengthInSec:float startDelay:float speed:float randomSeed:UInt32 "
              "looping:bool prewarm:bool playOnAwake:bool moveWithTransform:bool InitialModule ShapeModule "
              "EmissionModule SizeModule RotationModule ColorModule UVModule VelocityModule ForceModule "
              "ExternalForcesModule ClampVelocityModule SizeBySpeedModule RotationBySpeedModule ColorBySpeedModule "
              "CollisionModule SubModule ");
    std::string emission;
    for (const TypeTree& child : TypeTree::FindByPath(tree, "EmissionModule")->m_Children)
        emission += child.m_Name + " ";
    EXPECT_EQ(emission, "enabled m_Type rate cnt0 cnt1 cnt2 cnt3 time0 time1 time2 time3 m_BurstCount ");
    // Paths are dotted names starting below the root, and they can go inside a composite value, as
    // the last entry does by reaching into a PPtr.
    const struct
    {
        const char* path;
        const char* type;
    } types[] = {
        {"InitialModule.startLifetime", "MinMaxCurve"},
        {"InitialModule.startLifetime.maxCurve", "AnimationCurve"},
        {"InitialModule.startLifetime.minMaxState", "SInt16"},
        {"InitialModule.startColor", "MinMaxGradient"},
        {"InitialModule.startColor.maxGradient", "GradientNEW"},
        {"InitialModule.startColor.maxGradient.key7", "ColorRGBA"},
        {"InitialModule.startColor.maxGradient.atime7", "UInt16"},
        {"InitialModule.startColor.maxGradient.m_NumAlphaKeys", "UInt8"},
        {"InitialModule.startColor.minColor", "ColorRGBA"},
        {"InitialModule.maxNumParticles", "int"},
        {"EmissionModule.m_Type", "int"},
        {"ShapeModule.type", "int"},
        {"ShapeModule.placementMode", "int"},
        {"UVModule.rowIndex", "int"},
        {"CollisionModule.type", "int"},
        {"CollisionModule.quality", "int"},
        {"EmissionModule.cnt3", "UInt16"},
        {"EmissionModule.m_BurstCount", "UInt8"},
        {"CollisionModule.collidesWith", "BitField"},
        {"SubModule.subEmitterDeath1", "PPtr<ParticleSystem>"},
        {"SubModule.subEmitterDeath1.m_PathID", "SInt32"},
    };
    for (const auto& t : types)
    {
        const TypeTree* node = TypeTree::FindByPath(tree, t.path);
        // A missing path ends the test because node is dereferenced next. A wrong type is only
        // recorded, so the remaining paths are still checked.
        ASSERT_NE(node, nullptr) << t.path;
        EXPECT_EQ(node->m_Type, t.type) << t.path;
    }
}

TEST_F(ParticleSystemTransfer, TheEmissionStoresItsCountsBeforeItsTimes)
{
    ParticleSystem& system = MakeSystem();
    EmissionModule& emission = system.GetEmissionModule();
    // Distinct values give the block a recognisable pattern and reveal swapped elements. The
    // element types have the stored widths, so the arrays can be copied as they are into the
    // expected bytes.
    const uint16_t counts[4] = {1001, 1002, 1003, 1004};
    const float times[4] = {0.125f, 0.25f, 0.375f, 0.5f};
    for (int k = 0; k < 4; ++k)
    {
        emission.burstCount[k] = counts[k];
        emission.burstTime[k] = times[k];
    }
    // Only three bursts are in use, yet all four counts and times are expected in the stream: the
    // slots are stored whatever the used count is.
    emission.burstCountUsed = 3;
    const std::vector<uint8_t> raw = Bytes(system);
    // 8 bytes of counts, 16 of times and 1 for the used count make 25. Finding them as one pattern
    // proves there is no padding between them. With the block at offset 100 it ends at 125, which
    // rounds up to 128 and leaves 3 bytes of padding; the result is 3 only if the block starts on
    // a multiple of four.
    uint8_t expected[sizeof(counts) + sizeof(times) + 1];
    std::memcpy(expected, counts, sizeof(counts));
    std::memcpy(expected + sizeof(counts), times, sizeof(times));
    expected[sizeof(counts) + sizeof(times)] = 3;
    const long at = Find(raw, expected, sizeof(expected));
    ASSERT_GE(at, 0);
    // Then alignment to four bytes.
    EXPECT_EQ((at + long(sizeof(expected)) + 3) / 4 * 4 - at - long(sizeof(expected)), 3);
}

TEST_F(ParticleSystemTransfer, DamagedValuesAreBroughtIntoRangeByTheRead)
{
    ParticleSystem& system = MakeSystem();
    // Each value below serves as a marker for Patch, so it must be unique in the stream and
    // survive the write unchanged. The halves are exact in binary, so the bytes searched for equal
    // those stored.
    system.GetMainSettings().lengthInSec = 1234.5f;
    system.GetMainSettings().startDelay = 2345.5f;
    system.GetMainSettings().speed = 3456.5f;
    system.GetInitialModule().startLifetime.SetScalar(4567.5f);
    system.GetInitialModule().maxNumParticles = 56789;
    system.GetEmissionModule().burstCountUsed = 3;
    system.GetEmissionModule().burstTime[2] = 6789.5f;
    // The write itself turns the module on, so the check after Bytes looks at the source system
    // and not at the copy.
    system.GetInitialModule().enabled = false;
    std::vector<uint8_t> raw = Bytes(system);
    EXPECT_TRUE(system.GetInitialModule().enabled) << "the initial module is always stored on";
    const float kNaN = std::numeric_limits<float>::quiet_NaN();
    Patch(raw, 1234.5f, 0.0f);
    Patch(raw, 2345.5f, -1.0f);
    // NaN fails every ordered comparison, so a limit built from plain comparisons can let it
    // through. The read is expected to give 0.
    Patch(raw, 3456.5f, kNaN);
    Patch(raw, 4567.5f, 0.01f);
    Patch(raw, 56789, -5);
    Patch(raw, 6789.5f, -2.0f);
    ParticleSystem& copy = MakeSystem("Copy");
    Read(copy, raw);
    EXPECT_EQ(copy.GetMainSettings().lengthInSec, 0.1f);
    EXPECT_EQ(copy.GetMainSettings().startDelay, 0.0f);
    EXPECT_EQ(copy.GetMainSettings().speed, 0.0f);
    EXPECT_EQ(copy.GetInitialModule().startLifetime.scalar, 0.05f);
    // Evaluating the curve shows that the repaired scalar is also the value particles would get,
    // not just the one held in the field.
    EXPECT_FLOAT_EQ(copy.GetInitialModule().startLifetime.Evaluate(0.5f, 0.5f), 0.05f);
    EXPECT_EQ(copy.GetInitialModule().maxNumParticles, 0);
    EXPECT_EQ(copy.GetEmissionModule().burstTime[2], 0.0f);
}

TEST_F(ParticleSystemTransfer, LongLifetimesAreCutAndDamagedGradientCountsRepaired)
{
    ParticleSystem& system = MakeSystem();
    system.GetInitialModule().startLifetime.SetScalar(4567.5f);
    // Set on the object rather than patched, since a single byte is too short a pattern for Find
    // to locate reliably.
    system.GetInitialModule().startColor.maxGradient.m_NumColorKeys = 201;
    std::vector<uint8_t> raw = Bytes(system);
    Patch(raw, 4567.5f, 1e9f);
    ParticleSystem& copy = MakeSystem("Copy");
    Read(copy, raw);
    EXPECT_EQ(copy.GetInitialModule().startLifetime.scalar, 100000000.0f);
    EXPECT_LE(copy.GetInitialModule().startColor.maxGradient.m_NumColorKeys, Gradient::kMaxKeys);
}

TEST_F(ParticleSystemTransfer, BurstCountAboveFourReadsAsFour)
{
    ParticleSystem& system = MakeSystem();
    system.GetEmissionModule().burstCountUsed = 2;
    // This value is the landmark for the times. Four floats take 16 bytes, so the used count lies
    // at at + 16.
    system.GetEmissionModule().burstTime[0] = 4321.5f;
    std::vector<uint8_t> raw = Bytes(system);
    // The burst count is the byte after the four times.
    const float time0 = 4321.5f;
    const long at = Find(raw, &time0, 4);
    ASSERT_GE(at, 0);
    // Confirms that the byte really is the count of 2 before it is overwritten, so a changed
    // layout fails here instead of damaging another field.
    ASSERT_EQ(raw[size_t(at + 16)], 2);
    raw[size_t(at + 16)] = 200;
    ParticleSystem& copy = MakeSystem("Copy");
    Read(copy, raw);
    EXPECT_EQ(copy.GetEmissionModule().burstCountUsed, 4);
}

TEST_F(ParticleSystemTransfer, EveryModuleIsStoredAndItsValuesBroughtIntoRange)
{
    ParticleSystem& system = MakeSystem();
    ParticleSystem& copy = MakeSystem("Copy");
    // The modules' values, set through the stored form the loader reads:
    // each module's fields are found by the value written into them.
    struct Case
    {
        const char* what;
        float stored;
        // Lambdas without captures convert to plain function pointers. Each takes the system as an
        // argument, so the table can be built before the copy is read.
        float (*read)(ParticleSystem&);
        float expected;
    };
    auto& shape = system.GetShapeModule();
    shape.enabled = true;
    shape.angle = 1111.5f;
    shape.radius = 1112.5f;
    auto& uv = system.GetUVModule();
    uv.cycles = 1113.5f;
    auto& colourBySpeed = system.GetColorBySpeedModule();
    // The patch makes this range 2 to 2. An empty speed range is opened by 0.001: here the lower
    // end drops to 1.999, while in the rotation module below the upper end rises to 2.001.
    colourBySpeed.range = Vector2f(1114.5f, 2.0f);
    auto& rotationBySpeed = system.GetRotationBySpeedModule();
    rotationBySpeed.range = Vector2f(2.0f, 1115.5f);
    auto& clamp = system.GetClampVelocityModule();
    clamp.dampen = 0.25f;
    clamp.magnitude.SetScalar(1116.5f);
    auto& collision = system.GetCollisionModule();
    collision.bounce = 1.5f;
    collision.particleRadius = 1117.5f;
    system.GetExternalForcesModule().multiplier = 1118.5f;
    const Case cases[] = {
        {"shape angle", 1111.5f, [](ParticleSystem& s) { return s.GetShapeModule().angle; }, 90.0f},
        {"shape radius", 1112.5f, [](ParticleSystem& s) { return s.GetShapeModule().radius; }, 0.01f},
        {"cycles 2.7", 1113.5f, [](ParticleSystem& s) { return s.GetUVModule().cycles; }, 2.0f},
        {"colour speed range", 1114.5f, [](ParticleSystem& s) { return s.GetColorBySpeedModule().range.x; }, 1.999f},
        {"rotation speed range", 1115.5f, [](ParticleSystem& s) { return s.GetRotationBySpeedModule().range.y; },
         2.001f},
        {"limit scalar", 1116.5f, [](ParticleSystem& s) { return s.GetClampVelocityModule().magnitude.scalar; }, 0.0f},
        {"particle radius", 1117.5f, [](ParticleSystem& s) { return s.GetCollisionModule().particleRadius; }, 0.01f},
        {"force multiplier", 1118.5f, [](ParticleSystem& s) { return s.GetExternalForcesModule().multiplier; }, -3.0f},
    };
    // Matched to cases by index, so both must keep the same length and order. The multiplier of -3
    // is no damage: it has to come back unchanged, showing that negative values are allowed.
    const float damaged[] = {120.0f, 0.0f, 2.7f, 2.0f, 2.0f, -4.0f, 0.0f, -3.0f};
    std::vector<uint8_t> raw = Bytes(system);
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
        Patch(raw, cases[i].stored, damaged[i]);
    Read(copy, raw);
    for (const Case& c : cases)
        EXPECT_NEAR(c.read(copy), c.expected, 1e-6f) << c.what;
    // Values in range stay as written.
    EXPECT_EQ(copy.GetClampVelocityModule().dampen, 0.25f);
    // A bounce above 1 is kept, so the read must not cut it to 1.
    EXPECT_EQ(copy.GetCollisionModule().bounce, 1.5f);
    EXPECT_EQ(copy.GetCollisionModule().collidesWith, 0xFFFFFFFFu);
    EXPECT_TRUE(copy.GetShapeModule().enabled);
    EXPECT_FALSE(copy.GetSubModule().enabled);
}

// Calls CheckConsistency directly, without a stored form. In the first case 2.7 cycles become 2,
// row 9 of 4 becomes 3 and type 5 becomes 1. In the second, 0.5 cycles are raised to 1 and 0 tiles
// to 1, which leaves row 0 as the only valid one.
TEST(ParticleModules, TheTextureSheetKeepsWholeCyclesAndARowInsideTheSheet)
{
    const struct
    {
        float cycles;
        int tilesY, rowIndex, animationType;
        float expectCycles;
        int expectTilesY, expectRow, expectType;
    } cases[] = {
        {2.7f, 4, 9, 5, 2.0f, 4, 3, 1},
        {0.5f, 0, -2, -1, 1.0f, 1, 0, 0},
        {std::numeric_limits<float>::quiet_NaN(), 2, 1, 1, 1.0f, 2, 1, 1},
    };
    for (const auto& c : cases)
    {
        UVModule uv;
        uv.cycles = c.cycles;
        uv.tilesY = c.tilesY;
        uv.rowIndex = c.rowIndex;
        uv.animationType = c.animationType;
        // Above the limit in every case, so each pass also expects the frame scalar to be cut to
        // 1.
        uv.frameOverTime.scalar = 3.0f;
        uv.CheckConsistency();
        EXPECT_EQ(uv.cycles, c.expectCycles) << c.cycles;
        EXPECT_EQ(uv.tilesY, c.expectTilesY) << c.cycles;
        EXPECT_EQ(uv.rowIndex, c.expectRow) << c.cycles;
        EXPECT_EQ(uv.animationType, c.expectType) << c.cycles;
        EXPECT_EQ(uv.frameOverTime.scalar, 1.0f) << c.cycles;
    }
}
