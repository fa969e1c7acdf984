#pragma once
// Projector: projects a material onto the renderers inside a frustum of its
// own. For each camera that sees its layer it draws the renderers inside
// both frusta again with every pass of the material, with three matrices
// that map each vertex into projector space. It is a camera renderable at
// its material's queue (2000 draws at 2501, after the opaque geometry).

#include <cstdint>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullingParameters.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Math/Matrix4x4.h"

class BaseRenderer;
class Material;

class Projector : public Behaviour, public Renderable
{
    DECLARE_OBJECT_CLASS(Projector, kProjectorClassID, Behaviour)
public:
    Projector(MemoryLabel label, ObjectCreationMode mode);
    ~Projector() override;

    DECLARE_OBJECT_SERIALIZE()

    void Reset() override;
    void CheckConsistency() override;
    void AddToManager() override;
    void RemoveFromManager() override;
    void RenderRenderable() override;

    void GetProjectionMatrix(Matrix4x4f& out) const;
    // The queue the projector registers at.
    int GetRenderQueue() const;

    float GetNearClipPlane() const { return m_NearClipPlane; }
    void SetNearClipPlane(float value) { m_NearClipPlane = value; }
    float GetFarClipPlane() const { return m_FarClipPlane; }
    void SetFarClipPlane(float value) { m_FarClipPlane = value; }
    float GetFieldOfView() const { return m_FieldOfView; }
    void SetFieldOfView(float value) { m_FieldOfView = value; }
    float GetAspectRatio() const { return m_AspectRatio; }
    void SetAspectRatio(float value) { m_AspectRatio = value; }
    bool GetOrthographic() const { return m_Orthographic; }
    void SetOrthographic(bool value) { m_Orthographic = value; }
    float GetOrthographicSize() const { return m_OrthographicSize; }
    void SetOrthographicSize(float value) { m_OrthographicSize = value; }
    void SetMaterial(const PPtr<Material>& material) { m_Material = material; }
    uint32_t GetIgnoreLayers() const { return m_IgnoreLayers; }
    void SetIgnoreLayers(uint32_t layers) { m_IgnoreLayers = layers; }

    static void InitializeClass();

private:
    float m_NearClipPlane;
    float m_FarClipPlane;
    float m_FieldOfView;
    float m_AspectRatio;
    bool m_Orthographic;
    float m_OrthographicSize;
    PPtr<Material> m_Material;
    uint32_t m_IgnoreLayers;
};

DECLARE_CLASS_ENTRY(Projector)

template <class TransferFunction>
void Projector::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer("m_NearClipPlane", m_NearClipPlane);
    transfer.Transfer("m_FarClipPlane", m_FarClipPlane);
    transfer.Transfer("m_FieldOfView", m_FieldOfView);
    transfer.Transfer("m_AspectRatio", m_AspectRatio);
    transfer.Transfer("m_Orthographic", m_Orthographic);
    transfer.Align();
    transfer.Transfer("m_OrthographicSize", m_OrthographicSize);
    transfer.Transfer("m_Material", m_Material);
    StoredBitField ignoreLayers{m_IgnoreLayers};
    transfer.Transfer("m_IgnoreLayers", ignoreLayers);
}
