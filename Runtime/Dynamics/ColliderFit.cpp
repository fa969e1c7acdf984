#include "Runtime/Dynamics/ColliderFit.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Renderer.h"

bool CalculateColliderFitBounds(GameObject& gameObject, AABB& bounds)
{
    Renderer* renderer = static_cast<Renderer*>(FindComponentOfClass(gameObject, kRendererClassID));
    if (renderer != nullptr && gameObject.IsActive() && renderer->GetEnabled())
    {
        // The renderer sits on the same transform, so its local bounds are
        // already in the game object's local space.
        if (renderer->IsBoundsDirty())
            renderer->UpdateLocalAABB();
        bounds = renderer->GetLocalAABB();
        return true;
    }
    if (MeshFilter* filter = FindComponent<MeshFilter>(gameObject))
        if (Mesh* mesh = filter->GetSharedMeshPPtr())
        {
            bounds = mesh->GetLocalAABB();
            return true;
        }
    bounds = AABB(Vector3f::zero, Vector3f::zero);
    return false;
}
