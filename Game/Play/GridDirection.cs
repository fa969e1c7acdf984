// The eight compass directions of a grid link, clockwise. North runs along
// the columns toward higher rows (as the level's grid is laid), East toward
// higher column numbers.
public enum GridDirection
{
    North = 0,
    NorthEast = 1,
    East = 2,
    SouthEast = 3,
    South = 4,
    SouthWest = 5,
    West = 6,
    NorthWest = 7,
}
