using System.Runtime.CompilerServices;

namespace OvanaEngine
{
    // A view of the scene drawn to the screen or a texture. Every member is
    // an engine call; the pixel rectangle and the conversions pass their
    // value types by reference, and two aliases read other members.
    public class Camera : Behaviour
    {
        // ---- Projection ---------------------------------------------------------------
        public extern float fieldOfView
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern float nearClipPlane
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public float near
        {
            get { return nearClipPlane; }
        }

        public extern float farClipPlane
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern float orthographicSize
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // ---- What it draws ------------------------------------------------------------
        public extern int cullingMask
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // The render texture the camera draws into; null for the screen.
        public extern RenderTexture targetTexture
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // 1 skybox, 2 solid colour, 3 depth only, 4 nothing.
        public extern int clearFlags
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // ---- Pixel rectangle and conversions --------------------------------------------
        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_get_pixelRect(out Rect value);
        public Rect pixelRect
        {
            get { Rect r = new Rect(); INTERNAL_get_pixelRect(out r); return r; }
        }

        // Pixels, z the distance in front of the camera.
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Vector3 INTERNAL_CALL_WorldToScreenPoint(Camera self, ref Vector3 position);
        public Vector3 WorldToScreenPoint(Vector3 position)
        {
            return INTERNAL_CALL_WorldToScreenPoint(this, ref position);
        }

        // Viewport units (0 to 1); z is not used.
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Ray INTERNAL_CALL_ViewportPointToRay(Camera self, ref Vector3 position);
        public Ray ViewportPointToRay(Vector3 position)
        {
            return INTERNAL_CALL_ViewportPointToRay(this, ref position);
        }

        // Pixels; z is not used.
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Ray INTERNAL_CALL_ScreenPointToRay(Camera self, ref Vector3 position);
        public Ray ScreenPointToRay(Vector3 position)
        {
            return INTERNAL_CALL_ScreenPointToRay(this, ref position);
        }

        // ---- The cameras ----------------------------------------------------------------
        // The first enabled camera on an active game object tagged "MainCamera".
        public static extern Camera main
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public static Camera mainCamera
        {
            get { return main; }
        }

        // The camera being drawn (or drawn last).
        public static extern Camera current
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // The cameras drawing to the screen, then those drawing into textures.
        public static extern Camera[] allCameras
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }
    }
}
