// The thread sanitizer's settings leave out what the runtime and the graphics
// driver do among themselves, never a race in our code: a race planted in
// native code that the runtime calls on its finaliser thread is reported.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include <mono/metadata/profiler.h>

#include "ScriptComponentFixture.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Tests/TestSupport/ManagedRuntimeFixture.h"
#include "Tests/TestSupport/SanitizerBuild.h"

namespace
{
const char kPlantVariable[] = "OVANA_PLANT_FINALISER_RACE";

// Its first byte is written without synchronisation by the finaliser thread
// and the main thread. The pointer itself is handed over in order, so that
// the byte is the only race.
std::atomic<char*> gUnguarded{nullptr};
// Relaxed: it tells the main thread that a finaliser ran without ordering
// the two threads' writes, which would hide the race.
std::atomic<int> gFinalised{0};

// Called by the runtime's own code on its finaliser thread after each
// finaliser: the caller's frame is the runtime library's, which a
// suppression matching any frame of a report would take for the library's
// own race.
void TouchAfterFinaliser(MonoProfiler*, MonoObject*)
{
    if (char* block = gUnguarded.load(std::memory_order_acquire))
        ++block[0];
    gFinalised.fetch_add(1, std::memory_order_relaxed);
}

class FinaliserRaceTest : public ScriptComponentTest
{
};

// The planted race itself, run only as the child of the test below.
TEST_F(FinaliserRaceTest, PlantedRace)
{
    if (std::getenv(kPlantVariable) == nullptr)
        GTEST_SKIP() << "runs as the child of ARaceInOurCodeOnTheFinaliserThreadIsReported";
    static char block[16] = {};
    gUnguarded.store(block, std::memory_order_release);
    mono_profiler_set_gc_finalized_object_callback(mono_profiler_create(nullptr), &TouchAfterFinaliser);
    MonoMethod* make = mono_class_get_method_from_name(GetTestClass("FinalisableGarbage"), "Make", 1);
    ASSERT_NE(make, nullptr);
    int count = 64;
    void* arguments[] = {&count};
    MonoObject* thrown = nullptr;
    mono_runtime_invoke(make, nullptr, arguments, &thrown);
    ASSERT_EQ(thrown, nullptr);
    for (int attempt = 0; attempt < 200 && gFinalised.load(std::memory_order_relaxed) == 0; ++attempt)
    {
        mono_gc_collect(mono_gc_max_generation());
        // The finalisers run on their own thread after the collection: these
        // writes are concurrent with theirs.
        for (int i = 0; i < 20; ++i)
        {
            ++block[0];
            std::this_thread::sleep_for(std::chrono::microseconds(250));
        }
    }
    EXPECT_GT(gFinalised.load(std::memory_order_relaxed), 0);
}

TEST(FinaliserRace, ARaceInOurCodeOnTheFinaliserThreadIsReported)
{
    if (!kThreadSanitizerBuild)
        GTEST_SKIP() << "needs the thread sanitizer";
    char self[4096] = {};
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof(self) - 1), 0);
    std::ifstream optionsFile(OVANA_THREAD_SANITIZER_OPTIONS);
    std::string options, option;
    while (optionsFile >> option)
        options += option + " ";
    ASSERT_FALSE(options.empty());
    const std::string command = std::string(kPlantVariable) + "=1 TSAN_OPTIONS='exitcode=66 " + options +
                                "suppressions=" + OVANA_THREAD_SANITIZER_SUPPRESSIONS + "' '" + self +
                                "' --gtest_filter=FinaliserRaceTest.PlantedRace 2>&1";
    FILE* child = popen(command.c_str(), "r");
    ASSERT_NE(child, nullptr);
    std::string output;
    char buffer[4096];
    for (size_t read; (read = std::fread(buffer, 1, sizeof(buffer), child)) > 0;)
        output.append(buffer, read);
    const int status = pclose(child);
    EXPECT_NE(output.find("WARNING: ThreadSanitizer: data race"), std::string::npos) << output;
    EXPECT_NE(output.find("TouchAfterFinaliser"), std::string::npos) << output;
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(WEXITSTATUS(status), 66) << output;
}
} // namespace
