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
#include "Runtime/Math/Vector4.h"
#include "Runtime/Utilities/dynamic_array.h"

class ForwardShaderRenderLoop;
class ForwardVertexRenderLoop;
class Material;
class Object;

// One material slot of one visible renderer. The sort keys and everything
// the loops read to draw it but the world matrix (in its node) are copied
// in, from the node and the renderer, as the queues are filled: the loops
// visit entries in sorted order, all over memory, and each visit then reads
// this record and the matrix, and touches the renderer only to draw.
enum RenderObjectFlags : uint8_t
{
    kRenderObjectCastsShadows = 1,
    kRenderObjectReceivesShadows = 2,
    kRenderObjectHasCustomProperties = 4,
};

struct RenderObjectData
{
    // The renderer's lightmap tiling and offset, (1, 1, 0, 0) when it is
    // statically batched (its vertices carry their lightmap placement).
    Vector4f lightmapTilingOffset;
    Material* material;
    Object* shader;
    VisibleNode* visibleNode;
    BaseRenderer* renderer;
    int32_t staticBatchIndex;
    float sortDistance;
    float negatedViewDepth;
    // The node's.
    int32_t transformType;
    int16_t queue;
    uint16_t subsetIndex;
    uint16_t materialIndex;
    uint16_t lightmapIndex;
    uint8_t rendererType;
    uint8_t flags;
    // The renderer's layer, which light selection masks by.
    uint32_t layer;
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
