using System.Collections.Generic;
using OvanaEngine;

// The ground followers of the scene against the player-tagged object far to
// the north, read after the frame's updates (LateUpdate).
//   frame 1: each sky follower (over no ground) stands where its start's
//            scatter put it plus one frame's run: its speed, its aimed
//            height and the scatter's length (its start place from Awake);
//            the reach and deep followers put at height 0.5 over the
//            ground at -8 and the one at -9 (8.5 and 9.5 below them; the
//            ray starts 1 above and is 10 long).
//   frame 2: the reach follower on the low ground; the deep one where its
//            run took it.
//   frame 51: the ground followers on the ground, 1 s nearer the giant.
public class FollowerProbe : MonoBehaviour
{
    readonly Dictionary<GroundFollower, Vector3> starts = new Dictionary<GroundFollower, Vector3>();
    readonly Dictionary<GroundFollower, float> distances = new Dictionary<GroundFollower, float>();
    readonly List<GroundFollower> sky = new List<GroundFollower>();
    readonly List<GroundFollower> grounded = new List<GroundFollower>();
    GroundFollower reach, deep;
    Vector3 deepBefore;
    int frame;

    void Awake()
    {
        foreach (Object found in FindObjectsOfType(typeof(GroundFollower)))
        {
            GroundFollower follower = (GroundFollower)found;
            starts[follower] = follower.transform.position;
            if (follower.name.StartsWith("Sky Follower"))
                sky.Add(follower);
            else if (follower.name.StartsWith("Ground Follower"))
                grounded.Add(follower);
            else if (follower.name == "Reach Follower")
                reach = follower;
            else if (follower.name == "Deep Follower")
                deep = follower;
        }
    }

    static float FlatDistance(Vector3 a, Vector3 b)
    {
        return new Vector2(a.x - b.x, a.z - b.z).magnitude;
    }

    static string Range(List<float> values)
    {
        values.Sort();
        return values[0].ToString("F3") + " " + values[values.Count - 1].ToString("F3");
    }

    void LateUpdate()
    {
        ++frame;
        if (frame == 1)
        {
            List<float> speeds = new List<float>(), heights = new List<float>(), scatters = new List<float>();
            bool aimedUp = true, giantFound = true;
            Transform giant = GameObject.FindWithTag(GameConstants.Tags.Player).transform;
            foreach (GroundFollower follower in sky)
            {
                Transform own = follower.transform;
                Vector3 scattered = own.position - own.forward * follower.speed * Time.deltaTime;
                speeds.Add(follower.speed);
                heights.Add(follower.targetOffset.y);
                scatters.Add((scattered - starts[follower]).magnitude);
                aimedUp &= follower.targetOffset.x == 0f && follower.targetOffset.z == 0f;
                giantFound &= follower.giant == giant;
            }
            Probe.Log("sky followers", sky.Count);
            Probe.Log("speed range", Range(speeds));
            Probe.Log("aimed height range", Range(heights));
            Probe.Log("aimed straight above the giant", aimedUp);
            Probe.Log("start scatter range", Range(scatters));
            Probe.Log("every follower found the player-tagged giant", giantFound);
            foreach (GroundFollower follower in grounded)
                distances[follower] = FlatDistance(follower.transform.position, giant.position);
            reach.transform.position = new Vector3(100f, 0.5f, 0f);
            deep.transform.position = new Vector3(140f, 0.5f, 0f);
            deepBefore = deep.transform.position;
        }
        else if (frame == 2)
        {
            Probe.Log("ground 8.5 below: reach follower's height", reach.transform.position.y.ToString("F3"));
            Vector3 moved = deepBefore + deep.transform.forward * deep.speed * Time.deltaTime;
            Probe.Log("ground 9.5 below: deep follower kept its moved position",
                      (deep.transform.position - moved).magnitude < 1e-4f);
            Probe.Log("deep follower rose toward its aimed point", deep.transform.position.y > deepBefore.y);
        }
        else if (frame == 51)
        {
            Transform giant = GameObject.FindWithTag(GameConstants.Tags.Player).transform;
            int onGround = 0, nearer = 0, facing = 0;
            foreach (GroundFollower follower in grounded)
            {
                Transform own = follower.transform;
                if (Mathf.Abs(own.position.y) < 1e-4f)
                    ++onGround;
                // 50 frames of 0.02 s at its speed, nearly all of it along the ground.
                float gained = distances[follower] - FlatDistance(own.position, giant.position);
                if (gained > 0.98f * follower.speed && gained <= 1.0001f * follower.speed)
                    ++nearer;
                Vector3 toGiant = giant.position - own.position;
                if (Vector3.Dot(new Vector3(own.forward.x, 0f, own.forward.z).normalized,
                                new Vector3(toGiant.x, 0f, toGiant.z).normalized) > 0.9999f)
                    ++facing;
            }
            Probe.Log("ground followers on the ground after 1 s", onGround + " of " + grounded.Count);
            Probe.Log("ground followers 1 s of their speed nearer the giant", nearer + " of " + grounded.Count);
            Probe.Log("ground followers facing the giant", facing + " of " + grounded.Count);
            Probe.Log("follower cases done", true);
        }
    }
}
