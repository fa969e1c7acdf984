/*
 * Wraps each light test in known global state and builds the objects it works on. Set-up saves the
 * device capabilities before capping them at four lights and installing the recording device;
 * tear-down puts the saved copy back last. Lights come out with their derived values computed and
 * already offered to the light manager as main light.
 */
#include "LightTestSupport.h"

#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"

void LightFixture::SetUp()
{
    CameraFixture::SetUp();
    savedCaps = GetDeviceCapabilities();
    GetDeviceCapabilities().maxLights = 4;
    SetGfxDevice(&device);
}

void LightFixture::TearDown()
{
    GetLightManager().EndLightCulling();
    CameraFixture::TearDown();
    // Runs after the base tear-down, so the main light is chosen again from what that left behind.
    GetLightManager().RecomputeMainLight();
    SetGfxDevice(nullptr);
    GetDeviceCapabilities() = savedCaps;
}

Light& LightFixture::MakeLight(const char* name, int type, const Vector3f& position)
{
    GameObject& gameObject = CreateGameObject(name, "Light", nullptr);
    Light& light = *static_cast<Light*>(FindComponentOfClass(gameObject, Light::kClassID));
    GetTransform(gameObject)->SetPosition(position);
    light.SetType(type);
    // Precalc has to follow SetType, because the keyword, matrix kind and cookie it settles depend
    // on the type.
    light.Precalc();
    GetLightManager().UpdateMainLight(light);
    return light;
}

Camera& LightFixture::MakeCamera(const char* name)
{
    GameObject& gameObject = CreateGameObject(name, "Camera", nullptr);
    return *static_cast<Camera*>(FindComponentOfClass(gameObject, Camera::kClassID));
}

VisibleNode LightFixture::NodeAt(BoxRenderer& renderer) const
{
    VisibleNode node;
    node.worldMatrix = renderer.GetWorldMatrix();
    node.worldAABB = renderer.GetWorldAABB();
    node.localAABB = renderer.GetLocalAABB();
    node.inverseScale = 1.0f;
    node.transformType = 0;
    node.renderer = &renderer;
    node.lodFade = 0.0f;
    return node;
}
