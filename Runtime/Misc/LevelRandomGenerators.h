#pragma once
// LevelRandomGenerators: the process-wide random generators a single level
// load re-seeds, those of the legacy particle emitters and the skinned cloth,
// four state words each. Their owners provide the states and install this
// from their module; until then the NullLevelRandomGenerators keeps none and
// a load re-seeds nothing. Generator k (1 to 5) gets x0 = k,
// x(i+1) = 1812433253 x(i) + 1 after every single load.
//
// Sections: the interface; the installer.

#include <cstdint>

enum : int
{
    kLevelRandomGeneratorCount = 5,
    kRandomStateWordCount = 4,
};

// ---- The interface -------------------------------------------------------------------------
class LevelRandomGenerators
{
public:
    virtual ~LevelRandomGenerators() = default;
    // The kRandomStateWordCount words of the generator at index 0 to 4
    // (generator index + 1), or null when its owner keeps none.
    virtual std::uint32_t* GetGeneratorState(int index) = 0;
};

class NullLevelRandomGenerators : public LevelRandomGenerators
{
public:
    std::uint32_t* GetGeneratorState(int) override { return nullptr; }
};

// ---- The installer ----------------------------------------------------------------------------
// The caller keeps ownership; null puts the NullLevelRandomGenerators back.
void SetLevelRandomGenerators(LevelRandomGenerators* generators);
LevelRandomGenerators& GetLevelRandomGenerators();
bool IsLevelRandomGeneratorsInstalled();
