#pragma once
// Copies of the demo with loaded references that name an object of another
// class than the one the reference is used as: a game object's component
// list naming a game object, and a hierarchy naming game objects for
// transforms. Fuzz seeds and the player's start-up tests are written from it.

#include "DataTools/DataBuilder/DemoDataFolder.h"

struct DemoDamagedReferences
{
    const char* name;
    // Set as a DemoDataVariant's changeObjects.
    void (*changeObjects)(DemoDataBuild& build);
};

extern const DemoDamagedReferences kDemoDamagedReferences[];
extern const int kDemoDamagedReferencesCount;
