#pragma once
// What the render-loop tests share: a renderer that logs its direct draws,
// a shader host that logs each pass set, batch hooks that log each group,
// and a fixture that makes shaders from text, materials, renderers as
// visible nodes and a camera at the origin looking along +z.

#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Culler.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Shaders/Material.h"
#include "Tests/TestSupport/ObjectModelFixture.h"
#include "Tests/TestSupport/RecordingGfxDevice.h"

std::vector<std::string>& RenderLoopLog();

enum RenderLoopTestClassID : int
{
    kDrawRecorderID = kFirstTestClassID + 40,
};

class DrawRecorder : public Renderer
{
public:
    DrawRecorder(MemoryLabel label, ObjectCreationMode mode) : Renderer(kRendererMesh, label, mode) {}
    int GetClassIDVirtual() const override { return kDrawRecorderID; }
    void Render(int subset, const ChannelAssigns&) override;
    void UpdateLocalAABB() override { m_LocalAABB = AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f)); }
    float GetSortingFudge() const override { return fudge; }
    int GetStaticBatchIndex() const override { return staticBatch; }

    // Runs at each direct draw, before it is logged.
    std::function<void()> onRender;
    float fudge = 0.0f;
    int staticBatch = 0;
};

class RenderLoopFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    Object& MakeShader(const char* source);
    Material& MakeMaterial(Object& shader, const char* name);
    // A renderer at position with the materials (null: a slot of nothing).
    DrawRecorder& MakeRenderer(const char* name, const Vector3f& position, std::vector<Material*> materials);
    VisibleNode NodeOf(DrawRecorder& renderer, float lodFade = 0.999f) const;
    Camera& MakeCamera();

    QualitySetting& Quality() { return quality->GetLevelsForEditing()[0]; }

    RecordingGfxDevice device;
    QualitySettings* quality = nullptr;
    DeviceCapabilities savedCaps;
    std::set<Object*> liveBefore;
};
