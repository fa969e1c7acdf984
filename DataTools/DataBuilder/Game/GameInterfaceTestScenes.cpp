#include "DataTools/DataBuilder/Game/GameInterfaceTestScenes.h"

#include <utility>
#include <vector>

#include "DataTools/DataBuilder/Game/GameAudio.h"
#include "DataTools/DataBuilder/Game/GameGUISkin.h"
#include "DataTools/DataBuilder/Game/GameInterface.h"
#include "DataTools/DataBuilder/Game/GameTestSceneRoots.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Mono/MonoBehaviour.h"

// Sections: common parts; the scenes.
namespace
{
// ---- Common parts -----------------------------------------------------------------------------------
GameObject* AddInterfaceSceneRoot(GameBuildContext& context, const std::string& file, const char* rootName)
{
    GamePlacement placement;
    placement.position = Vector3f(0.0f, 0.0f, -5.0f);
    Camera* camera = AddTestSceneCamera(context, file, rootName, placement, ColorRGBAf(0.2f, 0.2f, 0.2f, 1.0f));
    return camera != nullptr ? &camera->GetGameObject() : nullptr;
}

// An "Interface" root with the manager alone.
GameObject* AddManagerRoot(GameBuildContext& context, const std::string& file)
{
    GameObject* root =
        AddPlacedObject(context.build, file, context.Constant("Objects.Interface").c_str(), GamePlacement());
    AddInterfaceManager(context, file, root);
    return root;
}

MonoBehaviour* AddTestElement(GameBuildContext& context, const std::string& file, GameObject* parent, const std::string& id,
                       const Rectf& rect, std::vector<GameFieldRow> rows = {})
{
    MonoBehaviour* element = AddInterfaceElement(context, file, parent, id, rect);
    for (GameFieldRow& row : rows)
        context.fields.Add(element, std::move(row));
    return element;
}

GameObject* ElementHolder(MonoBehaviour* behaviour)
{
    return behaviour != nullptr ? behaviour->GetGameObjectPtr() : nullptr;
}

void AddInterfaceProbe(GameBuildContext& context, const std::string& file, const char* className)
{
    AddGameBehaviour(context, file, AddPlacedObject(context.build, file, className, GamePlacement()), className);
}
} // namespace

// ---- The scenes --------------------------------------------------------------------------------------
// The game's interface root, and under it: elements to round, a parent with
// a child, one to hover, a grid of 4 x 3 cells with column lines of its own
// and column and row styles,
// style kinds 8, -1 and 5, a kind-7 id the skin lacks, an id taken twice
// (both with destroyDuplicate), one stored as laid out for 480 x 320
// and one that stores no last screen size; and a tagged object without an element.
GameObject* BuildInterfaceElements(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    GameObject* camera = AddInterfaceSceneRoot(context, file, "Interface Elements Root");
    GameObject* root = AddInterfaceRoot(context, file);
    AddTestElement(context, file, root, "rounding", Rectf(0.0f, 0.0f, 50.0f, 50.0f));
    MonoBehaviour* parent = AddTestElement(context, file, root, "parent", Rectf(0.0f, 0.0f, 100.0f, 100.0f));
    AddTestElement(context, file, ElementHolder(parent), "child", Rectf(50.0f, 50.0f, 20.0f, 20.0f));
    AddTestElement(context, file, root, "hover", Rectf(300.0f, 300.0f, 100.0f, 100.0f));
    const std::vector<std::vector<GameFieldRow>> columnStyles = {
        {FieldVector("color", {1.0f, 0.0f, 0.0f, 1.0f}), FieldReference("background", kGridLineTexture, "Texture2D"),
         FieldInt("alignment", 4)}};
    const std::vector<std::vector<GameFieldRow>> rowStyles = {
        {FieldVector("color", {0.0f, 0.0f, 1.0f, 0.5f}), FieldVector("contentOffset", {4.0f, 2.0f})},
        {FieldVector("color", {0.0f, 1.0f, 0.0f, 0.5f}), FieldInt("fontSize", 30)}};
    AddTestElement(context, file, root, "cells", Rectf(400.0f, 40.0f, 400.0f, 120.0f),
            {FieldInt("grid.columns", 4), FieldInt("grid.rows", 3), FieldVector("grid.cellSpacing", {4.0f, 4.0f}),
             // Moved by hand: as many as the columns need, so validating keeps them.
             FieldFloatList("grid.columnLines", {0.0f, 0.25f, 0.5f, 0.625f, 1.0f}),
             FieldRecordList("grid.columnStyles", columnStyles), FieldRecordList("grid.rowStyles", rowStyles)});
    AddTestElement(context, file, root, "kind8", Rectf(40.0f, 420.0f, 120.0f, 60.0f), {FieldInt("styleKind", 8)});
    AddTestElement(context, file, root, "kindMinus1", Rectf(200.0f, 420.0f, 120.0f, 60.0f), {FieldInt("styleKind", -1)});
    AddTestElement(context, file, root, "kind5", Rectf(520.0f, 420.0f, 120.0f, 60.0f),
                   {FieldInt("styleKind", 5), FieldContent("content", "Box", kPivotHandleTexture)});
    AddTestElement(context, file, root, "unstyled", Rectf(680.0f, 420.0f, 120.0f, 60.0f), {FieldInt("styleKind", 7)});
    // Whichever the engine lists second loses its object.
    for (float x : {600.0f, 700.0f})
        AddTestElement(context, file, root, "dup", Rectf(x, 300.0f, 50.0f, 50.0f), {FieldBool("destroyDuplicate", true)});
    AddTestElement(context, file, root, "doubled", Rectf(100.0f, 100.0f, 100.0f, 50.0f),
            {FieldInt("lastScreenWidth", 480), FieldInt("lastScreenHeight", 320)});
    AddTestElement(context, file, root, "unrecorded", Rectf(20.0f, 500.0f, 40.0f, 40.0f),
            {FieldInt("lastScreenWidth", -1), FieldInt("lastScreenHeight", -1)});
    GameObject* stray = AddPlacedObject(context.build, file, "Stray Tagged", GamePlacement());
    if (stray != nullptr)
        stray->SetTag(context.Tag("Tags.InterfaceElement"));
    AddInterfaceProbe(context, file, "InterfaceElementsProbe");
    return camera;
}

// Two elements of one id, neither allowed to be destroyed, both stored as
// laid out for 480 x 320, so a relayout would double them.
GameObject* BuildInterfaceDuplicateId(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    GameObject* camera = AddInterfaceSceneRoot(context, file, "Interface Duplicate Root");
    GameObject* root = AddManagerRoot(context, file);
    for (float x : {10.0f, 100.0f})
        AddTestElement(context, file, root, "twice", Rectf(x, 10.0f, 50.0f, 50.0f),
                       {FieldInt("lastScreenWidth", 480), FieldInt("lastScreenHeight", 320)});
    AddInterfaceProbe(context, file, "DuplicateIdProbe");
    return camera;
}

// A root element of mode 0 laid out for 960 x 640, with a child, and a probe
// that listens to the relayouts beside a listener without the message; the
// player may turn to any orientation.
GameObject* BuildInterfaceRotation(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    GameObject* camera = AddInterfaceSceneRoot(context, file, "Interface Rotation Root");
    for (Object* object : context.build.GetObjects())
        if (PlayerSettings* settings = DynamicCast<PlayerSettings>(object))
        {
            settings->defaultScreenOrientation = PlayerSettings::kOrientationAutoRotation;
            settings->allowedAutorotateToPortrait = true;
            settings->allowedAutorotateToPortraitUpsideDown = true;
            settings->allowedAutorotateToLandscapeLeft = true;
            settings->allowedAutorotateToLandscapeRight = true;
        }
    GameObject* root = AddManagerRoot(context, file);
    MonoBehaviour* turning = AddTestElement(context, file, root, "turning", Rectf(100.0f, 100.0f, 100.0f, 50.0f));
    AddTestElement(context, file, ElementHolder(turning), "turningChild", Rectf(100.0f, 100.0f, 50.0f, 25.0f),
            {FieldVector("layout.pivot.point", {0.0f, 0.0f})});
    AddPlacedObject(context.build, file, "Deaf Listener", GamePlacement());
    AddInterfaceProbe(context, file, "RotationProbe");
    return camera;
}

// Edit mode: the probe, first in the scene so that it wakes first, turns
// "playing" off. Two overlapping elements with a locked one over both, one
// to drag by its left edge, one to turn, one with a 2 x 2 grid to re-pivot.
GameObject* BuildInterfaceEditMode(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    GameObject* camera = AddInterfaceSceneRoot(context, file, "Interface Edit Mode Root");
    AddInterfaceProbe(context, file, "EditModeProbe");
    GameObject* root = AddManagerRoot(context, file);
    AddTestElement(context, file, root, "lower", Rectf(200.0f, 150.0f, 160.0f, 120.0f));
    AddTestElement(context, file, root, "upper", Rectf(260.0f, 200.0f, 160.0f, 120.0f), {FieldInt("depth", -1)});
    AddTestElement(context, file, root, "locked", Rectf(300.0f, 220.0f, 100.0f, 80.0f),
            {FieldInt("depth", -5), FieldBool("locked", true)});
    AddTestElement(context, file, root, "edge", Rectf(500.0f, 100.0f, 100.0f, 100.0f));
    AddTestElement(context, file, root, "turning", Rectf(100.0f, 400.0f, 120.0f, 80.0f));
    AddTestElement(context, file, root, "pivoting", Rectf(600.0f, 400.0f, 160.0f, 100.0f),
            {FieldInt("grid.columns", 2), FieldInt("grid.rows", 2)});
    return camera;
}

// Level 0's interface root, with its mute button, the title's music to be
// heard through the listener, and a probe of the button.
GameObject* BuildMuteButton(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    GameObject* camera = AddInterfaceSceneRoot(context, file, "Mute Button Root");
    AddGameListener(context.build, file, camera);
    AddGameMusicCue(context, file, "Title Music", kTitleMusicAsset);
    AddInterfaceRoot(context, file);
    AddInterfaceProbe(context, file, "MuteButtonProbe");
    return camera;
}
