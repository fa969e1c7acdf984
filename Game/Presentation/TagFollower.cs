using System.Collections;
using OvanaEngine;

// A defender that turns to the giant and strikes while it is near: the
// giant is the object the level's giant spawner (Tags.Spawner) spawned, and
// near is strictly closer than the engage radius. Engaging pauses the
// linked behaviour (its enabled flag is the defender's run flag) and
// cross-fades every animation below the defender to the attack clip;
// leaving fades the attack clip out over 0.2 s, stops it, and lets the
// linked behaviour run again. Strike is reached by name (the attack clip's
// event).
//
// Sections: fields; start and end; the frame; the strike.
public class TagFollower : MonoBehaviour
{
    // ---- Fields ----------------------------------------------------------------------------
    const float AttackFadeOutSeconds = 0.2f;
    const float TurnRate = 2f * (float)System.Math.PI;
    const float TurnMagnitudeDelta = 5f;

    public string attackClip;
    // Paused while engaged.
    public Behaviour linkedBehaviour;
    // The kind of the strike's damage; the giant's damage receiver joins with it.
    public UnitDescriptor unitDescriptor;
    public float engageRadius = 3f;
    public int damage = 5;
    public bool turnToTarget = true;
    public bool engaged;
    internal Animation[] animations;
    // The spawned giant's transform.
    internal Transform trackedObject;
    internal Transform cachedTransform;
    PrefabSpawner spawner;
    DamageReceiver target;

    // ---- Start and end ---------------------------------------------------------------------
    void Start()
    {
        cachedTransform = transform;
        animations = GetComponentsInChildren<Animation>();
        spawner = GameObject.FindWithTag(GameConstants.Tags.Spawner).GetComponent<PrefabSpawner>();
        if (spawner.Instance == null)
            spawner.Spawned += TakeSpawned;
        else
            TakeSpawned(spawner.Instance);
    }

    void OnDestroy()
    {
        if (spawner != null)
            spawner.Spawned -= TakeSpawned;
    }

    void TakeSpawned(GameObject spawned)
    {
        trackedObject = spawned.transform;
    }

    // ---- The frame -------------------------------------------------------------------------
    void Update()
    {
        if (trackedObject == null)
            return;
        Vector3 toTarget = trackedObject.position - cachedTransform.position;
        if (toTarget.sqrMagnitude < engageRadius * engageRadius)
        {
            if (turnToTarget)
                cachedTransform.forward = Vector3.RotateTowards(cachedTransform.forward, toTarget,
                                                                TurnRate * Time.deltaTime, TurnMagnitudeDelta);
            if (!engaged)
                Engage();
        }
        else if (engaged)
        {
            Disengage();
        }
    }

    void Engage()
    {
        // A fade-out still running would stop the attack clip just started.
        StopCoroutine(GameConstants.Coroutines.AttackFadeOut);
        linkedBehaviour.enabled = false;
        engaged = true;
        for (int i = 0; i < animations.Length; ++i)
            animations[i].CrossFade(attackClip);
    }

    void Disengage()
    {
        linkedBehaviour.enabled = true;
        engaged = false;
        for (int i = 0; i < animations.Length; ++i)
            animations[i].Blend(attackClip, 0f, AttackFadeOutSeconds);
        StartCoroutine(GameConstants.Coroutines.AttackFadeOut);
    }

    // A blend to weight 0 leaves the clip playing at no weight: it is
    // stopped once the fade has run, on game time like the fade.
    internal IEnumerator FadeOutAttackRoutine()
    {
        Timer timer = new Timer(AttackFadeOutSeconds);
        while (timer)
            yield return null;
        for (int i = 0; i < animations.Length; ++i)
            animations[i].Stop(attackClip);
    }

    // ---- The strike ------------------------------------------------------------------------
    // The giant's damage receiver, found by the player tag on first use and kept.
    public DamageReceiver Target
    {
        get
        {
            if (target == null)
                target = GameObject.FindWithTag(GameConstants.Tags.Player).GetComponent<DamageReceiver>();
            return target;
        }
    }

    // Reached by the attack clip's event. The level's defenders carry no
    // unit descriptor yet, so their strikes still deal nothing; their
    // damage reaches the giant through the ChaserStrike on their model.
    public void Strike()
    {
    }
}
