/*
 * Makes the playable level's scripted flow and the picture laid over its view, as scene data.
 * AddEmblemAssets stores the quad mesh and painted material under fixed names, and AddLayoutQuad
 * later looks both up by those names, so the assets must be made before AddLevelFlow runs.
 * AddLevelFlow then adds the self-starting timeline, the delay on "Scoring", the overlay camera
 * and the emblem quad. Camera and quad meet through the overlay layer: the quad is put in it, the
 * camera draws nothing else, and HideOverlayLayer takes it away from another camera.
 */
#include "DataTools/DataBuilder/Game/GameLevelFlow.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "DataTools/DataBuilder/Game/GameSpawner.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Shaders/Asset/Shader.h"
#include "Runtime/Shaders/Material.h"

// ---- Assets -----------------------------------------------------------------------------------------
const char kEmblemMesh[] = "GameEmblemQuad";
// The header's extern declarations give these constants external linkage; a namespace-scope const
// without one would be private to its source file.
const char kEmblemMaterial[] = "GameEmblem";
const ColorRGBAf kEmblemBorderColor(0.9f, 0.1f, 0.8f, 1.0f);

namespace
{
// A border of the emblem's colour around a gold field with a dark cross.
ColorRGBAf EmblemPixel(int x, int y, int size)
{
    // Integer division: a size of 32 gives a border of 4, so texels 0 to 3 and 28 to 31 on either
    // axis are border. The border is tested first and therefore cuts off the ends of the cross.
    const int border = size / 8;
    if (x < border || y < border || x >= size - border || y >= size - border)
        return kEmblemBorderColor;
    const int middle = size / 2;
    // Twice the distance from the texel's centre to the picture's middle, which keeps the test in
    // whole numbers. At size 32 the middle is 16, so x = 14 gives -3 and x = 17 gives 3, both
    // inside, while 13 and 18 give 5 either way and fall outside. The arms are thus 4 texels wide
    // and exactly centred, whatever the even size.
    if (std::abs(2 * x + 1 - 2 * middle) <= 4 || std::abs(2 * y + 1 - 2 * middle) <= 4)
        return ColorRGBAf(0.25f, 0.12f, 0.05f, 1.0f);
    return ColorRGBAf(0.95f, 0.78f, 0.2f, 1.0f);
}

Mesh* AddEmblemQuad(DemoDataBuild& build, const std::string& file)
{
    Mesh* mesh = build.Create<Mesh>();
    if (mesh == nullptr)
        return nullptr;
    mesh->SetName(kEmblemMesh);
    // From the origin to the right and down, in the plane z = 0, facing -z.
    const Vector3f positions[] = {Vector3f(0.0f, 0.0f, 0.0f), Vector3f(1.0f, 0.0f, 0.0f), Vector3f(1.0f, -1.0f, 0.0f),
                                  Vector3f(0.0f, -1.0f, 0.0f)};
    const Vector3f normals[] = {Vector3f(0.0f, 0.0f, -1.0f), Vector3f(0.0f, 0.0f, -1.0f), Vector3f(0.0f, 0.0f, -1.0f),
                                Vector3f(0.0f, 0.0f, -1.0f)};
    // The upper corners take v = 1 and the lower ones v = 0, so the picture stands upright on a
    // quad that hangs below its origin.
    const Vector2f uv[] = {Vector2f(0.0f, 1.0f), Vector2f(1.0f, 1.0f), Vector2f(1.0f, 0.0f), Vector2f(0.0f, 0.0f)};
    // Both triangles share the diagonal from corner 0 to corner 2 and run clockwise as seen from
    // -z, in keeping with the normals.
    const std::uint32_t triangles[] = {0, 1, 2, 0, 2, 3};
    mesh->SetVertices(positions, 4);
    mesh->SetNormals(normals, 4);
    mesh->SetUv(0, uv, 4);
    mesh->SetIndices(triangles, 6, 0, kMeshTriangles);
    // The bounds come from the vertices, so this has to follow SetVertices. They run from (0, -1,
    // 0) to (1, 0, 0).
    mesh->RecalculateBounds();
    build.AddObject(file, *mesh);
    return mesh;
}
} // namespace

void AddEmblemAssets(GameBuildContext& context, const std::string& file, Shader* diffuse)
{
    DemoDataBuild& build = context.build;
    const int size = 32;
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const ColorRGBAf c = EmblemPixel(x, y, size);
            // Four bytes a texel in the order of kTexFormatRGBA32, row by row, 4096 bytes in all;
            // alpha is always full.
            pixels.insert(pixels.end(),
                          {ColorRGBA8::FloatToByte(c.r), ColorRGBA8::FloatToByte(c.g), ColorRGBA8::FloatToByte(c.b), 255});
        }
    Texture2D* texture = AddDemoTexture(build, file, "GameEmblemPicture", size, size, kTexFormatRGBA32, pixels);
    Material* material = build.Create<Material>();
    // The quad is made inside the condition, and first, so it may already be in the file when a
    // missing texture, material or shader ends the build of the emblem.
    if (AddEmblemQuad(build, file) == nullptr || texture == nullptr || material == nullptr || diffuse == nullptr)
    {
        context.Fail("the emblem's quad and picture could not be made");
        return;
    }
    material->SetName(kEmblemMaterial);
    material->SetShaderReference(diffuse->GetInstanceID());
    OvanaPropertySheet& saved = material->GetSavedProperties();
    // White leaves the picture's colours untinted, so the border keeps its own colour before
    // lighting.
    saved.colors[FastPropertyName("_Color")] = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    OvanaTexEnv mainTexture;
    mainTexture.texture.SetInstanceID(texture->GetInstanceID());
    saved.texEnvs[FastPropertyName("_MainTex")] = mainTexture;
    build.AddObject(file, *material);
}

// ---- Parts --------------------------------------------------------------------------------------------
Camera* AddOverlayCamera(GameBuildContext& context, const std::string& file, const char* name,
                         const GamePlacement& placement)
{
    Camera* camera = AddGameCamera(context.build, file, name, placement, 0u, ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f));
    if (camera == nullptr)
    {
        context.Fail(std::string("the overlay camera ") + name + " could not be made");
        return nullptr;
    }
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(5.0f);
    camera->SetNear(0.3f);
    camera->SetFar(10.0f);
    // Keeping the colour buffer leaves the main camera's image standing behind the overlay.
    camera->SetClearFlags(kCameraClearDepth);
    camera->SetDepth(1.0f);
    // The mask holds one bit per layer; layer 8, for instance, would give 0x100.
    camera->SetCullingMask(1u << context.Layer("Layers.Overlay"));
    return camera;
}

MonoBehaviour* AddLayoutQuad(GameBuildContext& context, const std::string& file, const char* name,
                             const std::string& cameraName, const std::string& rectName, const char* meshName,
                             const char* materialName)
{
    DemoDataBuild& build = context.build;
    // Without a material the object gets no renderer, but the mesh is still named in the layout's
    // fields below, so meshName is used in both cases.
    GameObject* quad = materialName != nullptr
                           ? AddGameMeshObject(build, file, name, FindGameAsset<Mesh>(meshName),
                                               FindGameAsset<Material>(materialName), GamePlacement())
                           : AddPlacedObject(build, file, name, GamePlacement());
    if (quad == nullptr)
        return nullptr;
    quad->SetLayer(context.Layer("Layers.Overlay"));
    MonoBehaviour* layout = AddGameBehaviour(context, file, quad, "LayoutQuad");
    for (GameFieldRow row : {FieldReference("viewCamera", cameraName, "Camera"), FieldString("rectName", rectName),
                             FieldReference("mesh", meshName, "Mesh")})
        context.fields.Add(layout, row);
    return layout;
}

// Clears just the overlay's bit, so the camera's other layers stay as they were and a second call
// changes nothing. With layer 8, a mask of 0xFFFFFFFF would become 0xFFFFFEFF.
void HideOverlayLayer(GameBuildContext& context, Camera& camera)
{
    camera.SetCullingMask(camera.GetCullingMask() & ~(1u << context.Layer("Layers.Overlay")));
}

// ---- The level's flow ---------------------------------------------------------------------------------
namespace
{
const char kLevelTimelineClip[] = "LevelTimeline";

// SequenceCommands sits on the same object as the Animation because the clip's events are sent to
// the scripts of the object that plays it.
void AddLevelTimeline(GameBuildContext& context, const std::string& file)
{
    const std::string name = context.Constant("Objects.LevelTimeline");
    GameObject* timeline = AddPlacedObject(context.build, file, name.c_str(), GamePlacement());
    AddGameBehaviour(context, file, timeline, "SequenceCommands");
    AnimationClip* clip = AddGameEventClip(context, file, kLevelTimelineClip, 0.0f, context.Constant("Messages.LogNote"));
    Animation* animation = AddGameComponent<Animation>(context.build, file, timeline);
    if (clip == nullptr || animation == nullptr)
    {
        context.Fail("the level's timeline could not be made");
        return;
    }
    // The clip already carries the LogNote event at time 0; this adds SwitchOn at the same time.
    AnimationEvent on;
    on.time = 0.0f;
    on.functionName = context.Constant("Messages.SwitchOn");
    clip->AddEvent(on);
    animation->GetAnimations().push_back(PPtr<AnimationClip>(clip));
    // Playing automatically starts the default clip, so being in the list of animations is not
    // enough.
    animation->SetClip(PPtr<AnimationClip>(clip));
    animation->SetPlayAutomatically(true);
}
} // namespace

void AddLevelFlow(GameBuildContext& context, const std::string& file)
{
    AddLevelTimeline(context, file);
    // The wait at the end of the giant's path, beside the points table.
    GameObject* scoring = static_cast<GameObject*>(FindDemoObjectNamed(GameObject::kClassID, "Scoring"));
    // A missing "Scoring" is reported, yet the overlay camera and emblem are still made.
    if (scoring == nullptr)
        context.Fail("the level has no \"Scoring\" for its path-end delay");
    else
        AddGameBehaviour(context, file, scoring, "PathEndDelay");

    // Far below the meadow, looking along +z unturned, as the layout quad expects.
    const std::string overlay = context.Constant("Objects.OverlayCamera");
    // With a half height of 5 the view spans y from -65 to -55, and its clip planes show z from
    // 0.3 to 10.
    AddOverlayCamera(context, file, overlay.c_str(), GameAt(Vector3f(0.0f, -60.0f, 0.0f)));
    AddLayoutQuad(context, file, context.Constant("Objects.Emblem").c_str(), overlay, context.Constant("Elements.Emblem"),
                  kEmblemMesh, kEmblemMaterial);
}
