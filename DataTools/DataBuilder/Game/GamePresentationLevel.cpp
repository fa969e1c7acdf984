/*
 * Furnishes the playable level with a defender that strikes with a spear, some scenery that moves,
 * and diagnostics. AddLevelPresentation first makes two tinted materials from the ground's shader,
 * then hands them to the steps that build the defender and the decorations. Objects and assets go
 * into the file through context.build, while the behaviours' field values are gathered in
 * context.fields. Several links are made by name only: the clip, the animated arm, the actions and
 * the linked behaviours are matched by strings, so a renamed object or clip must be renamed
 * wherever it is mentioned. AddLevelPresentation returns nothing; failures noticed here are
 * reported through context.Fail.
 */
#include "DataTools/DataBuilder/Game/GamePresentationLevel.h"

#include <cmath>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Shaders/Material.h"

namespace
{
const int kLoopWrapMode = 2;
// The length of one whole swing, out and back; the strike falls at its middle, 0.4 s.
const float kSwingSeconds = 0.8f;

// Scale comes before the Euler angles here, as most callers set a scale and none needs a rotation.
GamePlacement Put(const Vector3f& position, const Vector3f& scale = Vector3f(1.0f, 1.0f, 1.0f),
                  const Vector3f& euler = Vector3f(0.0f, 0.0f, 0.0f))
{
    GamePlacement placement;
    placement.position = position;
    placement.euler = euler;
    placement.scale = scale;
    return placement;
}

AnimationCurve SmoothCurve(std::initializer_list<Keyframe> keys)
{
    AnimationCurve curve;
    for (const Keyframe& key : keys)
        curve.AddKey(key);
    // Smoothing waits until all the keys are in, because a key's tangents depend on its neighbours
    // on both sides.
    for (int i = 0; i < curve.GetKeyCount(); ++i)
        curve.SmoothTangents(i, 0.0f);
    return curve;
}

// A mesh object placed under the parent.
GameObject* AddPart(DemoDataBuild& build, const std::string& file, GameObject* parent, const char* name, Mesh* mesh,
                    Material* material, const GamePlacement& placement)
{
    GameObject* part = AddGameMeshObject(build, file, name, mesh, material, placement);
    // Without a parent the part is still made and returned, but stays at the top of the scene.
    if (part != nullptr && parent != nullptr)
        MakeGameChild(*parent, *part);
    return part;
}
} // namespace

// Takes only the shader from the given material. Its colours, textures and other saved properties
// are not copied, so whatever differs from the shader's defaults must be set here, as the tint and
// main texture are.
Material* AddTintedMaterial(GameBuildContext& context, const std::string& file, const char* name, const Material* like,
                            const char* texture, const ColorRGBAf& tint)
{
    // Found by name, so the texture must have been made before this call; otherwise the material
    // fails.
    Texture2D* image = FindGameAsset<Texture2D>(texture);
    Material* material = context.build.Create<Material>();
    if (like == nullptr || image == nullptr || material == nullptr)
    {
        context.Fail(std::string("the material ") + name + " could not be made");
        return nullptr;
    }
    material->SetName(name);
    material->SetShaderReference(like->GetShaderReference().GetInstanceID());
    OvanaPropertySheet& saved = material->GetSavedProperties();
    saved.colors[FastPropertyName("_Color")] = tint;
    OvanaTexEnv mainTexture;
    // The texture is referred to by its instance ID, like the shader above, so the material shares
    // the image and makes no copy.
    mainTexture.texture.SetInstanceID(image->GetInstanceID());
    saved.texEnvs[FastPropertyName("_MainTex")] = mainTexture;
    context.build.AddObject(file, *material);
    return material;
}

// ---- The defender ----------------------------------------------------------------------------------
AnimationClip* AddAttackSwingClip(GameBuildContext& context, const std::string& file, const char* name,
                                  const char* arm, const char* eventConstant)
{
    // Keys a turn of the arm about x, from rest to 90 degrees and back, with the strike event at
    // the far end. The clip is stored only after its curves, event and wrap mode are set.
    AnimationClip* clip = context.build.Create<AnimationClip>();
    if (clip == nullptr)
    {
        context.Fail(std::string("the attack clip ") + name + " could not be made");
        return nullptr;
    }
    clip->SetName(name);
    const float half = kSwingSeconds * 0.5f;
    // A quarter turn about x is half of 90 degrees in the quaternion.
    const float s = std::sin(0.25f * 3.14159265f);
    // Sine and cosine of 45 degrees are both about 0.707, so the middle key is the quaternion
    // (0.707, 0, 0, 0.707): unit length, a turn of 90 degrees.
    const float c = std::cos(0.25f * 3.14159265f);
    // The first and last keys of x and w are equal, so the looping clip starts again without a
    // jump.
    const AnimationCurve x = SmoothCurve({Keyframe(0.0f, 0.0f), Keyframe(half, s), Keyframe(kSwingSeconds, 0.0f)});
    const AnimationCurve w = SmoothCurve({Keyframe(0.0f, 1.0f), Keyframe(half, c), Keyframe(kSwingSeconds, 1.0f)});
    // A rotation is keyed by all four quaternion components, so y and z get flat curves although
    // they stay at zero.
    const AnimationCurve zero = SmoothCurve({Keyframe(0.0f, 0.0f), Keyframe(kSwingSeconds, 0.0f)});
    const PPtr<MonoScript> noScript;
    // The arm's name serves as the path from the object that carries the Animation. A plain name
    // works only while the arm is a direct child of that object; a deeper arm would need its
    // parents' names as well.
    clip->SetCurve(arm, kTransformClassID, noScript, "localRotation.x", &x);
    clip->SetCurve(arm, kTransformClassID, noScript, "localRotation.y", &zero);
    clip->SetCurve(arm, kTransformClassID, noScript, "localRotation.z", &zero);
    clip->SetCurve(arm, kTransformClassID, noScript, "localRotation.w", &w);
    AnimationEvent strike;
    // At 0.4 s the arm has reached its full 90 degrees, so the blow lands at the end of the stroke
    // and not at its start.
    strike.time = half;
    strike.functionName = context.Constant(eventConstant);
    clip->AddEvent(strike);
    clip->SetSampleRate(30);
    clip->SetWrapMode(kLoopWrapMode);
    clip->EnsureMuscleClip();
    context.build.AddObject(file, *clip);
    return clip;
}

// ---- Diagnostics -------------------------------------------------------------------------------------
MonoBehaviour* AddDebugFpsCounter(GameBuildContext& context, const std::string& file, GameObject* holder)
{
    MonoBehaviour* counter = AddGameBehaviour(context, file, holder, "FpsCounter");
    if (counter == nullptr)
        return nullptr;
    // Starts switched off; AddDiagnostics links it to the DebugTimeKeys behaviour on the same
    // object.
    counter->SetEnabled(false);
    GameStyleLook label;
    label.name = "fps label";
    label.fontSize = 16;
    label.textColor = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    // Copied from the label, so a setting added to the label above this line also reaches the
    // report unless it is overridden below.
    GameStyleLook report = label;
    report.name = "fps report";
    report.fontSize = 12;
    report.textColor = ColorRGBAf(0.85f, 0.9f, 0.95f, 1.0f);
    context.fields.Add(counter, FieldStyle("labelStyle", label));
    context.fields.Add(counter, FieldStyle("reportStyle", report));
    return counter;
}

namespace
{
// West of the first path, 2.5 from its centre line: the giant walking the
// line passes within its engage radius of 3. The chaser on top, under it a
// rig, under that the model with the animation, whose swing's event calls
// the ChaserStrike beside it: the model's strike hurts the chaser's target.
void AddDefender(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets, Material* coat)
{
    DemoDataBuild& build = context.build;
    // The clip's name returns below in attackClip and clipName, and the arm's name must match the
    // object made under the model.
    AnimationClip* swing = AddAttackSwingClip(context, file, "DefenderSwing", "Defender Arm", "ChaserEvents.Strike");
    GameObject* defender = AddPlacedObject(build, file, "Defender", Put(Vector3f(-2.5f, 0.0f, 8.0f)));
    GameObject* rig = AddPlacedObject(build, file, "Defender Rig", Put(Vector3f()));
    GameObject* model = AddPlacedObject(build, file, "Defender Model", Put(Vector3f()));
    // Checked before the parenting, which dereferences all three pointers.
    if (defender == nullptr || rig == nullptr || model == nullptr)
    {
        context.Fail("the defender's rig and model could not be made");
        return;
    }
    MakeGameChild(*defender, *rig);
    MakeGameChild(*rig, *model);
    AddPart(build, file, model, "Defender Body", assets.cube, coat, Put(Vector3f(0.0f, 0.9f, 0.0f), Vector3f(0.8f, 1.8f, 0.6f)));
    // An empty pivot at shoulder height. The clip turns this object, and the spear under it swings
    // along.
    GameObject* arm = AddPlacedObject(build, file, "Defender Arm", Put(Vector3f(0.5f, 1.5f, 0.0f)));
    if (arm != nullptr)
        MakeGameChild(*model, *arm);
    // The spear is 1.8 long and centred 0.8 ahead of the pivot, so it reaches from 0.1 behind it
    // to 1.7 in front and swings about its rear end.
    AddPart(build, file, arm, "Defender Spear", assets.cube, coat, Put(Vector3f(0.0f, 0.0f, 0.8f), Vector3f(0.12f, 0.12f, 1.8f)));
    // A pennant that turns on its pole while the defender stands idle: the
    // behaviour the defender pauses while it fights.
    GameObject* pennant = AddPart(build, file, defender, "Defender Pennant", assets.cube, assets.ground,
                                  Put(Vector3f(-0.5f, 2.2f, 0.0f), Vector3f(0.5f, 0.3f, 0.05f)));
    // The pennant hangs under the defender and not under the model, so the swing does not move it.
    // The follower's linkedBehaviour below finds this Spinner by object and class name.
    MonoBehaviour* twirl = AddGameBehaviour(context, file, pennant, "Spinner");
    context.fields.Add(twirl, FieldVector("angularVelocity", {0.0f, 120.0f, 0.0f}));
    Animation* animation = AddGameComponent<Animation>(build, file, model);
    // Without the clip or the animation the defender keeps its body, spear and pennant, but gets
    // none of the behaviours below.
    if (swing == nullptr || animation == nullptr)
        return;
    animation->GetAnimations().push_back(PPtr<AnimationClip>(swing));
    // With automatic play off, the looping swing does not run from the moment the level starts; it
    // has to be asked for.
    animation->SetPlayAutomatically(false);
    AddGameBehaviour(context, file, model, "ChaserStrike");
    MonoBehaviour* follower = AddGameBehaviour(context, file, defender, "TagFollower");
    context.fields.Add(follower, FieldString("attackClip", "DefenderSwing"));
    context.fields.Add(follower, FieldReference("linkedBehaviour", "Defender Pennant", "Spinner"));
    // The defender's actions by name, and their playback speed, beside the model's animation.
    MonoBehaviour* sets = AddGameBehaviour(context, file, model, "CharacterAnimationSets");
    // One action, "attack", with one clip. AnimationSpeedController below uses the same action
    // name for its multiplier, so the two must be changed together.
    context.fields.Add(sets, FieldRecordList("sets", {{FieldString("actionName", "attack"),
                                                       FieldRecordList("clips", {{FieldString("clipName", "DefenderSwing"),
                                                                                  FieldInt("mode", 99)}})}}));
    MonoBehaviour* speed = AddGameBehaviour(context, file, model, "AnimationSpeedController");
    context.fields.Add(speed, FieldRecordList("items", {{FieldString("actionName", "attack"), FieldFloat("multiplier", 1.0f)}}));
}

// ---- Decorations -------------------------------------------------------------------------------------
void AddDecorations(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets, Material* stone)
{
    DemoDataBuild& build = context.build;
    struct Bush
    {
        const char* name;
        Vector3f position;
    };
    const Bush bushes[] = {{"Bush West", Vector3f(-9.0f, 0.0f, 0.0f)},
                           {"Bush East", Vector3f(8.0f, 0.0f, 10.0f)},
                           {"Bush Far West", Vector3f(-10.0f, 0.0f, 22.0f)}};
    for (const Bush& bush : bushes)
    {
        // The root stands on the ground and the leaves, 1.5 high, are centred 0.75 above it.
        // Scaling the root therefore keeps the bush's foot on the ground, which is why RandomScale
        // goes there and not on the leaves.
        GameObject* root = AddPlacedObject(build, file, bush.name, Put(bush.position));
        AddPart(build, file, root, "Bush Leaves", assets.cube, assets.ground,
                Put(Vector3f(0.0f, 0.75f, 0.0f), Vector3f(2.0f, 1.5f, 2.0f)));
        AddGameBehaviour(context, file, root, "RandomScale");
    }
    // Centred at 1.5 with a height of 3, so the post stands on the ground.
    GameObject* post = AddGameMeshObject(build, file, "Weathervane", assets.cube, stone,
                                         Put(Vector3f(7.0f, 1.5f, -2.0f), Vector3f(0.2f, 3.0f, 0.2f)));
    // Measured in the post's scaled space: 0.5 up is the post's top, 1.5 + 0.5 * 3 = 3, and the
    // size comes to 6 * 0.2 = 1.2 by 0.03 * 3 = 0.09 by 0.2. Changing the post's scale also
    // reshapes the arrow.
    GameObject* vane = AddPart(build, file, post, "Weathervane Arrow", assets.cube, stone,
                               Put(Vector3f(0.0f, 0.5f, 0.0f), Vector3f(6.0f, 0.03f, 1.0f)));
    MonoBehaviour* spinner = AddGameBehaviour(context, file, vane, "Spinner");
    context.fields.Add(spinner, FieldVector("angularVelocity", {0.0f, 45.0f, 0.0f}));
    // Hangs clear of the ground however it turns: half the diagonal of a 0.8 cube is about 0.69,
    // so its lowest corner stays near 1.8.
    GameObject* tumbler = AddGameMeshObject(build, file, "Tumbling Stone", assets.cube, stone,
                                            Put(Vector3f(-7.0f, 2.5f, 8.0f), Vector3f(0.8f, 0.8f, 0.8f)));
    MonoBehaviour* tumbling = AddGameBehaviour(context, file, tumbler, "RandomSpinner");
    context.fields.Add(tumbling, FieldFloat("minimumSpeed", 20.0f));
    context.fields.Add(tumbling, FieldFloat("maximumSpeed", 90.0f));
    // Where content placed the giant's spawn point, seen only while the level is built.
    GameObject* marker = AddGameMeshObject(build, file, "Spawn Marker", assets.cube, stone,
                                           Put(Vector3f(0.0f, 0.05f, -8.0f), Vector3f(1.0f, 0.1f, 1.0f)));
    AddGameBehaviour(context, file, marker, "RendererHider");
}

// ---- Diagnostics -------------------------------------------------------------------------------------
void AddDiagnostics(GameBuildContext& context, const std::string& file)
{
    GameObject* diagnostics = AddPlacedObject(context.build, file, "Diagnostics", GamePlacement());
    AddDebugFpsCounter(context, file, diagnostics);
    MonoBehaviour* keys = AddGameBehaviour(context, file, diagnostics, "DebugTimeKeys");
    // Refers to the counter by the names of its object and class, so the object made above must
    // keep the name "Diagnostics".
    context.fields.Add(keys, FieldReference("linkedBehaviour", "Diagnostics", "FpsCounter"));
}
} // namespace

void AddLevelPresentation(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets)
{
    // Both materials share the ground's shader and the meadow texture and differ only in name and
    // tint. They come first because the steps below put them on their parts.
    Material* coat = AddTintedMaterial(context, file, "GameDefenderCoat", assets.ground, "GameMeadow",
                                       ColorRGBAf(0.5f, 0.6f, 1.0f, 1.0f));
    Material* stone = AddTintedMaterial(context, file, "GameStone", assets.ground, "GameMeadow",
                                        ColorRGBAf(0.8f, 0.7f, 0.9f, 1.0f));
    AddDefender(context, file, assets, coat);
    AddDecorations(context, file, assets, stone);
    AddDiagnostics(context, file);
}
