using OvanaEngine;

// Keeps a 3-D picture (a mesh with a material, shown by an orthographic
// camera) exactly over one of the interface manager's layout rectangles,
// whatever the screen size: every frame the mesh's origin goes to the
// rectangle's top-left corner, 0.1 beyond the camera's near plane, and its
// scale stretches the mesh's bounds to the rectangle. A mesh whose bounds
// run from its origin to the right and downwards then covers the
// rectangle. The offset is along the world axes, so the camera looks along
// the world's z axis unturned. The scale's z is 0: a flat picture has no
// depth to keep.
public class LayoutQuad : MonoBehaviour
{
    // How far beyond the near clip plane the picture stands.
    const float BeyondNearPlane = 0.1f;

    public Camera viewCamera;
    public string rectName;
    public Mesh mesh;
    public Transform cachedTransform;

    void Awake()
    {
        cachedTransform = transform;
    }

    void Update()
    {
        Rect rect = InterfaceManager.get_LayoutRect(rectName);
        Rect world = WorldRect(rect, GameScreen.width(), GameScreen.height(), viewCamera.orthographicSize);
        Transform view = viewCamera.transform;
        cachedTransform.position = view.position + view.forward * (viewCamera.nearClipPlane + BeyondNearPlane) +
                                   new Vector3(world.x, world.y, 0f);
        cachedTransform.localScale = Scale(world, mesh.bounds.size);
    }

    // The rectangle (GUI pixels, y down) in the camera's view plane, about
    // its axis, y up: x and y its top-left corner, then its size. The view
    // is 2 x orthographic size high and as wide as the screen's aspect makes it.
    internal static Rect WorldRect(Rect rect, int screenWidth, int screenHeight, float orthographicSize)
    {
        float w = screenWidth;
        float h = screenHeight;
        float nx = rect.x / w - 0.5f;
        float ny = 1f - rect.y / h - 0.5f;
        float nw = rect.width / w;
        float nh = rect.height / h;
        float height = 2f * orthographicSize;
        float width = height * (w / h);
        return new Rect(nx * width, ny * height, nw * width, nh * height);
    }

    // Stretches the mesh's unscaled x and y to the world rectangle; a mesh of
    // no width or height gives an infinite scale.
    internal static Vector3 Scale(Rect world, Vector3 meshSize)
    {
        return new Vector3(world.width / meshSize.x, world.height / meshSize.y, 0f);
    }
}
