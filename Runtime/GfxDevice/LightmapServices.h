#pragma once
// LightmapServices: what an additive level load asks of the lightmaps (the
// LightmapSettings managers and the renderers' lightmap indices). Provided
// by the filters' module from its install; until then the
// NullLightmapServices answers: no lightmaps exist and no object is a
// renderer.
//
// Sections: the interface; the installer.

class Object;

// ---- The interface -------------------------------------------------------------------------
class LightmapServices
{
public:
    virtual ~LightmapServices() = default;
    virtual int GetLightmapsMode(Object& lightmapSettings) = 0;
    virtual int GetLightmapCount(Object& lightmapSettings) = 0;
    // Appends the loaded lightmaps to the current ones (up to their limit).
    virtual void AppendLightmaps(Object& current, Object& loaded) = 0;
    // False when the object is not a renderer.
    virtual bool GetRendererLightmapIndex(Object& object, int& lightmapIndex) = 0;
    virtual void SetRendererLightmapIndex(Object& object, int lightmapIndex) = 0;
};

class NullLightmapServices : public LightmapServices
{
public:
    int GetLightmapsMode(Object&) override { return 0; }
    int GetLightmapCount(Object&) override { return 0; }
    void AppendLightmaps(Object&, Object&) override {}
    bool GetRendererLightmapIndex(Object&, int&) override { return false; }
    void SetRendererLightmapIndex(Object&, int) override {}
};

// ---- The installer ----------------------------------------------------------------------------
// The caller keeps ownership; null puts the NullLightmapServices back.
void SetLightmapServices(LightmapServices* services);
// The installed services, else the NullLightmapServices.
LightmapServices& GetLightmapServices();
bool IsLightmapServicesInstalled();
