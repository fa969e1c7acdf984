using OvanaEngine;

// A recorded score: its points after the multipliers, its kind, the unit's
// type, where it was scored, and whether rage mode was on.
public delegate void ScoreChangedHandler(int points, ScoreType type, UnitDescriptor.UnitType unitType, Vector3 position,
                                         bool rage);
