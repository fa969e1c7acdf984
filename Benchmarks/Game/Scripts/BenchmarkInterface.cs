using OvanaEngine;

// What the interface benchmarks' hosts share: the tag names the benchmark
// registers before their objects are made, the 960 x 640 screen of a
// playing game they lay out on, their elements and the manager that finds
// them.
public static class BenchmarkInterface
{
    public const int ScreenWidth = 960;
    public const int ScreenHeight = 640;

    public static string ManagerTag()
    {
        return GameConstants.Tags.InterfaceManager;
    }

    public static string ElementTag()
    {
        return GameConstants.Tags.InterfaceElement;
    }

    public static void UseScreen()
    {
        GameApplication.isPlaying = () => true;
        GameApplication.platform = () => 8;
        GameScreen.width = () => ScreenWidth;
        GameScreen.height = () => ScreenHeight;
        GameScreen.dpi = () => 0f;
    }

    // A tagged element laid out for the screen, so the manager keeps its rectangle.
    public static InterfaceElement AddElement(string id, Rect rect)
    {
        GameObject holder = new GameObject(InterfaceElement.ObjectName(id));
        holder.tag = GameConstants.Tags.InterfaceElement;
        InterfaceElement element = holder.AddComponent<InterfaceElement>();
        element.id = id;
        element.rect = rect;
        element.lastScreenWidth = ScreenWidth;
        element.lastScreenHeight = ScreenHeight;
        return element;
    }

    // The manager, made after the elements it registers.
    public static InterfaceManager AddManager()
    {
        GameObject root = new GameObject(GameConstants.Objects.Interface);
        root.tag = GameConstants.Tags.InterfaceManager;
        return root.AddComponent<InterfaceManager>();
    }
}
