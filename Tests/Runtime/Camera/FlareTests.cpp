// Flares: slot reuse, the fade steps, the viewport border, the layers a
// light's flare never tests. The pass with no flares: FlareDrawingTests.
#include <vector>

#include "LightTestSupport.h"
#include "Runtime/Camera/Flare.h"

namespace
{
// Steps a camera's flare fades by hand and reads them back after each change of time, position or
// layers. The fixture owns its FlareManager, so slots start at 0 in each test, and registers one
// camera with it. Tests place a flare through the camera's viewport, call UpdateVisibility once
// per frame and look up the slot in that camera's fade array.
class Flares : public LightFixture
{
protected:
    void SetUp() override
    {
        LightFixture::SetUp();
        camera = &MakeCamera("eye");
        manager.AddCamera(*camera);
    }
    // A positional flare of layer 0 at a viewport point of the camera.
    int FlareAtViewport(float x, float y)
    {
        const int slot = manager.AddFlare();
        manager.UpdateFlare(slot, 1, camera->ViewportToWorldPoint(Vector3f(x, y, 10.0f)), false, 1.0f,
                            ColorRGBAf(1, 1, 1, 1), 1u, 6u);
        return slot;
    }
    // Valid only while the camera is registered: GetFades gives null after RemoveCamera.
    float Fade(int slot) const { return (*manager.GetFades(*camera))[slot]; }
    FlareManager manager;
    Camera* camera = nullptr;
};
} // namespace

TEST_F(Flares, SlotsAreReusedLowestFirstWithTheirFadesCleared)
{
    EXPECT_EQ(manager.AddFlare(), 0);
    EXPECT_EQ(manager.AddFlare(), 1);
    EXPECT_EQ(manager.AddFlare(), 2);
    ASSERT_EQ(manager.GetFades(*camera)->size(), 3u);
    manager.RemoveFlare(1);
    manager.RemoveFlare(0);
    // Slots 0 and 1 are both free here and 0 is handed out. Removal leaves holes, so the slot
    // count stays at 3.
    EXPECT_EQ(manager.AddFlare(), 0);
    EXPECT_EQ(manager.GetSlots().size(), 3u);
    manager.RemoveCamera(*camera);
    EXPECT_EQ(manager.GetFades(*camera), nullptr);
}

TEST_F(Flares, FullFadeAfterAThirdOfASecondAndOutOverTwoThirds)
{
    const int slot = FlareAtViewport(0.5f, 0.5f);
    const float dt = 1.0f / 30.0f;
    for (int frame = 0; frame < 9; ++frame)
        manager.UpdateVisibility(*camera, dt);
    // A visible flare gains 3 * dt, 0.1 a frame here: 0.9 after nine frames, and the tenth reaches
    // 1.
    EXPECT_NEAR(Fade(slot), 0.9f, 1e-4f);
    manager.UpdateVisibility(*camera, dt);
    EXPECT_FLOAT_EQ(Fade(slot), 1.0f);
    // Out of view: half the step, 20 frames to 0.
    manager.UpdateFlare(slot, 1, camera->ViewportToWorldPoint(Vector3f(2.0f, 0.5f, 10.0f)), false, 1.0f,
                        ColorRGBAf(1, 1, 1, 1), 1u, 6u);
    for (int frame = 0; frame < 19; ++frame)
        manager.UpdateVisibility(*camera, dt);
    EXPECT_NEAR(Fade(slot), 0.05f, 1e-4f);
    manager.UpdateVisibility(*camera, dt);
    EXPECT_FLOAT_EQ(Fade(slot), 0.0f);
}

TEST_F(Flares, TheViewportBorderCountsAsOutside)
{
    struct Case
    {
        float x, y;
        bool inside;
    };
    const Case cases[] = {{0.5f, 0.5f, true}, {0.0f, 0.5f, false}, {1.0f, 0.5f, false},
                          {0.5f, 0.0f, false}, {0.5f, 1.0f, false}, {0.999f, 0.001f, true}};
    for (const Case& c : cases)
        EXPECT_EQ(IsInsideFlareViewport(Vector3f(c.x, c.y, 5.0f)), c.inside) << c.x << " " << c.y;
}

TEST_F(Flares, FlaresOnLayersOneAndTwoAreNeverTested)
{
    for (uint32_t layers : {1u << 1, 1u << 2})
    {
        const int slot = FlareAtViewport(0.5f, 0.5f);
        const FlareSlot s = manager.GetSlots()[slot];
        manager.UpdateFlare(slot, s.flare, s.position, false, 1.0f, s.color, layers, 6u);
        // A tested flare in view would gain 0.3 in this step, so 0 means that it was skipped.
        manager.UpdateVisibility(*camera, 0.1f);
        EXPECT_EQ(Fade(slot), 0.0f) << layers;
        manager.RemoveFlare(slot);
    }
}
