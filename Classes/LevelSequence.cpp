/*
 * Loads the levels from index 1 upwards, one at a time, driven by repeated calls of Update. A call
 * either starts the next level or follows the running load, so starting and finishing take
 * separate calls. A level that cannot be loaded is reported and passed over.
 */
#include "Classes/LevelSequence.h"

#include <string>

#include "Runtime/Misc/LoadOperations.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Utilities/LogAssert.h"

LevelSequence::LevelSequence() : m_NextLevelIndex(1), m_Operation(nullptr), m_LastPrintedProgress(-1.0f) {}

LevelSequence::~LevelSequence()
{
    if (m_Operation != nullptr)
        m_Operation->Release();
}

bool LevelSequence::IsFinished() const
{
    // With three levels, the index is already 3 while level 2 loads; the operation test keeps the
    // sequence unfinished until that load ends.
    return m_Operation == nullptr && m_NextLevelIndex >= GetLevelCount();
}

void LevelSequence::Update()
{
    if (m_Operation == nullptr)
    {
        if (!IsFinished())
            StartNextLevel();
        return;
    }
    // The progress first, so that a finished load shows its 100% line.
    const float progress = m_Operation->GetProgress();
    if (progress != m_LastPrintedProgress)
    {
        PrintfConsole("Loading level %d: %.0f%%\n", m_NextLevelIndex - 1, progress * 100.0f);
        m_LastPrintedProgress = progress;
    }
    if (m_Operation->IsDone())
        FinishCurrentLevel();
}

void LevelSequence::StartNextLevel()
{
    // Advanced before anything can fail, so a bad level is not tried again; Update subtracts 1 to
    // name the running one.
    const int index = m_NextLevelIndex++;
    std::string levelPath;
    std::string assetPath;
    int levelIndex = index;
    if (!GetLevelAndAssetPath("", index, levelPath, assetPath, levelIndex))
    {
        PrintfConsole("Level %d can not be loaded.\n", index);
        return;
    }
    // Differs from a progress of 0, so the 0% line is printed too.
    m_LastPrintedProgress = -1.0f;
    m_Operation = GetPreloadManager().LoadLevel(levelPath, assetPath, levelIndex, PreloadLevelOperation::kLoadLevel,
                                                false);
    if (m_Operation == nullptr)
        PrintfConsole("Level %d can not be loaded.\n", index);
}

void LevelSequence::FinishCurrentLevel()
{
    if (m_Operation->LevelFileWasUnreadable())
        PrintfConsole("Level %d can not be loaded.\n", m_Operation->GetLevelIndex());
    else
        PrintfConsole("Loaded level %d \"%s\".\n", GetLoadedLevelIndex(), GetLoadedLevelName().c_str());
    m_Operation->Release();
    m_Operation = nullptr;
}
