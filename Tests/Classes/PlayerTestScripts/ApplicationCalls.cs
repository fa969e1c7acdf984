using OvanaEngine;

// For the player's tests: a game script's calls of the application's
// authorization reply and request mode and of the GUI's text-field flag.
public class ApplicationCalls : MonoBehaviour
{
    void Start()
    {
        Application.ReplyToUserAuthorizationRequest(true);
        Debug.Log("ApplicationCalls: replied, request mode " + Application.userAuthorizationRequestMode);
        bool before = GUIUtility.textFieldInput;
        GUIUtility.textFieldInput = true;
        Debug.Log("ApplicationCalls: text field input " + before + " then " + GUIUtility.textFieldInput);
    }
}
