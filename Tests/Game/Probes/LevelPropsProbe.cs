using System.Collections.Generic;
using OvanaEngine;

// Loads the playable level and reads what its props and its giant are made
// of: each prop's collider, layer, attack target and unit type; the spawned
// giant's attack parts (its own marker, zones and weapons; the torso clips
// on layer 1 limited to its own torso); the flags' random phases; the
// rolling cart's speed band through its lane's loop. Once the giant stands
// within reach of House 1 (the probe stops it there, at stopDistance) the
// shell's scripted taps drive the attack input; every LateUpdate logs each
// sequence's start and end once, the torso 15 frames into it, and (from
// screenFrom) House 1's point on the screen and the giant's screen box, in
// GUI pixels (origin top left). The level's barrage blends the camera to its
// settings for 2 s after the intro: the frame it has settled is logged, so
// that taps can wait for a still camera; and the creaking barn's sounds are
// kept from shaking it.
public class LevelPropsProbe : MonoBehaviour
{
    public float stopDistance = 9f;
    public int screenFrom = 1;
    const string Tapped = "House 1";
    // The torso first.
    static readonly string[] BodyParts = { "Giant Torso", "Giant Left Leg", "Giant Right Leg", "Giant Head",
                                           "Giant Left Arm", "Giant Right Arm" };
    static readonly string[] Groups = { "Houses", "Carts", "Fences" };
    // Seconds into the rolling cart's lane loop: at rest, 1.5, 4 u/s, at rest, 5 u/s back.
    static readonly float[] LaneMoments = { 1f, 3f, 5.5f, 8f, 10.5f };

    GameObject giant;
    AttackInput input;
    TorsoAim torso;
    GiantCombat combat;
    GiantSwing swing;
    SpeedBlender blender;
    Transform house;
    // Where House 1 stands: kept once a strike has left rubble in its place.
    Vector3 housePosition;
    bool stopped;
    bool wasLocked;
    int sequenceStart = -1;
    float loadedAt = -1f;
    int nextMoment;
    bool flagsLogged;
    SpeedAnimator cart;
    BarrageNode barrage;
    bool cameraSettled;

    void Start()
    {
        DontDestroyOnLoad(gameObject);
        // The shell runs the level twice, the taps' frames read from the
        // first run, and compares frames of the second: the villagers and
        // the artillery's shells must walk and fall the same way in both,
        // and the same every run, so the level's draws come from a generator
        // of fixed seed.
        SeededGameRandom.Install(1219);
        Application.LoadLevel(1);
    }

    void OnLevelWasLoaded(int level)
    {
        if (level != 1)
            return;
        loadedAt = Time.time;
        house = GameObject.Find(Tapped).transform;
        housePosition = house.position;
        cart = GameObject.Find("Cart 3").GetComponent<SpeedAnimator>();
        barrage = (BarrageNode)Object.FindObjectOfType(typeof(BarrageNode));
        GameObject.Find("Creaking Barn").GetComponent<AmbientSoundLoop>().shakeOnSound = false;
        // The defender stays out of it: its strikes' red loss labels and the
        // giant's damage flash would cross the giant's frames.
        GameObject.Find("Defender").GetComponent<TagFollower>().enabled = false;
        Props();
    }

    // ---- The props --------------------------------------------------------------------------------
    void Props()
    {
        int units = LayerMask.NameToLayer(GameConstants.Layers.Units);
        int hitFromAbove = 0, count = 0;
        foreach (string group in Groups)
            foreach (AttackTarget target in GameObject.Find(group).GetComponentsInChildren<AttackTarget>())
            {
                GameObject prop = target.gameObject;
                BoxCollider box = prop.GetComponent<BoxCollider>();
                UnitDescriptor unit = prop.GetComponent<UnitDescriptor>();
                Probe.Log("prop " + prop.name, group + " " + (prop.layer == units ? "Units" : "layer " + prop.layer) + " " +
                          (box != null ? "box" : "no box") + " kind " + target.kind +
                          (target.targetObject == prop ? " on itself " : " elsewhere ") +
                          (unit != null ? unit.unitType.ToString() : "no unit"));
                ++count;
                RaycastHit hit;
                Vector3 above = prop.transform.position + new Vector3(0f, 20f, 0f);
                if (Physics.Raycast(above, Vector3.down, out hit, 40f, 1 << units) && hit.collider == box)
                    ++hitFromAbove;
            }
        Probe.Log("props a ray from above meets in the units' layer", hitFromAbove + " of " + count);
    }

    // Each flag's wave after its first frame: a random phase of its own.
    void Flags()
    {
        List<string> phases = new List<string>();
        HashSet<float> distinct = new HashSet<float>();
        bool inRange = true;
        for (int n = 1; GameObject.Find("Flag " + n) != null; ++n)
        {
            AnimationState wave = GameObject.Find("Flag " + n).animation["FlagWave"];
            float phase = wave.normalizedTime % 1f;
            inRange &= phase >= 0f && phase <= 1f;
            distinct.Add(phase);
            phases.Add(phase.ToString("0.00"));
        }
        Probe.Log("flag phases", string.Join(" ", phases.ToArray()));
        Probe.Log("flags with a phase of their own", distinct.Count + " of " + phases.Count + (inRange ? " in [0, 1]" : " out of [0, 1]"));
    }

    void CartBands()
    {
        if (nextMoment >= LaneMoments.Length || Time.time - loadedAt < LaneMoments[nextMoment])
            return;
        string playing = "";
        foreach (string clip in new[] { cart.slowClip, cart.mediumClip, cart.fastClip })
            if (cart.anim[clip].weight > 0.99f)
                playing = clip;
        Probe.Log("cart 3 at " + LaneMoments[nextMoment] + " s into its lane", "band " + cart.SpeedBand + " " + playing);
        ++nextMoment;
    }

    // ---- The giant ----------------------------------------------------------------------------------
    void Found(GameObject clone)
    {
        giant = clone;
        input = giant.GetComponent<AttackInput>();
        torso = giant.GetComponent<TorsoAim>();
        combat = giant.GetComponent<GiantCombat>();
        swing = giant.GetComponent<GiantSwing>();
        blender = giant.GetComponent<SpeedBlender>();
        Transform own = giant.transform;
        Probe.Log("giant's marker measures the giant", swing.marker.referenceTransform == own && swing.marker.transform.IsChildOf(own));
        Probe.Log("giant's marker ends", swing.marker.endA.name + ", " + swing.marker.endB.name);
        Probe.Log("giant's zones and weapons are its own",
                  swing.forwardZone.transform.IsChildOf(own) && swing.reverseZone.transform.IsChildOf(own) &&
                  swing.forwardCollider.transform.IsChildOf(own) && swing.reverseCollider.transform.IsChildOf(own));
        Probe.Log("giant's parts", (input.torso == torso) + " " + (input.swing == swing) + " " + (input.combat == combat) +
                  " " + (torso.torsoAnimation == giant.animation));
    }

    // The torso clips' states after the giant's library applied its entries
    // (the library also holds the strike clips' entries of the rage meter).
    void TorsoClips()
    {
        Transform own = giant.transform;
        Transform spine = own.Find("Giant Torso");
        List<string> torsoClips = new List<string>();
        foreach (TorsoClipSet set in new[] { torso.aimClips, torso.restClips })
            torsoClips.AddRange(new[] { set.right, set.left, set.centre });
        List<string> entries = new List<string>();
        foreach (AnimationEntry entry in giant.GetComponent<AnimationLibrary>().entries)
        {
            if (!torsoClips.Contains(entry.clipName))
                continue;
            MixingTransform mixing = entry.mixingTransforms.Count == 1 ? entry.mixingTransforms[0] : null;
            entries.Add(entry.clipName + ":" + giant.animation[entry.clipName].layer + ":" +
                        (mixing != null && mixing.transform == spine && mixing.recursive ? "own torso" : "other"));
        }
        entries.Sort(string.CompareOrdinal);
        Probe.Log("torso clips: state layer and mixing", string.Join(" ", entries.ToArray()));
        Probe.Log("swing clips' layer", giant.animation[swing.forwardClip].layer + " " + giant.animation[swing.reverseClip].layer);
    }

    float DistanceToHouse()
    {
        return GeometryUtil.FlattenY(housePosition - giant.transform.position).magnitude;
    }

    // The torso's turn about y from the giant's facing, positive to the right.
    float TorsoYaw()
    {
        return GeometryUtil.SignedAngleUp(giant.transform.forward, giant.transform.Find("Giant Torso").forward);
    }

    void LateUpdate()
    {
        if (loadedAt < 0f)
            return;
        if (!flagsLogged)
        {
            Flags();
            flagsLogged = true;
        }
        CartBands();
        if (giant == null)
        {
            GameObject clone = GameObject.FindWithTag(GameConstants.Tags.Player);
            if (clone == null)
                return;
            Found(clone);
        }
        if (!stopped && DistanceToHouse() <= stopDistance)
        {
            stopped = true;
            blender.enabled = false;
            blender.Speed = 0f;
            Probe.Log("giant stopped in frame", Time.frameCount);
            TorsoClips();
            Probe.Log("giant stopped at", Rounding.Of(giant.transform.position) + ", House 1 " +
                      Mathf.Round(input.SignedAngleTo(house.GetComponent<AttackTarget>())) + " degrees, " +
                      DistanceToHouse().ToString("0.0") + " away");
        }
        if (Time.frameCount >= screenFrom)
            LogScreen();
        Sequences();
        CameraSettled();
    }

    void CameraSettled()
    {
        if (cameraSettled || barrage == null || !(barrage.Active || barrage.Completed))
            return;
        PathFollowSettings now = barrage.shot.settings, target = barrage.settings;
        if (now.height != target.height || now.lookAheadDistance != target.lookAheadDistance ||
            now.lookBackDistance != target.lookBackDistance)
            return;
        cameraSettled = true;
        Probe.Log("camera settled in frame", Time.frameCount);
    }

    void LogScreen()
    {
        Camera eye = Camera.main;
        Vector3 centre = eye.WorldToScreenPoint(housePosition + new Vector3(0f, 1.5f, 0f));
        Probe.Log("House 1 on screen in frame " + Time.frameCount,
                  Mathf.RoundToInt(centre.x) + " " + Mathf.RoundToInt(OvanaEngine.Screen.height - centre.y));
        List<Renderer> body = new List<Renderer>();
        foreach (string part in BodyParts)
            body.Add(giant.transform.Find(part).GetComponent<Renderer>());
        Probe.Log("giant on screen in frame " + Time.frameCount, Box(eye, body.ToArray()));
        Probe.Log("torso on screen in frame " + Time.frameCount, Box(eye, new[] { body[0] }));
    }

    // The screen box (left top right bottom, GUI pixels) of the parts, unit cubes: their corners, projected.
    static string Box(Camera eye, Renderer[] parts)
    {
        float left = float.MaxValue, right = float.MinValue, top = float.MaxValue, bottom = float.MinValue;
        foreach (Renderer part in parts)
            for (int corner = 0; corner < 8; ++corner)
            {
                Vector3 local = new Vector3((corner & 1) != 0 ? 0.5f : -0.5f, (corner & 2) != 0 ? 0.5f : -0.5f,
                                            (corner & 4) != 0 ? 0.5f : -0.5f);
                Vector3 s = eye.WorldToScreenPoint(part.transform.TransformPoint(local));
                left = Mathf.Min(left, s.x);
                right = Mathf.Max(right, s.x);
                top = Mathf.Min(top, OvanaEngine.Screen.height - s.y);
                bottom = Mathf.Max(bottom, OvanaEngine.Screen.height - s.y);
            }
        return Mathf.FloorToInt(left) + " " + Mathf.FloorToInt(top) + " " + Mathf.CeilToInt(right) + " " + Mathf.CeilToInt(bottom);
    }

    void Sequences()
    {
        if (Input.GetMouseButtonDown(0))
            Probe.Log("press down in frame", Time.frameCount);
        if (Input.GetMouseButtonUp(0))
            Probe.Log("press up in frame", Time.frameCount);
        if (input.Locked && !wasLocked)
        {
            sequenceStart = Time.frameCount;
            Probe.Log("sequence start", "frame " + Time.frameCount + " target " +
                      (input.target != null ? input.target.targetObject.name : "none"));
        }
        if (!input.Locked && wasLocked)
            Probe.Log("sequence end", "frame " + Time.frameCount);
        wasLocked = input.Locked;
        if (input.Locked && Time.frameCount == sequenceStart + 15)
        {
            Probe.Log("torso 15 frames into the sequence", "angle " + Mathf.Round(torso.aimAngle) + " weight " +
                      torso.aimWeight.ToString("0.00") + " yaw " + Mathf.Round(TorsoYaw()));
            Probe.Log("action 15 frames into the sequence",
                      (combat.IsBusy ? "strike at " + (combat.target != null ? combat.target.targetObject.name : "none") : "no strike") +
                      (swing.IsBusy ? ", swing" : ""));
        }
    }
}
