#pragma once
// The services this area's module installs: the scene registry with its LOD
// answers (SceneRegistryServices.h), the screen capture's cameras and window
// (CaptureServices.h) and the GUI textures the software cursor draws with
// (GUITextureDrawing.h). One object per service, each answering only for its own.

#include "Runtime/GfxDevice/CaptureServices.h"
#include "Runtime/GfxDevice/GUITextureDrawing.h"
#include "Runtime/GfxDevice/SceneRegistryServices.h"

SceneRegistryServices& GetCameraSceneRegistryServices();
CaptureServices& GetCameraCaptureServices();
GUITextureDrawing& GetCameraGUITextureDrawing();
