using System.Collections;
using OvanaEngine;

// The attack arc with its default half-angle on a path along +z: the reach
// in weapon modes 0, 1 and 2, the four ranges as angles from the path's
// direction, and the side aimed into with the aim controller held still and
// its ground point set: straight ahead, inside and outside the centre third,
// and exactly on its inner boundary.
public class ArcProbe : CombatProbe
{
    protected override IEnumerator Cases()
    {
        for (int mode = 0; mode <= 2; ++mode)
        {
            combat.weaponMode = (GiantCombat.WeaponMode)mode;
            Probe.Log("reach in mode " + mode, arc.GetReach());
            Probe.Log("range reach in mode " + mode, arc.GetRange(0).reach);
        }
        combat.weaponMode = GiantCombat.WeaponMode.Unarmed;
        foreach (int side in new[] { 0, 1, 2, 7 })
        {
            GiantCombatArc.GiantSweepRange range = arc.GetRange(side);
            Probe.Log("GetRange(" + side + ")", AngleFromBase(range.from) + " -> " + AngleFromBase(range.to));
        }
        Probe.Log("GetCurrentRange is the current side's",
                  arc.GetCurrentRange().from == arc.GetRange(arc.CurrentSide).from);

        aim.enabled = false;
        yield return StartCoroutine(SideAt("straight ahead", body.forward * 10f, 2));
        yield return StartCoroutine(SideAt("10 degrees right", Quaternion.Euler(0f, 10f, 0f) * body.forward * 10f, 2));
        yield return StartCoroutine(SideAt("30 degrees right", Quaternion.Euler(0f, 30f, 0f) * body.forward * 10f, 2));
        yield return StartCoroutine(SideAt("30 degrees left", Quaternion.Euler(0f, -30f, 0f) * body.forward * 10f, 1));
        Vector3 boundary;
        if (!OnTheInnerBoundary(out boundary))
        {
            Probe.Log("a ground point exactly on the inner boundary", "not found");
            yield break;
        }
        yield return StartCoroutine(SideAt("on the inner boundary", boundary - body.position, 2));
        yield return StartCoroutine(SideAt("on the inner boundary", boundary - body.position, 1));
    }

    IEnumerator SideAt(string where, Vector3 offset, int aimSide)
    {
        aim.GroundPoint = body.position + offset;
        aim.Side = aimSide;
        yield return null;
        yield return null;
        Probe.Log("side " + where + " with aim side " + aimSide, arc.CurrentSide);
    }

    // A ground point whose direction from the giant lies exactly as close to
    // the forward vector as the inner boundary, computed as the arc does.
    bool OnTheInnerBoundary(out Vector3 point)
    {
        Vector3 origin = body.position;
        Vector3 forward = body.forward;
        Vector3 inner = arc.RightInner();
        float boundary = Vector3.Dot(forward, inner);
        for (int i = 1; i <= 2000; ++i)
        {
            point = origin + inner * (i * 0.01f);
            if (Vector3.Dot(forward, (point - origin).normalized) == boundary)
                return true;
        }
        point = origin;
        return false;
    }
}
