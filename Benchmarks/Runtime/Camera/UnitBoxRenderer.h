#pragma once
// The renderer the camera benchmarks place in their scenes: a unit box
// around its transform, drawing nothing.

#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/Filters/Renderer.h"
#include "Tests/TestSupport/ObjectModelFixture.h"

class BenchUnitBoxRenderer : public Renderer
{
    DECLARE_OBJECT_CLASS(BenchUnitBoxRenderer, kFirstTestClassID + 5, Renderer)
public:
    BenchUnitBoxRenderer(MemoryLabel label, ObjectCreationMode mode) : Renderer(kRendererMesh, label, mode) {}
    ~BenchUnitBoxRenderer() override {}
    void Render(int, const ChannelAssigns&) override {}
    void UpdateLocalAABB() override { m_LocalAABB = AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.5f, 0.5f, 0.5f)); }
};

DECLARE_CLASS_ENTRY(BenchUnitBoxRenderer)
