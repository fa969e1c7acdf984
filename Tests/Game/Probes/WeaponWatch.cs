using OvanaEngine;

// On the giant's weapon: counts the frames its renderer is drawn, and those
// drawn while the giant is not armed. The renderer's enabled flag cannot be
// read back from scripts; a renderer that is drawn is one that is enabled.
public class WeaponWatch : MonoBehaviour
{
    public GiantCombat combat;
    public int drawnFrames;
    public int drawnUnarmed;
    int lastFrame = -1;

    void OnWillRenderObject()
    {
        if (Time.frameCount == lastFrame)
            return;
        lastFrame = Time.frameCount;
        ++drawnFrames;
        if (combat.weaponMode != GiantCombat.WeaponMode.Armed)
            ++drawnUnarmed;
    }
}
