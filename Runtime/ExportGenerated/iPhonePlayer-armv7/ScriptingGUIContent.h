#pragma once
// The script GUIContent as the GUI's internal calls read it: one shared
// temporary native content, refilled at each call and never kept.

#include <cstdint>

#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Mono/MonoIncludes.h"

// The script class's fields, in declaration order.
struct ScriptingGUIContent
{
    MonoObject header;
    MonoString* text;
    MonoObject* image;
    MonoString* tooltip;
};

// The shared temporary filled from a script content: the texts borrow the
// script strings, the image is its texture's instance ID (0 when none or
// destroyed). A null content reads as an empty one.
GUIContent& MonoGUIContentToTempNative(MonoObject* content);
