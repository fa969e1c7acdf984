using OvanaEngine;

// Added beside the giant's combat: the clips' named points call it too, so
// it keeps the frame and time each point last reached the giant, and counts them.
public class ClipPointRecorder : MonoBehaviour
{
    public int strikes;
    public int lastStrikeFrame = -1;
    public float beginCarryTime = -1f;
    public float takeWeaponTime = -1f;
    public int finishCarryFrame = -1;
    public int endActions;

    void StrikeCentre() { ++strikes; lastStrikeFrame = Time.frameCount; }

    void StrikeMiddle() { ++strikes; lastStrikeFrame = Time.frameCount; }

    void EndAction() { ++endActions; }

    void BeginCarry() { beginCarryTime = Time.time; }

    void FinishCarry() { finishCarryFrame = Time.frameCount; }

    void TakeWeapon() { takeWeaponTime = Time.time; }
}
