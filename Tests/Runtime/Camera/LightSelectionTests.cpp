// The light manager: the main light, per-camera light culling, shadow
// culling data, and the forward and vertex-lit per-object selection.
#include <cmath>
#include <limits>

#include "LightTestSupport.h"
#include "Runtime/Camera/LightConstants.h"
#include "Runtime/Camera/ShadowCulling.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/QualitySettings.h"

namespace
{
// Adds quality settings to the light fixture, because the shadow distance used for culling comes
// from there. A test makes its lights, calls StartCulling and then Select; the buffers are members
// so that the selected blocks stay alive until the test ends.
class LightSelection : public LightFixture
{
protected:
    void SetUp() override
    {
        LightFixture::SetUp();
        quality = static_cast<QualitySettings*>(
            CreateObjectFromClassID(QualitySettings::kClassID, 0, kMemBaseObject, kCreateAndRegister));
        // Replaces whatever levels exist by exactly one, which makes index 0 valid for the lines
        // below.
        quality->GetLevelsForEditing().assign(1, QualitySetting());
        // The expected numbers in the shadow tests derive from this distance: the sphere of radius
        // 110 set 40 ahead, and the fade length of 30.
        quality->GetLevelsForEditing()[0].shadowDistance = 150.0f;
        quality->SetCurrentIndexForEditing(0);
        SetManagerPtrInContext(kQualitySettings, quality);
    }

    void TearDown() override
    {
        LightFixture::TearDown();
        // Unhooks the settings from the context, so that a later test does not find the ones made
        // here.
        SetManagerPtrInContext(kQualitySettings, nullptr);
    }

    // A camera at the origin looking down +z, and the lights culled for it.
    void StartCulling()
    {
        // Lights must exist before this point to be in the culled list. The cull data is kept in a
        // member so that a test can start culling again for the same camera.
        camera = &MakeCamera("Eye");
        CalculateShadowCullData(*camera, camera->GetPosition(), cullData);
        GetLightManager().StartLightCulling(cullData, false);
    }

    // The selection writes the block into the lights buffer and returns an offset, since the
    // buffer may move as it grows. For the same reason, finish with a returned reference before
    // selecting again. The node is kept for a later direct call to FindVertexLightsForObject.
    const ObjectLightBlock& Select(BoxRenderer& renderer, ForwardLightsSettings settings)
    {
        node = NodeAt(renderer);
        const size_t offset = FindForwardLightsForObject(GetLightManager(), node, settings, lights, scratch);
        // The scratch buffer is working space for one selection and must be handed back empty,
        // ready for the next object.
        EXPECT_EQ(scratch.GetSize(), 0u);
        return *reinterpret_cast<const ObjectLightBlock*>(lights.GetData() + offset);
    }

    // Point lights of intensity 1 behind the object at 1, 2, ... units: E0
    // is the nearest and brightest.
    std::vector<Light*> PointLightsBehind(const Vector3f& object, int count)
    {
        std::vector<Light*> made;
        // Distances are 1, 2, 3 and so on, hence squared distances of 1, 4, 9: importance falls
        // with the index, and expected lists can be written in index order.
        for (int i = 0; i < count; ++i)
            made.push_back(&MakeLight("Point", kLightPoint, object + Vector3f(0.0f, 0.0f, 1.0f + i)));
        return made;
    }

    // Attenuation at the squared distance to the object, which equals the selection's importance
    // here because these lights have intensity 1. For other intensities it would have to be
    // scaled.
    float Importance(const Light& light, const Vector3f& object)
    {
        return light.AttenuateApprox(SqrMagnitude(object - light.GetWorldPosition()));
    }

    QualitySettings* quality = nullptr;
    Camera* camera = nullptr;
    ShadowCullData cullData;
    MemoryBlock lights;
    MemoryBlock scratch;
    VisibleNode node;
};

// Copies the pointers out, so the comparison prints whole lists on failure and does not depend on
// the buffer afterwards.
std::vector<Light*> Pixel(const ObjectLightBlock& block)
{
    return std::vector<Light*>(block.GetPixelLights(), block.GetPixelLights() + block.pixelLightCount);
}

std::vector<Light*> Vertex(const ObjectLightBlock& block)
{
    return std::vector<Light*>(block.GetVertexLights(), block.GetVertexLights() + block.vertexLightCount);
}

// ---- Main light -----------------------------------------------------------------------------------
TEST_F(LightSelection, OfEqualScoresTheFirstAddedStaysTheMainLight)
{
    Light& first = MakeLight("First", kLightDirectional);
    Light& second = MakeLight("Second", kLightDirectional);
    // Both suns score 1, so a later light has to be strictly better to take over.
    EXPECT_EQ(GetLightManager().GetMainLight(), &first);
    second.SetIntensity(1.5f);
    GetLightManager().UpdateMainLight(second);
    EXPECT_EQ(GetLightManager().GetMainLight(), &second);
    // The current main light drops below the other one, so updating it has to search the list
    // again: 0.5 loses to the 1.0 of the first light.
    second.SetIntensity(0.5f);
    GetLightManager().UpdateMainLight(second);
    EXPECT_EQ(GetLightManager().GetMainLight(), &first);
}

TEST_F(LightSelection, ShadowsMultiplyTheScoreAndRenderModeTwoExcludes)
{
    Light& sun = MakeLight("Sun", kLightDirectional);
    EXPECT_NEAR(CalculateMainLightScore(sun), 1.0f, 1e-6f);
    sun.GetWritableShadowSettings().m_Type = 1;
    // Turning shadows on multiplies the score by 16, so an intensity 1 sun with shadows beats one
    // of intensity 10 without them.
    EXPECT_NEAR(CalculateMainLightScore(sun), 16.0f, 1e-5f);
    sun.SetRenderMode(2);
    EXPECT_EQ(CalculateMainLightScore(sun), 0.0f);
    // The mode is put back first, so the zero that follows is due to the NaN intensity alone.
    // Scoring NaN as 0 keeps it out of the comparisons between lights.
    sun.SetRenderMode(0);
    sun.SetIntensity(std::nanf(""));
    EXPECT_EQ(CalculateMainLightScore(sun), 0.0f);
    EXPECT_EQ(CalculateMainLightScore(MakeLight("Point", kLightPoint)), 0.0f);
}

TEST_F(LightSelection, RemovingTheMainLightRecomputesIt)
{
    Light& first = MakeLight("First", kLightDirectional);
    Light& second = MakeLight("Second", kLightDirectional);
    // Disabling takes the light out of the list, and the main light is chosen anew without a call
    // to UpdateMainLight.
    first.SetEnabled(false);
    EXPECT_FALSE(first.IsInLightList());
    EXPECT_EQ(GetLightManager().GetMainLight(), &second);
}

TEST_F(LightSelection, ADestroyedLightLeavesTheMainLightAndTheCulledLights)
{
    Light& first = MakeLight("First", kLightDirectional);
    Light& second = MakeLight("Second", kLightDirectional);
    StartCulling();
    ASSERT_EQ(GetLightManager().GetVisibleLights().size(), 2u);
    // Destroyed while culling is still open: the culled list holds plain pointers, so the entry
    // must go at once or it would point at a dead light.
    DestroyObjectChecked(&first.GetGameObject());
    EXPECT_EQ(GetLightManager().GetMainLight(), &second);
    ASSERT_EQ(GetLightManager().GetVisibleLights().size(), 1u);
    EXPECT_EQ(GetLightManager().GetVisibleLights()[0].light, &second);
}

// ---- Light culling ----------------------------------------------------------------------------------
TEST_F(LightSelection, DimLightsAreCulledForEveryCamera)
{
    // 0.005 is dropped and 0.01 is kept, so the limit lies above the first and no higher than the
    // second.
    MakeLight("Dim", kLightDirectional).SetIntensity(0.005f);
    Light& kept = MakeLight("Kept", kLightDirectional);
    kept.SetIntensity(0.01f);
    Light& broken = MakeLight("Broken", kLightDirectional);
    broken.SetColor(ColorRGBAf(std::numeric_limits<float>::quiet_NaN(), 1.0f, 1.0f, 1.0f));
    // Finite on its own, but too bright to be multiplied out.
    Light& huge = MakeLight("Huge", kLightDirectional);
    // 3e38 still fits below the float maximum of about 3.4e38, but multiplied by the intensity of
    // 1e10 it overflows to infinity, and such a light must be culled like the NaN one.
    huge.SetColor(ColorRGBAf(3e38f, 3e38f, 3e38f, 1.0f));
    huge.SetIntensity(1e10f);
    huge.Precalc();
    StartCulling();
    const ActiveLights& visible = GetLightManager().GetVisibleLights();
    ASSERT_EQ(visible.size(), 1u);
    EXPECT_EQ(visible[0].light, &kept);
    // A directional light reaches everywhere, so its screen rectangle is the full unit square.
    EXPECT_EQ(kept.GetScreenRect(), Rectf(0.0f, 0.0f, 1.0f, 1.0f));
    GetLightManager().EndLightCulling();
    EXPECT_TRUE(GetLightManager().GetVisibleLights().empty());
    EXPECT_FALSE(GetLightManager().IsCullingStarted());
}

TEST_F(LightSelection, ThePrePassJobFormCullsAtOnceAndLeavesNothingRunning)
{
    Light& sun = MakeLight("Sun", kLightDirectional);
    Camera& eye = MakeCamera("Eye");
    CalculateShadowCullData(eye, eye.GetPosition(), cullData);
    GetLightManager().StartLightCulling(cullData, true);
    // The list is read right after the start call, with no wait in between: the results must
    // already be complete in this form too.
    ASSERT_EQ(GetLightManager().GetVisibleLights().size(), 1u);
    EXPECT_EQ(GetLightManager().GetVisibleLights()[0].light, &sun);
    GetLightManager().EndLightCulling();
    EXPECT_TRUE(GetLightManager().GetVisibleLights().empty());
}

TEST_F(LightSelection, LightsOutsideTheViewAreKeptButNotVisible)
{
    Light& ahead = MakeLight("Ahead", kLightPoint, Vector3f(0.0f, 0.0f, 20.0f));
    Light& behind = MakeLight("Behind", kLightPoint, Vector3f(0.0f, 0.0f, -30.0f));
    Light& far = MakeLight("Far spot", kLightSpot, Vector3f(0.0f, 0.0f, 2000.0f));
    StartCulling();
    const ActiveLights& visible = GetLightManager().GetVisibleLights();
    // All three stay in the list, in the order they were added. A light that covers no screen can
    // still reach an object, so visibility is a flag and not a reason to drop it.
    ASSERT_EQ(visible.size(), 3u);
    EXPECT_EQ(visible[0].light, &ahead);
    EXPECT_EQ(visible[0].visible, 1);
    // The depth is measured from the camera along its view, here 20 units straight ahead.
    EXPECT_NEAR(visible[0].viewDepth, 20.0f, 1e-3f);
    EXPECT_GT(ahead.GetScreenRect().width, 0.0f);
    EXPECT_EQ(visible[1].light, &behind);
    EXPECT_EQ(visible[1].visible, 0);
    EXPECT_EQ(behind.GetScreenRect(), Rectf(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(visible[2].light, &far);
    EXPECT_EQ(visible[2].visible, 0);
}

TEST_F(LightSelection, TheShadowSphereSitsAheadOfTheCamera)
{
    Camera& eye = MakeCamera("Eye");
    ShadowCullData data;
    CalculateShadowCullData(eye, eye.GetPosition(), data);
    EXPECT_EQ(data.useSphereCulling, 1);
    // The sphere ends at the shadow distance in front, 40 + 110 = 150, and reaches 110 - 40 = 70
    // behind the camera.
    EXPECT_NEAR(data.shadowCullRadius, 110.0f, 1e-3f);
    EXPECT_NEAR(Magnitude(data.shadowCullCenter - eye.GetPosition()), 40.0f, 1e-3f);
    // The dot product equals the full length of 40, so the centre lies exactly on the view axis.
    EXPECT_NEAR(Dot(data.shadowCullCenter - eye.GetPosition(), data.viewDir), 40.0f, 1e-3f);
    EXPECT_EQ(data.shadowDistance, 150.0f);

    quality->GetLevelsForEditing()[0].shadowDistance = 5000.0f;
    quality->GetLevelsForEditing()[0].shadowProjection = 0;
    CalculateShadowCullData(eye, eye.GetPosition(), data);
    // The shadow distance is held to the far plane, as there is nothing to shadow beyond it.
    // Projection mode 0 also turns the sphere off.
    EXPECT_EQ(data.shadowDistance, eye.GetFar());
    EXPECT_EQ(data.useSphereCulling, 0);
    // Without a sphere the range test is the far plane at the shadow distance.
    EXPECT_TRUE(IsInShadowRange(data, AABB(Vector3f(0.0f, 0.0f, 900.0f), Vector3f(1.0f, 1.0f, 1.0f))));
    EXPECT_FALSE(IsInShadowRange(data, AABB(Vector3f(0.0f, 0.0f, 1100.0f), Vector3f(1.0f, 1.0f, 1.0f))));
}

TEST_F(LightSelection, ScreenRectanglesCoverWhatTheLightReaches)
{
    Camera& eye = MakeCamera("Eye");
    Light& around = MakeLight("Around", kLightPoint, Vector3f(0.0f, 0.0f, 1.0f));
    Rectf rect;
    CalculateLightScreenRect(eye.GetWorldToClipMatrix(), around, Matrix4x4f().SetTranslate(around.GetWorldPosition()),
                             rect);
    // The camera stands within the light's reach, where projected corners cannot bound it, so the
    // whole screen is expected.
    EXPECT_NEAR(rect.x, 0.0f, 1e-5f);
    EXPECT_NEAR(rect.y, 0.0f, 1e-5f);
    EXPECT_NEAR(rect.width, 1.0f, 1e-5f);
    EXPECT_NEAR(rect.height, 1.0f, 1e-5f);

    // A spot pointing away behind the camera: nothing of it is in front.
    Light& behind = MakeLight("Behind", kLightSpot, Vector3f(0.0f, 0.0f, -5.0f));
    Matrix4x4f away;
    // The negative z scale turns the spot's forward axis round, so from (0, 0, -5) it shines away
    // from everything the camera sees.
    away.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
    away.SetPosition(behind.GetWorldPosition());
    CalculateLightScreenRect(eye.GetWorldToClipMatrix(), behind, away, rect);
    EXPECT_EQ(rect.width, 0.0f);
    EXPECT_EQ(rect.height, 0.0f);
}

TEST_F(LightSelection, AnObliqueProjectionCullsWithThePlainPerspective)
{
    Camera& eye = MakeCamera("Oblique");
    Matrix4x4f projection = eye.GetProjectionMatrix();
    // Shears the near plane: the far corners leave the rays through the near ones.
    projection.Get(2, 0) = 0.5f;
    eye.SetProjectionMatrix(projection);
    ShadowCullData data;
    CalculateShadowCullData(eye, eye.GetPosition(), data);
    // The reference is rebuilt from the camera's own near and far values, without the shear, and
    // combined with the unchanged view matrix. Culling must match this and not the projection set
    // above.
    const Matrix4x4f plain = eye.CalculateProjectionMatrix(eye.GetNear(), eye.GetFar());
    Matrix4x4f expected;
    MultiplyMatrices4x4(&plain, &eye.GetWorldToCameraMatrix(), &expected);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(data.worldToClip[i], expected[i], 1e-5f) << i;
}

TEST_F(LightSelection, ShadowsFadeOverTheLastFifthOfTheDistance)
{
    Camera& eye = MakeCamera("Eye");
    Vector4f fade, center;
    CalculateShadowFadeParams(eye, 0.75f, fade, center);
    // The first part is what remains of the strength: 1 - 0.75 = 0.25.
    EXPECT_FLOAT_EQ(fade.x, 0.25f);
    EXPECT_FLOAT_EQ(fade.y, eye.GetFar() / 150.0f);
    EXPECT_FLOAT_EQ(fade.z, 1.0f / 30.0f);
    // With z this forms a ramp over the distance d from the sphere centre, d / 30 - 80 / 30: 0 at
    // 80 and 1 at the radius of 110. The 30 is a fifth of the shadow distance of 150.
    EXPECT_NEAR(fade.w, -(110.0f - 30.0f) / 30.0f, 1e-4f);
    EXPECT_EQ(center.w, 1.0f);
}

TEST_F(LightSelection, CasterPlanesKeepWhatCanShadowTheView)
{
    Camera& eye = MakeCamera("Eye");
    // A near far plane makes the point at 150 below lie clearly beyond it.
    eye.SetFar(100.0f);
    ShadowCullData data;
    CalculateShadowCullData(eye, eye.GetPosition(), data);
    Plane planes[kMaxShadowCasterPlanes];
    int count = 0;
    const uint8_t noSkip[kPlaneFrustumCount] = {};
    // A sun shining along the view: the far plane and its four edges.
    CalculateShadowCasterCullingPlanes(data.cameraCullingPlanes, data.clipToWorld, data.position, 1.0f, 1.0f,
                                       kLightDirectional, Vector3f(0.0f, 0.0f, 1.0f), planes, count, noSkip);
    ASSERT_EQ(count, 5);
    // The small negative tolerance keeps points lying on a plane from failing through rounding.
    const auto inside = [&](const Vector3f& p) {
        for (int i = 0; i < count; ++i)
            if (planes[i].GetDistanceToPoint(p) < -1e-3f)
                return false;
        return true;
    };
    EXPECT_TRUE(inside(Vector3f(0.0f, 0.0f, 50.0f)));
    // A caster far behind the camera still throws its shadow forward into the view, so the volume
    // has to stay open towards the light.
    EXPECT_TRUE(inside(Vector3f(0.0f, 0.0f, -500.0f))) << "upstream of the view along the light";
    EXPECT_FALSE(inside(Vector3f(1000.0f, 0.0f, -50.0f)));
    EXPECT_FALSE(inside(Vector3f(0.0f, 0.0f, 150.0f))) << "beyond the far plane";

    // A point light inside the view: every plane faces it, no silhouette.
    CalculateShadowCasterCullingPlanes(data.cameraCullingPlanes, data.clipToWorld, data.position, 1.0f, 1.0f,
                                       kLightPoint, Vector3f(0.0f, 0.0f, 20.0f), planes, count, noSkip);
    // The count is set afresh by each call and not added to: 5 for the sun, 6 here, 4 below.
    EXPECT_EQ(count, 6);
    // Skipped planes are left out.
    const uint8_t skipCaps[kPlaneFrustumCount] = {0, 0, 0, 0, 1, 1};
    CalculateShadowCasterCullingPlanes(data.cameraCullingPlanes, data.clipToWorld, data.position, 1.0f, 1.0f,
                                       kLightPoint, Vector3f(0.0f, 0.0f, 20.0f), planes, count, skipCaps);
    // Slots 4 and 5 are marked to be skipped, which leaves the four side planes of the six.
    EXPECT_EQ(count, 4);
}

// ---- Forward selection ---------------------------------------------------------------------------------
TEST_F(LightSelection, TwoPixelLightsFadeIntoTheVertexLights)
{
    const Vector3f at(0.0f, 0.0f, 10.0f);
    BoxRenderer& box = MakeRenderer("Box", at);
    const std::vector<Light*> e = PointLightsBehind(at, 5);
    StartCulling();
    ForwardLightsSettings settings;
    settings.maxPixelLights = 2;
    const ObjectLightBlock& block = Select(box, settings);
    EXPECT_EQ(block.mainLight, nullptr);
    // The second light appears in both lists: it is the last within the pixel limit, and its
    // strength is split between the two paths.
    EXPECT_EQ(Pixel(block), (std::vector<Light*>{e[0], e[1]}));
    EXPECT_EQ(Vertex(block), (std::vector<Light*>{e[1], e[2], e[3], e[4]}));
    const float i0 = Importance(*e[0], at), i1 = Importance(*e[1], at), i2 = Importance(*e[2], at);
    // As the second light sinks towards the third, the fade goes to 0, so the pixel share has
    // vanished by the time they swap places. The 0.001 keeps the division defined when the
    // importances are equal.
    EXPECT_NEAR(block.pixelFade, (i1 - i2) / (i0 - i2 + 0.001f), 1e-5f);
    // Five lights fit exactly, one per pixel alone and four as vertex lights, so none is cut off
    // and the last one needs no fade.
    EXPECT_EQ(block.vertexFade, 1.0f);
}

TEST_F(LightSelection, ASixthLightFallsOutAndTheLastVertexLightFades)
{
    const Vector3f at(0.0f, 0.0f, 10.0f);
    BoxRenderer& box = MakeRenderer("Box", at);
    const std::vector<Light*> e = PointLightsBehind(at, 6);
    StartCulling();
    ForwardLightsSettings settings;
    settings.maxPixelLights = 2;
    const ObjectLightBlock& block = Select(box, settings);
    EXPECT_EQ(Vertex(block), (std::vector<Light*>{e[1], e[2], e[3], e[4]}));
    const float i3 = Importance(*e[3], at), i4 = Importance(*e[4], at), i5 = Importance(*e[5], at);
    // The same ramp one step further: the fifth light fades towards 0 as it nears the sixth, which
    // got no slot, so a change of order between them does not pop.
    EXPECT_NEAR(block.vertexFade, (i4 - i5) / (i3 - i5 + 0.001f), 1e-5f);
}

TEST_F(LightSelection, ModeOneIsAlwaysPerPixelAndAnInvisibleCandidateIsDropped)
{
    const Vector3f at(0.0f, 0.0f, 10.0f);
    BoxRenderer& box = MakeRenderer("Box", at);
    const std::vector<Light*> e = PointLightsBehind(at, 3);
    e[1]->SetRenderMode(1);
    e[2]->SetRenderMode(1);
    StartCulling();
    ForwardLightsSettings settings;
    settings.maxPixelLights = 1;
    const ObjectLightBlock& block = Select(box, settings);
    // Two lights are per pixel although the limit is 1, since mode 1 is not bound by it. They use
    // the limit up, so the nearest light, which has the default mode, goes to the vertex lights.
    EXPECT_EQ(Pixel(block), (std::vector<Light*>{e[1], e[2]}));
    EXPECT_EQ(Vertex(block), (std::vector<Light*>{e[0]}));
    // No light is in both lists here, so there is nothing to fade.
    EXPECT_EQ(block.pixelFade, 1.0f);

    // Behind the camera: the light reaches the object but covers no screen.
    GetLightManager().EndLightCulling();
    const Vector3f hidden(0.0f, 0.0f, -15.0f);
    BoxRenderer& behind = MakeRenderer("Behind", hidden);
    MakeLight("Unseen", kLightPoint, hidden + Vector3f(0.0f, 0.0f, -1.0f));
    // Culling was ended above and starts again here so that the new light gets into the list; the
    // camera data is unchanged and is used again.
    GetLightManager().StartLightCulling(cullData, false);
    settings.maxPixelLights = 4;
    const ObjectLightBlock& dropped = Select(behind, settings);
    // The limit of 4 would make this light a pixel candidate. It is dropped altogether and not
    // passed down to the vertex lights, as the next check shows.
    EXPECT_EQ(dropped.pixelLightCount, 0);
    EXPECT_EQ(dropped.vertexLightCount, 0);
}

TEST_F(LightSelection, VertexLitObjectsOnTwoPointZeroTakeFourLightsAndNoHarmonics)
{
    const Vector3f at(0.0f, 0.0f, 10.0f);
    BoxRenderer& box = MakeRenderer("Box", at);
    PointLightsBehind(at, 6);
    StartCulling();
    ForwardLightsSettings settings;
    settings.vertexLitOnly = true;
    // White ambient would give clearly non-zero coefficients, so the zeros below show that
    // harmonics are left out for vertex-lit objects.
    settings.ambient = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    const ObjectLightBlock& block = Select(box, settings);
    EXPECT_EQ(block.pixelLightCount, 0);
    EXPECT_EQ(block.vertexLightCount, 4);
    for (float coefficient : block.sh)
        EXPECT_EQ(coefficient, 0.0f);

    // Uses the node that Select stored and writes to the same lights buffer, so the earlier block
    // is not read after this call.
    const size_t offset = FindVertexLightsForObject(GetLightManager(), node, false, lights, scratch);
    EXPECT_EQ(reinterpret_cast<const VertexLightsBlock*>(lights.GetData() + offset)->count, 4);
}

TEST_F(LightSelection, TheMainLightTakesTheBasePassAndOtherSunsGoToHarmonics)
{
    const Vector3f at(0.0f, 0.0f, 10.0f);
    BoxRenderer& box = MakeRenderer("Box", at);
    Light& sun = MakeLight("Sun", kLightDirectional);
    Light& other = MakeLight("Other", kLightDirectional);
    other.SetIntensity(0.5f);
    StartCulling();
    ForwardLightsSettings settings;
    // The limit does not count the main light: with 0 pixel lights allowed the brighter sun still
    // takes the base pass.
    settings.maxPixelLights = 0;
    const ObjectLightBlock& block = Select(box, settings);
    EXPECT_EQ(block.mainLight, &sun);
    EXPECT_EQ(block.pixelLightCount, 0);
    // The main light must not be folded in as well. If it were, the coefficient would be 1.668 +
    // 0.834 = 2.502.
    EXPECT_EQ(block.vertexLightCount, 0);
    // Half a white light folded in: 0.282094806 x 2 x 2.95679307 x 0.5.
    EXPECT_NEAR(block.sh[0], 0.834f, 1e-3f);
}

TEST_F(LightSelection, NaNImportancesSortLowest)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN compares false with everything, so a plain greater-than gives no consistent order. The
    // sort has to place NaN on purpose, below even the negative value.
    LightImportance entries[] = {{nullptr, nan, 0}, {nullptr, 2.0f, 0}, {nullptr, nan, 0},
                                 {nullptr, 5.0f, 0}, {nullptr, -1.0f, 0}};
    SortLightImportances(entries, 5);
    EXPECT_EQ(entries[0].importance, 5.0f);
    EXPECT_EQ(entries[1].importance, 2.0f);
    EXPECT_EQ(entries[2].importance, -1.0f);
    EXPECT_TRUE(std::isnan(entries[3].importance));
    EXPECT_TRUE(std::isnan(entries[4].importance));
}

TEST_F(LightSelection, OutsideCullingAnObjectGetsOnlyTheMainLightAndAmbient)
{
    BoxRenderer& box = MakeRenderer("Box", Vector3f(0.0f, 0.0f, 10.0f));
    PointLightsBehind(Vector3f(0.0f, 0.0f, 10.0f), 2);
    ForwardLightsSettings settings;
    settings.maxPixelLights = 4;
    settings.ambient = ColorRGBAf(0.2f, 0.4f, 0.6f, 1.0f);
    // StartCulling is not called here, so there is no culled list to choose from and the two
    // nearby point lights are not considered.
    const ObjectLightBlock& block = Select(box, settings);
    EXPECT_EQ(block.pixelLightCount + block.vertexLightCount, 0);
    // Index 1 is the green constant term: ambient is still written when no lights are selected.
    EXPECT_NEAR(block.sh[1], 0.4f * kAmbientSHScale, 1e-5f);
}
} // namespace
