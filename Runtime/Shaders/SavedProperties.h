#pragma once
// The values a material keeps in its file ("m_SavedProperties", an
// "OvanaPropertySheet", version 2): textures with their placement, floats and
// colours, each map keyed by an interned property name. The stream holds each
// map in interned-index order, a name as its string; reading interns the
// names and keeps the first of two equal ones.
//
// Sections: entries; the stored forms; the sheet.

#include <map>
#include <string>

#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Serialize/MapStoredArray.h"
#include "Runtime/Serialize/StoredValueTypes.h"
#include "Runtime/Shaders/Properties/FastPropertyName.h"

// ---- Entries ----------------------------------------------------------------------------
struct TextureClassTag
{
    enum : int { kClassID = kTextureClassID };
    static constexpr const char* kClassName = "Texture";
};

// A texture entry: placement (the pivot and angle are run-time only, written
// by animation) and the texture.
struct OvanaTexEnv
{
    Vector2f scale = Vector2f(1.0f, 1.0f);
    Vector2f offset = Vector2f(0.0f, 0.0f);
    float pivot[2] = {0.0f, 0.0f};
    float rotation = 0.0f;
    ForeignClassPPtr<TextureClassTag> texture;
};

// ---- The stored forms ------------------------------------------------------------------
// "FastPropertyName" { "name" string }.
struct StoredPropertyName
{
    std::string name;
    static const char* GetTypeString() { return "FastPropertyName"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer("name", name);
    }
};

// "OvanaTexEnv": the texture, scale and offset.
struct StoredTexEnv
{
    ForeignClassPPtr<TextureClassTag> texture;
    Vector2f scale = Vector2f(1.0f, 1.0f);
    Vector2f offset = Vector2f(0.0f, 0.0f);
    static const char* GetTypeString() { return "OvanaTexEnv"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer("m_Texture", texture);
        StoredVector2f storedScale{scale};
        transfer.Transfer("m_Scale", storedScale);
        StoredVector2f storedOffset{offset};
        transfer.Transfer("m_Offset", storedOffset);
    }
};

// "ColorRGBA" as a value of its own (a map entry).
struct StoredColor
{
    ColorRGBAf color;
    static const char* GetTypeString() { return "ColorRGBA"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        StoredColorRGBAf stored{color};
        stored.Transfer(transfer);
    }
};

// ---- The sheet ---------------------------------------------------------------------------------
class OvanaPropertySheet
{
public:
    using TexEnvs = std::map<FastPropertyName, OvanaTexEnv>;
    using Floats = std::map<FastPropertyName, float>;
    using Colors = std::map<FastPropertyName, ColorRGBAf>;

    static const char* GetTypeString() { return "OvanaPropertySheet"; }

    void Clear()
    {
        texEnvs.clear();
        floats.clear();
        colors.clear();
    }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    TexEnvs texEnvs;
    Floats floats;
    Colors colors;

private:
    template <class TransferFunction, class Value, class Stored, class ToStored, class FromStored>
    static void TransferMap(TransferFunction& transfer, const char* name, std::map<FastPropertyName, Value>& map,
                            ToStored toStored, FromStored fromStored);
};

template <class TransferFunction, class Value, class Stored, class ToStored, class FromStored>
void OvanaPropertySheet::TransferMap(TransferFunction& transfer, const char* name,
                                     std::map<FastPropertyName, Value>& map, ToStored toStored, FromStored fromStored)
{
    MapStoredArray<StoredPropertyName, Stored> pairs;
    if (!transfer.IsReading())
        for (const auto& entry : map)
            pairs.push_back(std::make_pair(StoredPropertyName{entry.first.GetName()}, toStored(entry.second)));
    transfer.Transfer(name, pairs);
    if (transfer.IsReading())
    {
        map.clear();
        for (const auto& entry : pairs)
            map.insert(std::make_pair(FastPropertyName(entry.first.name.c_str()), fromStored(entry.second)));
    }
}

template <class TransferFunction>
void OvanaPropertySheet::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    TransferMap<TransferFunction, OvanaTexEnv, StoredTexEnv>(
        transfer, "m_TexEnvs", texEnvs,
        [](const OvanaTexEnv& value) {
            StoredTexEnv stored;
            stored.texture = value.texture;
            stored.scale = value.scale;
            stored.offset = value.offset;
            return stored;
        },
        [](const StoredTexEnv& stored) {
            OvanaTexEnv value;
            value.texture = stored.texture;
            value.scale = stored.scale;
            value.offset = stored.offset;
            return value;
        });
    TransferMap<TransferFunction, float, float>(
        transfer, "m_Floats", floats, [](float value) { return value; }, [](float stored) { return stored; });
    TransferMap<TransferFunction, ColorRGBAf, StoredColor>(
        transfer, "m_Colors", colors, [](const ColorRGBAf& value) { return StoredColor{value}; },
        [](const StoredColor& stored) { return stored.color; });
}
