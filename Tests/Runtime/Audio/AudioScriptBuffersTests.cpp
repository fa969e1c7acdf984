// With a scripting domain the script buffers are managed float arrays,
// pinned: collections that move the young objects around them leave the
// arrays, and what the kit's threads wrote into them, where they were.
#include <gtest/gtest.h>

#include "Runtime/Audio/AudioScriptBuffers.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Tests/TestSupport/ManagedRuntimeFixture.h"

namespace
{
OVANA_USE_MANAGED_RUNTIME();
}

TEST(AudioScriptBuffers, AreManagedFloatArraysThatCollectionsDoNotMove)
{
    ASSERT_NE(mono_domain_get(), nullptr);
    AudioScriptBuffers buffers(4096, 2 * 1024);
    ASSERT_NE(buffers.ClipArray(), nullptr);
    ASSERT_NE(buffers.FilterArray(), nullptr);
    MonoArray* clip = static_cast<MonoArray*>(buffers.ClipArray());
    MonoArray* filter = static_cast<MonoArray*>(buffers.FilterArray());
    EXPECT_EQ(mono_array_length(clip), 4096u);
    EXPECT_EQ(mono_array_length(filter), 2048u);
    EXPECT_EQ(mono_object_get_class(reinterpret_cast<MonoObject*>(clip)),
              mono_array_class_get(mono_get_single_class(), 1));
    EXPECT_EQ(buffers.ClipData(), reinterpret_cast<float*>(mono_array_addr_with_size(clip, sizeof(float), 0)));
    for (size_t i = 0; i < buffers.FilterSize(); ++i)
        buffers.FilterData()[i] = float(i);

    // Young garbage around the arrays, then full collections.
    for (int round = 0; round < 3; ++round)
    {
        for (int i = 0; i < 2000; ++i)
            mono_array_new(mono_domain_get(), mono_get_single_class(), 64);
        mono_gc_collect(mono_gc_max_generation());
    }
    EXPECT_EQ(buffers.ClipData(), reinterpret_cast<float*>(mono_array_addr_with_size(clip, sizeof(float), 0)));
    EXPECT_EQ(buffers.FilterData(), reinterpret_cast<float*>(mono_array_addr_with_size(filter, sizeof(float), 0)));
    for (size_t i = 0; i < buffers.FilterSize(); ++i)
        ASSERT_EQ(buffers.FilterData()[i], float(i)) << i;
}
