using System;
using System.Collections;
using OvanaEngine;

// The projectiles in the player, on objects made here: the launch velocity
// a launcher gives, a prefab without a Projectile, and three shots at once:
// at a target-tagged box with a damage receiver installed (shooter Archer),
// at an untagged box with a second one behind it (shooter Soldier), and at
// a tagged box without a shooter.
public class ArtilleryCases : MonoBehaviour
{
    GameObject shell;
    GameObject impact;

    IEnumerator Start()
    {
        gameObject.AddComponent<GameStats>();
        impact = new GameObject("Artillery Impact");
        impact.transform.position = new Vector3(0f, -500f, 0f);
        shell = MakeShell("Artillery Shell", null);
        ProjectileLauncher launcher = MakeLauncher("Artillery Launcher", Vector3.zero);

        launcher.Launch(new Vector3(0f, 0f, 200f), Vector3.zero, shell);
        Probe.Log("launch still target", FirstFrameUndone(Launched("Artillery Shell(Clone)")));
        launcher.Launch(new Vector3(0f, 0f, 200f), new Vector3(0f, 0f, 10f), shell);
        Probe.Log("launch moving target", FirstFrameUndone(Launched("Artillery Shell(Clone)")));
        launcher.Launch(Vector3.zero, new Vector3(0f, 0f, 10f), shell);
        Probe.Log("launch at the launcher", FirstFrameUndone(Launched("Artillery Shell(Clone)")));

        GameObject plain = new GameObject("Artillery Plain");
        plain.transform.position = new Vector3(0f, -600f, 0f);
        try
        {
            launcher.Launch(new Vector3(0f, 0f, 200f), Vector3.zero, plain);
            Probe.Log("prefab without Projectile", "no error");
        }
        catch (InvalidOperationException e)
        {
            Probe.Log("prefab without Projectile", e.Message);
        }
        Probe.Log("prefab without Projectile copy stays", GameObject.Find("Artillery Plain(Clone)") != null);

        Func<Transform, Action<float, int, bool>> installedFind = ProjectileDamage.find;
        ProjectileDamage.find = transform =>
            transform.name == "Artillery Target" || transform.name == "Artillery Lone Target"
                ? (Action<float, int, bool>)((amount, kind, restart) =>
                    Probe.Log("TakeDamage " + transform.name, Probe.Format(amount) + " " + kind + " " + restart +
                              " counts " + Counts(UnitDescriptor.UnitType.Archer)))
                : null;
        MakeBox("Artillery Target", new Vector3(100f, 0f, 40f), true);
        MakeBox("Artillery Other", new Vector3(120f, 0f, 40f), false);
        MakeBox("Artillery Behind", new Vector3(120f, 0f, 44f), false);
        MakeBox("Artillery Lone Target", new Vector3(140f, 0f, 40f), true);
        Shoot("Artillery Hit", UnitDescriptor.UnitType.Archer, new Vector3(100f, 0f, 0f));
        Shoot("Artillery Miss", UnitDescriptor.UnitType.Soldier, new Vector3(120f, 0f, 0f));
        Shoot("Artillery Lone", null, new Vector3(140f, 0f, 0f));
        float launched = Time.time;
        bool hitGone = false;
        while (Time.time - launched < 5f)
        {
            if (!hitGone && GameObject.Find("Artillery Hit Shell(Clone)") == null)
            {
                hitGone = true;
                Probe.Log("target hit: shell gone, counts", Counts(UnitDescriptor.UnitType.Archer));
                Probe.Log("target hit: impact spawned", GameObject.Find("Artillery Impact(Clone)") != null);
            }
            if (GameObject.Find("Artillery Miss Shell(Clone)") == null)
                break;
            yield return null;
        }
        Probe.Log("miss: exploded after", Mathf.Round(Time.time - launched));
        yield return new WaitForSeconds(1f);
        Probe.Log("miss: counts", Counts(UnitDescriptor.UnitType.Soldier));
        Probe.Log("all counts", Total());
        ProjectileDamage.find = installedFind;
        Probe.Log("artillery cases", "done");
    }

    static string Counts(UnitDescriptor.UnitType type)
    {
        GameStats stats = GameStats.instance;
        return stats.GetCount3(type) + " " + stats.GetCount5(type);
    }

    static int Total()
    {
        int sum = 0;
        foreach (UnitDescriptor.UnitType type in Enum.GetValues(typeof(UnitDescriptor.UnitType)))
            sum += GameStats.instance.GetCount3(type) + GameStats.instance.GetCount5(type);
        return sum;
    }

    GameObject MakeShell(string shellName, UnitDescriptor shooter)
    {
        GameObject made = new GameObject(shellName);
        made.transform.position = new Vector3(0f, -400f, 0f);
        Projectile projectile = made.AddComponent<Projectile>();
        projectile.shooter = shooter;
        projectile.impactPrefab = impact;
        projectile.raycastCollisions = shooter != null || shellName != "Artillery Shell";
        projectile.collisionLayers = ~0;
        return made;
    }

    static ProjectileLauncher MakeLauncher(string launcherName, Vector3 at)
    {
        GameObject made = new GameObject(launcherName);
        made.transform.position = at;
        return made.AddComponent<ProjectileLauncher>();
    }

    static void MakeBox(string boxName, Vector3 at, bool tagged)
    {
        GameObject box = new GameObject(boxName);
        box.transform.position = at;
        box.AddComponent<BoxCollider>().size = new Vector3(4f, 40f, 2f);
        if (tagged)
            box.tag = GameConstants.Artillery.TargetTag;
    }

    void Shoot(string shotName, UnitDescriptor.UnitType? type, Vector3 from)
    {
        UnitDescriptor shooter = null;
        if (type.HasValue)
        {
            shooter = new GameObject(shotName + " Shooter").AddComponent<UnitDescriptor>();
            shooter.unitType = type.Value;
        }
        GameObject template = MakeShell(shotName + " Shell", shooter);
        MakeLauncher(shotName + " Launcher", from).Launch(from + new Vector3(0f, 0f, 40f), Vector3.zero, template);
    }

    static Projectile Launched(string cloneName)
    {
        GameObject copy = GameObject.Find(cloneName);
        Projectile projectile = copy.GetComponent<Projectile>();
        copy.name = "Artillery Shell (read)";
        return projectile;
    }

    // The flight's first step has already pulled the velocity down by one frame's gravity.
    static Vector3 FirstFrameUndone(Projectile projectile)
    {
        return projectile.velocity + Vector3.up * (projectile.gravity * Time.deltaTime);
    }
}
