#pragma once
// What the light tests share: a device that records fixed-function light
// calls and the ambient, and a fixture that makes lights, a camera and
// visible nodes, with the light manager emptied after each test.

#include <vector>

#include "CameraTestEnvironment.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"

class LightRecordingDevice : public NullGfxDevice
{
public:
    void SetLight(int light, const GfxVertexLight& data) override
    {
        setLights.push_back(light);
        lastLight = data;
    }
    void DisableLights(int startLight) override { disabledFrom.push_back(startLight); }
    void SetAmbient(const float ambient[4]) override
    {
        for (int i = 0; i < 4; ++i)
            lastAmbient[i] = ambient[i];
    }

    void SetScissorRect(int x, int y, int width, int height) override
    {
        NullGfxDevice::SetScissorRect(x, y, width, height);
        scissor = RectInt{x, y, width, height};
        scissorOn = true;
    }
    void DisableScissor() override
    {
        NullGfxDevice::DisableScissor();
        scissorOn = false;
    }

    RectInt scissor;
    bool scissorOn = false;
    std::vector<int> setLights;
    std::vector<int> disabledFrom;
    GfxVertexLight lastLight;
    float lastAmbient[4] = {-1, -1, -1, -1};
};

class LightFixture : public CameraFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    Light& MakeLight(const char* name, int type, const Vector3f& position = Vector3f(0.0f, 0.0f, 0.0f));
    Camera& MakeCamera(const char* name);
    // A node of a unit box at position, on layer 0.
    VisibleNode NodeAt(BoxRenderer& renderer) const;

    LightRecordingDevice device;
    DeviceCapabilities savedCaps;
};
