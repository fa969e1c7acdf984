/*
 * Lays out the level's chain of flow nodes, together with the shots, trigger box and camera
 * sequences they use. Objects and behaviours are made at once, while their fields are queued as
 * rows in context.fields and resolved by name and class later, so a node can point at one made
 * further down. The object names written here are therefore the links themselves: renaming an
 * object means changing each row that names it. Control passes from node to node through the
 * onCompletionActivate lists that Link fills.
 */
#include "DataTools/DataBuilder/Game/GameFlowGraph.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Mono/MonoBehaviour.h"

namespace
{
// The lookup is limited to the GameObject class ID, which is what makes the cast valid. Callers
// test the result for null.
GameObject* FlowObject(const std::string& name)
{
    return static_cast<GameObject*>(FindDemoObjectNamed(GameObject::kClassID, name.c_str()));
}

// The node's name becomes its game object's name, and Link and the reference rows find it by that
// name together with className.
MonoBehaviour* AddNode(GameBuildContext& context, const std::string& file, const char* name, const char* className)
{
    return AddGameBehaviour(context, file, AddPlacedObject(context.build, file, name, GamePlacement()), className);
}

// A cut step of the shot on layer 4.
std::vector<GameFieldRow> CutStep(const std::string& shot, const std::string& shotClass, float hold, bool fadeIn,
                                  bool fadeOut)
{
    // hold is kept separately from the shot's own duration field, so a change to one of the
    // intro's lengths has to be made in both places.
    return {FieldReference("shot", shot, shotClass), FieldInt("layer", 4), FieldInt("transition", 1),
            FieldFloat("hold", hold), FieldBool("fadeIn", fadeIn), FieldBool("fadeOut", fadeOut)};
}

// The game-play camera's settings a node blends to.
void AddSettings(GameBuildContext& context, MonoBehaviour* node, float height, float lookAhead, float lookBack)
{
    // The dotted paths reach into the node's nested settings object. The field of view is 60 for
    // both nodes that use this, and only the three distances differ.
    for (GameFieldRow row : {FieldFloat("settings.height", height), FieldFloat("settings.lookAheadDistance", lookAhead),
                             FieldFloat("settings.lookBackDistance", lookBack), FieldFloat("settings.fieldOfView", 60.0f)})
        context.fields.Add(node, row);
}

void AddSequence(GameBuildContext& context, const std::string& file, GameObject* holder,
                 std::vector<std::vector<GameFieldRow>> steps)
{
    // The steps keep the order of the vector, one new record for each inner list of rows.
    MonoBehaviour* sequence = AddGameBehaviour(context, file, holder, "CameraSequence");
    context.fields.Add(sequence, FieldRecordList("steps", std::move(steps)));
}

void Link(GameBuildContext& context, MonoBehaviour* node, const char* next, const char* nextClass)
{
    // The field is a list, so even a single successor is wrapped as one reference. The successor
    // need not exist yet, because the name is looked up when the rows are applied.
    context.fields.Add(node, FieldReferenceList("onCompletionActivate", {{next, nextClass}}));
}
} // namespace

void AddLevelFlowGraph(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    DemoDataBuild& build = context.build;
    // The same name is used for the lookup here and for the three component references of the
    // level start node, so PrefabSpawner, PeasantSpawner and SegmentListener must all sit on this
    // one object.
    const std::string spawnerName = context.Constant("Objects.GiantSpawner");
    GameObject* spawner = FlowObject(spawnerName);
    // Checked before anything is added, so a level without the spawner gets no part of the flow.
    if (spawner == nullptr)
    {
        context.Fail("no giant spawner for the level's flow");
        return;
    }
    MonoBehaviour* relay = AddGameBehaviour(context, file, spawner, "SequenceTriggerRelayB");
    context.fields.Add(relay, FieldReference("node", "Flow Start", "ManualNode"));

    MonoBehaviour* start = AddNode(context, file, "Flow Start", "ManualNode");
    Link(context, start, "Flow Level Start", "LevelStartNode");

    MonoBehaviour* levelStart = AddNode(context, file, "Flow Level Start", "LevelStartNode");
    context.fields.Add(levelStart, FieldReference("giantSpawner", spawnerName, "PrefabSpawner"));
    context.fields.Add(levelStart, FieldReference("peasantSpawner", spawnerName, "PeasantSpawner"));
    context.fields.Add(levelStart, FieldReference("segmentListener", spawnerName, "SegmentListener"));
    Link(context, levelStart, "Flow Intro", "SkippableSequenceNode");

    // The intro: a dolly up the first path from black, then a look along the
    // giant's way. Its end does not fade out: the skippable node's own end
    // uncovers nothing, and the barrage follows at once.
    GameObject* shots = AddPlacedObject(build, file, "Intro Shots", GamePlacement());
    GameObject* dolly = AddPlacedObject(build, file, "Intro Dolly", GamePlacement());
    GameObject* dollyStart = AddPlacedObject(build, file, "Intro Dolly Start", GameAt(Vector3f(-6.0f, 18.0f, -10.0f), Vector3f(40.0f, 20.0f, 0.0f)));
    GameObject* dollyEnd = AddPlacedObject(build, file, "Intro Dolly End", GameAt(Vector3f(6.0f, 14.0f, 30.0f), Vector3f(35.0f, -20.0f, 0.0f)));
    GameObject* look = AddPlacedObject(build, file, "Intro Look", GameAt(Vector3f(10.0f, 5.0f, 6.0f)));
    // MakeGameChild takes references, so all five objects must exist before the loop below
    // dereferences them.
    if (shots == nullptr || dolly == nullptr || dollyStart == nullptr || dollyEnd == nullptr || look == nullptr)
    {
        context.Fail("the level's intro shots could not be made");
        return;
    }
    // Grouping the shots under one parent lets the intro node's sceneObject field cover them all
    // with a single reference.
    for (GameObject* part : {dolly, dollyStart, dollyEnd, look})
        MakeGameChild(*shots, *part);
    MonoBehaviour* dollyShot = AddGameBehaviour(context, file, dolly, "DollyShot");
    context.fields.Add(dollyShot, FieldReference("startPoint", "Intro Dolly Start", "Transform"));
    context.fields.Add(dollyShot, FieldReference("endPoint", "Intro Dolly End", "Transform"));
    context.fields.Add(dollyShot, FieldFloat("duration", 1.6f));
    MonoBehaviour* lookShot = AddGameBehaviour(context, file, look, "LookAtShot");
    // From (10, 5, 6) this point lies 18 units further along z and 4 units lower, so the view runs
    // forward and slightly down.
    context.fields.Add(lookShot, FieldVector("lookPoint", {0.0f, 1.0f, 24.0f}));
    context.fields.Add(lookShot, FieldBool("worldUp", true));
    context.fields.Add(lookShot, FieldFloat("duration", 1.4f));

    MonoBehaviour* intro = AddNode(context, file, "Flow Intro", "SkippableSequenceNode");
    // The sequence goes on the node's own game object. The two holds match the durations of the
    // shots, 1.6 and 1.4, which gives 3.0 in all, and only the first step fades in.
    AddSequence(context, file, intro != nullptr ? intro->GetGameObjectPtr() : nullptr,
                {CutStep("Intro Dolly", "DollyShot", 1.6f, true, false),
                 CutStep("Intro Look", "LookAtShot", 1.4f, false, false)});
    // Node and sequence share the object "Flow Intro", so the class name is what tells this
    // reference apart from one to the node itself.
    context.fields.Add(intro, FieldReference("sequence", "Flow Intro", "CameraSequence"));
    context.fields.Add(intro, FieldReference("sceneObject", "Intro Shots", "GameObject"));
    // The component is added just below. The order does not matter, since the row is resolved only
    // when the table is applied.
    context.fields.Add(intro, FieldReference("delayedEnabler", "Diagnostics", "DelayedEnabler"));
    Link(context, intro, "Flow Barrage", "BarrageNode");
    if (GameObject* diagnostics = FlowObject("Diagnostics"))
        AddGameBehaviour(context, file, diagnostics, "DelayedEnabler");

    // The barrage, ended halfway along "Path 3": the giant's swing zones
    // reach 11 units to its sides and 10 ahead, so a box nearer the start
    // is entered while the intro still plays.
    MonoBehaviour* barrage = AddNode(context, file, "Flow Barrage", "BarrageNode");
    AddSettings(context, barrage, 14.0f, 15.0f, 10.0f);
    Link(context, barrage, "Flow Path End", "PathEndNode");
    GameObject* stop = AddPlacedObject(build, file, "Artillery Stop", GameAt(Vector3f(14.0f, 2.0f, 76.0f)));
    // With the object unrotated and unscaled, the box spans x 8 to 20, y -1 to 5 and z 75.5 to
    // 76.5: a thin wall across the way.
    if (BoxCollider* box = AddGameComponent<BoxCollider>(build, file, stop))
    {
        // A trigger reports what enters it without blocking it, so the giant can walk on through.
        box->SetIsTrigger(true);
        box->SetSize(Vector3f(12.0f, 6.0f, 1.0f));
    }
    MonoBehaviour* stopper = AddGameBehaviour(context, file, stop, "ArtilleryStopTrigger");
    // This reference runs from the box to the node, so the barrage node itself needs no field for
    // its stop.
    context.fields.Add(stopper, FieldReference("node", "Flow Barrage", "BarrageNode"));

    MonoBehaviour* pathEnd = AddNode(context, file, "Flow Path End", "PathEndNode");
    // Compared with the barrage, the camera comes down from 14 to 12 and closes in from 10 to 8
    // behind, with the same look-ahead of 15.
    AddSettings(context, pathEnd, 12.0f, 15.0f, 8.0f);
    Link(context, pathEnd, "Flow Outro", "CameraSequenceNode");

    // The outro: a look back over the level from above its end.
    GameObject* outroShot = AddPlacedObject(build, file, "Outro Look", GameAt(Vector3f(0.0f, 20.0f, 100.0f)));
    MonoBehaviour* outroLook = AddGameBehaviour(context, file, outroShot, "LookAtShot");
    // The target is 30 units back along z and 20 below the shot's place, which turns the view
    // towards the level. No duration row is added for this shot; its length here is the step's
    // hold of 3.0.
    context.fields.Add(outroLook, FieldVector("lookPoint", {8.0f, 0.0f, 70.0f}));
    context.fields.Add(outroLook, FieldBool("worldUp", true));
    MonoBehaviour* outro = AddNode(context, file, "Flow Outro", "CameraSequenceNode");
    AddSequence(context, file, outro != nullptr ? outro->GetGameObjectPtr() : nullptr,
                {CutStep("Outro Look", "LookAtShot", 3.0f, false, false)});
    // The last node of the chain: it gets no Link, so nothing is activated after it.
    context.fields.Add(outro, FieldReference("sequence", "Flow Outro", "CameraSequence"));
}
