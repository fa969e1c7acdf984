#pragma once
// The object model with the filters' and the cameras' classes, a box
// renderer, a component recording the renderer messages, and a portal
// double; a fixture with box-shaped culling parameters that removes every
// object a test made.
//
// Sections: recorded events; doubles; fixture.

#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Camera/Culler.h"
#include "Runtime/Camera/OvanaScene.h"
#include "Runtime/Camera/SceneSettings.h"
#include "Runtime/Filters/Renderer.h"

// ---- Recorded events ------------------------------------------------------------------------
std::vector<std::string>& CameraTestLog();

// ---- Doubles --------------------------------------------------------------------------------
enum CameraTestClassID : int
{
    kBoxRendererID = kFirstTestClassID + 30,
    kMessageRecorderID = kFirstTestClassID + 31,
    kTestPortalID = kFirstTestClassID + 32,
};

// A renderer whose local bounds are a fixed box.
class BoxRenderer : public Renderer
{
public:
    BoxRenderer(MemoryLabel label, ObjectCreationMode mode) : Renderer(kRendererMesh, label, mode) {}
    int GetClassIDVirtual() const override { return kBoxRendererID; }
    void Render(int, const ChannelAssigns&) override {}
    void UpdateLocalAABB() override { m_LocalAABB = localBounds; }

    AABB localBounds{Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.5f, 0.5f, 0.5f)};
};

// Records "OnBecameVisible", "OnBecameInvisible" and "OnWillRenderObject" as
// "<message> <game object name>", and runs onBecameVisible and onWillRender
// for theirs.
class MessageRecorder : public Component
{
public:
    MessageRecorder(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    int GetClassIDVirtual() const override { return kMessageRecorderID; }
    std::function<void(MessageRecorder&)> onWillRender;
    std::function<void(MessageRecorder&)> onBecameVisible;
    // "OnPreCull", "OnPreRender" and "OnPostRender" of a camera on the same
    // game object, with the message's name; not logged.
    std::function<void(MessageRecorder&, const std::string&)> onCameraMessage;

private:
    uint32_t GetSupportedMessages() override { return kSupportsWillRenderObject; }
};

class TestPortal : public Component, public OcclusionPortalGate
{
public:
    TestPortal(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    int GetClassIDVirtual() const override { return kTestPortalID; }
    bool IsOpen() const override { return open; }
    void SetGateIndex(int gate) override { gateIndex = gate; }
    bool open = true;
    int gateIndex = -1;
};

// ---- Fixture -----------------------------------------------------------------------------------
class CameraFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    OvanaScene& Scene() { return *GetOvanaScene(); }
    // An active game object with a BoxRenderer (and a MessageRecorder when
    // asked) at position, registered by the dirty pass.
    BoxRenderer& MakeRenderer(const char* name, const Vector3f& position, bool recorder = false);
    static MessageRecorder* RecorderOf(Component& component);
    static Transform& TransformOf(Component& component) { return *GetTransform(component.GetGameObject()); }
    // Culling parameters that see the box |x|, |y|, |z| <= halfSize, all layers.
    static CullingParameters BoxParameters(float halfSize = 10.0f);
    static std::vector<std::string> Names(const VisibleNodes& nodes);

private:
    std::set<Object*> m_LiveBefore;
};
