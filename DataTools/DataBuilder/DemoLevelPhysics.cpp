// Three rigidbodies 3 m above the ground plane, side by side in front of
// the camera: no renderer, no interpolation, no drag, so each falls freely
// and its logged height shows the fixed steps the player took.
#include "DataTools/DataBuilder/DemoLevelPhysics.h"

#include "DataTools/DataBuilder/DemoDataFolder.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Graphics/Transform/Transform.h"

namespace
{
// "Demo Ground" lies at y -1 (DemoLevelMeshes.cpp).
const float kGroundHeight = -1.0f;
const float kDropHeight = 3.0f;
const char* const kBodyNames[kDemoPhysicsBodyCount] = {"Demo Box", "Demo Ball", "Demo Hull"};
const float kBodyX[kDemoPhysicsBodyCount] = {-1.5f, 0.0f, 1.5f};
const float kBodyZ = 6.0f;
} // namespace

void AddDemoLevelPhysics(DemoDataBuild& build, const std::string& fileName, GameObject* bodies[kDemoPhysicsBodyCount])
{
    for (int i = 0; i < kDemoPhysicsBodyCount; ++i)
    {
        bodies[i] = nullptr;
        Transform* transform = nullptr;
        GameObject* gameObject = AddDemoGameObject(build, fileName, kBodyNames[i], transform);
        Rigidbody* body = build.Create<Rigidbody>();
        if (gameObject == nullptr || body == nullptr)
            continue;
        transform->SetLocalPositionWithoutNotification(Vector3f(kBodyX[i], kGroundHeight + kDropHeight, kBodyZ));
        body->SetInterpolation(Rigidbody::kNoInterpolation);
        body->SetDrag(0.0f);
        AttachDemoComponent(*gameObject, *body);
        build.AddObject(fileName, *body);
        bodies[i] = gameObject;
    }
}
