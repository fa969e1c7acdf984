#pragma once
// The manager slots filled from the managers a load brought in, and the
// default manager of a slot whose class the data does not hold. Below the
// player's start-up, so that level loads refill the slots without linking it.

class GameManager;
class LoadedObjectQueue;

// A manager with default values, named after its class; null for a class
// that cannot be made.
GameManager* CreateDefaultManager(int classID);

// Awakes the queue's managers, then gives every slot the loaded manager of
// its exact class (of several, the one the slot held stays), else a default one.
void AwakeAndAssignGameManagers(LoadedObjectQueue& queue);
