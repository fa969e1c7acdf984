namespace OvanaEngine
{
    // One sizing instruction for a laid-out entry or group.
    public sealed class GUILayoutOption
    {
        internal enum Type
        {
            fixedWidth = 0,
            fixedHeight = 1,
            minWidth = 2,
            maxWidth = 3,
            minHeight = 4,
            maxHeight = 5,
            stretchWidth = 6,
            stretchHeight = 7,
            // Used by groups only.
            spacing = 13,
        }

        internal Type type;
        // A float for the sizes, an int for the stretch weights and the spacing.
        internal object value;

        internal GUILayoutOption(Type type, object value)
        {
            this.type = type;
            this.value = value;
        }
    }
}
