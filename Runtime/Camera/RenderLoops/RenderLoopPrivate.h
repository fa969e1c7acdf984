#pragma once
// The render loop's data: the camera's view for this frame and the opaque
// and transparent lists of queue entries, kept from frame to frame.

#include <cstdint>

#include "Runtime/Camera/Culler.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderLoops/SortDistance.h"
#include "Runtime/Camera/ShadowCulling.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/dynamic_array.h"

class ForwardShaderRenderLoop;
class ForwardVertexRenderLoop;
class Material;
class Object;

// One material slot of one visible renderer. The sort keys are copied in
// so the loops sort without touching renderers.
struct RenderObjectData
{
    Material* material;
    int16_t queue;
    uint16_t subsetIndex;
    uint16_t materialIndex;
    uint16_t lightmapIndex;
    int32_t staticBatchIndex;
    float sortDistance;
    float negatedViewDepth;
    VisibleNode* visibleNode;
    Object* shader;
};
using RenderObjectDataContainer = dynamic_array<RenderObjectData>;

const int kQueueOpaqueLast = 2500;
const int kQueueTransparentFirst = 2501;
const int kQueueRenderablesEnd = 5000;

class RenderLoop
{
public:
    explicit RenderLoop(Camera& camera);
    ~RenderLoop();
    RenderLoop(const RenderLoop&) = delete;
    RenderLoop& operator=(const RenderLoop&) = delete;

    void SetupForCamera();
    // Fills both lists from the visible nodes.
    void BuildQueues(VisibleNodes& nodes);

    Camera* camera;
    Matrix4x4f worldToCameraMatrix;
    Rectf renderRect;
    Vector3f cameraPosition;
    bool useViewDepth = false;
    int32_t queueStart = 0;
    int32_t queueEnd = 0;
    ShadowCullData shadowCullData;
    RenderObjectDataContainer opaque;
    RenderObjectDataContainer transparent;
    ForwardShaderRenderLoop* forwardLoop;
    ImageFilters imageFilters;
    ForwardVertexRenderLoop* vertexLoop;
};
