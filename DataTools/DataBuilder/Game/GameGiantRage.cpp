/*
 * Makes the materials, pulse clip and roar that a giant's rage uses, then hangs the objects and
 * behaviours that refer to them on a giant. AddGiantRageAssets has to run first, because the later
 * steps find the materials and the clip by name. AddGiantRageMeter then puts the flash, the
 * library entries and the relay on the giant itself and the roar on a child, and AddGiantRageAura
 * adds the trims and the shell as further children. An object missing for a reference field is
 * reported through context.Fail, and building goes on with the next field.
 */
#include "DataTools/DataBuilder/Game/GameGiantRage.h"

#include "DataTools/DataBuilder/DemoShaders.h"
#include "DataTools/DataBuilder/Game/GameAudio.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Shaders/Asset/Shader.h"
#include "Runtime/Shaders/Material.h"

const char kGiantFlashMaterial[] = "GameGiantFlash";
const char kGiantGlowMaterial[] = "GameGiantGlow";
const char kGiantTrimMaterial[] = "GameGiantTrim";
const char kRageAuraMaterial[] = "GameRageAura";
const char kRageRoarAsset[] = "RageRoar";
// The roar's tone row below is built from this value. It must stay a whole number: 110.5 would end
// the one-second clip half a cycle in, and the loop would click.
const float kRageRoarFrequency = 110.0f;
const float kRageAuraFadeIn = 0.5f;
const float kRageAuraFadeOut = 1.0f;

// ---- Shared assets -------------------------------------------------------------------------------
namespace
{
const char kRageRoarClip[] = "GameRageRoar";
const char kSkinTexture[] = "GameClay";
// The flash tints: a hot red for damage, gold for gains and rage; their
// alpha is 0, the flashes raise it. The trim is the skin darkened; the aura
// a crimson that its behaviour fades in from 0.
const ColorRGBAf kFlashTint(1.0f, 0.12f, 0.08f, 0.0f);
const ColorRGBAf kGlowTint(1.0f, 0.82f, 0.25f, 0.0f);
const ColorRGBAf kTrimColor(0.4f, 0.3f, 0.25f, 1.0f);
const ColorRGBAf kAuraColor(0.85f, 0.05f, 0.3f, 0.5f);
// Saved as the flash strength of the three materials that get a tint; the aura's material has no
// such entry.
const float kRestStrength = 8.0f;

// A low growl of whole cycles in its second, so it loops without a seam.
const GameToneClipRow kRageRoarRows[] = {
    {kRageRoarClip, 1, 1.0f, {kRageRoarFrequency, 165.0f, 0.0f}, {}, 1e9f, 0.25f, false},
};

// The shell around the giant's body, and its breathing: a scale a little
// larger and back over the clip's length, looped.
const Vector3f kAuraPosition(0.0f, 3.2f, 0.0f);
// Used both to place the shell and as the pulse clip's first and last keys, so the shell does not
// jump in size when the pulse starts.
const Vector3f kAuraScale(4.6f, 7.4f, 3.0f);
const float kAuraPulseSeconds = 0.8f;
// A factor on each axis: the height of 7.4 grows to 7.844 at the middle of the pulse and returns.
const float kAuraPulseGrowth = 1.06f;
const int kAuraWrapLoop = 2;

// The tint decides which kind of material this is. With one, the flash colour, flash strength and
// skin texture are saved as well; with null, just the colour is, as the aura needs. Null comes
// back when the shader or the material is missing, and then nothing is added to the file.
Material* AddRageMaterial(GameBuildContext& context, const std::string& file, const char* name, Shader* shader,
                          const ColorRGBAf& color, const ColorRGBAf* tint)
{
    DemoDataBuild& build = context.build;
    Material* material = build.Create<Material>();
    if (material == nullptr || shader == nullptr)
        return nullptr;
    material->SetName(name);
    material->SetShaderReference(shader->GetInstanceID());
    OvanaPropertySheet& saved = material->GetSavedProperties();
    // The main colour goes under the same property for the flash materials as for the aura, so
    // both shaders have to read it by that name.
    saved.colors[FastPropertyName(context.Constant("Properties.AuraColor").c_str())] = color;
    if (tint != nullptr)
    {
        saved.colors[FastPropertyName(context.Constant("Properties.FlashColor").c_str())] = *tint;
        saved.floats[FastPropertyName(context.Constant("Properties.FlashStrength").c_str())] = kRestStrength;
        OvanaTexEnv skin;
        // If no skin texture is found, the entry is still saved, but without a texture ID, and no
        // failure is reported here.
        if (Texture2D* texture = FindGameAsset<Texture2D>(kSkinTexture))
            skin.texture.SetInstanceID(texture->GetInstanceID());
        saved.texEnvs[FastPropertyName("_MainTex")] = skin;
    }
    build.AddObject(file, *material);
    return material;
}

// Returns without a report when the clip or its name is missing. AddRageAuraShell looks the clip
// up under the same constant and fails there if it is not found.
void AddAuraPulseClip(GameBuildContext& context, const std::string& file)
{
    AnimationClip* clip = context.build.Create<AnimationClip>();
    const std::string name = context.Constant("Clips.RageAura");
    if (clip == nullptr || name.empty())
        return;
    clip->SetName(name.c_str());
    static const char* const kScale[3] = {"m_LocalScale.x", "m_LocalScale.y", "m_LocalScale.z"};
    const PPtr<MonoScript> noScript;
    for (int axis = 0; axis < 3; ++axis)
    {
        AnimationCurve curve;
        // On x the keys are 4.6 at 0 s, 4.876 at 0.4 s and 4.6 at 0.8 s. The equal ends let the
        // loop restart without a jump.
        curve.AddKey(Keyframe(0.0f, kAuraScale[axis]));
        curve.AddKey(Keyframe(kAuraPulseSeconds * 0.5f, kAuraScale[axis] * kAuraPulseGrowth));
        curve.AddKey(Keyframe(kAuraPulseSeconds, kAuraScale[axis]));
        for (int i = 0; i < curve.GetKeyCount(); ++i)
            curve.SmoothTangents(i, 0.0f);
        // The empty path aims the curve at the object that holds the Animation, so the clip works
        // just on the shell and needs no child name.
        clip->SetCurve("", kTransformClassID, noScript, kScale[axis], &curve);
    }
    clip->SetSampleRate(30);
    clip->SetWrapMode(kAuraWrapLoop);
    clip->EnsureMuscleClip();
    context.build.AddObject(file, *clip);
}
} // namespace

void AddGiantRageAssets(GameBuildContext& context, const std::string& file)
{
    DemoDataBuild& build = context.build;
    // Both shaders come before the materials, which store the shaders' instance IDs.
    Shader* flash = AddShaderFromSource(build, file, "Game-Flash.prismoda", 0);
    Shader* aura = AddShaderFromSource(build, file, "Game-Aura.prismoda", 0);
    const ColorRGBAf white(1.0f, 1.0f, 1.0f, 1.0f);
    // The trim passes this colour instead of null, because a null tint would also leave out its
    // skin texture and flash values. Its alpha of 0 keeps the tint at rest.
    const ColorRGBAf noTint(1.0f, 1.0f, 1.0f, 0.0f);
    Material* made[] = {
        AddRageMaterial(context, file, kGiantFlashMaterial, flash, white, &kFlashTint),
        AddRageMaterial(context, file, kGiantGlowMaterial, flash, white, &kGlowTint),
        AddRageMaterial(context, file, kGiantTrimMaterial, flash, kTrimColor, &noTint),
        AddRageMaterial(context, file, kRageAuraMaterial, aura, kAuraColor, nullptr),
    };
    // The check comes after all four attempts, so each material that could not be made is
    // reported, and the clip and the roar are still added afterwards.
    for (Material* material : made)
        if (material == nullptr)
            context.Fail("the giant's rage shaders and materials could not all be made");
    AddAuraPulseClip(context, file);
    AddGameToneClips(build, file, kRageRoarRows, int(sizeof(kRageRoarRows) / sizeof(kRageRoarRows[0])));
    AddGameAudioAsset(context, file, kRageRoarAsset, kRageRoarClip);
}

// ---- The giant's parts: common helpers --------------------------------------------------------------------
namespace
{
// The normal look the aura fades out: hair on the head, a belt at the hips.
struct RageTrim
{
    const char* name;
    Vector3f position;
    Vector3f scale;
};
const RageTrim kHair = {"Giant Hair", Vector3f(0.0f, 5.7f, 0.1f), Vector3f(1.2f, 0.3f, 1.2f)};
const RageTrim kBelt = {"Giant Belt", Vector3f(0.0f, 2.1f, 0.0f), Vector3f(2.5f, 0.35f, 1.5f)};
const char kRageTorso[] = "Giant Torso";

GamePlacement RageLocal(const Vector3f& position, const Vector3f& scale = Vector3f(1.0f, 1.0f, 1.0f))
{
    GamePlacement placement;
    placement.position = position;
    placement.scale = scale;
    return placement;
}

// Accepts a null object and passes the null on, so callers need not test a part that could not be
// made; AddRageRows reports it under its field's name.
Component* RageComponentOf(GameObject* gameObject, int classID)
{
    return gameObject != nullptr ? FindComponentOfClass(*gameObject, classID) : nullptr;
}

// Each row is handled on its own: a null object costs just its own field, while a null behaviour
// is reported once for every row.
void AddRageRows(GameBuildContext& context, MonoBehaviour* behaviour,
                 std::initializer_list<std::pair<const char*, Object*>> rows)
{
    for (const auto& row : rows)
    {
        if (behaviour == nullptr || row.second == nullptr)
        {
            context.Fail(std::string("the giant's rage misses the object of its field ") + row.first);
            continue;
        }
        context.fields.Add(behaviour, FieldObjectReference(row.first, *row.second));
    }
}

// The part is returned even when it is null, since AddRageAuraShell needs its renderer and reports
// the gap.
GameObject* AddRageTrim(GameBuildContext& context, const std::string& file, GameObject& giant, Mesh* cube,
                        const RageTrim& trim)
{
    GameObject* part = AddGameMeshObject(context.build, file, trim.name, cube,
                                         FindGameAsset<Material>(kGiantTrimMaterial), RageLocal(trim.position, trim.scale));
    if (part != nullptr)
        MakeGameChild(giant, *part);
    return part;
}

// "Rage Roar": a looping 2D source that waits for the relay, with its player.
MonoBehaviour* AddRageRoar(GameBuildContext& context, const std::string& file, GameObject& giant)
{
    DemoDataBuild& build = context.build;
    GameObject* roar = AddPlacedObject(build, file, "Rage Roar", GamePlacement());
    AudioSource* source = AddGameComponent<AudioSource>(build, file, roar);
    // The null returned here becomes a reported "rageSound" row in AddGiantRageMeter.
    if (roar == nullptr || source == nullptr)
        return nullptr;
    MakeGameChild(giant, *roar);
    // Play-on-awake here and "playOnStart" below are both off. Either one could start the roar
    // when the scene loads, and as the source loops it would not end by itself.
    source->SetPlayOnAwake(false);
    source->SetLoop(true);
    MonoBehaviour* player = AddGameBehaviour(context, file, roar, "AudioPlayer");
    MonoBehaviour* sound = AddGameBehaviour(context, file, roar, "RandomSoundPlayer");
    AddRageRows(context, sound, {{"player", player}});
    context.fields.Add(sound, FieldReferenceList("assets", {{kRageRoarAsset, "AudioAsset"}}));
    context.fields.Add(sound, FieldBool("playOnStart", false));
    return sound;
}

// "Rage Aura": the shell with its pulse on an Animation of its own, and the
// behaviour that fades it against the normal look.
void AddRageAuraShell(GameBuildContext& context, const std::string& file, GameObject& giant, GameObject* hair,
                      GameObject* belt)
{
    DemoDataBuild& build = context.build;
    GameObject* shell = AddGameMeshObject(build, file, "Rage Aura", FindGameAsset<Mesh>("Sphere.fbx"),
                                          FindGameAsset<Material>(kRageAuraMaterial), RageLocal(kAuraPosition, kAuraScale));
    Animation* animation = AddGameComponent<Animation>(build, file, shell);
    // Found by name, so AddAuraPulseClip must already have added it. Without the clip the shell
    // gets neither a parent nor its RageAura behaviour.
    AnimationClip* pulse = FindGameAsset<AnimationClip>(context.Constant("Clips.RageAura").c_str());
    if (shell == nullptr || animation == nullptr || pulse == nullptr)
    {
        context.Fail("the giant's rage aura and its clip could not be made");
        return;
    }
    MakeGameChild(giant, *shell);
    // The list is what lets a clip be played by name, and the default clip set next is what a Play
    // without a name starts, so the pulse is entered in both.
    animation->GetAnimations().push_back(PPtr<AnimationClip>(pulse));
    animation->SetClip(PPtr<AnimationClip>(pulse));
    // Otherwise the Animation would start pulsing as soon as the shell became active, before
    // anything asked for it.
    animation->SetPlayAutomatically(false);
    MonoBehaviour* aura = AddGameBehaviour(context, file, shell, "RageAura");
    // The hair and the belt fill the first and second renderer, the shell the third. A trim that
    // could not be made is reported here by its field.
    AddRageRows(context, aura,
                {{"auraAnimation", animation},
                 {"firstRenderer", RageComponentOf(hair, Renderer::kClassID)},
                 {"secondRenderer", RageComponentOf(belt, Renderer::kClassID)},
                 {"auraRenderer", RageComponentOf(shell, Renderer::kClassID)}});
    context.fields.Add(aura, FieldFloat("fadeInTime", kRageAuraFadeIn));
    context.fields.Add(aura, FieldFloat("fadeOutTime", kRageAuraFadeOut));
}
} // namespace

// ---- The rage meter ------------------------------------------------------------------------------------
const std::vector<const char*>& GiantRageClips()
{
    // These are keys for context.Constant, not the clips' own names. The list is static, so the
    // returned reference stays valid after the call.
    static const std::vector<const char*> clips = {
        "Clips.UnarmedRightSide", "Clips.UnarmedRightFront", "Clips.UnarmedLeftSide", "Clips.UnarmedLeftFront",
        "Clips.ArmedRightSide",   "Clips.ArmedRightFront",   "Clips.ArmedLeftSide",   "Clips.ArmedLeftFront"};
    return clips;
}

MonoBehaviour* GiantAnimationLibrary(GameBuildContext& context, const std::string& file, GameObject& giant)
{
    if (MonoBehaviour* library = FindGameScript(&giant, "AnimationLibrary"))
        return library;
    return AddGameBehaviour(context, file, &giant, "AnimationLibrary");
}

void AddGiantRageMeter(GameBuildContext& context, const std::string& file, GameObject& giant)
{
    MonoBehaviour* flash = nullptr;
    // The torso must already be a child of the giant and have a Renderer. If not, flash stays null
    // and its relay row is skipped at the end rather than reported as missing.
    if (Component* torso = RageComponentOf(FindGameChild(giant, kRageTorso), Renderer::kClassID))
    {
        flash = AddGameBehaviour(context, file, &giant, "MaterialFlash");
        AddRageRows(context, flash, {{"flashRenderer", torso}});
        context.fields.Add(flash, FieldReferenceList("flashMaterials", {{kGiantFlashMaterial, "Material"}}));
        context.fields.Add(flash, FieldReferenceList("glowMaterials", {{kGiantGlowMaterial, "Material"}}));
    }

    // The strike clips at base speed 1, so the speed scale alone decides how fast they run.
    std::string names;
    std::vector<std::vector<GameFieldRow>> entries;
    for (const char* clip : GiantRageClips())
    {
        const std::string name = context.Constant(clip);
        // Single spaces separate the names, with none in front: two clips A and B give "A B". The
        // same name goes into the library entry, so relay and library agree on it.
        names += (names.empty() ? "" : " ") + name;
        entries.push_back({FieldString("clipName", name), FieldFloat("speed", 1.0f)});
    }
    // The hit reaction's fades are its scaled length: base speed 1.
    entries.push_back({FieldString("clipName", context.Constant("Clips.HitReaction")), FieldFloat("speed", 1.0f)});
    // The library is fetched or created even when the giant has no Animation; just the entries
    // depend on that.
    MonoBehaviour* library = GiantAnimationLibrary(context, file, giant);
    if (FindComponent<Animation>(giant) != nullptr)
        context.fields.AddRecords(library, FieldRecordList("entries", std::move(entries)));

    MonoBehaviour* relay = AddGameBehaviour(context, file, &giant, "EventRelay");
    GameFieldRow clipNames = FieldString("rageClipNames", names);
    // FieldString makes a plain string row, so its kind is changed to mark the joined names as a
    // list.
    clipNames.kind = GameFieldKind::StringList;
    context.fields.Add(relay, clipNames);
    AddRageRows(context, relay, {{"rageSound", AddRageRoar(context, file, giant)}});
    // The test is needed because AddRageRows would report a null flash as a failure, though a
    // giant without a torso is allowed.
    if (flash != nullptr)
        AddRageRows(context, relay, {{"flash", flash}});
}

// ---- The rage aura ---------------------------------------------------------------------------------------
void AddGiantRageAura(GameBuildContext& context, const std::string& file, GameObject& giant, Mesh* cube)
{
    // The trims come before the shell, whose behaviour takes references to their renderers.
    GameObject* hair = AddRageTrim(context, file, giant, cube, kHair);
    GameObject* belt = AddRageTrim(context, file, giant, cube, kBelt);
    AddRageAuraShell(context, file, giant, hair, belt);
}
