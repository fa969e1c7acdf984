// Sections: the textures; the styles; the skin.
#include "DataTools/DataBuilder/BuiltinGUISkin.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

#include "DataTools/DataBuilder/DemoDataFolder.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Scripting/ScriptingObjectConversion.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// The length cut from a name is sizeof - 1, since sizeof also counts the closing zero: 10 - 1 = 9
// characters here.
const char kSkinPrefix[] = "GameSkin/";
const char kSkinScriptName[] = "GUISkin";

// ---- The textures ---------------------------------------------------------------------------------
// Every skin texture is 16 x 16 with a 4-pixel frame, drawn stretched in the
// middle and kept at the corners (a nine-slice image).
const int kTextureSize = kSkinTextureSize;
// Every style that has a picture uses this as its border, so the corners keep their size while the
// middle stretches. Of these four pixels only the outermost gets the edge colour.
const int kFrame = 4;

// One picture: a name and two RGBA colours, which DrawSkinNineSlice turns into pixels. The suffix
// is a key matched exactly against the resource table's names and the strings in kStyles, so a
// spelling has to change in all three together, odd ones included.
struct SkinLook
{
    const char* suffix;  // the texture's name after the prefix, without ".png"
    std::uint8_t fill[4];
    std::uint8_t edge[4];
};

// Greys for the normal states, lighter when hovered, darker when pressed, blue when on.
const SkinLook kLooks[] = {
    {"box", {40, 40, 40, 200}, {90, 90, 90, 255}},
    {"button", {70, 70, 70, 255}, {20, 20, 20, 255}},
    {"button hover", {95, 95, 95, 255}, {20, 20, 20, 255}},
    {"button active", {45, 45, 45, 255}, {10, 10, 10, 255}},
    {"button on", {50, 80, 140, 255}, {20, 20, 40, 255}},
    {"button on hover", {70, 100, 160, 255}, {20, 20, 40, 255}},
    {"horizontal scrollbar", {30, 30, 30, 255}, {60, 60, 60, 255}},
    {"horizontal scrollbar thumb", {110, 110, 110, 255}, {40, 40, 40, 255}},
    {"horizontalslider", {30, 30, 30, 255}, {60, 60, 60, 255}},
    {"slider thumb", {140, 140, 140, 255}, {40, 40, 40, 255}},
    {"slidert humb hover", {170, 170, 170, 255}, {40, 40, 40, 255}},
    {"slider thumb active", {110, 110, 110, 255}, {30, 30, 30, 255}},
    {"toggle", {60, 60, 60, 255}, {20, 20, 20, 255}},
    {"toggle hover", {85, 85, 85, 255}, {20, 20, 20, 255}},
    {"toggle active", {40, 40, 40, 255}, {10, 10, 10, 255}},
    {"toggle on", {60, 110, 190, 255}, {20, 20, 40, 255}},
    {"toggle on hover", {80, 130, 210, 255}, {20, 20, 40, 255}},
    {"toggle on active", {50, 90, 160, 255}, {10, 10, 30, 255}},
    {"vertical scrollbar", {30, 30, 30, 255}, {60, 60, 60, 255}},
    {"vertical scrollbar thumb", {110, 110, 110, 255}, {40, 40, 40, 255}},
    {"verticalslider", {30, 30, 30, 255}, {60, 60, 60, 255}},
    {"window", {50, 50, 50, 235}, {100, 100, 100, 255}},
    {"window on", {60, 60, 60, 245}, {130, 130, 130, 255}},
    {"textfield", {25, 25, 25, 255}, {80, 80, 80, 255}},
    {"textfield hover", {35, 35, 35, 255}, {110, 110, 110, 255}},
    {"textfield on", {20, 20, 20, 255}, {140, 160, 200, 255}},
};

// Compares the whole suffix, case included. Null means that the resource table names a texture
// without a look here, which AddSkinTextures reports and leaves out.
const SkinLook* FindLook(const std::string& suffix)
{
    for (const SkinLook& look : kLooks)
        if (suffix == look.suffix)
            return &look;
    return nullptr;
}

// The skin textures of the built-in table, by their names' suffixes.
std::map<std::string, Texture2D*> AddSkinTextures(DemoDataBuild& build, const std::string& fileName,
                                                  const BuiltinResourceManager& table)
{
    // A texture that could not be made gets no entry, and FillStyle then leaves the background of
    // the states that name it alone.
    std::map<std::string, Texture2D*> textures;
    for (const BuiltinResource& resource : table.GetResources())
    {
        const std::string name = resource.name;
        // The class test is needed because the skin asset itself, "GameSkin/GameSkin.guiskin",
        // carries the same prefix. The compare looks at the first nine characters only.
        if (resource.classID != Texture2D::kClassID || name.compare(0, sizeof(kSkinPrefix) - 1, kSkinPrefix) != 0)
            continue;
        // Drops the prefix and a four-character extension: "GameSkin/button hover.png" has 25
        // characters, and 25 - 9 - 4 = 12 leaves "button hover".
        const std::string suffix = name.substr(sizeof(kSkinPrefix) - 1, name.size() - (sizeof(kSkinPrefix) - 1) - 4);
        const SkinLook* look = FindLook(suffix);
        Texture2D* texture = build.Create<Texture2D>();
        // A failure costs one texture: it is reported and the loop goes on with the rest.
        if (look == nullptr || texture == nullptr ||
            !texture->InitTexture(kTextureSize, kTextureSize, kTexFormatRGBA32, 0, 1))
        {
            ErrorString(("The skin texture '" + name + "' could not be made").c_str());
            continue;
        }
        const std::vector<std::uint8_t> pixels = DrawSkinNineSlice(look->fill, look->edge);
        // The copy takes its length from the drawn pixels, 16 * 16 * 4 = 1024 bytes, so the
        // texture must be set up with the same size and format. Both sizes come from
        // kSkinTextureSize.
        std::memcpy(texture->GetRawImageData(), pixels.data(), pixels.size());
        texture->SetName(suffix.c_str());
        build.GetFiles().AddObject(fileName, *texture, resource.resourceID);
        textures[suffix] = texture;
    }
    return textures;
}

// ---- The styles -------------------------------------------------------------------------------------
struct StyleLook
{
    // The name of the field in the managed skin class, looked up by SkinFieldStyle; a name the
    // class lacks makes FillSkinStyles skip the row.
    const char* field;
    // Backgrounds of normal, hover, active, focused, onNormal, onHover, onActive, onFocused; null for none.
    const char* backgrounds[kStyleStateCount];
    int border, padding, margin;
    int alignment;
    bool wordWrap;
    bool stretchWidth;
};

// After the backgrounds come border, padding, margin, alignment, wordWrap and stretchWidth. A
// background list shorter than the state count is filled up with nulls, so a nullptr is written
// only to reach a later state: in "m_Window" three of them put "window on" at index 4, onNormal,
// and in "m_TextField" one puts "textfield on" at index 3, focused.
const StyleLook kStyles[] = {
    {"m_Box", {"box"}, kFrame, 4, 4, 1, false, true},
    {"m_Button",
     {"button", "button hover", "button active", nullptr, "button on", "button on hover", "button active"},
     kFrame, 4, 4, 4, false, true},
    {"m_Toggle",
     {"toggle", "toggle hover", "toggle active", nullptr, "toggle on", "toggle on hover", "toggle on active"},
     kFrame, 4, 4, 3, false, true},
    {"m_Label", {}, 0, 3, 4, 0, true, true},
    {"m_TextField", {"textfield", "textfield hover", nullptr, "textfield on"}, kFrame, 3, 4, 3, false, true},
    {"m_TextArea", {"textfield", "textfield hover", nullptr, "textfield on"}, kFrame, 3, 4, 0, true, true},
    {"m_Window", {"window", nullptr, nullptr, nullptr, "window on"}, kFrame, 6, 0, 1, false, true},
    {"m_HorizontalSlider", {"horizontalslider"}, kFrame, 0, 4, 0, false, true},
    {"m_HorizontalSliderThumb", {"slider thumb", "slidert humb hover", "slider thumb active"}, kFrame, 6, 0, 0,
     false, false},
    {"m_VerticalSlider", {"verticalslider"}, kFrame, 0, 4, 0, false, false},
    {"m_VerticalSliderThumb", {"slider thumb", "slidert humb hover", "slider thumb active"}, kFrame, 6, 0, 0, false,
     false},
    {"m_HorizontalScrollbar", {"horizontal scrollbar"}, kFrame, 0, 1, 0, false, true},
    {"m_HorizontalScrollbarThumb", {"horizontal scrollbar thumb"}, kFrame, 6, 0, 0, false, true},
    {"m_HorizontalScrollbarLeftButton", {}, 0, 0, 0, 0, false, true},
    {"m_HorizontalScrollbarRightButton", {}, 0, 0, 0, 0, false, true},
    {"m_VerticalScrollbar", {"vertical scrollbar"}, kFrame, 0, 1, 0, false, false},
    {"m_VerticalScrollbarThumb", {"vertical scrollbar thumb"}, kFrame, 6, 0, 0, false, false},
    {"m_VerticalScrollbarUpButton", {}, 0, 0, 0, 0, false, true},
    {"m_VerticalScrollbarDownButton", {}, 0, 0, 0, 0, false, true},
    {"m_ScrollView", {}, 0, 0, 0, 0, false, true},
};

void SetOffsets(RectOffset& offset, int value)
{
    offset.left = offset.right = offset.top = offset.bottom = value;
}

// Overwrites the text colours, offsets and layout flags of a style. Backgrounds are only ever set,
// not cleared, so a state without a picture keeps what the style's constructor or an earlier fill
// gave it.
void FillStyle(GUIStyle& style, const StyleLook& look, const std::map<std::string, Texture2D*>& textures)
{
    for (int i = 0; i < kStyleStateCount; ++i)
    {
        // Light text on the dark pictures; the "on" states a little brighter.
        style.states[i].textColor = i >= kStyleOnNormal ? ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f)
                                                        : ColorRGBAf(0.9f, 0.9f, 0.9f, 1.0f);
        if (look.backgrounds[i] == nullptr)
            continue;
        // A missing name is passed over in silence, so a map with only some of the pictures still
        // gives usable colours and offsets.
        auto found = textures.find(look.backgrounds[i]);
        if (found != textures.end())
            style.states[i].background = PPtr<Texture2D>(found->second);
    }
    SetOffsets(style.border, look.border);
    SetOffsets(style.padding, look.padding);
    SetOffsets(style.margin, look.margin);
    style.alignment = look.alignment;
    style.wordWrap = look.wordWrap;
    style.stretchWidth = look.stretchWidth;
}

} // namespace

// Works by reflection on the managed object and returns the native style behind it, so writing
// through the pointer changes the style the skin holds. The pointer belongs to that managed style;
// callers do not free it.
GUIStyle* SkinFieldStyle(MonoObject* skin, const char* fieldName)
{
    MonoClassField* field = mono_class_get_field_from_name(mono_object_get_class(skin), fieldName);
    if (field == nullptr)
        return nullptr;
    MonoObject* style = nullptr;
    // For a field of a reference type Mono writes the object pointer itself into the variable,
    // hence the address of a pointer. It stays null when the field holds nothing.
    mono_field_get_value(skin, field, &style);
    if (style == nullptr)
    {
        // The class comes from the field's declared type. Allocation alone runs no constructor, so
        // mono_object_init below must run before the native pointer is read.
        style = mono_object_new(mono_domain_get(), mono_class_from_mono_type(mono_field_get_type(field)));
        if (style == nullptr)
            return nullptr;
        mono_runtime_object_init(style);
        // Stores the new style in the skin; without this the filled style would not be part of it.
        // A reference is passed as the object, not as its address.
        mono_field_set_value(skin, field, style);
    }
    return static_cast<GUIStyle*>(GetNativePointerField(style));
}

// Returns rows of RGBA bytes, y = 0 first, with the pixel at (x, y) starting at byte (y * 16 + x)
// * 4. Depends on nothing but the two colours, so other skins can draw with their own.
std::vector<std::uint8_t> DrawSkinNineSlice(const std::uint8_t fill[4], const std::uint8_t edge[4])
{
    std::vector<std::uint8_t> pixels(kSkinTextureSize * kSkinTextureSize * 4);
    for (int y = 0; y < kSkinTextureSize; ++y)
    {
        for (int x = 0; x < kSkinTextureSize; ++x)
        {
            const bool onEdge = x == 0 || y == 0 || x == kSkinTextureSize - 1 || y == kSkinTextureSize - 1;
            std::uint8_t* out = &pixels[(y * kSkinTextureSize + x) * 4];
            for (int c = 0; c < 4; ++c)
            {
                int value = onEdge ? edge[c] : fill[c];
                // Shades the colour channels by row and leaves alpha alone. Rows 0 and 15 are
                // edge, so the offset runs from 1 - 8 = -7 to 14 - 8 = 6: a fill of 70 goes from
                // 63 to 76.
                if (!onEdge && c < 3)
                    value = value + (y - kSkinTextureSize / 2);
                // Clamped before narrowing, because a byte would wrap: a fill of 252 in row 14
                // gives 258, which is kept at 255 instead of becoming 2.
                out[c] = std::uint8_t(value < 0 ? 0 : value > 255 ? 255 : value);
            }
        }
    }
    return pixels;
}

// These are also the keys FillSkinStyles expects in its map, so a caller can make one texture for
// each name and pass them on.
std::vector<std::string> SkinTextureNames()
{
    std::vector<std::string> names;
    for (const SkinLook& look : kLooks)
        names.push_back(look.suffix);
    return names;
}

// The skin must be a live script object. Fields that are missing or whose style cannot be made are
// skipped, and the other styles are still filled.
void FillSkinStyles(MonoObject* skin, const std::map<std::string, Texture2D*>& textures)
{
    for (const StyleLook& look : kStyles)
        if (GUIStyle* style = SkinFieldStyle(skin, look.field))
            FillStyle(*style, look, textures);
}

namespace
{
// ---- The skin -----------------------------------------------------------------------------------------
int ResourceID(const BuiltinResourceManager& table, int classID, const char* name)
{
    // Class and name must both match, and the first such row wins. Zero stands for no row, which
    // AddBuiltinGUISkin treats as a failure.
    for (const BuiltinResource& resource : table.GetResources())
        if (resource.classID == classID && std::strcmp(resource.name, name) == 0)
            return resource.resourceID;
    return 0;
}
} // namespace

void AddBuiltinGUISkin(DemoDataBuild& build, const std::string& fileName)
{
    BuiltinResourceManager table;
    // Fills the table; the lookups below and the texture loop read their names and path IDs from
    // it.
    table.RegisterBuiltinResources(nullptr);
    const int skinID = ResourceID(table, MonoBehaviour::kClassID, "GameSkin/GameSkin.guiskin");
    const int scriptID = ResourceID(table, MonoScript::kClassID, kSkinScriptName);
    const std::map<std::string, Texture2D*> textures = AddSkinTextures(build, fileName, table);
    MonoScript* script = build.Create<MonoScript>();
    MonoBehaviour* skin = build.Create<MonoBehaviour>();
    // The textures are already added by now, so this failure leaves them in the file without
    // script or skin.
    if (skinID == 0 || scriptID == 0 || script == nullptr || skin == nullptr)
    {
        ErrorString("The built-in GUI skin could not be made");
        return;
    }
    script->Init(kSkinScriptName, "OvanaEngine", "OvanaEngine.dll");
    script->SetName(kSkinScriptName);
    build.GetFiles().AddObject(fileName, *script, scriptID);
    skin->SetName("GameSkin");
    skin->SetScriptReferenceInternal(PPtr<MonoScript>(script));
    build.GetFiles().AddObject(fileName, *skin, skinID);
    // Script and skin were both added above, so this return and the one below still leave a skin
    // in the file, only without filled styles.
    if (GetMonoManagerPtr() == nullptr)
        return;
    // Bound, the skin's styles are written with it.
    script->FinishLoad(0);
    // Makes the managed object from the script set above, so the reference and FinishLoad have to
    // come first.
    skin->RebuildScriptInstance();
    MonoObject* instance = skin->GetInstance();
    if (instance == nullptr)
    {
        WarningString("The built-in GUI skin is written without its styles");
        return;
    }
    FillSkinStyles(instance, textures);
}
