/*
 * Binds a script call that writes a GUI style's fixed width and height, doing nothing when the
 * style is null.
 */
#include "FixedStyles.h"

#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Mono/MonoIncludes.h"

namespace
{
void SetFixedSize(GUIStyle* style, float width, float height)
{
    if (style == nullptr)
        return;
    style->fixedWidth = width;
    style->fixedHeight = height;
}
}

void RegisterFixedStylesCall()
{
    mono_add_internal_call("OvanaTests.FixedStyles::SetFixedSize", reinterpret_cast<const void*>(&SetFixedSize));
}
