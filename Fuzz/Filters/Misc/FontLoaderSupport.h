#pragma once
// What the font loader fuzzer and its seed maker share: the object model with
// the texture, material and font classes, started once with the DejaVu fonts
// as the system fonts and the fonts module's glyph source, and a dynamic
// font's alpha texture.

#include "Runtime/BaseClasses/BaseClassesRegistration.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Filters/FiltersRegistration.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/FontRegistration.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Utilities/ApplicationPaths.h"

inline void StartFontObjectModel()
{
    PlatformFolders folders = GetPlatformFolders();
    folders.fonts = "/usr/share/fonts/truetype/dejavu";
    SetPlatformFolders(folders);
    RegisterAllClasses(kFiltersEntries, kFiltersEntryCount);
    RegisterAllClasses(kFontEntries, kFontEntryCount);
    InitializeObjectModel();
    CallClassInitializeFunctions();
    BuildMessageHandlerTable();
    // The FreeType glyph source, as the player's fonts module installs it.
    kFontModule.install();
}

inline Object& NewObject(int classID)
{
    Object* object = CreateObjectFromClassID(classID, 0, kMemBaseObject, kCreateAndRegister);
    object->Reset();
    return *object;
}
