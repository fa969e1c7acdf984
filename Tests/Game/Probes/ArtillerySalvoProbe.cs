using System;
using System.Collections;
using System.Collections.Generic;
using System.Linq;
using OvanaEngine;

// The bombardment on the path-completed event (its shots' times; the sound
// is read from the capture), then destroyed and raised again; the explosion
// push over three bodies under it and one beside it; a shell's trail when
// the shell strikes its target; a target-tagged box without a damage
// receiver struck as any other collider.
public class ArtillerySalvoProbe : MonoBehaviour
{
    IEnumerator Start()
    {
        yield return null;
        yield return StartCoroutine(Salvo());
        yield return StartCoroutine(Push());
        yield return StartCoroutine(Trail());
        yield return StartCoroutine(BareTarget());
        Probe.Log("artillery salvo", "done");
    }

    IEnumerator Salvo()
    {
        List<float> times = new List<float>();
        HashSet<string> aims = new HashSet<string>();
        float raised = Time.time;
        GameEvents.RaisePathCompleted();
        while (Time.time - raised < 1.5f)
        {
            foreach (Vector3 velocity in TakeShells("Salvo Shell(Clone)"))
            {
                times.Add(Time.time - raised);
                aims.Add(Probe.Format((float)Math.Round(100f * velocity.x / velocity.z)));
            }
            yield return null;
        }
        Probe.Log("salvo shots", times.Count);
        Probe.Log("salvo first shot at once", times.Count > 0 && times[0] < 0.001f);
        // Each wait ends in the first frame past it: up to a frame (0.02 s) late.
        bool apart = true;
        for (int i = 1; i < times.Count; ++i)
            apart &= times[i] - times[i - 1] > 0.19f && times[i] - times[i - 1] < 0.33f;
        Probe.Log("salvo shots 0.2 to 0.3 s apart", apart);
        Probe.Log("salvo aims are targets", aims.All(aim => aim == "-10" || aim == "10"));

        Destroy(GameObject.Find("Bombardment").GetComponent<Bombardment>());
        yield return null;
        raised = Time.time;
        GameEvents.RaisePathCompleted();
        int later = 0;
        while (Time.time - raised < 1f)
        {
            later += TakeShells("Salvo Shell(Clone)").Count;
            yield return null;
        }
        Probe.Log("destroyed bombardment shots", later);
    }

    IEnumerator Push()
    {
        Vector3 centre = GameObject.Find("Push Centre").transform.position;
        string[] names = { "Push Body 1", "Push Body 2", "Push Body 3", "Push Outsider" };
        Vector3[] before = names.Select(n => GameObject.Find(n).transform.position).ToArray();
        GameObject holder = GameObject.Find("Push Holder");
        holder.SendMessage("Push");
        Probe.Log("push bodies found", holder.GetComponent<ExplosionPush>().bodies.Length);
        for (int frame = 0; frame < 10; ++frame)
            yield return null;
        for (int i = 0; i < names.Length; ++i)
        {
            Vector3 moved = GameObject.Find(names[i]).transform.position - before[i];
            Vector3 away = before[i] - centre;
            string how = moved.magnitude < 0.001f ? "still" : Vector3.Dot(moved, away) > 0f ? "away" : "toward";
            Probe.Log("pushed " + names[i], how);
        }
    }

    IEnumerator Trail()
    {
        int hurts = 0;
        Func<Transform, Action<float, int, bool>> installed = ProjectileDamage.find;
        ProjectileDamage.find = transform =>
            transform.name == "Trail Target" ? (Action<float, int, bool>)((amount, kind, restart) => ++hurts) : null;
        ProjectileLauncher launcher = GameObject.Find("Trail Launcher 1").GetComponent<ProjectileLauncher>();
        launcher.Launch(new Vector3(0f, 10f, 0f), Vector3.zero);
        Probe.Log("trail launched in frame", Time.frameCount);
        GameObject shell = GameObject.Find("Trail Shell(Clone)");
        ParticleEmitter trail = shell.GetComponentInChildren<ParticleEmitter>();
        Probe.Log("trail before the hit: under the shell", trail.transform.parent == shell.transform);
        float launched = Time.time;
        while (shell != null && Time.time - launched < 2f)
            yield return null;
        Probe.Log("trail shell gone in frame", Time.frameCount);
        Probe.Log("trail shell gone", shell == null);
        Probe.Log("trail target hurt", hurts);
        Probe.Log("trail kept", trail != null);
        if (trail != null)
        {
            Probe.Log("trail parent", trail.transform.parent == null ? "none" : trail.transform.parent.name);
            Probe.Log("trail on screen", Rounding.Of(Camera.main.WorldToScreenPoint(trail.transform.position)));
        }
        ProjectileDamage.find = installed;
        // The frames after the hit show whether the trail still emits.
        for (int frame = 0; frame < 100; ++frame)
            yield return null;
    }

    // The damage seam as the game installs it: the box has no receiver above it.
    IEnumerator BareTarget()
    {
        gameObject.AddComponent<GameStats>();
        yield return null;
        GameObject.Find("Bare Launcher 1").GetComponent<ProjectileLauncher>().Launch(new Vector3(-200f, 10f, 0f), Vector3.zero);
        GameObject shell = GameObject.Find("Bare Shell(Clone)");
        float launched = Time.time;
        while (shell != null && Time.time - launched < 6f)
            yield return null;
        Probe.Log("bare target: exploded after", Mathf.Round(Time.time - launched));
        UnitDescriptor.UnitType archer = UnitDescriptor.UnitType.Archer;
        Probe.Log("bare target: counts", GameStats.instance.GetCount3(archer) + " " + GameStats.instance.GetCount5(archer));
    }

    static List<Vector3> TakeShells(string shellName)
    {
        List<Vector3> velocities = new List<Vector3>();
        for (GameObject shell = GameObject.Find(shellName); shell != null; shell = GameObject.Find(shellName))
        {
            velocities.Add(shell.GetComponent<Projectile>().velocity);
            shell.name = "Salvo Shell (read)";
            Destroy(shell);
        }
        return velocities;
    }
}
