// Level code with no caller in the game: six hooks that do nothing.
public class EmptyLevelHooks
{
    public void Begin()
    {
    }

    public void End()
    {
    }

    public void Pause()
    {
    }

    public void Resume()
    {
    }

    public void Enter()
    {
    }

    public void Leave()
    {
    }
}
