// The installers of the services the render areas provide to the engine core:
// one slot per service, each answered by its Null until the owning area's
// module installs the real one.
#include "Runtime/GfxDevice/CaptureServices.h"
#include "Runtime/GfxDevice/CursorSource.h"
#include "Runtime/GfxDevice/GUIRepaint.h"
#include "Runtime/GfxDevice/GUITextureDrawing.h"
#include "Runtime/GfxDevice/LightmapServices.h"
#include "Runtime/GfxDevice/MovieTextureServices.h"
#include "Runtime/GfxDevice/RendererServices.h"
#include "Runtime/GfxDevice/SceneRegistryServices.h"
#include "Runtime/GfxDevice/ShaderRuntime.h"
#include "Runtime/GfxDevice/TextureServices.h"
#include "Runtime/Utilities/ServiceSlot.h"

// Defines Set<Name>, Get<Name> and Is<Name>Installed over one slot.
#define OVANA_SERVICE_INSTALLER(Interface, Null, SetName, GetName, IsName)                                          \
    namespace                                                                                                        \
    {                                                                                                                \
    ServiceSlot<Interface, Null> g##Interface;                                                                       \
    }                                                                                                                \
    void SetName(Interface* service) { g##Interface.Set(service); }                                                  \
    Interface& GetName() { return g##Interface.Get(); }                                                              \
    bool IsName() { return g##Interface.IsInstalled(); }

// Each use places its slot in an unnamed namespace, here as gShaderRuntime, so other source files
// can reach it only through the three functions defined with it. Those functions must match the
// declarations in the interface's header: a misspelt name would still compile here, and callers
// would fail at link time. The interface name is pasted into the variable's name, so it must be a
// plain identifier without a namespace prefix, and used once. The expansion opens a namespace, so
// it cannot stand inside a function or class. A new service needs its header included above and
// one more use below.
OVANA_SERVICE_INSTALLER(ShaderRuntime, NullShaderRuntime, SetShaderRuntime, GetShaderRuntime, IsShaderRuntimeInstalled)
OVANA_SERVICE_INSTALLER(TextureServices, NullTextureServices, SetTextureServices, GetTextureServices,
                        IsTextureServicesInstalled)
OVANA_SERVICE_INSTALLER(MovieTextureServices, NullMovieTextureServices, SetMovieTextureServices,
                        GetMovieTextureServices, IsMovieTextureServicesInstalled)
OVANA_SERVICE_INSTALLER(RendererServices, NullRendererServices, SetRendererServices, GetRendererServices,
                        IsRendererServicesInstalled)
OVANA_SERVICE_INSTALLER(SceneRegistryServices, NullSceneRegistryServices, SetSceneRegistryServices,
                        GetSceneRegistryServices, IsSceneRegistryServicesInstalled)
OVANA_SERVICE_INSTALLER(CaptureServices, NullCaptureServices, SetCaptureServices, GetCaptureServices,
                        IsCaptureServicesInstalled)
OVANA_SERVICE_INSTALLER(LightmapServices, NullLightmapServices, SetLightmapServices, GetLightmapServices,
                        IsLightmapServicesInstalled)
OVANA_SERVICE_INSTALLER(GUITextureDrawing, NullGUITextureDrawing, SetGUITextureDrawing, GetGUITextureDrawing,
                        IsGUITextureDrawingInstalled)
OVANA_SERVICE_INSTALLER(CursorSource, NullCursorSource, SetCursorSource, GetCursorSource, IsCursorSourceInstalled)
OVANA_SERVICE_INSTALLER(GUIRepaint, NullGUIRepaint, SetGUIRepaint, GetGUIRepaint, IsGUIRepaintInstalled)
