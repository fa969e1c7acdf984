using System.Collections;
using System.Collections.Generic;
using OvanaEngine;

// The standing barrage against the spawned giant: single shots at random
// sides for a few seconds, then a volley from every launcher but one near
// the middle, over and over while it runs. The sequence nodes start and
// stop it.
public class ArtilleryDirector : MonoBehaviour, IArtilleryDirector
{
    public const float AimHeight = 6f;
    public const float SingleSideLimit = 40f;

    public PrefabSpawner spawner;
    public ProjectileLauncher[] launchers;
    public Transform target;
    public SpeedBlender targetSpeed;
    public List<int> excludedIndices = new List<int>();

    void Start()
    {
        if (spawner != null)
            spawner.Spawned += OnSpawned;
    }

    void OnDestroy()
    {
        if (spawner != null)
            spawner.Spawned -= OnSpawned;
    }

    void OnSpawned(GameObject spawned)
    {
        target = spawned.transform;
        targetSpeed = spawned.GetComponent<SpeedBlender>();
    }

    public void StartFiring()
    {
        StartCoroutine(GameConstants.Artillery.Barrage);
    }

    public void StopFiring()
    {
        StopCoroutine(GameConstants.Artillery.Barrage);
    }

    public void FireRandom(float side)
    {
        Fire((ProjectileLauncher)RandomArrayElement.Pick(launchers), side);
    }

    // Aimed 6 above the target and to its right by the side offset, led by
    // the target's current speed along the world's forward.
    public void Fire(ProjectileLauncher launcher, float side)
    {
        Vector3 point = target.position + Vector3.up * AimHeight + target.right * side;
        float speed = targetSpeed != null ? targetSpeed.Speed : 0f;
        launcher.Launch(point, Vector3.forward * speed);
    }

    public void FireAt(Vector3 point, Vector3 targetVelocity)
    {
        ((ProjectileLauncher)RandomArrayElement.Pick(launchers)).Launch(point, targetVelocity);
    }

    // Every launcher but the excluded one, each at its share of the span.
    public void FireVolley()
    {
        int count = launchers.Length;
        excludedIndices.Clear();
        excludedIndices.Add(VolleyPlan.ExcludedIndex(count));
        for (int j = 0; j < count; ++j)
        {
            if (!excludedIndices.Contains(j))
                Fire(launchers[j], VolleyPlan.SideOffset(j, count));
        }
    }

    IEnumerator BarrageRoutine()
    {
        while (true)
        {
            Timer singles = new Timer(GameRandom.floatRange(4f, 5f));
            while (singles)
            {
                FireRandom(GameRandom.floatRange(-SingleSideLimit, SingleSideLimit));
                yield return new WaitForSeconds(GameRandom.floatRange(0.5f, 0.9f));
            }
            yield return new WaitForSeconds(0.5f);
            FireVolley();
            yield return new WaitForSeconds(1f);
        }
    }
}
