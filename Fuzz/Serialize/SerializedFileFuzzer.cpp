// Feeds one serialized file through the persistent manager the way web-stream
// data reaches it (memory blocks): header and metadata checks, every object
// of the table read and awoken on demand (references resolved through the
// file's externals), the table queries, then destruction and unloading; and
// again as a level: read into the activation queue with a reserved block of
// instance IDs, registered and awoken together, the cameras among them
// culled and rendered by the render manager on the null device, the mesh
// renderers among them drawn one by one and as one batch, and the skinned
// mesh renderers skinned by the frame's pass into buffers that keep their
// vertices in memory (bad bone data gets the preparation's message; the
// sanitizer sees any read outside a pose or a stream), and the physics
// managers and rigidbodies among them stepped by the physics kit, which
// must never be handed a mass, damping, gravity or pose that is not finite;
// the Animation components among them played, cross-faded, queued and
// updated by the animation manager and by hand; the particle systems among
// them played and their renderers drawn one by one and as one batch into
// chunks of exactly the size asked for (the sanitizer sees any write past
// one); the legacy emitters among them updated through frames of ordinary
// and hostile lengths with their animators and world colliders, and their
// particle renderers drawn into the same chunks.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "Classes/ClassRegistration.h"
#include "Runtime/BaseClasses/BaseClassesRegistration.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/DynamicsRegistration.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Graphics/ParticleSystem/ParticleEmitter.h"
#include "Runtime/Graphics/ParticleSystem/ParticleRenderer.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystem.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/GfxDevice/BatchRenderer/BatchRenderer.h"
#include "Runtime/Filters/Deformation/SkinnedMeshFilter.h"
#include "Runtime/Shaders/ChannelAssigns.h"
#include "External/prismoda/Library/Runtime/SubProgram.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
const char kFuzzPath[] = "fuzzed.assets";

// Loaded shaders build their programs on this device: the null device leaves
// sub-programs to their owner (it cannot see their class), so this one frees
// them as the real devices do.
class ShaderFreeingNullDevice : public NullGfxDevice
{
public:
    void DestroySubProgram(Prismoda::SubProgram* subProgram) override { delete subProgram; }
    // Buffers with a copy of their vertices, so skin jobs write real memory.
    VBO* CreateVBO() override
    {
        VBO* vbo = new CopyingVBO();
        LinkVBO(*vbo);
        return vbo;
    }

    DynamicVBO& GetDynamicVBO() override { return m_Chunks; }

private:
    // Each chunk in a block of exactly its size: one of another size takes a new block.
    class ExactChunks : public DynamicVBO
    {
    public:
        ~ExactChunks() override { std::free(m_Memory); }
        bool GetChunk(uint32_t channelMask, unsigned maxVertices, unsigned maxIndices, RenderMode mode,
                      void** outVertices, void** outIndices) override
        {
            BeginChunk(channelMask, mode);
            const size_t vertexBytes = size_t(maxVertices == 0 ? 8 : maxVertices) * size_t(m_LastChunkStride);
            const size_t indexBytes = IsIndexedMode(mode) ? size_t(maxIndices) * 2 : 0;
            if (m_Memory == nullptr || m_Size != vertexBytes + indexBytes)
            {
                std::free(m_Memory);
                m_Size = vertexBytes + indexBytes;
                m_Memory = static_cast<uint8_t*>(std::malloc(m_Size));
            }
            if (outVertices != nullptr)
                *outVertices = m_Memory;
            if (outIndices != nullptr)
                *outIndices = indexBytes != 0 ? m_Memory + vertexBytes : nullptr;
            return m_Memory != nullptr;
        }
        void ReleaseChunk(unsigned vertices, unsigned indices) override
        {
            uint32_t offsets[kShaderChannelCount];
            EndChunk(vertices, indices, offsets);
        }
        void DrawChunk(const ChannelAssigns&) override {}

    private:
        uint8_t* m_Memory = nullptr;
        size_t m_Size = 0;
    };
    ExactChunks m_Chunks;

    class CopyingVBO : public BufferedVBO
    {
    public:
        void UpdateVertexData(const VertexBufferData& buffer) override { BufferVertexData(buffer); }
        void UpdateIndexData(const IndexBufferData&) override {}
        void DrawVBO(const ChannelAssigns&, uint32_t, uint32_t, GfxPrimitiveType, uint32_t, uint32_t) override {}
        void DrawCustomIndexed(const ChannelAssigns&, const uint16_t*, uint32_t, GfxPrimitiveType, uint32_t, uint32_t,
                               uint32_t) override
        {
        }
        bool IsVertexBufferLost() const override { return false; }
    };
};

// The loaded skinned mesh renderers seen, skinned by the frame's pass, drawn,
// and baked.
void SkinLoadedRenderers(const std::vector<int32_t>& instanceIDs)
{
    std::vector<SkinnedMeshRenderer*> skinned;
    for (int32_t id : instanceIDs)
        if (SkinnedMeshRenderer* renderer = dynamic_cast<SkinnedMeshRenderer*>(Object::IDToPointer(id)))
            skinned.push_back(renderer);
    if (skinned.empty())
        return;
    for (SkinnedMeshRenderer* renderer : skinned)
        renderer->OnBecameVisible();
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(true);
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, kVertexCompVertex);
    Mesh* baked = static_cast<Mesh*>(CreateObjectFromClassID(Mesh::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    baked->Reset();
    for (SkinnedMeshRenderer* renderer : skinned)
    {
        renderer->Render(0, channels);
        renderer->BakeMesh(*baked);
        renderer->OnBecameInvisible();
    }
    DestroyEngineObject(baked);
}

std::vector<uint8_t*> CopyIntoBlocks(const uint8_t* data, size_t size)
{
    std::vector<uint8_t*> blocks;
    for (size_t at = 0; at < size || blocks.empty(); at += kSerializedFileMemoryBlockSize)
    {
        const size_t count = size - at < size_t(kSerializedFileMemoryBlockSize) ? size - at : kSerializedFileMemoryBlockSize;
        // Exactly the bytes given: the address sanitizer sees any read past them.
        uint8_t* block = static_cast<uint8_t*>(std::malloc(count > 0 ? count : 1));
        if (count > 0)
            std::memcpy(block, data + at, count);
        blocks.push_back(block);
    }
    return blocks;
}
}

// The mesh renderers' groups, as the cameras' module draws them.
class MeshBatchGroups : public BatchGroupRenderer
{
public:
    bool JoinsGroups(const BaseRenderer&) override { return true; }
    void RenderMultiple(const BatchInstance* instances, size_t count, const ChannelAssigns& channels) override
    {
        MeshRenderer::RenderMultiple(instances, count, channels);
    }
};

// The particle renderers' groups, as the particle systems' module draws them.
class ParticleBatchGroups : public BatchGroupRenderer
{
public:
    bool JoinsGroups(const BaseRenderer& renderer) override
    {
        const ParticleSystemRenderer* particles = dynamic_cast<const ParticleSystemRenderer*>(&renderer);
        return particles != nullptr && particles->GetRenderMode() != ParticleSystemRenderer::kMesh;
    }
    void RenderMultiple(const BatchInstance* instances, size_t count, const ChannelAssigns& channels) override
    {
        ParticleSystemRenderer::RenderMultiple(instances, count, channels);
    }
};

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetConsoleStream(std::fopen("/dev/null", "w"));
    SetLogMainThreadToCurrent();
    // Every class of the player, started as the player starts them: every
    // stored object the player reads is read and awoken here.
    RegisterAllClasses(GetPlayerClassEntries(), GetPlayerClassEntryCount());
    InitializeObjectModel();
    // Physics starts over the real kit, as in the player.
    kDynamicsModule.install();
    CallClassInitializeFunctions();
    BuildMessageHandlerTable();
    // The render manager the loaded cameras join, drawing on the null device.
    static ShaderFreeingNullDevice device;
    SetGfxDevice(&device);
    RenderManager* manager = static_cast<RenderManager*>(
        CreateObjectFromClassID(RenderManager::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    SetManagerPtrInContext(kRenderManager, manager);
    // The clock and the world the loaded bodies are stepped in.
    SetManagerPtrInContext(kTimeManager, static_cast<GameManager*>(CreateObjectFromClassID(
                                             TimeManager::kClassID, 0, kMemBaseObject, kCreateAndRegister)));
    // The input manager whose stored axes a file may replace.
    SetManagerPtrInContext(kInputManager, static_cast<GameManager*>(CreateObjectFromClassID(
                                              InputManager::kClassID, 0, kMemBaseObject, kCreateAndRegister)));
    SetManagerPtrInContext(kPhysicsManager, static_cast<GameManager*>(CreateObjectFromClassID(
                                                PhysicsManager::kClassID, 0, kMemBaseObject, kCreateAndRegister)));
    SetManagerPtrInContext(kAnimationManager, static_cast<GameManager*>(CreateObjectFromClassID(
                                                  AnimationManager::kClassID, 0, kMemBaseObject, kCreateAndRegister)));
    // What renderers without a transform of their own are placed by.
    CreateIdentityTransform();
    static MeshBatchGroups meshGroups;
    SetBatchGroupRenderer(kRendererMesh, &meshGroups);
    static ParticleBatchGroups particleGroups;
    SetBatchGroupRenderer(kRendererParticleSystem, &particleGroups);
    return 0;
}

namespace
{
// Destroys every live object among the file-bound IDs given out so far,
// newest first, and the level objects (their reserved block may be huge, so
// it is not walked).
void DestroyLoadedObjects(PersistentManager& manager, int32_t blockFirst = 0, int32_t blockLast = -1,
                          const std::vector<int32_t>& levelIDs = std::vector<int32_t>())
{
    std::vector<Object*> loaded;
    for (int32_t id : levelIDs)
    {
        if (Object* object = Object::IDToPointer(id))
            loaded.push_back(object);
    }
    for (int32_t id = manager.GetRemapper().GetNextFileInstanceID(); id > 0; id -= 2)
    {
        if (id >= blockFirst && id <= blockLast)
        {
            id = blockFirst;
            continue;
        }
        if (Object* object = Object::IDToPointer(id))
            loaded.push_back(object);
    }
    for (Object* object : loaded)
        DestroyEngineObject(object);
}

// Each object of the table read and awoken on demand, as references reach them.
void ReadOnDemand(const std::vector<uint8_t*>& blocks, size_t size)
{
    PathNamePersistentManager manager(0, 2);
    if (manager.LoadFileFromMemoryBlocks(kFuzzPath, blocks, 0, static_cast<uint32_t>(size)))
    {
        std::vector<int32_t> pathIDs;
        manager.Lock();
        SerializedFile* file = manager.GetSerializedFileForPath(kFuzzPath);
        for (const ObjectTableEntry& entry : file->GetObjectTable())
        {
            if (file->IsAvailable(entry.pathID))
                (void)file->GetClassID(entry.pathID);
            pathIDs.push_back(entry.pathID);
        }
        manager.Unlock();
        for (int32_t pathID : pathIDs)
        {
            const int32_t instanceID = manager.PathAndLocalIDToInstanceID(kFuzzPath, pathID);
            (void)manager.IsObjectAvailable(instanceID);
            (void)PPtr<Object>(instanceID).Resolve();
        }
    }
    DestroyLoadedObjects(manager);
    manager.UnloadFile(kFuzzPath);
}

// The loaded mesh renderers (exactly that class), each drawn alone with
// positions, normals and uv, then all of them as one group of the batch renderer.
void DrawMeshRenderers(const std::vector<int32_t>& instanceIDs)
{
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, kVertexCompVertex);
    channels.Bind(kShaderChannelNormal, kVertexCompNormal);
    channels.Bind(kShaderChannelTexCoord0, kVertexCompTexCoord0);
    BatchRenderer batch;
    for (int32_t id : instanceIDs)
    {
        Object* object = Object::IDToPointer(id);
        if (object == nullptr || object->GetClassIDVirtual() != MeshRenderer::kClassID)
            continue;
        MeshRenderer& renderer = *static_cast<MeshRenderer*>(object);
        renderer.GetWorldAABB();
        for (int material = 0; material < renderer.GetMaterialCount() || material == 0; ++material)
        {
            renderer.Render(renderer.GetSubsetIndex(material), channels);
            batch.Add(&renderer, renderer.GetSubsetIndex(material), &channels, renderer.GetWorldMatrix(),
                      renderer.GetTransformType());
        }
    }
    batch.Flush();
}

// The loaded clips' curves sampled across and beyond their range (damaged
// keys may be NaN or infinite), their range taken and cut into a loop.
void SampleAnimationClips(const std::vector<int32_t>& instanceIDs)
{
    const float times[] = {-1.0f, 0.0f, 0.37f, 1.0f, 2.5f, 1e30f, std::numeric_limits<float>::quiet_NaN()};
    for (int32_t id : instanceIDs)
    {
        Object* object = Object::IDToPointer(id);
        if (object == nullptr || object->GetClassIDVirtual() != AnimationClip::kClassID)
            continue;
        AnimationClip& clip = *static_cast<AnimationClip*>(object);
        for (float t : times)
        {
            for (QuaternionCurve& curve : clip.GetRotationCurves())
                (void)curve.curve.EvaluateClamp(t);
            for (Vector3Curve& curve : clip.GetPositionCurves())
                (void)curve.curve.EvaluateClamp(t);
            for (FloatCurve& curve : clip.GetFloatCurves())
            {
                (void)curve.curve.Evaluate(t);
                (void)curve.curve.EvaluateWithoutCache(t);
            }
        }
        const std::pair<float, float> range = clip.GetRange();
        AnimationClip* cut = static_cast<AnimationClip*>(
            CreateObjectFromClassID(AnimationClip::kClassID, 0, kMemBaseObject, kCreateAndRegister));
        AnimationClip::ExtractRange(clip, *cut, range.first, range.second, true);
        clip.EnsureQuaternionContinuity();
        DestroyEngineObject(cut);
    }
}

// The loaded Animation components: the default clip played, every state
// cross-faded to and queued, updates by the manager and by hand at times
// around and beyond the clips, a sample, a sync of the used layers, and the
// clips taken away again.
void UpdateLoadedAnimations(const std::vector<int32_t>& instanceIDs)
{
    std::vector<Animation*> animations;
    for (int32_t id : instanceIDs)
        if (Animation* animation = dynamic_cast<Animation*>(Object::IDToPointer(id)))
            animations.push_back(animation);
    if (animations.empty())
        return;
    const double times[] = {0.0, 0.4, 1.3, 5.0, 5.0, 1e9};
    for (Animation* animation : animations)
    {
        animation->PlayDefaultAnimation(kStopAll);
        animation->BuildAnimationStates();
        std::vector<std::string> names;
        for (AnimationState* state : animation->GetStates())
            names.push_back(state->GetName());
        for (const std::string& name : names)
        {
            animation->CrossFade(name, 0.25f, kStopSameLayer);
            animation->QueueCrossFade(name, 0.1f, kCompleteOthers, kStopAll);
            animation->Blend(name, 0.5f, 0.0f);
        }
        animation->SyncLayer(0);
        animation->SetCullingType(animation->GetCullingType());
        for (double t : times)
            animation->Update(t);
        animation->Sample();
    }
    if (AnimationManager* manager = GetAnimationManagerPtr())
        manager->Update();
    for (Animation* animation : animations)
    {
        for (size_t i = animation->GetAnimations().size(); i-- > 0;)
            animation->RemoveClipByName(animation->GetAnimations()[i].Resolve() != nullptr
                                            ? animation->GetAnimations()[i].Resolve()->GetName()
                                            : "");
        animation->Update(2.0);
    }
}

bool IsFiniteRotation(const Quaternionf& q)
{
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// What reached the kit must be finite; anything else is the fault this
// looks for, so it stops the run.
void CheckKitValues(const std::vector<Rigidbody*>& bodies, const std::vector<Collider*>& colliders)
{
    if (KitScene* scene = GetDynamicsScene())
        if (!IsFinite(scene->GetGravity()))
            __builtin_trap();
    for (Collider* collider : colliders)
        if (KitShape* shape = collider->GetShape())
        {
            Vector3f low, high;
            shape->GetWorldBounds(low, high);
            if (!IsFinite(low) || !IsFinite(high))
                __builtin_trap();
        }
    for (Rigidbody* body : bodies)
    {
        KitActor* actor = body->GetActor();
        if (actor == nullptr)
            continue;
        if (!std::isfinite(actor->GetMass()) || !std::isfinite(actor->GetLinearDamping()) ||
            !std::isfinite(actor->GetAngularDamping()) || !IsFinite(actor->GetGlobalPosition()) ||
            !IsFiniteRotation(actor->GetGlobalRotation()))
            __builtin_trap();
    }
}

// The loaded physics managers and rigidbodies, stepped as the player steps them.
void StepLoadedPhysics(const std::vector<int32_t>& instanceIDs)
{
    std::vector<Rigidbody*> bodies;
    std::vector<Collider*> colliders;
    std::vector<PhysicsManager*> managers;
    for (int32_t id : instanceIDs)
    {
        Object* object = Object::IDToPointer(id);
        if (Rigidbody* body = dynamic_cast<Rigidbody*>(object))
            bodies.push_back(body);
        if (Collider* collider = dynamic_cast<Collider*>(object))
            colliders.push_back(collider);
        if (PhysicsManager* loaded = dynamic_cast<PhysicsManager*>(object))
            managers.push_back(loaded);
    }
    if (bodies.empty() && managers.empty() && colliders.empty())
        return;
    CheckKitValues(bodies, colliders);
    PhysicsManager& physics = GetPhysicsManager();
    for (int step = 0; step < 3; ++step)
    {
        physics.ResetInterpolatedTransforms();
        physics.FixedUpdate();
        for (PhysicsManager* loaded : managers)
            loaded->FixedUpdate();
    }
    physics.Interpolate();
    physics.SimulateZeroStep();
    physics.UpdateCloth();
    CheckKitValues(bodies, colliders);
    // The next input starts from the slot's own settings.
    physics.FinishLoad(0);
}

// The loaded particle systems, played through a few frames as the player's
// loop runs them: damaged speeds, lengths, capacities and curve modes must
// end every frame.
void StepLoadedParticles(const std::vector<int32_t>& instanceIDs)
{
    bool any = false;
    for (int32_t id : instanceIDs)
        if (ParticleSystem* system = dynamic_cast<ParticleSystem*>(Object::IDToPointer(id)))
        {
            system->Play();
            any = true;
        }
    if (!any)
        return;
    for (int frame = 0; frame < 3; ++frame)
    {
        ParticleSystem::BeginUpdateAll(frame == 0 ? 0.02f : 0.5f);
        ParticleSystem::EndUpdateAll();
    }
}

// The loaded particle renderers as one pass of the batch renderer with
// every quad channel, under a view that turns and moves the world: groups
// of consecutive ones, a renderer above a chunk's limit and the mesh
// particles drawn alone.
void DrawParticleRenderers(const std::vector<int32_t>& instanceIDs)
{
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, kVertexCompVertex);
    channels.Bind(kShaderChannelNormal, kVertexCompNormal);
    channels.Bind(kShaderChannelColor, kVertexCompColor);
    channels.Bind(kShaderChannelTexCoord0, kVertexCompTexCoord0);
    Matrix4x4f view;
    view.SetTR(Vector3f(1.0f, -2.0f, 3.0f), Quaternionf(0.1f, 0.3f, 0.0f, 0.95f));
    GetGfxDevice().SetViewMatrix(view);
    BatchRenderer batch;
    for (int32_t id : instanceIDs)
    {
        ParticleSystemRenderer* renderer = dynamic_cast<ParticleSystemRenderer*>(Object::IDToPointer(id));
        if (renderer == nullptr)
            continue;
        renderer->GetWorldAABB();
        (void)renderer->GetWorldBounds();
        batch.Add(renderer, 0, &channels, renderer->GetWorldMatrix(), renderer->GetTransformType());
    }
    batch.Flush();
    GetGfxDevice().SetViewMatrix(Matrix4x4f());
}

// The loaded legacy emitters through frames of ordinary, long and hostile
// lengths (their animators and colliders with them), never holding more
// than the limit; then their particle renderers drawn.
void StepLoadedLegacyParticles(const std::vector<int32_t>& instanceIDs)
{
    std::vector<int32_t> emitters;
    for (int32_t id : instanceIDs)
        if (dynamic_cast<ParticleEmitter*>(Object::IDToPointer(id)) != nullptr)
            emitters.push_back(id);
    if (emitters.empty())
        return;
    // The endless frame last: after it every emitter may hold the limit.
    const float frames[] = {0.02f, 0.5f, 0.00005f, std::numeric_limits<float>::quiet_NaN(), 1e30f};
    for (float dt : frames)
        for (int32_t id : emitters)
            if (ParticleEmitter* emitter = dynamic_cast<ParticleEmitter*>(Object::IDToPointer(id)))
            {
                emitter->UpdateParticleSystem(dt);
                if (emitter->GetParticles().size() > size_t(ParticleEmitter::kMaxParticles))
                    __builtin_trap();
            }
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, kVertexCompVertex);
    channels.Bind(kShaderChannelColor, kVertexCompColor);
    channels.Bind(kShaderChannelTexCoord0, kVertexCompTexCoord0);
    for (int32_t id : instanceIDs)
        if (ParticleRenderer* renderer = dynamic_cast<ParticleRenderer*>(Object::IDToPointer(id)))
        {
            renderer->GetWorldAABB();
            renderer->Render(0, channels);
        }
}

// The loaded audio sources' rolloff at ordinary and hostile distances (a
// damaged file may hold NaN distances, empty curves, any mode) must be a gain
// in [0, 1]; their updates and the listeners' run without a sound system.
void UpdateLoadedAudio(const std::vector<int32_t>& instanceIDs)
{
    const float distances[] = {0.0f, 0.5f, 1.0f, 7.0f, 1e30f, -1.0f, std::numeric_limits<float>::quiet_NaN(),
                               std::numeric_limits<float>::infinity()};
    for (int32_t id : instanceIDs)
    {
        Object* object = Object::IDToPointer(id);
        if (AudioSource* source = dynamic_cast<AudioSource*>(object))
        {
            for (float distance : distances)
            {
                const float gain = source->CalculateRolloff(distance);
                if (!(gain >= 0.0f && gain <= 1.0f))
                    __builtin_trap();
            }
            source->Update();
            source->FixedUpdate();
        }
        if (AudioListener* listener = dynamic_cast<AudioListener*>(object))
        {
            listener->Update();
            listener->FixedUpdate();
        }
    }
}

// Every loadable object read into the activation queue with a reserved block
// of instance IDs, then registered and awoken together, as a level is.
void ReadAsLevel(const std::vector<uint8_t*>& blocks, size_t size)
{
    PathNamePersistentManager manager(0, 2);
    std::vector<int32_t> instanceIDs;
    const int32_t blockFirst = manager.GetRemapper().GetNextFileInstanceID() + 2;
    int32_t blockLast = -1;
    if (manager.LoadFileFromMemoryBlocks(kFuzzPath, blocks, 0, static_cast<uint32_t>(size)))
    {
        std::vector<int32_t> pathIDs;
        LoadedObjectQueue queue;
        manager.Lock();
        manager.GetSerializedFileForPath(kFuzzPath)->ListLoadableObjects(pathIDs);
        instanceIDs.assign(pathIDs.size(), 0);
        if (manager.LoadWholeFileThreaded(kFuzzPath, pathIDs.data(), instanceIDs.data(),
                                          static_cast<int32_t>(pathIDs.size()), true, nullptr) == 0)
            blockLast = manager.GetRemapper().GetNextFileInstanceID();
        manager.CopyActivationListToQueue(queue);
        manager.Unlock();
        queue.RegisterInstanceIDs();
        manager.AwakeLoadedObjects(queue);
        if (RenderManager* cameras = GetRenderManagerPtr())
        {
            cameras->RenderOffscreenCameras();
            cameras->RenderCameras();
        }
        DrawMeshRenderers(instanceIDs);
        SkinLoadedRenderers(instanceIDs);
        SampleAnimationClips(instanceIDs);
        UpdateLoadedAnimations(instanceIDs);
        StepLoadedPhysics(instanceIDs);
        StepLoadedParticles(instanceIDs);
        DrawParticleRenderers(instanceIDs);
        StepLoadedLegacyParticles(instanceIDs);
        UpdateLoadedAudio(instanceIDs);
    }
    DestroyLoadedObjects(manager, blockFirst, blockLast, instanceIDs);
    manager.UnloadFile(kFuzzPath);
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4 * kSerializedFileMemoryBlockSize)
        return 0;
    std::vector<uint8_t*> blocks = CopyIntoBlocks(data, size);
    ReadOnDemand(blocks, size);
    ReadAsLevel(blocks, size);
    for (uint8_t* block : blocks)
        std::free(block);
    return 0;
}
