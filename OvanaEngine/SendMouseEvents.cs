namespace OvanaEngine
{
    // Sends the mouse messages to the objects under the pointer once a frame
    // (the engine calls DoSendMouseEvents by name): entering, staying over
    // and leaving an object, the button going down on it, dragging, and
    // coming up (as a button when over the object it went down on). GUI
    // elements (index 0) and colliders (index 1) are tracked apart.
    internal class SendMouseEvents
    {
        const int kHitKinds = 2;
        const int kIgnoreRaycastLayer = 2;

        static MouseHitInfo[] m_LastHit = new MouseHitInfo[kHitKinds];
        static MouseHitInfo[] m_MouseDownHit = new MouseHitInfo[kHitKinds];

        static void DoSendMouseEvents(int mouseUsed, int skipRenderTextureCameras)
        {
            MouseHitInfo[] current = new MouseHitInfo[kHitKinds];
            Vector3 mousePosition = Input.mousePosition;
            Camera[] cameras = Camera.allCameras;
            if (mouseUsed == 0)
            {
                foreach (Camera camera in cameras)
                    FindHits(camera, mousePosition, skipRenderTextureCameras != 0, current);
            }
            for (int i = 0; i < kHitKinds; i++)
                SendEvents(i, current[i]);
        }

        static void FindHits(Camera camera, Vector3 mousePosition, bool skipRenderTextureCameras,
                             MouseHitInfo[] current)
        {
            if (skipRenderTextureCameras && camera.targetTexture)
                return;
            if (!camera.pixelRect.Contains(mousePosition))
                return;
            GUILayer layer = camera.GetComponent(typeof(GUILayer)) as GUILayer;
            if (layer)
            {
                GUIElement element = layer.HitTest(mousePosition);
                if (element)
                {
                    current[0].target = element.gameObject;
                    current[0].camera = camera;
                }
            }
            if (camera.farClipPlane > 0.0f)
            {
                Ray ray = camera.ScreenPointToRay(mousePosition);
                GameObject hit;
                if (RaycastColliders(ray, camera.farClipPlane, camera.cullingMask & ~(1 << kIgnoreRaycastLayer), out hit))
                {
                    current[1].target = hit;
                    current[1].camera = camera;
                    return;
                }
            }
            // A camera that clears its background hides the colliders an earlier one saw.
            if (camera.clearFlags == 1 || camera.clearFlags == 2)
            {
                current[1].target = null;
                current[1].camera = null;
            }
        }

        // The physics ray cast's hit: the rigidbody's game object when the
        // collider has one, else the collider's.
        static bool RaycastColliders(Ray ray, float distance, int layerMask, out GameObject hit)
        {
            hit = null;
            RaycastHit physicsHit;
            if (!Physics.Raycast(ray, out physicsHit, distance, layerMask) || physicsHit.collider == null)
                return false;
            Rigidbody body = physicsHit.collider.attachedRigidbody;
            hit = body != null ? body.gameObject : physicsHit.collider.gameObject;
            return true;
        }

        static void SendEvents(int i, MouseHitInfo hit)
        {
            bool mouseDownThisFrame = Input.GetMouseButtonDown(0);
            bool mousePressed = Input.GetMouseButton(0);
            if (mouseDownThisFrame)
            {
                if (hit)
                {
                    m_MouseDownHit[i] = hit;
                    m_MouseDownHit[i].SendMessage("OnMouseDown");
                }
            }
            else if (!mousePressed)
            {
                if (m_MouseDownHit[i])
                {
                    if (MouseHitInfo.Compare(hit, m_MouseDownHit[i]))
                        m_MouseDownHit[i].SendMessage("OnMouseUpAsButton");
                    m_MouseDownHit[i].SendMessage("OnMouseUp");
                    m_MouseDownHit[i] = new MouseHitInfo();
                }
            }
            else if (m_MouseDownHit[i])
            {
                m_MouseDownHit[i].SendMessage("OnMouseDrag");
            }

            if (MouseHitInfo.Compare(hit, m_LastHit[i]))
            {
                if (hit)
                    hit.SendMessage("OnMouseOver");
            }
            else
            {
                if (m_LastHit[i])
                    m_LastHit[i].SendMessage("OnMouseExit");
                if (hit)
                {
                    hit.SendMessage("OnMouseEnter");
                    hit.SendMessage("OnMouseOver");
                }
            }
            m_LastHit[i] = hit;
        }
    }
}
