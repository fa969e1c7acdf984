#pragma once
// Every native class built into the player, area by area: the list the
// engine's start-up hands to RegisterAllClasses.

#include "Runtime/BaseClasses/ClassRegistry.h"

const ClassEntryFunction* GetPlayerClassEntries();
int GetPlayerClassEntryCount();
