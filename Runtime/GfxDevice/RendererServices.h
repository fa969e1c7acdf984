#pragma once
// RendererServices: what the engine core asks of the renderers' area: the
// identity transform shared by objects drawn without one of their own.
// Provided by the filters' module from its install; until then the
// NullRendererServices answers: no shared transform is made.
//
// Sections: the interface; the installer.

// ---- The interface -------------------------------------------------------------------------
class RendererServices
{
public:
    virtual ~RendererServices() = default;
    virtual void CreateSharedHiddenTransform() = 0;
    virtual void DestroySharedHiddenTransform() = 0;
};

class NullRendererServices : public RendererServices
{
public:
    void CreateSharedHiddenTransform() override {}
    void DestroySharedHiddenTransform() override {}
};

// ---- The installer ----------------------------------------------------------------------------
// The caller keeps ownership; null puts the NullRendererServices back.
void SetRendererServices(RendererServices* services);
// The installed services, else the NullRendererServices.
RendererServices& GetRendererServices();
bool IsRendererServicesInstalled();
