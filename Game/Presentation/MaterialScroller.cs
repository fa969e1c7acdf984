using OvanaEngine;

// Scrolls the shared material of its renderer from the game clock: the
// material's own speed and scale give its scroll offset and its two texture
// matrices, so every renderer of the material scrolls in step. (The first
// pass of the game's scripts; the game builds one script image.)
public class MaterialScroller : MonoBehaviour
{
    void Update()
    {
        Renderer target = renderer;
        if (target == null)
            return;
        Material material = target.sharedMaterial;
        if (material == null)
            return;
        Vector4 speed = material.GetVector(GameConstants.Properties.ScrollSpeed);
        float scale = material.GetFloat(GameConstants.Properties.ScrollScale);
        Vector4 offset = Offset(speed, scale, GameClock.gameTime());
        material.SetVector(GameConstants.Properties.ScrollOffset, offset);
        Vector3 matrixScale = MatrixScale(scale);
        material.SetMatrix(GameConstants.Properties.FirstScrollMatrix,
                           Matrix4x4.TRS(new Vector3(offset.x, offset.y, 0f), Quaternion.identity, matrixScale));
        material.SetMatrix(GameConstants.Properties.SecondScrollMatrix,
                           Matrix4x4.TRS(new Vector3(offset.z, offset.w, 0f), Quaternion.identity, matrixScale * SecondMatrixScale));
    }

    // The second texture repeats this much smaller than the first.
    internal const float SecondMatrixScale = 0.45f;

    // Each component of speed × (time ÷ 20 × scale), wrapped into [0, 1).
    internal static Vector4 Offset(Vector4 speed, float scale, float time)
    {
        Vector4 v = speed * (time / 20f * scale);
        return new Vector4(Mathf.Repeat(v.x, 1f), Mathf.Repeat(v.y, 1f), Mathf.Repeat(v.z, 1f), Mathf.Repeat(v.w, 1f));
    }

    // Both matrices stretch by the scale's inverse (infinite for a scale of 0).
    internal static Vector3 MatrixScale(float scale)
    {
        return new Vector3(1f / scale, 1f / scale, 1f);
    }
}
