#include "DataTools/DataBuilder/Game/GameLabelTestScenes.h"

#include <cstdint>
#include <vector>

#include "DataTools/DataBuilder/Game/GameGUISkin.h"
#include "DataTools/DataBuilder/Game/GameInterface.h"
#include "DataTools/DataBuilder/Game/GameTestSceneRoots.h"
#include "DataTools/DataBuilder/Game/GameWorldLabels.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Mono/MonoBehaviour.h"

// Sections: common parts; the scenes.
namespace
{
// ---- Common parts -----------------------------------------------------------------------------------
// The scene's root and a main camera at (0, 0, -5) looking down +z.
GameObject* AddLabelSceneRoot(GameBuildContext& context, const std::string& file, const char* rootName)
{
    GamePlacement placement;
    placement.position = Vector3f(0.0f, 0.0f, -5.0f);
    Camera* camera = AddTestSceneCamera(context, file, rootName, placement, ColorRGBAf(0.2f, 0.2f, 0.2f, 1.0f));
    return camera != nullptr ? &camera->GetGameObject() : nullptr;
}

MonoBehaviour* AddLabelProbe(GameBuildContext& context, const std::string& file, const char* className)
{
    return AddGameBehaviour(context, file, AddPlacedObject(context.build, file, className, GamePlacement()), className);
}

// A style holder on an object of its own, in the game's font, centred.
void AddLabelStyle(GameBuildContext& context, const std::string& file, const char* name, int fontSize,
                   const ColorRGBAf& color)
{
    MonoBehaviour* holder =
        AddGameBehaviour(context, file, AddPlacedObject(context.build, file, name, GamePlacement()), "StyleHolder");
    context.fields.Add(holder, FieldStyle("style", GameCentredTextLook(name, fontSize, color)));
}
} // namespace

// ---- The scenes --------------------------------------------------------------------------------------
// A 2 x 2 texture that clamps, each texel its own colour (the bottom row
// first: red, green; then blue at the top left, white), for the probe to
// sample at a rectangle's corners.
GameObject* BuildTextureHelpers(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    GameObject* camera = AddLabelSceneRoot(context, file, "Texture Helpers Root");
    const std::vector<std::uint8_t> texels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    Texture2D* corners = AddDemoTexture(context.build, file, "GameTest Corners", 2, 2, kTexFormatRGBA32, texels);
    if (corners == nullptr)
    {
        context.Fail("the texture helpers' corner texture could not be made");
        return camera;
    }
    corners->SetWrapMode(kTexWrapClamp);
    MonoBehaviour* probe = AddLabelProbe(context, file, "TextureHelpersProbe");
    context.fields.Add(probe, FieldReference("corners", "GameTest Corners", "Texture2D"));
    return camera;
}

// Three styles in the game's font at sizes 20, 15 and 25 for the probe to draw shadowed.
GameObject* BuildScaledGui(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    GameObject* camera = AddLabelSceneRoot(context, file, "Scaled Gui Root");
    const ColorRGBAf white(1.0f, 1.0f, 1.0f, 1.0f);
    AddLabelStyle(context, file, "Style 20", 20, white);
    AddLabelStyle(context, file, "Style 15", 15, white);
    AddLabelStyle(context, file, "Style 25", 25, white);
    MonoBehaviour* probe = AddLabelProbe(context, file, "ScaledGuiProbe");
    context.fields.Add(probe, FieldReferenceList("holders", {{"Style 20", "StyleHolder"},
                                                             {"Style 15", "StyleHolder"},
                                                             {"Style 25", "StyleHolder"}}));
    return camera;
}

// The fader's timings, its one object and a fade over a level load.
GameObject* BuildScreenFader(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    GameObject* camera = AddLabelSceneRoot(context, file, "Screen Fader Root");
    AddLabelProbe(context, file, "FaderProbe");
    return camera;
}

// A green cover over the whole screen at GUI depth -999, just under the
// overlay of a fader placed in the scene, which the probe fades in steps.
GameObject* BuildScreenFaderOverlay(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    GameObject* camera = AddLabelSceneRoot(context, file, "Screen Fader Overlay Root");
    AddGameBehaviour(context, file, AddPlacedObject(context.build, file, "Placed Fader", GamePlacement()),
                     "ScreenFader");
    AddLabelProbe(context, file, "FaderBackdrop");
    AddLabelProbe(context, file, "FaderOverlayProbe");
    return camera;
}

// An interface root of the manager alone with three elements laid out for
// 480 x 320, and a rectangle animator placed in the scene.
GameObject* BuildRectAnimation(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    GameObject* camera = AddLabelSceneRoot(context, file, "Rect Animation Root");
    GameObject* root =
        AddPlacedObject(context.build, file, context.Constant("Objects.Interface").c_str(), GamePlacement());
    AddInterfaceManager(context, file, root);
    struct Element
    {
        const char* id;
        Rectf rect;
    };
    for (const Element& entry : {Element{"panel", Rectf(0.0f, 100.0f, 200.0f, 80.0f)},
                                 Element{"pair", Rectf(0.0f, 0.0f, 60.0f, 40.0f)},
                                 Element{"drop", Rectf(40.0f, 20.0f, 100.0f, 30.0f)}})
    {
        MonoBehaviour* element = AddInterfaceElement(context, file, root, entry.id, entry.rect);
        context.fields.Add(element, FieldInt("lastScreenWidth", 480));
        context.fields.Add(element, FieldInt("lastScreenHeight", 320));
    }
    AddGameBehaviour(context, file, AddPlacedObject(context.build, file, "Placed Animator", GamePlacement()),
                     "RectAnimator");
    AddLabelProbe(context, file, "RectAnimationProbe");
    return camera;
}

// Level 0's interface (its label-size element among the game's), and a
// world-label spawner made as the playable level's is.
GameObject* BuildWorldLabels(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    GameObject* camera = AddLabelSceneRoot(context, file, "World Labels Root");
    AddInterfaceRoot(context, file);
    AddWorldLabelSpawner(context, file, "Test ");
    AddLabelProbe(context, file, "WorldLabelsProbe");
    return camera;
}
