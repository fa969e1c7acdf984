#pragma once
// Until the game's scripts run, the app shell can walk the build settings'
// levels itself: after the first level it loads each further level in order,
// asynchronously through the preload manager, printing the load's progress
// every frame and a line when the level is loaded.

class PreloadLevelOperation;

class LevelSequence
{
public:
    LevelSequence();
    ~LevelSequence();
    LevelSequence(const LevelSequence&) = delete;
    LevelSequence& operator=(const LevelSequence&) = delete;

    // Called after each frame; starts the next level once the previous one is in.
    void Update();
    bool IsFinished() const;

private:
    void StartNextLevel();
    void FinishCurrentLevel();

    int m_NextLevelIndex;
    PreloadLevelOperation* m_Operation;
    float m_LastPrintedProgress;
};
