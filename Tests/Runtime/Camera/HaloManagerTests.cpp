// Halos: handles, the strip each visible halo writes with its fade by
// distance, the drawing limit, layers and sizes of nothing, and the light
// that adds and removes its halo.
#include <cmath>
#include <vector>

#include "LightTestSupport.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Camera/HaloManager.h"
#include "Runtime/Misc/GameObjectUtility.h"

namespace
{
// Checks the halo list and the vertices made from it. The fixture creates a HaloManager and
// installs it in the manager context, which is how a light's halo calls reach it. The handle and
// light tests go through that manager, while the drawing tests pass their own lists to
// WriteHaloVertices, which needs no manager state.
class Halos : public LightFixture
{
protected:
    void SetUp() override
    {
        LightFixture::SetUp();
        manager = static_cast<HaloManager*>(
            CreateObjectFromClassID(kHaloManagerClassID, 0, kMemBaseObject, kCreateAndRegister));
        SetManagerPtrInContext(kHaloManager, manager);
    }
    void TearDown() override
    {
        // Unset before the object is destroyed, so that the context does not keep a pointer to a
        // dead manager while the base fixture cleans up.
        SetManagerPtrInContext(kHaloManager, nullptr);
        DestroyEngineObject(manager);
        LightFixture::TearDown();
    }
    HaloManager* manager = nullptr;
};

Halo HaloAt(float z, float size, uint32_t layers = 1)
{
    return Halo{Vector3f(0.0f, 0.0f, z), ColorRGBA8(255, 200, 100, 255), size, 1, layers};
}
} // namespace

TEST_F(Halos, HandlesFollowTheLastHalo)
{
    EXPECT_EQ(manager->AddHalo(), 1);
    EXPECT_EQ(manager->AddHalo(), 2);
    EXPECT_EQ(manager->AddHalo(), 3);
    manager->RemoveHalo(3);
    EXPECT_EQ(manager->AddHalo(), 3);
    manager->RemoveHalo(2);
    // A new handle is the last halo's plus one. Removing 3 left 2 at the end, so 3 came back;
    // removing 2 from {1, 2, 3} leaves 3 at the end, so this one is 4. A handle can therefore be
    // reused once its halo is gone.
    EXPECT_EQ(manager->AddHalo(), 4);
    // An unknown handle is ignored by both calls: the list stays {1, 3, 4} and the defaults below
    // are unchanged.
    manager->RemoveHalo(99);
    manager->UpdateHalo(99, Vector3f(1, 2, 3), ColorRGBA8(1, 2, 3, 4), 5.0f, 8);
    ASSERT_EQ(manager->GetHalos().size(), 3u);
    EXPECT_EQ(manager->GetHalos()[1].handle, 3);
    EXPECT_EQ(manager->GetHalos()[1].size, 1.0f);
    EXPECT_EQ(manager->GetHalos()[1].color.a, 255);
    EXPECT_EQ(manager->GetHalos()[1].layers, 1u);
}

// In camera space (the identity view) in front is negative z.
TEST_F(Halos, FadeByDistanceAndSkippedHalos)
{
    struct Case
    {
        Halo halo;
        uint32_t mask;
        bool drawn;
        uint8_t red;
    };
    // At size 1 the colour rises from nothing at distance 1 to full at distance 2, so 1.5 gives
    // half of red 255, stored as 128. NaN needs its own case because every ordered comparison with
    // it is false.
    const Case cases[] = {
        {HaloAt(-1.5f, 1.0f), 1, true, 128},            // f = 128: half colour
        {HaloAt(-0.9f, 1.0f), 1, false, 0},             // closer than its size
        {HaloAt(-3.0f, 1.0f), 1, true, 255},            // full colour
        {HaloAt(-2.0f, 1.0f), 1, true, 255},            // the edge of the fade
        {HaloAt(1.5f, 1.0f), 1, false, 0},              // behind the camera
        {HaloAt(-3.0f, 1.0f, 2), 1, false, 0},          // outside the mask
        {HaloAt(-3.0f, 0.0f), 1, false, 0},             // no size
        {HaloAt(-3.0f, -1.0f), 1, false, 0},            // negative size
        {HaloAt(-3.0f, std::nanf("")), 1, false, 0},    // NaN size
    };
    for (const Case& c : cases)
    {
        HaloVertex out[kHaloStripVertices];
        const int written = WriteHaloVertices({c.halo}, Matrix4x4f(), c.mask, out);
        // The result counts halos, not vertices.
        EXPECT_EQ(written, c.drawn ? 1 : 0) << c.halo.position.z << " size " << c.halo.size;
        // A skipped halo writes no vertices, so out holds nothing to compare.
        if (written == 1)
            EXPECT_EQ(out[0].color.r, c.red) << c.halo.position.z;
    }
}

TEST_F(Halos, TheStripIsAFanAroundTheRaisedCentre)
{
    HaloVertex out[kHaloStripVertices];
    Halo halo = HaloAt(-6.0f, 3.0f);
    halo.position = Vector3f(1.0f, 2.0f, -6.0f);
    ASSERT_EQ(WriteHaloVertices({halo}, Matrix4x4f(), 1, out), 1);
    // Columns are x, y, z and u. The nine rim points walk the square of half-width 3 around (1,
    // 2), ending on the first one to close the fan, with the centre between each pair. The centre
    // is doubled at both ends, so strips placed one after another join through triangles without
    // area. u runs from 0 at x = -2 to 1 at x = 4.
    const float expected[kHaloStripVertices][4] = {
        {1, 2, -5, .5f}, {1, 2, -5, .5f}, {-2, 2, -6, 0},  {1, 2, -5, .5f}, {-2, -1, -6, 0}, {1, 2, -5, .5f},
        {1, -1, -6, .5f}, {1, 2, -5, .5f}, {4, -1, -6, 1}, {1, 2, -5, .5f}, {4, 2, -6, 1},   {1, 2, -5, .5f},
        {4, 5, -6, 1},   {1, 2, -5, .5f}, {1, 5, -6, .5f}, {1, 2, -5, .5f}, {-2, 5, -6, 0},  {1, 2, -5, .5f},
        {-2, 2, -6, 0},  {1, 2, -5, .5f}, {1, 2, -5, .5f}};
    for (int i = 0; i < kHaloStripVertices; ++i)
    {
        EXPECT_FLOAT_EQ(out[i].position.x, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(out[i].position.y, expected[i][1]) << i;
        EXPECT_FLOAT_EQ(out[i].position.z, expected[i][2]) << i;
        EXPECT_FLOAT_EQ(out[i].u, expected[i][3]) << i;
    }
}

TEST_F(Halos, OnlyTheFirst3120AreDrawn)
{
    std::vector<Halo> halos(kMaxHalosDrawn + 1, HaloAt(-3.0f, 1.0f));
    // The extra halo is moved far aside, so one vertex of it in the output would fail the x check
    // below.
    halos.back().position.x = 1000.0f;
    // Holds exactly the limit; a further strip would run past the end.
    std::vector<HaloVertex> out(size_t(kMaxHalosDrawn) * kHaloStripVertices);
    EXPECT_EQ(WriteHaloVertices(halos, Matrix4x4f(), 1, out.data()), kMaxHalosDrawn);
    for (const HaloVertex& v : out)
        ASSERT_LT(v.position.x, 100.0f);
    // The one past the limit, alone in the list, would draw.
    HaloVertex one[kHaloStripVertices];
    EXPECT_EQ(WriteHaloVertices({halos.back()}, Matrix4x4f(), 1, one), 1);
}

TEST_F(Halos, ALightWithDrawHaloHoldsAHaloWhileEnabled)
{
    Light& light = MakeLight("lamp", kLightPoint, Vector3f(1, 2, 3));
    // Handle 0 means that the light has no halo.
    EXPECT_EQ(light.GetHaloHandle(), 0);
    light.SetDrawHalo(true);
    // SetupHalo applies the changed flag; SetEnabled below adds and removes the halo without it.
    light.SetupHalo();
    EXPECT_EQ(light.GetHaloHandle(), 1);
    ASSERT_EQ(manager->GetHalos().size(), 1u);
    EXPECT_EQ(manager->GetHalos()[0].position.z, 3.0f);
    light.SetEnabled(false);
    EXPECT_EQ(light.GetHaloHandle(), 0);
    EXPECT_TRUE(manager->GetHalos().empty());
    light.SetEnabled(true);
    // The list was emptied, so numbering starts at 1 again.
    EXPECT_EQ(light.GetHaloHandle(), 1);
    light.SetDrawHalo(false);
    light.SetupHalo();
    EXPECT_TRUE(manager->GetHalos().empty());
}
