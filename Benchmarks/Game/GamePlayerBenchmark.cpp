#include "Benchmarks/Game/GamePlayerBenchmark.h"

#include <algorithm>
#include <ctime>

#include "Runtime/Scripting/ScriptingExceptions.h"

MonoObject* CallGamePlayerHost(const char* hostClass, const char* name, void** arguments, int count)
{
    MonoImage* image = mono_image_loaded("GameProbes");
    MonoClass* host = image != nullptr ? mono_class_from_name(image, "", hostClass) : nullptr;
    MonoMethod* method = host != nullptr ? mono_class_get_method_from_name(host, name, count) : nullptr;
    if (method == nullptr)
        return nullptr;
    MonoObject* thrown = nullptr;
    MonoObject* result = mono_runtime_invoke(method, nullptr, arguments, &thrown);
    if (thrown != nullptr)
    {
        LogScriptingException(thrown, 0, "");
        return nullptr;
    }
    return result;
}

bool StartGamePlayerLevel(DemoPlayerSession& session, benchmark::State& state, const char* dataFolder,
                          const char* hostClass, int mostFrames)
{
    if (!session.Start(state, dataFolder))
        return false;
    for (int frame = 0; frame < mostFrames; ++frame)
    {
        DemoPlayerSession::Frame();
        if (GamePlayerHostAnswer<bool>(CallGamePlayerHost(hostClass, "Ready"), false))
            return true;
    }
    state.SkipWithError("the scene's benchmark host did not wake");
    return false;
}

double GamePlayerWallSeconds()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

double GamePlayerMedian(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
