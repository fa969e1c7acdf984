/*
 * Places an object, gives it a WaypointPath behaviour and turns the node list into field records
 * stored with the scene.
 */
#include "DataTools/DataBuilder/Game/GameWaypointPaths.h"

#include "Runtime/Math/Vector3.h"

namespace
{
std::vector<float> Numbers(const Vector3f& v)
{
    return {v.x, v.y, v.z};
}
} // namespace

GameObject* AddWaypointPath(GameBuildContext& context, const std::string& file, const char* name,
                            const GamePlacement& placement, const std::vector<GameWaypoint>& nodes, bool closed)
{
    GameObject* gameObject = AddPlacedObject(context.build, file, name, placement);
    MonoBehaviour* path = AddGameBehaviour(context, file, gameObject, "WaypointPath");
    // Without the behaviour there is nothing to hold the fields, so the object is returned as it
    // is.
    if (path == nullptr)
        return gameObject;
    std::vector<std::vector<GameFieldRow>> records;
    // Records keep the order of the nodes. Normalising leaves only the heading in the direction,
    // so (0, 0, 4) is stored as (0, 0, 1); the reach of the handles comes from the two lengths
    // alone.
    for (const GameWaypoint& node : nodes)
        records.push_back({FieldVector("position", Numbers(node.position)),
                           FieldVector("direction", Numbers(NormalizeSafe(node.direction))),
                           FieldFloat("inLength", node.inLength), FieldFloat("outLength", node.outLength)});
    context.fields.Add(path, FieldRecordList("nodes", std::move(records)));
    context.fields.Add(path, FieldBool("closed", closed));
    return gameObject;
}
