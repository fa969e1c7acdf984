/*
 * Gives an input event record sole ownership of its command name, the one field that needs memory
 * of its own. Copying, assigning and renaming go through one duplicating helper, so two records
 * never share a buffer, and the destructor frees the name by setting it to null.
 */
#include "Runtime/IMGUI/NativeGUIEvent.h"

#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"

namespace
{
char* DuplicateName(const char* name)
{
    if (name == nullptr)
        return nullptr;
    // One more than the length, so the terminating zero is copied too.
    const size_t size = std::strlen(name) + 1;
    char* copy = static_cast<char*>(OVANA_MALLOC(kMemDefault, size));
    std::memcpy(copy, name, size);
    return copy;
}
}

NativeGUIEvent::NativeGUIEvent()
    : type(kGUIIgnore), mousePosition(0.0f, 0.0f), delta(0.0f, 0.0f), button(0), modifiers(0), pressure(0.0f),
      clickCount(0), character(0), keyCode(0), commandName(nullptr)
{
}

NativeGUIEvent::NativeGUIEvent(const NativeGUIEvent& other)
    : type(other.type), mousePosition(other.mousePosition), delta(other.delta), button(other.button),
      modifiers(other.modifiers), pressure(other.pressure), clickCount(other.clickCount),
      character(other.character), keyCode(other.keyCode), commandName(DuplicateName(other.commandName))
{
}

NativeGUIEvent& NativeGUIEvent::operator=(const NativeGUIEvent& other)
{
    if (this == &other)
        return *this;
    SetCommandName(other.commandName);
    type = other.type;
    mousePosition = other.mousePosition;
    delta = other.delta;
    button = other.button;
    modifiers = other.modifiers;
    pressure = other.pressure;
    clickCount = other.clickCount;
    character = other.character;
    keyCode = other.keyCode;
    return *this;
}

NativeGUIEvent::~NativeGUIEvent()
{
    SetCommandName(nullptr);
}

void NativeGUIEvent::SetCommandName(const char* name)
{
    // The copy is made before the old name is freed, so name may point into the current
    // commandName.
    char* copy = DuplicateName(name);
    if (commandName != nullptr)
        OVANA_FREE(kMemDefault, commandName);
    commandName = copy;
}
