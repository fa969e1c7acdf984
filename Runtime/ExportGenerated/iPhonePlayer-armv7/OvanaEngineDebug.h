#pragma once
// The log mode of a script message's level: 0 message (0x4400), 1 warning
// (0x4200), anything else an error (0x4100).
unsigned ScriptLogModeForLevel(int level);
