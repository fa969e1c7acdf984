// The manager's stored settings: the kit-held values, their round trip, the
// solver-iteration bounds, the layer matrix (short ones too) and the rename.
#include <cmath>
#include <cstring>

#include "DynamicsTestEnvironment.h"
#include "Runtime/Serialize/ByteVector.h"
#include "Runtime/Serialize/RenameRegistry.h"
#include "Runtime/Serialize/TransferUtility.h"

namespace
{
using PhysicsManagerTransfer = DynamicsFixture;

ByteVector Bytes(PhysicsManager& manager)
{
    ByteVector bytes;
    EXPECT_TRUE(WriteObjectToVector(manager, bytes));
    return bytes;
}

std::vector<std::uint8_t> Raw(const ByteVector& bytes) { return std::vector<std::uint8_t>(bytes.begin(), bytes.end()); }

// How many of the stored form's aligned words are a float within tolerance of value.
int FloatsNear(const ByteVector& bytes, float value, float tolerance)
{
    int count = 0;
    for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4)
    {
        float stored;
        std::memcpy(&stored, bytes.data() + i, 4);
        count += std::fabs(stored - value) <= tolerance ? 1 : 0;
    }
    return count;
}
} // namespace

TEST_F(PhysicsManagerTransfer, KitValuesAreStoredInTheKitsFormAndWrittenBackAsRead)
{
    KitSDK& sdk = *GetPhysicsKitSDK();
    sdk.SetParameter(kKitBounceThreshold, -2.0f);
    sdk.SetParameter(kKitDefaultSleepLinVelSquared, 0.0225f);
    ByteVector bytes = Bytes(*physics);

    // Another manager reading them hands the kit the kit's form.
    sdk.SetParameter(kKitBounceThreshold, -9.0f);
    sdk.SetParameter(kKitDefaultSleepLinVelSquared, 1.0f);
    ScopedObjectOf<PhysicsManager> other;
    ReadObjectFromVector(*other, bytes);
    EXPECT_FLOAT_EQ(sdk.GetParameter(kKitBounceThreshold), -2.0f);
    EXPECT_FLOAT_EQ(sdk.GetParameter(kKitDefaultSleepLinVelSquared), 0.0225f);
    EXPECT_EQ(Raw(Bytes(*other)), Raw(bytes));
}

TEST_F(PhysicsManagerTransfer, BounceThresholdTwoIsMinusTwoInTheKitAndSleepVelocityIsSquared)
{
    KitSDK& sdk = *GetPhysicsKitSDK();
    sdk.SetParameter(kKitBounceThreshold, -2.0f);
    sdk.SetParameter(kKitDefaultSleepLinVelSquared, 0.0225f);
    ByteVector bytes = Bytes(*physics);
    // Written as 2 and 0.15, not as the kit holds them.
    EXPECT_EQ(FloatsNear(bytes, 2.0f, 0.0f), 1);
    EXPECT_EQ(FloatsNear(bytes, -2.0f, 0.0f), 0);
    EXPECT_EQ(FloatsNear(bytes, 0.15f, 1e-6f), 1);
    EXPECT_EQ(FloatsNear(bytes, 0.0225f, 1e-6f), 0);
    // Read back, the kit holds -2 and 0.0225 again.
    sdk.SetParameter(kKitBounceThreshold, 5.0f);
    sdk.SetParameter(kKitDefaultSleepLinVelSquared, 1.0f);
    ReadObjectFromVector(*physics, bytes);
    EXPECT_FLOAT_EQ(sdk.GetParameter(kKitBounceThreshold), -2.0f);
    EXPECT_NEAR(sdk.GetParameter(kKitDefaultSleepLinVelSquared), 0.0225f, 1e-7f);
}

TEST_F(PhysicsManagerTransfer, SolverIterationsAreKeptWithinOneToAHundred)
{
    const struct
    {
        int stored;
        int kept;
    } cases[] = {{0, 1}, {-7, 1}, {1, 1}, {57, 57}, {100, 100}, {500, 100}};
    for (const auto& c : cases)
    {
        // The count is an int after the five floats, the gravity and the material.
        ByteVector bytes = Bytes(*physics);
        ScopedObjectOf<PhysicsManager> reader;
        ReadObjectFromVector(*reader, bytes);
        ASSERT_EQ(reader->GetSolverIterationCount(), physics->GetSolverIterationCount());
        // Find the stored count by its value and replace it.
        const int current = physics->GetSolverIterationCount();
        std::vector<std::uint8_t> raw(bytes.begin(), bytes.end());
        bool replaced = false;
        for (std::size_t i = 0; i + 4 <= raw.size() && !replaced; i += 4)
        {
            int value;
            std::memcpy(&value, &raw[i], 4);
            if (value == current)
            {
                std::memcpy(&raw[i], &c.stored, 4);
                replaced = true;
            }
        }
        ASSERT_TRUE(replaced);
        ByteVector changed;
        changed.assign(raw.data(), raw.data() + raw.size());
        ReadObjectFromVector(*reader, changed);
        EXPECT_EQ(reader->GetSolverIterationCount(), c.kept) << c.stored;
    }
}

TEST_F(PhysicsManagerTransfer, TheFormerBounceThresholdNameIsRenamed)
{
    const FieldRenameTable& renames = GetFieldRenames();
    auto found = renames.find(std::make_pair("PhysicsManager", "m_BounceThreshold"));
    ASSERT_NE(found, renames.end());
    EXPECT_EQ(found->second.count("m_BounceTreshold"), 1u);
}

// Only the upper triangle is read: row 5's bit 3 does not make 3 and 5 collide.
TEST_F(PhysicsManagerTransfer, RowFiveFullAndRowThreeWithoutBitFiveKeepLayersThreeAndFiveApart)
{
    std::vector<std::uint32_t> rows(32, 0xFFFFFFFFu);
    rows[3] &= ~(1u << 5);
    physics->SetLayerCollisionMatrix(rows);
    physics->ApplyLayerCollisionMatrix();
    KitScene& scene = *GetDynamicsScene();
    EXPECT_FALSE(scene.GetGroupCollisionFlag(3, 5));
    EXPECT_FALSE(scene.GetGroupCollisionFlag(5, 3));
    EXPECT_TRUE(scene.GetGroupCollisionFlag(3, 4));
    EXPECT_TRUE(scene.GetGroupCollisionFlag(5, 5));
}

// A stored matrix of fewer rows is not read past its end: the missing
// layers collide with everything.
TEST_F(PhysicsManagerTransfer, AShortMatrixLetsTheMissingLayersCollide)
{
    physics->SetLayerCollisionMatrix(std::vector<std::uint32_t>(4, 0u));
    physics->ApplyLayerCollisionMatrix();
    KitScene& scene = *GetDynamicsScene();
    EXPECT_FALSE(scene.GetGroupCollisionFlag(1, 2));
    EXPECT_FALSE(scene.GetGroupCollisionFlag(3, 20)); // row 3 is stored: nothing
    EXPECT_TRUE(scene.GetGroupCollisionFlag(4, 20));
    EXPECT_TRUE(scene.GetGroupCollisionFlag(31, 31));
    physics->SetLayerCollisionMatrix(std::vector<std::uint32_t>(32, 0xFFFFFFFFu));
    physics->ApplyLayerCollisionMatrix();
}

TEST_F(PhysicsManagerTransfer, ADamagedGravityTakesTheDefault)
{
    physics->SetGravity(Vector3f(0.0f, -1.0f, 0.0f));
    ByteVector bytes = Bytes(*physics);
    std::vector<std::uint8_t> raw(bytes.begin(), bytes.end());
    const float minusOne = -1.0f, nan = std::nanf("");
    for (std::size_t i = 0; i + 4 <= raw.size(); i += 4)
        if (std::memcmp(&raw[i], &minusOne, 4) == 0)
        {
            std::memcpy(&raw[i], &nan, 4);
            break;
        }
    ByteVector changed;
    changed.assign(raw.data(), raw.data() + raw.size());
    ScopedObjectOf<PhysicsManager> reader;
    ReadObjectFromVector(*reader, changed);
    reader->CheckConsistency();
    EXPECT_EQ(reader->GetGravity().y, -9.81f);
}
