/*
 * Builds the chain of level segments and the giant that starts on it, then checks the chain on the
 * managed script objects. The builders add objects and behaviours at once, but leave most links as
 * field rows that name their target, so a row may name an object added later. The check reads
 * those links back through Mono from the behaviours' instances, so it must run after the rows have
 * been applied. In the giant, the aura is nested under the combat, and the listener and rig under
 * the camera, since each hangs on what the outer step made.
 */
#include "DataTools/DataBuilder/Game/GameGiant.h"

#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <sstream>

#include "DataTools/DataBuilder/Game/GameAudio.h"
#include "DataTools/DataBuilder/Game/GameCameraLevel.h"
#include "DataTools/DataBuilder/Game/GameGiantCombat.h"
#include "DataTools/DataBuilder/Game/GameGiantRage.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Scripting/ScriptingExceptions.h"

const float kShortestSegmentPath = 0.001f;

namespace
{
const char kSegmentClass[] = "LevelSegment";
const char kCurveInterface[] = "IPathCurve";

// Scale comes before euler so that the body parts can leave the rotation out; a caller that wants
// a rotation has to pass a unit scale first, as the camera does.
GamePlacement Placed(const Vector3f& position, const Vector3f& scale = Vector3f(1.0f, 1.0f, 1.0f),
                     const Vector3f& euler = Vector3f(0.0f, 0.0f, 0.0f))
{
    GamePlacement placement;
    placement.position = position;
    placement.euler = euler;
    placement.scale = scale;
    return placement;
}

// The body's parts, local to the giant's feet: legs, hips, torso, shoulders,
// head and arms, so that its turns and sideways steps show.
struct BodyPart
{
    // Also the key other code finds the part by: AddGiant compares it with kWeaponArm, and the
    // attack looks up the torso and both arms by the same names.
    const char* name;
    // The centre of the part. With a unit cube, a leg at y 1.0 and 2.0 high reaches from 0 to 2.0,
    // where the torso (3.2 less half of 2.4) begins.
    Vector3f position;
    // Children of a part inherit this scale, so the attack divides its weapon boxes by the arms'
    // (0.6, 2.6, 0.6); the two must change together.
    Vector3f scale;
};
const BodyPart kBodyParts[] = {
    {"Giant Left Leg", Vector3f(-0.6f, 1.0f, 0.0f), Vector3f(0.7f, 2.0f, 0.8f)},
    {"Giant Right Leg", Vector3f(0.6f, 1.0f, 0.0f), Vector3f(0.7f, 2.0f, 0.8f)},
    {"Giant Torso", Vector3f(0.0f, 3.2f, 0.0f), Vector3f(2.4f, 2.4f, 1.4f)},
    {"Giant Head", Vector3f(0.0f, 5.0f, 0.2f), Vector3f(1.1f, 1.1f, 1.1f)},
    {"Giant Left Arm", Vector3f(-1.6f, 3.0f, 0.3f), Vector3f(0.6f, 2.6f, 0.6f)},
    {"Giant Right Arm", Vector3f(1.6f, 3.0f, 0.3f), Vector3f(0.6f, 2.6f, 0.6f)},
};

// The arm that holds the weapon and the carried targets.
const char kWeaponArm[] = "Giant Right Arm";

// Behind and above the giant, looking down at the ground ahead of it.
const Vector3f kCameraOffset(0.0f, 15.0f, -20.0f);
// Over flat ground, a pitch of 35 degrees from 15 up meets it 15 / tan 35 = 21.4 ahead of the
// camera, about 1.4 ahead of the giant's feet.
const Vector3f kCameraEuler(35.0f, 0.0f, 0.0f);
} // namespace

// ---- The chain ---------------------------------------------------------------------------------
void AddLevelSegments(GameBuildContext& context, const std::string& file, const std::vector<GameSegment>& chain)
{
    for (size_t i = 0; i < chain.size(); ++i)
    {
        GameObject* holder = AddPlacedObject(context.build, file, chain[i].name.c_str(), GamePlacement());
        MonoBehaviour* segment = AddGameBehaviour(context, file, holder, kSegmentClass);
        context.fields.Add(segment, FieldReference("path", chain[i].path, "WaypointPath"));
        // For a chain A, B, C this links A to B and B to C, each before the object it names is
        // added. C gets no row, and the check's walk ends at a null next.
        if (i + 1 < chain.size())
            context.fields.Add(segment, FieldReference("next", chain[i + 1].name, kSegmentClass));
    }
}

// ---- The giant --------------------------------------------------------------------------------------
GameObject* AddGiant(GameBuildContext& context, const std::string& file, const std::string& name,
                     const GamePlacement& placement, const std::string& firstSegment, const GameGiantParts& parts)
{
    DemoDataBuild& build = context.build;
    GameObject* giant = AddPlacedObject(build, file, name.c_str(), placement);
    if (giant == nullptr)
        return nullptr;
    giant->SetTag(context.Tag("Tags.Player"));
    GameObject* rightArm = nullptr;
    // A piece that cannot be made is passed over and the rest still follow; without the right arm,
    // the combat and aura below are left out too.
    for (const BodyPart& part : kBodyParts)
        if (GameObject* piece = AddGameMeshObject(build, file, part.name, parts.cube, parts.skin,
                                                  Placed(part.position, part.scale)))
        {
            MakeGameChild(*giant, *piece);
            if (std::strcmp(part.name, kWeaponArm) == 0)
                rightArm = piece;
        }
    MonoBehaviour* mover = AddGameBehaviour(context, file, giant, "GiantMover");
    context.fields.Add(mover, FieldReference("currentSegment", firstSegment, kSegmentClass));
    context.fields.Add(mover, FieldReference("bodyTransform", name, "Transform"));
    AddGameBehaviour(context, file, giant, "SpeedBlender");
    if (parts.aiming)
    {
        MonoBehaviour* aim = AddGameBehaviour(context, file, giant, "AimController");
        context.fields.Add(aim, FieldReference("body", name, "Transform"));
        MonoBehaviour* selector = AddGameBehaviour(context, file, giant, "TargetSelector");
        // The selector wants a bit mask, not layer numbers: layers 8 and 9, for example, would
        // give 256 | 512 = 768.
        const int mask = (1 << context.Layer("Layers.Units")) | (1 << context.Layer("Layers.Ground"));
        context.fields.Add(selector, FieldInt("targetLayers", mask));
    }
    if (parts.combat && rightArm != nullptr)
    {
        GameGiantCombatParts combat;
        combat.cube = parts.cube;
        combat.weapon = parts.weapon != nullptr ? parts.weapon : parts.skin;
        AddGiantCombat(context, file, *giant, *rightArm, combat);
        if (parts.rage)
            AddGiantRageAura(context, file, *giant, parts.cube);
    }
    // With the camera switched off or not made, the listener and cameraRig flags have no effect,
    // as both go on its object.
    if (parts.camera)
        if (Camera* camera = AddGameCamera(build, file, "Main Camera", Placed(kCameraOffset, Vector3f(1.0f, 1.0f, 1.0f),
                                                                              kCameraEuler),
                                           context.Tag("Tags.Camera"), ColorRGBAf(0.45f, 0.65f, 0.9f, 1.0f)))
        {
            MakeGameChild(*giant, camera->GetGameObject());
            if (parts.listener)
                AddGameListener(build, file, &camera->GetGameObject());
            if (parts.cameraRig)
                AddGameCameraRig(context, file, camera->GetGameObject(), "");
        }
    return giant;
}

// ---- The check ---------------------------------------------------------------------------------------
namespace
{
std::string ObjectName(MonoBehaviour& behaviour)
{
    const GameObject* holder = behaviour.GetGameObjectPtr();
    return holder != nullptr ? holder->GetName() : std::string("?");
}

// For fields of reference type: Mono writes the field's value straight into the pointer, so a
// float or struct field would leave raw data there. Null means either an empty field or a class
// without one of that name.
MonoObject* ReadObjectField(MonoObject* holder, const char* name)
{
    MonoClassField* field = mono_class_get_field_from_name(mono_object_get_class(holder), name);
    MonoObject* value = nullptr;
    if (field != nullptr)
        mono_field_get_value(holder, field, &value);
    return value;
}

// A call without arguments on the object; null when it is missing or throws.
MonoObject* Call(MonoObject* target, MonoClass* declaring, const char* name)
{
    // The method is looked up on the declaring class or interface and then resolved to the
    // target's own implementation; an interface method such as get_Length has no body to invoke
    // itself.
    MonoMethod* declared = mono_class_get_method_from_name(declaring, name, 0);
    MonoMethod* method = declared != nullptr ? mono_object_get_virtual_method(target, declared) : nullptr;
    if (method == nullptr)
        return nullptr;
    // Given this slot, Mono hands a managed exception back here. It is logged and turned into
    // null, so that a throwing getter refuses one segment and the check goes on.
    MonoObject* exception = nullptr;
    MonoObject* result = mono_runtime_invoke(method, target, nullptr, &exception);
    if (exception != nullptr)
    {
        LogScriptingException(exception, 0, "");
        return nullptr;
    }
    return result;
}

// The engine object behind a wrapper's instance ID, as the build knows it.
std::string WrapperName(MonoObject* wrapper, const std::map<MonoObject*, std::string>& names)
{
    const auto found = names.find(wrapper);
    return found != names.end() ? found->second : std::string("?");
}

bool CheckSegment(MonoObject* segment, const std::map<MonoObject*, std::string>& names, std::string& error)
{
    MonoObject* path = ReadObjectField(segment, "path");
    if (path == nullptr)
    {
        error = "it has no path";
        return false;
    }
    MonoClass* pathClass = mono_object_get_class(path);
    // The interface is sought in the assembly of the path's own class, so the two have to live in
    // the same one.
    MonoClass* curveInterface = mono_class_from_name(mono_class_get_image(pathClass), "", kCurveInterface);
    MonoObject* curve = Call(path, pathClass, "get_Path");
    if (curve == nullptr || curveInterface == nullptr)
    {
        error = "its path '" + WrapperName(path, names) + "' gives no curve (fewer than two nodes?)";
        return false;
    }
    MonoObject* boxed = Call(curve, curveInterface, "get_Length");
    const float length = boxed != nullptr ? *static_cast<float*>(mono_object_unbox(boxed)) : NAN;
    // Written as a negated >= because a NaN, which stands for a getter that gave nothing, fails
    // every comparison and would slip past a plain <. Exactly 0.001 passes, 0.0005 does not.
    if (!(length >= kShortestSegmentPath) || !std::isfinite(length))
    {
        std::ostringstream text;
        text << "its path '" << WrapperName(path, names) << "' is " << length << " long, shorter than "
             << kShortestSegmentPath;
        error = text.str();
        return false;
    }
    return true;
}
} // namespace

void CheckGameLevelSegments(GameBuildContext& context)
{
    // Every segment's wrapper, and every bound behaviour's wrapper by its object's name.
    std::map<MonoObject*, std::string> names;
    std::vector<MonoBehaviour*> segments;
    for (Object* object : context.build.GetObjects())
    {
        MonoBehaviour* behaviour = DynamicCast<MonoBehaviour>(object);
        if (behaviour == nullptr || behaviour->GetInstance() == nullptr)
            continue;
        names[behaviour->GetInstance()] = ObjectName(*behaviour);
        MonoScript* script = behaviour->GetScript();
        if (script != nullptr && script->GetScriptClassName() == kSegmentClass)
            segments.push_back(behaviour);
    }
    // A second pass, since a segment may refer to a path or segment that comes later in the
    // build's list, and the messages need its name.
    for (MonoBehaviour* segment : segments)
    {
        std::string reason;
        if (!CheckSegment(segment->GetInstance(), names, reason))
        {
            context.Fail("the level segment '" + ObjectName(*segment) + "' is refused: " + reason);
            continue;
        }
        // Fresh for each start, so every segment that runs into a loop is refused by its own name.
        // With A to B, B to C and C back to B, the walk from A reports B, the walk from B reports
        // B and the walk from C reports C.
        std::set<MonoObject*> walked;
        for (MonoObject* link = segment->GetInstance(); link != nullptr; link = ReadObjectField(link, "next"))
            if (!walked.insert(link).second)
            {
                context.Fail("the level segment '" + ObjectName(*segment) + "' is refused: its chain comes back to '" +
                             WrapperName(link, names) + "'");
                break;
            }
    }
}
