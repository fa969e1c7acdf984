/*
 * Draws the game's interface pictures in memory and builds the GUI skin that uses them, storing
 * the assets in one file. AddGameLook drives it: overlay textures and sound icons first, then the
 * skin's textures and font, and last the skin behaviour, whose managed instance is filled directly
 * instead of through queued field rows. That order matters, because the skin's styles and font
 * field take the finished textures and font. A picture that cannot be made in the overlay or icon
 * loops is reported and the work goes on, while a missing font, script or skin object ends it.
 */
#include "DataTools/DataBuilder/Game/GameGUISkin.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

#include "DataTools/DataBuilder/BuiltinGUISkin.h"
#include "DataTools/DataBuilder/ManagedFieldPath.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Scripting/ScriptingObjectConversion.h"
#include "Runtime/Shaders/Material.h"

// ---- Names ----------------------------------------------------------------------------------------
const char kGameSkinName[] = "GameGUISkin";
// Serves both as the font asset's own name, which GameCentredTextLook refers to, and as the family
// name the dynamic font asks for.
const char kGameFontName[] = "DejaVu Sans";
const ColorRGBAf kGameTextWhite(1.0f, 0.95f, 0.85f, 1.0f);
const ColorRGBAf kGameTextGold(1.0f, 0.85f, 0.4f, 1.0f);
const char kOutlineTexture[] = "Interface Outline";
const char kSelectedOutlineTexture[] = "Interface Selected Outline";
const char kGridLineTexture[] = "Interface Grid Line";
const char kPivotHandleTexture[] = "Interface Pivot Handle";
const char kAnchorHandleTexture[] = "Interface Anchor Handle";
const char kSoundOnTexture[] = "Sound On";
const char kSoundOffTexture[] = "Sound Off";

namespace
{
const char kSkinScriptName[] = "GUISkin";
// Put before the built-in texture name in the stored asset, so "button hover" is stored as "Game
// Skin button hover".
const char kSkinTexturePrefix[] = "Game Skin ";
const int kFontSize = 16;

// ---- The skin's textures ----------------------------------------------------------------------------
// Each built-in texture name gets the fill of its family in the game's
// browns, lighter when hovered, darker when pressed, golden when on.
struct SkinFamily
{
    const char* word;  // the first word of the texture's name
    std::uint8_t fill[4];
};
// The first word is compared whole, so "horizontalslider" does not fall under "horizontal" and
// needs its own row. The fourth number is alpha: boxes and windows are slightly see-through.
const SkinFamily kFamilies[] = {
    {"box", {60, 40, 25, 220}},        {"button", {120, 75, 35, 255}},
    {"toggle", {110, 70, 30, 255}},    {"textfield", {40, 28, 18, 255}},
    {"window", {70, 48, 30, 235}},     {"horizontal", {50, 35, 22, 255}},
    {"vertical", {50, 35, 22, 255}},   {"horizontalslider", {50, 35, 22, 255}},
    {"verticalslider", {50, 35, 22, 255}},
};
// Thumbs (the slider thumbs' names are "slider thumb" and "slidert humb").
const std::uint8_t kThumbFill[4] = {150, 105, 55, 255};
const std::uint8_t kEdge[4] = {30, 18, 10, 255};
const std::uint8_t kOnFill[4] = {200, 150, 40, 255};

bool HasWord(const std::string& name, const char* word)
{
    // The added spaces make this a whole-word test, also at both ends of the name: "on" is found
    // in "button on hover" but not in "button".
    return (" " + name + " ").find(std::string(" ") + word + " ") != std::string::npos;
}

std::vector<std::uint8_t> SkinPicture(const std::string& name)
{
    // For a name without a space, find gives npos and substr then returns the whole name.
    const std::string first = name.substr(0, name.find(' '));
    // The fill for a name whose first word is in no family.
    std::uint8_t fill[4] = {90, 60, 35, 255};
    for (const SkinFamily& family : kFamilies)
        if (first == family.word)
            std::memcpy(fill, family.fill, sizeof(fill));
    // Comes after the family, so a slider's thumb replaces the colour of its track.
    if (HasWord(name, "thumb") || HasWord(name, "humb"))
        std::memcpy(fill, kThumbFill, sizeof(fill));
    // Copies three bytes only, which keeps the alpha of the family or thumb.
    if (HasWord(name, "on"))
        std::memcpy(fill, kOnFill, 3);
    // Applied last, so it also shades the golden fill: "button on hover" goes from 200, 150, 40 to
    // 225, 175, 65. Hover wins if a name has both words.
    const int shade = HasWord(name, "hover") ? 25 : HasWord(name, "active") ? -25 : 0;
    for (int c = 0; c < 3; ++c)
    {
        // Worked out as an int and clamped before narrowing. A pressed text field's blue is 18 -
        // 25 = -7, which becomes 0; narrowed directly it would wrap to 249.
        const int value = fill[c] + shade;
        fill[c] = std::uint8_t(value < 0 ? 0 : value > 255 ? 255 : value);
    }
    return DrawSkinNineSlice(fill, kEdge);
}

std::map<std::string, Texture2D*> AddSkinTextures(DemoDataBuild& build, const std::string& file)
{
    std::map<std::string, Texture2D*> textures;
    // The map is keyed by the name without the prefix, and in that form it is handed to
    // FillSkinStyles.
    for (const std::string& name : SkinTextureNames())
        textures[name] = AddDemoTexture(build, file, (kSkinTexturePrefix + name).c_str(), kSkinTextureSize,
                                        kSkinTextureSize, kTexFormatRGBA32, SkinPicture(name));
    return textures;
}

// ---- The overlay's textures -------------------------------------------------------------------------
// size x size, the frame's pixels in one colour, the rest in another.
std::vector<std::uint8_t> Framed(int size, int frame, const std::uint8_t edge[4], const std::uint8_t inside[4])
{
    std::vector<std::uint8_t> pixels(std::size_t(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            // With size 16 and frame 1, the frame is column and row 0 and 15. With frame 0 no
            // pixel passes the test, so the whole picture takes the inside colour, as the grid
            // line does.
            const bool onFrame = x < frame || y < frame || x >= size - frame || y >= size - frame;
            std::memcpy(&pixels[(std::size_t(y) * size + x) * 4], onFrame ? edge : inside, 4);
        }
    return pixels;
}

// Sizes are powers of two: the GUI draws a texture of another size from its
// padded upload, off by the padding.
struct OverlayTexture
{
    const char* name;
    int size;
    int frame;
    std::uint8_t edge[4];
    std::uint8_t inside[4];
};
// The two outlines have a fully transparent inside, so what lies under them stays visible, while
// the handles are solid white with a black rim.
const OverlayTexture kOverlayTextures[] = {
    {kOutlineTexture, 16, 1, {230, 230, 230, 255}, {0, 0, 0, 0}},
    {kSelectedOutlineTexture, 32, 2, {255, 210, 0, 255}, {0, 0, 0, 0}},
    {kGridLineTexture, 2, 0, {0, 0, 0, 0}, {0, 230, 255, 255}},
    {kPivotHandleTexture, 8, 1, {0, 0, 0, 255}, {255, 255, 255, 255}},
    {kAnchorHandleTexture, 8, 1, {0, 0, 0, 255}, {255, 255, 255, 255}},
};

// ---- The mute button's icons ------------------------------------------------------------------------
const int kIconSize = 64;

// The speaker: a box and a cone opening to the right, centred on y = 32.
bool OnSpeaker(int x, int y)
{
    // Distance from the middle line between rows 31 and 32, counted from 1 on both sides so that
    // the shape is symmetric: rows 31 and 32 give 1, rows 24 and 39 give 8.
    const int dy = y < 32 ? 32 - y : y - 31;
    if (x >= 14 && x < 24)
        return dy <= 8;
    // The cone widens by one row on each side per column: rows 24 to 39 at x = 24, rows 13 to 50
    // at x = 35.
    return x >= 24 && x < 36 && dy <= 8 + (x - 24);
}

// Two arcs right of the cone.
bool OnWave(int x, int y)
{
    // Leaves columns 36 and 37 free beside the cone and cuts the rings below down to their
    // right-hand parts.
    if (x < 38)
        return false;
    const float dx = float(x) - 36.0f, dy = float(y) - 31.5f;
    const float r = std::sqrt(dx * dx + dy * dy);
    // Two bands, each 3 wide, around (36, 31.5). The outer one reaches x = 53, well inside the
    // icon's edge.
    return (r >= 8.0f && r < 11.0f) || (r >= 15.0f && r < 18.0f);
}

// A cross right of the cone, three pixels thick.
bool OnCross(int x, int y)
{
    if (x < 40 || x >= 56 || y < 24 || y >= 40)
        return false;
    // a is zero on one diagonal of the 16 x 16 square and b on the other. The corner (55, 24)
    // gives a = 15 and b = 0, so it belongs to the second stroke.
    const int a = (x - 40) - (y - 24), b = (x - 40) + (y - 24) - 15;
    return (a >= -1 && a <= 1) || (b >= -1 && b <= 1);
}

std::vector<std::uint8_t> SoundIcon(bool on)
{
    const std::uint8_t edge[4] = {20, 20, 20, 255};
    // Greenish when the sound is on, reddish when it is off, so the state shows in the background
    // as well as in the symbol.
    const std::uint8_t fill[4] = {std::uint8_t(on ? 60 : 130), std::uint8_t(on ? 140 : 55), std::uint8_t(on ? 80 : 45), 255};
    const std::uint8_t white[4] = {245, 245, 235, 255};
    const std::uint8_t red[4] = {230, 40, 30, 255};
    std::vector<std::uint8_t> pixels(std::size_t(kIconSize) * kIconSize * 4);
    for (int y = 0; y < kIconSize; ++y)
        for (int x = 0; x < kIconSize; ++x)
        {
            const bool onEdge = x < 2 || y < 2 || x >= kIconSize - 2 || y >= kIconSize - 2;
            // The first match wins: the edge lies over everything, then the speaker, then the
            // waves or the cross depending on the state.
            const std::uint8_t* colour = onEdge                         ? edge
                                         : OnSpeaker(x, y)              ? white
                                         : on && OnWave(x, y)           ? white
                                         : !on && OnCross(x, y)         ? red
                                                                        : fill;
            std::memcpy(&pixels[(std::size_t(y) * kIconSize + x) * 4], colour, 4);
        }
    return pixels;
}

// ---- The font ------------------------------------------------------------------------------------------
// DejaVu Sans: ascender 1901 and line height 2384 of 2048 units.
Font* AddGameFont(DemoDataBuild& build, const std::string& file)
{
    Font* font = build.Create<Font>();
    Material* material = build.Create<Material>();
    Texture2D* texture = build.Create<Texture2D>();
    // Tested before any of the three is added to the file, so a failure stores no part of the
    // font.
    if (font == nullptr || material == nullptr || texture == nullptr ||
        !texture->InitTexture(256, 256, kTexFormatAlpha8, 0, 1))
        return nullptr;
    texture->SetName("Game Font Texture");
    material->SetName("Game Font Material");
    font->SetName(kGameFontName);
    // A dynamic font draws its glyphs at run time from the named font, so no characters are put
    // into the texture here.
    font->SetConvertCase(Font::kConvertCaseDynamic);
    font->SetFontSize(kFontSize);
    // The multiplication is done in float, so the fractions survive: 16 pixels give an ascent of
    // about 14.85 and a line spacing of 18.625.
    font->SetAscent(kFontSize * 1901.0f / 2048.0f);
    font->SetLineSpacing(kFontSize * 2384.0f / 2048.0f);
    font->GetFontNamesForEditing().push_back(kGameFontName);
    font->SetMaterial(PPtr<Material>(material));
    font->SetTexture(PPtr<Texture>(texture));
    // The font refers to the material and the texture, so all three go into the same file.
    build.AddObject(file, *material);
    build.AddObject(file, *font);
    build.AddObject(file, *texture);
    return font;
}

// ---- The custom styles -----------------------------------------------------------------------------------
// Drawn by the elements of style kind 7 whose id is the style's name.
struct CustomStyle
{
    // A key for context.Constant, not the style's name itself; the constant's value becomes the
    // name.
    const char* idConstant;
    int fontSize;
    int alignment;
    ColorRGBAf textColor;
};
const CustomStyle kCustomStyles[] = {
    // The title screen's caption: large, centred, golden.
    {"Elements.Title", 40, 4, ColorRGBAf(1.0f, 0.85f, 0.4f, 1.0f)},
};

bool SetCustomStyles(GameBuildContext& context, MonoObject* skin)
{
    MonoClassField* field = FindManagedField(mono_object_get_class(skin), "m_CustomStyles");
    if (field == nullptr)
        return false;
    // The element class is read from the field's declared array type, so the new array fits the
    // field.
    MonoClass* styleClass = mono_class_get_element_class(mono_class_from_mono_type(mono_field_get_type(field)));
    MonoArray* styles = mono_array_new(mono_domain_get(), styleClass, sizeof(kCustomStyles) / sizeof(kCustomStyles[0]));
    int index = 0;
    for (const CustomStyle& custom : kCustomStyles)
    {
        // The wrapper is the managed object that goes into the array. The look is written into the
        // native GUIStyle behind it, hence the test of both.
        MonoObject* wrapper = NewConstructedObject(styleClass);
        GUIStyle* style = wrapper != nullptr ? static_cast<GUIStyle*>(GetNativePointerField(wrapper)) : nullptr;
        if (style == nullptr)
            return false;
        style->name = context.Constant(custom.idConstant);
        style->fontSize = custom.fontSize;
        style->alignment = custom.alignment;
        style->wordWrap = true;
        // Each state gets the same colour, so the text does not change when hovered or pressed.
        for (GUIStyleState& state : style->states)
            state.textColor = custom.textColor;
        // Stores through the runtime's setter, which tells the garbage collector about the new
        // reference; a plain write would not.
        mono_array_setref(styles, index++, wrapper);
    }
    // Assigned only once the array is full, so a failure above leaves the field as it was.
    mono_field_set_value(skin, field, styles);
    return true;
}
} // namespace

// ---- Making them ------------------------------------------------------------------------------------
void AddGameLook(GameBuildContext& context, const std::string& file)
{
    DemoDataBuild& build = context.build;
    for (const OverlayTexture& overlay : kOverlayTextures)
        if (AddDemoTexture(build, file, overlay.name, overlay.size, overlay.size, kTexFormatRGBA32,
                           Framed(overlay.size, overlay.frame, overlay.edge, overlay.inside)) == nullptr)
            context.Fail(std::string("the interface texture '") + overlay.name + "' could not be made");
    for (bool on : {true, false})
        if (AddDemoTexture(build, file, on ? kSoundOnTexture : kSoundOffTexture, kIconSize, kIconSize,
                           kTexFormatRGBA32, SoundIcon(on)) == nullptr)
            context.Fail("the mute button's icons could not be made");
    const std::map<std::string, Texture2D*> textures = AddSkinTextures(build, file);
    Font* font = AddGameFont(build, file);
    // The script asset must already have been made under this name, because it is only looked up
    // here.
    MonoScript* script = static_cast<MonoScript*>(FindDemoObjectNamed(MonoScript::kClassID, kSkinScriptName));
    MonoBehaviour* skin = build.Create<MonoBehaviour>();
    if (font == nullptr || script == nullptr || skin == nullptr)
    {
        context.Fail("the game's GUI skin could not be made (its font, or the built-in GUISkin script asset)");
        return;
    }
    skin->SetName(kGameSkinName);
    // The script has to be set before RebuildScriptInstance, which makes the managed object from
    // it. The instance read below is the one this leaves.
    skin->SetScriptReferenceInternal(PPtr<MonoScript>(script));
    build.AddObject(file, *skin);
    skin->RebuildScriptInstance();
    MonoObject* instance = skin->GetInstance();
    // Finding m_Font doubles as the test that the instance really is of the expected class; a null
    // instance ends in the same failure.
    MonoClassField* fontField = instance != nullptr ? FindManagedField(mono_object_get_class(instance), "m_Font")
                                                    : nullptr;
    if (fontField == nullptr)
    {
        context.Fail("the game's GUI skin is not bound to the GUISkin class");
        return;
    }
    FillSkinStyles(instance, textures);
    // For a field of a reference type the runtime takes the object itself, not the address of a
    // variable holding it, so the font's managed wrapper is passed directly.
    mono_field_set_value(instance, fontField, GetManagedWrapper(font));
    if (!SetCustomStyles(context, instance))
        context.Fail("the game's GUI skin's custom styles could not be made");
}

GameStyleLook GameCentredTextLook(const std::string& name, int fontSize, const ColorRGBAf& color)
{
    // What is not set here keeps its default: no background, no border or padding, no word wrap
    // and no hover look.
    GameStyleLook look;
    look.name = name;
    look.font = kGameFontName;
    look.fontSize = fontSize;
    look.alignment = 4; // middle centre
    look.textColor = color;
    return look;
}
