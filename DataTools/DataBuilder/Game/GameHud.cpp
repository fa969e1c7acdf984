/*
 * Paints the HUD's textures in code, makes its materials and puts the HUD object together with its
 * scripts and their references. AddHudAssets must run before AddHud, because AddHud finds the
 * textures and materials by name and reports those it misses. AddLevelHud looks up the level's
 * spawner and score keeper and passes them on in a GameHudParts. Failures go to context.Fail,
 * mostly without stopping, so one run can report several missing pieces.
 */
#include "DataTools/DataBuilder/Game/GameHud.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "DataTools/DataBuilder/DemoShaders.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Shaders/Asset/Shader.h"
#include "Runtime/Shaders/Material.h"

// AddHudAssets makes the materials under these names and AddHud looks them up by the same ones.
const char kProgressFillMaterial[] = "GameProgressFill";
const char kRageFillMaterial[] = "GameRageFill";
const char kRageEffectMaterial[] = "GameRageEffect";

// ---- Shared assets -------------------------------------------------------------------------------
namespace
{
// Each name serves twice, in the table that paints the texture and in AddHud's lookup, so both go
// through the constant.
const char kProgressFrameTexture[] = "HudProgressFrame";
const char kProgressMarkerTexture[] = "HudProgressMarker";
const char kRageFrameTexture[] = "HudRageFrame";
const char kRageBarTexture[] = "HudRageBar";
const char kRageGlowTexture[] = "HudRageGlow";
const char kRageFlameTexture[] = "HudRageFlame";
// The fill materials' height ramp, read by devices without programs.
const char kFillRampTexture[] = "HudFillRamp";
// With 256 rows each row gets its own alpha step: row y has its centre at (y + 0.5) / 256, and 255
// times that rounds to y, so row 0 holds 0, row 128 holds 128 and row 255 holds 255.
const int kFillRampHeight = 256;

// One pixel, its members in the byte order of kTexFormatRGBA32, in which HudPaint writes them out.
struct HudRgba
{
    std::uint8_t r, g, b, a;
};

using HudPainter = HudRgba (*)(float u, float v);

// u, v from 0 to 1 across the picture; v = 0 on the bottom row.
std::vector<std::uint8_t> HudPaint(int width, int height, HudPainter painter)
{
    // Four bytes a pixel, rows from the bottom up. The width is widened to size_t first so that
    // the product is not computed in int.
    std::vector<std::uint8_t> pixels;
    pixels.reserve(std::size_t(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // The half added to x and y samples the pixel's centre. In a 16 wide picture u runs
            // from 0.03125 to 0.96875 and never lands on 0 or 1.
            const HudRgba c = painter((x + 0.5f) / width, (y + 0.5f) / height);
            pixels.insert(pixels.end(), {c.r, c.g, c.b, c.a});
        }
    return pixels;
}

// The width is a share of each side and not a pixel count. For a 16 by 64 frame and 0.15 the
// border is 2 columns wide at the sides but 10 rows high at top and bottom, so a picture stretched
// to another shape keeps the shares.
bool HudEdge(float u, float v, float width)
{
    return u < width || u > 1.0f - width || v < width || v > 1.0f - width;
}

// A dark brown border and a clear middle: the frames drawn over the fills.
HudRgba HudFrame(float u, float v)
{
    return HudEdge(u, v, 0.15f) ? HudRgba{70, 45, 25, 255} : HudRgba{0, 0, 0, 0};
}

// A white diamond with a dark rim: the giant's place on the track.
HudRgba HudMarker(float u, float v)
{
    // The sum of the two distances makes the diamond: it is 0 at the centre, 0.5 at the middle of
    // a side and 1 in a corner. At u = 0.95, v = 0.5 it is 0.45, which falls in the rim between
    // 0.4 and 0.5.
    const float d = std::fabs(u - 0.5f) + std::fabs(v - 0.5f);
    if (d > 0.5f)
        return {0, 0, 0, 0};
    return d > 0.4f ? HudRgba{40, 30, 20, 255} : HudRgba{255, 255, 255, 255};
}

// The meter's bar: a crimson edge around a clear window onto the fill.
HudRgba HudBar(float u, float v)
{
    return HudEdge(u, v, 0.12f) ? HudRgba{150, 20, 20, 255} : HudRgba{0, 0, 0, 0};
}

// A soft golden halo, strongest at the middle.
HudRgba HudGlow(float u, float v)
{
    // Doubled, so that the distance is 1 at the middle of a side and about 1.41 in a corner.
    const float d = std::sqrt((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f)) * 2.0f;
    // Held at 0 past the circle, since a negative value cannot be cast to a byte with a defined
    // result. Halfway out, at u = 0.75 and v = 0.5, the alpha is 127.
    const float a = d >= 1.0f ? 0.0f : 1.0f - d;
    return {255, 210, 60, std::uint8_t(255.0f * a)};
}

// HudFlame tongues: orange bands whose opacity falls towards the top, so the scroll shows.
HudRgba HudFlame(float u, float v)
{
    // Whole cycles, 3 across and 2 up, so the bands join where the picture repeats. The wave stays
    // within 0 and 1.
    const float wave = 0.5f + 0.5f * std::sin((u * 3.0f + v * 2.0f) * 6.2831853f);
    const float a = (1.0f - v) * (0.4f + 0.6f * wave);
    // The largest values still fit a byte: green reaches 90 + 120 = 210, and alpha 255 at the
    // bottom of a full wave.
    return {255, std::uint8_t(90 + 120 * wave), 20, std::uint8_t(255.0f * a)};
}

// One texture to paint: the name it is stored and found under, its size in pixels and the function
// that colours it.
struct HudTexture
{
    const char* name;
    int width, height;
    HudPainter painter;
};

// AddHudAssets paints this table from top to bottom. A new row makes a texture, but nothing uses
// it until AddHud or a material refers to it by name.
const HudTexture kHudTextures[] = {
    {kProgressFrameTexture, 16, 64, &HudFrame},  {kProgressMarkerTexture, 32, 32, &HudMarker},
    {kRageFrameTexture, 16, 64, &HudFrame},      {kRageBarTexture, 32, 64, &HudBar},
    {kRageGlowTexture, 32, 32, &HudGlow},        {kRageFlameTexture, 32, 64, &HudFlame},
};

// Alpha the height: filtered and clamped, a texel's centre at its own
// height, so the ramp reads the height within half a texel anywhere.
HudRgba HudFillRamp(float, float v)
{
    return {255, 255, 255, std::uint8_t(std::lround(255.0f * v))};
}

// The two colours of a fill material, which the fill property divides by height.
struct HudFill
{
    const char* name;
    // Below the fill property, and above it.
    ColorRGBAf bar, back;
};

// The progress bar: gold from the bottom. The rage meter's fill property
// is 1 - fill, so its dark part grows from the bottom and the red above it
// is the rage.
const HudFill kHudFills[] = {
    {kProgressFillMaterial, ColorRGBAf(1.0f, 0.8f, 0.2f, 1.0f), ColorRGBAf(0.1f, 0.1f, 0.1f, 0.6f)},
    {kRageFillMaterial, ColorRGBAf(0.1f, 0.05f, 0.05f, 0.7f), ColorRGBAf(0.9f, 0.1f, 0.05f, 1.0f)},
};

// Answers null when either the material or its shader is missing, so callers need not test the
// shader themselves. The material joins the file only once it has its name and shader.
Material* AddHudMaterial(GameBuildContext& context, const std::string& file, const char* name, Shader* shader)
{
    Material* material = context.build.Create<Material>();
    if (material == nullptr || shader == nullptr)
        return nullptr;
    material->SetName(name);
    material->SetShaderReference(shader->GetInstanceID());
    context.build.AddObject(file, *material);
    return material;
}
} // namespace

void AddHudAssets(GameBuildContext& context, const std::string& file)
{
    DemoDataBuild& build = context.build;
    // A texture that fails is reported and the loop goes on, so the later ones are still made.
    for (const HudTexture& texture : kHudTextures)
        if (AddDemoTexture(build, file, texture.name, texture.width, texture.height, kTexFormatRGBA32,
                           HudPaint(texture.width, texture.height, texture.painter)) == nullptr)
            context.Fail(std::string("the HUD texture '") + texture.name + "' could not be made");
    // Four columns are enough, as the painter ignores u and the columns are alike.
    Texture2D* ramp = AddDemoTexture(build, file, kFillRampTexture, 4, kFillRampHeight, kTexFormatRGBA32,
                                     HudPaint(4, kFillRampHeight, &HudFillRamp));
    if (ramp == nullptr)
        context.Fail(std::string("the HUD texture '") + kFillRampTexture + "' could not be made");
    else
        ramp->SetWrapMode(kTexWrapClamp);
    // Both shaders are loaded without a test here; a missing one shows up as a null material
    // below.
    Shader* fill = AddShaderFromSource(build, file, "Game-Fill.prismoda", 0);
    Shader* effect = AddShaderFromSource(build, file, "Game-HudEffect.prismoda", 0);
    // The property's name comes from the game's constants and not from a literal, so the name
    // saved in the material is the one defined there.
    const std::string fillProperty = context.Constant("Properties.Fill");
    for (const HudFill& entry : kHudFills)
    {
        Material* material = AddHudMaterial(context, file, entry.name, fill);
        if (material == nullptr)
        {
            context.Fail("the HUD's fill materials could not be made");
            return;
        }
        // A reference, so the lines below write into the material's own property sheet.
        OvanaPropertySheet& saved = material->GetSavedProperties();
        saved.colors[FastPropertyName("_BarColor")] = entry.bar;
        saved.colors[FastPropertyName("_BackColor")] = entry.back;
        saved.colors[FastPropertyName("_Color")] = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
        // At 0 the whole height lies above the fill property and shows the back colour: dark for
        // the progress bar, but red for the rage meter, where 0 stands for full rage. A rage of
        // 0.25 is a property of 0.75, with the lower three quarters dark and the top quarter red.
        saved.floats[FastPropertyName(fillProperty.c_str())] = 0.0f;
        // A missing ramp was reported above; the material is still made, only without this
        // texture.
        if (ramp != nullptr)
        {
            OvanaTexEnv rampTexture;
            rampTexture.texture.SetInstanceID(ramp->GetInstanceID());
            saved.texEnvs[FastPropertyName("_FillRamp")] = rampTexture;
        }
    }
    Material* flame = AddHudMaterial(context, file, kRageEffectMaterial, effect);
    if (flame == nullptr)
    {
        context.Fail("the rage meter's effect material could not be made");
        return;
    }
    OvanaTexEnv texture;
    // Found by name among the textures painted above, so this has to come after the loop. If it is
    // missing, the material keeps an empty texture reference.
    if (Texture2D* picture = FindGameAsset<Texture2D>(kRageFlameTexture))
        texture.texture.SetInstanceID(picture->GetInstanceID());
    flame->GetSavedProperties().texEnvs[FastPropertyName("_MainTex")] = texture;
    // The tint starts with an alpha of 0. AddHud hands this same material to the RageMeter as its
    // effectMaterial.
    flame->GetSavedProperties().colors[FastPropertyName("_Color")] = ColorRGBAf(1.0f, 1.0f, 1.0f, 0.0f);
}

// ---- The HUD -----------------------------------------------------------------------------------------
namespace
{
// Beside the meter's bar on the right of a 60-degree view, two units ahead of the camera.
const Vector3f kFlamePosition(1.36f, 0.05f, 2.0f);
// Stands up a plane that lies flat in x and z: its upper side turns back towards the camera and
// its z axis points up the screen.
const Vector3f kFlameEuler(-90.0f, 0.0f, 0.0f);
// After that turn x is the width and z the height, so a square plane shows 2.5 times as tall as it
// is wide.
const Vector3f kFlameScale(0.02f, 1.0f, 0.05f);

GameStyleLook HudTextStyle(const char* name, int fontSize, const ColorRGBAf& color)
{
    GameStyleLook look;
    look.name = name;
    look.fontSize = fontSize;
    look.alignment = 4;
    look.textColor = color;
    return look;
}

// Gives a text style its own child object of the HUD and answers the holder script, for a field of
// the display to refer to. A null answer is left to HudAddRows, which reports it under that
// field's name.
MonoBehaviour* HudAddStyleHolder(GameBuildContext& context, const std::string& file, GameObject& hud, const char* name,
                              const GameStyleLook& look)
{
    GameObject* holder = AddPlacedObject(context.build, file, name, GamePlacement());
    if (holder == nullptr)
        return nullptr;
    MakeGameChild(hud, *holder);
    MonoBehaviour* style = AddGameBehaviour(context, file, holder, "StyleHolder");
    context.fields.Add(style, FieldStyle("style", look));
    return style;
}

// Writes object references into a behaviour's fields. A null object or behaviour is reported with
// the field's name and its row skipped, so callers may pass lookups straight in.
void HudAddRows(GameBuildContext& context, MonoBehaviour* behaviour, std::initializer_list<std::pair<const char*, Object*>> rows)
{
    for (const auto& row : rows)
    {
        if (behaviour == nullptr || row.second == nullptr)
        {
            context.Fail(std::string("the HUD misses the object of its field ") + row.first);
            continue;
        }
        context.fields.Add(behaviour, FieldObjectReference(row.first, *row.second));
    }
}

Object* HudAsset(int classID, const char* name)
{
    return FindDemoObjectNamed(classID, name);
}

// The newest object of the class by name: a later level's, when an earlier level has one too.
Object* HudLastNamed(int classID, const char* name)
{
    // The order in which the objects are listed does not matter, because the highest instance ID
    // wins: of two with IDs 40 and 52 the second is taken.
    std::vector<Object*> objects;
    Object::FindObjectsOfType(classID, &objects);
    Object* found = nullptr;
    for (Object* object : objects)
        if (std::strcmp(object->GetName(), name) == 0 && (found == nullptr || object->GetInstanceID() > found->GetInstanceID()))
            found = object;
    return found;
}

} // namespace

// Expects the assets of AddHudAssets to exist. Answers the HUD object, or null only when that
// object could not be made; other gaps are reported and the rest is still built.
GameObject* AddHud(GameBuildContext& context, const std::string& file, const GameHudParts& parts)
{
    DemoDataBuild& build = context.build;
    GameObject* hud = AddPlacedObject(build, file, context.Constant("Objects.Hud").c_str(), GamePlacement());
    if (hud == nullptr)
        return nullptr;
    const int texture = Texture2D::kClassID;
    const int material = Material::kClassID;

    MonoBehaviour* bar = AddGameBehaviour(context, file, hud, "LevelProgressBar");
    HudAddRows(context, bar, {{"fillMaterial", HudAsset(material, kProgressFillMaterial)},
                           {"frameTexture", HudAsset(texture, kProgressFrameTexture)},
                           {"markerTexture", HudAsset(texture, kProgressMarkerTexture)}});
    MonoBehaviour* meter = AddGameBehaviour(context, file, hud, "RageMeter");
    HudAddRows(context, meter, {{"frameTexture", HudAsset(texture, kRageFrameTexture)},
                             {"barTexture", HudAsset(texture, kRageBarTexture)},
                             {"glowTexture", HudAsset(texture, kRageGlowTexture)},
                             {"effectMaterial", HudAsset(material, kRageEffectMaterial)},
                             {"fillMaterial", HudAsset(material, kRageFillMaterial)}});
    // A scene without a spawner keeps the field empty: its null reference is logged at start.
    if (parts.spawner != nullptr)
    {
        // Both scripts refer to the same spawner. The test stands outside HudAddRows because that
        // would report a null as a failure, and here it is allowed.
        HudAddRows(context, bar, {{"spawner", parts.spawner}});
        HudAddRows(context, meter, {{"spawner", parts.spawner}});
    }

    MonoBehaviour* score = AddGameBehaviour(context, file, hud, "ScoreDisplay");
    MonoBehaviour* caption = HudAddStyleHolder(context, file, *hud, "Score Caption Style",
                                            HudTextStyle("hud caption", 22, ColorRGBAf(1.0f, 0.95f, 0.8f, 1.0f)));
    MonoBehaviour* value = HudAddStyleHolder(context, file, *hud, "Score Style",
                                          HudTextStyle("hud score", 34, ColorRGBAf(1.0f, 0.85f, 0.2f, 1.0f)));
    // The score keeper has no such exception: without one the field stays empty and the failure is
    // reported.
    HudAddRows(context, score, {{"scoreKeeper", parts.scoreKeeper}, {"captionStyle", caption}, {"scoreStyle", value}});

    if (parts.camera != nullptr)
    {
        // The lookup is by the material's class ID, which makes the cast valid, and a null passes
        // through it. The flame wears the very material the rage meter refers to, so the two must
        // stay on one name.
        GameObject* flame = AddGameMeshObject(build, file, "Rage Flame", parts.plane,
                                              static_cast<Material*>(HudAsset(material, kRageEffectMaterial)),
                                              GameAt(kFlamePosition, kFlameEuler, kFlameScale));
        if (flame == nullptr)
            context.Fail("the rage meter's flame could not be made");
        else
            MakeGameChild(*parts.camera, *flame);
    }
    // Without a camera no flame is made and nothing is reported here; AddLevelHud reports that
    // case itself.
    return hud;
}

// Runs after the level's spawner and scoring object are made, since it finds both by name. The
// newest of each name is taken, which keeps the HUD off an earlier level's objects.
void AddLevelHud(GameBuildContext& context, const std::string& file, Mesh* plane, GameObject* camera)
{
    GameHudParts parts;
    GameObject* spawner = static_cast<GameObject*>(HudLastNamed(GameObject::kClassID, context.Constant("Objects.GiantSpawner").c_str()));
    parts.spawner = FindGameScript(spawner, "PrefabSpawner");
    // The name is a literal, so it must match the name the level gives its scoring object.
    parts.scoreKeeper = FindGameScript(static_cast<GameObject*>(HudLastNamed(GameObject::kClassID, "Scoring")), "ScoreKeeper");
    parts.camera = camera;
    parts.plane = plane;
    // Stricter than AddHud, which accepts a missing spawner or camera: a level needs all three.
    // The HUD is built all the same, and a missing score keeper is then reported a second time by
    // its field.
    if (parts.spawner == nullptr || parts.scoreKeeper == nullptr || parts.camera == nullptr)
        context.Fail("the level's HUD misses its giant spawner, its score keeper or its camera");
    AddHud(context, file, parts);
}
