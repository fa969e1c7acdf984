/*
 * Runs render loops in a test process and writes down what they do as lines of text. The engine
 * classes are registered once per process; for each test the fixture then installs a device, a
 * logging shader host, recording batch groups, quality settings and a render manager. Every pass
 * set, renderer drawn and group drawn adds a line to one shared log, so the order of its lines is
 * the order of the calls. Tests do not own what the Make methods return: TearDown destroys
 * whatever was not alive when SetUp began.
 */
#include "RenderLoopTestSupport.h"

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Camera/CameraRegistration.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Filters/FiltersRegistration.h"
#include "Runtime/GfxDevice/BatchRenderer/BatchRenderer.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Scripting/TextAsset.h"
#include "Runtime/Shaders/Asset/ScriptMapper.h"
#include "Runtime/Shaders/Asset/Shader.h"
#include "Runtime/Shaders/Asset/ShaderMaterialHost.h"
#include "Runtime/Shaders/Properties/ShaderKeywords.h"
#include "Tests/TestSupport/TestEnvironment.h"

// The log is built on first use, so it does not depend on the order in which static objects are
// set up. Callers get the log itself, not a copy, and may clear it.
std::vector<std::string>& RenderLoopLog()
{
    static std::vector<std::string> log;
    return log;
}

// The hook runs before the line is added, so anything it logs comes first. Subset 0 has no suffix:
// slot 2 of "inside" gives "draw inside subset 2", slot 0 just "draw inside".
void DrawRecorder::Render(int subset, const ChannelAssigns&)
{
    if (onRender)
        onRender();
    RenderLoopLog().push_back("draw " + std::string(GetName()) + (subset != 0 ? " subset " + std::to_string(subset) : ""));
}

namespace
{
// Registers the recorder as a class derived from Renderer, so the engine can create it by ID and
// handle it as a renderer. The length of this table is repeated as a template argument in
// StartObjectModel, and both must change together.
const ClassDoubleRecord kDoubles[] = {
    {kDrawRecorderID, "DrawRecorder", Renderer::kClassID, &ProduceDouble<DrawRecorder>},
};

// The cast is unchecked. It holds only while every renderer that reaches the groups is a
// DrawRecorder.
std::string RendererName(const BaseRenderer* renderer)
{
    return static_cast<const DrawRecorder*>(renderer)->GetName();
}

// Writes one line for a whole group, so a test can see what was drawn together: renderers "a" and
// "b" in one group give "batch a b", not two lines.
void RecordGroup(const BatchInstance* instances, size_t count, const ChannelAssigns&)
{
    std::string line = "batch";
    for (size_t i = 0; i < count; ++i)
        line += " " + RendererName(instances[i].renderer);
    RenderLoopLog().push_back(line);
}

class RecordingGroups : public BatchGroupRenderer
{
public:
    // Accepts every renderer, so this class is never the reason why a group is split.
    bool JoinsGroups(const BaseRenderer&) override { return true; }
    void RenderMultiple(const BatchInstance* instances, size_t count, const ChannelAssigns& channels) override
    {
        RecordGroup(instances, count, channels);
    }
};

// One object serves both renderer types that SetUp registers it for. It has no state, so sharing
// it is harmless.
RecordingGroups gRecordingGroups;

// The real host, with every pass set logged as "pass <shader> <sub-shader> <pass>".
class LoggingShaderHost : public MaterialShaderHost
{
public:
    // Bound when the static host below is constructed. Every method forwards to it, so shaders and
    // materials behave as they do without the log.
    MaterialShaderHost& real = GetShaderMaterialHost();
    Object* ResolveShader(std::int32_t id) override { return real.ResolveShader(id); }
    bool IsResolvable(std::int32_t id) override { return real.IsResolvable(id); }
    Prismoda::PropertySheet* MakeProperties(Object& s) override { return real.MakeProperties(s); }
    Prismoda::PropertySheet* CopyProperties(const Prismoda::PropertySheet& s) override
    {
        return real.CopyProperties(s);
    }
    int GetQueue(Object& s) override { return real.GetQueue(s); }
    const Prismoda::IntShader* GetRuntimeShader(Object& s) override { return real.GetRuntimeShader(s); }
    int GetPassCount(Object& s) override { return real.GetPassCount(s); }
    // Logs before forwarding, so the line comes ahead of the draws that use the pass and is there
    // whatever the real host returns.
    const ChannelAssigns* SetPass(Object& s, int sub, int pass, const Prismoda::PropertySheet* sheet) override
    {
        RenderLoopLog().push_back("pass " + std::string(static_cast<Shader&>(s).GetName()) + " " + std::to_string(sub) + " " +
                                  std::to_string(pass));
        return real.SetPass(s, sub, pass, sheet);
    }
    void SetTextureWithPlacement(Prismoda::PropertySheet& sheet, FastPropertyName name, Texture* t,
                                 const Vector2f& scale, const Vector2f& offset, const float pivot[2],
                                 float rotation) override
    {
        real.SetTextureWithPlacement(sheet, name, t, scale, offset, pivot, rotation);
    }
    void SetTextureScaleOffsetComponent(Prismoda::PropertySheet& sheet, FastPropertyName name, int c,
                                        float v) override
    {
        real.SetTextureScaleOffsetComponent(sheet, name, c, v);
    }
    // Forwarded without a log line, so shadow caster passes do not show up in what tests compare.
    const ChannelAssigns* SetShadowCasterPass(Object& s, const Prismoda::PropertySheet* sheet) override
    {
        return real.SetShadowCasterPass(s, sheet);
    }
    void LinkMaterial(Object& s, ListNode<Material>& node) override { real.LinkMaterial(s, node); }
    void SetTexture(Prismoda::PropertySheet& sheet, FastPropertyName name, Texture* t) override
    {
        real.SetTexture(sheet, name, t);
    }
    void SetTextureOffset(Prismoda::PropertySheet& sheet, FastPropertyName name, const Vector2f& offset) override
    {
        real.SetTextureOffset(sheet, name, offset);
    }
    void SetTextureRotation(Prismoda::PropertySheet& sheet, FastPropertyName name, float degrees) override
    {
        real.SetTextureRotation(sheet, name, degrees);
    }
    Vector2f GetTextureOffset(const Prismoda::PropertySheet& sheet, FastPropertyName name) override
    {
        return real.GetTextureOffset(sheet, name);
    }
    Object* CreateShaderFromSource(const std::string& source, int flags) override
    {
        return real.CreateShaderFromSource(source, flags);
    }
};
LoggingShaderHost gHost;

// The order matters: all classes are registered before their initialize functions run, and the
// message table is built after that, when the set of classes is complete.
void StartObjectModel()
{
    ClassEntryTable entries;
    entries.Add(&RegisterClass_Transform)
        .Add(&RegisterClass_QualitySettings)
        .Add(&RegisterClass_TextAsset)
        .Add(&RegisterClass_Shader)
        .Add(&RegisterClass_ScriptMapper)
        .Add(kFiltersEntries, kFiltersEntryCount)
        .Add(kCameraEntries, kCameraEntryCount)
        .Add(ClassDoubleEntries<kDoubles, 1>());
    // The limit is one past the recorder's ID, so that ID falls inside the range. A double with a
    // higher ID would need a higher limit.
    entries.RegisterAndInitialize(kDrawRecorderID + 1);
    CallClassInitializeFunctions();
    BuildMessageHandlerTable();
    kCameraModule.install();
}

// Nothing reads this constant. Its initializer is what counts: it adds the environment during
// static initialization, before the tests start.
const ::testing::Environment* const gEnvironment =
    AddTestEnvironment(EnvironmentStart::kOncePerProcess, &StartObjectModel);
} // namespace

void RenderLoopFixture::SetUp()
{
    RenderLoopLog().clear();
    // The snapshot must come before anything is created here. Otherwise the quality settings and
    // the render manager would count as old objects and survive TearDown.
    std::vector<Object*> live;
    Object::FindObjectsOfType(0, &live);
    liveBefore.insert(live.begin(), live.end());
    // The capabilities are global, so the whole set is copied before two of its values are
    // changed, and TearDown puts it back.
    savedCaps = GetDeviceCapabilities();
    GetDeviceCapabilities().maxLights = 8;
    GetDeviceCapabilities().maxTexUnits = 2;
    device.SetRendererType(kGfxRendererOpenGLES20);
    SetGfxDevice(&device);
    SetMaterialShaderHost(&gHost);
    SetBatchGroupRenderer(kRendererMesh, &gRecordingGroups);
    SetBatchGroupRenderer(kRendererParticleSystem, &gRecordingGroups);
    SetActiveColorSpace(kGammaColorSpace);
    quality = static_cast<QualitySettings*>(
        CreateObjectFromClassID(QualitySettings::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    // The list gets its single level before index 0 is selected, so the index refers to an
    // existing entry.
    quality->GetLevelsForEditing().assign(1, QualitySetting());
    quality->SetCurrentIndexForEditing(0);
    SetManagerPtrInContext(kQualitySettings, quality);
    SetManagerPtrInContext(kRenderManager, static_cast<RenderManager*>(CreateObjectFromClassID(
                                               RenderManager::kClassID, 0, kMemBaseObject, kCreateAndRegister)));
}

void RenderLoopFixture::TearDown()
{
    // Covers a test that left light culling open. The check on the pointer comes first because a
    // test may run without a light manager.
    if (GetLightManagerPtr() != nullptr)
        GetLightManager().EndLightCulling();
    // Both managers were created after the snapshot and are destroyed below, so the context lets
    // go of them first.
    SetManagerPtrInContext(kQualitySettings, nullptr);
    SetManagerPtrInContext(kRenderManager, nullptr);
    std::vector<Object*> live, components, others;
    Object::FindObjectsOfType(0, &live);
    // The new objects are gathered in full before any is destroyed. They are split in two so that
    // components go before the game objects they belong to, and renderers before their materials.
    for (Object* object : live)
        if (liveBefore.count(object) == 0)
            (DynamicCast<Component>(object) != nullptr ? components : others).push_back(object);
    for (Object* object : components)
        DestroyEngineObject(object);
    for (Object* object : others)
        DestroyEngineObject(object);
    liveBefore.clear();
    Renderer::UpdateAllDirtyRenderers();
    SetBatchGroupRenderer(kRendererMesh, nullptr);
    SetBatchGroupRenderer(kRendererParticleSystem, nullptr);
    // The host and the device are removed only after the objects are gone, so they are still in
    // place while materials and shaders are destroyed.
    SetMaterialShaderHost(nullptr);
    SetGfxDevice(nullptr);
    GetDeviceCapabilities() = savedCaps;
    // Keywords are global too, and without this one turned on by a test, such as LIGHTMAP_ON,
    // would still be on in the next.
    GetEnabledShaderKeywords().SetMask(0);
    RenderLoopLog().clear();
}

// Source that does not parse is reported as a failure, but the object is returned all the same and
// the test goes on.
Object& RenderLoopFixture::MakeShader(const char* source)
{
    Shader* shader = static_cast<Shader*>(CreateObjectFromClassID(kShaderClassID, 0, kMemTextAsset, kCreateAndRegister));
    shader->Reset();
    EXPECT_TRUE(shader->SetScript(source, false));
    return *shader;
}

// Only the shader's instance ID is handed to the material, which is why a plain Object is enough
// here.
Material& RenderLoopFixture::MakeMaterial(Object& shader, const char* name)
{
    Material* material =
        static_cast<Material*>(CreateObjectFromClassID(kMaterialClassID, 0, kMemBaseObject, kCreateAndRegister));
    material->SetShaderReference(shader.GetInstanceID());
    material->Reset();
    material->SetName(name);
    return *material;
}

// Position i in the list becomes material slot i, and the slot number is the subset seen in the
// log. The same material may be given more than once.
DrawRecorder& RenderLoopFixture::MakeRenderer(const char* name, const Vector3f& position,
                                              std::vector<Material*> materials)
{
    GameObject& gameObject = CreateGameObject(name, "DrawRecorder", nullptr);
    GetTransform(gameObject)->SetPosition(position);
    DrawRecorder& renderer = *static_cast<DrawRecorder*>(FindComponentOfClass(gameObject, kDrawRecorderID));
    renderer.SetMaterialCount(int(materials.size()));
    for (size_t i = 0; i < materials.size(); ++i)
        renderer.SetMaterial(PPtr<Material>(materials[i]), int(i));
    // Runs last, when the position and the slots are both set, so that the pending updates take
    // them in before the test goes on.
    Renderer::UpdateAllDirtyRenderers();
    return renderer;
}

// Fills in by hand what culling would supply. The inverse scale is fixed at 1, which suits the
// unscaled renderers MakeRenderer creates. The node points to the renderer, which must outlive it.
VisibleNode RenderLoopFixture::NodeOf(DrawRecorder& renderer, float lodFade) const
{
    VisibleNode node;
    node.worldMatrix = renderer.GetWorldMatrix();
    node.worldAABB = renderer.GetWorldAABB();
    node.localAABB = renderer.GetLocalAABB();
    node.inverseScale = 1.0f;
    node.transformType = 0;
    node.renderer = &renderer;
    node.lodFade = lodFade;
    return node;
}

// The camera is not made current; a test whose code asks for the current camera sets it itself,
// and clears it before TearDown.
Camera& RenderLoopFixture::MakeCamera()
{
    GameObject& gameObject = CreateGameObject("Camera", "Camera", nullptr);
    Camera& camera = *static_cast<Camera*>(FindComponentOfClass(gameObject, Camera::kClassID));
    camera.Reset();
    return camera;
}
