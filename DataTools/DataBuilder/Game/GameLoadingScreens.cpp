/*
 * Puts the loading, in-game and pause screens into a scene's data: it paints their pictures in
 * code, makes the progress bar's material, and gives a root object each screen's elements,
 * behaviour and field rows. Art and screens meet by name: AddLoadingArt stores the art under the
 * constants at the top, and the screens' reference fields ask for the same constants. The centred
 * and the column loading screens are two designs with one screen id, sharing art and tip keys. The
 * title textures, the click sound and "Start Button Style" are referred to here but made by none
 * of these functions.
 */
#include "DataTools/DataBuilder/Game/GameLoadingScreens.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "DataTools/DataBuilder/DemoShaders.h"
#include "DataTools/DataBuilder/Game/GameAudio.h"
#include "DataTools/DataBuilder/Game/GameGUISkin.h"
#include "DataTools/DataBuilder/Game/GameInterface.h"
#include "DataTools/DataBuilder/Game/GameScreenElements.h"
#include "DataTools/DataBuilder/Game/GameScreenPictures.h"
#include "DataTools/DataBuilder/Game/GameTitleScreens.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Shaders/Asset/Shader.h"
#include "Runtime/Shaders/Material.h"

// ---- Art ---------------------------------------------------------------------------------------------
const char kProgressBarMaterial[] = "Loading Progress Bar";
// Each name is used twice, once to store the picture in kLoadingPictures and once in a screen's
// reference field, so both uses must go through the constant to stay matched.
const char kSteerLegendTexture[] = "Legend Steer";
const char kStrikeLegendTexture[] = "Legend Strike";
const char kPauseIconTexture[] = "Pause Icon";
const char kPausePanelTexture[] = "Pause Panel";

namespace
{
// Steering: a white finger tip between two pale-blue arrows pointing out
// to the sides, 128 x 64.
ScreenRgba SteerIcon(int x, int y)
{
    // The centre is (64, 30), and squared distances are compared, which spares a square root for
    // each pixel. The disc reaches from x = 51 to 77 and the arrows stop at 43 and start again at
    // 84, so the shapes never overlap there and the order of the tests does not change the
    // picture.
    const float fx = float(x) - 64.0f, fy = float(y) - 30.0f;
    if (fx * fx + fy * fy < 14.0f * 14.0f)
        return {250, 245, 235, 255};
    // The finger's body is 14 pixels wide and starts at the disc's centre row, so it joins the
    // round tip without a gap.
    if (x >= 57 && x < 71 && y >= 30 && y < 62)
        return {250, 245, 235, 255};
    const int dy = std::abs(y - 30);
    // Shafts and heads of the two arrows.
    const bool leftShaft = x >= 22 && x < 44 && dy < 4;
    const bool rightShaft = x >= 84 && x < 106 && dy < 4;
    // The head widens from its point by two rows for three columns on either side of row 30: at x
    // = 4 only dy = 0 passes, at x = 13 dy goes up to 6, at x = 21 up to 11. Multiplying before
    // the integer division keeps the slope even.
    const bool leftHead = x >= 4 && x < 22 && dy < (x - 4) * 2 / 3 + 1;
    // The right arrow is the left one with x replaced by 127 - x, hence 123 - x in place of x - 4.
    // A change to one side needs the same change on the other.
    const bool rightHead = x >= 106 && x < 124 && dy < (123 - x) * 2 / 3 + 1;
    if (leftShaft || rightShaft || leftHead || rightHead)
        return {140, 200, 255, 255};
    return kScreenClear;
}

// Striking: a golden burst of eight sharp points with a red heart, 128 x 64.
ScreenRgba StrikeIcon(int x, int y)
{
    const float fx = float(x) - 64.0f, fy = float(y) - 32.0f;
    const float d = std::sqrt(fx * fx + fy * fy);
    const float angle = std::atan2(fy, fx);
    // The absolute cosine of four times the angle peaks eight times a turn, every 45 degrees, and
    // the sixth power narrows the peaks to points. On a peak spike is 1 and the reach 30; 11.25
    // degrees off it is 0.125 and the reach about 15.1; halfway between peaks it is 0 and the
    // reach 13.
    const float spike = std::pow(std::fabs(std::cos(angle * 4.0f)), 6.0f);
    const float reach = 13.0f + 17.0f * spike;
    // The heart is tested before the burst because its radius of 9 lies inside the smallest reach
    // of 13; the other way round gold would cover it. The longest reach, 30, stays within the 32
    // rows above and below the centre.
    if (d < 9.0f)
        return {210, 50, 30, 255};
    if (d < reach)
        return {255, 205, 60, 255};
    return kScreenClear;
}

// The pause button: two light bars on a dark rounded square with a gold edge, 64 x 64.
ScreenRgba PauseIcon(int x, int y)
{
    // The size passed here has to match the 64 x 64 given for this picture in kLoadingPictures, or
    // the rounded outline would not fit its edges.
    const RoundedPart part = RoundedRectanglePart(x, y, 64, 64, 12, 3);
    if (part == RoundedPart::Outside)
        return kScreenClear;
    if (part == RoundedPart::Border)
        return {220, 170, 60, 255};
    // Two bars of 8 x 32 pixels with a gap of 8, centred: 20 columns are left on either side and
    // 16 rows above and below.
    if (y >= 16 && y < 48 && ((x >= 20 && x < 28) || (x >= 36 && x < 44)))
        return {250, 245, 235, 255};
    return {40, 30, 25, 220};
}

// The pause panel: dark wood with a gold frame and rounded corners, 128 x 128
// (drawn stretched over the panel element).
ScreenRgba PausePanel(int x, int y)
{
    const RoundedPart part = RoundedRectanglePart(x, y, 128, 128, 16, 4);
    if (part == RoundedPart::Outside)
        return kScreenClear;
    if (part == RoundedPart::Border)
        return {210, 160, 55, 255};
    // The grain is bands of six rows that alternate between two browns, (70, 46, 23) and (78, 52,
    // 26), as green and blue are derived from the red value. On the 320 unit high panel each band
    // is stretched by 2.5 to 15 units.
    const std::uint8_t grain = std::uint8_t((y / 6) % 2 != 0 ? 78 : 70);
    return {grain, std::uint8_t(grain * 2 / 3), std::uint8_t(grain / 3), 245};
}

// Each row gives the picture's size beside a function that paints it, so nothing is painted until
// that function is called. The size appears in both places and must be the same in both.
const GameScreenPicture kLoadingPictures[] = {
    {kSteerLegendTexture, 128, 64, [] { return PaintedPicture(128, 64, SteerIcon); }},
    {kStrikeLegendTexture, 128, 64, [] { return PaintedPicture(128, 64, StrikeIcon); }},
    {kPauseIconTexture, 64, 64, [] { return PaintedPicture(64, 64, PauseIcon); }},
    {kPausePanelTexture, 128, 128, [] { return PaintedPicture(128, 128, PausePanel); }},
};

void AddProgressBarMaterial(GameBuildContext& context, const std::string& file)
{
    DemoDataBuild& build = context.build;
    Shader* shader = AddShaderFromSource(build, file, "Game-ProgressBar.prismoda", 0);
    // A missing shader also leaves the material null, so the one check below covers both failures
    // and the shader can be used freely after it.
    Material* material = shader != nullptr ? build.Create<Material>() : nullptr;
    if (material == nullptr)
    {
        context.Fail("the loading screens' progress bar material could not be made");
        return;
    }
    material->SetName(kProgressBarMaterial);
    material->SetShaderReference(shader->GetInstanceID());
    OvanaPropertySheet& saved = material->GetSavedProperties();
    saved.floats[FastPropertyName("_Progress")] = 0.0f;
    build.AddObject(file, *material);
}
} // namespace

void AddLoadingArt(GameBuildContext& context, const std::string& file)
{
    // Makes a repeated call harmless: the material is added after the pictures, so finding it
    // means an earlier call has already been through them.
    if (FindGameAsset<Material>(kProgressBarMaterial) != nullptr)
        return;
    AddScreenPictures(context, file, kLoadingPictures, "loading screens'");
    AddProgressBarMaterial(context, file);
}

// ---- The centred screens ----------------------------------------------------------------------------
namespace
{
// A legend's grid: its icon in row 0 over the upper part, its text in row 1.
const std::vector<float> kLegendRows = {0.0f, 0.64f, 1.0f};

// Laid out for 960 x 640, pivot top left. The loading line and the bar
// start wherever Show puts them (below the screen); the caption and the
// legends wait beyond the left and right edges for the entrance.
const GameScreenElement kLoadingElements[] = {
    {"Elements.LoadingText", Rectf(280.0f, 1280.0f, 400.0f, 48.0f)},
    {"Elements.ProgressBar", Rectf(330.0f, 1280.0f, 300.0f, 24.0f)},
    {"Elements.LegendCaption", Rectf(-960.0f, 430.0f, 960.0f, 34.0f)},
    {"Elements.FirstLegend", Rectf(-160.0f, 466.0f, 160.0f, 112.0f), 1, 2, kLegendRows},
    {"Elements.SecondLegend", Rectf(960.0f, 466.0f, 160.0f, 112.0f), 1, 2, kLegendRows},
    {"Elements.TipLine", Rectf(80.0f, 590.0f, 800.0f, 34.0f)},
};

// The column design's, laid out for 960 x 640: everything waits beyond the
// right edge and slides into the column centred at 0.755 of the width.
const GameScreenElement kColumnLoadingElements[] = {
    {"Elements.LoadingText", Rectf(960.0f, 170.0f, 300.0f, 44.0f)},
    {"Elements.ProgressBar", Rectf(960.0f, 230.0f, 260.0f, 22.0f)},
    {"Elements.LegendCaption", Rectf(960.0f, 300.0f, 300.0f, 32.0f)},
    {"Elements.FirstLegend", Rectf(960.0f, 480.0f, 120.0f, 96.0f), 1, 2, kLegendRows},
    {"Elements.SecondLegend", Rectf(960.0f, 480.0f, 120.0f, 96.0f), 1, 2, kLegendRows},
    {"Elements.TipLine", Rectf(960.0f, 590.0f, 300.0f, 30.0f)},
};

// The pause button in the top-left corner, at its size; the panel, its
// title and its buttons, centred by the pause screen.
const GameScreenElement kPlayElements[] = {
    {"Elements.PauseIcon", Rectf(16.0f, 16.0f, 56.0f, 56.0f)},
    {"Elements.PauseHitArea", Rectf(0.0f, 0.0f, 88.0f, 88.0f)},
    {"Elements.PausePanel", Rectf(280.0f, 160.0f, 400.0f, 320.0f)},
    {"Elements.PauseTitle", Rectf(330.0f, 180.0f, 300.0f, 60.0f)},
    {"Elements.ResumeButton", Rectf(360.0f, 270.0f, 240.0f, 72.0f)},
    {"Elements.QuitButton", Rectf(360.0f, 370.0f, 240.0f, 72.0f)},
};

// The words of the text into a string list.
GameFieldRow LoadingWords(const char* path, const std::string& text)
{
    // The row is built as a plain string and then only its kind is changed, so the value stays one
    // text with its words separated by spaces. An entry can therefore not contain a space itself.
    GameFieldRow row = FieldString(path, text);
    row.kind = GameFieldKind::StringList;
    return row;
}

// Joins the keys of the tips, not their texts, with single spaces, the form LoadingWords expects:
// keys A, B and C become "A B C", a list of three. Another tip needs its own space and key here.
std::string LoadingTipKeys(GameBuildContext& context)
{
    return context.Constant("TextKeys.LoadingTip1") + " " + context.Constant("TextKeys.LoadingTip2") + " " +
           context.Constant("TextKeys.LoadingTip3");
}

// Both loading designs write this to tipHoldSeconds, so a change here alters both.
const float kLoadingTipHold = 2.5f;
} // namespace

// Lays out the elements, then adds the behaviour to the same root and queues its fields one row at
// a time. Screen id 1 is also the column design's; AddTitleLevel lists extra screens first so that
// one of them can take an id over from the screen here.
void AddLoadingScreen(GameBuildContext& context, const std::string& file, GameObject* root)
{
    AddScreenElements(context, file, root, kLoadingElements);
    MonoBehaviour* loading = AddGameBehaviour(context, file, root, "LoadingScreen");
    for (GameFieldRow row : {FieldInt("screenId", 1), FieldInt("transition", 0),
                             FieldReference("backgroundTexture", kTitleHillsTexture, "Texture2D"),
                             FieldReference("logoTexture", kTitleLogoTexture, "Texture2D"),
                             FieldStyle("loadingLabelStyle", GameCentredTextLook("loading line", 30, kGameTextWhite)),
                             FieldReference("buttonStyleSource", "Start Button Style", "StyleHolder"),
                             FieldStyle("captionStyle", GameCentredTextLook("loading caption", 22, kGameTextGold)),
                             FieldStyle("legendStyle", GameCentredTextLook("loading legend", 18, kGameTextWhite)),
                             FieldReference("progressMaterial", kProgressBarMaterial, "Material"),
                             FieldReference("sceneRoot", context.Constant("Objects.Menu"), "GameObject"),
                             FieldReference("clickSound", kClickAsset, "AudioAsset"),
                             LoadingWords("tipKeys", LoadingTipKeys(context)),
                             FieldReference("legendIcon1", kSteerLegendTexture, "Texture2D"),
                             FieldReference("legendIcon2", kStrikeLegendTexture, "Texture2D"),
                             // Where the title leaves them: the hills at the bottom, the logo in the upper middle.
                             FieldVector("backgroundTarget", {0.0f, 320.0f}), FieldVector("logoTarget", {280.0f, 48.0f}),
                             FieldFloat("tipHoldSeconds", kLoadingTipHold)})
        context.fields.Add(loading, row);
}

// Adds two screens that share one set of elements on the root: the in-game screen with id 2 and
// the pause screen with id 3.
void AddPlayScreens(GameBuildContext& context, const std::string& file, GameObject* root, bool throughBlack)
{
    // The pause button keeps its size in its corner; the panel scales with the screen.
    AddScreenElements(context, file, root, kPlayElements);
    // One value serves both screens, so going into the pause and coming back use the same kind of
    // transition.
    const int transition = throughBlack ? 1 : 0;
    MonoBehaviour* gameplay = AddGameBehaviour(context, file, root, "GameplayScreen");
    for (GameFieldRow row : {FieldInt("screenId", 2), FieldInt("transition", transition),
                             FieldReference("pauseButtonTexture", kPauseIconTexture, "Texture2D"),
                             FieldReference("clickSound", kClickAsset, "AudioAsset")})
        context.fields.Add(gameplay, row);
    // The pause screen gets the pause icon too, besides its panel, so both screens refer to the
    // one texture.
    MonoBehaviour* pause = AddGameBehaviour(context, file, root, "PauseScreen");
    for (GameFieldRow row : {FieldInt("screenId", 3), FieldInt("transition", transition),
                             FieldReference("pauseButtonTexture", kPauseIconTexture, "Texture2D"),
                             FieldReference("panelTexture", kPausePanelTexture, "Texture2D"),
                             FieldStyle("titleStyle", GameCentredTextLook("pause title", 36, kGameTextGold)),
                             FieldReference("buttonStyleSource", "Start Button Style", "StyleHolder"),
                             FieldReference("clickSound", kClickAsset, "AudioAsset")})
        context.fields.Add(pause, row);
}

// ---- The column design ------------------------------------------------------------------------------
void AddColumnLoadingScreen(GameBuildContext& context, const std::string& file, GameObject* root)
{
    // These are the same six element names as in the centred design, with rectangles of their own.
    AddScreenElements(context, file, root, kColumnLoadingElements);
    MonoBehaviour* column = AddGameBehaviour(context, file, root, "ColumnLoadingScreen");
    // Unlike the centred design this one sets no logo and no background or logo targets, but it
    // has a tipStyle of its own. Its text looks are smaller, 26 against 30 for the loading line,
    // to suit the narrower column.
    for (GameFieldRow row : {FieldInt("screenId", 1), FieldInt("transition", 0),
                             FieldReference("backgroundTexture", kTitleHillsTexture, "Texture2D"),
                             FieldStyle("loadingLabelStyle", GameCentredTextLook("column loading line", 26, kGameTextWhite)),
                             FieldReference("buttonStyleSource", "Start Button Style", "StyleHolder"),
                             FieldStyle("tipStyle", GameCentredTextLook("column tip", 16, kGameTextWhite)),
                             FieldStyle("legendStyle", GameCentredTextLook("column legend", 16, kGameTextWhite)),
                             FieldStyle("captionStyle", GameCentredTextLook("column caption", 20, kGameTextGold)),
                             FieldReference("progressMaterial", kProgressBarMaterial, "Material"),
                             FieldReference("sceneRoot", context.Constant("Objects.Menu"), "GameObject"),
                             FieldReference("clickSound", kClickAsset, "AudioAsset"),
                             LoadingWords("tipKeys", LoadingTipKeys(context)),
                             FieldReference("legendIcon1", kSteerLegendTexture, "Texture2D"),
                             FieldReference("legendIcon2", kStrikeLegendTexture, "Texture2D"),
                             FieldFloat("tipHoldSeconds", kLoadingTipHold)})
        context.fields.Add(column, row);
}
