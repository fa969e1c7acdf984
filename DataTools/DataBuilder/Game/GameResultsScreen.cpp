/*
 * Paints the results screen's pictures, adds its tones and puts the screen itself into a scene.
 * Painter functions give the colour of one pixel at a time; a table pairs them with texture names
 * and sizes, and AddResultsArt hands that table and the clip table to the build. AddResultsScreen
 * then lays out the elements, makes child objects for the button style and the count's player, and
 * adds the ResultsScreen behaviour to the root. The behaviour's fields refer to textures, sounds
 * and holders by name, so the name constants are what ties the two halves together.
 */
#include "DataTools/DataBuilder/Game/GameResultsScreen.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "DataTools/DataBuilder/Game/GameAudio.h"
#include "DataTools/DataBuilder/Game/GameGUISkin.h"
#include "DataTools/DataBuilder/Game/GameInterface.h"
#include "DataTools/DataBuilder/Game/GameScreenElements.h"
#include "DataTools/DataBuilder/Game/GameScreenPictures.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Mono/MonoBehaviour.h"

// ---- Art and sound -----------------------------------------------------------------------------------
const char kResultsFrameTexture[] = "Results Frame";
// A const array at namespace scope is private to its file by default in C++; the extern
// declarations in the header are what let other files link to these names.
const char kResultsSlotTexture[] = "Results Objective Slot";
const char kResultsMetTexture[] = "Objective Met";
const char kResultsMetSelectedTexture[] = "Objective Met Selected";
const char kResultsFailedTexture[] = "Objective Failed";
const char kResultsFailedSelectedTexture[] = "Objective Failed Selected";
// The four names from here on are those of the audio assets, not of the tones they play: "Results
// Count" wraps the clip "GameResultsCount".
const char kResultsCountAsset[] = "Results Count";
const char kResultsStampAsset[] = "Results Stamp";
const char kResultsMetAsset[] = "Results Objective Met";
const char kResultsFailedAsset[] = "Results Objective Failed";

namespace
{
// The frame: dark blue-green cloth with a gold edge and rounded corners,
// 128 x 128 (stretched over the frame element), nearly opaque.
ScreenRgba ResultsFramePixel(int x, int y)
{
    // The 128 x 128 here has to agree with the frame's row in kResultsPictures, or the edge would
    // not follow the border of the picture.
    const RoundedPart part = RoundedRectanglePart(x, y, 128, 128, 14, 4);
    if (part == RoundedPart::Outside)
        return kScreenClear;
    if (part == RoundedPart::Border)
        return {215, 165, 60, 255};
    // Diagonal stripes four pixels wide: x + y = 3 gives 44 and x + y = 4 gives 38, so the colour
    // alternates between (22, 44, 56) and (19, 38, 50).
    const std::uint8_t weave = std::uint8_t((x + y) % 8 < 4 ? 44 : 38);
    return {std::uint8_t(weave / 2), weave, std::uint8_t(weave + 12), 240};
}

// An objective's column: a lighter inset panel with a thin pale edge, 64 x 128.
ScreenRgba ResultsSlotPixel(int x, int y)
{
    // Taller than wide, as is its row in kResultsPictures; the two sizes change together.
    const RoundedPart part = RoundedRectanglePart(x, y, 64, 128, 10, 2);
    if (part == RoundedPart::Outside)
        return kScreenClear;
    if (part == RoundedPart::Border)
        return {150, 170, 160, 255};
    return {40, 70, 72, 230};
}

// A round badge, 64 x 64: the ring (bright when selected), the face and its mark.
ScreenRgba ResultsBadgePixel(int x, int y, ScreenRgba face, ScreenRgba ring, bool tick)
{
    // The centre is 31.5 because the pixels run from 0 to 63, which keeps the badge symmetric.
    const float fx = float(x) - 31.5f, fy = float(y) - 31.5f;
    const float d = std::sqrt(fx * fx + fy * fy);
    // The distance tests run from the outside in, so each needs only its lower bound: from 30
    // clear, from 25 up to 30 the ring, below that the face with its mark.
    if (d >= 30.0f)
        return kScreenClear;
    if (d >= 25.0f)
        return ring;
    const ScreenRgba mark = {250, 248, 240, 255};
    if (tick)
    {
        // A tick: a short stroke down to (26, 44), a long one up to (46, 20).
        const float a = std::fabs((float(y) - 32.0f) - (float(x) - 18.0f)) / 1.414f;
        const float b = std::fabs((float(y) - 44.0f) + (float(x) - 26.0f)) / 1.414f;
        // The strokes follow the lines y = x + 14 and y = 70 - x, which cross at (28, 42).
        // Dividing by 1.414, the root of 2, turns the offset into a distance from the line, so 3.5
        // makes a stroke about 7 pixels thick. Pixel (40, 30) gives b = 0 and is marked. The x
        // ranges overlap from 25 to 27 so that the strokes join without a gap.
        if ((a < 3.5f && x >= 16 && x <= 27) || (b < 3.5f && x >= 25 && x <= 47 && y >= 18))
            return mark;
    }
    else
    {
        // A cross of two strokes through the centre.
        const float a = std::fabs(fx - fy) / 1.414f, b = std::fabs(fx + fy) / 1.414f;
        // The limit of 16 ends the arms well inside the ring, which starts at 25; without it they
        // would run right up to it.
        if ((a < 3.5f || b < 3.5f) && d < 16.0f)
            return mark;
    }
    return face;
}

// At namespace scope, so the picture table's lambdas can use these colours without capturing them.
const ScreenRgba kMetFace = {50, 150, 60, 255};
const ScreenRgba kFailedFace = {170, 50, 40, 255};
const ScreenRgba kPlainRing = {30, 30, 30, 255};
const ScreenRgba kSelectedRing = {255, 215, 80, 255};

// Each size stands twice in a row, once for the table and once for the painting call, and the
// painters assume it as well; a new size has to go into all of them. The four badges share one
// painter and differ in face, ring and mark.
const GameScreenPicture kResultsPictures[] = {
    {kResultsFrameTexture, 128, 128, [] { return PaintedPicture(128, 128, ResultsFramePixel); }},
    {kResultsSlotTexture, 64, 128, [] { return PaintedPicture(64, 128, ResultsSlotPixel); }},
    {kResultsMetTexture, 64, 64,
     [] { return PaintedPicture(64, 64, [](int x, int y) { return ResultsBadgePixel(x, y, kMetFace, kPlainRing, true); }); }},
    {kResultsMetSelectedTexture, 64, 64,
     [] { return PaintedPicture(64, 64, [](int x, int y) { return ResultsBadgePixel(x, y, kMetFace, kSelectedRing, true); }); }},
    {kResultsFailedTexture, 64, 64,
     [] { return PaintedPicture(64, 64, [](int x, int y) { return ResultsBadgePixel(x, y, kFailedFace, kPlainRing, false); }); }},
    {kResultsFailedSelectedTexture, 64, 64,
     [] { return PaintedPicture(64, 64, [](int x, int y) { return ResultsBadgePixel(x, y, kFailedFace, kSelectedRing, false); }); }},
};

// Each at a frequency of its own, away from the music, the click (2500 Hz)
// and the windmill (1760 Hz), so that a capture tells them apart. The count
// holds whole cycles (100 of 1000 Hz in 0.1 s) and so loops without a seam.
const GameToneClipRow kResultsClips[] = {
    {"GameResultsCount", 1, 0.1f, {1000.0f}, {}, 1e9f, 0.3f, false},
    {"GameResultsStamp", 1, 0.12f, {3150.0f}, {}, 1e9f, 0.5f, false},
    {"GameResultsMet", 1, 0.3f, {1320.0f}, {}, 1e9f, 0.4f, false},
    {"GameResultsFailed", 1, 0.3f, {620.0f}, {}, 1e9f, 0.4f, false},
};
} // namespace

void AddResultsArt(GameBuildContext& context, const std::string& file)
{
    // The frame texture stands for the whole set: everything below is added in the same call, so
    // finding it means the rest was added too. A new picture or sound belongs after this test.
    if (FindGameAsset<Texture2D>(kResultsFrameTexture) != nullptr)
        return;
    AddScreenPictures(context, file, kResultsPictures, "results screen's");
    // The row count is worked out from the table's size, so a clip added to kResultsClips is
    // picked up without a change here.
    AddGameToneClips(context.build, file, kResultsClips, int(sizeof kResultsClips / sizeof kResultsClips[0]));
    // The last text of each call has to match a clip name in kResultsClips letter for letter.
    AddGameAudioAsset(context, file, kResultsCountAsset, "GameResultsCount");
    AddGameAudioAsset(context, file, kResultsStampAsset, "GameResultsStamp");
    AddGameAudioAsset(context, file, kResultsMetAsset, "GameResultsMet");
    AddGameAudioAsset(context, file, kResultsFailedAsset, "GameResultsFailed");
}

// ---- The screen ------------------------------------------------------------------------------------------
namespace
{
// Used twice, to name the object and to refer to it from the screen's fields, so a rename here
// keeps both in step. The same holds for the count player's name.
const char kObjectiveStyleObject[] = "Results Objective Style";
const char kCountPlayerObject[] = "Results Count Player";

// Laid out for 960 x 640 inside the frame, which the screen centres (so at
// 960 x 640 nothing moves). The table and the objectives share the middle:
// one page shows at a time.
const GameScreenElement kResultsElements[] = {
    {"Elements.ResultsFrame", Rectf(130.0f, 30.0f, 700.0f, 580.0f)},
    {"Elements.ResultsTitle", Rectf(180.0f, 50.0f, 600.0f, 60.0f)},
    {"Elements.ResultsSubtitle", Rectf(180.0f, 112.0f, 600.0f, 32.0f)},
    {"Elements.ResultsScore", Rectf(180.0f, 146.0f, 600.0f, 64.0f)},
    {"Elements.ResultsTable", Rectf(200.0f, 250.0f, 560.0f, 160.0f), 3, 2},
    {"Elements.ResultsObjectives", Rectf(170.0f, 230.0f, 620.0f, 150.0f), 4, 1},
    {"Elements.ResultsObjectiveButtons", Rectf(170.0f, 260.0f, 620.0f, 105.0f), 4, 1},
    {"Elements.ResultsDescription", Rectf(180.0f, 392.0f, 600.0f, 36.0f)},
    {"Elements.ResultsStatus", Rectf(180.0f, 430.0f, 600.0f, 32.0f)},
    {"Elements.ResultsContinue", Rectf(160.0f, 500.0f, 200.0f, 64.0f)},
    {"Elements.ResultsSubmit", Rectf(380.0f, 500.0f, 200.0f, 64.0f)},
    {"Elements.ResultsLeaderboard", Rectf(600.0f, 500.0f, 200.0f, 64.0f)},
};

// Makes the holder that the screen's objectiveStyleSource field names. With a null root the holder
// still gets made, but stays outside any hierarchy.
void AddObjectiveStyle(GameBuildContext& context, const std::string& file, GameObject* root)
{
    GameObject* holder = AddPlacedObject(context.build, file, kObjectiveStyleObject, GamePlacement());
    if (holder != nullptr && root != nullptr)
        MakeGameChild(*root, *holder);
    MonoBehaviour* style = AddGameBehaviour(context, file, holder, "StyleHolder");
    // No text: the screen puts the met or failed badge into both backgrounds.
    GameStyleLook look;
    look.name = "objective button";
    look.background = kResultsFailedTexture;
    // The hover picture has the same face and cross as the normal one; just the ring turns from
    // dark to gold, which shows the button as selected.
    look.hover = true;
    look.hoverBackground = kResultsFailedSelectedTexture;
    context.fields.Add(style, FieldStyle("style", look));
}

// Adds the player without field rows of its own. The screen finds it through its countPlayer field
// and holds the sound to play in countSound.
void AddCountPlayer(GameBuildContext& context, const std::string& file, GameObject* root)
{
    GameObject* holder = AddPlacedObject(context.build, file, kCountPlayerObject, GamePlacement());
    if (holder != nullptr && root != nullptr)
        MakeGameChild(*root, *holder);
    AddGameBehaviour(context, file, holder, "AudioPlayer");
}
} // namespace

// Returns the ResultsScreen behaviour, or null when it could not be made; for a class without a
// script asset the reason is then in context.error.
MonoBehaviour* AddResultsScreen(GameBuildContext& context, const std::string& file, GameObject* root)
{
    AddScreenElements(context, file, root, kResultsElements);
    AddObjectiveStyle(context, file, root);
    AddCountPlayer(context, file, root);
    MonoBehaviour* results = AddGameBehaviour(context, file, root, "ResultsScreen");
    // Each row is one field of the behaviour. References give a name and a class: for a texture or
    // sound the asset's own name, for a holder the name of its game object with the class of the
    // behaviour on it. "Start Button Style" is not made here, so the scene has to supply an object
    // of exactly that name.
    for (GameFieldRow row : {FieldInt("screenId", 4), FieldInt("transition", 0),
                             FieldReference("frameTexture", kResultsFrameTexture, "Texture2D"),
                             FieldReference("objectiveSlotTexture", kResultsSlotTexture, "Texture2D"),
                             FieldReference("objectiveFailedIcon", kResultsFailedTexture, "Texture2D"),
                             FieldReference("objectiveFailedIconSelected", kResultsFailedSelectedTexture, "Texture2D"),
                             FieldReference("objectiveMetIcon", kResultsMetTexture, "Texture2D"),
                             FieldReference("objectiveMetIconSelected", kResultsMetSelectedTexture, "Texture2D"),
                             FieldStyle("titleStyle", GameCentredTextLook("results title", 40, kGameTextGold)),
                             FieldStyle("subtitleStyle", GameCentredTextLook("results subtitle", 22, kGameTextWhite)),
                             FieldStyle("scoreStyle", GameCentredTextLook("results score", 48, kGameTextWhite)),
                             FieldStyle("tableHeaderStyle", GameCentredTextLook("results heading", 22, kGameTextGold)),
                             FieldStyle("descriptionStyle", GameCentredTextLook("results description", 22, kGameTextWhite)),
                             FieldStyle("statusStyle", GameCentredTextLook("results status", 22, kGameTextGold)),
                             FieldReference("buttonStyleSource", "Start Button Style", "StyleHolder"),
                             FieldReference("objectiveStyleSource", kObjectiveStyleObject, "StyleHolder"),
                             FieldReference("clickSound", kClickAsset, "AudioAsset"),
                             FieldReference("countSound", kResultsCountAsset, "AudioAsset"),
                             FieldReference("stampSound", kResultsStampAsset, "AudioAsset"),
                             FieldReference("objectiveMetSound", kResultsMetAsset, "AudioAsset"),
                             FieldReference("objectiveFailedSound", kResultsFailedAsset, "AudioAsset"),
                             FieldReference("countPlayer", kCountPlayerObject, "AudioPlayer")})
        context.fields.Add(results, row);
    return results;
}
