// Any bytes as a scripted input file: a refusal keeps no step and says why;
// an acceptance holds frames from 1 that never go back, finite positions
// and texts and message names without NUL.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "PlatformDependent/Linux/ScriptedInputFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string contents(reinterpret_cast<const char*>(data), size);
    std::vector<ScriptedInputStep> steps;
    std::string error;
    if (!ParseScriptedInput(contents, steps, error))
    {
        if (!steps.empty() || error.compare(0, 5, "line ") != 0)
            std::abort();
        return 0;
    }
    int previous = 1;
    for (const ScriptedInputStep& step : steps)
    {
        if (step.frame < previous || !std::isfinite(step.x) || !std::isfinite(step.y) ||
            step.text.find('\0') != std::string::npos || step.objectName.find('\0') != std::string::npos ||
            step.methodName.find('\0') != std::string::npos ||
            (step.kind == ScriptedInputKind::SendMessage && (step.objectName.empty() || step.methodName.empty())))
            std::abort();
        previous = step.frame;
    }
    return 0;
}
