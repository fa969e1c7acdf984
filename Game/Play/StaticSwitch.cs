// The game-wide switch of the HUD: the world labels, the HUD elements and
// the hint queue draw nothing while it is false; the sequence commands set
// and clear it.
public static class StaticSwitch
{
    public static bool showHud = true;
}
