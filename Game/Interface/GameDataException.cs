using System;

// What the game's documents and their loaders raise: a text table that is
// no valid document or holds a text that is not a string, no language or no
// table to load, an asset that is not text.
public class GameDataException : Exception
{
    public GameDataException(string message) : base(message)
    {
    }
}
