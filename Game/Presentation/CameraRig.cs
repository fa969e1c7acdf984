using System;
using System.Collections;
using System.Collections.Generic;
using OvanaEngine;

// The only thing that moves the game's camera. Once a frame, in late update
// (after every behaviour's update, so that the shots read the giant where
// it stands this frame), it composes the camera's position, rotation and
// field of view from its layers, highest id first: each layer claims its
// weight out of what the layers above it left of 1, and once 1 is claimed
// the layers below are not asked. The claimed poses are summed as they are
// and blended over the camera's own pose by the total claimed; the effects
// then add their offsets.
//
// Sections: fields; start-up; layers; shots and transitions; compositing.
public class CameraRig : MonoBehaviour
{
    // ---- Fields ----------------------------------------------------------------------------
    // Sorted by id, highest first.
    internal readonly List<CameraLayer> layers = new List<CameraLayer>(4);
    internal readonly Dictionary<int, CameraLayer> layersById = new Dictionary<int, CameraLayer>(4);
    internal readonly List<CameraEffect> effects = new List<CameraEffect>(2);
    // The camera whose transform the rig moves; when unset, the one on the rig's object.
    public Camera targetCamera;
    // The target camera's and its descendants' cameras, which all take the composed field of view.
    internal Camera[] cameras;
    public CameraShot initialShot;
    public CameraEffect initialEffect;
    public bool compositingOn = true;

    static readonly Comparison<CameraLayer> ByIdDescending = CompareLayers;

    // ---- Start-up --------------------------------------------------------------------------
    void Awake()
    {
        if (targetCamera == null)
            targetCamera = GetComponent<Camera>();
        cameras = targetCamera.GetComponentsInChildren<Camera>();
    }

    // The rig sits out the frame it starts in: it composes from the next one.
    IEnumerator Start()
    {
        if (initialEffect != null)
            AddEffect(initialEffect);
        if (initialShot != null)
            SetShot(initialShot);
        enabled = false;
        yield return null;
        enabled = true;
    }

    // ---- Layers ----------------------------------------------------------------------------
    public void AddEffect(CameraEffect effect)
    {
        effects.Add(effect);
    }

    public CameraLayer GetOrCreateLayer(int id)
    {
        CameraLayer layer;
        if (layersById.TryGetValue(id, out layer))
            return layer;
        return CreateLayer(id);
    }

    public CameraLayer CreateLayer(int id)
    {
        CameraLayer layer = new CameraLayer(this, id);
        layers.Add(layer);
        layersById[id] = layer;
        layers.Sort(ByIdDescending);
        return layer;
    }

    // Highest id first.
    public static int CompareLayers(CameraLayer a, CameraLayer b)
    {
        return b.id.CompareTo(a.id);
    }

    // The layer's shots are left as they are: nothing deactivates them.
    public bool RemoveLayer(int id)
    {
        CameraLayer layer;
        if (!layersById.TryGetValue(id, out layer))
            return false;
        layersById.Remove(id);
        return layers.Remove(layer);
    }

    public IList<CameraLayer> Layers { get { return layers; } }

    public IList<CameraEffect> Effects { get { return effects; } }

    // ---- Shots and transitions -------------------------------------------------------------
    // Both answer null, so that a coroutine yielding the answer waits a frame.
    public Coroutine SetShot(CameraShot shot)
    {
        return SetShot(shot, 0);
    }

    public Coroutine SetShot(CameraShot shot, int layerId)
    {
        GetOrCreateLayer(layerId).SetShot(shot);
        return null;
    }

    public Coroutine TransitionTo(CameraShot shot, float duration, int layerId, int easing, bool useRealTime)
    {
        return GetOrCreateLayer(layerId).TransitionTo(shot, duration, easing, useRealTime);
    }

    public Coroutine TransitionTo(CameraShot shot, float duration)
    {
        return TransitionTo(shot, duration, 0, 0, true);
    }

    public Coroutine TransitionTo(CameraShot shot, float duration, int layerId)
    {
        return TransitionTo(shot, duration, layerId, 0, true);
    }

    // The layer is 0 and the clock real time; only the easing is chosen.
    public Coroutine TransitionToEased(CameraShot shot, float duration, int easing)
    {
        return TransitionTo(shot, duration, 0, easing, true);
    }

    // ---- Compositing -----------------------------------------------------------------------
    void LateUpdate()
    {
        if (compositingOn)
            Composite();
    }

    // The rig's one frame of work: the camera's transform and every camera's field of view.
    public void Composite()
    {
        Transform placed = targetCamera.transform;
        Vector3 position = placed.position;
        Vector3 forward = placed.forward;
        Vector3 up = placed.up;
        float fieldOfView = targetCamera.fieldOfView;
        Compose(ref position, ref forward, ref up, ref fieldOfView);
        Vector3 offset = Vector3.zero;
        for (int i = 0; i < effects.Count; ++i)
            effects[i].Apply(ref offset, forward, up);
        placed.position = position + offset;
        // A degenerate forward gives no rotation: the camera keeps the one it has.
        if (forward.magnitude != 0f)
            placed.rotation = Quaternion.LookRotation(forward, up);
        for (int i = 0; i < cameras.Length; ++i)
            cameras[i].fieldOfView = fieldOfView;
    }

    // Blends the layers over the base pose given.
    public void Compose(ref Vector3 position, ref Vector3 forward, ref Vector3 up, ref float fieldOfView)
    {
        Vector3 positionSum = Vector3.zero;
        Vector3 forwardSum = Vector3.zero;
        Vector3 upSum = Vector3.zero;
        float fieldOfViewSum = 0f;
        float claimed = 0f;
        for (int i = 0; i < layers.Count; ++i)
        {
            float share = ShareOf(layers[i].weight, claimed);
            if (share > 0f)
            {
                claimed += share;
                Vector3 p = position;
                Vector3 f = forward;
                Vector3 u = up;
                float v = fieldOfView;
                layers[i].Evaluate(ref p, ref f, ref u, ref v);
                positionSum += p * share;
                forwardSum += f * share;
                upSum += u * share;
                fieldOfViewSum += v * share;
            }
            if (claimed >= 1f)
                break;
        }
        // The sums are not divided by what was claimed: a half-weight layer
        // alone gives half its pose, blended half-way.
        position = Vector3.Lerp(position, positionSum, claimed);
        forward = Vector3.Lerp(forward, forwardSum, claimed);
        up = Vector3.Lerp(up, upSum, claimed);
        fieldOfView = Mathf.Lerp(fieldOfView, fieldOfViewSum, claimed);
    }

    // A layer's weight capped at what the layers before it left of 1.
    public static float ShareOf(float weight, float claimed)
    {
        return Mathf.Clamp01(weight + Mathf.Min(1f - (claimed + weight), 0f));
    }
}
