// Seeds of the fixed-function key fuzzer: the bytes of a few keys a scene uses.
#include <cstdio>
#include <string>

#include "Runtime/GfxDevice/opengles20/FixedFunctionStateGLES20.h"
#include "Fuzz/FuzzSeedFile.h"

// Writes files seed-0 to seed-3 into the folder named by the first argument. It returns 1 when
// that argument is missing or at the first file that can't be written.
int main(int argc, char** argv)
{
    if (argc < 2)
        return 1;
    // keys[0] stays as constructed, so one seed is the plain default key.
    FixedFunctionStateGLES20 keys[4];
    keys[1].texUnitCount = 2;
    keys[1].colorCombiners[0] = keys[1].alphaCombiners[0] = 0x01010100u;
    keys[1].colorCombiners[1] = 0x0100A100u;
    keys[1].alphaCombiners[1] = 0x01050004u;
    keys[1].cubeFlags[1] = 1;
    keys[1].texGenModes[1] = 4;
    keys[2].lightingEnabled = 1;
    keys[2].numLights = 4;
    keys[2].fogMode = 3;
    keys[2].alphaTest = 5;
    keys[3].texUnitCount = 8;
    keys[3].useUniformColor = 1;
    for (int i = 0; i < 4; ++i)
    {
        // The whole key goes out as raw bytes, the form the fuzzer copies back over its own key.
        if (!WriteSeedFile(std::string(argv[1]) + "/seed-" + std::to_string(i), {}, &keys[i], sizeof(keys[i])))
            return 1;
    }
    return 0;
}
