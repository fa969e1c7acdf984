#include "DataTools/DataBuilder/Game/GameTitleScreens.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "DataTools/DataBuilder/Game/GameAudio.h"
#include "DataTools/DataBuilder/Game/GameGUISkin.h"
#include "DataTools/DataBuilder/Game/GameInterface.h"
#include "DataTools/DataBuilder/Game/GameScreenElements.h"
#include "DataTools/DataBuilder/Game/GameScreenPictures.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Mono/MonoBehaviour.h"

// ---- Artwork ---------------------------------------------------------------------------------------
const char kTitleHillsTexture[] = "Title Hills";
const char kTitleLogoTexture[] = "Title Logo";
const char kTitleButtonTexture[] = "Title Button";
const char kTitleButtonHeldTexture[] = "Title Button Held";

namespace
{
// Two rows of rolling hills, the far ones bluish, the near ones green with
// a pale path winding up them; clear sky above.
ScreenRgba Hills(int x, int y)
{
    const float u = float(x) / 256.0f;
    const float farTop = 40.0f + 14.0f * std::sin(u * 6.2832f * 1.5f + 0.6f);
    const float nearTop = 70.0f + 12.0f * std::sin(u * 6.2832f * 2.0f + 2.1f);
    if (float(y) >= nearTop)
    {
        const float pathX = 128.0f + 40.0f * std::sin((float(y) - 70.0f) / 18.0f);
        if (std::fabs(float(x) - pathX) < 2.0f + (float(y) - nearTop) * 0.12f)
            return {214, 190, 140, 255};
        const std::uint8_t shade = std::uint8_t(150 - (y - 70) / 2);
        return {std::uint8_t(60), shade, std::uint8_t(50), 255};
    }
    if (float(y) >= farTop)
        return {50, 80, 95, 255};
    return kScreenClear;
}

// A golden plaque with rounded corners and a dark frame; on it a red giant
// (head and shoulders) beside three dark bars that stand for the lettering.
ScreenRgba Logo(int x, int y)
{
    const RoundedPart part = RoundedRectanglePart(x, y, 256, 128, 24, 6);
    if (part == RoundedPart::Outside)
        return kScreenClear;
    if (part == RoundedPart::Border)
        return {90, 50, 15, 255};
    // The giant: a head circle and a shoulder block, at the left.
    const float hx = float(x) - 58.0f, hy = float(y) - 46.0f;
    if (hx * hx + hy * hy < 16.0f * 16.0f)
        return {190, 60, 40, 255};
    if (x >= 30 && x < 86 && y >= 64 && y < 104)
        return {170, 50, 35, 255};
    // Three bars of lettering at the right.
    for (int bar = 0; bar < 3; ++bar)
    {
        const int top = 30 + bar * 26;
        const int right = bar == 1 ? 200 : 226;
        if (x >= 104 && x < right && y >= top && y < top + 14)
            return {70, 40, 12, 255};
    }
    const std::uint8_t glow = std::uint8_t(200 + (y % 16 < 8 ? 20 : 0));
    return {255, glow, 70, 255};
}

// The button's face: a rounded fill with a dark two-pixel edge (drawn with 12-pixel borders).
ScreenRgba ButtonFace(int x, int y, ScreenRgba fill)
{
    const RoundedPart part = RoundedRectanglePart(x, y, 64, 64, 10, 2);
    if (part == RoundedPart::Outside)
        return kScreenClear;
    if (part == RoundedPart::Border)
        return {25, 35, 20, 255};
    return fill;
}

const GameScreenPicture kTitlePictures[] = {
    {kTitleHillsTexture, 256, 128, [] { return PaintedPicture(256, 128, Hills); }},
    {kTitleLogoTexture, 256, 128, [] { return PaintedPicture(256, 128, Logo); }},
    {kTitleButtonTexture, 64, 64,
     [] { return PaintedPicture(64, 64, [](int x, int y) { return ButtonFace(x, y, {70, 140, 60, 255}); }); }},
    {kTitleButtonHeldTexture, 64, 64,
     [] { return PaintedPicture(64, 64, [](int x, int y) { return ButtonFace(x, y, {35, 85, 30, 255}); }); }},
};
} // namespace

void AddTitleArt(GameBuildContext& context, const std::string& file)
{
    AddScreenPictures(context, file, kTitlePictures, "title's");
}

// ---- The menu root ---------------------------------------------------------------------------------
GameObject* AddMenuRoot(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets)
{
    DemoDataBuild& build = context.build;
    GameObject* menu = AddPlacedObject(build, file, context.Constant("Objects.Menu").c_str(), GamePlacement());
    Camera* camera = AddGameCamera(build, file, "Main Camera", GameAt(Vector3f(0.0f, 1.0f, -6.0f)),
                                   context.Tag("Tags.Camera"), ColorRGBAf(0.12f, 0.08f, 0.22f, 1.0f));
    // A banner standing upright in front of the camera.
    GameObject* backdrop =
        AddGameMeshObject(build, file, "Title Backdrop", assets.plane, assets.backdrop,
                          GameAt(Vector3f(0.0f, 1.0f, 2.0f), Vector3f(-90.0f, 0.0f, 0.0f), Vector3f(0.8f, 1.0f, 0.45f)));
    GameObject* eye = camera != nullptr ? &camera->GetGameObject() : nullptr;
    if (menu == nullptr || eye == nullptr || backdrop == nullptr)
    {
        context.Fail("the menu's root, camera or banner could not be made");
        return eye;
    }
    MakeGameChild(*menu, *eye);
    MakeGameChild(*menu, *backdrop);
    return eye;
}

// ---- The controller and the title screen --------------------------------------------------------------
MonoBehaviour* AddScreenController(GameBuildContext& context, const std::string& file, GameObject* holder,
                                   const std::vector<GameObjectReference>& screens)
{
    MonoBehaviour* controller = AddGameBehaviour(context, file, holder, "ScreenController");
    context.fields.Add(controller, FieldReferenceList("screens", screens));
    return controller;
}

namespace
{
const char kStartButtonStyleObject[] = "Start Button Style";

// Laid out for 960 x 640. The title screen puts the logo, the button and
// the footer at their starting heights when it shows and centres the button
// and the footer across the screen; the hills start below the screen.
const GameScreenElement kTitleElements[] = {
    {"Elements.ScreenBackground", Rectf(0.0f, 640.0f, 960.0f, 320.0f)},
    {"Elements.ScreenLogo", Rectf(280.0f, 400.0f, 400.0f, 200.0f)},
    {"Elements.StartButton", Rectf(360.0f, 640.0f, 240.0f, 72.0f)},
    {"Elements.Footer", Rectf(280.0f, 704.0f, 400.0f, 40.0f)},
};
} // namespace

void AddStartButtonStyle(GameBuildContext& context, const std::string& file, GameObject* root)
{
    GameObject* holder = AddPlacedObject(context.build, file, kStartButtonStyleObject, GamePlacement());
    if (holder != nullptr && root != nullptr)
        MakeGameChild(*root, *holder);
    MonoBehaviour* style = AddGameBehaviour(context, file, holder, "StyleHolder");
    GameStyleLook look;
    look.name = "start button";
    look.background = kTitleButtonTexture;
    look.font = kGameFontName;
    for (int& side : look.border)
        side = 12;
    look.fontSize = 28;
    look.alignment = 4; // middle centre
    look.textColor = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    look.hover = true;
    look.hoverBackground = kTitleButtonHeldTexture;
    look.hoverTextColor = ColorRGBAf(1.0f, 0.85f, 0.3f, 1.0f);
    context.fields.Add(style, FieldStyle("style", look));
}

GameStyleLook FooterStyleLook()
{
    return GameCentredTextLook("footer", 18, kGameTextWhite);
}

void AddTitleScreen(GameBuildContext& context, const std::string& file, GameObject* root,
                    const std::vector<GameObjectReference>& laterScreens)
{
    AddScreenElements(context, file, root, kTitleElements);
    AddStartButtonStyle(context, file, root);
    MonoBehaviour* title = AddGameBehaviour(context, file, root, "TitleScreen");
    const std::string rootName = context.Constant("Objects.Interface");
    for (GameFieldRow row : {FieldInt("screenId", 0), FieldInt("transition", 1),
                             FieldReference("backgroundTexture", kTitleHillsTexture, "Texture2D"),
                             FieldReference("logoTexture", kTitleLogoTexture, "Texture2D"),
                             FieldReference("buttonStyleSource", kStartButtonStyleObject, "StyleHolder"),
                             FieldStyle("footerStyle", FooterStyleLook()),
                             FieldReference("music", kTitleMusicAsset, "AudioAsset"),
                             FieldReference("clickSound", kClickAsset, "AudioAsset"),
                             FieldReference("sceneRoot", context.Constant("Objects.Menu"), "GameObject"),
                             // The hills end at the bottom edge; the logo stands in the upper middle.
                             FieldVector("backgroundTarget", {0.0f, 320.0f}), FieldVector("logoTarget", {280.0f, 48.0f})})
        context.fields.Add(title, row);
    std::vector<GameObjectReference> screens = {{rootName, "TitleScreen"}};
    screens.insert(screens.end(), laterScreens.begin(), laterScreens.end());
    AddScreenController(context, file, root, screens);
}
