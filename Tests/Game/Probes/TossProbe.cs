using System;
using System.Collections;
using OvanaEngine;

// Tossed units 10 in front of a stand-in giant along +z, one case after
// another on the scene's slabs (each case 100 further along x, the giant
// moved beside it). Every unit draws from the same seeded generator, so a
// weak toss is compared with a full one of the same scale and height; the
// yaw step draws 0, so a unit starting at x = 0 lands there.
public class TossProbe : MonoBehaviour
{
    // The scene's templates, under their inactive holders.
    public GameObject lying;
    public GameObject running;

    struct Flight
    {
        public Vector3 start;
        public Vector3 landed;
        public float peak;
        public Vector3 forward;
        public float landedAt;
        public float goneAfter;
        public float runX;
    }

    IEnumerator Start()
    {
        yield return null;
        Flight[] full = new Flight[1];
        yield return StartCoroutine(Toss(lying, 0f, false, true, full));
        Vector3 hop = full[0].landed - full[0].start;
        Probe.Log("full toss sideways", Mathf.Abs(hop.x) < 0.001f);
        Probe.Log("full toss along +z 20 to 30", hop.z >= 20f && hop.z <= 30f);
        Probe.Log("full toss landing height", Round(full[0].landed.y, 2));
        Probe.Log("full toss peak 3 to 6", full[0].peak >= 3f && full[0].peak <= 6f);
        Probe.Log("full toss forward on landing", Round(full[0].forward, 2));
        Probe.Log("full toss gone after landing", Round(full[0].goneAfter, 1));

        Flight[] weak = new Flight[1];
        yield return StartCoroutine(Toss(lying, 0f, true, false, weak));
        Probe.Log("weak toss distance ratio", Round((weak[0].landed.z - weak[0].start.z) / hop.z, 3));
        Probe.Log("weak toss height ratio", Round(weak[0].peak / full[0].peak, 2));

        string[] cases = { "floor 29 under", "floor 31 under", "ledge on layer 22", "roof 10.75 over" };
        for (int i = 0; i < cases.Length; ++i)
        {
            Flight[] flight = new Flight[1];
            yield return StartCoroutine(Toss(lying, 100f * (i + 1), false, false, flight));
            Probe.Log("landing on " + cases[i], Round(flight[0].landed.y, 2) + " forward " +
                      Probe.Format(Round(flight[0].forward, 2)));
        }

        Flight[] run = new Flight[1];
        yield return StartCoroutine(Toss(running, 0f, false, true, run));
        Probe.Log("run from x", Round(run[0].landed.x, 3));
        Probe.Log("run 1.5 s after landing toward", run[0].runX < -5f ? "-x" : run[0].runX > 5f ? "+x" : "nowhere");
        Probe.Log("run gone after landing", Round(run[0].goneAfter, 1));
        GameRandom.Restore();
        Probe.Log("tossed units", "done");
    }

    IEnumerator Toss(GameObject template, float x, bool weakHit, bool waitForGone, Flight[] result)
    {
        System.Random seeded = new System.Random(115);
        GameRandom.floatRange = (min, max) =>
            min == -TossPlan.YawLimit ? 0f : min + (float)seeded.NextDouble() * (max - min);
        GameObject.Find("Toss Giant").transform.position = new Vector3(x, 0f, 0f);
        Flight flight = new Flight();
        flight.start = new Vector3(x, 0f, 10f);
        GameObject unit = (GameObject)Instantiate(template, flight.start, Quaternion.identity);
        if (weakHit)
            unit.SendMessage(GameConstants.Artillery.HitMessage,
                             new HitInfo(UnitDescriptor.UnitType.Peasant, false, false, false, flight.start));
        TossedUnit tossed = unit.GetComponent<TossedUnit>();
        // Its start and the frame it waits before planning the hop.
        yield return null;
        yield return null;
        Vector3 end = tossed.landingPoint;
        float top = 0f;
        while (unit.GetComponent<Collider>() != null)
        {
            Vector3 at = unit.transform.position;
            float along = Mathf.InverseLerp(flight.start.z, end.z, at.z);
            top = Mathf.Max(top, at.y - Mathf.Lerp(flight.start.y, end.y, along));
            yield return null;
        }
        flight.landedAt = Time.time;
        flight.landed = unit.transform.position;
        flight.forward = unit.transform.forward;
        flight.peak = top;
        if (waitForGone)
        {
            bool sampled = false;
            while (unit != null && Time.time - flight.landedAt < 8f)
            {
                if (!sampled && Time.time - flight.landedAt >= 1.5f)
                {
                    flight.runX = unit.transform.position.x;
                    sampled = true;
                }
                yield return null;
            }
            flight.goneAfter = Time.time - flight.landedAt;
        }
        else
        {
            Destroy(unit);
        }
        result[0] = flight;
    }

    static float Round(float value, int digits)
    {
        return (float)Math.Round(value, digits);
    }

    static Vector3 Round(Vector3 value, int digits)
    {
        return new Vector3(Round(value.x, digits), Round(value.y, digits), Round(value.z, digits));
    }
}
