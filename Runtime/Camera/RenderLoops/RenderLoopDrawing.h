#pragma once
// What both render loops use while they draw: renderer values put into the
// shared material for one draw only, and the camera renderables drawn at
// their queue positions.

#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Shaders/Material.h"
#include "External/prismoda/Library/Runtime/IntShader.h"
#include "Runtime/Filters/BaseRenderer.h"
#include "Runtime/Utilities/dynamic_array.h"

// A renderer's own values go into the shared material only for its draw: the
// values they replace are kept and put back once the draw is flushed.
class DrawOnlyPropertyTarget : public CustomPropertyTarget
{
public:
    DrawOnlyPropertyTarget() = default;
    explicit DrawOnlyPropertyTarget(Material& material) { Bind(material); }
    // One target can serve a whole run; each draw binds its material, which
    // forgets what an earlier draw left unrestored, as a fresh target would.
    void Bind(Material& material)
    {
        m_Material = &material;
        m_Count = 0;
    }
    void SetColor(int nameIndex, const float rgba[4]) override
    {
        const FastPropertyName name = NameOf(nameIndex);
        Remember(nameIndex, true, m_Material->GetColor(name));
        m_Material->SetColor(name, ColorRGBAf(rgba[0], rgba[1], rgba[2], rgba[3]));
    }
    void SetFloat(int nameIndex, float value) override
    {
        const FastPropertyName name = NameOf(nameIndex);
        const float previous = m_Material->GetFloat(name);
        Remember(nameIndex, false, ColorRGBAf(previous, 0.0f, 0.0f, 0.0f));
        m_Material->SetFloat(name, value);
    }
    // Materials hold no matrix values.
    void SetMatrix(int, const float[16]) override {}

    void Restore()
    {
        for (int i = m_Count - 1; i >= 0; --i)
        {
            const Saved& saved = m_Saved[i];
            if (saved.isColor)
                m_Material->SetColor(NameOf(saved.nameIndex), saved.value);
            else
                m_Material->SetFloat(NameOf(saved.nameIndex), saved.value.r);
        }
        m_Count = 0;
    }

private:
    struct Saved
    {
        int nameIndex;
        bool isColor;
        ColorRGBAf value;
    };
    static FastPropertyName NameOf(int index)
    {
        FastPropertyName name;
        name.index = index;
        return name;
    }
    void Remember(int nameIndex, bool isColor, const ColorRGBAf& value)
    {
        for (int i = 0; i < m_Count; ++i)
            if (m_Saved[i].nameIndex == nameIndex)
                return;
        if (m_Count < kMaxSaved)
            m_Saved[m_Count++] = Saved{nameIndex, isColor, value};
    }

    static const int kMaxSaved = 64;
    Material* m_Material = nullptr;
    Saved m_Saved[kMaxSaved];
    int m_Count = 0;
};


struct RenderableCursor
{
    const RenderManager::Renderables* renderables = nullptr;
    RenderManager::Renderables::const_iterator next;

    explicit RenderableCursor(const RenderManager* manager)
    {
        if (manager == nullptr)
            return;
        renderables = &manager->GetRenderables();
        next = renderables->begin();
    }
    // Draws those not drawn yet whose key is at most last (or below, when
    // inclusive is false), skipping keys below start.
    void DrawUpTo(int32_t start, int32_t last, bool inclusive)
    {
        if (renderables == nullptr)
            return;
        while (next != renderables->end() && (inclusive ? next->first <= last : next->first < last))
        {
            Renderable* renderable = next->second;
            const int32_t key = next->first;
            ++next;
            if (key >= start && renderable != nullptr)
                renderable->RenderRenderable();
        }
    }
};


// Applies the renderer's values for the properties the sub-shader refers to;
// true when the renderer has values of its own. names is working storage.
inline bool ApplyCustomPropertiesForDraw(dynamic_array<int>& names, BaseRenderer& renderer,
                                         const Prismoda::SubShader& subShader, DrawOnlyPropertyTarget& target)
{
    if (renderer.GetCustomProperties() == nullptr)
        return false;
    names.clear();
    for (const FastPropertyName& name : subShader.referencedProperties)
        names.push_back(name.index);
    return renderer.ApplyCustomProperties(target, names.data(), int(names.size()));
}
