namespace OvanaEngine
{
    // How a texture drawn into a rectangle of another shape is fitted.
    public enum ScaleMode
    {
        StretchToFill = 0,
        ScaleAndCrop = 1,
        ScaleToFit = 2,
    }
}
