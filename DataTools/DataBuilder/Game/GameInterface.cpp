#include "DataTools/DataBuilder/Game/GameInterface.h"

#include "DataTools/DataBuilder/Game/GameGUISkin.h"
#include "DataTools/DataBuilder/ManagedFieldPath.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Scripting/ScriptingExceptions.h"

const int kInterfaceLayoutWidth = 960;
const int kInterfaceLayoutHeight = 640;

// ---- The manager ---------------------------------------------------------------------------------
namespace
{
GameStyleLook OverlayStyle(const char* name, const char* texture, int border)
{
    GameStyleLook look;
    look.name = name;
    look.background = texture;
    for (int& side : look.border)
        side = border;
    return look;
}
} // namespace

MonoBehaviour* AddInterfaceManager(GameBuildContext& context, const std::string& file, GameObject* root)
{
    if (root != nullptr)
        root->SetTag(context.Tag("Tags.InterfaceManager"));
    MonoBehaviour* manager = AddGameBehaviour(context, file, root, "InterfaceManager");
    // The selected outline's 8-pixel borders are the drag handles' width.
    for (GameFieldRow row : {FieldStyle("selectedOutlineStyle", OverlayStyle("selected outline", kSelectedOutlineTexture, 8)),
                             FieldStyle("outlineStyle", OverlayStyle("outline", kOutlineTexture, 4)),
                             FieldStyle("gridLineStyle", OverlayStyle("grid line", kGridLineTexture, 0)),
                             FieldReference("pivotHandleTexture", kPivotHandleTexture, "Texture2D"),
                             FieldReference("anchorHandleTexture", kAnchorHandleTexture, "Texture2D"),
                             FieldReference("skin", kGameSkinName, "GUISkin"),
                             FieldVector("pivotHandleColor", {1.0f, 0.2f, 0.2f, 1.0f}),
                             FieldVector("anchorHandleColor", {0.2f, 1.0f, 0.2f, 1.0f})})
        context.fields.Add(manager, row);
    return manager;
}

// ---- Elements --------------------------------------------------------------------------------------
namespace
{
// InterfaceElement.ObjectName.
std::string ElementObjectName(GameBuildContext& context, const std::string& id)
{
    if (id == context.Constant("Elements.Default"))
        return context.Constant("Objects.DefaultElement");
    return context.Constant("Objects.ElementPrefix") + id + context.Constant("Objects.ElementSuffix");
}

// The element's grid made consistent, its cell styles built, by the game's own code.
void ValidateGrid(GameBuildContext& context, MonoBehaviour& element, const std::string& id)
{
    MonoObject* instance = element.GetInstance();
    MonoClassField* gridField = instance != nullptr ? FindManagedField(mono_object_get_class(instance), "grid")
                                                    : nullptr;
    MonoObject* grid = gridField != nullptr ? FieldObjectMadeIfNull(instance, gridField) : nullptr;
    MonoMethod* validate = grid != nullptr ? mono_class_get_method_from_name(mono_object_get_class(grid), "Validate", 0)
                                           : nullptr;
    if (validate == nullptr)
    {
        context.Fail("the interface element '" + id + "' has no layout grid to validate");
        return;
    }
    MonoObject* exception = nullptr;
    mono_runtime_invoke(validate, grid, nullptr, &exception);
    if (exception != nullptr)
    {
        LogScriptingException(exception, 0, "");
        context.Fail("the layout grid of the interface element '" + id + "' could not be validated");
    }
}
} // namespace

MonoBehaviour* AddInterfaceElement(GameBuildContext& context, const std::string& file, GameObject* parent,
                                   const std::string& id, const Rectf& rect)
{
    GameObject* holder = AddPlacedObject(context.build, file, ElementObjectName(context, id).c_str(), GamePlacement());
    if (holder == nullptr)
        return nullptr;
    holder->SetTag(context.Tag("Tags.InterfaceElement"));
    if (parent != nullptr)
        MakeGameChild(*parent, *holder);
    MonoBehaviour* element = AddGameBehaviour(context, file, holder, "InterfaceElement");
    if (element == nullptr)
        return nullptr;
    for (GameFieldRow row : {FieldString("id", id), FieldVector("rect", {rect.x, rect.y, rect.width, rect.height}),
                             FieldInt("lastScreenWidth", kInterfaceLayoutWidth),
                             FieldInt("lastScreenHeight", kInterfaceLayoutHeight)})
        context.fields.Add(element, row);
    context.afterFields.push_back([element, id](GameBuildContext& c) { ValidateGrid(c, *element, id); });
    return element;
}

GameObject* FindInterfaceElementObject(GameBuildContext& context, const std::string& id)
{
    return static_cast<GameObject*>(FindDemoObjectNamed(GameObject::kClassID, ElementObjectName(context, id).c_str()));
}

// ---- The game's elements ------------------------------------------------------------------------------
namespace
{
struct GameElement
{
    const char* idConstant;
    Rectf rect;
    // The pivot and the scale mode; mode 1 keeps the size.
    float pivotX, pivotY;
    int scaleMode;
    int styleKind;
};

const GameElement kGameElements[] = {
    // The mute button in the top-right corner, where it stays at its size:
    // the rectangle it is drawn in and the larger one a press hits.
    {"Elements.MuteButton", Rectf(888.0f, 16.0f, 56.0f, 56.0f), 1.0f, 0.0f, 1, 0},
    {"Elements.MuteButtonHitArea", Rectf(872.0f, 0.0f, 88.0f, 88.0f), 1.0f, 0.0f, 1, 0},
    // The title's caption across the upper middle, in the skin's style of its id.
    {"Elements.Title", Rectf(180.0f, 120.0f, 600.0f, 100.0f), 0.5f, 0.5f, 0, 7},
    // The size every world label takes, wherever it floats; scaled with the screen.
    {"Elements.WorldLabelSize", Rectf(330.0f, 290.0f, 300.0f, 60.0f), 0.5f, 0.5f, 0, 0},
    // The HUD: the progress bar up the left edge (its fill and track inside
    // the frame, the marker as wide as the frame), the rage meter down the
    // right edge below the mute button, the score at the top middle.
    {"Elements.ProgressFrame", Rectf(24.0f, 160.0f, 32.0f, 320.0f), 0.0f, 0.5f, 0, 0},
    {"Elements.ProgressFill", Rectf(30.0f, 166.0f, 20.0f, 308.0f), 0.0f, 0.5f, 0, 0},
    {"Elements.ProgressTrack", Rectf(30.0f, 166.0f, 20.0f, 308.0f), 0.0f, 0.5f, 0, 0},
    {"Elements.ProgressMarker", Rectf(20.0f, 308.0f, 40.0f, 24.0f), 0.0f, 0.5f, 0, 0},
    {"Elements.RageFill", Rectf(904.0f, 190.0f, 32.0f, 240.0f), 1.0f, 0.5f, 0, 0},
    {"Elements.RageBar", Rectf(896.0f, 180.0f, 48.0f, 260.0f), 1.0f, 0.5f, 0, 0},
    {"Elements.ScoreCaption", Rectf(380.0f, 8.0f, 200.0f, 30.0f), 0.5f, 0.0f, 0, 0},
    {"Elements.ScoreValue", Rectf(380.0f, 38.0f, 200.0f, 44.0f), 0.5f, 0.0f, 0, 0},
    // The hint queue's panel across the bottom middle, its main line in the
    // panel's upper part and its second line below; scaled with the screen
    // about their bottom centre.
    {"Elements.HintBackground", Rectf(200.0f, 544.0f, 560.0f, 88.0f), 0.5f, 1.0f, 0, 0},
    {"Elements.HintText", Rectf(220.0f, 550.0f, 520.0f, 44.0f), 0.5f, 1.0f, 0, 0},
    {"Elements.HintSubtext", Rectf(220.0f, 592.0f, 520.0f, 32.0f), 0.5f, 1.0f, 0, 0},
    // The square the overlay camera's emblem covers in the top-left corner, at its size.
    {"Elements.Emblem", Rectf(24.0f, 24.0f, 96.0f, 96.0f), 0.0f, 0.0f, 1, 0},
};

void AddGameElements(GameBuildContext& context, const std::string& file, GameObject* root)
{
    for (const GameElement& entry : kGameElements)
    {
        MonoBehaviour* element = AddInterfaceElement(context, file, root, context.Constant(entry.idConstant), entry.rect);
        for (GameFieldRow row : {FieldVector("layout.pivot.point", {entry.pivotX, entry.pivotY}),
                                 FieldInt("layout.scaling.mode", entry.scaleMode), FieldInt("styleKind", entry.styleKind)})
            context.fields.Add(element, row);
    }
}
} // namespace

void AddGameInterface(GameBuildContext& context, const std::string& file, GameObject* root)
{
    AddInterfaceManager(context, file, root);
    // The mute button draws and is hit in its two elements' rectangles.
    GameObject* mute = AddPlacedObject(context.build, file, "Mute Button", GamePlacement());
    if (mute != nullptr && root != nullptr)
        MakeGameChild(*root, *mute);
    MonoBehaviour* button = AddGameBehaviour(context, file, mute, "MuteButton");
    context.fields.Add(button, FieldReference("soundOnTexture", kSoundOnTexture, "Texture2D"));
    context.fields.Add(button, FieldReference("soundOffTexture", kSoundOffTexture, "Texture2D"));
    AddGameElements(context, file, root);
}

void AddGameLayout(GameBuildContext& context, const std::string& file, GameObject* root)
{
    AddInterfaceManager(context, file, root);
    AddGameElements(context, file, root);
}
