#pragma once
// The shader run-time tests' shared parts: a recording device that also
// records program and texture-transform calls, an environment that makes the
// shader property globals once, and textures of a chosen dimension.

#include <string>

#include <gtest/gtest.h>

#include "External/prismoda/Library/PropertySheet.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Tests/TestSupport/RecordingGfxDevice.h"

class ShaderRecordingDevice : public RecordingGfxDevice
{
public:
    void SetShaders(GpuProgram* programs[kShaderTypeCount], const GpuProgramParameters* params[kShaderTypeCount],
                    const Prismoda::PropertySheet* props) override;
    void SetTextureTransform(int unit, TextureDimension dim, int texGen, bool identity, const float* matrix) override;
    void DestroySubProgram(Prismoda::SubProgram* subProgram) override;
};

// A device program that runs, or (supported false) one that cannot.
class TestGpuProgram : public GpuProgram
{
public:
    explicit TestGpuProgram(bool supported = true) { m_NotSupported = !supported; }
};

// A sub-program holding a TestGpuProgram.
Prismoda::SubProgram* NewTestSubProgram(bool supported = true);

// A 2D texture that reports another dimension (cube maps are not built here).
class DimensionTexture : public Texture2D
{
public:
    DimensionTexture(MemoryLabel label, ObjectCreationMode mode) : Texture2D(label, mode) {}
    TextureDimension GetDimension() const override { return dimension; }
    TextureDimension dimension = kTexDim2D;
};

// Installs the recording device and the globals; resets them afterwards.
class ShaderRuntimeTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // A width x height texture of the dimension, destroyed at TearDown.
    DimensionTexture& MakeTexture(int width, int height, TextureDimension dimension = kTexDim2D);

    ShaderRecordingDevice device;
    std::vector<Object*> made;
};
