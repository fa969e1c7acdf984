// "Particles": one looping system to the camera's left that emits 40
// particles a second plus a burst of 30 at the start of each cycle from a
// cone of radius 0.5, each living 2 s under half of gravity, spinning at
// 1 rad/s, white turning orange and fading out while it grows from 0.2 to
// its full size; drawn sorted back to front. Its count after one second
// (70) and in the steady state (80) shows the emission and the deaths; the
// fixed seed makes every run start the same particles. "Sparks": a fast
// stream thrown up and away to the camera's right from a thin box, falling
// under gravity, drawn as orange billboards stretched along their motion
// that run through the four tiles of a sheet the builder draws, slowed
// towards a speed limit by half the excess in every step. "Ring": a slow
// pink glow leaving the triangles of the built-in sphere, over the floor in
// front of the camera. "Particles" take the scene's force zones (there are
// none). "Smoke": a grey column rising on the camera's right, by a
// velocity of 1 upwards over its life and a pull down that fades; it
// is prewarmed, so the first frame shows it already full, and predictable,
// so it is rebuilt from its settings when it comes back into view. The
// sparks bounce off two planes; "Debris", "Fountain" and its "Splash"
// meet the physics world (DemoLevelCollidingParticles.cpp).
#include "DataTools/DataBuilder/DemoLevelParticles.h"

#include "DataTools/DataBuilder/BuiltinParticleResources.h"
#include "DataTools/DataBuilder/DemoDataFolder.h"
#include "DataTools/DataBuilder/DemoLevelCollidingParticles.h"
#include <cmath>
#include <cstdint>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystem.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Math/FloatConstants.h"
#include "Runtime/Math/Rotation.h"
#include "Runtime/Shaders/Material.h"

ParticleSystem* AddDemoParticleSystem(DemoDataBuild& build, const std::string& fileName, const char* name,
                                      const Vector3f& position)
{
    Transform* transform = nullptr;
    GameObject* gameObject = AddDemoGameObject(build, fileName, name, transform);
    ParticleSystem* system = build.Create<ParticleSystem>();
    ParticleSystemRenderer* renderer = build.Create<ParticleSystemRenderer>();
    if (gameObject == nullptr || system == nullptr || renderer == nullptr)
        return nullptr;
    transform->SetLocalPositionWithoutNotification(position);
    system->GetMainSettings().randomSeed = kDemoParticlesRandomSeed;
    InitialModule& initial = system->GetInitialModule();
    initial.startLifetime.SetScalar(2.0f);
    initial.gravityModifier = 0.5f;
    EmissionModule& emission = system->GetEmissionModule();
    emission.rate.SetScalar(40.0f);
    emission.burstCountUsed = 1;
    emission.burstTime[0] = 0.0f;
    emission.burstCount[0] = 30;
    AttachDemoComponent(*gameObject, *system);
    build.AddObject(fileName, *system);
    // What a system added in the editor's way gets: a renderer drawing the built-in material.
    renderer->SetMaterialCount(1);
    if (Object* material = FindDemoObjectNamed(Material::kClassID, kDefaultParticleMaterialName))
        renderer->SetMaterial(PPtr<Material>(material->GetInstanceID()), 0);
    AttachDemoComponent(*gameObject, *renderer);
    build.AddObject(fileName, *renderer);
    return system;
}

ParticleSystemRenderer* DemoParticleRendererOf(ParticleSystem& system)
{
    GameObject* gameObject = system.GetGameObjectPtr();
    return gameObject != nullptr ? FindComponent<ParticleSystemRenderer>(*gameObject) : nullptr;
}

void SetDemoParticleStart(ParticleSystem& system, const DemoParticleStart& start)
{
    InitialModule& initial = system.GetInitialModule();
    initial.startLifetime.SetScalar(start.lifetime);
    initial.startSpeed.SetScalar(start.speed);
    initial.startSize.SetScalar(start.size);
    initial.startColor.maxColor = start.color;
    initial.gravityModifier = start.gravity;
}

// The burst AddDemoParticleSystem stored stays in the file, unused.
void SetDemoSteadyEmission(ParticleSystem& system, float rate)
{
    EmissionModule& emission = system.GetEmissionModule();
    emission.rate.SetScalar(rate);
    emission.burstCountUsed = 0;
}

void TiltDemoEmitterUp(ParticleSystem& system, float degrees)
{
    FindComponent<Transform>(system.GetGameObject())
        ->SetLocalRotationWithoutNotification(EulerToQuaternion(Vector3f(-degrees * (kPI / 180.0f), 0.0f, 0.0f)));
}

// ---- The looks --------------------------------------------------------------------------------------------
namespace
{
const int kSheetSize = 64;

AnimationCurve::KeyframeType LineKey(float time, float value, float slope)
{
    AnimationCurve::KeyframeType key(time, value);
    key.inSlope = key.outSlope = slope;
    return key;
}

// A straight curve from (0, from) to (1, to).
void SetLine(MinMaxCurve& curve, float from, float to)
{
    const AnimationCurve::KeyframeType keys[2] = {LineKey(0.0f, from, to - from), LineKey(1.0f, to, to - from)};
    curve.maxCurve.AssignKeys(keys, keys + 2);
    curve.minMaxState = kMinMaxCurve;
    curve.scalar = 1.0f;
    curve.BuildPolynomials();
}

// White at birth, orange from the middle of the life on, fading out over
// its second half.
Gradient WhiteOrangeClear()
{
    Gradient gradient;
    gradient.m_NumColorKeys = 3;
    gradient.m_NumAlphaKeys = 3;
    gradient.m_Keys[0] = ColorRGBA8(255, 255, 255, 255);
    gradient.m_Keys[1] = ColorRGBA8(255, 140, 30, 255);
    gradient.m_Keys[2] = ColorRGBA8(255, 140, 30, 0);
    gradient.m_ColorTimes[0] = gradient.m_AlphaTimes[0] = 0;
    gradient.m_ColorTimes[1] = gradient.m_AlphaTimes[1] = 32768;
    gradient.m_ColorTimes[2] = gradient.m_AlphaTimes[2] = 65535;
    return gradient;
}

// The alpha of a point (x, y in -1 .. 1) of each of the sheet's tiles: a
// four-pointed flare, a ring, a cross and a dot.
float SheetTileAlpha(int tile, float x, float y)
{
    const float r = std::sqrt(x * x + y * y);
    switch (tile)
    {
    case 0:
        return std::fmax(0.0f, 1.0f - r) * std::fmax(0.0f, 1.0f - 6.0f * std::fmin(std::fabs(x), std::fabs(y)));
    case 1:
        return std::fmax(0.0f, 1.0f - 5.0f * std::fabs(r - 0.6f));
    case 2:
        return std::fmax(0.0f, 1.0f - std::fmax(std::fabs(x) + std::fabs(y), 3.0f * std::fabs(std::fabs(x) - std::fabs(y))));
    default:
        return std::fmax(0.0f, 1.0f - 2.5f * r);
    }
}

// 2 x 2 tiles of white glyphs, tile 0 at the top left (rows are stored
// from the bottom up).
std::vector<std::uint8_t> SparkSheet()
{
    std::vector<std::uint8_t> pixels(std::size_t(kSheetSize) * kSheetSize * 4);
    const int half = kSheetSize / 2;
    for (int row = 0; row < kSheetSize; ++row)
        for (int column = 0; column < kSheetSize; ++column)
        {
            const int tile = (row >= half ? 0 : 2) + (column >= half ? 1 : 0);
            const float x = (float(column % half) + 0.5f) / float(half) * 2.0f - 1.0f;
            const float y = (float(row % half) + 0.5f) / float(half) * 2.0f - 1.0f;
            const float alpha = std::fmin(1.0f, SheetTileAlpha(tile, x, y));
            std::uint8_t* pixel = pixels.data() + (std::size_t(row) * kSheetSize + column) * 4;
            pixel[0] = pixel[1] = pixel[2] = 255;
            pixel[3] = std::uint8_t(std::lround(255.0f * alpha));
        }
    return pixels;
}

// The sheet on the built-in particle material's shader; null (with the
// texture's message) when it cannot be made.
Material* AddSparkSheetMaterial(DemoDataBuild& build, const std::string& fileName)
{
    Texture2D* texture =
        AddDemoTexture(build, fileName, "DemoSparkSheet", kSheetSize, kSheetSize, kTexFormatRGBA32, SparkSheet());
    const Material* particles = static_cast<Material*>(FindDemoObjectNamed(Material::kClassID, kDefaultParticleMaterialName));
    Material* material = texture != nullptr && particles != nullptr ? build.Create<Material>() : nullptr;
    if (material == nullptr)
        return nullptr;
    material->SetName("DemoSparkSheet");
    material->SetShaderReference(particles->GetShaderReference().GetInstanceID());
    OvanaTexEnv mainTexture;
    mainTexture.texture.SetInstanceID(texture->GetInstanceID());
    material->GetSavedProperties().texEnvs[FastPropertyName("_MainTex")] = mainTexture;
    build.AddObject(fileName, *material);
    return material;
}

// The modules a variant of the demo stores switched off, by stored name.
const struct
{
    const char* name;
    ParticleSystemModule& (*of)(ParticleSystem&);
} kDemoParticleModules[] = {
    {"ShapeModule", [](ParticleSystem& s) -> ParticleSystemModule& { return s.GetShapeModule(); }},
    {"ColorModule", [](ParticleSystem& s) -> ParticleSystemModule& { return s.GetColorModule(); }},
    {"SizeModule", [](ParticleSystem& s) -> ParticleSystemModule& { return s.GetSizeModule(); }},
    {"RotationModule", [](ParticleSystem& s) -> ParticleSystemModule& { return s.GetRotationModule(); }},
    {"UVModule", [](ParticleSystem& s) -> ParticleSystemModule& { return s.GetUVModule(); }},
    {"VelocityModule", [](ParticleSystem& s) -> ParticleSystemModule& { return s.GetVelocityModule(); }},
    {"ForceModule", [](ParticleSystem& s) -> ParticleSystemModule& { return s.GetForceModule(); }},
    {"ExternalForcesModule", [](ParticleSystem& s) -> ParticleSystemModule& { return s.GetExternalForcesModule(); }},
    {"ClampVelocityModule", [](ParticleSystem& s) -> ParticleSystemModule& { return s.GetClampVelocityModule(); }},
    {"CollisionModule", [](ParticleSystem& s) -> ParticleSystemModule& { return s.GetCollisionModule(); }},
    {"SubModule", [](ParticleSystem& s) -> ParticleSystemModule& { return s.GetSubModule(); }},
};

// The level's systems, by game object name.
const char* const kDemoParticleSystemNames[] = {"Particles", "Sparks", "Ring", "Smoke", "Debris", "Fountain", "Splash"};

void SwitchOff(ParticleSystem& system, const std::vector<std::string>& modulesOff,
               const std::vector<DemoParticleModuleOff>& modulesOffIn)
{
    for (const std::string& name : modulesOff)
        for (const auto& module : kDemoParticleModules)
            if (name == module.name)
                module.of(system).enabled = false;
    for (const DemoParticleModuleOff& off : modulesOffIn)
        if (off.system == system.GetGameObject().GetName())
            for (const auto& module : kDemoParticleModules)
                if (off.module == module.name)
                    module.of(system).enabled = false;
}
} // namespace

bool IsDemoParticleModuleName(const std::string& name)
{
    for (const auto& module : kDemoParticleModules)
        if (name == module.name)
            return true;
    return false;
}

bool IsDemoParticleSystemName(const std::string& name)
{
    for (const char* system : kDemoParticleSystemNames)
        if (name == system)
            return true;
    return false;
}

ParticleSystem* AddDemoSmoke(DemoDataBuild& build, const std::string& fileName, const char* name,
                             const Vector3f& position)
{
    ParticleSystem* smoke = AddDemoParticleSystem(build, fileName, name, position);
    if (smoke == nullptr)
        return nullptr;
    ParticleSystemMainSettings& settings = smoke->GetMainSettings();
    settings.looping = true;
    settings.prewarm = true;
    SetDemoParticleStart(*smoke, {3.0f, 0.3f, 0.5f, ColorRGBA8(70, 72, 88, 200), 0.0f});
    SetDemoSteadyEmission(*smoke, 18.0f);
    smoke->GetShapeModule().radius = 0.25f;
    TiltDemoEmitterUp(*smoke, 90.0f);
    // Upwards in the world, whatever the emitter's turn.
    VelocityModule& velocity = smoke->GetVelocityModule();
    velocity.enabled = true;
    velocity.inWorldSpace = true;
    velocity.x.SetScalar(0.0f);
    velocity.y.SetScalar(1.0f);
    velocity.z.SetScalar(0.0f);
    // A pull back down that fades over the life: the column slows as it rises.
    ForceModule& force = smoke->GetForceModule();
    force.enabled = true;
    force.inWorldSpace = true;
    force.x.SetScalar(0.0f);
    SetLine(force.y, -0.6f, 0.0f);
    force.z.SetScalar(0.0f);
    SizeModule& size = smoke->GetSizeModule();
    size.enabled = true;
    SetLine(size.value, 0.6f, 1.4f);
    return smoke;
}

// ---- The level's systems ----------------------------------------------------------------------------------
void AddDemoLevelParticles(DemoDataBuild& build, const std::string& fileName, bool renderersEnabled,
                           const std::vector<std::string>& modulesOff, const std::vector<std::string>& renderersOff,
                           const std::vector<DemoParticleModuleOff>& modulesOffIn)
{
    std::vector<ParticleSystem*> systems;
    if (ParticleSystem* particles = AddDemoParticleSystem(build, fileName, "Particles", Vector3f(-3.0f, 0.0f, 6.0f)))
    {
        systems.push_back(particles);
        InitialModule& initial = particles->GetInitialModule();
        initial.startSize.SetScalar(1.0f);
        initial.startColor.maxColor = ColorRGBA8(255, 255, 255, 200);
        particles->GetShapeModule().radius = 0.5f;
        particles->GetExternalForcesModule().enabled = true;
        ColorModule& colour = particles->GetColorModule();
        colour.enabled = true;
        colour.value.minMaxState = kMinMaxGradientGradient;
        colour.value.maxGradient = WhiteOrangeClear();
        SizeModule& size = particles->GetSizeModule();
        size.enabled = true;
        SetLine(size.value, 0.2f, 1.0f);
        RotationModule& spin = particles->GetRotationModule();
        spin.enabled = true;
        spin.value.SetScalar(1.0f);
        ParticleSystemRenderer& renderer = *DemoParticleRendererOf(*particles);
        renderer.SetSortMode(ParticleSystemRenderer::kSortByDistance);
    }
    if (ParticleSystem* sparks = AddDemoParticleSystem(build, fileName, "Sparks", Vector3f(2.5f, -0.8f, 5.0f)))
    {
        systems.push_back(sparks);
        AddDemoSparkPlanes(build, fileName, *sparks);
        TiltDemoEmitterUp(*sparks, 60.0f);
        SetDemoParticleStart(*sparks, {1.0f, 6.0f, 0.12f, ColorRGBA8(255, 170, 60, 255), 1.0f});
        SetDemoSteadyEmission(*sparks, 50.0f);
        ShapeModule& shape = sparks->GetShapeModule();
        shape.type = ShapeModule::kBox;
        shape.boxX = 0.6f;
        shape.boxY = 0.1f;
        shape.boxZ = 0.1f;
        UVModule& sheet = sparks->GetUVModule();
        sheet.enabled = true;
        sheet.tilesX = sheet.tilesY = 2;
        SetLine(sheet.frameOverTime, 0.0f, 1.0f);
        ClampVelocityModule& limit = sparks->GetClampVelocityModule();
        limit.enabled = true;
        limit.magnitude.SetScalar(3.5f);
        limit.dampen = 0.5f;
        ParticleSystemRenderer& renderer = *DemoParticleRendererOf(*sparks);
        renderer.SetRenderMode(ParticleSystemRenderer::kStretchedBillboard);
        renderer.SetVelocityScale(0.05f);
        renderer.SetLengthScale(3.0f);
        if (Material* material = AddSparkSheetMaterial(build, fileName))
            renderer.SetMaterial(PPtr<Material>(material->GetInstanceID()), 0);
    }
    if (ParticleSystem* ring = AddDemoParticleSystem(build, fileName, "Ring", Vector3f(-0.6f, -0.5f, 4.0f)))
    {
        systems.push_back(ring);
        SetDemoParticleStart(*ring, {1.2f, 0.25f, 0.18f, ColorRGBA8(255, 80, 200, 230), 0.0f});
        SetDemoSteadyEmission(*ring, 80.0f);
        ShapeModule& shape = ring->GetShapeModule();
        shape.type = ShapeModule::kMeshShape;
        shape.placementMode = ShapeModule::kTriangle;
        if (Object* sphere = FindDemoObjectNamed(Mesh::kClassID, "New-Sphere.fbx"))
            shape.mesh = PPtr<Mesh>(sphere->GetInstanceID());
    }
    if (ParticleSystem* smoke = AddDemoSmoke(build, fileName, "Smoke", Vector3f(1.2f, -1.4f, 5.0f)))
        systems.push_back(smoke);
    if (ParticleSystem* debris = AddDemoDebris(build, fileName))
        systems.push_back(debris);
    ParticleSystem* fountain = nullptr;
    ParticleSystem* splash = nullptr;
    AddDemoFountain(build, fileName, fountain, splash);
    for (ParticleSystem* system : {fountain, splash})
        if (system != nullptr)
            systems.push_back(system);
    for (ParticleSystem* system : systems)
    {
        SwitchOff(*system, modulesOff, modulesOffIn);
        bool named = false;
        for (const std::string& name : renderersOff)
            named = named || name == system->GetGameObject().GetName();
        if (!renderersEnabled || named)
            DemoParticleRendererOf(*system)->SetEnabled(false);
    }
}
