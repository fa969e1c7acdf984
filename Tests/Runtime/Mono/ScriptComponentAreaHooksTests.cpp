// The script component's calls to the cameras, the render manager, the GUI
// and the audio: nothing while their areas leave their Nulls in place; the
// right component and script method once an area installs its services.

#include <vector>

#include "ScriptComponentFixture.h"
#include "Runtime/GameCode/ScriptComponentAreaHooks.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/Backend/ScriptingInvocation.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Tests/TestSupport/LogCapture.h"
#include "Tests/TestSupport/ManagedRuntimeFixture.h"

namespace
{
// What the fake areas were asked, in order.
struct AreaLog
{
    // Nodes are kept by address, so they must not be used once their behaviour is destroyed.
    std::vector<ListNode<Behaviour>*> renderObjectNodes;
    std::vector<ListNode<Behaviour>*> guiNodes;
    // One sequence shared by the camera, GUI and audio fakes, so that the order between areas can
    // be checked too. Added nodes, created filters and bypass switches go only into their own
    // lists.
    std::vector<std::string> calls;
    std::vector<Behaviour*> filterOwners;
    // Runs parallel to filters: the same index in both describes one add or remove call.
    std::vector<Component*> cameras;
    std::vector<ImageFilter> filters;
    std::vector<std::pair<void*, bool>> bypasses;
    // What CurrentEventType reports. The tests expect DoGUI to return true with this value and
    // false with 0.
    int eventType = 12;
};
// The fakes hold no state of their own and write here, so assigning a fresh AreaLog resets all of
// them.
AreaLog gAreas;

// A made-up address that is only compared and must never be dereferenced. The filter and the DSP
// below have different ones, so a mix-up shows.
ObjectGUIState* const kGUIState = reinterpret_cast<ObjectGUIState*>(0x1000);

// Does nothing without a frame state, so the GUI fake also works in tests that never create one.
void ChangeOnGUIDepth(int change)
{
    if (GUIFrameState* state = GetGUIStatePtr())
        state->onGUIDepth += change;
}
AudioCustomFilter* const kFilter = reinterpret_cast<AudioCustomFilter*>(0x2000);
void* const kDSP = reinterpret_cast<void*>(0x3000);

class RecordingCameraServices : public CameraScriptServices
{
public:
    void AddImageFilter(Component& camera, const ImageFilter& filter) override
    {
        gAreas.cameras.push_back(&camera);
        gAreas.filters.push_back(filter);
        gAreas.calls.push_back("addImageFilter");
    }
    void RemoveImageFilter(Component& camera, Behaviour& component, RenderImageFunction renderImage) override
    {
        gAreas.cameras.push_back(&camera);
        // A removal carries no flags, so both are stored as false. It lands in the same lists as
        // an addition: after one of each, index 0 is the added filter and index 1 the removed one.
        gAreas.filters.push_back({&component, renderImage, false, false});
        gAreas.calls.push_back("removeImageFilter");
    }
    void AddRenderObject(ListNode<Behaviour>& node) override { gAreas.renderObjectNodes.push_back(&node); }
};

class RecordingGUIServices : public GUIScriptServices
{
public:
    void AddGUIScript(ListNode<Behaviour>& node) override { gAreas.guiNodes.push_back(&node); }
    ObjectGUIState* CreateObjectGUIState() override
    {
        gAreas.calls.push_back("createGUIState");
        return kGUIState;
    }
    void DestroyObjectGUIState(ObjectGUIState* state) override
    {
        // A foreign pointer is recorded under another name, which makes the exact comparison of
        // the call list fail.
        gAreas.calls.push_back(state == kGUIState ? "destroyGUIState" : "destroy other");
    }
    // Like the real services, inside OnGUI the frame state's OnGUI depth is raised (the script GUI checks it).
    void BeginOnGUI(ObjectGUIState& state) override
    {
        gAreas.calls.push_back(&state == kGUIState ? "beginOnGUI" : "begin other");
        ChangeOnGUIDepth(1);
    }
    void EndOnGUI() override
    {
        gAreas.calls.push_back("endOnGUI");
        ChangeOnGUIDepth(-1);
    }
    // Both endings lower the depth by one, and one of them must follow each BeginOnGUI. A throwing
    // OnGUI then leaves the depth as it found it: n, n + 1, n.
    void EndOnGUIThroughException() override
    {
        gAreas.calls.push_back("endOnGUIThroughException");
        ChangeOnGUIDepth(-1);
    }
    int CurrentEventType() override { return gAreas.eventType; }
    void RemoveGUIScript(ListNode<Behaviour>& node) override { node.RemoveFromList(); }
};

class RecordingAudioServices : public AudioScriptServices
{
public:
    // Every owner gets the same marker, so filterOwners is what tells who asked and how often.
    AudioCustomFilter* CreateFilter(Behaviour& owner) override
    {
        gAreas.filterOwners.push_back(&owner);
        return kFilter;
    }
    void DestroyFilter(AudioCustomFilter* filter) override
    {
        gAreas.calls.push_back(filter == kFilter ? "destroyFilter" : "destroy other");
    }
    // Any filter but kFilter gives null, so passing the wrong one shows up as a missing DSP.
    void* GetOrCreateDSP(AudioCustomFilter& filter) override { return &filter == kFilter ? kDSP : nullptr; }
    void* GetDSP(AudioCustomFilter& filter) override { return &filter == kFilter ? kDSP : nullptr; }
    void SetDSPBypass(void* dsp, bool bypass) override { gAreas.bypasses.emplace_back(dsp, bypass); }
};

// The services are installed by address, so these objects have to outlive every test that installs
// them.
RecordingCameraServices gCameraServices;
RecordingGUIServices gGUIServices;
RecordingAudioServices gAudioServices;

class ScriptComponentAreaHooksTest : public ScriptComponentTest
{
protected:
    void SetUp() override
    {
        ScriptComponentTest::SetUp();
        gAreas = AreaLog();
    }
    void TearDown() override
    {
        // The base class destroys the game objects while the fakes are still installed, so
        // components hand back their filters and GUI states to the services that made them. Only
        // then are the services taken out.
        ScriptComponentTest::TearDown();
        SetCameraScriptServices(nullptr);
        SetGUIScriptServices(nullptr);
        SetAudioScriptServices(nullptr);
        // The flag is a static managed field and would otherwise stay set for the next test.
        SetThrowInGUI(false);
    }
    // Has to run before AddBehaviour, since an active component is handed to the areas while it is
    // being added. It isn't part of SetUp because one test needs the areas left empty.
    static void InstallAll()
    {
        SetCameraScriptServices(&gCameraServices);
        SetGUIScriptServices(&gGUIServices);
        SetAudioScriptServices(&gAudioServices);
    }
    static void SetThrowInGUI(bool value)
    {
        MonoClassField* field = mono_class_get_field_from_name(GetTestClass("AreaCallbacks"), "throwInGUI");
        // Static fields belong to a class within a domain, so the value is set through the vtable
        // of the current domain.
        MonoVTable* vtable = mono_class_vtable(mono_domain_get(), GetTestClass("AreaCallbacks"));
        MonoBoolean flag = value;
        mono_field_static_set_value(vtable, field, &flag);
    }
};
}

TEST_F(ScriptComponentAreaHooksTest, EmptyRecordsLeaveTheCallbacksIdle)
{
    MonoBehaviour& behaviour = AddBehaviour("AreaCallbacks");
    EXPECT_FALSE(behaviour.DoGUI(0, 0));
    EXPECT_EQ(behaviour.GetObjectGUIState(), nullptr);
    EXPECT_EQ(behaviour.GetOrCreateAudioCustomFilter(), nullptr);
    EXPECT_EQ(behaviour.GetAudioCustomFilterDSP(), nullptr);
    RunFrame();
    // Only the delayed start: no GUI, render-object or filter callback ran.
    EXPECT_EQ(Journal(), "Start");
    // Leaving and rejoining the managers must also work with no services installed. The empty
    // journal further down shows that Start isn't run a second time either.
    behaviour.SetEnabled(false);
    behaviour.SetEnabled(true);
    Destroy(behaviour);
    EXPECT_EQ(Journal(), "");
}

TEST_F(ScriptComponentAreaHooksTest, AFilledRenderManagerRecordListsTheComponentAndCallsItsMethod)
{
    InstallAll();
    MonoBehaviour& behaviour = AddBehaviour("AreaCallbacks");
    ASSERT_EQ(gAreas.renderObjectNodes.size(), 1u);
    ListNode<Behaviour>& node = *gAreas.renderObjectNodes[0];
    EXPECT_EQ(node.GetData(), &behaviour);
    // Reading the journal also empties it, so the next read holds only what the following call
    // adds.
    Journal();
    // The render manager's call runs the pending start first.
    GetMonoBehaviourCallbacks().RenderObject(*node.GetData());
    EXPECT_EQ(Journal(), "Start OnRenderObject");
    // Not while its game object is inactive; leaving the managers unlinks the node.
    GameObjectOf(behaviour).Deactivate(Component::kNormalDeactivate);
    EXPECT_FALSE(node.IsInList());
    // Called directly on the component, past the unlinked node, to show that the component itself
    // holds the method back.
    behaviour.RenderObject();
    EXPECT_EQ(Journal(), "");

    // A camera's image-filter call passes the two textures' wrappers (none: the back buffer).
    behaviour.RenderImage(nullptr, nullptr);
    // The game object is still inactive here: unlike RenderObject, RenderImage runs the method all
    // the same.
    EXPECT_EQ(Journal(), "OnRenderImage null null");
    // No camera on the game object: no filter was added or removed.
    for (const std::string& call : gAreas.calls)
        EXPECT_EQ(call.find("ImageFilter"), std::string::npos) << call;
}

TEST_F(ScriptComponentAreaHooksTest, AComponentOnACameraAddsItsImageFilterAndTheCameraCallsItsMethod)
{
    InstallAll();
    // Starts inactive so that the camera is already on the game object when the behaviour becomes
    // active and its filter is added.
    MonoBehaviour& behaviour = AddBehaviour("AreaCallbacks", false);
    GameObject& gameObject = GameObjectOf(behaviour);
    Component* camera =
        static_cast<Component*>(CreateObjectFromClassID(kCameraClassID, 0, kMemBaseObject, kCreateAndRegister));
    camera->Reset();
    gameObject.AddComponentInternal(camera);
    gameObject.Activate();
    ASSERT_EQ(gAreas.filters.size(), 1u);
    EXPECT_EQ(gAreas.cameras[0], camera);
    // Copied rather than referenced, because recording the removal later grows the vector and may
    // move its elements.
    const ImageFilter filter = gAreas.filters[0];
    EXPECT_EQ(filter.component, &behaviour);
    // Its method carries neither filter attribute.
    EXPECT_FALSE(filter.transformsToLDR);
    EXPECT_FALSE(filter.afterOpaque);
    Journal();
    // Any engine object stands for a render texture here: its wrapper is passed.
    filter.renderImage(*filter.component, nullptr, &behaviour);
    EXPECT_EQ(Journal(), "Start OnRenderImage null AreaCallbacks");

    // Leaving the managers removes that filter from the same camera.
    behaviour.SetEnabled(false);
    ASSERT_EQ(gAreas.filters.size(), 2u);
    EXPECT_EQ(gAreas.calls.back(), "removeImageFilter");
    EXPECT_EQ(gAreas.cameras[1], camera);
    EXPECT_EQ(gAreas.filters[1].component, &behaviour);
    // The same component and function as in the addition, which is what lets a camera tell which
    // of its filters to drop.
    EXPECT_EQ(gAreas.filters[1].renderImage, filter.renderImage);
}

TEST_F(ScriptComponentAreaHooksTest, TheAttributesOnOnRenderImageMakeAnAfterOpaqueOrToLDRFilter)
{
    InstallAll();
    MonoManager& manager = GetTestMonoManager();
    // Found by name in the engine image when the assemblies loaded.
    EXPECT_EQ(manager.GetCommonClasses().Class(kCommonImageEffectOpaque), manager.GetEngineClass("ImageEffectOpaque"));
    EXPECT_EQ(manager.GetCommonClasses().Class(kCommonImageEffectTransformsToLDR),
              manager.GetEngineClass("ImageEffectTransformsToLDR"));
    // Two failed lookups would compare equal above, so null has to be ruled out separately.
    ASSERT_NE(manager.GetCommonClasses().Class(kCommonImageEffectOpaque), nullptr);
    ASSERT_NE(manager.GetCommonClasses().Class(kCommonImageEffectTransformsToLDR), nullptr);
    struct Case
    {
        const char* script;
        bool afterOpaque, transformsToLDR;
    } const cases[] = {{"OpaqueFilter", true, false},
                       {"ToLDRFilter", false, true},
                       {"OpaqueToLDRFilter", true, true},
                       {"MarkedElsewhereFilter", false, false}};
    // The rows cover each attribute alone, both together, and a script whose flags must both stay
    // false although it is marked elsewhere.
    for (const Case& c : cases)
    {
        // Behaviours of earlier rows live on until TearDown, so the log is emptied to make index 0
        // the filter of this row.
        gAreas = AreaLog();
        MonoBehaviour& behaviour = AddBehaviour(c.script, false);
        Component* camera = static_cast<Component*>(
            CreateObjectFromClassID(kCameraClassID, 0, kMemBaseObject, kCreateAndRegister));
        camera->Reset();
        GameObjectOf(behaviour).AddComponentInternal(camera);
        GameObjectOf(behaviour).Activate();
        ASSERT_EQ(gAreas.filters.size(), 1u) << c.script;
        EXPECT_EQ(gAreas.filters[0].component, &behaviour) << c.script;
        EXPECT_EQ(gAreas.filters[0].afterOpaque, c.afterOpaque) << c.script;
        EXPECT_EQ(gAreas.filters[0].transformsToLDR, c.transformsToLDR) << c.script;
        Journal();
        gAreas.filters[0].renderImage(behaviour, nullptr, nullptr);
        EXPECT_EQ(Journal(), c.script) << "the marked method is the one the camera calls";
    }
}

TEST_F(ScriptComponentAreaHooksTest, AFilledGUIRecordRunsOnGUIBetweenTheStatesOfTheComponent)
{
    InstallAll();
    // The script GUI's bracket around OnGUI works on the frame state.
    CreateGUIState();
    // The destructor removes the frame state on every way out, including an ASSERT that returns
    // early.
    struct FrameState
    {
        ~FrameState() { DestroyGUIState(); }
    } frameState;
    MonoBehaviour& behaviour = AddBehaviour("AreaCallbacks");
    ASSERT_EQ(gAreas.guiNodes.size(), 1u);
    EXPECT_EQ(gAreas.guiNodes[0]->GetData(), &behaviour);
    EXPECT_TRUE(GetMonoBehaviourCallbacks().UsesGUILayout(behaviour));
    Journal();

    EXPECT_TRUE(GetMonoBehaviourCallbacks().DoGUI(behaviour, 1, 0));
    EXPECT_EQ(Journal(), "Start OnGUI");
    // The GUI state is made by the first DoGUI and not on activation. The later calls reuse it, so
    // their list has no second createGUIState.
    EXPECT_EQ(gAreas.calls, (std::vector<std::string>{"createGUIState", "beginOnGUI", "endOnGUI"}));
    EXPECT_EQ(GetMonoBehaviourCallbacks().GetObjectGUIState(behaviour), kGUIState);

    // An event left unused; then a throwing OnGUI: the exception path, logged once.
    gAreas.eventType = 0;
    gAreas.calls.clear();
    // OnGUI runs here as well; only the result differs, because the event type is now 0.
    EXPECT_FALSE(behaviour.DoGUI(1, 0));
    SetThrowInGUI(true);
    LogCapture log;
    EXPECT_FALSE(behaviour.DoGUI(1, 0));
    EXPECT_EQ(log.Count("from OnGUI"), 1);
    // The second entry comes from the throwing call, which writes to the journal before it throws.
    EXPECT_EQ(Journal(), "OnGUI OnGUI");
    EXPECT_EQ(gAreas.calls,
              (std::vector<std::string>{"beginOnGUI", "endOnGUI", "beginOnGUI", "endOnGUIThroughException"}));

    gAreas.calls.clear();
    Destroy(behaviour);
    // The audio filter first: the kit's mixer may still run it on the instance, released next.
    EXPECT_EQ(gAreas.calls, (std::vector<std::string>{"destroyFilter", "destroyGUIState"}));
}

TEST_F(ScriptComponentAreaHooksTest, AFilledAudioRecordMakesTheFilterAndSwitchesItsBypassWithTheComponent)
{
    InstallAll();
    // Inactive: no filter yet.
    MonoBehaviour& behaviour = AddBehaviour("AreaCallbacks", false);
    // Even an explicit request makes no filter while the game object is inactive, and the service
    // isn't asked.
    EXPECT_EQ(behaviour.GetOrCreateAudioCustomFilter(), nullptr);
    EXPECT_TRUE(gAreas.filterOwners.empty());

    GameObjectOf(behaviour).Activate();
    ASSERT_EQ(gAreas.filterOwners.size(), 1u);
    EXPECT_EQ(gAreas.filterOwners[0], &behaviour);
    EXPECT_EQ(behaviour.GetAudioCustomFilterDSP(), kDSP);
    behaviour.SetEnabled(false);
    behaviour.SetEnabled(true);
    // Activation clears the bypass, disabling sets it and enabling clears it again. The filter
    // itself is kept throughout, so its owner is recorded just once.
    EXPECT_EQ(gAreas.bypasses,
              (std::vector<std::pair<void*, bool>>{{kDSP, false}, {kDSP, true}, {kDSP, false}}));
    EXPECT_EQ(gAreas.filterOwners.size(), 1u);

    gAreas.calls.clear();
    Destroy(behaviour);
    // No GUI state is given back, because DoGUI never ran and none was made.
    EXPECT_EQ(gAreas.calls, (std::vector<std::string>{"destroyFilter"}));
}

TEST_F(ScriptComponentAreaHooksTest, AScriptWithoutTheMethodsIsNeverHandedToTheAreas)
{
    InstallAll();
    MonoBehaviour& behaviour = AddBehaviour("LifeCycle");
    EXPECT_TRUE(gAreas.renderObjectNodes.empty());
    EXPECT_TRUE(gAreas.guiNodes.empty());
    EXPECT_TRUE(gAreas.filterOwners.empty());
    // False despite installed services and an event type that gives true elsewhere: without an
    // OnGUI method no GUI state is even created, as the empty call list confirms.
    EXPECT_FALSE(behaviour.DoGUI(1, 0));
    Destroy(behaviour);
    EXPECT_TRUE(gAreas.calls.empty());
}
