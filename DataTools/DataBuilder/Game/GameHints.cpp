// Sections: the panel; the queue; hint lists; the segment listener; the
// playable level's hints.
#include "DataTools/DataBuilder/Game/GameHints.h"

#include <cstdint>
#include <cstring>

#include "DataTools/DataBuilder/Game/GameGUISkin.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Mono/MonoBehaviour.h"

// The header's extern declaration gives this const external linkage; without it the name would be
// private to this file and the other users of the header would not link.
const char kHintPanelTexture[] = "Game Hint Panel";
const float kSegmentListenerSubscribeSeconds = 0.2f;

// ---- The panel ---------------------------------------------------------------------------------------
namespace
{
const int kHintPanelWidth = 256;
const int kHintPanelHeight = 64;
// The edge's width across and down: about 4 pixels each once stretched over
// the panel's 560 x 88 layout rectangle.
const int kHintPanelEdgeX = 2;
// Stretching 256 texels over 560 pixels makes 2 texels about 4.4 pixels wide, and 64 over 88 makes
// 3 about 4.1 high, so the two counts differ to give an even edge.
const int kHintPanelEdgeY = 3;

// Opaque slate blue inside a golden edge, so the panel stands apart from
// the meadow and the sky behind it.
std::vector<std::uint8_t> HintPanelPixels()
{
    const std::uint8_t edge[4] = {200, 160, 60, 255};
    const std::uint8_t inside[4] = {30, 38, 66, 255};
    // Four bytes a pixel, row after row without padding: 256 x 64 x 4 = 65536 bytes, the layout
    // that the RGBA32 format given to AddDemoTexture expects.
    std::vector<std::uint8_t> pixels(std::size_t(kHintPanelWidth) * kHintPanelHeight * 4);
    for (int y = 0; y < kHintPanelHeight; ++y)
        for (int x = 0; x < kHintPanelWidth; ++x)
        {
            // With these sizes the edge takes columns 0, 1, 254 and 255 and rows 0 to 2 and 61 to
            // 63.
            const bool onEdge = x < kHintPanelEdgeX || y < kHintPanelEdgeY || x >= kHintPanelWidth - kHintPanelEdgeX ||
                                y >= kHintPanelHeight - kHintPanelEdgeY;
            // The pixel's index times four is its byte offset: x = 1, y = 2 starts at (2 * 256 +
            // 1) * 4 = 2052.
            std::memcpy(&pixels[(std::size_t(y) * kHintPanelWidth + x) * 4], onEdge ? edge : inside, 4);
        }
    return pixels;
}

// One text style of the queue: the constant that names both the child object and its style, the
// HintQueue field that refers to it, and the look. A further row needs a field of that name on
// HintQueue.
struct HintStyle
{
    const char* objectConstant;
    const char* queueField;
    int fontSize;
    ColorRGBAf textColor;
};

// At the 950-pixel reference width: the main line larger and white, the second smaller and golden.
const HintStyle kHintStyles[] = {
    {"Objects.HintTextStyle", "textStyle", 26, ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f)},
    {"Objects.HintSubtextStyle", "subtextStyle", 18, ColorRGBAf(1.0f, 0.85f, 0.45f, 1.0f)},
};
} // namespace

// AddHintQueue only refers to this texture by name and does not make it, so a file with a queue
// needs this call or another source of the texture.
void AddHintPanelTexture(GameBuildContext& context, const std::string& file)
{
    if (AddDemoTexture(context.build, file, kHintPanelTexture, kHintPanelWidth, kHintPanelHeight, kTexFormatRGBA32,
                       HintPanelPixels()) == nullptr)
        context.Fail("the hint queue's panel texture could not be made");
}

// ---- The queue --------------------------------------------------------------------------------------
MonoBehaviour* AddHintQueue(GameBuildContext& context, const std::string& file, const std::string& name)
{
    DemoDataBuild& build = context.build;
    GameObject* holder = AddPlacedObject(build, file, name.c_str(), GamePlacement());
    if (holder == nullptr)
    {
        context.Fail("the hint queue " + name + " could not be made");
        return nullptr;
    }
    // Set on the queue's own object; the style children get no tag here.
    holder->SetTag(context.Tag("Tags.HintQueue"));
    MonoBehaviour* queue = AddGameBehaviour(context, file, holder, "HintQueue");
    context.fields.Add(queue, FieldReference("background", kHintPanelTexture, "Texture2D"));
    for (const HintStyle& entry : kHintStyles)
    {
        const std::string styleName = context.Constant(entry.objectConstant);
        GameObject* styleObject = AddPlacedObject(build, file, styleName.c_str(), GamePlacement());
        if (styleObject == nullptr)
            continue;
        // Parented to the queue's object, so the styles move and are deleted along with it.
        MakeGameChild(*holder, *styleObject);
        MonoBehaviour* styleHolder = AddGameBehaviour(context, file, styleObject, "StyleHolder");
        // Centred in its line's rectangle.
        context.fields.Add(styleHolder,
                           FieldStyle("style", GameCentredTextLook(styleName, entry.fontSize, entry.textColor)));
        // The object itself: every level and test scene names its styles alike.
        if (styleHolder != nullptr)
            context.fields.Add(queue, FieldObjectReference(entry.queueField, *styleHolder));
    }
    return queue;
}

// ---- Hint lists -------------------------------------------------------------------------------------
MonoBehaviour* AddHintList(GameBuildContext& context, const std::string& file, const std::string& name,
                           const std::vector<GameHintRow>& rows, bool keysAreConstants)
{
    GameObject* holder = AddPlacedObject(context.build, file, name.c_str(), GamePlacement());
    MonoBehaviour* list = AddGameBehaviour(context, file, holder, "HintList");
    std::vector<std::vector<GameFieldRow>> records;
    for (const GameHintRow& row : rows)
    {
        // Shared by both text keys, so one list cannot mix constant names with literal keys.
        const auto key = [&](const std::string& entry) { return keysAreConstants ? context.Constant(entry) : entry; };
        std::vector<GameFieldRow> record = {FieldString("textKey", key(row.textKey)),
                                            FieldFloat("duration", row.duration)};
        // Tested before the lookup, so an empty entry never reaches Constant. A one-line hint's
        // record then has no subtextKey field and keeps whatever default the script gives it.
        if (!row.subtextKey.empty())
            record.push_back(FieldString("subtextKey", key(row.subtextKey)));
        records.push_back(record);
    }
    context.fields.Add(list, FieldRecordList("hints", records));
    return list;
}

// ---- The segment listener -------------------------------------------------------------------------
MonoBehaviour* AddSegmentListener(GameBuildContext& context, const std::string& file, GameObject& spawner,
                                  bool subscribeFromClip)
{
    MonoBehaviour* link = FindGameScript(&spawner, "PrefabSpawner");
    Animation* animation = FindComponent<Animation>(spawner);
    AnimationClip* clip = animation != nullptr ? animation->GetClip() : nullptr;
    // Added before the checks below, so after a reported failure the object may still hold a
    // listener, which is returned without its giantLink.
    MonoBehaviour* listener = AddGameBehaviour(context, file, &spawner, "SegmentListener");
    if (link == nullptr || clip == nullptr || listener == nullptr)
    {
        context.Fail("the segment listener needs its spawner's PrefabSpawner and start clip");
        return listener;
    }
    context.fields.Add(listener, FieldObjectReference("giantLink", *link));
    // Leaves before the clip is touched: with subscribeFromClip false the clip gets no event, and
    // something else has to send the subscribe message.
    if (!subscribeFromClip)
        return listener;
    AnimationEvent event;
    event.time = kSegmentListenerSubscribeSeconds;
    event.functionName = context.Constant("Messages.Subscribe");
    // The event goes into the clip itself, not into this spawner. Spawners that share a clip share
    // its events, and a second call on the same clip would add a second one.
    clip->AddEvent(event);
    return listener;
}

// ---- The playable level's hints ---------------------------------------------------------------------
void AddLevelHints(GameBuildContext& context, const std::string& file)
{
    // The panel texture is not made here; AddHintPanelTexture has to supply it.
    AddHintQueue(context, file, context.Constant("Objects.HintQueue"));
    AddHintList(context, file, "Level Hints",
                {{"TextKeys.HintSteer", "TextKeys.HintSteerDetail", 2.0f},
                 {"TextKeys.HintTap", "TextKeys.HintTapDetail", 2.0f},
                 {"TextKeys.HintGrab", "", 1.5f}},
                true);
}
