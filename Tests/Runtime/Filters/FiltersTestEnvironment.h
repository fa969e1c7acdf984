#pragma once
// The object model with the filters' classes, stand-ins for the colliders
// (their real IDs and names) and two test classes; a recording scene
// registry; built-in resources made of live objects; and a fixture that
// removes every object a test made.
//
// Sections: recorded events; doubles; the recording scene; fixture.

#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Shaders/Material.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Filters/RendererScene.h"
#include "Runtime/GfxDevice/SceneRegistryServices.h"

// ---- Recorded events ------------------------------------------------------------------------
std::vector<std::string>& TestLog();

// ---- Doubles --------------------------------------------------------------------------------
enum FiltersTestClassID : int
{
    kColliderID = kColliderClassID,
    kMeshColliderID = kMeshColliderClassID,
    kBoxColliderID = kBoxColliderClassID,
    kSphereColliderID = kSphereColliderClassID,
    kCapsuleColliderID = kCapsuleColliderClassID,
    kTestBoxRendererID = kFirstTestClassID + 13,
    kVisibilityRecorderID = kFirstTestClassID + 14,
};

// A renderer whose unscaled local bounds are a fixed box; records its updates.
class TestBoxRenderer : public Renderer
{
public:
    TestBoxRenderer(MemoryLabel label, ObjectCreationMode mode) : Renderer(kRendererMesh, label, mode) {}
    int GetClassIDVirtual() const override { return kTestBoxRendererID; }
    void Render(int, const ChannelAssigns&) override {}
    void UpdateLocalAABB() override { m_LocalAABB = meshBounds; }
    void UpdateRenderer() override;

    AABB meshBounds{Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.5f, 0.5f, 0.5f)};
    std::function<void(TestBoxRenderer&)> onUpdate;
};

// Records "OnBecameVisible", "OnBecameInvisible" and the mesh users' "OnDidModifyMesh" and
// "OnDidModifyMeshDelete" as "message <message> <name>".
class VisibilityRecorder : public Component
{
public:
    VisibilityRecorder(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    int GetClassIDVirtual() const override { return kVisibilityRecorderID; }
};

// Records its reset, reset-with-context and awake as "<class> <step>".
class TestCollider : public Component
{
public:
    TestCollider(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    void Reset() override;
    void ResetWithContext() override;
    void FinishLoad(int mode) override;
    float height = 1.0f;
};

template <int ID>
class TestColliderOf : public TestCollider
{
public:
    TestColliderOf(MemoryLabel label, ObjectCreationMode mode) : TestCollider(label, mode) {}
    int GetClassIDVirtual() const override { return ID; }
};

// ---- The recording scene --------------------------------------------------------------------
class RecordingScene : public RendererScene
{
public:
    SceneHandle AddRenderer(Renderer& renderer) override;
    BaseRenderer* RemoveRenderer(SceneHandle handle) override;
    SceneNode& GetRendererNode(SceneHandle handle) override { return nodes.at(handle); }
    AABB& GetRendererAABB(SceneHandle handle) override { return bounds.at(handle); }
    void StoreRendererRecord(SceneHandle handle, BaseRenderer& renderer) override
    {
        bounds.at(handle) = renderer.GetWorldAABB();
    }
    void AppendDirtyHandle(SceneHandle handle) override { dirtyHandles.push_back(handle); }

    bool locked = false;
    std::vector<SceneNode> nodes;
    std::vector<AABB> bounds;
    std::vector<SceneHandle> dirtyHandles;
    int addCalls = 0;
};

// The cameras' side as renderers reach it: the recording scene (null while a
// test takes it away) and the LOD group answers a test sets.
class RecordingSceneRegistry : public NullSceneRegistryServices
{
public:
    RendererScene* GetScene() override { return scene; }
    void GetLODMaskForRenderer(LODGroup& group, Renderer& renderer, uint32_t& index, uint32_t& mask) override
    {
        if (lodMask)
            lodMask(group, renderer, index, mask);
    }
    void RemoveFromCachedRenderers(LODGroup& group, Renderer& renderer) override
    {
        if (forgetRenderer)
            forgetRenderer(group, renderer);
    }

    RendererScene* scene = nullptr;
    std::function<void(LODGroup&, Renderer&, uint32_t&, uint32_t&)> lodMask;
    std::function<void(LODGroup&, Renderer&)> forgetRenderer;
};


// ---- Fixture -----------------------------------------------------------------------------------
class FiltersFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // An active game object with a Transform and a TestBoxRenderer, under parent when given.
    TestBoxRenderer& MakeRenderer(const char* name, Transform* parent = nullptr);
    static Transform& TransformOf(Component& component) { return *GetTransform(component.GetGameObject()); }
    // Live objects registered as the built-in resources of those names.
    Material& MakeBuiltinMaterial(const char* name);
    Mesh& MakeBuiltinMesh(const char* name);
    // Registers the built-in resource table over the objects made so far.
    void RegisterBuiltins();
    static std::vector<std::string> ComponentClassNames(const GameObject& gameObject);
    static int CountLiveObjects();

    RecordingScene scene;
    RecordingSceneRegistry rendering;

private:
    std::set<Object*> m_LiveBefore;
};
