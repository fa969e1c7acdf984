/*
 * Checks how render state descriptors are interned: equal descriptors give one record, found again
 * by value, and the record's address is the handle a pass keeps. So records must not move, and the
 * descriptors' padding must be zero where their bytes are compared. The tests go through a
 * NullGfxDevice, and once through RenderStateInternTable itself to watch the translation step that
 * runs when a record is made.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/GfxDevice/RenderStateInterning.h"

namespace
{
template <class T>
bool AllBytesZeroExcept(const T& value, std::initializer_list<size_t> usedBytes)
{
    // Looks at the raw bytes, padding included; usedBytes lists the offsets that may hold a value.
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&value);
    for (size_t i = 0; i < sizeof(T); ++i)
    {
        bool used = false;
        for (size_t u : usedBytes)
            used = used || u == i;
        if (!used && bytes[i] != 0)
            return false;
    }
    return true;
}
} // namespace

TEST(RenderStates, EqualDescriptorsShareOneHandleThatPointsAtACopy)
{
    NullGfxDevice device;
    GfxBlendState blend;
    blend.srcBlend = kBlendSrcAlpha;
    blend.dstBlend = kBlendOneMinusSrcAlpha;
    DeviceBlendState* first = device.CreateBlendState(blend);
    // A second object with the same contents: the match goes by value, not by address.
    GfxBlendState same = blend;
    EXPECT_EQ(device.CreateBlendState(same), first);
    EXPECT_EQ(std::memcmp(&first->sourceState, &blend, sizeof(blend)), 0);
    EXPECT_EQ(device.GetBlendStateCount(), 1u);

    GfxDepthState depth;
    GfxStencilState stencil;
    GfxRasterState raster;
    EXPECT_EQ(device.CreateDepthState(depth), device.CreateDepthState(GfxDepthState()));
    EXPECT_EQ(device.CreateStencilState(stencil), device.CreateStencilState(GfxStencilState()));
    EXPECT_EQ(device.CreateRasterState(raster), device.CreateRasterState(GfxRasterState()));
}

TEST(RenderStates, AFieldTheDeviceIgnoresStillMakesAnotherRecord)
{
    NullGfxDevice device;
    GfxBlendState add;
    GfxBlendState subtract;
    subtract.blendOp = kBlendOpSub;
    DeviceBlendState* a = device.CreateBlendState(add);
    DeviceBlendState* b = device.CreateBlendState(subtract);
    // The two differ in blendOp alone, which is enough for separate records although this device
    // blends nothing.
    EXPECT_NE(a, b);
    EXPECT_EQ(device.GetBlendStateCount(), 2u);
}

TEST(RenderStates, HandlesStayValidWhileMoreRecordsAreAdded)
{
    NullGfxDevice device;
    GfxRasterState first;
    // -1 is outside the biases 0 to 999 used below, so each of those adds a new record and the
    // table has to grow past this one.
    first.depthBias = -1;
    DeviceRasterState* handle = device.CreateRasterState(first);
    for (int bias = 0; bias < 1000; ++bias)
    {
        GfxRasterState other;
        other.depthBias = bias;
        device.CreateRasterState(other);
    }
    EXPECT_EQ(device.CreateRasterState(first), handle);
    EXPECT_EQ(handle->sourceState.depthBias, -1);
}

TEST(RenderStates, UnusedBytesOfTheDescriptorsAreZero)
{
    GfxDepthState depth;
    depth.depthWrite = 1;
    depth.depthFunc = kFuncAlways;
    // Only the bytes at offsets 0 and 4 may be set, so the constructor has to clear the padding
    // between the fields.
    EXPECT_TRUE(AllBytesZeroExcept(depth, {0, 4}));

    GfxStencilState stencil;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&stencil);
    EXPECT_EQ(bytes[0], 0); // disabled
    EXPECT_EQ(bytes[1], 255);
    EXPECT_EQ(bytes[2], 255);
    EXPECT_EQ(bytes[3], 0);
    EXPECT_EQ(stencil.stencilFuncFront, kFuncAlways);
    EXPECT_EQ(stencil.stencilFuncBack, kFuncAlways);
    EXPECT_EQ(stencil.stencilPassOpBack, kStencilOpKeep);
}

TEST(RenderStates, TheTranslationRunsOnceWhenARecordIsMade)
{
    struct TranslatedDepth : DeviceDepthState
    {
        int glFunc = 0;
    };
    RenderStateInternTable<GfxDepthState, TranslatedDepth> table;
    int translations = 0;
    auto translate = [&](TranslatedDepth& record) {
        ++translations;
        // Reads sourceState, so Intern has to copy the descriptor into the record before it calls
        // this.
        record.glFunc = 0x200 + record.sourceState.depthFunc;
    };
    GfxDepthState depth;
    TranslatedDepth* record = table.Intern(depth, translate);
    EXPECT_EQ(table.Intern(depth, translate), record);
    EXPECT_EQ(translations, 1);
    EXPECT_EQ(record->glFunc, 0x200 + kFuncLEqual);
    // The handle a pass keeps is the start of the record.
    EXPECT_EQ(static_cast<DeviceDepthState*>(record), reinterpret_cast<DeviceDepthState*>(record));
}

TEST(RenderStates, NullDeviceRemembersTheLastHandles)
{
    NullGfxDevice device;
    DeviceBlendState* blend = device.CreateBlendState(GfxBlendState());
    device.SetBlendState(blend, 0.5f);
    EXPECT_EQ(device.GetCurrentBlendState(), blend);
    EXPECT_EQ(device.GetCurrentAlphaRef(), 0.5f);
    device.SetRasterState(nullptr);
    EXPECT_EQ(device.GetCurrentRasterState(), nullptr);
    device.InvalidateState();
    EXPECT_EQ(device.GetCurrentBlendState(), nullptr);
}
