using System;

// What the interface manager raises: an id that no element has, an id two
// elements take at wake-up, and the editor instance asked for while the game
// plays or with no manager in the scene.
public class InterfaceException : Exception
{
    public InterfaceException(string message) : base(message)
    {
    }
}
