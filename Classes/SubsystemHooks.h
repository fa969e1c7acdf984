#pragma once
// Connects the subsystems that sit above the player (so the player cannot
// call them) to the player's hooks: today the preload manager, which loads
// the first level, is updated in the loop's step 7, and is stopped and
// deleted at quit; and the graphics subsystem's screen manager. Installed
// by the app shell before start-up; tests that start the whole engine
// install them too.

void InstallSubsystemHooks();
