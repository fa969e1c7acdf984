/*
 * Gathers the entry functions of this area's classes into one table, offers it through a module
 * record, and runs the object model's start-up steps. The table's functions must have run before
 * InitializeObjectModel, because InitializeAllClasses works from the records they leave.
 */
#include "Runtime/BaseClasses/BaseClassesRegistration.h"

#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/NotificationManager.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/BaseClasses/Tags.h"

const ClassEntryFunction kBaseClassesEntries[] = {
    &RegisterClass_GameObject,    &RegisterClass_Component,         &RegisterClass_EditorExtension,
    &RegisterClass_GameManager,   &RegisterClass_GlobalGameManager, &RegisterClass_LevelGameManager,
    &RegisterClass_NamedObject,   &RegisterClass_TagManager,        &RegisterClass_NotificationManager,
};
// Taken from the array itself, so a new row needs no second edit.
const int kBaseClassesEntryCount = sizeof(kBaseClassesEntries) / sizeof(kBaseClassesEntries[0]);

void InitializeObjectModel()
{
    InitializeAllClasses();
    InitializeMessageIdentifiers();
    InitializeManagerClassIDs();
    RegisterDefaultTagsAndLayerMasks();
}
const EngineModule kBaseClassesModule = {"BaseClasses", kBaseClassesEntries, kBaseClassesEntryCount, nullptr, nullptr};
