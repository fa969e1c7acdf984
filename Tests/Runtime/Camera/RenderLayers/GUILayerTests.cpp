// The camera's GUI layer over elements a test registers: drawing order by
// local z, the culling mask, and the hit test with its viewport check and
// its exclusion of layer 2.
#include "Runtime/Camera/RenderLayers/GUILayer.h"

#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Geometry/GUIElementHitTest.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Tests/Runtime/Camera/CameraTestEnvironment.h"

namespace
{
// Holds the element names in the order their draw calls arrived. It is shared by all tests of the
// process, so SetUp empties it.
std::vector<std::string> gDrawn;

// An element standing on a game object's transform, covering a window rectangle.
class TestElement : public GUILayerElement
{
public:
    // The z given here becomes the transform's local z, the depth the layer orders by. The element
    // keeps a reference to its game object, which must therefore outlive it.
    TestElement(const char* name, float z, std::uint32_t layer, const Rectf& rect)
        : m_GameObject(CreateGameObject(name, "Transform", nullptr)), m_Rect(rect)
    {
        m_GameObject.SetLayer(layer);
        GetTransform(m_GameObject)->SetLocalPosition(Vector3f(0.0f, 0.0f, z));
    }
    Component& GetElementComponent() override { return *GetTransform(m_GameObject); }
    void RenderGUIElement(Camera&, const Rectf&) override { gDrawn.push_back(m_GameObject.GetName()); }
    // Ignores the camera rectangle passed in and tests only the element's own window rectangle.
    bool HitTest(const Vector2f& point, const Rectf&) override { return HitTestScreenRect(m_Rect, point.x, point.y); }

private:
    GameObject& m_GameObject;
    Rectf m_Rect;
};

class GUILayers : public CameraFixture
{
protected:
    void SetUp() override
    {
        CameraFixture::SetUp();
        SetGfxDevice(&device);
        manager = static_cast<RenderManager*>(
            CreateObjectFromClassID(RenderManager::kClassID, 0, kMemBaseObject, kCreateAndRegister));
        SetManagerPtrInContext(kRenderManager, manager);
        // The window is 200 by 100, so (50, 50) lies inside it while x = 250 and x = -1 lie
        // outside.
        manager->SetWindowRect(Rectf(0.0f, 0.0f, 200.0f, 100.0f));
        GameObject& gameObject = CreateGameObject("Eye", "Camera", "GUILayer", nullptr);
        layer = static_cast<GUILayer*>(FindComponentOfClass(gameObject, GUILayer::kClassID));
        camera = static_cast<Camera*>(FindComponentOfClass(gameObject, Camera::kClassID));
        gDrawn.clear();
    }
    void TearDown() override
    {
        // Each element is unregistered before it is deleted, so no layer is left with a pointer to
        // freed memory.
        for (TestElement* element : elements)
        {
            RemoveGUIElementFromLayers(*element);
            delete element;
        }
        GetGUIElementCount();
        CameraFixture::TearDown();
        SetManagerPtrInContext(kRenderManager, nullptr);
        // The device is a member of the fixture and dies with it, so the global pointer must not
        // outlast the test.
        SetGfxDevice(nullptr);
    }
    // The fixture owns the element. The vector holds pointers, so a returned reference stays good
    // when later calls make the vector grow, up to TearDown.
    TestElement& Add(const char* name, float z, std::uint32_t layerIndex, const Rectf& rect)
    {
        elements.push_back(new TestElement(name, z, layerIndex, rect));
        AddGUIElementToLayers(*elements.back());
        return *elements.back();
    }

    NullGfxDevice device;
    RenderManager* manager = nullptr;
    GUILayer* layer = nullptr;
    Camera* camera = nullptr;
    std::vector<TestElement*> elements;
};
} // namespace

TEST_F(GUILayers, AnEmptySetDrawsAndHitsNothing)
{
    ASSERT_NE(layer, nullptr);
    layer->Render();
    EXPECT_TRUE(gDrawn.empty());
    EXPECT_EQ(layer->HitTest(Vector2f(50.0f, 50.0f)), nullptr);
}

TEST_F(GUILayers, ElementsDrawByDepthOnTheCulledLayers)
{
    // The farther element is registered first, so drawing in order of registration would fail the
    // test. The rectangles are empty because drawing does not consult them here.
    Add("far", 3.0f, 0, Rectf());
    Add("near", 1.0f, 0, Rectf());
    Add("hidden", 2.0f, 5, Rectf());
    // Clears bit 5 alone. "hidden" has z 2 and would otherwise be drawn between "near" at 1 and
    // "far" at 3.
    camera->SetCullingMask(~(1u << 5));
    layer->Render();
    EXPECT_EQ(gDrawn, std::vector<std::string>({"near", "far"}));
}

TEST_F(GUILayers, TheHitIsTheDeepestElementOffLayerTwoInsideTheViewport)
{
    const Rectf everywhere(0.0f, 0.0f, 200.0f, 100.0f);
    // All three rectangles contain the point, so only depth and layer decide. "ignored" has the
    // greatest z, 9, but is on layer 2, which leaves 3 to win over 1.
    Add("low", 1.0f, 0, everywhere);
    TestElement& high = Add("high", 3.0f, 0, everywhere);
    Add("ignored", 9.0f, 2, everywhere);
    EXPECT_EQ(layer->HitTest(Vector2f(50.0f, 50.0f)), &high);
    // Layer 2 is drawn all the same.
    layer->Render();
    EXPECT_EQ(gDrawn.size(), 3u);
    // Outside the camera's viewport nothing is looked at.
    EXPECT_EQ(layer->HitTest(Vector2f(250.0f, 50.0f)), nullptr);
    EXPECT_EQ(layer->HitTest(Vector2f(-1.0f, 50.0f)), nullptr);
}

// The camera's render ends with its game object's GUI layer, only while the
// layer is enabled.
TEST_F(GUILayers, TheCamerasRenderDrawsItsEnabledLayer)
{
    Add("element", 1.0f, 0, Rectf());
    camera->Render(0);
    EXPECT_EQ(gDrawn, std::vector<std::string>({"element"}));
    // Emptied between the two renders, or the first one's entry would hide that the second draws
    // nothing.
    gDrawn.clear();
    layer->SetEnabled(false);
    camera->Render(0);
    EXPECT_TRUE(gDrawn.empty());
}
