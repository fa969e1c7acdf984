// The side from which CroppedTextureDrawer.Draw reveals its texture.
public enum FillOrigin
{
    Top = 0,
    Bottom = 1,
    Left = 2,
    Right = 3,
}
